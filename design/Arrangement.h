#pragma once
/// The commands that act on areas already on the page: the context menu's contents and
/// captions, deletion, alignment to the page and within a group, replication into a grid,
/// border and shadow effects, transparency and the background colour of text areas.  Every
/// function works on the document and the design state; the widgets only ask and show.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Area.h"
#include "design/CanvasRules.h"
#include "design/DesignState.h"

namespace corvina::core {
class Prompter;
class Settings;
}  // namespace corvina::core

namespace corvina::design {

// ---- the context menu -------------------------------------------------------------------

/// The items of the canvas's context menu, in menu order.
enum class MenuItem : int {
  SpecialEffects = 0,
  Sep10,
  PageTitle,
  MetaInformation,
  Sep1,
  TextColors,
  Background,
  Sep2,
  Delete,
  Sep3,
  ToolOptions,
  ToggleTransparency,
  ConvertToImage,
  Sep4,
  AlignLeft,
  AlignCenter,
  AlignRight,
  Sep5,
  GroupAlign,
  Sep6,
  Replicate,
  PageWizard,
  Sep8,
  ViewHtmlSource,
  Sep11,
  InfoCards,
};
inline constexpr int kMenuItemCount = 26;

/// What a right click shows: which items, and the captions set when the menu opens.
struct ContextMenuModel {
  std::array<bool, kMenuItemCount> Visible{};
  std::string DeleteCaption = "&Delete";
  std::string OptionsCaption = "Text Options";
  std::string TransparencyCaption = "Toggle transparency";
  /// The area the single-area items act on (0 for none).
  int Target = 0;
  bool Shows(MenuItem item) const { return Visible[static_cast<size_t>(item)]; }
};

/// The menu for a right click whose point lies on `areaAtPoint` (0 for free page).
ContextMenuModel BuildContextMenu(const DesignState& state, int areaAtPoint);

/// The name of an area's kind in the menu ("Text", "List", "Image", ...).
std::string KindName(const core::area& a);

/// The status-line hint of an item.
std::string_view MenuHint(MenuItem item);

/// One item of the "Info cards..." submenu: its group (empty for a top-level item), caption
/// and card number.
struct InfoCardItem {
  std::string_view Group;
  std::string_view Caption;
  int Card;
};
inline constexpr std::array<InfoCardItem, 28> kInfoCardItems{{
    {"Text", "Transparent text-backgrounds", 14},
    {"Text", "Changing background color", 15},
    {"Images", "Image types", 10},
    {"Images", "Specifying image maps", 17},
    {"Images", "Server/Client side maps", 18},
    {"Images", "Background images", 15},
    {"Images", "Re-sampling", 30},
    {"", "Themes", 31},
    {"H.Rules", "Size Limits", 1},
    {"H.Rules", "Placement Limits", 2},
    {"H.Rules", "Problems", 19},
    {"", "Embed", 16},
    {"Forms", "Changing form details", 6},
    {"Forms", "Mailing form data", 13},
    {"HTML", "No  CRLF in HTML", 9},
    {"HTML", "Remove Paths From HTML", 8},
    {"HTML", "Ranges in HTML Workbench", 11},
    {"HTML", "Layout wrong in browser", 24},
    {"HTML", "Auto:Expand problems", 26},
    {"Java/Scripts", "Script events && functions", 20},
    {"Java/Scripts", "Java Areas", 3},
    {"Project", "Creating a new page.", 12},
    {"Project", "Renaming documents", 21},
    {"Project", "Uploading Files", 25},
    {"Misc.", "Auto Save...", 5},
    {"Misc.", "Auto Select", 22},
    {"Misc.", "Wizard", 23},
    {"", "E-mail Links", 29},
}};

// ---- targets ----------------------------------------------------------------------------

/// The area a one-area command acts on: the one under the point, else the first selected
/// one (0 when neither).
int PointOrFirstSelected(const DesignState& state, int areaAtPoint);

// ---- delete -----------------------------------------------------------------------------

inline constexpr std::string_view kDeleteQuestion =
    "This action will delete the area(s) permanently (can't undo).\n\rAre you sure you want to proceed "
    "with deletion?";

/// Deletes every selected area, or `areaAtPoint` when none is selected.  Asks first unless
/// at most one area is selected and Config/"Confirm-Del" is "No".  Clears the undo snapshot.
/// The rectangles the deleted areas covered (grown by 2 pixels and the shadow allowance) are
/// returned for repainting.
std::vector<core::Rect> DeleteAreas(DesignState& state, core::Prompter& prompter, const core::Settings& settings,
                                    int areaAtPoint);

// ---- align to the page ------------------------------------------------------------------

enum class PageAlignment { Left, Center, Right };

inline constexpr std::string_view kNoSpace = " ** Can't move there : No space.";

/// What a move did: the place it left (to erase) and the place it took.
struct AreaMove {
  int Area = 0;
  core::Rect From;
  core::Rect To;
};

/// The rectangle area `a` takes when aligned on a canvas `canvasWidth` wide.
core::Rect PageAlignedRect(const core::Rect& r, PageAlignment how, int32_t canvasWidth);
/// Aligns area n to the page: sets `PageAlign`, takes the rectangle snapshot with the undo
/// caption and moves it.  Nothing when the new place meets another area (or n is no area).
std::optional<AreaMove> AlignToPage(core::Document& doc, int n, PageAlignment how, int32_t canvasWidth);
std::string_view PageAlignCaption(PageAlignment how);

// ---- group alignment --------------------------------------------------------------------

enum class GroupAlignment { LeftMost, RightMost, TopMost, BottomMost, CentersVertically, CentersHorizontally };
inline constexpr std::array<GroupAlignment, 6> kGroupAlignments{
    GroupAlignment::LeftMost,  GroupAlignment::RightMost,         GroupAlignment::TopMost,
    GroupAlignment::BottomMost, GroupAlignment::CentersVertically, GroupAlignment::CentersHorizontally};
std::string_view GroupAlignLabel(GroupAlignment how);
std::string_view GroupAlignCaption(GroupAlignment how);

/// Aligns the selected areas on the reference of `how`; an area whose new place meets another
/// area (or leaves the page's margin) stays.  The rectangle snapshot is taken first and
/// named after the first moved area.  The moves made, in area order.
std::vector<AreaMove> AlignGroup(core::Document& doc, const std::vector<int>& selected, GroupAlignment how);

// ---- replication ------------------------------------------------------------------------

struct ReplicationOptions {
  int Columns = 1;   ///< 1..999
  int Spacing = 5;   ///< pixels between columns
  int Rows = 1;      ///< 1..999
  int RowSpacing = 3;  ///< pixels between rows, 0..999
  bool OnlyAxes = false;  ///< "only on axes." (else "forming a table structure.")
  bool AbandonAll = false;  ///< "abandon entire replication." (else "abandon only that area.")
  std::optional<core::Color> FirstRowColor;  ///< text sources only
  std::optional<core::Color> FirstColColor;  ///< text sources only
};

/// The fields of the "Replication Details" dialog as typed.
struct ReplicationFields {
  std::string Columns = "1", Spacing = "5", Rows = "1", RowSpacing = "3";
};
/// Reads the typed fields; a message naming the field that is out of range otherwise.
core::Result<ReplicationOptions> ReadReplicationFields(const ReplicationFields& fields, ReplicationOptions base = {});

/// "* Selected object size (w X h) : " + w + " x " + h + " pixels."
std::string ReplicationSizeLabel(const core::Rect& r);

/// One cell of the grid: its rectangle, row (1-based) and column (0-based).
struct ReplicationCell {
  core::Rect Place;
  int Row = 1;
  int Column = 0;
  bool operator==(const ReplicationCell&) const = default;
};
/// Every cell of the grid but the source's own, in row order.
std::vector<ReplicationCell> ReplicationCells(const core::Rect& source, const ReplicationOptions& options);

/// The cells that take a copy: those meeting no area (nor a cell taken before them).
struct ReplicationPlan {
  std::vector<ReplicationCell> Free;
  bool Abandoned = false;   ///< a cell met an area under "abandon entire replication."
  bool TooMany = false;     ///< the copies would take the page beyond its areas
};
ReplicationPlan PlanReplication(const core::Document& doc, int source, const ReplicationOptions& options);

inline constexpr std::string_view kReplicationAbandoned = "Replication abandoned due to overlap.";
inline constexpr std::string_view kReplicationQuestion =
    "This is the layout of areas after replication.\n\rProceed with replication (can't undo) ?";
inline constexpr std::string_view kReplicationPreviewTitle = "Replication : Preview";
inline constexpr std::string_view kReplicationTooMany =
    "Replication would take the page beyond its 192 areas.";

/// Appends the preview areas of a plan (frames only); returns their first number (0 for
/// none).  `RemovePreview` removes them again.
int AddReplicationPreview(core::Document& doc, int source, const ReplicationPlan& plan);
void RemoveReplicationPreview(core::Document& doc, int first);

/// Appends a copy of `source` (record, links and paragraph records) at every free cell of the
/// plan and applies the first-row and first-column colours to a text source.  Clears the
/// undo snapshot.  The new areas' numbers.
std::vector<int> Replicate(core::Document& doc, int source, const ReplicationPlan& plan, const ReplicationOptions& options);

/// Copies area `source` to rectangle `r` with its links and paragraph records; the copy's
/// number, or nothing when a table is full.
std::optional<int> CopyArea(core::Document& doc, int source, const core::Rect& r);

// ---- special effects --------------------------------------------------------------------

struct EffectChoice {
  bool Border = false;
  bool Shadow = false;
  bool Thick = false;
  core::Color BorderColor = 0;
};
/// The effect code of a choice (1..6).
int EffectCodeOf(const EffectChoice& choice);
/// The choice an area's effect shows in the dialog.
EffectChoice EffectChoiceOf(const core::area& a);

inline constexpr std::string_view kEffectsNotTransparent =
    "This area contains special effects (border/shadow etc.) and \nso it can't be transparent.";

/// The areas the effects dialog acts on: the selection, else the area under the point.
std::vector<int> EffectTargets(const DesignState& state, int areaAtPoint);

struct EffectsResult {
  std::vector<core::Rect> Repaint;  ///< places to invalidate
  std::vector<int> LostTransparency;  ///< areas whose transparency the effect cleared
};
EffectsResult ApplyEffects(core::Document& doc, const std::vector<int>& targets, const EffectChoice& choice);

// ---- transparency and background colour -------------------------------------------------

/// Inverts the transparency of every selected text area, or of the area under the point
/// when nothing is selected.  The areas changed.
std::vector<int> ToggleTransparency(core::Document& doc, const DesignState& state, int areaAtPoint);

inline constexpr std::string_view kTextBackgroundCaption = "Undo Text Background Color Change";
/// Snapshots the colours, then gives `area` and every selected area the colour.
void ApplyTextBackground(core::Document& doc, const DesignState& state, int area, core::Color colour);

// ---- page background colour -------------------------------------------------------------

inline constexpr std::string_view kPageColourCaption = "Undo Document Background Color Change";
inline constexpr std::string_view kApplyToAllQuestion = "Apply new color to all areas also ?";

/// The page gets `colour` (nothing when it already has it; false then): the colours are
/// snapshotted, images, rules, form elements, targets and custom HTML areas take
/// `buttonFace`, and with `allAreas` every area but embedded objects takes the page colour.
bool SetPageColour(core::Document& doc, core::Color colour, core::Color buttonFace, bool allAreas);

}  // namespace corvina::design
