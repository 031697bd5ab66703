// The mouse tools on the canvas, driven by real mouse events: grid snapping, margins, frozen
// corners, handles, Ctrl selection, bands, Shift cloning, fixed heights, form controls that
// hand their mouse to the canvas, double-click dispatch and ADD SPACE in the main window.

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "core/Clock.h"
#include "core/FileIO.h"
#include "design/PlacementRules.h"
#include "shell/ui/DesignSurface.h"
#include "images/ImageFile.h"
#include "shell/ui/CardHost.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/Services.h"
#include "shell/ui/StatusLine.h"
#include "tests/design/ui/CanvasFixture.h"

using corvina::testing::CanvasFixture;
namespace core = corvina::core;
namespace design = corvina::design;
namespace shell = corvina::shell;

// Sends mouse and key events to a design canvas and checks what ends up in the document: area
// bounds, payloads, selection and undo captions, along with cursors, status texts and requested
// editors. Most tests build their own CanvasFixture, seed areas through its builder b, act through
// Press, MoveHeld, Release, Hover, Click or Drag, and then compare the recorded results. The _data
// slots supply rows to the test of the same name. The last test drives a complete main window
// instead. Tests share only the home directory and the environment set before the first of them,
// so they do not depend on each other's order.
class DesignToolsTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this slot once before the first test, so the variables are in place before a
  // test creates settings or a window.
  void initTestCase() {
    // Nothing of this run may touch a real home.
    for (const char* sub : {"home", "data", "config"}) (void)core::CreateDirectories(m_home.File(sub));
    qputenv("CORVINA_HOME", m_home.File("home").c_str());
    qputenv("CORVINA_CONFIG", m_home.File("config/corvina.ini").c_str());
    qputenv("XDG_DATA_HOME", m_home.File("data").c_str());
    qputenv("XDG_CONFIG_HOME", m_home.File("config").c_str());
  }

  // Both ends of the drag round to the nearest multiple of 10: 23 becomes 20, 47 becomes 50, 117
  // becomes 120 and 152 becomes 150.
  void pressesSnapToTheGridButNotOnAHandle() {
    CanvasFixture f;
    f.grid = {true, 10};
    f.design.SetTool(core::KindText, core::SubFormatted);
    f.Drag({23, 47}, {117, 152});
    QCOMPARE(f.doc.AreaCount(), 1);
    QCOMPARE(f.doc.Area(1).Bounds(), (core::Rect{20, 50, 120, 150}));

    // The select tool is back (Auto-Select); a press on the right-edge handle is not snapped.
    QCOMPARE(f.selectPressed, 1);
    f.Press({117, 100});
    // With the grid still on, a snapped press would be recorded at x 120. Keeping 117 matters
    // because a resize is measured from the pressed point.
    QCOMPARE(f.canvas->Tools().State().LastPoint, (design::Point{117, 100}));
    QCOMPARE(f.canvas->Tools().State().HandleCode, 8);
    f.Release({117, 100});
  }

  // The press alone decides here: both drags end at the same point, but the one starting at x 5 is
  // refused with a message while the one at x 10 is accepted. The margin edge itself is therefore
  // a valid place to start.
  void aPressInTheMarginsPlacesNothing() {
    CanvasFixture f;
    f.design.SetTool(core::KindImage, 0);
    f.Drag({5, 20}, {80, 90});
    QCOMPARE(f.doc.AreaCount(), 0);
    QVERIFY(f.StatusSeen(design::MouseTools::kMarginMessage));
    f.Drag({10, 20}, {80, 90});
    QCOMPARE(f.doc.AreaCount(), 1);
    QCOMPARE(f.doc.Area(1).Bounds(), (core::Rect{10, 20, 80, 90}));
  }

  // A refused move does not cancel the drag. The outline stays at the last corner that fitted, and
  // the release stores that outline, not the point where the button came up.
  void theCornerFreezesAtTheLastFreePosition() {
    CanvasFixture f;
    f.b.Text({200, 100, 300, 200});
    f.design.SetTool(core::KindText, core::SubFormatted);
    f.Press({50, 120});
    f.MoveHeld({150, 160});
    // A rectangle from {50, 120} to {250, 170} would cover x 200 to 250 of the existing area, so
    // the corner stays at {150, 160}.
    f.MoveHeld({250, 170});  // over the area: refused
    QVERIFY(f.StatusSeen(design::MouseTools::kCantPlace));
    QCOMPARE(f.canvas->Outlines(), (std::vector<core::Rect>{{50, 120, 150, 160}}));
    f.Release({250, 170});
    QCOMPARE(f.doc.AreaCount(), 2);
    QCOMPARE(f.doc.Area(2).Bounds(), (core::Rect{50, 120, 150, 160}));
    QVERIFY(f.canvas->Outlines().empty());
  }

  void handlesResizeOnlyTheirEdgesAndShowSizeCursors() {
    CanvasFixture f;
    const int n = f.b.Text({100, 100, 200, 160});
    // The three hover points are 3 pixels inside the right edge at mid-height, 2 pixels inside the
    // top left corner, and the centre. They tell edge handle, corner handle and body apart.
    f.Hover({197, 130});
    QCOMPARE(f.canvas->cursor().shape(), Qt::SizeHorCursor);
    QCOMPARE(f.statuses.last(), QString("Resize this area by moving the mouse while keeping the left button pressed"));
    f.Hover({102, 102});
    QCOMPARE(f.canvas->cursor().shape(), Qt::SizeFDiagCursor);
    f.Hover({150, 130});
    QCOMPARE(f.canvas->cursor().shape(), Qt::OpenHandCursor);

    // The edge moves by the distance dragged, not to the pointer: 257 - 197 = 60, so the right
    // edge goes from 200 to 260. The 10 pixels of vertical movement are ignored by this handle.
    f.Drag({197, 130}, {257, 140});
    QCOMPARE(f.doc.Area(n).Bounds(), (core::Rect{100, 100, 260, 160}));
    QCOMPARE(f.doc.UndoCaption(), std::string("Undo ReSize"));
    // Dragging up by 20 takes the top from 100 to 80, although the press was 5 pixels below the
    // edge. The left, right and bottom edges must stay as they were.
    f.Drag({180, 105}, {180, 85});  // top edge (the midpoint is at x 180 now)
    QCOMPARE(f.doc.Area(n).Bounds(), (core::Rect{100, 80, 260, 160}));
  }

  void theGrabCursorShowsWhileAnAreaIsPressed() {
    CanvasFixture f;
    f.b.Text({100, 100, 200, 160});
    f.Press({150, 130});
    QCOMPARE(f.canvas->cursor().shape(), Qt::ClosedHandCursor);
    f.Release({150, 130});
    // The arrow returns on release even though the pointer is still over the area; the open hand
    // is the answer to a hover, and none has followed yet.
    QCOMPARE(f.canvas->cursor().shape(), Qt::ArrowCursor);
  }

  // The same point is clicked three times to cover each case: Ctrl adds the unselected area, Ctrl
  // again removes it, and a plain click replaces the selection of the other area.
  void ctrlClicksToggleAndPlainClicksSelectAlone() {
    CanvasFixture f;
    const int a = f.b.Text({20, 20, 60, 60});
    const int c = f.b.Text({100, 20, 140, 60});
    f.Click({40, 40});
    QCOMPARE(f.Selected(), (std::vector<int>{a}));
    f.Click({120, 40}, Qt::ControlModifier);
    QCOMPARE(f.Selected(), (std::vector<int>{a, c}));
    f.Click({120, 40}, Qt::ControlModifier);
    QCOMPARE(f.Selected(), (std::vector<int>{a}));
    f.Click({120, 40});
    QCOMPARE(f.Selected(), (std::vector<int>{c}));
  }

  void bandsAddWithCtrlAndReplaceWithout() {
    CanvasFixture f;
    const int a = f.b.Text({20, 20, 60, 60});
    const int c = f.b.Text({100, 20, 140, 60});
    const int d = f.b.Text({200, 20, 240, 60});
    // This band encloses the first two areas and ends at x 150, short of the third at x 200. The
    // later bands enclose only the third, so the modifier alone explains the different results.
    f.Drag({15, 15}, {150, 70});
    QCOMPARE(f.Selected(), (std::vector<int>{a, c}));
    f.Drag({190, 15}, {250, 70}, Qt::ControlModifier);
    QCOMPARE(f.Selected(), (std::vector<int>{a, c, d}));
    f.Drag({190, 15}, {250, 70});
    QCOMPARE(f.Selected(), (std::vector<int>{d}));
  }

  void aGroupMovesTogetherAndRevertsOnACollision() {
    CanvasFixture f;
    const int a = f.b.Text({20, 20, 60, 60});
    const int c = f.b.Text({100, 20, 140, 60});
    f.b.Text({20, 200, 60, 240});
    // The band selects the two upper areas as the group; the third starts at y 200 and stays out
    // of it as the obstacle.
    f.Drag({15, 15}, {150, 70});
    f.Press({40, 40});
    // A move of 170 down would put the first area at y 190 to 230, across the obstacle at 200 to
    // 240. The whole group goes back, yet the drag stays alive for the next move.
    f.MoveHeld({40, 210});
    QCOMPARE(f.doc.Area(a).Bounds(), (core::Rect{20, 20, 60, 60}));
    // Movement counts from the press at y 40, not from the refused position: 100 - 40 = 60, which
    // takes both tops from 20 to 80.
    f.MoveHeld({40, 100});
    QCOMPARE(f.doc.Area(a).Bounds(), (core::Rect{20, 80, 60, 120}));
    QCOMPARE(f.doc.Area(c).Bounds(), (core::Rect{100, 80, 140, 120}));
    f.Release({40, 100});
    QCOMPARE(f.doc.UndoCaption(), std::string("Undo Move"));
  }

  // A clone needs its own link and paragraph records, naming the new area number. Records still
  // naming the original would leave the copy without its link and numbering.
  void shiftDraggingATextAreaClonesItsTextLinksAndNumbering() {
    CanvasFixture f;
    const int n = f.b.Add(core::KindText, core::SubNumbered, {20, 20, 220, 80}, "{\\rtf1 First\\par Second}");
    f.b.Link(n, 0, 5, "a.htm||");
    f.b.Para(n, 0, 14, core::NumLowerAlpha);
    QVERIFY(f.canvas->RichEdit(n));
    // The drag of 100 down places the copy at y 120 to 180, while the original keeps its bounds.
    f.Drag({120, 50}, {120, 150}, Qt::ShiftModifier);
    QCOMPARE(f.doc.AreaCount(), 2);
    QCOMPARE(f.doc.Area(2).Bounds(), (core::Rect{20, 120, 220, 180}));
    QCOMPARE(f.doc.Area(n).Bounds(), (core::Rect{20, 20, 220, 80}));
    QCOMPARE(f.canvas->RichEdit(2)->toPlainText(), f.canvas->RichEdit(n)->toPlainText());
    QCOMPARE(f.doc.Link(2).Area, uint8_t{2});
    QCOMPARE(f.doc.ParaInfo(2).Area, uint8_t{2});
    QCOMPARE(f.doc.ParaInfo(2).Style, uint8_t{core::NumLowerAlpha});

    const int target = f.b.Target({300, 20, 500, 60}, "#TOP");
    // Shift does not clone this target: the count stays at 3 and the target itself moves by 200,
    // from top 20 to 220.
    f.Drag({320, 40}, {320, 240}, Qt::ShiftModifier);
    QCOMPARE(f.doc.AreaCount(), 3);
    QCOMPARE(f.doc.Area(target).Top, 220);
  }

  void oneLineFieldsAreStoredAtTheirFixedHeight() {
    CanvasFixture f;
    f.design.SetTool(core::KindForm, core::FormEntry);
    // The drag is 60 pixels high, but the height of the stored area comes from FormFieldHeight(),
    // so the pointer's vertical end point has no say.
    f.Drag({20, 40}, {200, 100});
    QCOMPARE(f.doc.AreaCount(), 1);
    QCOMPARE(f.doc.Area(1).Height(), design::FormFieldHeight());
    // The first form element asks for the form details (no dialog yet) and shows card 6.
    QCOMPARE(f.cards, (std::vector<int>{6}));
    // The control sits one pixel inside its area on every side: 20 + 1 = 21, 40 + 1 = 41, and a
    // width of 180 - 2 = 178.
    QCOMPARE(f.canvas->Control(1)->geometry(), QRect(21, 41, 178, design::FormFieldHeight() - 2));
  }

  // Points passed together with a control are relative to that control; {50, 10} taken as a canvas
  // point would miss this area, which starts at {100, 100}.
  void aFormControlHandsItsMouseToTheCanvas() {
    CanvasFixture f;
    const int n = f.b.Form(core::FormButton, {100, 100, 200, 125}, "Go|go|on|");
    QWidget* button = f.canvas->Control(n);
    QVERIFY(button);
    QCOMPARE(qobject_cast<QPushButton*>(button)->text(), QString("Go"));
    QCOMPARE(button->toolTip(), QString("Click this push-button for details."));
    // Hovering disables it so that presses reach the canvas; dragging it moves the area.
    f.Hover({50, 10}, button);
    QVERIFY(!button->isEnabled());
    f.Press({50, 10}, {}, Qt::LeftButton, button);
    QVERIFY(f.design.IsSelected(n));
    f.MoveHeld({100, 10}, button);
    f.MoveHeld({150, 10}, button);
    f.Release({150, 10}, {}, Qt::LeftButton, button);
    // The pointer went from 50 to 150, so the area shifts right by 100. The control must follow,
    // again inset by one pixel.
    QCOMPARE(f.doc.Area(n).Bounds(), (core::Rect{200, 100, 300, 125}));
    QCOMPARE(button->geometry().topLeft(), QPoint(201, 101));
  }

  void textTypedIntoAnEntryFieldBecomesItsValue() {
    CanvasFixture f;
    const int entry = f.b.Form(core::FormEntry, {20, 20, 200, 45}, "|name||onChange");
    f.b.Text({300, 20, 400, 80});
    auto* edit = qobject_cast<QLineEdit*>(f.canvas->Control(entry));
    QVERIFY(edit);
    // The shown text is only a label built for an empty value, led by the area number; the third
    // payload field is still empty.
    QCOMPARE(edit->text(), QString("1[Entry] default value"));
    f.design.SetTool(core::KindText, core::SubFormatted);  // controls stay live under a creating tool
    f.Press({40, 10}, {}, Qt::LeftButton, edit);
    f.Release({40, 10}, {}, Qt::LeftButton, edit);
    QCOMPARE(f.design.EditingArea(), 0);  // nothing is taken over from a creating tool's press
    // Back to the select tool. The same press and release now open the field, which shows that the
    // tool made the difference.
    f.design.SetTool(0, 0);
    f.Press({40, 10}, {}, Qt::LeftButton, edit);
    f.Release({40, 10}, {}, Qt::LeftButton, edit);
    QCOMPARE(f.design.EditingArea(), entry);
    edit->selectAll();
    QTest::keyClicks(edit, "John Smith");
    f.Click({350, 50});
    // Typing fills the third payload field and also writes "text" into the first; name and event
    // are kept.
    QCOMPARE(f.doc.Area(entry).Payload, std::string("text|name|John Smith|onChange"));
    QCOMPARE(edit->text(), QString("John Smith"));
  }

  // The mouse over a field disables its control so that presses reach the canvas; a plain
  // click opens it for typing and every key typed is the element's value at once.
  void aClickedEntryFieldTakesTypedText() {
    CanvasFixture f;
    const int entry = f.b.Form(core::FormEntry, {20, 20, 200, 45}, "Your name :|name||onChange");
    auto* edit = qobject_cast<QLineEdit*>(f.canvas->Control(entry));
    QVERIFY(edit);
    // A widget can hold keyboard focus only in an active window, so the focus checks below depend
    // on this call. They use QTRY_VERIFY because focus may arrive only after events are processed.
    f.area.activateWindow();
    f.Hover({40, 10}, edit);
    QVERIFY(!edit->isEnabled());
    f.Press({40, 10}, {}, Qt::LeftButton, edit);
    f.Release({40, 10}, {}, Qt::LeftButton, edit);
    QVERIFY(edit->isEnabled());
    QTRY_VERIFY(edit->hasFocus());
    // Once the field is open, a hover must not disable it again, or typing would stop at the next
    // mouse movement.
    f.Hover({42, 11}, edit);
    QVERIFY(edit->isEnabled());

    edit->selectAll();
    QTest::keyClicks(edit, "John Smith");
    // No click elsewhere comes before this check, so the value must have been stored by the keys
    // themselves. The first payload field, "Your name :", is replaced by "text".
    QCOMPARE(f.doc.Area(entry).Payload, std::string("text|name|John Smith|onChange"));
    // Selecting everything and deleting it leaves an empty value, which is stored as such: the
    // third payload field is empty again while "text" stays in the first.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QCOMPARE(edit->text(), QString());  // an emptied field does not show its default text
    QCOMPARE(f.doc.Area(entry).Payload, std::string("text|name||onChange"));
  }

  // A value is kept only when the document can hold every character of it.
  void aTypedCharacterTheDocumentCannotHoldIsRefusedWithAMessage() {
    CanvasFixture f;
    const int entry = f.b.Form(core::FormEntry, {20, 20, 200, 45}, "|name|Ann|");
    auto* edit = qobject_cast<QLineEdit*>(f.canvas->Control(entry));
    QVERIFY(edit);
    f.area.activateWindow();
    f.Press({40, 10}, {}, Qt::LeftButton, edit);
    f.Release({40, 10}, {}, Qt::LeftButton, edit);
    QTRY_VERIFY(edit->hasFocus());
    // Moves the caret to the end without selecting, so the next character is appended to "Ann"
    // instead of replacing it.
    edit->end(false);
    // A key whose text the ASCII key helpers cannot type.
    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString::fromUtf8("\u03A9"), Qt::NoModifier);
    QCOMPARE(edit->text(), QString::fromUtf8("Ann\u03A9"));
    // Field and document differ on purpose here: the control shows the refused character, while
    // the payload keeps its last storable value and its empty first field.
    QCOMPARE(f.doc.Area(entry).Payload, std::string("|name|Ann|"));
    const auto& told = f.prompter.Requests();
    // One refused key must give exactly one message.
    QCOMPARE(told.size(), size_t(1));
    QVERIFY(told[0].type == core::ScriptedPrompter::RequestType::Tell);
    QVERIFY(told[0].kind == core::MessageKind::Warning);
    QVERIFY2(told[0].text.find("(U+03A9) cannot be stored") != std::string::npos, told[0].text.c_str());
  }

  // The multi-line control follows the same path as the entry field, but its first payload field
  // becomes "area" instead of "text".
  void aClickedMultiLineAreaTakesTypedText() {
    CanvasFixture f;
    const int n = f.b.Form(core::FormMultiLine, {20, 20, 200, 100}, "|notes||");
    auto* memo = qobject_cast<QPlainTextEdit*>(f.canvas->Control(n));
    QVERIFY(memo);
    f.area.activateWindow();
    f.Hover({40, 20}, memo);
    f.Press({40, 20}, {}, Qt::LeftButton, memo);
    f.Release({40, 20}, {}, Qt::LeftButton, memo);
    QTRY_VERIFY(memo->hasFocus());
    memo->selectAll();
    QTest::keyClicks(memo, "Hello");
    QCOMPARE(f.doc.Area(n).Payload, std::string("area|notes|Hello|"));
  }

  // A click puts the caret into a field that shows its default label; typing there must
  // give only what was typed, not the label with the typing appended.
  void typedValueNeverIncludesTheLabel_data() {
    // The columns must match the QFETCH names and types in the test below. The kind travels as an
    // int and is cast back to uint8_t there.
    QTest::addColumn<int>("subKind");
    QTest::addColumn<QString>("prefix");
    QTest::newRow("entry field") << int{core::FormEntry} << QString("text|");
    QTest::newRow("multi-line area") << int{core::FormMultiLine} << QString("area|");
  }

  void typedValueNeverIncludesTheLabel() {
    QFETCH(int, subKind);
    QFETCH(QString, prefix);
    CanvasFixture f;
    const int n = f.b.Form(static_cast<uint8_t>(subKind), {20, 20, 200, 100}, "|field||");
    f.b.Text({300, 20, 400, 80});
    QWidget* control = f.canvas->Control(n);
    QVERIFY(control);
    f.area.activateWindow();
    f.Hover({40, 20}, control);
    f.Press({40, 20}, {}, Qt::LeftButton, control);
    f.Release({40, 20}, {}, Qt::LeftButton, control);
    QTRY_VERIFY(control->hasFocus());
    // End puts the caret behind whatever text the control holds. Had the label stayed in the
    // field, the stored value would start with it instead of being just "hello".
    QTest::keyClick(control, Qt::Key_End);
    QTest::keyClicks(control, "hello");
    f.Click({350, 50});
    // For the entry field the expected payload is "text|" + "field|hello|", for the multi-line
    // area "area|" + "field|hello|".
    QCOMPARE(f.doc.Area(n).Payload, prefix.toStdString() + "field|hello|");
  }

  // Opened for typing and left untouched, a field shows its label again and keeps no value.
  void anOpenedFieldLeftUntouchedShowsItsLabelAgain() {
    // The label is taken out when the field opens and put back when it loses focus. Neither change
    // may count as typing, so even the first payload field stays empty.
    CanvasFixture f;
    const int n = f.b.Form(core::FormEntry, {20, 20, 200, 45}, "|field||");
    f.b.Text({300, 20, 400, 80});
    auto* edit = qobject_cast<QLineEdit*>(f.canvas->Control(n));
    QVERIFY(edit);
    f.area.activateWindow();
    f.Hover({40, 10}, edit);
    f.Press({40, 10}, {}, Qt::LeftButton, edit);
    f.Release({40, 10}, {}, Qt::LeftButton, edit);
    QTRY_VERIFY(edit->hasFocus());
    QCOMPARE(edit->text(), QString());  // typing starts from an empty field
    f.Click({350, 50});
    QTRY_VERIFY(!edit->hasFocus());
    QCOMPARE(edit->text(), QString("1[Entry] default value"));
    QCOMPARE(f.doc.Area(n).Payload, std::string("|field||"));
  }

  void anUntouchedEntryFieldKeepsItsEmptyValue() {
    CanvasFixture f;
    const int entry = f.b.Form(core::FormEntry, {20, 20, 200, 45}, "|name||");
    f.b.Text({300, 20, 400, 80});
    // This click names no control and uses a canvas point inside the field's area, unlike the
    // tests that address the control directly.
    f.Click({100, 30});
    f.Click({350, 50});
    QCOMPARE(f.doc.Area(entry).Payload, std::string("|name||"));
  }

  // The controls show a default text ("2[TextArea] default value") while the value is empty:
  // showing it, loading the page or changing the element is no typing.
  void defaultTextsNeverBecomeValues_data() {
    QTest::addColumn<int>("subKind");
    QTest::newRow("entry field") << int{core::FormEntry};
    QTest::newRow("multi-line area") << int{core::FormMultiLine};
  }

  // The text area is added first, so the form element is area 2. The label is then set by drawing,
  // by rebuilding the controls and by a flag change, and after a click in and a click away the
  // payload must still be the original.
  void defaultTextsNeverBecomeValues() {
    QFETCH(int, subKind);
    CanvasFixture f;
    f.b.Text({300, 20, 400, 80});
    const int n = f.b.Form(static_cast<uint8_t>(subKind), {20, 20, 200, 90}, "|name||");
    f.doc.ClearChanged();
    (void)f.Grab();
    f.doc.ReplaceContents(f.doc.Contents());  // as a load builds the controls again
    f.doc.ClearChanged();
    f.doc.ModifyArea(n, [](core::area& a) { a.KindFlag1 = 1; }, core::ChangeFlags);
    f.Click({100, 50});
    f.Click({350, 50});
    QCOMPARE(f.doc.Area(n).Payload, std::string("|name||"));
  }

  void clickingASelectListEnablesItUntilTheMouseLeaves() {
    CanvasFixture f;
    // The first payload field holds the choices, separated by CR LF, and gives three entries. None
    // is current at first, hence the index of -1.
    const int n = f.b.Form(core::FormSelect, {100, 100, 240, 125}, "Red\r\nGreen\r\nBlue|colour|");
    auto* list = qobject_cast<QComboBox*>(f.canvas->Control(n));
    QVERIFY(list);
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->currentIndex(), -1);
    QVERIFY(!list->isEnabled());
    f.Click({150, 110});
    QVERIFY(list->isEnabled());
    // The point is far outside the area at {100, 100, 240, 125}; leaving it is enough to disable
    // the list, without another click.
    f.Hover({500, 400});
    QVERIFY(!list->isEnabled());
  }

  void doubleClickOpensTheEditorOfTheKind() {
    CanvasFixture f;
    const int text = f.b.Text({20, 20, 120, 80});
    const int image = f.b.Image({200, 20, 300, 80}, "");
    f.DoubleClick({70, 50});
    f.DoubleClick({250, 50});
    // Each recorded request holds the area, the editor kind and a flag that is false for a
    // double-click; the optimizer offer further down sets it to true.
    QCOMPARE(f.editors, (std::vector<std::tuple<int, design::EditorKind, bool>>{
                            {text, design::EditorKind::Text, false}, {image, design::EditorKind::Image, false}}));
    QCOMPARE(f.design.CurrentArea(), 0);

    f.Drag({15, 15}, {310, 90});
    // Sent to the canvas directly so that the double-click arrives while the band's two areas are
    // both still selected.
    QTest::mouseDClick(f.canvas, Qt::LeftButton, {}, QPoint(70, 50));
    QVERIFY(f.StatusSeen(design::MouseTools::kSelectOne));
    f.Release({70, 50});

    f.doc.ModifyArea(text, [](core::area& a) { a.EditLock = core::kReal48MinusOne; });
    // Clicking an empty spot first ends the double selection, which could otherwise be the reason
    // for the refusal instead of the lock.
    f.Click({500, 500});
    f.DoubleClick({70, 50});
    QVERIFY(f.StatusSeen(design::MouseTools::kReadOnly));
    // Still the two requests from the start: neither the double selection nor the locked area
    // opened an editor.
    QCOMPARE(f.editors.size(), size_t{2});
  }

  // A picture shrunk by its corner handle keeps its aspect, stays centred where it was and,
  // shown at a quarter of its pixels, is offered to the optimizer as a thumbnail.
  void shrinkingAPictureOffersTheOptimizer_data() {
    QTest::addColumn<QString>("autoThumb");
    QTest::addColumn<bool>("offered");
    QTest::newRow("Auto-Thumb empty") << QString() << true;
    QTest::newRow("Auto-Thumb No") << QString("No") << false;
  }

  void shrinkingAPictureOffersTheOptimizer() {
    QFETCH(QString, autoThumb);
    QFETCH(bool, offered);
    CanvasFixture f;
    // The setting is written before the resize, which is when it decides whether the offer is
    // made: an empty value allows it and "No" suppresses it.
    QVERIFY(f.store.WriteSetting("Config", "Auto-Thumb", autoThumb.toStdString()));
    const std::string file = f.dir.File("square.bmp");
    // A real 100 x 100 file is needed because the offer compares the shown size with the picture's
    // own pixels.
    QVERIFY(corvina::images::WriteImageFile(file, corvina::images::Image::Create(100, 100)));
    const int n = f.b.Image({20, 20, 120, 120}, file + "|square");
    (void)f.Grab();  // the picture loads when the area is first drawn
    QVERIFY(f.canvas->HasPicture(n));
    // The corner moves in by 50, so the 100 pixel square becomes 50 x 50. Its centre stays at 70,
    // which gives 70 - 25 = 45 to 70 + 25 = 95, and 2500 of 10000 pixels is the quarter.
    f.Drag({118, 118}, {68, 68});
    QCOMPARE(f.doc.Area(n).Bounds(), (core::Rect{45, 45, 95, 95}));
    QCOMPARE(f.doc.UndoCaption(), std::string("Undo ReSize"));
    using Editors = std::vector<std::tuple<int, design::EditorKind, bool>>;
    // Without the offer the list must be empty; the resize itself is expected in both rows.
    const Editors expected = offered ? Editors{{n, design::EditorKind::Image, true}} : Editors{};
    QCOMPARE(f.editors, expected);
  }

  // A right click also selects the area under it, so the menu applies to what was clicked. The
  // menu must be requested once, at the clicked point.
  void aRightClickOpensTheContextMenuAtThePoint() {
    CanvasFixture f;
    const int n = f.b.Text({20, 20, 120, 80});
    f.Press({50, 50}, {}, Qt::RightButton);
    f.Release({50, 50}, {}, Qt::RightButton);
    QCOMPARE(f.Selected(), (std::vector<int>{n}));
    QCOMPARE(f.menus, (std::vector<QPoint>{{50, 50}}));
  }

  void hoverHintsFollowTheTool() {
    CanvasFixture f;
    f.b.Text({100, 100, 200, 160});
    f.design.SetTool(core::KindForm, core::FormCheck);
    f.Hover({50, 50});
    QCOMPARE(f.statuses.last(), QString("Click and drag to add check box."));
    QCOMPARE(f.canvas->cursor().shape(), Qt::CrossCursor);
    // At x 5 the pointer is in the margin, where a press places nothing, so the cross gives way to
    // the arrow although the tool is still set.
    f.Hover({5, 50});
    QCOMPARE(f.canvas->cursor().shape(), Qt::ArrowCursor);
    f.design.SetTool(0, 0);
    f.Hover({400, 400});
    QCOMPARE(f.statuses.last(), QString("Right click for general document options"));
  }

  void creatingBelowTheCanvasGrowsItAndScrollsToTheEnd() {
    CanvasFixture f({800, 400});
    const int before = f.canvas->height();
    f.design.SetTool(core::KindText, core::SubFormatted);
    f.Drag({20, before - 60}, {200, before + 40});
    QCOMPARE(f.doc.AreaCount(), 1);
    // The area's bottom lies 40 pixels below the old canvas end, and the canvas keeps 50 more
    // beneath it, so it grows by 90 in total.
    QCOMPARE(f.canvas->height(), before + 40 + 50);
    QCOMPARE(f.area.verticalScrollBar()->value(), f.area.verticalScrollBar()->maximum());
  }

  void addSpaceLengthensThePageFasterWhileHeld() {
    core::Document doc;
    corvina::testing::TempDir dir;
    core::SettingsStore store(dir.File("corvina.ini"));
    core::Settings settings(store);
    // The grid is switched on before the surface is installed, so the canvas starts with snapping
    // on; otherwise the check that holding the button turns it off would prove nothing.
    QVERIFY(settings.SetGrid(true));
    core::ScriptedPrompter prompter;
    core::SystemClock clock;
    corvina::shell::ui::CardHost cards;
    corvina::design::DesignState surface{doc};
    corvina::shell::WindowState windowState{doc};
    corvina::shell::ui::Services services{doc, surface, windowState, settings, prompter, clock, cards};
    // Declared after the document, settings and services it works with, so it is destroyed before
    // them.
    corvina::shell::ui::MainWindow window(services);
    design::ui::Canvas* canvas = shell::ui::InstallDesignSurface(window, services);
    window.resize(900, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(canvas->Grid().On, true);

    const int start = doc.Page().PageHeight;
    QPushButton* add = window.Status()->AddSpaceButton();
    QTest::mousePress(add, Qt::LeftButton);
    QCOMPARE(canvas->Grid().On, false);  // no snapping while held
    // The repeats run while the event loop is being processed, so the test waits for growth, not
    // for a fixed time. 290 is 20 * 29 / 2, the total after 20 repeats.
    QTRY_VERIFY_WITH_TIMEOUT(doc.Page().PageHeight - start >= 290, 10000);
    QTest::mouseRelease(add, Qt::LeftButton);
    QCOMPARE(canvas->Grid().On, true);
    // k repeats add 5 + 6 + ... + (k + 4) = k (k + 9) / 2 pixels; 20 repeats add 290.
    const int grown = doc.Page().PageHeight - start;
    // More repeats may run before the release, so k is worked out from the growth: the loop stops
    // at the first sum that reaches it. A growth of 315 gives k = 21, since 21 * 30 / 2 = 315. Any
    // growth that is not such a sum fails the equality check.
    int k = 0;
    while (k * (k + 9) / 2 < grown) ++k;
    QCOMPARE(k * (k + 9) / 2, grown);
    QVERIFY(k >= 20);
    // The canvas has to follow the page, or the added space could not be reached with the mouse.
    QCOMPARE(canvas->height(), doc.Page().PageHeight);
  }

 private:
  // A member, not a local of initTestCase, because the environment variables name paths inside it
  // for the whole run.
  corvina::testing::TempDir m_home;
};

// Creates the application object the widgets need and runs the private slots. The .moc include
// after it is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(DesignToolsTest)
#include "DesignToolsTest.moc"
#include "design/DesignState.h"
#include "shell/WindowState.h"
