/*
 * Keeps the tables of the open page in step and reports what happens to them. The area number is
 * the shared key: run-time slots, undo entries, links and paragraph records all refer to it, so
 * deleting an area has to renumber each of them. An edit typically changes the record, calls
 * MarkChanged and then sends its own event through Notify, so observers read the new state. Some
 * setters, such as SetTitleRaw and SetPageRecord, leave the changed flag alone. Loading goes
 * through ReplaceContents, which resets everything first.
 */
#include "core/Document.h"

#include <algorithm>
#include <cassert>

#include "core/Prompter.h"
#include "core/Strings.h"

namespace corvina::core {

namespace {
// Link text passes through here on its way into the table, which keeps it within MaxLinkText; a
// shorter text comes back whole because substr limits the count to what is there.
std::string CutLinkText(std::string_view s) { return std::string(s.substr(0, MaxLinkText)); }
}  // namespace

Document::Document() {
  m_links[0].Start = -1;
  m_links[0].End = -1;
  m_para[0].Style = NumArabic;
  // The table is constructed with a text area as its empty record, so slot 0 must be given the
  // page record's kind separately.
  m_areas[0].Kind = KindPageRecord;
}

void Document::AddObserver(DocumentObserver* observer) {
  // Registering the same pointer twice has no effect, so an observer hears each event once. The
  // pointer is not owned and must be removed before the observer is destroyed.
  if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
    m_observers.push_back(observer);
}

void Document::RemoveObserver(DocumentObserver* observer) {
  // Notify walks a copy of this list, so an observer removed in the middle of a round may still be
  // called until that round ends.
  m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

// ---- reset ------------------------------------------------------------------------------

void Document::ResetDocument() {
  for (auto& runtime : m_runtime) runtime = AreaRuntime{};
  // The page record loses its meta text; the generation switches stay (New clears Level 2).
  m_areas.Clear();
  m_areas[0].Payload.clear();
  m_areas[0].Kind = KindPageRecord;
  m_links[0].Start = -1;
  m_links[0].End = -1;
  m_links[0].Text.clear();
  m_links.Clear();
  m_para.Clear();
  // Entry 0 has to be the default font, since UsedFontIndex falls back to index 0 when the table
  // is full.
  m_usedFonts.assign(1, m_page.DefaultFontName.empty() ? "Times New Roman" : m_page.DefaultFontName);
  m_page.BackgroundImage.clear();
  // Assigned directly because SetTitle would mark the document changed and notify observers
  // halfway through the reset.
  m_page.Title = "Untitled Page";
  m_fileName.clear();
  m_changed = false;
  m_undo.Clear();
  // Sent last, when all fields are already empty. Each observer gets its three events in a row
  // before the next observer is told.
  Notify([](DocumentObserver& o) {
    o.DocumentReset();
    o.ChangedFlagChanged();
    o.UndoChanged();
  });
}

DocumentContents Document::Contents() const {
  // Slot 0 of each table travels in a field of its own beside the numbered records. The file name,
  // undo snapshot, used fonts and run-time state are not part of the copy.
  DocumentContents c;
  c.Page = m_page;
  c.PageRecord = m_areas[0];
  c.FormRecord = m_links[0];
  c.ParaHeader = m_para[0];
  c.Areas = m_areas.Records();
  c.Links = m_links.Records();
  c.ParaInfo = m_para.Records();
  return c;
}

void Document::ReplaceContents(DocumentContents contents) {
  // Saved first because the whole page structure is overwritten below, and the default font must
  // outlast the load.
  const std::string defaultFont = m_page.DefaultFontName;
  ResetDocument();
  m_page = std::move(contents.Page);
  m_page.DefaultFontName = defaultFont;
  m_areas[0] = std::move(contents.PageRecord);
  m_links[0] = std::move(contents.FormRecord);
  m_links[0].Text = CutLinkText(m_links[0].Text);
  m_para[0] = contents.ParaHeader;
  // The cut comes before Assign, which takes the records as they are.
  for (link_type& l : contents.Links) l.Text = CutLinkText(l.Text);
  m_areas.Assign(std::move(contents.Areas));
  m_links.Assign(std::move(contents.Links));
  m_para.Assign(std::move(contents.ParaInfo));
  // Run-time slots are rebuilt only after Assign, as the count then gives the areas really taken.
  for (int n = 1; n <= m_areas.Count(); ++n) {
    m_runtime[n] = AreaRuntime{};
    if (m_areas[n].IsRichText()) m_runtime[n].CharFormats = CharFormatTable{};
    // With the loaded bounds as its baseline, the snapshot shows no difference for an area that
    // has not moved.
    m_undo.Rects[n] = m_areas[n].Bounds();
  }
  Notify([](DocumentObserver& o) {
    o.DocumentLoaded();
    o.PageChanged(PageChange::Colors);
    o.PageChanged(PageChange::Size);
    o.PageChanged(PageChange::Title);
    o.PageChanged(PageChange::BackgroundImage);
    o.PageChanged(PageChange::Meta);
    o.PageChanged(PageChange::Switches);
  });
}

// ---- page properties --------------------------------------------------------------------

#define CORVINA_SET_PAGE_COLOR(Name, Field)                              \
  void Document::Name(Color c) {                                         \
    m_page.Field = c;                                                    \
    MarkChanged();                                                       \
    Notify([](DocumentObserver& o) { o.PageChanged(PageChange::Colors); }); \
  }
// Each of these lines expands to a setter that stores the colour, marks the change and reports
// PageChange::Colors. The event does not say which of the colours changed, so viewers have to
// reread them.
CORVINA_SET_PAGE_COLOR(SetLinkColor, LinkColor)
CORVINA_SET_PAGE_COLOR(SetActiveLinkColor, ActiveLinkColor)
CORVINA_SET_PAGE_COLOR(SetVisitedLinkColor, VisitedLinkColor)
CORVINA_SET_PAGE_COLOR(SetTextColor, TextColor)
CORVINA_SET_PAGE_COLOR(SetBackgroundColor, BackgroundColor)
#undef CORVINA_SET_PAGE_COLOR

void Document::SetBackgroundImage(std::string_view path) {
  // The path takes up room in the title string, but an existing title is measured against it only
  // when SetTitle next runs.
  m_page.BackgroundImage = std::string(path);
  MarkChanged();
  Notify([](DocumentObserver& o) { o.PageChanged(PageChange::BackgroundImage); });
}

void Document::SetTitle(std::string_view title) {
  std::string t(title);
  const int bg = static_cast<int>(m_page.BackgroundImage.size());
  // Title, bar and path share 80 characters. With a path of 20, a title of 60 exceeds 59 and is
  // cut to 56 plus three dots, giving 59 + 1 + 20 = 80. The max stops the count from going
  // negative when the path is longer than 76.
  if (static_cast<int>(t.size()) > 79 - bg) t = t.substr(0, static_cast<size_t>(std::max(0, 76 - bg))) + "...";
  m_page.Title = std::move(t);
  MarkChanged();
  Notify([](DocumentObserver& o) { o.PageChanged(PageChange::Title); });
}

void Document::SetTitleRaw(std::string_view title) {
  // Loading must not look like an edit, so MarkChanged is not called here.
  m_page.Title = std::string(title);
  Notify([](DocumentObserver& o) { o.PageChanged(PageChange::Title); });
}

// Reports the new size but leaves the changed flag as it is; the two setters below pass through
// here with the other dimension unchanged.
void Document::SetPageSize(int32_t width, int32_t height) {
  m_page.PageWidth = width;
  m_page.PageHeight = height;
  Notify([](DocumentObserver& o) { o.PageChanged(PageChange::Size); });
}
void Document::SetPageHeight(int32_t height) { SetPageSize(m_page.PageWidth, height); }
void Document::SetPageWidth(int32_t width) { SetPageSize(width, m_page.PageHeight); }

void Document::SetDefaultFontName(std::string_view name) {
  m_page.DefaultFontName = std::string(name);
  Notify([](DocumentObserver& o) { o.PageChanged(PageChange::Fonts); });
}

std::string Document::TitleString() const {
  std::string s = m_page.Title + "|" + m_page.BackgroundImage;
  if (s.size() > 80) s.resize(80);
  return s;
}

// ---- page record ------------------------------------------------------------------------

void Document::SetPageRecord(const area& record) {
  // The record holds both the meta text and the switches, so replacing it calls for both events.
  m_areas[0] = record;
  Notify([](DocumentObserver& o) {
    o.PageChanged(PageChange::Meta);
    o.PageChanged(PageChange::Switches);
  });
}

void Document::SetMeta(const MetaInfo& meta) {
  auto seconds = ParseInt(meta.RefreshSeconds);
  // Negative seconds also fall back to 999, which keeps the number within three digits.
  const int s = (!seconds || *seconds < 0 || *seconds > 999) ? 999 : static_cast<int>(*seconds);
  // The seconds are padded to three digits because Meta splits the field at that width: 5 with
  // next.htm is stored as 005next.htm.
  m_areas[0].Payload = JoinBar({meta.Author, meta.Keywords, meta.Other,
                                Format("%.3d", s) + meta.RefreshUrl, meta.Description});
  m_areas[0].Kind = KindPageRecord;
  MarkChanged();
  Notify([](DocumentObserver& o) { o.PageChanged(PageChange::Meta); });
}

MetaInfo Document::Meta() const {
  const std::string& p = m_areas[0].Payload;
  MetaInfo m;
  m.Author = BarField(p, 1);
  m.Keywords = BarField(p, 2);
  m.Other = BarField(p, 3);
  const std::string refresh = BarField(p, 4);
  m.RefreshSeconds = refresh.substr(0, 3);
  // The size test is needed because substr throws when its start lies beyond the end, as it would
  // for a field of fewer than three characters.
  m.RefreshUrl = refresh.size() > 3 ? refresh.substr(3) : std::string();
  if (m.RefreshSeconds.empty()) m.RefreshSeconds = "999";
  m.Description = BarField(p, 5);
  return m;
}

void Document::SetDisableLevel2(bool on) {
  m_areas[0].KindFlag1 = on ? 1 : 0;
  // Turning Level 2 back on does not bring error control back; it has to be set again.
  if (on) m_areas[0].KindFlag2 = 0;
  MarkChanged();
  Notify([](DocumentObserver& o) { o.PageChanged(PageChange::Switches); });
}

bool Document::SetErrorControl(bool on) {
  // Refused before anything is touched, so there is no event and no changed flag. Together with
  // SetDisableLevel2 this keeps the two switches from being on at once.
  if (on && DisableLevel2()) return false;
  m_areas[0].KindFlag2 = on ? 1 : 0;
  MarkChanged();
  Notify([](DocumentObserver& o) { o.PageChanged(PageChange::Switches); });
  return true;
}

// ---- areas ------------------------------------------------------------------------------

const area& Document::Area(int n) const { return m_areas[n]; }

area& Document::MutableArea(int n) { return m_areas[n]; }

// A number out of range reaches the nearest end slot instead of failing: -3 gives slot 0, the page
// record's.
AreaRuntime& Document::Runtime(int n) { return m_runtime[static_cast<size_t>(std::clamp(n, 0, MaxAreas))]; }
const AreaRuntime& Document::Runtime(int n) const {
  return m_runtime[static_cast<size_t>(std::clamp(n, 0, MaxAreas))];
}

Result<int> Document::AddArea(const Rect& r, uint8_t kind, uint8_t subKind) {
  area a;
  a.SetBounds(r);
  a.BackColor = m_page.BackgroundColor;
  a.Kind = kind;
  a.SubKind = subKind;
  // SetTransparent writes this same field, so rules and custom HTML areas start with it on and
  // other areas with it off.
  a.KindFlag1 = (kind == KindRule || (kind == KindText && subKind == SubCustomHTML)) ? 1 : 0;
  a.EditLock = kReal48One;
  a.Effects = kReal48One;
  return AppendArea(a);
}

Result<int> Document::AppendArea(const area& record) {
  const auto appended = m_areas.Append(record);
  // A full table returns here, before the run-time slot, the snapshot or the changed flag is
  // touched.
  if (!appended) return MakeError(ErrorCode::Capacity, {}, std::string(kCapacityAreas));
  const int n = *appended;
  m_runtime[n] = AreaRuntime{};
  if (record.IsRichText()) m_runtime[n].CharFormats = CharFormatTable{};
  // Undo walks all areas in use, including those added after the snapshot. Storing the area's own
  // bounds makes a rectangle undo leave it in place.
  m_undo.Rects[n] = record.Bounds();
  MarkChanged();
  Notify([n](DocumentObserver& o) { o.AreaAdded(n); });
  return n;
}

void Document::DeleteArea(int n) {
  if (!m_areas.InUse(n)) return;
  // Links and paragraph records of n go; those of later areas are renumbered.
  m_links.RemoveIf([n](const link_type& l) { return l.Area == n; });
  // Deleting area 2 turns a link of area 3 into one of area 2. The value 255 is left as it stands
  // and not counted down.
  for (int i = 1; i <= m_links.Count(); ++i)
    if (m_links[i].Area > n && m_links[i].Area != 255) --m_links[i].Area;
  m_para.RemoveIf([n](const parainfo_type& p) { return p.Area == n; });
  for (int i = 1; i <= m_para.Count(); ++i)
    if (m_para[i].Area > n && m_para[i].Area != 255) --m_para[i].Area;

  // Must run before the area itself is removed, because the loop bound and the slot cleared after
  // it use the old count. Deleting 2 of 4 moves slots 3 and 4 to 2 and 3, then empties slot 4.
  for (int i = n; i < m_areas.Count(); ++i) m_runtime[i] = std::move(m_runtime[i + 1]);
  m_runtime[m_areas.Count()] = AreaRuntime{};
  m_areas.Remove(n);
  // The snapshot is indexed by area number too; without this, Undo would give later areas their
  // neighbour's rectangle or colour.
  m_undo.RemoveSlot(n);
  MarkChanged();
  Notify([n](DocumentObserver& o) {
    o.AreaRemoved(n);
    o.LinksChanged();
    o.ParaInfoChanged();
  });
  // A round of its own: inside the notification above, the first observer would get this before
  // the others had heard of the removal.
  Notify([n](DocumentObserver& o) { o.AfterAreaRemoved(n); });
}

void Document::ModifyArea(int n, const std::function<void(area&)>& edit, unsigned what) {
  if (!m_areas.InUse(n)) return;
  // The callback edits the record in place, and `what` is passed on unchecked, so the caller must
  // name the bits that match its edit.
  edit(m_areas[n]);
  MarkChanged();
  NotifyAreaChanged(n, what);
}

void Document::SetAreaRect(int n, const Rect& r) {
  ModifyArea(n, [&](area& a) { a.SetBounds(r); }, ChangeGeometry);
}

void Document::SetAreaPayload(int n, std::string payload) {
  ModifyArea(n, [&](area& a) { a.Payload = std::move(payload); }, ChangePayload);
}

void Document::NotifyAreaChanged(int n, unsigned what) {
  Notify([n, what](DocumentObserver& o) { o.AreaChanged(n, what); });
}

void Document::SetTransparent(int n, uint8_t kind, bool value) {
  // The flag is written only for the kind the caller has in mind; a mismatch leaves the area and
  // the changed flag alone.
  if (!m_areas.InUse(n) || m_areas[n].Kind != kind) return;
  ModifyArea(n, [&](area& a) { a.KindFlag1 = value ? 1 : 0; }, ChangeFlags);
}

bool Document::MeetsAnyArea(const Rect& r, int except) const {
  // Areas count from 1, so the default `except` of 0 leaves none out.
  for (int n = 1; n <= m_areas.Count(); ++n)
    if (n != except && m_areas[n].Bounds().Meets(r)) return true;
  return false;
}

// ---- links ------------------------------------------------------------------------------

const link_type& Document::Link(int i) const { return m_links[i]; }

Result<int> Document::AddLink(int areaNumber, int32_t start, int32_t end, std::string_view url,
                              std::string_view eventCode, std::string_view targetFrame,
                              uint8_t prevStyle, Color prevColor) {
  link_type l;
  // Both bars are written even when the parts are empty, so a plain URL a.htm becomes a.htm|| and
  // the fields keep their positions.
  l.Text = std::string(url) + "|" + std::string(eventCode) + "|" + std::string(targetFrame);
  // The record stores the area number in one byte; clamping turns 300 into 255 where a bare cast
  // would wrap it to 44.
  l.Area = static_cast<uint8_t>(std::clamp(areaNumber, 0, 255));
  l.Start = start;
  l.End = end;
  l.PrevStyle = prevStyle;
  l.PrevColor = prevColor;
  return AppendLink(l);
}

Result<int> Document::AppendLink(const link_type& record) {
  link_type cut = record;
  cut.Text = CutLinkText(record.Text);
  const auto appended = m_links.Append(std::move(cut));
  if (!appended) return MakeError(ErrorCode::Capacity, {}, std::string(kCapacityLinks));
  const int i = *appended;
  MarkChanged();
  Notify([](DocumentObserver& o) { o.LinksChanged(); });
  return i;
}

void Document::SetLink(int i, const link_type& record) {
  if (!m_links.InUse(i)) return;
  m_links[i] = record;
  m_links[i].Text = CutLinkText(record.Text);
  MarkChanged();
  Notify([](DocumentObserver& o) { o.LinksChanged(); });
}

void Document::RemoveLink(int i) {
  if (!m_links.InUse(i)) return;
  m_links.Remove(i);
  MarkChanged();
  Notify([](DocumentObserver& o) { o.LinksChanged(); });
}

int Document::FindLink(int areaNumber, int32_t pos) const {
  if (!m_areas.InUse(areaNumber)) return 0;
  const bool text = m_areas[areaNumber].Kind == KindText;
  for (int i = 1; i <= m_links.Count(); ++i) {
    if (m_links[i].Area != areaNumber) continue;
    // The start is exclusive and the end inclusive: a link from 4 to 9 covers positions 5 to 9.
    // Where links overlap, the lowest record number wins.
    if (!text || (m_links[i].Start < pos && pos <= m_links[i].End)) return i;
  }
  return 0;
}

void Document::SetFormDetails(std::string_view details) {
  // Only the text of the form record changes here; its other fields stay.
  m_links[0].Text = CutLinkText(details);
  MarkChanged();
  Notify([](DocumentObserver& o) { o.LinksChanged(); });
}

// Replaces the whole form record without setting the changed flag or telling observers, unlike
// SetFormDetails.
void Document::SetFormRecord(const link_type& record) {
  m_links[0] = record;
  m_links[0].Text = CutLinkText(record.Text);
}

Status Document::SetTargetName(int n, std::string_view name, Prompter& prompter) {
  if (!m_areas.InUse(n)) return MakeError(ErrorCode::InvalidArgument, {}, "no such area");
  std::string full(name);
  // The mark is added only when missing, so both top and #top become #TOP.
  if (!StartsWith(full, "#")) full = "#" + full;
  full = ToUpper(full);
  for (int i = 1; i <= m_links.Count(); ++i) {
    if (m_links[i].Area != n && m_links[i].Text == full) {
      prompter.Tell("Target by that name already exists.", kAppTitle, MessageKind::Warning);
      // If another area already has #TOP, area 7 gets #TOP7.
      full += std::to_string(n);
      break;
    }
  }
  full = CutLinkText(full);
  // A target needs its own link record: with a full table, nothing changes.
  bool hasRecord = false;
  for (int i = 1; i <= m_links.Count(); ++i) hasRecord = hasRecord || m_links[i].Area == n;
  // Checked before the payload is written, so a refusal cannot leave an area whose name has no
  // link record.
  if (!hasRecord && m_links.Full()) return MakeError(ErrorCode::Capacity, {}, std::string(kCapacityLinks));
  m_areas[n].Payload = full;
  // The changed flag is set by SetLink or AppendLink below, one of which follows on either path.
  NotifyAreaChanged(n, ChangePayload);
  for (int i = 1; i <= m_links.Count(); ++i) {
    if (m_links[i].Area == n) {
      // Working on a copy keeps the record's other fields, such as its positions, while the text
      // is replaced.
      link_type l = m_links[i];
      l.Text = full;
      SetLink(i, l);
      return {};
    }
  }
  link_type l;
  l.Text = full;
  l.Area = static_cast<uint8_t>(n);
  auto added = AppendLink(l);
  if (!added) return added.error();
  return {};
}

// ---- paragraph records ------------------------------------------------------------------

const parainfo_type& Document::ParaInfo(int i) const { return m_para[i]; }

Result<int> Document::AppendParaInfo(const parainfo_type& record) {
  const auto appended = m_para.Append(record);
  if (!appended) return MakeError(ErrorCode::Capacity, {}, std::string(kCapacityParaInfo));
  const int i = *appended;
  MarkChanged();
  Notify([](DocumentObserver& o) { o.ParaInfoChanged(); });
  return i;
}

void Document::SetParaInfo(int i, const parainfo_type& record) {
  if (!m_para.InUse(i)) return;
  m_para[i] = record;
  MarkChanged();
  Notify([](DocumentObserver& o) { o.ParaInfoChanged(); });
}

void Document::RemoveParaInfo(int i) {
  if (!m_para.InUse(i)) return;
  m_para.Remove(i);
  MarkChanged();
  Notify([](DocumentObserver& o) { o.ParaInfoChanged(); });
}

uint8_t Document::ParaStyleAt(int areaNumber, int32_t pos) const {
  for (int i = 1; i <= m_para.Count(); ++i)
    if (m_para[i].Area == areaNumber && m_para[i].Start <= pos && pos < m_para[i].End) return m_para[i].Style;
  return 0;
}

void Document::ShiftTextPositions(int areaNumber, int32_t pos, int32_t count) {
  const auto shift = [&](int32_t& start, int32_t& end) {
    // Inserting 2 characters at 5 moves a range 5 to 9 to 7 to 11 and stretches 2 to 6 into 2 to
    // 8. A range 2 to 5 stays, since its end is not past the insertion.
    if (start >= pos) start += count;
    if (end > pos) end += count;
  };
  bool links = false, paras = false;
  for (int i = 1; i <= m_links.Count(); ++i) {
    if (m_links[i].Area != areaNumber) continue;
    shift(m_links[i].Start, m_links[i].End);
    links = true;
  }
  for (int i = 1; i <= m_para.Count(); ++i) {
    if (m_para[i].Area != areaNumber) continue;
    shift(m_para[i].Start, m_para[i].End);
    paras = true;
  }
  // Each table is reported once at most, after all its records have moved, and only if the area
  // has records in it.
  if (links) Notify([](DocumentObserver& o) { o.LinksChanged(); });
  if (paras) Notify([](DocumentObserver& o) { o.ParaInfoChanged(); });
}

// ---- used fonts -------------------------------------------------------------------------

int Document::UsedFontIndex(std::string_view name, int hint) {
  const int count = static_cast<int>(m_usedFonts.size());
  // Callers that pass the index they found last time avoid the search. A wrong or out-of-range
  // hint only costs the loop below. Names are compared exactly, including case.
  if (hint >= 0 && hint < count && m_usedFonts[hint] == name) return hint;
  for (int i = 0; i < count; ++i)
    if (m_usedFonts[i] == name) return i;
  if (count >= MaxUsedFonts) return 0;  // full: fall back to the default font
  m_usedFonts.emplace_back(name);
  return count;
}

// ---- flags, names, commands -------------------------------------------------------------

void Document::MarkChanged() {
  // Observers hear only the step from unchanged to changed, so edits can call this freely without
  // flooding them.
  if (m_changed) return;
  m_changed = true;
  Notify([](DocumentObserver& o) { o.ChangedFlagChanged(); });
}

void Document::ClearChanged() {
  if (!m_changed) return;
  m_changed = false;
  Notify([](DocumentObserver& o) { o.ChangedFlagChanged(); });
}

void Document::SetDocumentFileName(std::string_view path) { m_fileName = std::string(path); }

void Document::NotifyRead(std::string_view path, bool untitled) {
  // Observers get a view of the caller's string and must copy it if they want to keep it after the
  // call.
  Notify([&](DocumentObserver& o) { o.DocumentRead(path, untitled); });
}

void Document::NotifySaved(std::string_view path) {
  Notify([&](DocumentObserver& o) { o.DocumentSaved(path); });
}

// ---- undo -------------------------------------------------------------------------------

void Document::TakeUndoRects(std::string_view caption) {
  for (int n = 1; n <= m_areas.Count(); ++n) m_undo.Rects[n] = m_areas[n].Bounds();
  // The false marks a rectangle snapshot, which is how Undo chooses what to restore; naming one
  // kind replaces a pending step of the other.
  m_undo.Name(caption, false);
  Notify([](DocumentObserver& o) { o.UndoChanged(); });
}

void Document::TakeUndoColors(std::string_view caption) {
  // Slot 0 is free for the page background because areas start at 1.
  m_undo.Colors[0] = m_page.BackgroundColor;
  for (int n = 1; n <= m_areas.Count(); ++n) m_undo.Colors[n] = m_areas[n].BackColor;
  m_undo.Name(caption, true);
  Notify([](DocumentObserver& o) { o.UndoChanged(); });
}

void Document::SetUndoRectsCaption(std::string_view caption) {
  m_undo.Name(caption, false);
  Notify([](DocumentObserver& o) { o.UndoChanged(); });
}

void Document::Undo() {
  if (!CanUndo()) return;
  if (m_undo.IsColor) {
    m_page.BackgroundColor = m_undo.Colors[0];
    for (int n = 1; n <= m_areas.Count(); ++n) m_areas[n].BackColor = m_undo.Colors[n];
    // All colours are back in place before the first event, so an observer that redraws does not
    // see a mixture of old and new.
    Notify([](DocumentObserver& o) { o.PageChanged(PageChange::Colors); });
    for (int n = 1; n <= m_areas.Count(); ++n) NotifyAreaChanged(n, ChangeColor);
  } else {
    for (int n = 1; n <= m_areas.Count(); ++n) {
      // Areas still at their old bounds get no event, so viewers refresh only those that moved.
      if (m_areas[n].Bounds() == m_undo.Rects[n]) continue;
      m_areas[n].SetBounds(m_undo.Rects[n]);
      NotifyAreaChanged(n, ChangeGeometry);
    }
  }
  // Cleared only after the values have been read back. Undoing is itself an edit, so a document
  // saved since the snapshot counts as changed again.
  ClearUndo();
  MarkChanged();
}

void Document::ClearUndo() {
  m_undo.Clear();
  Notify([](DocumentObserver& o) { o.UndoChanged(); });
}

const Rect& Document::UndoRect(int n) const { return m_undo.Rects[static_cast<size_t>(std::clamp(n, 0, MaxAreas))]; }

}  // namespace corvina::core
