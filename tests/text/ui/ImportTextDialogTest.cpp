// "Import Text File" after a plain-text import in the text editor: the chosen styles format
// the title, the topics and the rest; "Import file as it is." leaves the text plain.

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

#include "core/FileIO.h"
#include "tests/text/ui/EditorFixture.h"
#include "text/ui/ImportTextDialog.h"
#include "tests/support/DialogTests.h"

using namespace corvina;
using testing::EditorFixture;
using text::ui::ImportTextDialog;
using text::ui::TextDialog;

namespace {

using corvina::testing::Shot;

// Qt takes a click on a check box or radio button only on its indicator and caption, so those two
// are hit 8 pixels from the left at half height; the centre of a wide one could miss both. Other
// widgets are hit in the middle. A failed check returns from this helper, not from the calling
// test.
void ClickOn(QWidget* parent, const char* name) {
  auto* w = parent->findChild<QWidget*>(QString::fromLatin1(name));
  QVERIFY2(w && w->isVisible(), name);
  const bool box = qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w);
  QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, box ? QPoint(8, w->height() / 2) : w->rect().center());
}

// Size and style letters at the first character of `word`.
std::string Look(const text::RichText& t, std::string_view word) {
  // The first occurrence counts, and the format of that one character speaks for the whole word.
  // Bold 36 point text gives "36 Times New Roman b"; a word that is not found gives "missing",
  // which no expected value equals.
  const size_t at = t.Text().find(word);
  if (at == std::string::npos) return "missing";
  const text::CharFormat& f = t.Format(static_cast<int>(at));
  std::string out = std::to_string(f.PointSize) + " " + f.FontName;
  if (f.Has(text::StyleBold)) out += " b";
  if (f.Has(text::StyleUnderline)) out += " u";
  return out;
}

}  // namespace

// Both tests run the editor on a plain area, answer the import filter from inside its modal loop,
// press OK and then read the stored text back from the document.
class ImportTextDialogTest : public QObject {
  Q_OBJECT
 private slots:
  void stylesChosenInTheFilterFormatTheImport() {
    EditorFixture f;
    f.hooks.textImportOptions = {};  // the real filter
    const std::string path = f.dir.File("notes.txt");
    QVERIFY(core::WriteFileAtomic(path, "Trip notes\r\nDay one\r\n\r\nWe walked far.\r\nThen we rested.\r\n").ok());
    f.prompter.files = {path};
    f.prompter.answers = {core::Answer::Yes};
    QString caption, titleFont;
    bool h2Default = false;
    const int n = f.b.Text({10, 10, 600, 400});
    f.Run(n, [&](TextDialog& d) {
      // The timer has to be queued before act_I is clicked, because the filter opens inside that
      // click. The callback then runs in the filter's own event loop, finds it as a child of the
      // editor and closes it, after which the click on OkButt can follow.
      QTimer::singleShot(0, &d, [&] {
        auto* filter = d.findChild<ImportTextDialog*>();
        QVERIFY(filter);
        QVERIFY(QTest::qWaitForWindowExposed(filter));
        caption = filter->windowTitle();
        Shot(filter, "import-text");
        h2Default = filter->findChild<QRadioButton*>("H2")->isChecked();
        titleFont = filter->findChild<QLineEdit*>("fFont")->text();
        ClickOn(filter, "H1");
        ClickOn(filter, "Bold");
        ClickOn(filter, "ApplyButt");
      });
      EditorFixture::Click(d, "act_I");
      EditorFixture::Click(d, "OkButt");
    });
    QCOMPARE(caption, QString("Import Text File"));
    QVERIFY(h2Default);
    QCOMPARE(titleFont, QString("Times New Roman"));
    const text::RichText stored = f.Stored(n);
    // H1 and Bold were clicked for the title alone. The topic's 18 point underline and the 12
    // point plain rest came with no click, so the next two checks pin the filter's defaults.
    QCOMPARE(QString::fromStdString(Look(stored, "Trip")), QString("36 Times New Roman b"));
    QCOMPARE(QString::fromStdString(Look(stored, "Day")), QString("18 Times New Roman u"));
    QCOMPARE(QString::fromStdString(Look(stored, "We")), QString("12 Times New Roman"));
  }

  void importAsItIsKeepsThePlainText() {
    EditorFixture f;
    f.hooks.textImportOptions = {};
    const std::string path = f.dir.File("plain.txt");
    QVERIFY(core::WriteFileAtomic(path, "Title line\r\nbody\r\n").ok());
    f.prompter.files = {path};
    f.prompter.answers = {core::Answer::Yes};
    const int n = f.b.Text({10, 10, 600, 400});
    f.Run(n, [&](TextDialog& d) {
      QTimer::singleShot(0, &d, [&] {
        auto* filter = d.findChild<ImportTextDialog*>();
        QVERIFY(filter);
        ClickOn(filter, "AsIsButt");
      });
      EditorFixture::Click(d, "act_I");
      EditorFixture::Click(d, "OkButt");
    });
    const text::RichText stored = f.Stored(n);
    QCOMPARE(QString::fromStdString(Look(stored, "Title")), QString::fromStdString(Look(stored, "body")));
    // Look reports just bold and underline, so equal looks could still hide an italic first line;
    // the whole style value has to be zero.
    QCOMPARE(stored.Format(0).Style, uint8_t{0});
  }
};

QTEST_MAIN(ImportTextDialogTest)
#include "ImportTextDialogTest.moc"
