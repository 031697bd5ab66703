/*
 * Exercises the selection, tool and display state that a design surface keeps for one document.
 * Each test builds a document, puts the state on top of it, adds areas through the builder and
 * then changes either the state directly or the document beneath it. Changes to the document reach
 * the state as notifications, so the order in which observers hear of them is part of what is
 * checked. Areas are numbered from 1, and 0 stands for no area.
 */
#include "design/DesignState.h"

#include <gtest/gtest.h>

#include "core/Document.h"
#include "tests/support/DocumentBuilder.h"

using namespace corvina;
using corvina::testing::DocumentBuilder;

namespace {

// Records, at each selection change, what a viewer of the document saw of the areas then.
struct Viewer final : core::DocumentObserver, design::DesignObserver {
  explicit Viewer(core::Document& d) : doc(d) {}
  void AreaRemoved(int n) override { removed.push_back(n); }
  void SelectionChanged() override { removedWhenSelectionChanged = removed.size(); }
  core::Document& doc;
  std::vector<int> removed;
  // Starts at a count that the test never reaches, so a selection notice that never comes cannot
  // pass for one that came with no removals.
  size_t removedWhenSelectionChanged = 99;
};

TEST(DesignState, ViewersOfTheSelectionHearOfItOnlyAfterEveryViewerMovedItsAreas) {
  core::Document doc;
  design::DesignState surface(doc);
  DocumentBuilder b(doc);
  b.Rule({20, 20, 100, 24});
  b.Rule({20, 40, 100, 44});
  Viewer viewer(doc);  // registered with the document after the design state
  doc.AddObserver(&viewer);
  surface.AddObserver(&viewer);
  surface.SetSelected(2, true);
  // The design state hears of the removal before the viewer does. If it announced the changed
  // selection at that moment, the viewer would have recorded 0 removals instead of 1.
  doc.DeleteArea(1);
  EXPECT_EQ(viewer.removedWhenSelectionChanged, 1u) << "the viewer had already dropped area 1";
  EXPECT_TRUE(surface.IsSelected(1)) << "the selection moved down with its area";
  // The viewer is destroyed before the document and the state, so both must let go of its pointer
  // first.
  surface.RemoveObserver(&viewer);
  doc.RemoveObserver(&viewer);
}

TEST(DesignState, ResetChoosesTheSelectToolAndLoadingShowsImagesWithoutBoxes) {
  core::Document doc;
  design::DesignState surface(doc);
  DocumentBuilder(doc).Rule({20, 20, 100, 24});
  surface.SetTool(3, 1);
  surface.SetSelected(1, true);
  surface.SetEditingArea(1);
  surface.SetShowBoxes(true);
  surface.SetHideImages(true);
  // Putting the document's own contents back counts as a load. Everything set above differs from
  // the expected values, so each one shows a reset.
  doc.ReplaceContents(doc.Contents());
  EXPECT_EQ(surface.ToolKind(), 0);
  EXPECT_EQ(surface.SelectedCount(), 0);
  EXPECT_EQ(surface.EditingArea(), 0);
  EXPECT_FALSE(surface.ShowBoxes());
  EXPECT_FALSE(surface.HideImages());
}

TEST(DesignState, SelectedAreasAreListedInTableOrderAndOnlyExistingAreasCount) {
  core::Document doc;
  design::DesignState surface(doc);
  DocumentBuilder b(doc);
  for (int i = 0; i < 3; ++i) b.Rule({20, 20 + 20 * i, 100, 24 + 20 * i});
  surface.SetSelected(3, true);
  surface.SetSelected(1, true);
  surface.SetSelected(7, true);  // no such area
  EXPECT_EQ(surface.SelectedAreas(), (std::vector<int>{1, 3}));
  doc.DeleteArea(3);
  EXPECT_EQ(surface.SelectedAreas(), (std::vector<int>{1}));
  // Area 3 is gone, so selecting all gives 2 areas.
  surface.SelectAll();
  EXPECT_EQ(surface.SelectedCount(), 2);
  EXPECT_EQ(surface.CurrentArea(), 0) << "several areas: no single current one";
}

TEST(ChooseTool, SelectToolClearsTheSelectionAndShowsBoxes) {
  core::Document doc;
  design::DesignState surface{doc};
  DocumentBuilder b(doc);
  b.Rule({20, 20, 100, 24});
  b.Rule({20, 40, 100, 44});
  surface.ChooseTool(1, 0);
  surface.SetSelected(1, true);
  surface.SetCurrentArea(1);
  surface.SetShowBoxes(false);
  surface.ChooseTool(0, 0);
  EXPECT_EQ(surface.ToolKind(), 0);
  EXPECT_EQ(surface.SelectedCount(), 0);
  EXPECT_EQ(surface.CurrentArea(), 0);
  EXPECT_TRUE(surface.ShowBoxes());
}

TEST(ChooseTool, CreatingToolsDeselectOnlyWhenComingFromSelectOrWithBoxesHidden) {
  core::Document doc;
  design::DesignState surface{doc};
  DocumentBuilder(doc).Rule({20, 20, 100, 24});
  surface.SetSelected(1, true);
  surface.ChooseTool(2, std::nullopt);
  EXPECT_EQ(surface.SelectedCount(), 0) << "from the select tool";
  // The tool is now 2, a creating one, so the next choice does not come from the select tool.
  surface.SetSelected(1, true);
  surface.ChooseTool(5, 3);
  EXPECT_EQ(surface.SelectedCount(), 1) << "from a creating tool with boxes shown";
  EXPECT_EQ(surface.ToolSubKind(), 3);
  surface.ChooseTool(6, std::nullopt);
  EXPECT_EQ(surface.ToolKind(), 6);
  EXPECT_EQ(surface.ToolSubKind(), 3) << "the target tool leaves the sub-kind as it was";
}

}  // namespace
