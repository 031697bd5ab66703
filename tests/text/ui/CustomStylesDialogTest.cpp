// Custom styles as a user meets them: "Select style" in the text editor applies a style of the
// configured library to the selection or the whole area; the "Custom Styles" dialog edits
// the library and saves it to its file.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

#include "core/FileIO.h"
#include "tests/text/ui/EditorFixture.h"
#include "text/StyleLibrary.h"
#include "text/ui/CustomStylesDialog.h"
#include "tests/support/DialogTests.h"

using namespace corvina;
using testing::EditorFixture;
using text::CustomStyle;
using text::ui::CustomStylesDialog;
using text::ui::TextDialog;

namespace {

using corvina::testing::Shot;

// Check boxes and radio buttons are clicked near their left edge, because a click in the middle of
// a wide one can land beside its indicator and label and do nothing.
void ClickOn(QWidget* parent, const char* name) {
  auto* w = parent->findChild<QWidget*>(QString::fromLatin1(name));
  QVERIFY2(w && w->isVisible(), name);
  const bool box = qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w);
  QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, box ? QPoint(8, w->height() / 2) : w->rect().center());
}

// A style for the selection, with values that are easy to trace: size 7 comes out as 36 points in
// formatted text and as SIZE="7" in HTML, and the colour has red in its lowest byte, so 0xC0 is
// written as #C00000.
CustomStyle Big() {
  CustomStyle s;
  s.Name = "Big";
  s.FontName = "Arial";
  s.Size = 7;
  s.Style = text::StyleBold;
  s.Color = 0x000000C0;
  s.BlankAbove = true;
  s.BlankBelow = true;
  return s;
}

// With ToSelection off the style goes to the entire area, after a question. Font name and colour
// keep their defaults; size 2 comes out as 10 points.
CustomStyle Whole() {
  CustomStyle s;
  s.Name = "Whole";
  s.Size = 2;
  s.Style = text::StyleItalic;
  s.Alignment = text::AlignCenter;
  s.ToSelection = false;
  return s;
}

// The stored text without the blank the editor ends every text with.
QString Words(const text::RichText& t) {
  QString s = QString::fromStdString(t.Text());
  if (s.endsWith(' ')) s.chop(1);
  return s;
}

// Writes the library and names it in the settings before any editor exists. The editor is created
// on the first call of Dialog() or Run(), so it finds the library already configured.
struct StyleFixture : EditorFixture {
  std::string library = dir.File("mine.cvl");
  StyleFixture() {
    QVERIFY(core::WriteFileAtomic(library, text::WriteStyleLibrary({Big(), Whole()})).ok());
    QVERIFY(settings.SetTSFname(library).ok());
  }
};

// Opens the "Select style" drop-down by its arrow and chooses the entry of that caption.
void ChooseStyle(TextDialog& d, const QString& caption) {
  auto* button = d.findChild<QToolButton*>("SelectStyle");
  QVERIFY(button && button->isVisible());
  // Queued first because the click at the end opens the menu, which holds control until it closes;
  // the choice has to be made from inside that loop.
  QTimer::singleShot(0, &d, [&d, caption] {
    auto* menu = d.findChild<QMenu*>("StyleMenu");
    QVERIFY(menu);
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    for (QAction* a : menu->actions())
      if (a->text() == caption) return QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(a).center());
    // The menu must be closed before failing, or the click that opened it would not return.
    menu->close();
    QFAIL("no such entry");
  });
  // Four pixels from the right edge is the arrow. A click in the middle of the same button opens
  // the Custom Styles dialog instead.
  QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(button->width() - 4, button->height() / 2));
}

}  // namespace

class CustomStylesDialogTest : public QObject {
  Q_OBJECT
 private slots:
  void selectionStyleFromTheDropDown() {
    StyleFixture f;
    const int n = f.b.Text({10, 10, 600, 400}, text::WriteRtf(text::PlainRichText("Hello world")));
    QStringList entries;
    text::Selection after;
    f.Run(n, [&](TextDialog& d) {
      EditorFixture::Key(d, Qt::Key_End, Qt::ControlModifier);
      // Five steps back from the end select "world".
      for (int i = 0; i < 5; ++i) EditorFixture::Key(d, Qt::Key_Left, Qt::ShiftModifier);
      ChooseStyle(d, "Big");
      for (QAction* a : d.findChild<QMenu*>("StyleMenu")->actions()) entries << (a->isSeparator() ? "-" : a->text());
      after = d.ModelSelection();
      EditorFixture::Click(d, "OkButt");
    });
    QCOMPARE(entries, QStringList({"Big", "Whole", "-", "Add Custom Styles..."}));
    const text::RichText t = f.Stored(n);
    // BlankAbove and BlankBelow each add a line break around the styled words, and a break counts
    // as two characters.
    QCOMPARE(Words(t), QString("Hello \r\nworld\r\n"));
    // The selection follows the word past the new break: "Hello " is 6, plus 2 for the break,
    // gives 8.
    QCOMPARE(after, (text::Selection{8, 5}));
    const text::CharFormat& w = t.Format(8);
    QCOMPARE(QString::fromStdString(w.FontName), QString("Arial"));
    QCOMPARE(w.PointSize, 36);
    QCOMPARE(w.Style, uint8_t{text::StyleBold});
    QCOMPARE(w.TextColor, core::Color{0x000000C0});
    // The text before the selection must not pick up the bold.
    QCOMPARE(t.Format(0).Style, uint8_t{0});
  }

  void customHtmlGetsTags() {
    StyleFixture f;
    const int n = f.b.Add(core::KindText, core::SubCustomHTML, {10, 10, 400, 200}, "a word b");
    QString selected;
    f.Run(n, [&](TextDialog& d) {
      EditorFixture::Key(d, Qt::Key_Home, Qt::ControlModifier);
      // Two steps pass "a " and the next four, with Shift, select "word".
      for (int i = 0; i < 2; ++i) EditorFixture::Key(d, Qt::Key_Right);
      for (int i = 0; i < 4; ++i) EditorFixture::Key(d, Qt::Key_Right, Qt::ShiftModifier);
      ChooseStyle(d, "Big");
      // The selection stays on the word alone, without the tags just put around it.
      selected = d.TextInput()->textCursor().selectedText();
      EditorFixture::Click(d, "OkButt");
    });
    QCOMPARE(selected, QString("word"));
    // Custom HTML has no character formats, so the style is written into the source as nested
    // tags, with the blank lines as breaks outside them. The style sets no alignment, and the
    // default is written out as LEFT.
    QCOMPARE(QString::fromStdString(f.doc.Area(n).Payload),
             QString("a \r\n<FONT FACE=\"Arial\"><FONT COLOR=\"#C00000\"><FONT SIZE=\"7\"><DIV ALIGN=LEFT><B>word</B></DIV></FONT></FONT></FONT>\r\n b"));
  }

  void wholeAreaStyleAsksFirst() {
    // Each answer gets a fresh fixture, so the change made by one cannot show up in the other.
    for (const core::Answer answer : {core::Answer::No, core::Answer::Yes}) {
      StyleFixture f;
      const int n = f.b.Text({10, 10, 600, 400}, text::WriteRtf(text::PlainRichText("one\r\ntwo")));
      f.prompter.answers = {answer};
      f.Run(n, [&](TextDialog& d) {
        ChooseStyle(d, "Whole");
        EditorFixture::Click(d, "OkButt");
      });
      QVERIFY(f.prompter.WasAsked(text::ui::kWholeAreaStyleQuestion));
      const text::RichText t = f.Stored(n);
      QCOMPARE(Words(t), QString("one\r\ntwo"));
      const bool applied = answer == core::Answer::Yes;
      QCOMPARE(t.Format(0).Style, uint8_t(applied ? text::StyleItalic : 0));
      // Position 6 is the "w" of the second line: 3 letters, 2 for the break, then "t" at 5. It
      // shows that the style reaches past the caret's line although nothing was selected.
      QCOMPARE(t.Format(6).PointSize, applied ? 10 : t.Format(0).PointSize);
      QCOMPARE(t.Paragraph(1).Alignment, uint8_t(applied ? text::AlignCenter : text::AlignLeft));
    }
  }

  void dialogEditsAndSavesTheLibrary() {
    StyleFixture f;
    const int n = f.b.Text({10, 10, 600, 400});
    QString caption, sampleBefore;
    int sampleSize = 0;
    bool newDisabled = false, doneDisabled = false;
    // The prompter hands this path to the Load button. Its extension is not that of a style
    // library, so the load is refused.
    f.prompter.files = {std::string("/tmp/not-a-library.txt")};
    f.Run(n, [&](TextDialog& d) {
      // The dialog is modal too, so its script is queued before the click on "SelectStyle" further
      // down and runs inside the dialog's loop, itself inside the editor's.
      QTimer::singleShot(0, &d, [&] {
        auto* s = d.findChild<CustomStylesDialog*>();
        QVERIFY(s);
        QVERIFY(QTest::qWaitForWindowExposed(s));
        caption = s->windowTitle();
        auto* sample = s->findChild<QLabel*>("Sample");
        sampleBefore = sample->text();
        sampleSize = sample->font().pointSize();
        Shot(s, "custom-styles");
        ClickOn(s, "NewButt");
        // While a new style is unsaved, neither another new one nor leaving by Done is offered.
        newDisabled = !s->findChild<QWidget*>("NewButt")->isEnabled();
        doneDisabled = !s->findChild<QWidget*>("DoneButt")->isEnabled();
        QTest::keyClicks(s->findChild<QLineEdit*>("mstyleName"), "Fine print");
        // Bold was carried over from "Big", so this click adds italic to it.
        ClickOn(s, "mItalic");
        ClickOn(s, "mRight");
        ClickOn(s, "SaveButt");
        // The first style goes; the list shows the next one in its place.
        auto* list = s->findChild<QListWidget*>("theStyles");
        // List items are not widgets; the click goes to the viewport at the place where the item
        // is drawn.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(0)).center());
        ClickOn(s, "DeleteButt");
        ClickOn(s, "LoadLibButt");
        ClickOn(s, "DoneButt");
      });
      EditorFixture::Click(d, "SelectStyle");
      EditorFixture::Click(d, "OkButt");
    });
    QCOMPARE(caption, QString::fromStdString("Custom Styles - " + f.library));
    QCOMPARE(sampleBefore, QString("Sample : Big"));
    QCOMPARE(sampleSize, 36);
    QVERIFY(newDisabled);
    QVERIFY(doneDisabled);
    QVERIFY(f.prompter.WasAsked("Corvina Style Library does not recognize that file extension"));
    const auto bytes = core::ReadFile(f.library);
    QVERIFY(bytes.ok());
    // Two styles of 109 bytes each: "Big" is gone and "Fine print" has been added.
    QCOMPARE(bytes->size(), size_t{218});
    auto styles = text::ReadStyleLibrary(*bytes, f.library);
    QVERIFY(styles.ok());
    QCOMPARE(QString::fromStdString((*styles)[0].Name), QString("Whole"));
    QCOMPARE(QString::fromStdString((*styles)[1].Name), QString("Fine print"));
    // A new style starts from the fields of the one shown before it (here bold).
    QCOMPARE((*styles)[1].Style, uint8_t(text::StyleBold | text::StyleItalic));
    QCOMPARE((*styles)[1].Alignment, uint8_t{text::AlignRight});
    // The refused load must leave the configured library as it was.
    QCOMPARE(QString::fromStdString(f.settings.TSFname()), QString::fromStdString(f.library));
  }

  // Three loads, of which only the first succeeds. A failed one must keep the styles and the path
  // already there.
  void brokenLibraryIsToldAndChangesNothing() {
    testing::AskingPrompter prompter;
    testing::TempDir dir;
    core::SettingsStore store{dir.File("c.ini")};
    core::Settings settings{store};
    const std::string good = dir.File("good.cvl"), bad = dir.File("bad.cvl");
    QVERIFY(core::WriteFileAtomic(good, text::WriteStyleLibrary({Big()})).ok());
    QVERIFY(core::WriteFileAtomic(bad, "not styles").ok());
    CustomStylesDialog d(settings, prompter);
    d.LoadLibrary(good);
    d.LoadLibrary(bad);
    d.LoadLibrary(dir.File("missing.cvl"));
    QCOMPARE(d.Styles().size(), size_t{1});
    QCOMPARE(QString::fromStdString(d.LibraryPath()), QString::fromStdString(good));
    // The unreadable file is reported by name, while the missing one passes without a message.
    QCOMPARE(prompter.asked.size(), size_t{1});
    QVERIFY(prompter.asked[0].text.find(bad) != std::string::npos);
  }

  void aBlankNameKeepsTheFocus() {
    testing::AskingPrompter prompter;
    testing::TempDir dir;
    core::SettingsStore store{dir.File("c.ini")};
    core::Settings settings{store};
    const std::string library = dir.File("mine.cvl");
    QVERIFY(core::WriteFileAtomic(library, text::WriteStyleLibrary({Big()})).ok());
    CustomStylesDialog d(settings, prompter);
    d.LoadLibrary(library);
    bool focusAfterClick = false, focusAfterSave = false, stillNew = false, typedAfter = false;
    std::string bytesAfterSave;
    // Run() blocks until the dialog closes, so the steps are queued first and finish with
    // reject().
    QTimer::singleShot(0, &d, [&] {
      // Being exposed is not enough here: a widget reports focus only while its window is active.
      QVERIFY(QTest::qWaitForWindowActive(&d));
      auto* name = d.findChild<QLineEdit*>("mstyleName");
      ClickOn(&d, "NewButt");
      // Focus may move only after further events, so the check is repeated until it holds or times
      // out.
      QTRY_VERIFY(name->hasFocus());
      // Leaving the blank name for another control brings the focus back.
      ClickOn(&d, "mBold");
      QTRY_VERIFY(name->hasFocus());
      focusAfterClick = name->hasFocus();
      // Saving with a blank name stores nothing and returns to the name.
      ClickOn(&d, "SaveButt");
      QTRY_VERIFY(name->hasFocus());
      focusAfterSave = name->hasFocus();
      // The file is read at this moment, because the valid save below changes the styles.
      bytesAfterSave = core::ReadFile(library).value_or("");
      stillNew = !d.findChild<QWidget*>("NewButt")->isEnabled() && d.Styles().size() == 1;
      // Once named, the style saves and the focus may go.
      QTest::keyClicks(name, "Small");
      ClickOn(&d, "SaveButt");
      ClickOn(&d, "mItalic");
      // Gives a wrongly returning focus time to arrive; checking at once could pass too early.
      QTest::qWait(50);
      typedAfter = !name->hasFocus() && d.Styles().size() == 2 && d.Styles()[1].Name == "Small";
      d.reject();
    });
    d.Run();
    QVERIFY(focusAfterClick);
    QVERIFY(focusAfterSave);
    // Still the one 109-byte style written at the start.
    QCOMPARE(bytesAfterSave.size(), size_t{109});
    QVERIFY(stillNew);
    QVERIFY(typedAfter);
  }

  void theLibraryReadAtStartUpServesTheFirstEditor() {
    StyleFixture f;
    std::vector<std::string> told;
    // The callback receives the progress text for the start-up display.
    text::ui::PreloadStyleLibrary(f.settings, [&told](const char* text) { told.emplace_back(text); });
    QCOMPARE(told, std::vector<std::string>{"Initializing custom styles..."});
    // The file goes after start-up: the editor's styles are those read then.
    QVERIFY(core::RemoveFile(f.library).ok());
    // The editor is created only now, with the file already gone, so its two styles can only come
    // from the preload.
    auto* styles = f.Dialog().findChild<CustomStylesDialog*>();
    QVERIFY(styles);
    QCOMPARE(styles->Styles().size(), size_t{2});
    QCOMPARE(QString::fromStdString(styles->LibraryPath()), QString::fromStdString(f.library));
    // Taken once: a later load reads the file again.
    styles->LoadLibrary(f.library);
    QCOMPARE(styles->Styles().size(), size_t{2});
    // The new file holds one style. A count of one after the next load proves that the file was
    // read, since the preloaded set would give two.
    QVERIFY(core::WriteFileAtomic(f.library, text::WriteStyleLibrary({Big()})).ok());
    styles->LoadLibrary(f.library);
    QCOMPARE(styles->Styles().size(), size_t{1});
  }

  // Guards the library in the source tree against a change that the reader no longer accepts. The
  // directory is a string literal defined by the build, and the count is a minimum, so styles may
  // be added freely.
  void shippedLibraryReads() {
    const auto bytes = core::ReadFile(std::string(CORVINA_SOURCE_DATA_DIR) + "/default.cvl");
    QVERIFY(bytes.ok());
    auto styles = text::ReadStyleLibrary(*bytes, "default.cvl");
    QVERIFY(styles.ok());
    QVERIFY(styles->size() >= 8);
  }
};

QTEST_MAIN(CustomStylesDialogTest)
#include "CustomStylesDialogTest.moc"
