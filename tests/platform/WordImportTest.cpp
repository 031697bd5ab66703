// Word documents read through LibreOffice: documents LibreOffice wrote come back as RTF with
// their formatting; without LibreOffice, or when it fails or hangs, a clear error naming the
// document.

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/WordImport.h"
#include "tests/support/OfficeDocuments.h"
#include "text/Rtf.h"

using namespace corvina;

namespace {

// One bold Arial run and one centred paragraph amid plain text, so the case that reads the
// document back can tell kept formatting from formatting lost or spread too far.
std::string SampleRtf() {
  text::RichText t;
  text::CharFormat f;
  t.Append("Plain words and ", f);
  f.Style = text::StyleBold;
  f.FontName = "Arial";
  t.Append("bold Arial", f);
  t.Append("\r\nsecond paragraph", text::CharFormat{});
  t.MutableParagraph(1).Alignment = text::AlignCenter;
  return text::WriteRtf(t);
}

}  // namespace

class WordImportTest : public QObject {
  Q_OBJECT
 private slots:
  void convertsDocumentsLibreOfficeWrote_data() {
    QTest::addColumn<QString>("extension");
    QTest::newRow("Word 97 .doc") << "doc";
    QTest::newRow("Office Open .docx") << "docx";
    QTest::newRow("OpenDocument .odt") << "odt";
  }
  // The sample goes from RTF to the office format and back to RTF, and is then parsed. Only text,
  // bold, font name and alignment are compared, not the RTF itself, which LibreOffice writes in
  // its own way.
  void convertsDocumentsLibreOfficeWrote() {
    QFETCH(QString, extension);
    if (platform::FindOffice().empty()) QSKIP("LibreOffice (soffice) is not installed");
    QTemporaryDir dir;
    const QString doc = testing::OfficeDocument(dir.path(), "letter", extension, SampleRtf());
    QVERIFY2(!doc.isEmpty(), "LibreOffice did not write the sample document");
    const auto rtf = platform::ConvertToRtf(doc.toStdString());
    // The message may be evaluated even when the check passes, so error() is asked for only when
    // there is one.
    QVERIFY2(rtf.ok(), rtf.ok() ? "" : rtf.error().Message().c_str());
    const auto read = text::ReadRtf(*rtf);
    QVERIFY(read.ok());
    const text::RichText& t = *read;
    const auto at = t.Text().find("bold Arial");
    QVERIFY2(at != std::string::npos, t.Text().c_str());
    QVERIFY(t.Format(static_cast<int>(at)).Has(text::StyleBold));
    QCOMPARE(QString::fromStdString(t.Format(static_cast<int>(at)).FontName), QString("Arial"));
    // The first character lies outside the bold run, so bold must not have spread to the whole
    // text.
    QVERIFY(!t.Format(0).Has(text::StyleBold));
    const auto second = t.Text().find("second paragraph");
    QVERIFY(second != std::string::npos);
    QCOMPARE(int(t.Paragraph(t.ParagraphAt(static_cast<int>(second))).Alignment), int(text::AlignCenter));
    QVERIFY2(!QFile::exists(dir.filePath("letter.rtf")), "no RTF left beside the document");
  }

  void failuresNameTheDocument_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<int>("code");
    QTest::newRow("LibreOffice missing") << "/nonexistent/soffice" << true << int(core::ErrorCode::Unsupported);
    QTest::newRow("document missing") << "" << false << int(core::ErrorCode::NotFound);
    // /bin/true exits with success but leaves no output, so a good exit status alone must not
    // count as a conversion.
    QTest::newRow("converter writes nothing") << "/bin/true" << true << int(core::ErrorCode::ReadFailed);
  }
  void failuresNameTheDocument() {
    QFETCH(QString, program);
    QFETCH(bool, exists);
    QFETCH(int, code);
    QTemporaryDir dir;
    const QString doc = dir.filePath("report.doc");
    if (exists) {
      // The inner scope closes the file, so its bytes are on disk before the converter is started.
      QFile f(doc);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("not really a document");
    }
    platform::WordConversion options;
    options.Program = program.toStdString();
    // The row with the missing document runs a program that does exist, so NotFound can only be
    // about the document.
    if (options.Program.empty()) options.Program = "/bin/true";
    const auto rtf = platform::ConvertToRtf(doc.toStdString(), options);
    QVERIFY(!rtf.ok());
    QCOMPARE(int(rtf.error().code), code);
    QCOMPARE(QString::fromStdString(rtf.error().file), doc);
  }

  void aHangingConverterIsStopped() {
    QTemporaryDir dir;
    const QString script = dir.filePath("slow-office");
    QFile s(script);
    QVERIFY(s.open(QIODevice::WriteOnly));
    // exec puts sleep in the place of the shell, so the process that gets stopped is the sleeping
    // one and no child is left running.
    s.write("#!/bin/sh\nexec sleep 30\n");
    // Linux refuses to execute a file that is still open for writing, so the script is closed
    // before it is used.
    s.close();
    s.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile doc(dir.filePath("a.doc"));
    QVERIFY(doc.open(QIODevice::WriteOnly));
    doc.write("x");
    doc.close();
    QElapsedTimer clock;
    clock.start();
    const auto rtf = platform::ConvertToRtf(doc.fileName().toStdString(), {script.toStdString(), 300});
    QVERIFY(!rtf.ok());
    QCOMPARE(int(rtf.error().code), int(core::ErrorCode::ReadFailed));
    QVERIFY2(rtf.error().detail.find("too long") != std::string::npos, rtf.error().detail.c_str());
    // The script would sleep for 30 seconds; returning within 10 shows it was cut short and not
    // waited for, with ample slack for a slow machine.
    QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
  }
};

// No fonts or windows are used here, so a QCoreApplication is enough and no display is needed.
QTEST_GUILESS_MAIN(WordImportTest)
#include "WordImportTest.moc"
