// The workbench's colour marks under real typing: after every kind of edit the colours read
// from the document's blocks are those a whole recolouring gives (and the tag rule's answer for
// every character), an edit recolours only the lines it reached, the progress panel shows
// while a large page is coloured, the toolbars are remembered where they were docked, and the
// printer setup is reachable from the File menu.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include "core/Document.h"
#include "core/FileIO.h"
#include "core/Prompter.h"
#include "core/ScriptedPrompter.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "tests/support/TempDir.h"
#include "text/EntityTable.h"
#include "workbench/TagRules.h"
#include "workbench/ui/ColorMemo.h"
#include "workbench/ui/HtmlWorkbench.h"
#include "workbench/ui/TagColourer.h"

namespace corvina::workbench::ui {
namespace {

// MarksOf compares colours for exact equality with these two, so a mark in any other shade reads
// as '?' and fails the comparison with RuleMarks.
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

// The colour of every character as the document's blocks hold it: 'T' red, 't' blue, '?'
// uncoloured; line breaks left out.
QString MarksOf(const QTextDocument& doc) {
  // The marks come from the additional formats on each block's layout, not from the character
  // formats of the text. Every line starts out as '?', so a character that no range covers shows
  // up as a difference instead of passing unnoticed.
  QString out;
  for (QTextBlock b = doc.firstBlock(); b.isValid(); b = b.next()) {
    QString line(b.text().size(), u'?');
    for (const QTextLayout::FormatRange& f : b.layout()->formats()) {
      const QColor c = f.format.foreground().color();
      const QChar mark = c == kRed ? u'T' : c == kBlue ? u't' : u'?';
      // Ranges count from the start of their block. The second bound drops the part of a range
      // that reaches past the line's last character.
      for (int i = f.start; i < f.start + f.length && i < line.size(); ++i) line[i] = mark;
    }
    out += line;
  }
  return out;
}

// What the tag rule says of every character.
QString RuleMarks(const QString& text) {
  // Latin-1 gives one byte per character, so index i here is the same position as in the editor's
  // text; UTF-8 would shift everything after the first accented letter.
  const std::string latin = text.toLatin1().toStdString();
  QString out;
  for (size_t i = 0; i < latin.size(); ++i)
    if (latin[i] != '\n') out += InTag(latin, i) ? u'T' : u't';
  return out;
}

// Three lines stand before the rows and each row takes two, so the <TR> line of row i is block 3 +
// 2i and its plain line is block 4 + 2i. With the three closing lines the page has 2 * rows + 6
// blocks.
QString BigPage(int rows) {
  QString page = QStringLiteral("<HTML>\n<BODY>\n<TABLE>\n");
  for (int i = 0; i < rows; ++i)
    page += QStringLiteral("<TR><TD WIDTH=%1>Cell %1 with text</TD></TR>\nplain line %1\n").arg(i);
  return page + QStringLiteral("</TABLE>\n</BODY>\n</HTML>");
}

}  // namespace

// Each test builds its own Bench and so starts from a fresh folder, settings store and window.
// Slots ending in _data supply the rows for the test of the same name.
class WorkbenchColouringTest : public QObject {
  Q_OBJECT

  struct Bench {
    // The order of these members matters: the folder must exist before the store and the page take
    // paths in it, and the window, declared after the services it is given, is destroyed before
    // them.
    testing::TempDir dir;
    core::SettingsStore store{dir.File("corvina.ini")};
    core::Settings settings{store};
    core::Document doc;
    core::ScriptedPrompter prompter;  // every question answered No, nothing chosen
    text::EntityTable entities;
    design::ui::DialogServices dialogs{doc, settings, prompter};
    std::unique_ptr<THTMLWin> win;
    std::string page = dir.File("page.htm");

    explicit Bench(const QString& source) {
      prompter.defaultYesNoCancel = core::Answer::No;
      Open(source);
    }
    void Open(const QString& source) {
      (void)core::WriteFileAtomic(page, source.toLatin1().toStdString());
      // The new window is built before the assignment deletes the old one. Pointers to the old
      // window's widgets dangle after this, so a test that calls Open again must look them up
      // anew.
      win = std::make_unique<THTMLWin>(WorkbenchServices{dialogs, entities, {}, {}});
      // A failed QVERIFY would only return from this function and let the test run on with a
      // half-made bench; qFatal ends the program.
      if (!win->EditFile(page).ok()) qFatal("page not loaded");
      win->show();
      if (!QTest::qWaitForWindowExposed(win.get())) qFatal("not shown");
      memo()->setFocus();
    }
    ColorMemo* memo() const { return win->Editor(); }
    QTextDocument& document() const { return *memo()->document(); }
    // Positions count characters from the start of the document, with each line break as one.
    // textCursor() returns a copy, so the moved cursor has to be set back on the editor.
    void caretTo(int pos) {
      QTextCursor c = memo()->textCursor();
      c.setPosition(pos);
      memo()->setTextCursor(c);
    }
  };

  // One edit made with the keyboard: keys typed, or one of the named key strokes.
  static void Press(Bench& b, const QString& keys) {
    // The names in angle brackets match only as a whole string. Other strings, among them ">" and
    // "<X", fall through to the last line and are typed character by character.
    if (keys == "<del>") return QTest::keyClick(b.memo(), Qt::Key_Delete);
    if (keys == "<bs>") return QTest::keyClick(b.memo(), Qt::Key_Backspace);
    if (keys == "<enter>") return QTest::keyClick(b.memo(), Qt::Key_Return);
    if (keys == "<paste>") return QTest::keyClick(b.memo(), Qt::Key_V, Qt::ControlModifier);
    if (keys == "<undo>") return QTest::keyClick(b.memo(), Qt::Key_Z, Qt::ControlModifier);
    // Selects from the caret to the end of the line without changing the text; the keys that
    // follow then replace the selection.
    if (keys == "<selectline>") return QTest::keyClick(b.memo(), Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClicks(b.memo(), keys);
  }

 private slots:
  void incrementalColoursMatchAWholeColouring_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QStringList>("keys");
    // The carets below are offsets into this text: the second line starts at 9, the third at 19
    // and "<B" at 28. The B tag runs over the line break at 30, so one tag covers two blocks.
    const QString page = QStringLiteral("<P>Hello\nthere and\nmore</P>\n<B\nWIDTH=3>bold</B>\ntail");
    QTest::newRow("typing inside a tag") << page << 1 << QStringList{"ALIGN "};
    QTest::newRow("typing in text") << page << 5 << QStringList{"xyz"};
    QTest::newRow("closing a tag with >") << page << 13 << QStringList{">"};
    QTest::newRow("opening < in text") << page << 12 << QStringList{"<"};
    QTest::newRow("deleting a <") << page << 0 << QStringList{"<del>"};
    QTest::newRow("deleting the > of a tag over lines") << page << 35 << QStringList{"<del>"};
    QTest::newRow("breaking a line in a tag") << page << 29 << QStringList{"<enter>"};
    // The caret stands at the start of the second line, so Backspace removes the line break at 8
    // and the first two blocks become one.
    QTest::newRow("joining lines") << page << 9 << QStringList{"<bs>"};
    QTest::newRow("pasting a block with tags") << page << 14 << QStringList{"<paste>"};
    // The caret stands behind "<P>", so "Hello" is selected and replaced, which leaves "<P><X"
    // with an unclosed tag at the end of the line.
    QTest::newRow("replacing a selection") << page << 3 << QStringList{"<selectline>", "<X"};
    QTest::newRow("undo of a closing >") << page << 13 << QStringList{">", "<undo>"};
    QTest::newRow("undo of a paste") << page << 14 << QStringList{"<paste>", "<undo>"};
    // The text is 13 characters long, so the sign is typed at its very end, with no "<" anywhere
    // before it.
    QTest::newRow("stray > after plain lines") << QStringLiteral("one\ntwo\nthree") << 13 << QStringList{">"};
  }
  void incrementalColoursMatchAWholeColouring() {
    QFETCH(QString, source);
    QFETCH(int, caret);
    QFETCH(QStringList, keys);
    // The clipboard holds a complete tag pair over a line break and a last tag left open, so a
    // paste adds blocks and also affects the text behind it. It is set for every row, since rows
    // may run alone.
    QApplication::clipboard()->setText(QStringLiteral("x<I>it\nalic</I> and <U\nunder"));
    Bench b(source);
    // Checks the colouring done at load first, so that a later difference can only come from the
    // edit.
    QCOMPARE(MarksOf(b.document()), RuleMarks(source));
    b.caretTo(caret);
    for (const QString& k : keys) Press(b, k);
    const QString text = b.memo()->toPlainText();
    // Guards against keys that changed nothing, which would let the comparison pass without
    // testing an edit. Only the undo rows may end with the source text.
    QVERIFY(text != source || keys.contains("<undo>"));
    // The marks must be read before Colorize runs, because a whole recolouring would replace any
    // stale colours that the edit had left.
    const QString incremental = MarksOf(b.document());
    QCOMPARE(incremental, RuleMarks(text));
    b.win->Colorize();
    QCOMPARE(MarksOf(b.document()), incremental);
  }

  void typingIntoABigPageRecoloursOnlyTheLinesReached() {
    Bench b(BigPage(20000));  // about 1 MB
    QTextDocument& doc = b.document();
    // The page has 40006 blocks, so this is block 20003 = 3 + 2 * 10000, the <TR> line of row
    // 10000.
    const QTextBlock middle = doc.findBlockByNumber(doc.blockCount() / 2);
    QVERIFY(middle.text().startsWith("<TR>"));
    // Offset 5 lies just behind the "<" of "<TD", after the four characters of "<TR>".
    b.caretTo(middle.position() + 5);  // in the name of the TD tag
    QTest::keyClicks(b.memo(), "X");
    QCOMPARE(b.win->Colourer()->LastRecoloured(), 1);
    // The block handle follows the edits, so the text and position read here already include the X
    // typed before.
    b.caretTo(middle.position() + middle.text().indexOf("Cell"));
    QTest::keyClick(b.memo(), Qt::Key_Greater);  // makes the text before it back to "<TD ...>" a tag
    QCOMPARE(b.win->Colourer()->LastRecoloured(), 1);
    const QTextBlock plain = middle.next();
    b.caretTo(plain.position() + 5);
    QTest::keyClick(b.memo(), Qt::Key_Greater);  // reaches back over the line break to "</TR>"
    // Two lines: the plain one and the row line above it, whose line end now belongs to the same
    // stretch.
    QCOMPARE(b.win->Colourer()->LastRecoloured(), 2);
    QCOMPARE(MarksOf(doc), RuleMarks(b.memo()->toPlainText()));
    QCOMPARE(b.win->windowTitle(), QStringLiteral("HTML Workbench*"));
    // Three characters were typed at three separate places, so three undo steps are needed to get
    // back to the loaded text.
    QTest::keyClick(b.memo(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(b.memo(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(b.memo(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(b.win->windowTitle(), QStringLiteral("HTML Workbench"));  // back to the reference text
    QCOMPARE(MarksOf(doc), RuleMarks(b.memo()->toPlainText()));
  }

  void statusAndOverlapCheckReadTheMarks() {
    Bench b(BigPage(2000));
    // Block 1001 is 3 + 2 * 499, which is why the row's number below is 499.
    const QTextBlock block = b.document().findBlockByNumber(1001);
    const int cell = static_cast<int>(block.text().indexOf("Cell"));
    b.caretTo(block.position() + 2);
    QVERIFY(b.win->StatusText().endsWith(" [ cursor inside tag ]"));
    QTest::keyClick(b.memo(), Qt::Key_End);  // after the tag's ">": the line break stands in text
    QVERIFY(!b.win->StatusText().contains("inside tag"));
    // The caret stands between "C" and "e" with nothing selected; the expected line shows Bold
    // enclosing the whole text between the two tags around it.
    b.caretTo(block.position() + cell + 1);
    b.win->Command("Bold")->trigger();
    QCOMPARE(block.text(), QStringLiteral("<TR><TD WIDTH=499><B>Cell 499 with text</B></TD></TR>"));
    QCOMPARE(MarksOf(b.document()), RuleMarks(b.memo()->toPlainText()));
    QTextCursor inTag = b.memo()->textCursor();
    inTag.setPosition(block.position() + 6, QTextCursor::KeepAnchor);  // "R><TD" begins in a tag
    b.memo()->setTextCursor(inTag);
    b.win->Command("Italic")->trigger();
    QVERIFY(!block.text().contains("<I>"));
  }

  void progressPanelShowsWhileALargePageIsColoured() {
    Bench b(BigPage(4000));
    QWidget* panel = b.win->ProgressPanel();
    auto* bar = b.win->findChild<QProgressBar*>("colorPct");
    QVERIFY(bar);
    QVERIFY(!panel->isVisible());
    std::vector<int> seen;
    bool shownThroughout = true;
    // The signal comes only when the value really changes, so seen holds the distinct steps, and
    // the panel's visibility is sampled at each of them.
    connect(bar, &QProgressBar::valueChanged, this, [&](int v) {
      seen.push_back(v);
      shownThroughout = shownThroughout && panel->isVisible();
    });
    // Colourise from its toolbar button, clicked with the mouse.
    QToolButton* button = nullptr;
    // widgetForAction returns null for a toolbar that lacks the action, so the loop ends up with
    // the button of the toolbar that holds it.
    for (QToolBar* tools : b.win->findChildren<QToolBar*>())
      if (QWidget* w = tools->widgetForAction(b.win->Command("Colorize"))) button = qobject_cast<QToolButton*>(w);
    QVERIFY(button);
    QCOMPARE(button->text(), QStringLiteral("Colorize..."));
    // The click is delivered directly and the checks below follow at once, so they depend on the
    // colouring being finished when mouseClick returns.
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(seen.size() > 3);
    QVERIFY(std::is_sorted(seen.begin(), seen.end()));
    QCOMPARE(seen.back(), 100);
    QVERIFY(shownThroughout);
    QVERIFY(!panel->isVisible());
    QCOMPARE(MarksOf(b.document()), RuleMarks(b.memo()->toPlainText()));
    // A small page is coloured without it.
    seen.clear();
    b.Open(QStringLiteral("<P>small</P>"));
    // Open replaced the window and with it the old bar. Connecting only now leaves the steps of
    // loading out of seen, so that only Colorize is judged.
    bar = b.win->findChild<QProgressBar*>("colorPct");
    connect(bar, &QProgressBar::valueChanged, this, [&](int v) { seen.push_back(v); });
    b.win->Colorize();
    QVERIFY(seen.empty());
    QVERIFY(!b.win->ProgressPanel()->isVisible());
  }

  void openingALargePageShowsTheProgress() {
    Bench b(QStringLiteral("<P>x</P>"));
    const std::string big = b.dir.File("big.htm");
    (void)core::WriteFileAtomic(big, BigPage(3000).toStdString());
    auto* bar = b.win->findChild<QProgressBar*>("colorPct");
    int shown = 0;
    int converting = 0;  // steps shown while the editor still holds the page before
    connect(bar, &QProgressBar::valueChanged, this, [&](int) {
      shown += b.win->ProgressPanel()->isVisible();
      // The third line tells which page the editor holds: "<TABLE>" in the big page, "a line of a
      // letter" in the converted letter. While the first file loads, the editor has a single
      // block; next() then gives an invalid block with empty text, which does not match.
      converting += b.win->ProgressPanel()->isVisible() && b.document().firstBlock().next().next().text() == "<TABLE>";
    });
    QVERIFY(b.win->OpenFile(big).ok());
    QVERIFY(shown > 0);
    QVERIFY(!b.win->ProgressPanel()->isVisible());
    QCOMPARE(MarksOf(b.document()), RuleMarks(b.memo()->toPlainText()));
    // A plain text file: its conversion shows the progress too.
    const std::string letter = b.dir.File("letter.txt");
    std::string lines;
    for (int i = 0; i < 8000; ++i) lines += "a line of a letter\n\n";
    (void)core::WriteFileAtomic(letter, lines);
    // Colouring the big page may have raised both counts, since its own third line is "<TABLE>";
    // they must start again from zero for the letter.
    shown = converting = 0;
    QVERIFY(b.win->OpenFile(letter).ok());
    QVERIFY(converting >= 3);
    // The steps beyond converting came after the new text had replaced the big page in the editor.
    QVERIFY(shown > converting);
    QVERIFY(!b.win->ProgressPanel()->isVisible());
    QVERIFY(b.memo()->toPlainText().startsWith("<HTML>\n<BODY>\na line of a letter\n<P>\n"));
  }

  void printerSetupIsReachedFromTheFileMenu() {
    Bench b(QStringLiteral("<P>x</P>"));
    QVERIFY(b.win->Printer().pageLayout().orientation() == QPageLayout::Portrait);
    bool answered = false;
    // Queued before the menu is opened, because a modal dialog keeps control until it is closed.
    // If another widget is active when the timer fires, answered stays false.
    QTimer::singleShot(50, [&] {
      auto* dialog = qobject_cast<QPageSetupDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      // The mnemonic sign is removed before comparing. The click goes 4 pixels from the left edge,
      // onto the round indicator, because the middle of a wide radio button can lie outside the
      // part that reacts.
      for (QRadioButton* r : dialog->findChildren<QRadioButton*>())
        if (r->text().remove(u'&').contains("Landscape")) QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(4, r->height() / 2));
      answered = true;
      dialog->accept();
    });
    // Alt+F opens the File menu; the item is chosen by its accelerator.
    QTest::keyClick(b.win.get(), Qt::Key_F, Qt::AltModifier);
    QMenu* file = nullptr;
    QTRY_VERIFY((file = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr);
    QAction* setup = b.win->Command("PrintSetup");
    QCOMPARE(setup->text(), QStringLiteral("&Printer Se&tup..."));
    QVERIFY(file->actions().contains(setup));
    QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(setup).center());
    QTRY_VERIFY(answered);
    QCOMPARE(b.win->Printer().pageLayout().orientation(), QPageLayout::Landscape);
  }

  void toolbarsAreRememberedWhereTheyWereDocked() {
    Bench b(QStringLiteral("<P>x</P>"));
    auto* frame = b.win->findChild<QMainWindow*>("WBFrame");
    auto* format = b.win->findChild<QToolBar*>("WBFormatBar");
    QVERIFY(frame && format);
    QCOMPARE(frame->toolBarArea(format), Qt::TopToolBarArea);
    QVERIFY(format->isVisible());
    QCOMPARE(format->actions().front()->iconText(), QStringLiteral("H1"));
    // Adding a toolbar that the frame already has moves it to the new area instead of making a
    // second one.
    frame->addToolBar(Qt::LeftToolBarArea, format);  // where a drag of its handle would put it
    b.win->Command("Exit")->trigger();
    QVERIFY(!b.settings.ToolbarState("HTMLWorkbench").empty());
    // The second window gets the same dialogs, and through them the same settings, so it can read
    // what the first one saved on Exit.
    THTMLWin again(WorkbenchServices{b.dialogs, b.entities, {}, {}});
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    QCOMPARE(again.findChild<QMainWindow*>("WBFrame")->toolBarArea(again.findChild<QToolBar*>("WBFormatBar")),
             Qt::LeftToolBarArea);
  }
};

}  // namespace corvina::workbench::ui

// The class with Q_OBJECT is defined in a .cpp file, so its generated moc code has to be included
// here, after the class.
QTEST_MAIN(corvina::workbench::ui::WorkbenchColouringTest)
#include "WorkbenchColouringTest.moc"
