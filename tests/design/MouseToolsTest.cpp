/*
 * Feeds presses, moves, releases and clicks to the canvas mouse tools and checks what becomes of
 * the document, the selection and the requests made to the canvas. The tools read the current tool
 * from the design state, follow a gesture from press to release and write the result to the
 * document. A recording host stands in for the window: it keeps each outline, status text, card
 * and editor request, and answers questions with values the test sets beforehand. Events must come
 * in the order a window sends them, with a click after its release and a double-click after the
 * click.
 */
#include "design/MouseTools.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "core/Document.h"
#include "design/PlacementRules.h"
#include "core/ScriptedPrompter.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "core/TextMeasurer.h"
#include "tests/support/DocumentBuilder.h"
#include "tests/support/TempDir.h"

namespace corvina::design {
using namespace corvina::core;
namespace {

using testing::DocumentBuilder;

// Records what the tools ask of the canvas.
class RecordingHost final : public CanvasHost {
 public:
  // The host keeps a reference to the same design state as the tools, so that a press of the
  // select tool takes effect for both.
  explicit RecordingHost(DesignState& surface) : m_surface(surface) {}

  void RepaintRegion(const Rect& r) override { repaints.push_back(r); }
  // Each call replaces the outlines of the one before, so an empty list after a gesture means that
  // the tools took the last outline away.
  void ShowOutlines(const std::vector<Rect>& rects, OutlineStyle s) override {
    outlines = rects;
    style = s;
  }
  void ShowCreationLabel(int n) override { labels.push_back(n); }
  GridState Grid() const override { return grid; }
  int32_t CanvasWidth() const override { return width; }
  int32_t CanvasHeight() const override { return height; }
  void SetCanvasHeight(int32_t h) override { height = h; }
  void SetCanvasWidth(int32_t w) override { width = w; }
  void ScrollToEnd() override { scrolledToEnd = true; }
  void ShowStatus(std::string_view s) override { statuses.emplace_back(s); }
  void ShowHint(std::string_view s) override { hint = std::string(s); }
  void SetCursor(CanvasCursor c) override { cursor = c; }
  void ShowCard(int n) override { cards.push_back(n); }
  // Areas that a test gave no picture size report none, as if no picture were loaded.
  std::optional<std::pair<int32_t, int32_t>> PictureSize(int n) const override {
    const auto it = pictures.find(n);
    if (it == pictures.end()) return std::nullopt;
    return it->second;
  }
  // Text counts as typed only for areas the test has entered in the map. For the others the host
  // reports that there is no control text.
  std::optional<std::string> ControlText(int n) const override {
    const auto it = typed.find(n);
    if (it == typed.end()) return std::nullopt;
    return it->second;
  }
  void SetControlEnabled(int n, bool on) override { enabled[n] = on; }
  void FocusPage() override { ++pageFocused; }
  void CopyRichText(int from, int to) override { copied.emplace_back(from, to); }
  bool OffersThumbnail(int, const Rect&) const override { return thumbnail; }
  void FocusControl(int n) override { focused.push_back(n); }
  void OpenContextMenu(Point) override { ++menus; }
  void OpenEditor(int n, EditorKind kind, bool fromProgram) override { editors.emplace_back(n, kind, fromProgram); }
  std::optional<std::string> AskFormDetails(std::string_view record) override {
    askedForm.emplace_back(record);
    return formAnswer;
  }
  // Counts the press and also switches the tool, because the tests look at the tool in force after
  // an area was created.
  void PressSelectTool() override {
    ++selectPressed;
    m_surface.ChooseTool(0, 0);
  }

  // The grid is off unless a test turns it on, so pointer positions are used exactly as given.
  GridState grid{false, 10};
  int32_t width = 1024;
  int32_t height = 600;
  bool scrolledToEnd = false;
  std::vector<Rect> repaints;
  std::vector<Rect> outlines;
  OutlineStyle style = OutlineStyle::Band;
  std::vector<int> labels;
  std::vector<std::string> statuses;
  std::string hint;
  CanvasCursor cursor = CanvasCursor::Arrow;
  std::vector<int> cards;
  std::map<int, std::pair<int32_t, int32_t>> pictures;
  std::map<int, std::string> typed;
  std::map<int, bool> enabled;
  int pageFocused = 0;
  std::vector<int> focused;
  std::vector<std::pair<int, int>> copied;
  bool thumbnail = false;
  int menus = 0;
  std::vector<std::tuple<int, design::EditorKind, bool>> editors;
  std::vector<std::string> askedForm;
  std::optional<std::string> formAnswer;
  int selectPressed = 0;

 private:
  DesignState& m_surface;
};

class MouseToolsTest : public ::testing::Test {
 protected:
  // One complete left-button gesture. It goes through the halfway point, so the tools see an
  // intermediate position as well as the final one, and it sends no click afterwards.
  void Drag(Point from, Point to, KeyState keys = {}) {
    tools.Press(MouseButton::Left, from, keys);
    tools.Move({(from.X + to.X) / 2, (from.Y + to.Y) / 2}, true, keys);
    tools.Move(to, true, keys);
    tools.Release(MouseButton::Left, to, keys);
  }
  // Sends the click after the release, as a window does. Tests that depend on click handling must
  // use this and not a drag of no length.
  void ClickAt(Point p, KeyState keys = {}) {
    tools.Press(MouseButton::Left, p, keys);
    tools.Release(MouseButton::Left, p, keys);
    tools.Click();
  }
  std::vector<int> Selected() const {
    std::vector<int> out;
    for (int n = 1; n <= doc.AreaCount(); ++n)
      if (surface.IsSelected(n)) out.push_back(n);
    return out;
  }
  // Searches the whole history, since later moves in the same gesture may write other texts over
  // the one looked for.
  bool StatusSeen(std::string_view text) const {
    return std::find(host.statuses.begin(), host.statuses.end(), text) != host.statuses.end();
  }

  // The order of these members matters: each is built from references to earlier ones, with the
  // settings on the store, the host on the design state and the tools on nearly all of them.
  testing::TempDir dir;
  SettingsStore store{dir.File("corvina.ini")};
  Settings settings{store};
  ScriptedPrompter prompter;
  FixedWidthMeasurer measurer{8};
  Document doc;
  DesignState surface{doc};
  DocumentBuilder b{doc};
  RecordingHost host{surface};
  MouseTools tools{surface, settings, prompter, measurer, host};
};

// ---- presses and grid ---------------------------------------------------------------------

TEST_F(MouseToolsTest, PressesSnapToTheGridExceptOnAHandle) {
  // With a step of 10 a position goes to the nearest grid line, and a half goes up: 23 becomes 20,
  // 47 becomes 50, 25 becomes 30.
  host.grid = {true, 10};
  ClickAt({23, 47});
  EXPECT_EQ(tools.State().LastPoint, (design::Point{20, 50}));
  ClickAt({25, 45});
  EXPECT_EQ(tools.State().LastPoint, (design::Point{30, 50}));

  b.Text({100, 100, 200, 160});
  // The point is 2 pixels from the top right corner, on the handle with code 2. Snapping it to
  // (200, 100) would make the edge jump before the mouse had moved.
  tools.Press(MouseButton::Left, {198, 102}, {});
  EXPECT_EQ(tools.State().LastPoint, (design::Point{198, 102}));
  EXPECT_EQ(tools.State().HandleCode, 2);
}

TEST_F(MouseToolsTest, APressInTheMarginsPlacesNothing) {
  surface.SetTool(KindText, SubFormatted);
  tools.Press(MouseButton::Left, {5, 20}, {});
  EXPECT_TRUE(StatusSeen(design::MouseTools::kMarginMessage));
  EXPECT_FALSE(tools.State().RubberMode);
  tools.Release(MouseButton::Left, {5, 20}, {});

  // The left margin ends at 10, and 10 itself is already a permitted position.
  tools.Press(MouseButton::Left, {10, 20}, {});
  EXPECT_TRUE(tools.State().RubberMode);
}

// ---- creating -----------------------------------------------------------------------------

TEST_F(MouseToolsTest, DraggingOutARectangleCreatesTheToolsArea) {
  surface.SetTool(KindText, SubBulleted);
  // Leaves an undo step behind, so the later check that nothing can be undone shows that creating
  // an area discards it.
  doc.TakeUndoRects("Undo Move");
  Drag({20, 20}, {120, 80});
  ASSERT_EQ(doc.AreaCount(), 1);
  EXPECT_EQ(doc.Area(1).Bounds(), (Rect{20, 20, 120, 80}));
  EXPECT_EQ(doc.Area(1).Kind, KindText);
  EXPECT_EQ(doc.Area(1).SubKind, SubBulleted);
  // The status counts both end pixels: 120 - 20 + 1 = 101 across and 80 - 20 + 1 = 61 down.
  EXPECT_TRUE(StatusSeen("[ 20, 20 - 120, 80 ] (101, 61)"));
  EXPECT_TRUE(host.outlines.empty());
  // The label shows the number the new area is going to have, here 1 in an empty document.
  EXPECT_EQ(host.labels, (std::vector<int>{1}));
  EXPECT_FALSE(doc.CanUndo());
  // Auto-Select: the select tool takes over so the new area can be moved at once.
  EXPECT_EQ(host.selectPressed, 1);
  EXPECT_TRUE(design::IsSelectTool(surface.ToolKind(), surface.ToolSubKind()));
}

TEST_F(MouseToolsTest, WithoutAutoSelectTheToolStaysAndCard22Shows) {
  ASSERT_TRUE(settings.SetAutoSelect(false));
  surface.SetTool(KindImage, 0);
  Drag({20, 20}, {120, 80});
  EXPECT_EQ(host.selectPressed, 0);
  EXPECT_EQ(surface.ToolKind(), KindImage);
  EXPECT_EQ(host.cards, (std::vector<int>{22}));
}

TEST_F(MouseToolsTest, TheCornerFreezesAtTheLastFreePositionOverAnArea) {
  b.Text({100, 100, 200, 200});
  surface.SetTool(KindRule, 0);
  tools.Press(MouseButton::Left, {20, 150}, {});
  tools.Move({90, 180}, true, {});
  // At x = 150 the rectangle would run into the area that begins at 100. The whole corner stays
  // where it was, so y does not follow to 190 either, and the release creates what the outline
  // showed.
  tools.Move({150, 190}, true, {});
  EXPECT_TRUE(StatusSeen(design::MouseTools::kCantPlace));
  EXPECT_EQ(tools.State().RubberRect, (Rect{20, 150, 90, 180}));
  tools.Release(MouseButton::Left, {150, 190}, {});
  ASSERT_EQ(doc.AreaCount(), 2);
  EXPECT_EQ(doc.Area(2).Bounds(), (Rect{20, 150, 90, 180}));
}

TEST_F(MouseToolsTest, ARectangleBelowThreePixelsCreatesNothing) {
  surface.SetTool(KindText, SubFormatted);
  // 60 pixels of height do not help: a width of 2 is enough to refuse the rectangle.
  Drag({20, 20}, {22, 80});
  EXPECT_EQ(doc.AreaCount(), 0);
}

TEST_F(MouseToolsTest, NewAreasEarnTheirCards) {
  b.Rule({20, 300, 400, 304});
  surface.SetTool(KindText, SubCustomHTML);
  ASSERT_TRUE(settings.SetAutoSelect(false));
  // 3 pixels is the smallest width that still creates an area. Card 22 comes last in each list
  // here because Auto-Select is off.
  Drag({20, 20}, {23, 80});
  EXPECT_EQ(host.cards, (std::vector<int>{4, 3, 22}));
  host.cards.clear();
  surface.SetTool(KindRule, 0);
  Drag({500, 20}, {600, 200});
  EXPECT_EQ(host.cards, (std::vector<int>{1, 22}));
  // The drag was 180 high, and a rule is limited to 100.
  EXPECT_EQ(doc.Area(doc.AreaCount()).Height(), 100);
  host.cards.clear();
  surface.SetTool(KindText, SubFormatted);
  Drag({20, 308}, {200, 360});
  EXPECT_EQ(host.cards, (std::vector<int>{2, 22}));
}

TEST_F(MouseToolsTest, ATextEntryFieldDraggedHighIsStoredOneLineHigh) {
  surface.SetTool(KindForm, FormEntry);
  // The method is given in lower case, which does not count as POST, so the stored record says
  // GET.
  host.formAnswer = "post|mailto:me@example.org|Order|";
  Drag({20, 40}, {200, 100});
  ASSERT_EQ(doc.AreaCount(), 1);
  // The drag was 60 high, but one line takes 25 pixels, so the bottom becomes 40 + 25 = 65.
  EXPECT_EQ(doc.Area(1).Bounds(), (Rect{20, 40, 200, 65}));
  // The first form element asks for the form details; method GET unless POST.
  EXPECT_EQ(host.askedForm.size(), 1u);
  EXPECT_EQ(doc.FormDetails(), "GET|mailto:me@example.org|Order|");
  EXPECT_EQ(host.cards, (std::vector<int>{6}));

  surface.SetTool(KindForm, FormCheck);
  Drag({20, 140}, {200, 160});
  EXPECT_EQ(host.askedForm.size(), 1u);  // the record has a URL now
}

TEST_F(MouseToolsTest, AreasBelowTheCanvasGrowIt) {
  surface.SetTool(KindText, SubFormatted);
  Drag({20, 500}, {100, 700});
  // The new area ends at 700, below the canvas height of 600, and the canvas grows to 50 pixels
  // beyond it.
  EXPECT_EQ(host.height, 750);
  EXPECT_TRUE(host.scrolledToEnd);
}

TEST_F(MouseToolsTest, AFullPageRefusesANewAreaWithAMessage) {
  struct Case {
    const char* name;
    uint8_t toolKind, toolSubKind;
    KeyState keys;
    Point from;  // free page for a creating tool, area 1 for the others
  };
  const Case cases[] = {
      {"creating tool", KindText, SubFormatted, {}, {20, 500}},
      {"select tool with Shift", 0, 0, {true, false}, {30, 30}},
      {"clone tool", 0, 1, {}, {30, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Document full;
    DocumentBuilder fill{full};
    // Sixteen areas to a row, each 50 x 20 in cells of 60 x 30, so neighbours are 10 pixels apart
    // and none overlap. Area 1 covers the point (30, 30) at which the select and clone cases
    // start.
    for (int i = 0; i < MaxAreas; ++i)
      fill.Text({10 + (i % 16) * 60, 20 + (i / 16) * 30, 60 + (i % 16) * 60, 40 + (i / 16) * 30});
    ASSERT_EQ(full.AreaCount(), MaxAreas);
    // A prompter of its own for each case, so the count of messages below belongs to that gesture
    // alone.
    ScriptedPrompter told;
    DesignState fullSurface{full};
    RecordingHost h{fullSurface};
    design::MouseTools t{fullSurface, settings, told, measurer, h};
    fullSurface.SetTool(c.toolKind, c.toolSubKind);
    t.Press(MouseButton::Left, c.from, c.keys);
    t.Move({c.from.X + 40, 520}, true, c.keys);
    t.Move({c.from.X + 80, 580}, true, c.keys);
    t.Release(MouseButton::Left, {c.from.X + 80, 580}, c.keys);
    EXPECT_EQ(full.AreaCount(), MaxAreas);
    // Two moves and a release all come after the press, yet the user is told only once.
    ASSERT_EQ(told.Texts().size(), 1u);
    EXPECT_EQ(told.Texts()[0], Document::kCapacityAreas);
    EXPECT_EQ(full.Area(1).Bounds(), (Rect{10, 20, 60, 40}));  // the original stays
  }
}

TEST_F(MouseToolsTest, AFixedHeightThatWouldReachTheAreaBelowCreatesNothing) {
  b.Text({20, 60, 200, 100});
  surface.SetTool(KindForm, FormEntry);
  Drag({20, 40}, {200, 55});  // one line is 25 pixels: it would overlap the text below
  // The dragged rectangle ends at 55 and was free. Only the fixed height takes it to 65, past the
  // text's top at 60, so the space has to be tested again after the height is set.
  EXPECT_EQ(doc.AreaCount(), 1);
  EXPECT_TRUE(StatusSeen(design::MouseTools::kCantPlace));
}

// ---- moving and resizing ------------------------------------------------------------------

TEST_F(MouseToolsTest, DraggingTheRightEdgeHandleChangesOnlyRight) {
  const int n = b.Text({100, 100, 200, 160});
  // The press is 3 pixels inside the edge. The edge moves by the distance the mouse travels, 60,
  // and does not jump to the pointer: 200 becomes 260. The 10 pixels downward are ignored, as this
  // handle moves only the right side.
  Drag({197, 130}, {257, 140});
  EXPECT_EQ(doc.Area(n).Bounds(), (Rect{100, 100, 260, 160}));
  EXPECT_EQ(doc.UndoCaption(), "Undo ReSize");
  EXPECT_TRUE(doc.Runtime(n).FormatStale);
}

TEST_F(MouseToolsTest, MovingAnAreaIsUndoneToThePress) {
  const int n = b.Text({100, 100, 200, 160});
  Drag({150, 130}, {180, 150});
  EXPECT_EQ(doc.Area(n).Bounds(), (Rect{130, 120, 230, 180}));
  EXPECT_EQ(doc.UndoCaption(), "Undo Move");
  // The drag passed through a halfway position, but one undo goes back to where the area was at
  // the press.
  doc.Undo();
  EXPECT_EQ(doc.Area(n).Bounds(), (Rect{100, 100, 200, 160}));
}

TEST_F(MouseToolsTest, AMoveOntoAnotherAreaOrIntoTheMarginIsRefused) {
  const int n = b.Text({100, 100, 200, 160});
  b.Text({300, 100, 400, 160});
  tools.Press(MouseButton::Left, {150, 130}, {});
  // Moving by 100 puts the right edge at 300, exactly on the neighbour's left edge. Ten more
  // pixels would overlap it.
  tools.Move({250, 130}, true, {});  // only touches the other area: allowed
  EXPECT_FALSE(StatusSeen(design::MouseTools::kCantPlace));
  tools.Move({260, 130}, true, {});
  EXPECT_TRUE(StatusSeen(design::MouseTools::kCantPlace));
  tools.Move({150, 30}, true, {});  // Top would be 0
  tools.Release(MouseButton::Left, {150, 30}, {});
  // The refused positions never reached the table: the area lands at the last legal one.
  EXPECT_EQ(doc.Area(n).Bounds(), (Rect{200, 100, 300, 160}));
}

TEST_F(MouseToolsTest, AGroupMoveRevertsAtOnceWhenItWouldCollide) {
  const int a = b.Text({20, 20, 60, 60});
  const int c = b.Text({100, 20, 140, 60});
  b.Text({20, 200, 60, 240});
  Drag({15, 15}, {150, 70});  // band over the first two
  ASSERT_EQ(Selected(), (std::vector<int>{a, c}));

  // Pressing a selected area keeps the group together, so the drag moves both.
  tools.Press(MouseButton::Left, {40, 40}, {});
  // Down by 170, the first area would cover 190 to 230 and meet the third one, which starts at
  // 200. A single area stays at its last permitted place, but a group goes back to its starting
  // rectangles.
  tools.Move({40, 210}, true, {});
  EXPECT_TRUE(StatusSeen(design::MouseTools::kCantPlace));
  EXPECT_EQ(doc.Area(a).Bounds(), (Rect{20, 20, 60, 60}));
  EXPECT_EQ(doc.Area(c).Bounds(), (Rect{100, 20, 140, 60}));
  // The gesture goes on after the refusal, and distances still count from the press: 80 - 40 moves
  // both areas down by 40.
  tools.Move({40, 80}, true, {});
  EXPECT_EQ(doc.Area(a).Bounds(), (Rect{20, 60, 60, 100}));
  EXPECT_EQ(doc.Area(c).Bounds(), (Rect{100, 60, 140, 100}));
  tools.Release(MouseButton::Left, {40, 80}, {});
  EXPECT_EQ(doc.UndoCaption(), "Undo Move");
  doc.Undo();
  EXPECT_EQ(doc.Area(c).Bounds(), (Rect{100, 20, 140, 60}));
}

TEST_F(MouseToolsTest, ResizingAnImageKeepsItsPictureAspect) {
  const int n = b.Image({100, 100, 199, 199}, "pic.gif|alt");
  host.pictures[n] = {100, 100};
  // The mouse goes 100 across but only 40 down. The picture is square, so the area has to stay
  // square whichever distance sets its size.
  Drag({198, 198}, {298, 238});  // bottom-right handle
  const Rect r = doc.Area(n).Bounds();
  EXPECT_EQ(r.Width(), r.Height());
  EXPECT_GT(r.Width(), 99);
}

TEST_F(MouseToolsTest, ShrinkingAnImageOffersTheOptimizer) {
  const int n = b.Image({100, 100, 499, 499}, "pic.gif|alt");
  host.pictures[n] = {400, 400};
  host.thumbnail = true;
  Drag({498, 498}, {298, 298});
  ASSERT_EQ(host.editors.size(), 1u);
  // The last value tells the host that the program opened this editor by itself, unlike the
  // editors opened by a double-click.
  EXPECT_EQ(host.editors[0], std::make_tuple(n, EditorKind::Image, true));

  host.editors.clear();
  host.thumbnail = false;
  Drag({398, 398}, {350, 350});
  EXPECT_TRUE(host.editors.empty());
}

TEST_F(MouseToolsTest, AWidenedSelectListThatWouldOverlapStaysWhereItWas) {
  // The option is 30 characters at 8 pixels each, so 240 wide. Widening would take the right edge
  // to 260, across the text at 200, and the list then returns to its old width, not to the dragged
  // one.
  const int n = b.Form(FormSelect, {20, 20, 120, 45}, std::string(30, 'x') + "|list|");
  b.Text({200, 20, 300, 45});
  prompter.QueueAnswer(Answer::Yes);
  Drag({117, 32}, {127, 32});
  EXPECT_EQ(doc.Area(n).Bounds(), (Rect{20, 20, 120, 45}));
  EXPECT_TRUE(StatusSeen(design::MouseTools::kCantPlace));
}

TEST_F(MouseToolsTest, ASelectListTooNarrowForItsLongestOptionAsksToWiden) {
  const int n = b.Form(FormSelect, {20, 20, 120, 45}, std::string(30, 'x') + "\r\nshort|list|");
  prompter.QueueAnswer(Answer::Yes);
  Drag({117, 32}, {127, 32});
  ASSERT_EQ(prompter.Texts().size(), 1u);
  EXPECT_EQ(prompter.Texts()[0], design::kListBoxTooSmall);
  // The longest option decides the width: 30 * 8 = 240 from the left edge at 20 gives 260. The
  // second option, after the line break, is shorter.
  EXPECT_EQ(doc.Area(n).Bounds(), (Rect{20, 20, 260, 45}));

  // This drag leaves 230 pixels, again less than the 240 needed, so the question is asked a second
  // time. The one queued answer has been used up by then.
  Drag({257, 32}, {247, 32});  // No keeps the dragged width
  EXPECT_EQ(prompter.Texts().size(), 2u);
  EXPECT_EQ(doc.Area(n).Right, 250);
}

// ---- selection ----------------------------------------------------------------------------

TEST_F(MouseToolsTest, CtrlClickTogglesAndAPlainClickSelectsAlone) {
  const int a = b.Text({20, 20, 60, 60});
  const int c = b.Text({100, 20, 140, 60});
  ClickAt({40, 40});
  EXPECT_EQ(Selected(), (std::vector<int>{a}));
  // The first key flag is Shift and the second is Ctrl.
  ClickAt({120, 40}, {false, true});
  EXPECT_EQ(Selected(), (std::vector<int>{a, c}));
  ClickAt({40, 40}, {false, true});
  EXPECT_EQ(Selected(), (std::vector<int>{c}));
  ClickAt({40, 40});
  EXPECT_EQ(Selected(), (std::vector<int>{a}));
}

TEST_F(MouseToolsTest, ACtrlBandAddsToTheSelectionAndAPlainBandReplacesIt) {
  const int a = b.Text({20, 20, 60, 60});
  const int c = b.Text({100, 20, 140, 60});
  const int d = b.Text({200, 20, 240, 60});
  Drag({15, 15}, {150, 70});
  EXPECT_EQ(Selected(), (std::vector<int>{a, c}));
  // With several areas selected none is the current one. The last band leaves a single area, which
  // then becomes current.
  EXPECT_EQ(surface.CurrentArea(), 0);
  Drag({190, 15}, {250, 70}, {false, true});
  EXPECT_EQ(Selected(), (std::vector<int>{a, c, d}));
  Drag({190, 15}, {250, 70});
  EXPECT_EQ(Selected(), (std::vector<int>{d}));
  EXPECT_EQ(surface.CurrentArea(), d);
}

TEST_F(MouseToolsTest, ARightClickSelectsTheAreaUnderItAndOpensTheMenu) {
  const int a = b.Text({20, 20, 60, 60});
  const int c = b.Text({100, 20, 140, 60});
  Drag({15, 15}, {150, 70});
  tools.Press(MouseButton::Right, {40, 40}, {});
  EXPECT_EQ(Selected(), (std::vector<int>{a, c}));  // a selected area keeps the group
  tools.Release(MouseButton::Right, {40, 40}, {});
  // A right press on the free page drops the selection, so the menu applies to the document.
  tools.Press(MouseButton::Right, {300, 300}, {});
  EXPECT_TRUE(Selected().empty());
  // The second press has not been released yet, so the menu is opened by the press itself.
  EXPECT_EQ(host.menus, 2);
  EXPECT_EQ(tools.State().LastPoint, (design::Point{300, 300}));
}

// ---- cloning ------------------------------------------------------------------------------

TEST_F(MouseToolsTest, ShiftDraggingATextAreaClonesItWithLinksAndNumbering) {
  const int n = b.Add(KindText, SubNumbered, {20, 20, 120, 80}, "{\\rtf1 one\\par two}");
  b.Link(n, 0, 3, "a.htm||");
  b.Para(n, 0, 5, NumUpperRoman);
  // Shift makes the select tool copy the area instead of moving it. The copy lies 200 to the right
  // and the original stays where it was.
  Drag({70, 50}, {270, 50}, {true, false});
  ASSERT_EQ(doc.AreaCount(), 2);
  EXPECT_EQ(doc.Area(n).Bounds(), (Rect{20, 20, 120, 80}));
  EXPECT_EQ(doc.Area(2).Bounds(), (Rect{220, 20, 320, 80}));
  EXPECT_EQ(doc.Area(2).Payload, doc.Area(n).Payload);
  ASSERT_EQ(doc.LinkCount(), 2);
  // The copy gets a link and a numbering entry of its own, both carrying area number 2, so that
  // later changes to one area leave the other's entries alone.
  EXPECT_EQ(doc.Link(2).Area, 2);
  EXPECT_EQ(doc.Link(2).Text, "a.htm||");
  ASSERT_EQ(doc.ParaInfoCount(), 2);
  EXPECT_EQ(doc.ParaInfo(2).Area, 2);
  EXPECT_EQ(doc.ParaInfo(2).Style, NumUpperRoman);
  EXPECT_EQ(host.copied, (std::vector<std::pair<int, int>>{{n, 2}}));
  EXPECT_TRUE(surface.ShowBoxes());
}

// Shift does not copy a target, it only moves it. The move also gives the target the height of its
// label as measured, in place of the 40 pixels it was built with.
TEST_F(MouseToolsTest, ShiftDraggingATargetMovesIt) {
  const int n = b.Target({20, 20, 220, 60}, "#TOP");
  Drag({40, 40}, {240, 40}, {true, false});
  EXPECT_EQ(doc.AreaCount(), 1);
  EXPECT_EQ(doc.Area(n).Left, 220);
  EXPECT_EQ(doc.Area(n).Height(), design::TargetHeight(measurer));
}

TEST_F(MouseToolsTest, TheCloneToolRefusesOccupiedSpaceSilently) {
  b.Text({20, 20, 120, 80});
  b.Text({200, 20, 300, 80});
  // Kind 0 covers two tools: sub-kind 0 selects and sub-kind 1 clones.
  surface.SetTool(0, 1);
  // Moved by 60, the copy would start at 80, while the original reaches to 120. The second drag
  // takes the copy down by 100, to a top of 120, clear of the original's bottom at 80.
  Drag({70, 50}, {130, 50});  // overlaps the original
  EXPECT_EQ(doc.AreaCount(), 2);
  Drag({70, 50}, {70, 150});
  EXPECT_EQ(doc.AreaCount(), 3);
  EXPECT_EQ(doc.Area(3).Bounds(), (Rect{20, 120, 120, 180}));
  EXPECT_TRUE(prompter.Texts().empty());
}

// ---- hover --------------------------------------------------------------------------------

TEST_F(MouseToolsTest, HoverHintsAndCursorsFollowTheToolAndThePoint) {
  const int n = b.Text({100, 100, 200, 160});
  surface.SetTool(KindText, SubFormatted);
  tools.Move({50, 50}, false, {});
  EXPECT_EQ(host.hint, "Click and drag to  create text area.");
  EXPECT_EQ(host.cursor, CanvasCursor::Cross);
  // x = 5 is in the left margin, where a press places nothing, so the creating cursor gives way to
  // the arrow.
  tools.Move({5, 50}, false, {});
  EXPECT_EQ(host.cursor, CanvasCursor::Arrow);
  tools.Move({150, 130}, false, {});
  EXPECT_EQ(host.hint, "Choose Select Tool to modify area, Clone Tool to copy, or double-click to edit.");

  surface.SetTool(0, 0);
  tools.Move({150, 130}, false, {});
  EXPECT_EQ(host.cursor, CanvasCursor::Hover);
  EXPECT_EQ(host.hint, "Move this area around by dragging it, or right-click for more options");
  // 2 pixels inside the left edge the pointer is on that edge's handle. At (102, 102) it is near
  // the top edge too, and the corner handle wins.
  tools.Move({102, 130}, false, {});
  EXPECT_EQ(host.cursor, CanvasCursor::SizeWE);
  tools.Move({102, 102}, false, {});
  EXPECT_EQ(host.cursor, CanvasCursor::SizeNWSE);
  EXPECT_EQ(host.hint, "Resize this area by moving the mouse while keeping the left button pressed");
  tools.Move({400, 400}, false, {});
  EXPECT_EQ(host.hint, "Right click for general document options");
  surface.SetTool(0, 1);
  tools.Move({150, 130}, false, {});
  EXPECT_EQ(host.hint, "Clone this area by dragging it to empty space, or right-click for more options");
  (void)n;
}

TEST_F(MouseToolsTest, HoverDisablesAFormControlSoThatTheCanvasGetsTheMouse) {
  const int n = b.Form(FormButton, {100, 100, 200, 125}, "Go|go|on|");
  tools.Move({150, 110}, false, {});
  EXPECT_EQ(host.enabled[n], false);
  // Leaving the control makes it live again, so it is switched off only while the mouse is over
  // it.
  tools.Move({400, 400}, false, {});
  EXPECT_EQ(host.enabled[n], true);
}

TEST_F(MouseToolsTest, MovesAreIgnoredWhileSuspended) {
  b.Text({100, 100, 200, 160});
  tools.SetSuspended(true);
  tools.Move({150, 130}, false, {});
  EXPECT_EQ(host.hint, "");
  // The release ends the suspension, so a later gesture is handled again without another call.
  tools.Release(MouseButton::Left, {150, 130}, {});
  EXPECT_FALSE(tools.State().MouseSuspended);
}

// ---- clicks and double-clicks -------------------------------------------------------------

TEST_F(MouseToolsTest, ClickingASelectListEnablesItsControl) {
  const int n = b.Form(FormSelect, {100, 100, 200, 125}, "a\r\nb|l|");
  ClickAt({150, 110});
  EXPECT_EQ(host.enabled[n], true);
  EXPECT_EQ(tools.EnabledList(), n);
  ClickAt({400, 400});
  // Only the click on the free page moves the focus there. The click on the list did not, or the
  // count would be 2.
  EXPECT_EQ(host.pageFocused, 1);
}

TEST_F(MouseToolsTest, DoubleClickOpensTheEditorOfTheKindAndSkipsTheNextPress) {
  const int text = b.Text({20, 20, 120, 80});
  const int custom = b.Add(KindText, SubCustomHTML, {200, 20, 300, 80});
  const int rule = b.Rule({20, 200, 300, 204});
  // After the double-click comes one more press, release and click at the same place. That press
  // must be swallowed, or it would start a new gesture on the area whose editor has just opened.
  auto doubleClick = [&](Point p) {
    tools.Press(MouseButton::Left, p, {});
    tools.Release(MouseButton::Left, p, {});
    tools.Click();
    tools.DoubleClick();
    tools.Press(MouseButton::Left, p, {});
    tools.Release(MouseButton::Left, p, {});
    tools.Click();
  };
  doubleClick({70, 50});
  doubleClick({250, 50});
  doubleClick({100, 202});
  EXPECT_EQ(host.editors, (std::vector<std::tuple<int, design::EditorKind, bool>>{{text, design::EditorKind::Text, false},
                                                                           {custom, design::EditorKind::CustomHtml, false},
                                                                           {rule, design::EditorKind::Rule, false}}));
  // Opening an editor leaves no current area and remembers the edited one instead, here the last
  // of the three.
  EXPECT_EQ(surface.CurrentArea(), 0);
  EXPECT_EQ(surface.EditingArea(), rule);
  EXPECT_FALSE(tools.State().SkipNextDown);
}

TEST_F(MouseToolsTest, DoubleClickRefusesGroupsAndReadOnlyAreas) {
  b.Text({20, 20, 60, 60});
  const int locked = b.Text({100, 20, 140, 60});
  // A lock value of -1 makes the area read-only.
  doc.ModifyArea(locked, [](area& a) { a.EditLock = kReal48MinusOne; });
  Drag({15, 15}, {150, 70});
  tools.DoubleClick();
  EXPECT_TRUE(StatusSeen(design::MouseTools::kSelectOne));
  // Clicking the free page first clears the group, so the next double-click is judged by the
  // locked area alone and not refused for the number of areas.
  ClickAt({400, 400});
  ClickAt({120, 40});
  tools.DoubleClick();
  EXPECT_TRUE(StatusSeen(design::MouseTools::kReadOnly));
  EXPECT_TRUE(host.editors.empty());
}

TEST_F(MouseToolsTest, TextTypedIntoAnEntryFieldBecomesItsValue) {
  const int entry = b.Form(FormEntry, {20, 20, 200, 45}, "|name|old|onChange");
  b.Text({300, 20, 400, 80});
  ClickAt({100, 30});
  host.typed[entry] = "John Smith";
  // The click on another area ends the typing, and this is when the control's text is read. It
  // replaces the third field, the first becomes the word text, and the name and the last field
  // stay.
  ClickAt({350, 50});
  EXPECT_EQ(doc.Area(entry).Payload, "text|name|John Smith|onChange");
}

// A field's control is disabled while the mouse is over it so that the canvas gets the
// mouse: a plain click must open it for typing, or no value could ever be typed with the
// select tool.
TEST_F(MouseToolsTest, AClickOpensAnEntryFieldOrMultiLineAreaForTyping) {
  struct Case {
    const char* name;
    uint8_t subKind;
    bool drag;
    bool opened;
  };
  const Case cases[] = {
      {"entry field clicked", FormEntry, false, true},
      {"multi-line area clicked", FormMultiLine, false, true},
      {"entry field dragged", FormEntry, true, false},
      {"push button clicked", FormButton, false, false},
      {"check box clicked", FormCheck, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh document and fresh tools for each case, so neither an open control nor a selection
    // carries over to the next.
    Document fresh;
    DesignState freshSurface{fresh};
    RecordingHost h{freshSurface};
    design::MouseTools t{freshSurface, settings, prompter, measurer, h};
    const int n = DocumentBuilder{fresh}.Form(c.subKind, {100, 100, 200, 125}, "|f||");
    t.Move({150, 110}, false, {});
    EXPECT_EQ(h.enabled[n], false);  // the canvas gets the press
    t.Press(MouseButton::Left, {150, 110}, {}, n);
    // Moving the mouse with the button down turns the gesture into a move of the field, so it must
    // not open for typing.
    if (c.drag) t.Move({250, 150}, true, {});
    t.Release(MouseButton::Left, c.drag ? design::Point{250, 150} : design::Point{150, 110}, {}, n);
    EXPECT_EQ(h.focused, c.opened ? std::vector<int>{n} : std::vector<int>{});
    EXPECT_EQ(t.TypingControl(), c.opened ? n : 0);
    // While it is open for typing the mouse over it leaves it live.
    h.enabled.clear();
    // The map was emptied just before, so any entry in it means that the tools switched the
    // control on or off again. For an opened field there must be none, or hovering would interrupt
    // the typing.
    t.Move({152, 112}, false, {});
    EXPECT_EQ(h.enabled.count(n) == 0, c.opened);
    // A press elsewhere ends the typing.
    t.Press(MouseButton::Left, {500, 500}, {});
    t.Release(MouseButton::Left, {500, 500}, {});
    EXPECT_EQ(t.TypingControl(), 0);
  }
}

TEST_F(MouseToolsTest, TypedTextIsTheValueAtOnce) {
  const int entry = b.Form(FormEntry, {20, 20, 200, 45}, "Your name :|name|old|onChange");
  const int area = b.Form(FormMultiLine, {20, 60, 200, 120}, "|notes||");
  const int button = b.Form(FormButton, {20, 140, 120, 165}, "Go|go||");
  host.typed[entry] = "John Smith";
  host.typed[area] = "line 1\r\nline 2";
  host.typed[button] = "ignored";
  // The text is stored on this call, with no click elsewhere needed. A single-line field writes
  // the word text into its first field and a multi-line one the word area, and line breaks are
  // kept.
  tools.ValueTyped(entry);
  tools.ValueTyped(area);
  tools.ValueTyped(button);
  // The document has three areas, so 0 and 9 name none of them and must be ignored. The button
  // before them exists but takes no typed text, so its record stays as it was.
  tools.ValueTyped(0);
  tools.ValueTyped(9);
  EXPECT_EQ(doc.Area(entry).Payload, "text|name|John Smith|onChange");
  EXPECT_EQ(doc.Area(area).Payload, "area|notes|line 1\r\nline 2|");
  EXPECT_EQ(doc.Area(button).Payload, "Go|go||");
  EXPECT_TRUE(doc.DocumentChanged());
}


// Dragging a new area out from inside an existing one did nothing, without a word.
TEST_F(MouseToolsTest, DrawingOverAnAreaSaysWhyNothingIsCreated) {
  b.Text({100, 100, 200, 200});
  surface.SetTool(KindImage, 0);
  // The press lies inside the existing area, so there is no free corner to start from, even though
  // the drag ends outside it.
  Drag({150, 150}, {300, 300});
  EXPECT_EQ(doc.AreaCount(), 1);
  EXPECT_TRUE(StatusSeen(design::MouseTools::kOverArea));
}

// A rule dragged 180 pixels tall is limited to 100, but the status line went on showing 181.
TEST_F(MouseToolsTest, TheStatusShowsTheHeightARuleIsLimitedTo) {
  surface.SetTool(KindRule, 0);
  Drag({20, 20}, {200, 200});
  ASSERT_EQ(doc.AreaCount(), 1);
  EXPECT_EQ(doc.Area(1).Bounds(), (Rect{20, 20, 200, 120}));
  ASSERT_FALSE(host.statuses.empty());
  // The limit takes the bottom from 200 to 120, and the status, counting both end pixels, gives
  // 181 across and 101 down. The last text is checked, as that is the one left on the screen.
  EXPECT_EQ(host.statuses.back(), "[ 20, 20 - 200, 120 ] (181, 101)");

  // Resized taller by its bottom-right handle: the same limit, the same status.
  surface.SetTool(0, 0);
  const int rule = b.Rule({20, 300, 400, 304});
  // Pulling the corner down by 200 would make the rule 204 high. It stops at 100, with the bottom
  // at 400.
  Drag({398, 303}, {398, 503});
  EXPECT_EQ(doc.Area(rule).Height(), 100);
  EXPECT_EQ(host.statuses.back(), design::MouseTools::RectStatus(doc.Area(rule).Bounds()));
  // The check above uses the program's own formatting. This one fixes the numbers themselves: 400
  // - 20 + 1 = 381 and 100 + 1 = 101.
  EXPECT_NE(host.statuses.back().find("(381, 101)"), std::string::npos) << host.statuses.back();
}

}  // namespace
}  // namespace corvina::design
