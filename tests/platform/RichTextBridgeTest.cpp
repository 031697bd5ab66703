// The rich text of a text area in a QTextDocument and back, with positions converted
// between the model's CR LF and the document's single block boundary.

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QtTest>

#include "platform/RichTextBridge.h"
#include "text/Rtf.h"

using namespace corvina;

namespace {

// Seven paragraphs: 0 is centred and mixes two character formats, 1 is right aligned and indented,
// 2 and 3 are bullets, 4 is empty, 5 is numbered in lower roman, 6 is the plain "end". The cases
// below rely on these numbers.
text::RichText Sample() {
  text::RichText t;
  text::CharFormat f;
  t.Append("Plain ", f);
  f.FontName = "Arial";
  f.PointSize = 18;
  f.TextColor = core::RGB(200, 10, 30);
  f.Style = text::StyleBold | text::StyleUnderline;
  t.Append("caf\xe9 \x80\ttab", f);
  t.MutableParagraph(0).Alignment = text::AlignCenter;
  f = text::CharFormat{};
  f.FontName = "Courier New";
  f.PointSize = 7;
  f.Style = text::StyleItalic | text::StyleStrikeOut;
  t.Append("\r\nright\r\none\r\ntwo\r\n\r\nroman\r\n", f);
  t.MutableParagraph(1) = {text::AlignRight, 0, 40};
  t.MutableParagraph(2) = {text::AlignLeft, text::NumberingBullet, 20};
  t.MutableParagraph(3) = {text::AlignLeft, text::NumberingBullet, 20};
  t.MutableParagraph(4) = {text::AlignLeft, 0, 3};
  t.MutableParagraph(5) = {text::AlignLeft, core::NumLowerRoman, 1};
  t.Append("end", {});
  return t;
}

}  // namespace

class RichTextBridgeTest : public QObject {
  Q_OBJECT

 private slots:
  void roundTripsEveryAttribute() {
    const text::RichText t = Sample();
    QTextDocument doc;
    platform::ToTextDocument(t, doc);
    QCOMPARE(doc.blockCount(), t.ParagraphCount());
    const auto back = platform::FromTextDocument(doc);
    QVERIFY(back.ok());
    // The RTF is compared first because a mismatch prints both texts; the plain equality after it
    // can only say that something differs.
    QCOMPARE(text::WriteRtf(*back), text::WriteRtf(t));
    QVERIFY(*back == t);
  }

  void paragraphsBecomeBlocksAndListsGroupTheirRuns() {
    QTextDocument doc;
    platform::ToTextDocument(Sample(), doc);
    const QTextBlock centred = doc.begin();
    QCOMPARE(centred.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(centred.text(), QString::fromUtf8("Plain caf\xc3\xa9 \xe2\x82\xac\ttab"));
    const QTextBlock one = doc.findBlockByNumber(2), two = doc.findBlockByNumber(3);
    QVERIFY(one.textList() != nullptr);
    // Both blocks must return the same QTextList object: neighbouring paragraphs with equal
    // numbering share a list, and the unnumbered paragraph 4 separates them from the roman one.
    QCOMPARE(one.textList(), two.textList());
    QCOMPARE(one.textList()->format().style(), QTextListFormat::ListDisc);
    QCOMPARE(doc.findBlockByNumber(4).textList(), nullptr);
    QCOMPARE(doc.findBlockByNumber(5).textList()->format().style(), QTextListFormat::ListLowerRoman);
    QCOMPARE(doc.findBlockByNumber(1).blockFormat().leftMargin(), 53.0);  // 40 points at 96 per inch
  }

  void aCharacterCp1252CannotHoldIsRefused() {
    QTextDocument doc;
    // The three bytes are the UTF-8 form of U+4E00, the code point the error detail has to name.
    doc.setPlainText(QString::fromUtf8("ok \xe4\xb8\x80 no"));
    const auto r = platform::FromTextDocument(doc);
    QVERIFY(!r.ok());
    QCOMPARE(r.error().code, core::ErrorCode::InvalidArgument);
    QVERIFY(QString::fromStdString(r.error().detail).contains("U+4E00"));
  }

  void aLineSeparatorIsALineBreak() {
    QTextDocument doc;
    // QTextDocument keeps a line separator inside one block, yet the model gets a full CR LF for
    // it.
    doc.setPlainText(QString("a") + QChar(QChar::LineSeparator) + "b");
    const auto r = platform::FromTextDocument(doc);
    QVERIFY(r.ok());
    QCOMPARE(QString::fromStdString(r->Text()), QString("a\r\nb"));
  }

  void positionsCountALineBreakOnceInTheDocument() {
    const text::RichText t = text::PlainRichText("ab\r\ncd\r\n\r\ne");
    // In the model e is at 10, after three CR LF pairs of two characters; in the document each
    // pair counts once, so e is at 7. Model position 3 lies between CR and LF and goes to 3, the
    // same place as position 4.
    const int model[] = {0, 2, 3, 4, 5, 8, 10, 11};
    const int document[] = {0, 2, 3, 3, 4, 6, 7, 8};
    for (size_t k = 0; k < std::size(model); ++k) {
      QCOMPARE(platform::ToDocumentPosition(t, model[k]), document[k]);
      // A position on the LF is left out of the way back, because document position 3 returns 4,
      // not 3. The min keeps the end position, 11, from indexing past the last character.
      if (t.Text()[static_cast<size_t>(std::min(model[k], t.Length() - 1))] != '\n')
        QCOMPARE(platform::ToModelPosition(t, document[k]), model[k]);
    }
    // A position beyond the document is clamped to the end of the model text.
    QCOMPARE(platform::ToModelPosition(t, 99), t.Length());
  }
};

QTEST_MAIN(RichTextBridgeTest)
#include "RichTextBridgeTest.moc"
