/*
 * Works out what can be done to the areas of a page from the design view (context menu, deletion,
 * page and group alignment, replication, effects, background colours) and carries it out through
 * the document. Area numbers start at 1, and 0 stands for no area. An operation first computes
 * rectangles or a plan, tests them against margins and other areas, and only then stores them; the
 * results tell the caller which places or areas changed. Replication runs in steps: the fields are
 * read, a plan is made, a preview may be added and removed, and the copies are appended from the
 * plan.
 */
#include "design/Arrangement.h"

#include <algorithm>
#include <climits>

#include "core/Document.h"
#include "core/Prompter.h"
#include "core/Settings.h"
#include "core/Strings.h"

namespace corvina::design {

namespace {

// With `on` false it hides items again, so a later call overrules an earlier one for the same
// item.
void Show(ContextMenuModel& m, std::initializer_list<MenuItem> items, bool on = true) {
  for (MenuItem i : items) m.Visible[static_cast<size_t>(i)] = on;
}

std::string FileNameOnly(std::string_view path) {
  const size_t slash = path.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

bool OutsidePage(const core::Rect& r) { return r.Left < kMarginLeft || r.Top < kMarginTop; }

// The rectangle is put in order only for the margin test; `AreaAt` gets it as it came. Area
// `except` does not count as an obstacle.
bool Placeable(const core::Document& doc, const core::Rect& r, int except) {
  return !OutsidePage(OrderedRect(r)) && AreaAt(doc, r, except) == 0;
}

}  // namespace

// ---- the context menu -------------------------------------------------------------------

std::string KindName(const core::area& a) {
  switch (a.Kind) {
    case core::KindText:
      // Custom HTML and lists are text areas told apart by their subkind, so these tests must come
      // before the plain "Text".
      if (a.SubKind == core::SubCustomHTML) return "Custom HTML/Java";
      if (a.SubKind == core::SubBulleted || a.SubKind == core::SubNumbered) return "List";
      return "Text";
    case core::KindImage: return "Image";
    case core::KindRule: return "H.Rule";
    case core::KindEmbed: return "Embeded-object";
    case core::KindForm: return "Form-element";
    case core::KindTarget: return "Target";
    default: return "";
  }
}

// Starts from the menu of the empty page and then adds or hides items for one of three cases: a
// single area, a group, or nothing. A selection outranks the point: `areaAtPoint` counts only when
// nothing is selected, and it is not compared with the area count here.
ContextMenuModel BuildContextMenu(const DesignState& state, int areaAtPoint) {
  using M = MenuItem;
  const core::Document& doc = state.Doc();
  const std::vector<int> selected = state.SelectedAreas();
  const int d = static_cast<int>(selected.size());
  const bool anyText = std::any_of(selected.begin(), selected.end(), [&](int n) { return doc.Area(n).IsText(); });
  const bool textSelection = d > 0 && std::all_of(selected.begin(), selected.end(), [&](int n) { return doc.Area(n).IsText(); });
  // With several areas selected this number goes unused, as the single-area branch below also asks
  // for `d <= 1`.
  const int c = d > 0 ? selected.back() : areaAtPoint;

  ContextMenuModel m;
  Show(m, {M::PageTitle, M::MetaInformation, M::Sep1, M::TextColors, M::Background, M::Sep2, M::Sep11, M::InfoCards});
  // A mixed group with at least one text area gets the transparency item alone; the next block
  // adds the colour options only when the whole group is text.
  if (anyText && d > 1) {
    m.TransparencyCaption = "Toggle transparency of selected text areas.";
    Show(m, {M::ToggleTransparency, M::Sep4});
  }
  if (textSelection && d > 1) {
    m.OptionsCaption = "This text group's background color";
    Show(m, {M::ToolOptions, M::ToggleTransparency, M::Sep4});
  }
  if (c > 0 && d <= 1) {
    const core::area& a = doc.Area(c);
    const std::string name = KindName(a);
    m.Target = c;
    m.DeleteCaption = "&Delete this " + name;
    if (a.Kind == core::KindImage || a.Kind == core::KindEmbed) {
      // Field 1 of the payload holds the file. The caption shows it without its folder, as in
      // "&Delete this Image [logo.gif]", or "-none-" when the field is blank.
      const std::string file = FileNameOnly(core::BarField(a.Payload, 1));
      m.DeleteCaption += " [" + (file.empty() ? std::string("-none-") : file) + "]";
    }
    m.OptionsCaption = name + " Options";
    if (a.IsText()) {
      m.OptionsCaption = "Background Color of this " + name;
      Show(m, {M::ToolOptions, M::ToggleTransparency, M::Sep4});
      if (!a.IsCustomHTML()) Show(m, {M::ConvertToImage});
    } else if (a.Kind == core::KindForm) {
      m.OptionsCaption = "&Form Details";
      Show(m, {M::ToolOptions});
    }
    // These page items were switched on above for every case and have to be taken back for a
    // single area. The information cards stay on.
    Show(m, {M::PageTitle, M::MetaInformation, M::Sep1, M::TextColors, M::Background, M::Sep2}, false);
    Show(m, {M::SpecialEffects, M::Sep10, M::Delete, M::Sep3, M::AlignLeft, M::AlignCenter, M::AlignRight, M::Sep6,
             M::Replicate, M::Sep8, M::ViewHtmlSource, M::Sep11});
    return m;
  }
  // Only a group or an empty spot gets this far, because one area has returned above. So `d > 0`
  // below means a group, and for an empty spot the unfinished caption does no harm since Delete
  // stays hidden.
  const std::string name = d > 1 ? "group." : "";
  if (d > 1) Show(m, {M::PageTitle, M::MetaInformation, M::Sep1, M::TextColors, M::Background, M::Sep2}, false);
  m.DeleteCaption = "&Delete this " + name;
  Show(m, {M::Delete, M::SpecialEffects, M::Sep10, M::Sep3}, d > 0);
  if (d > 1) Show(m, {M::GroupAlign, M::Sep6});
  return m;
}

std::string_view MenuHint(MenuItem item) {
  switch (item) {
    case MenuItem::SpecialEffects: return "Give the area a border or a drop shadow.";
    case MenuItem::PageTitle: return "Change the page title.";
    case MenuItem::MetaInformation: return "Change the page's meta information.";
    case MenuItem::TextColors: return "Colours of text and links.";
    case MenuItem::Background: return "Background image or colour of the page.";
    case MenuItem::Delete: return "Delete the area(s).";
    case MenuItem::ToolOptions: return "Background colour of text areas, or the form details.";
    case MenuItem::ToggleTransparency: return "Show the page background behind text areas, or not.";
    case MenuItem::ConvertToImage: return "Convert the current text area to an image.";
    case MenuItem::AlignLeft: return "Move the area to the left edge of the page.";
    case MenuItem::AlignCenter: return "Move the area to the centre of the page.";
    case MenuItem::AlignRight: return "Move the area to the right edge of the page.";
    case MenuItem::GroupAlign: return "Line up the selected areas.";
    case MenuItem::Replicate: return "Copy the area into a grid of areas.";
    case MenuItem::PageWizard: return "Start a page with the Page Wizard.";
    case MenuItem::ViewHtmlSource: return "Show the HTML of this area.";
    case MenuItem::InfoCards: return "Show an information card.";
    default: return "";
  }
}

// Here the area at the point wins and the selection is the fallback, the reverse of
// `BuildContextMenu` and `EffectTargets`. A point number out of range is treated like no area.
int PointOrFirstSelected(const DesignState& state, int areaAtPoint) {
  if (areaAtPoint >= 1 && areaAtPoint <= state.Doc().AreaCount()) return areaAtPoint;
  const std::vector<int> selected = state.SelectedAreas();
  return selected.empty() ? 0 : selected.front();
}

// ---- delete -----------------------------------------------------------------------------

std::vector<core::Rect> DeleteAreas(DesignState& state, core::Prompter& prompter, const core::Settings& settings,
                                    int areaAtPoint) {
  core::Document& doc = state.Doc();
  const int selected = state.SelectedCount();
  if (selected == 0 && (areaAtPoint < 1 || areaAtPoint > doc.AreaCount())) return {};
  // Turning the confirmation off spares the question for a single area only; a group of two or
  // more is asked about regardless of the setting.
  const bool quiet = selected <= 1 && !settings.ConfirmDel();
  if (!quiet && prompter.AskYesNo(kDeleteQuestion, core::kAppTitle, core::MessageKind::Warning) != core::Answer::Yes)
    return {};
  std::vector<core::Rect> gone;
  auto remove = [&](int n) {
    const core::area& a = doc.Area(n);
    // The rectangle must be taken before the deletion, because afterwards the number belongs to
    // the next area or to none.
    gone.push_back(WithShadowAllowance(a, GrowRect(a.Bounds(), 2)));
    doc.DeleteArea(n);
  };
  if (selected == 0) remove(areaAtPoint);
  // Later areas move down after a deletion, so the same number is looked at again.
  for (int n = 1; n <= doc.AreaCount();) {
    if (!state.IsSelected(n)) {
      ++n;
      continue;
    }
    remove(n);
  }
  doc.ClearUndo();
  return gone;
}

// ---- align to the page ------------------------------------------------------------------

core::Rect PageAlignedRect(const core::Rect& r, PageAlignment how, int32_t canvasWidth) {
  const int32_t w = r.Right - r.Left;
  core::Rect n = r;
  switch (how) {
    case PageAlignment::Left:
      n.Left = 9;
      n.Right = 9 + w;
      break;
    case PageAlignment::Center: {
      // Half the width, rounded up, goes to each side of the middle. On a canvas of 640, a width
      // of 100 gives 270 to 370; a width of 101 gives c = 51 and 269 to 371, one wider than
      // before.
      const int32_t c = (w + 1) / 2;
      const int32_t m = canvasWidth / 2;
      n.Left = m - c;
      n.Right = m + c;
      // An area too wide to be centred starts at the left limit instead and may pass the right end
      // of the canvas: width 640 on a canvas of 640 gives 9 to 649.
      if (m - c < 9) {
        n.Left = 9;
        n.Right = 2 * c + 9;
      }
      break;
    }
    case PageAlignment::Right:
      n.Right = canvasWidth;
      n.Left = canvasWidth - w;
      break;
  }
  return n;
}

std::string_view PageAlignCaption(PageAlignment how) {
  switch (how) {
    case PageAlignment::Left: return "Undo Align to Left";
    case PageAlignment::Center: return "Undo Align to Center";
    case PageAlignment::Right: return "Undo Align to Right";
  }
  return "";
}

// Refuses, with nothing changed, when the number is out of range or the new place would meet
// another area. An area that already stands in place still has its alignment stored.
std::optional<AreaMove> AlignToPage(core::Document& doc, int n, PageAlignment how, int32_t canvasWidth) {
  if (n < 1 || n > doc.AreaCount()) return std::nullopt;
  const core::area& a = doc.Area(n);
  const core::Rect to = PageAlignedRect(a.Bounds(), how, canvasWidth);
  if (AreaAt(doc, to, n) != 0) return std::nullopt;
  // Built before anything is stored, so it keeps the old place, with room for a shadow, next to
  // the new one.
  const AreaMove move{n, WithShadowAllowance(a, GrowRect(a.Bounds(), 1)), to};
  // Stored codes: 0 left, 1 right, 2 centre; they do not follow the left, centre, right order of
  // the cases elsewhere.
  const uint8_t align = how == PageAlignment::Left ? 0 : how == PageAlignment::Right ? 1 : 2;
  doc.ModifyArea(n, [&](core::area& x) { x.PageAlign = align; }, core::ChangeFlags);
  // The undo rectangles have to be taken before `SetAreaRect`, or they would hold the new place.
  doc.TakeUndoRects(PageAlignCaption(how));
  doc.SetAreaRect(n, to);
  return move;
}

// ---- group alignment --------------------------------------------------------------------

std::string_view GroupAlignLabel(GroupAlignment how) {
  switch (how) {
    case GroupAlignment::LeftMost: return "Align to left-most edge";
    case GroupAlignment::RightMost: return "Align to right-most edge";
    case GroupAlignment::TopMost: return "Align to top-most edge";
    case GroupAlignment::BottomMost: return "Align to bottom-most edge";
    case GroupAlignment::CentersVertically: return "Align centers vertically";
    case GroupAlignment::CentersHorizontally: return "Align centers horizontally";
  }
  return "";
}

std::string_view GroupAlignCaption(GroupAlignment how) {
  switch (how) {
    case GroupAlignment::LeftMost: return "Undo Align to Left";
    case GroupAlignment::RightMost: return "Undo Align to Right";
    case GroupAlignment::TopMost: return "Undo Align to Top";
    case GroupAlignment::BottomMost: return "Undo Align to Bottom";
    case GroupAlignment::CentersVertically: return "Undo Align Centers Vertically";
    case GroupAlignment::CentersHorizontally: return "Undo Align Centers Horizontally";
  }
  return "";
}

namespace {

// Finds the one coordinate the whole group is lined up on: the outermost edge for the edge
// alignments, or the centre of a single leading area for the centre alignments.
int32_t GroupReference(const core::Document& doc, const std::vector<int>& selected, GroupAlignment how) {
  int32_t ref = 0;
  bool first = true;
  // The first area sets the reference whatever `better` says; otherwise the starting 0 would win
  // each left-most or top-most comparison. Left edges 40, 25 and 60 give 40, then 25, and stay at
  // 25.
  auto take = [&](int32_t v, bool better) {
    if (first || better) ref = v;
    first = false;
  };
  int topMost = 0, leftMost = 0;
  for (int n : selected) {
    const core::area& a = doc.Area(n);
    switch (how) {
      case GroupAlignment::LeftMost: take(a.Left, a.Left < ref); break;
      case GroupAlignment::RightMost: take(a.Right, a.Right > ref); break;
      case GroupAlignment::TopMost: take(a.Top, a.Top < ref); break;
      case GroupAlignment::BottomMost: take(a.Bottom, a.Bottom > ref); break;
      // The leader for a common vertical line is the top-most area, not an average of the group;
      // on equal tops the one listed first is kept.
      case GroupAlignment::CentersVertically:
        if (topMost == 0 || a.Top < doc.Area(topMost).Top) topMost = n;
        break;
      case GroupAlignment::CentersHorizontally:
        if (leftMost == 0 || a.Left < doc.Area(leftMost).Left) leftMost = n;
        break;
    }
  }
  if (topMost > 0) {
    const core::area& a = doc.Area(topMost);
    return a.Left + (a.Right - a.Left) / 2;
  }
  if (leftMost > 0) {
    const core::area& a = doc.Area(leftMost);
    return a.Top + (a.Bottom - a.Top) / 2;
  }
  return ref;
}

// Moves the rectangle along one axis and keeps its size. The centre is rounded just as in
// `GroupReference`, so the leading area gets an offset of 0 and stays where it is.
core::Rect GroupAligned(const core::Rect& r, GroupAlignment how, int32_t ref) {
  switch (how) {
    case GroupAlignment::LeftMost: return OffsetRect(r, ref - r.Left, 0);
    case GroupAlignment::RightMost: return OffsetRect(r, ref - r.Right, 0);
    case GroupAlignment::TopMost: return OffsetRect(r, 0, ref - r.Top);
    case GroupAlignment::BottomMost: return OffsetRect(r, 0, ref - r.Bottom);
    case GroupAlignment::CentersVertically: return OffsetRect(r, ref - (r.Left + (r.Right - r.Left) / 2), 0);
    case GroupAlignment::CentersHorizontally: return OffsetRect(r, 0, ref - (r.Top + (r.Bottom - r.Top) / 2));
  }
  return r;
}

}  // namespace

// Moves the areas one after another, each tested against the places the others have at that
// moment. The order of `selected` can therefore decide who gets a contested spot; an area that
// cannot move is passed over and the rest go on.
std::vector<AreaMove> AlignGroup(core::Document& doc, const std::vector<int>& selected, GroupAlignment how) {
  std::vector<int> areas;
  for (int n : selected)
    if (n >= 1 && n <= doc.AreaCount()) areas.push_back(n);
  if (areas.empty()) return {};
  // Fixed once before the first move, so that moved areas cannot shift the line the others are
  // aligned to.
  const int32_t ref = GroupReference(doc, areas, how);
  // Taken without a caption before the loop; the caption is set only once an area has really
  // moved.
  doc.TakeUndoRects({});
  std::vector<AreaMove> moves;
  for (int n : areas) {
    const core::area& a = doc.Area(n);
    const core::Rect to = GroupAligned(a.Bounds(), how, ref);
    if (to == a.Bounds()) continue;
    // Only centring can push an area past the left or top limit. The edge alignments go to an edge
    // the group already has, or move areas right or down.
    if (how == GroupAlignment::CentersVertically && to.Left <= 8) continue;
    if (how == GroupAlignment::CentersHorizontally && to.Top <= 13) continue;
    if (AreaAt(doc, to, n) != 0) continue;
    moves.push_back({n, WithShadowAllowance(a, GrowRect(a.Bounds(), 1)), to});
    doc.SetAreaRect(n, to);
    doc.SetUndoRectsCaption(GroupAlignCaption(how));
  }
  return moves;
}

// ---- replication ------------------------------------------------------------------------

core::Result<ReplicationOptions> ReadReplicationFields(const ReplicationFields& fields, ReplicationOptions base) {
  struct Field {
    const std::string& text;
    int* target;
    int low;
    const char* label;
  };
  const Field all[] = {{fields.Columns, &base.Columns, 1, "Horizontal (Cols)"},
                       {fields.Spacing, &base.Spacing, 0, "Horizontal spacing"},
                       {fields.Rows, &base.Rows, 1, "Vertical (Rows)"},
                       {fields.RowSpacing, &base.RowSpacing, 0, "Vertical spacing"}};
  for (const Field& f : all) {
    const std::optional<int32_t> v = core::ParseInt32(core::Trim(f.text));
    // Columns and rows start at 1, the spacings at 0, and each ends at 999; text that yields no
    // number is refused in the same way.
    if (!v || *v < f.low || *v > 999)
      return core::Error{core::ErrorCode::InvalidArgument, "",
                         std::string(f.label) + " must be a number from " + std::to_string(f.low) + " to 999."};
    *f.target = *v;
  }
  return base;
}

std::string ReplicationSizeLabel(const core::Rect& r) {
  // Both edge pixels count, hence the + 1: Left 10 and Right 109 show as 100.
  return "* Selected object size (w X h) : " + std::to_string(r.Right - r.Left + 1) + " x " +
         std::to_string(r.Bottom - r.Top + 1) + " pixels.";
}

// Lists the places of the copies row by row, without looking at the document. Rows count from 1
// and columns from 0, so row 1, column 0 is the source itself and is left out.
std::vector<ReplicationCell> ReplicationCells(const core::Rect& source, const ReplicationOptions& options) {
  std::vector<ReplicationCell> cells;
  const int32_t stepX = options.Spacing + source.Width();
  const int32_t stepY = options.RowSpacing + source.Height();
  for (int row = 1; row <= options.Rows; ++row) {
    // With `OnlyAxes`, the rows below the first keep just their first column: 3 columns by 3 rows
    // give 4 copies in an L shape instead of 8.
    const int columns = row > 1 && options.OnlyAxes ? 1 : options.Columns;
    for (int col = 0; col < columns; ++col) {
      if (row == 1 && col == 0) continue;
      cells.push_back({OffsetRect(source, col * stepX, (row - 1) * stepY), row, col});
    }
  }
  return cells;
}

// Decides which cells can be filled but changes nothing in the document. An invalid source number
// gives an empty plan.
ReplicationPlan PlanReplication(const core::Document& doc, int source, const ReplicationOptions& options) {
  ReplicationPlan plan;
  if (source < 1 || source > doc.AreaCount()) return plan;
  for (const ReplicationCell& cell : ReplicationCells(doc.Area(source).Bounds(), options)) {
    // Cells accepted earlier are not yet areas of the document, so `AreaAt` cannot see them and
    // they need this test of their own.
    const bool meetsTaken = std::any_of(plan.Free.begin(), plan.Free.end(),
                                        [&](const ReplicationCell& t) { return t.Place.Meets(cell.Place); });
    const bool free = cell.Place.Right <= core::kMaxPageExtent && cell.Place.Bottom <= core::kMaxPageExtent &&
                      !meetsTaken && Placeable(doc, cell.Place, source);
    if (free) {
      plan.Free.push_back(cell);
      continue;
    }
    // With `AbandonAll` one blocked cell empties the whole plan; without it, only that cell is
    // skipped.
    if (options.AbandonAll) {
      plan.Free.clear();
      plan.Abandoned = true;
      return plan;
    }
  }
  // The cells stay listed even when they exceed the area limit, so users of the plan must look at
  // this flag, as the preview and `Replicate` do.
  plan.TooMany = doc.AreaCount() + static_cast<int>(plan.Free.size()) > core::MaxAreas;
  return plan;
}

// Appends one placeholder per free cell and returns the number of the first, or 0 if none was
// added. `RemoveReplicationPreview` deletes from that number to the end, so nothing else may be
// appended in between. A plan made while the preview stands would find its cells taken.
int AddReplicationPreview(core::Document& doc, int source, const ReplicationPlan& plan) {
  if (plan.TooMany || plan.Free.empty()) return 0;
  int first = 0;
  for (const ReplicationCell& cell : plan.Free) {
    core::area preview = doc.Area(source);
    preview.SetBounds(cell.Place);
    // The placeholder is a copy of the source turned into a rule with an empty payload, so it
    // carries none of the source's content.
    preview.Kind = core::KindRule;
    preview.SubKind = 0;
    preview.Payload.clear();
    preview.KindFlag1 = 1;
    const core::Result<int> added = doc.AppendArea(preview);
    // A failed append ends the preview early, but `first` is still returned so that the
    // placeholders already added can be removed.
    if (!added) break;
    if (first == 0) first = *added;
  }
  return first;
}

void RemoveReplicationPreview(core::Document& doc, int first) {
  if (first < 1) return;
  while (doc.AreaCount() >= first) doc.DeleteArea(doc.AreaCount());
}

// Copies an area with everything attached to it: its link records, its paragraph records and its
// runtime data. It fails only when the area itself cannot be appended; if a link or paragraph
// record is refused, the copy stays with the records it has so far.
std::optional<int> CopyArea(core::Document& doc, int source, const core::Rect& r) {
  core::area copy = doc.Area(source);
  copy.SetBounds(r);
  const core::Result<int> added = doc.AppendArea(copy);
  if (!added) return std::nullopt;
  const int n = *added;
  // Counted before the loop, which appends to the same table, so the new records are not visited.
  const int links = doc.LinkCount();
  for (int i = 1; i <= links; ++i) {
    if (doc.Link(i).Area != source) continue;
    core::link_type l = doc.Link(i);
    l.Area = static_cast<uint8_t>(n);
    if (!doc.AppendLink(l)) break;
  }
  const int paras = doc.ParaInfoCount();
  for (int i = 1; i <= paras; ++i) {
    if (doc.ParaInfo(i).Area != source) continue;
    core::parainfo_type p = doc.ParaInfo(i);
    p.Area = static_cast<uint8_t>(n);
    if (!doc.AppendParaInfo(p)) break;
  }
  doc.Runtime(n) = doc.Runtime(source);
  return n;
}

// Fills the plan's cells with full copies and returns their numbers. The undo is cleared even when
// the plan is then refused. If a copy cannot be appended, the earlier ones are kept.
std::vector<int> Replicate(core::Document& doc, int source, const ReplicationPlan& plan,
                           const ReplicationOptions& options) {
  doc.ClearUndo();
  std::vector<int> copies;
  if (plan.TooMany || plan.Abandoned || source < 1 || source > doc.AreaCount()) return copies;
  const bool text = doc.Area(source).IsText();
  auto paint = [&](int n, int row, int col) {
    if (!text) return;
    // The row colour is tested last and so overrules the column colour in the corner cell, row 1
    // and column 0. Areas other than text keep their colour.
    std::optional<core::Color> colour;
    if (col == 0 && options.FirstColColor) colour = options.FirstColColor;
    if (row == 1 && options.FirstRowColor) colour = options.FirstRowColor;
    if (colour) doc.ModifyArea(n, [&](core::area& a) { a.BackColor = *colour; }, core::ChangeColor);
  };
  for (const ReplicationCell& cell : plan.Free) {
    const std::optional<int> n = CopyArea(doc, source, cell.Place);
    if (!n) break;
    copies.push_back(*n);
    paint(*n, cell.Row, cell.Column);
  }
  // The source is the corner cell and is painted last; painted earlier, its new colour would be
  // inherited by every copy, including those outside the first row and column.
  paint(source, 1, 0);
  return copies;
}

// ---- special effects --------------------------------------------------------------------

int EffectCodeOf(const EffectChoice& choice) {
  if (choice.Border && choice.Shadow) return choice.Thick ? core::EffectThickBorderShadow : core::EffectThinBorderShadow;
  if (choice.Shadow) return core::EffectShadow;
  if (choice.Border) return choice.Thick ? core::EffectThickBorder : core::EffectThinBorder;
  return core::EffectNone;
}

EffectChoice EffectChoiceOf(const core::area& a) {
  const int code = a.EffectCodeValue();
  EffectChoice c;
  // Codes as read here: 2 thin border, 3 shadow, 4 thin border with shadow, 5 thick border, 6
  // thick border with shadow. Lower codes leave all three flags off.
  c.Border = code == 2 || code == 4 || code == 5 || code == 6;
  c.Shadow = code == 3 || code == 4 || code == 6;
  c.Thick = code > 4;
  c.BorderColor = a.BorderColor();
  return c;
}

// The selection is used when there is one, and the area at the point only when nothing is
// selected.
std::vector<int> EffectTargets(const DesignState& state, int areaAtPoint) {
  std::vector<int> targets = state.SelectedAreas();
  if (targets.empty() && areaAtPoint >= 1 && areaAtPoint <= state.Doc().AreaCount()) targets.push_back(areaAtPoint);
  return targets;
}

EffectsResult ApplyEffects(core::Document& doc, const std::vector<int>& targets, const EffectChoice& choice) {
  EffectsResult result;
  const int code = EffectCodeOf(choice);
  for (int n : targets) {
    if (n < 1 || n > doc.AreaCount()) continue;
    // Read before the change, so that the place of a shadow that is being removed is repainted
    // too.
    const bool hadShadow = EffectHasShadow(doc.Area(n).EffectCodeValue());
    doc.ModifyArea(n, [&](core::area& a) { a.SetEffects(choice.BorderColor, code); }, core::ChangeEffects);
    const core::area& a = doc.Area(n);
    core::Rect place = GrowRect(a.Bounds(), 2);
    if (hadShadow || EffectHasShadow(code)) place = ExtendRect(place, 18, 18);
    result.Repaint.push_back(place);
    const bool canBeTransparent =
        a.IsText() || (a.Kind == core::KindForm && (a.SubKind == core::FormRadio || a.SubKind == core::FormCheck));
    // A border or shadow ends transparency: a non-zero `KindFlag1` is cleared and the area
    // reported, for text areas, radio buttons and check boxes alike.
    if (code > 1 && canBeTransparent && a.KindFlag1 != 0) {
      doc.ModifyArea(n, [](core::area& x) { x.KindFlag1 = 0; }, core::ChangeFlags);
      result.LostTransparency.push_back(n);
    }
  }
  return result;
}

// ---- transparency and background colour -------------------------------------------------

std::vector<int> ToggleTransparency(core::Document& doc, const DesignState& state, int areaAtPoint) {
  std::vector<int> targets = EffectTargets(state, areaAtPoint);
  std::vector<int> changed;
  for (int n : targets) {
    if (!doc.Area(n).IsText()) continue;
    // Each area flips its own state, so a mixed group swaps instead of becoming uniform.
    doc.SetTransparent(n, core::KindText, doc.Area(n).KindFlag1 == 0);
    changed.push_back(n);
  }
  return changed;
}

// Unlike in `EffectTargets`, `area` is coloured in addition to the selection, and only once if it
// is part of it. The kind is not tested here, so the caller must pass suitable areas.
void ApplyTextBackground(core::Document& doc, const DesignState& state, int area, core::Color colour) {
  doc.TakeUndoColors(kTextBackgroundCaption);
  std::vector<int> targets = state.SelectedAreas();
  if (area >= 1 && area <= doc.AreaCount() && std::find(targets.begin(), targets.end(), area) == targets.end())
    targets.push_back(area);
  for (int n : targets) doc.ModifyArea(n, [&](core::area& a) { a.BackColor = colour; }, core::ChangeColor);
}

// ---- page background colour -------------------------------------------------------------

bool SetPageColour(core::Document& doc, core::Color colour, core::Color buttonFace, bool allAreas) {
  // An unchanged page colour ends it here, before the undo and the areas are touched, even with
  // `allAreas`.
  if (doc.Page().BackgroundColor == colour) return false;
  doc.TakeUndoColors(kPageColourCaption);
  doc.SetBackgroundColor(colour);
  for (int n = 1; n <= doc.AreaCount(); ++n) {
    const core::area& a = doc.Area(n);
    std::optional<core::Color> c;
    // Custom HTML is a text area but is coloured like the objects here. Other text areas follow
    // the page colour only with `allAreas`, which also overrides the button colour; embedded
    // objects keep theirs in either case.
    const bool plainObject = a.Kind == core::KindImage || a.Kind == core::KindRule || a.Kind == core::KindForm ||
                             a.Kind == core::KindTarget || a.IsCustomHTML();
    if (plainObject) c = buttonFace;
    if (allAreas && a.Kind != core::KindEmbed) c = colour;
    if (c && *c != a.BackColor) doc.ModifyArea(n, [&](core::area& x) { x.BackColor = *c; }, core::ChangeColor);
  }
  return true;
}

}  // namespace corvina::design
