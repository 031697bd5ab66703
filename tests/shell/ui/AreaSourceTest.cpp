// "View HTML Source" from the design surface's context menu in the main window: the area's
// HTML in the "HTML Source" window, coloured, copied to the clipboard, closed.

#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

#include "design/ui/Canvas.h"
#include "shell/ui/DesignSurface.h"
#include "tests/design/ui/MenuAnswers.h"
#include "tests/shell/ui/ShellTestSupport.h"
#include "tests/util/ui/ModalAnswers.h"
#include "tests/util/ui/ColourSelectorAnswers.h"
#include "workbench/ui/ColorMemo.h"

using namespace corvina;

// Right-clicks points on the design surface and checks what the chosen menu item does to dialogs,
// clipboard, document and cards. Each test builds its own ShellFixture, installs the surface on
// its window and picks points that hit either a placed area or bare page, which decides the menu.
// The menu choice and the dialog answers are registered before the right click, so that they are
// waiting when the menu and the windows come up. Results are compared after the event loop has
// run.
class AreaSourceTest : public QObject {
  Q_OBJECT
 private slots:
  void ShowsCopiesAndClosesTheAreasHtml() {
    testing::ShellFixture f;
    auto* canvas = shell::ui::InstallDesignSurface(*f.window, f.services);
    testing::DocumentBuilder b(f.doc);
    b.Target({20, 20, 60, 40}, "#TOP");
    const int rule = b.Rule({100, 100, 300, 120});
    f.doc.ModifyArea(rule, [](core::area& a) { a.KindFlag1 = 0; });
    QApplication::processEvents();
    // Filled in by reference while the window is open and compared after it has closed. If the
    // window never appears, the title stays empty and the first comparison fails.
    QString shown, copied, title;
    std::vector<workbench::Match> runs;
    testing::WhenModal([&](QWidget* window) {
      title = window->windowTitle();
      auto* memo = window->findChild<workbench::ui::ColorMemo*>("source");
      QVERIFY(memo);
      shown = memo->toPlainText();
      // repaint() paints at once, where update() would only queue a paint, so the runs read next
      // come from a finished paint.
      memo->viewport()->repaint();
      runs = memo->PaintedRuns();
      window->grab().save(QDir::temp().filePath("corvina-html-source.png"));
      QTest::mouseClick(window->findChild<QPushButton*>("CopyButt"), Qt::LeftButton);
      copied = QApplication::clipboard()->text();
      // Copying must not leave the text selected in the window.
      QVERIFY(!memo->textCursor().hasSelection());
      QTest::mouseClick(window->findChild<QPushButton*>("CloseButt"), Qt::LeftButton);
    });
    testing::ChooseInMenu({"ViewHTMLSource1"});
    // (200, 110) lies inside the rule, which spans 100 to 300 across and 100 to 120 down, and
    // outside the target.
    QTest::mousePress(canvas, Qt::RightButton, {}, {200, 110});
    QTest::mouseRelease(canvas, Qt::RightButton, {}, {200, 110});
    QApplication::processEvents();
    QCOMPARE(title, QString("HTML Source"));
    // Width and size come from the rule's rectangle: 300 - 100 = 200 and 120 - 100 = 20. The
    // target's HTML must not show up here.
    QCOMPARE(shown, QString("<HR width=\"200\" size=\"20\" NOSHADE>\n"));
    QCOMPARE(copied, shown);
    QVERIFY(!runs.empty());
    // The low byte of a core::Color is red, so 0x0000FF is pure red and not blue.
    QCOMPARE(runs.front().Colour, core::Color{0x0000FF});  // the tag is red
  }

  // "&Background..." > "Select Color" from the context menu: the colour selector, then the
  // question whether every area takes the colour too; Yes colours all but embedded objects.
  void PageColourForEveryArea() {
    testing::ShellFixture f;
    auto* canvas = shell::ui::InstallDesignSurface(*f.window, f.services);
    testing::DocumentBuilder b(f.doc);
    b.Text({100, 100, 200, 150});
    b.Embed({300, 100, 400, 150}, "a.mid");
    // Areas are numbered from 1 in the order they were built: the text is 1, the embedded object
    // 2. Its colour is kept from before the change for the comparison below.
    const core::Color embedBefore = f.doc.Area(2).BackColor;
    // The answers are used in the order pushed: first the colour selector, then the question about
    // the other areas.
    f.answers.Push([](QWidget* selector) { testing::AnswerColourSelector(selector, 0x336699); });
    f.answers.Push(testing::DialogAnswerer::Click(QMessageBox::Yes));
    testing::ChooseInMenu({"BackgroundImage1", "SelectColor1"});
    // (600, 400) is outside both areas, so the page's own menu opens.
    QTest::mousePress(canvas, Qt::RightButton, {}, {600, 400});
    QTest::mouseRelease(canvas, Qt::RightButton, {}, {600, 400});
    QTRY_VERIFY(f.answers.Done());
    QApplication::processEvents();
    QCOMPARE(f.doc.Page().BackgroundColor, core::Color{0x336699});
    QCOMPARE(f.doc.Area(1).BackColor, core::Color{0x336699});
    QCOMPARE(f.doc.Area(2).BackColor, embedBefore);
    QCOMPARE(f.answers.Seen().back().text, QString("Apply new color to all areas also ?"));
    QCOMPARE(QString::fromStdString(f.doc.UndoCaption()), QString("Undo Document Background Color Change"));
  }

  // A form element's "&Form Details" opens the form details dialog; its OK stores the record.
  void FormDetailsFromTheContextMenu() {
    testing::ShellFixture f;
    auto* canvas = shell::ui::InstallDesignSurface(*f.window, f.services);
    testing::DocumentBuilder b(f.doc);
    b.Form(core::FormButton, {100, 100, 200, 130}, "button|B1|Go|");
    QApplication::processEvents();
    f.answers.Push([](QWidget* dialog) {
      QCOMPARE(dialog->windowTitle(), QString("Form Details"));
      auto* url = dialog->findChild<QLineEdit*>("url");
      QVERIFY(url);
      url->setFocus();
      // Ctrl+A selects what the field holds, so the typed address replaces it instead of being
      // added to it.
      QTest::keyClick(url, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(url, "mailto:me@example.org");
      auto* method = dialog->findChild<QComboBox*>("method");
      method->setFocus();
      QTest::keyClick(method, Qt::Key_Down);
      QTest::mouseClick(dialog->findChild<QPushButton*>("OkButt"), Qt::LeftButton);
    });
    testing::ChooseInMenu({"ToolOptions"});
    QTest::mousePress(canvas, Qt::RightButton, {}, {150, 115});
    QTest::mouseRelease(canvas, Qt::RightButton, {}, {150, 115});
    QTRY_VERIFY(f.answers.Done());
    QApplication::processEvents();
    QVERIFY(f.answers.Unexpected().empty());
    const std::string record = f.doc.FormDetails();
    // "POST|" has 5 characters, the address 21 and the closing bar 1, which makes the 27 compared.
    // Fields after these two are left unchecked.
    QCOMPARE(QString::fromStdString(record.substr(0, 27)), QString("POST|mailto:me@example.org|"));
  }

  void PageItemsReachTheMainWindowsCommands() {
    testing::ShellFixture f;
    auto* canvas = shell::ui::InstallDesignSurface(*f.window, f.services);
    QString title;
    testing::WhenModal([&](QWidget* dialog) {
      title = dialog->windowTitle();
      dialog->close();
    });
    testing::ChooseInMenu({"DocumentTitle1"});
    QTest::mousePress(canvas, Qt::RightButton, {}, {400, 300});
    QTest::mouseRelease(canvas, Qt::RightButton, {}, {400, 300});
    QApplication::processEvents();
    QVERIFY(!title.isEmpty());
    // "E-mail Links" shows its card even when cards are switched off.
    testing::ChooseInMenu({"Howto1", "Card28"});
    QTest::mousePress(canvas, Qt::RightButton, {}, {400, 300});
    QTest::mouseRelease(canvas, Qt::RightButton, {}, {400, 300});
    QApplication::processEvents();
    // The item's name and the card's number differ by one: Card28 forces card 29.
    QCOMPARE(f.cards.forced, std::vector<int>{29});
  }
};

// The Q_OBJECT class is defined in this source file, so its moc output has to be included here,
// after the class.
QTEST_MAIN(AreaSourceTest)
#include "AreaSourceTest.moc"
