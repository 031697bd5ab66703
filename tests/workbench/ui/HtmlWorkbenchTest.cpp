// The HTML workbench driven by real key and mouse events: wrapping, refusal, translation, the
// Enter variants, fragment insertion through the applet dialog, save, revert, open, printing.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "core/Document.h"
#include "core/FileIO.h"
#include "core/Prompter.h"
#include "core/ScriptedPrompter.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "design/ui/ObjectDialogs.h"
#include "tests/support/TempDir.h"
#include "text/EntityTable.h"
#include "workbench/ui/ColorMemo.h"
#include "workbench/ui/HtmlWorkbench.h"

namespace corvina::workbench::ui {
namespace {

}  // namespace

// Each slot builds its own Bench, so no text, file or queued answer passes from one test to the
// next. A slot ending in _data fills the rows for the slot of the same name.
class HtmlWorkbenchTest : public QObject {
  Q_OBJECT

  // One workbench over a fresh folder with the page `source` in "page.htm".
  struct Bench {
    testing::TempDir dir;
    core::SettingsStore store{dir.File("corvina.ini")};
    core::Settings settings{store};
    core::Document doc;
    core::ScriptedPrompter prompter;
    std::vector<int> cards;
    text::EntityTable entities;
    design::ui::DialogServices dialogs{doc, settings, prompter};
    int previews = 0;
    std::unique_ptr<THTMLWin> win;
    std::string page;

    explicit Bench(const std::string& source) {
      // The answer for questions a test has not queued one for; with No, nothing is saved unless
      // the test asks for it.
      prompter.defaultYesNoCancel = core::Answer::No;
      // Records the numbers of the message cards in place of showing them, so a test can see which
      // refusal came.
      dialogs.card = [this](int n) { cards.push_back(n); };
      (void)entities.Apply("header\n233;&eacute\n", "intlchar.dat");
      // Previews are only counted, which lets a test check that one was asked for without starting
      // a browser.
      win = std::make_unique<THTMLWin>(WorkbenchServices{dialogs, entities, [this] { ++previews; }, {}});
      page = dir.File("page.htm");
      (void)core::WriteFileAtomic(page, source);
      // qFatal stops the whole program, whereas QVERIFY would only leave this constructor and let
      // the test go on with a half-built bench.
      if (!win->EditFile(page).ok()) qFatal("page not loaded");
      win->show();
      if (!QTest::qWaitForWindowExposed(win.get())) qFatal("not shown");
      memo()->setFocus();
    }
    ColorMemo* memo() const { return win->Editor(); }
    QString text() const { return memo()->toPlainText(); }
    // The caret put at `pos` with the keyboard: Ctrl+Home, then Right presses.
    void caretTo(int pos, int selectRight = 0) {
      QTest::keyClick(memo(), Qt::Key_Home, Qt::ControlModifier);
      for (int i = 0; i < pos; ++i) QTest::keyClick(memo(), Qt::Key_Right);
      for (int i = 0; i < selectRight; ++i) QTest::keyClick(memo(), Qt::Key_Right, Qt::ShiftModifier);
    }
    void press(const char* command) { win->Command(command)->trigger(); }
    // Clicks near the left edge, where the check mark is, because the middle of a wide box may lie
    // beyond its label and miss.
    void tick(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }
    QCheckBox* box(const char* name) const { return win->findChild<QCheckBox*>(name); }
  };

 private slots:
  void wrapsTheTextAroundTheCaret_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("select");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("expected");
    QTest::newRow("bold word of paragraph") << "<P>Hello</P>" << 5 << 0 << "Bold" << "<P><B>Hello</B></P>";
    QTest::newRow("italic selection") << "<P>Hello world</P>" << 9 << 5 << "Italic" << "<P>Hello <I>world</I></P>";
    // The breaks around "ab" belong to the text between the two tags, so the heading goes directly
    // behind BODY and takes them in.
    QTest::newRow("heading over lines") << "<BODY>\nab\n</BODY>" << 8 << 0 << "H2" << "<BODY><H2>\nab\n</H2></BODY>";
    QTest::newRow("centre") << "x<BR>yz" << 6 << 0 << "Center" << "x<BR><CENTER>yz</CENTER>";
  }
  void wrapsTheTextAroundTheCaret() {
    QFETCH(QString, source);
    QFETCH(int, caret);
    QFETCH(int, select);
    QFETCH(QString, command);
    QFETCH(QString, expected);
    Bench b(source.toStdString());
    // A page just loaded counts as unchanged, so there is nothing to save yet.
    QVERIFY(!b.win->Command("Save")->isEnabled());
    b.caretTo(caret, select);
    b.press(command.toLatin1().constData());
    QCOMPARE(b.text(), expected);
    // The number is kept, not the character: 5 stood within Hello before, and after the wrapping
    // it falls inside the new B tag.
    QCOMPARE(b.memo()->textCursor().position(), caret);  // back where the selection started
    QCOMPARE(b.win->windowTitle(), QStringLiteral("HTML Workbench*"));
    QVERIFY(b.win->Command("Save")->isEnabled());
    // No card means that the wrapping was not refused.
    QVERIFY(b.cards.empty());
  }

  void refusesASelectionStartingInATag() {
    Bench b("<P>Hello</P>");
    // Selects 1 to 6, which begins inside the P tag.
    b.caretTo(1, 5);
    b.press("Bold");
    QCOMPARE(b.text(), QStringLiteral("<P>Hello</P>"));
    // The refusal shows as this one card, and both the text and the caption stay as they were.
    QCOMPARE(b.cards, std::vector<int>{11});
    QCOMPARE(b.win->windowTitle(), QStringLiteral("HTML Workbench"));
    b.tick(b.box("noCheck"));
    QVERIFY(b.box("noCheck")->isChecked());
    b.caretTo(1, 5);
    b.press("Bold");
    // With the check switched off the same selection is wrapped literally, even though that cuts
    // the P tag in two.
    QCOMPARE(b.text(), QStringLiteral("<<B>P>Hel</B>lo</P>"));
  }

  void statusFollowsTheCaret() {
    Bench b("<P>Hello</P>");
    b.caretTo(1);
    QCOMPARE(b.win->StatusText(), QStringLiteral("12 character(s) total. [ cursor inside tag ]"));
    b.caretTo(3, 4);
    // The caret ends at 7, still in text; while something is selected, the count of the selection
    // stands in place of the total.
    QCOMPARE(b.win->StatusText(), QStringLiteral("4 character(s) selected."));
  }

  void translatesTypedCharactersInTextOnly() {
    Bench b("<P>ab</P><IMG ALT=x>");
    b.tick(b.box("Xlat"));
    b.caretTo(4);
    // The event carries the accented character as its text, which is what the memo gets to insert.
    QTest::sendKeyEvent(QTest::Click, b.memo(), Qt::Key_Eacute, QStringLiteral("\u00e9"), Qt::NoModifier);
    QCOMPARE(b.text(), QStringLiteral("<P>a&eacute;b</P><IMG ALT=x>"));
    // The entity is 8 characters long, so the caret moves from 4 to 12, behind the whole entity.
    QCOMPARE(b.memo()->textCursor().position(), 12);
    // 23 lies between the A and the L of ALT, counted with the entity that was just inserted.
    b.caretTo(23);  // inside the IMG tag
    QTest::sendKeyEvent(QTest::Click, b.memo(), Qt::Key_Udiaeresis, QStringLiteral("\u00fc"), Qt::NoModifier);
    // In text this character would have become a numeric entity, so finding it unchanged shows
    // that the tag rule held it back.
    QCOMPARE(b.text(), QStringLiteral("<P>a&eacute;b</P><IMG A\u00fcLT=x>"));
    b.tick(b.box("Xlat"));  // off: typed as it is
    b.caretTo(4);
    QTest::sendKeyEvent(QTest::Click, b.memo(), Qt::Key_Eacute, QStringLiteral("\u00e9"), Qt::NoModifier);
    QVERIFY(b.text().startsWith(QStringLiteral("<P>a\u00e9&eacute;")));
  }

  void enterWithModifiersInsertsBreaks_data() {
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("expected");
    QTest::newRow("shift") << int(Qt::ShiftModifier) << "<P>a<BR>b</P>";
    QTest::newRow("ctrl") << int(Qt::ControlModifier) << "<P>a<P>b</P>";
    QTest::newRow("both") << int(Qt::ShiftModifier | Qt::ControlModifier) << "<P>a<BR><P>b</P>";
    // Without modifiers the editor's own line break goes in, in contrast to the tags of the other
    // rows.
    QTest::newRow("plain") << int(Qt::NoModifier) << "<P>a\nb</P>";
  }
  void enterWithModifiersInsertsBreaks() {
    QFETCH(int, modifiers);
    QFETCH(QString, expected);
    Bench b("<P>ab</P>");
    b.caretTo(4);
    QTest::keyClick(b.memo(), Qt::Key_Return, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(b.text(), expected);
  }

  void insertsAnAppletFromItsDialog() {
    Bench b("<P>ab</P>");
    b.caretTo(4);
    bool answered = false;
    // The dialog is modal and press does not return until it closes, so the answers have to be
    // scheduled beforehand and run in the dialog's own event loop.
    QTimer::singleShot(50, [&] {
      auto* dialog = qobject_cast<design::ui::TAppletDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      auto* code = dialog->findChild<QLineEdit*>("code");
      code->setFocus();
      QTest::keyClicks(code, "Clock.class");
      auto* width = dialog->findChild<QLineEdit*>("jwidth");
      // Selects what the field holds, so that the typed width replaces it.
      width->selectAll();
      QTest::keyClicks(width, "90");
      answered = true;
      QTest::mouseClick(dialog->findChild<QPushButton*>("OkButt"), Qt::LeftButton);
    });
    b.press("Applet");
    // Tells a dialog that never came up from one that gave the wrong text.
    QVERIFY(answered);
    // The fragment goes in at the caret with a space on either side, and the height, which was not
    // filled in, is left out.
    QCOMPARE(b.text(), QStringLiteral("<P>a <APPLET NAME=\"\" CODE=\"Clock.class\" CODEBASE=\"\" WIDTH=\"90\" "
                                      "ALIGN=\"Top\" ></APPLET> b</P>"));
  }

  void colourAndFaceComeFromTheirPickers() {
    Bench b("<P>ab</P>");
    // Replaces the colour and font pickers with fixed answers, so no dialog opens and nothing has
    // to be typed.
    b.dialogs.pickColour = [](QWidget*, std::uint32_t) -> std::optional<std::uint32_t> { return 0x00FF00; };
    b.dialogs.selectFont = [](QWidget*, const std::string&, const design::ui::FontPick&, std::uint32_t,
                              std::uint32_t) -> std::optional<design::ui::FontPick> {
      return design::ui::FontPick{"Arial", false, false, false, false};
    };
    b.caretTo(4);
    b.press("Color");
    QCOMPARE(b.text(), QStringLiteral("<P><FONT COLOR=\"#00FF00\">ab</FONT></P>"));
    // The first wrapping put 22 characters before "ab", which now starts at 25. The face therefore
    // goes inside the colour.
    b.caretTo(25);
    b.press("Font");
    QCOMPARE(b.text(), QStringLiteral("<P><FONT COLOR=\"#00FF00\"><FONT FACE=\"Arial\">ab</FONT></FONT></P>"));
  }

  void saveAsksAndWritesThePage() {
    Bench b("<P>ab</P>\n");
    b.caretTo(4);
    b.press("Bold");
    // The first answer is No: the file must stay untouched and the change must remain, so that
    // Save can be pressed again.
    b.prompter.QueueAnswer(core::Answer::No);
    b.press("Save");
    QCOMPARE(b.prompter.Texts().back(),
             std::string("Save changes? \n\rWARNING : These changes WILL be overwritten on next generate."));
    QCOMPARE(*core::ReadFile(b.page), std::string("<P>ab</P>\n"));
    b.prompter.QueueAnswer(core::Answer::Yes);
    b.press("Save");
    // The memo holds plain line feeds, but the file gets a carriage return before each one.
    QCOMPARE(*core::ReadFile(b.page), std::string("<P><B>ab</B></P>\r\n"));
    QCOMPARE(b.win->windowTitle(), QStringLiteral("HTML Workbench"));
    QVERIFY(!b.win->Command("Save")->isEnabled());
    QVERIFY(!b.win->Command("Revert")->isEnabled());
    // Typing back to the saved text clears the mark again.
    QTest::keyClicks(b.memo(), "x");
    QCOMPARE(b.win->windowTitle(), QStringLiteral("HTML Workbench*"));
    QTest::keyClick(b.memo(), Qt::Key_Backspace);
    QCOMPARE(b.win->windowTitle(), QStringLiteral("HTML Workbench"));
  }

  void closingAsksToSave() {
    Bench b("<P>ab</P>");
    b.caretTo(4);
    QTest::keyClicks(b.memo(), "cd");
    b.prompter.QueueAnswer(core::Answer::Yes);
    b.win->close();
    // Exactly one question: closing must neither skip it nor ask twice.
    QCOMPARE(b.prompter.Requests().size(), size_t{1});
    QCOMPARE(*core::ReadFile(b.page), std::string("<P>acdb</P>"));
  }

  void previewSavesFirst() {
    Bench b("<P>ab</P>");
    b.caretTo(4);
    QTest::keyClicks(b.memo(), "z");
    // Preview asks the same save question, and Yes gets the typed text into the file.
    b.prompter.QueueAnswer(core::Answer::Yes);
    QTest::keyClick(b.memo(), Qt::Key_F9);
    QCOMPARE(b.previews, 1);
    QCOMPARE(*core::ReadFile(b.page), std::string("<P>azb</P>"));
  }

  void revertPutsTheReferenceBack() {
    Bench b("<P>ab</P>");
    b.caretTo(4);
    QTest::keyClicks(b.memo(), "xyz");
    // Answering No must leave the edits alone.
    b.prompter.QueueAnswer(core::Answer::No);
    b.press("Revert");
    QCOMPARE(b.text(), QStringLiteral("<P>axyzb</P>"));
    b.prompter.QueueAnswer(core::Answer::Yes);
    b.press("Revert");
    QCOMPARE(b.prompter.Texts().back(), std::string("Revert to last saved file ?\n\r"));
    QCOMPARE(b.text(), QStringLiteral("<P>ab</P>"));
    // The text equals its reference again, so there is nothing left to revert.
    QVERIFY(!b.win->Command("Revert")->isEnabled());
  }

  void opensPlainTextAsAPage() {
    Bench b("<P>ab</P>");
    const std::string notes = b.dir.File("notes.txt");
    QVERIFY(core::WriteFileAtomic(notes, "a\r\nb\r\n\r\nc\xE9").ok());
    b.prompter.QueueFile(notes);
    b.press("Open");
    // The conversion writes carriage returns, but the memo gives its text back with plain line
    // feeds. Character 233 has a name in this bench's table, hence the named entity.
    QCOMPARE(b.text(), QStringLiteral("<HTML>\n<BODY>\na<BR>\nb\n<P>\nc&eacute;\n</BODY>\n</HTML>\n"));
    QCOMPARE(b.win->FileName(), notes);
    // The converted page becomes the new reference, so it counts as unchanged although it differs
    // from the file's own bytes.
    QCOMPARE(b.win->windowTitle(), QStringLiteral("HTML Workbench"));
  }

  void aFileThatCannotBeReadLeavesTheText() {
    Bench b("<P>ab</P>");
    // A failed load has to leave both the text and the file name, or a later save would write the
    // old page under the wrong name.
    QVERIFY(!b.win->EditFile(b.dir.File("missing.htm")).ok());
    QCOMPARE(b.text(), QStringLiteral("<P>ab</P>"));
    QCOMPARE(b.win->FileName(), b.page);
    b.prompter.QueueFile(b.dir.File("gone.txt"));
    b.press("Open");
    QCOMPARE(b.text(), QStringLiteral("<P>ab</P>"));
    // Through the Open command the failure also reaches the user, in a message that names the
    // file.
    QVERIFY(b.prompter.Texts().back().find("gone.txt") != std::string::npos);
  }

  void tagsAreRedAndTextBlue() {
    Bench b("<P>Hello</P>");
    // Lets pending events run before the picture is taken.
    QTest::qWait(20);
    b.memo()->viewport()->repaint();
    const QImage shot = b.memo()->viewport()->grab().toImage();
    bool red = false, blue = false;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x) {
        const QColor c = shot.pixelColor(x, y);
        // The limits are loose because smoothed glyph edges blend with the background; one clearly
        // red and one clearly blue pixel are enough.
        red |= c.red() > 180 && c.green() < 80 && c.blue() < 80;
        blue |= c.blue() > 180 && c.red() < 80 && c.green() < 80;
      }
    QVERIFY(red);
    QVERIFY(blue);
  }

  void printsToPdf() {
    Bench b("<P>Hello</P>");
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    const std::string pdf = b.dir.File("page.pdf");
    printer.setOutputFileName(QString::fromStdString(pdf));
    b.win->Print(printer);
    QCOMPARE(printer.docName(), QString::fromStdString("Generated HTML file : " + b.page));
    const auto bytes = core::ReadFile(pdf);
    QVERIFY(bytes.ok());
    // Searching backwards from position 0 can match only at the start, so this tests the file's
    // first four bytes.
    QVERIFY(bytes->rfind("%PDF", 0) == 0);
    // A rough lower limit, so that a bare header without a page does not pass.
    QVERIFY(bytes->size() > 500);
  }
};

}  // namespace corvina::workbench::ui

// The class sits in the named namespace rather than the unnamed one above it, so it can be given
// here by its full name.
QTEST_MAIN(corvina::workbench::ui::HtmlWorkbenchTest)
#include "HtmlWorkbenchTest.moc"
