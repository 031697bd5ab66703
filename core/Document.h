#pragma once
/// The one open page document: page properties, the area table (slot 0 the page record),
/// links (record 0 the form record), paragraph numbering records, the pure run-time state of
/// text areas, the changed flag, the file name and the one-step undo snapshot.  What viewers
/// keep of it (the design surface's selection and tool, the window's caption and commands)
/// lives with them and follows the document through its observer.
///
/// Areas, links and paragraph records are numbered from 1 and stay dense.  Every insertion
/// checks its table's capacity: a full table refuses with ErrorCode::Capacity and changes
/// nothing.  Every change is reported to the observers, so viewers can keep per-area
/// companions (controls, pictures) in step.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Area.h"
#include "core/RecordTable.h"
#include "core/Result.h"
#include "core/UndoSnapshot.h"

namespace corvina::core {

/// The largest page extent (page height, area edges) the canvas and the page take.
inline constexpr int32_t kMaxPageExtent = 32766;

class Prompter;

/// What changed in an area (bits).
enum AreaChange : unsigned {
  ChangeGeometry = 1,
  ChangePayload = 2,
  ChangeColor = 4,
  ChangeFlags = 8,
  ChangeEffects = 16,
  ChangeKind = 32,
  ChangeAll = 0xFFFFFFFFu,
};

/// What changed on the page.
enum class PageChange { Colors, Title, BackgroundImage, Size, Meta, Switches, Fonts };

/// Told of every change.  All methods have empty defaults.
class DocumentObserver {
 public:
  virtual ~DocumentObserver() = default;
  /// The document was emptied (New, or the start of a load).
  virtual void DocumentReset() {}
  /// A whole document was read in; every area is new.
  virtual void DocumentLoaded() {}
  virtual void AreaAdded(int /*n*/) {}
  /// Area n was removed; the areas after it moved down by one.
  virtual void AreaRemoved(int /*n*/) {}
  /// Every observer has heard of the removal of area n.
  virtual void AfterAreaRemoved(int /*n*/) {}
  virtual void AreaChanged(int /*n*/, unsigned /*what*/) {}
  virtual void PageChanged(PageChange) {}
  virtual void LinksChanged() {}
  virtual void ParaInfoChanged() {}
  virtual void ChangedFlagChanged() {}
  virtual void UndoChanged() {}
  /// The document was read from `path`; `untitled` when it keeps no name (a template, a damaged
  /// file).
  virtual void DocumentRead(std::string_view /*path*/, bool /*untitled*/) {}
  /// The document was written to `path`, which is now its name.
  virtual void DocumentSaved(std::string_view /*path*/) {}
};

struct PageProperties {
  std::string Title = "Untitled Page";
  std::string BackgroundImage;
  Color BackgroundColor = 0xC0C0C0;  // silver
  Color TextColor = 0x000000;
  Color LinkColor = 0xFF0000;        // blue
  Color VisitedLinkColor = 0x000000;
  Color ActiveLinkColor = 0x0000FF;  // red
  int32_t PageHeight = 600;
  int32_t PageWidth = 800;
  std::string DefaultFontName = "Times New Roman";
  bool operator==(const PageProperties&) const = default;
};

/// The page meta information as the meta dialog shows it.
struct MetaInfo {
  std::string Author;
  std::string Keywords;
  std::string Other;
  std::string RefreshSeconds;  ///< the three characters before the URL ("000".."999")
  std::string RefreshUrl;
  std::string Description;
  bool operator==(const MetaInfo&) const = default;
};

/// The character format table of one text area (record k describes character k).
struct CharFormatTable {
  int TextLength = 0;  ///< the header's count
  std::vector<CharFormatRecord> Records;
  bool operator==(const CharFormatTable&) const = default;
};

/// Pure run-time state of one area (not stored in files).
struct AreaRuntime {
  bool FormatStale = true;
  std::optional<CharFormatTable> CharFormats;  ///< text areas other than custom HTML
};

/// Everything a document file holds, in table order (used to load, save and transfer).
struct DocumentContents {
  PageProperties Page;
  area PageRecord{};
  link_type FormRecord{};
  parainfo_type ParaHeader{};
  std::vector<area> Areas;
  std::vector<link_type> Links;
  std::vector<parainfo_type> ParaInfo;
  bool operator==(const DocumentContents&) const = default;
};

class Document {
 public:
  Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  void AddObserver(DocumentObserver* observer);
  void RemoveObserver(DocumentObserver* observer);

  // ---- reset ----------------------------------------------------------------------------
  /// Empties the document: no areas, links or paragraph records, title "Untitled Page",
  /// no background image, untitled, unchanged, undo cleared.  Colours and page size are kept.
  void ResetDocument();

  /// A copy of the stored part of the document.
  DocumentContents Contents() const;
  /// Resets, then takes every table from `contents` (capacities enforced), keeping the
  /// default font name; tells the observers DocumentLoaded.  The changed flag stays clear.
  void ReplaceContents(DocumentContents contents);

  // ---- page properties ------------------------------------------------------------------
  const PageProperties& Page() const { return m_page; }
  void SetLinkColor(Color c);
  void SetActiveLinkColor(Color c);
  void SetVisitedLinkColor(Color c);
  void SetTextColor(Color c);
  void SetBackgroundColor(Color c);
  void SetBackgroundImage(std::string_view path);
  /// Sets the title under the 80-character rule: a title longer than 79 minus the length of
  /// the background path is cut to 76 minus that length and "..." appended.
  void SetTitle(std::string_view title);
  /// Sets the title as given (loading; the stored string was already cut).
  void SetTitleRaw(std::string_view title);
  void SetPageSize(int32_t width, int32_t height);
  void SetPageHeight(int32_t height);
  void SetPageWidth(int32_t width);
  void SetDefaultFontName(std::string_view name);
  /// The header's title string: title, "|", background image path, cut at 80 characters.
  std::string TitleString() const;

  // ---- page record: meta information and generation switches ----------------------------
  const area& PageRecord() const { return m_areas[0]; }
  void SetPageRecord(const area& record);
  /// Stores the meta payload (author|keywords|other|%.3d seconds + URL|description) and sets
  /// the page record's kind to 0x80.  Seconds that are not a number or above 999 become 999.
  void SetMeta(const MetaInfo& meta);
  /// The stored meta information; an empty refresh time reads as "999".
  MetaInfo Meta() const;
  bool DisableLevel2() const { return m_areas[0].KindFlag1 != 0; }
  bool ErrorControl() const { return m_areas[0].KindFlag2 != 0; }
  /// Setting "Disable Level 2" clears the error-control switch.
  void SetDisableLevel2(bool on);
  /// Refused (returns false) while Level 2 is disabled.
  bool SetErrorControl(bool on);

  // ---- areas ----------------------------------------------------------------------------
  int AreaCount() const { return m_areas.Count(); }
  /// Area n (1..AreaCount()); 0 is the page record.
  const area& Area(int n) const;
  area& MutableArea(int n);  ///< raw access; call NotifyAreaChanged afterwards
  /// Appends an area with the creation defaults for the kind.
  Result<int> AddArea(const Rect& r, uint8_t kind, uint8_t subKind);
  /// Appends a record as given (drop, wizard, clone, merge, load).
  Result<int> AppendArea(const area& record);
  /// Removes area n with its links and paragraph records and renumbers the rest.
  void DeleteArea(int n);
  /// Applies `edit` to area n, marks the document changed and tells the observers.
  void ModifyArea(int n, const std::function<void(area&)>& edit, unsigned what = ChangeAll);
  void SetAreaRect(int n, const Rect& r);
  void SetAreaPayload(int n, std::string payload);
  void NotifyAreaChanged(int n, unsigned what);
  /// Sets KindFlag1 of area n when its kind equals `kind`.
  void SetTransparent(int n, uint8_t kind, bool value);
  /// True when the rectangle meets any area other than `except`.
  bool MeetsAnyArea(const Rect& r, int except = 0) const;

  AreaRuntime& Runtime(int n);
  const AreaRuntime& Runtime(int n) const;

  // ---- links ----------------------------------------------------------------------------
  int LinkCount() const { return m_links.Count(); }
  /// Link record i (1..LinkCount()); 0 is the form record.
  const link_type& Link(int i) const;
  /// Appends a link: text URL|event|frame (cut to 255 characters).
  Result<int> AddLink(int areaNumber, int32_t start, int32_t end, std::string_view url,
                      std::string_view eventCode, std::string_view targetFrame, uint8_t prevStyle,
                      Color prevColor);
  /// Appends a record as given (its text cut to 255 characters).
  Result<int> AppendLink(const link_type& record);
  void SetLink(int i, const link_type& record);
  /// Removes link i; later records move down.
  void RemoveLink(int i);
  /// The first link of the area covering 1-based position `pos` (start < pos <= end); for an
  /// area that is not a text area, its first link whatever the position.  0 when none.
  int FindLink(int areaNumber, int32_t pos) const;
  /// The form details: method|URL|form name|event code.
  const std::string& FormDetails() const { return m_links[0].Text; }
  void SetFormDetails(std::string_view details);
  /// Record 0 as held in memory (its offsets past the string are written as they stand).
  void SetFormRecord(const link_type& record);
  /// Colour of links on the page changes recolour linked text: the viewers are told.

  // ---- targets ----------------------------------------------------------------------------
  /// Names target area n: "#" in front, upper case, made unique against the link records
  /// of other areas (warning "Target by that name already exists." and the area number
  /// appended); then the area's own link record is updated or appended.
  Status SetTargetName(int n, std::string_view name, Prompter& prompter);

  // ---- paragraph records ----------------------------------------------------------------
  int ParaInfoCount() const { return m_para.Count(); }
  const parainfo_type& ParaInfo(int i) const;
  Result<int> AppendParaInfo(const parainfo_type& record);
  void SetParaInfo(int i, const parainfo_type& record);
  void RemoveParaInfo(int i);
  /// The numbering style of the record of `areaNumber` whose range holds `pos` (start <=
  /// pos < end), or 0 when none.
  uint8_t ParaStyleAt(int areaNumber, int32_t pos) const;
  /// The text of area `areaNumber` grew by `count` characters at 0-based position `pos`:
  /// link and paragraph-record starts at or after `pos` and ends after it move by `count`.
  /// Not an edit of its own (normalising a text before generating), so the changed flag
  /// stays as it is; the observers are told.
  void ShiftTextPositions(int areaNumber, int32_t pos, int32_t count);

  // ---- used-font table ------------------------------------------------------------------
  const std::vector<std::string>& UsedFonts() const { return m_usedFonts; }
  /// The index of a font name, with a position hint; a missing name is appended.  When the
  /// table is full, 0 (the default font) is returned.
  int UsedFontIndex(std::string_view name, int hint = 0);

  // ---- changed flag, file name ---------------------------------------------------------
  bool DocumentChanged() const { return m_changed; }
  void MarkChanged();
  void ClearChanged();
  const std::string& DocumentFileName() const { return m_fileName; }
  void SetDocumentFileName(std::string_view path);
  /// Tells the observers that the document was read from `path` / written to `path`.
  void NotifyRead(std::string_view path, bool untitled);
  void NotifySaved(std::string_view path);

  // ---- undo -----------------------------------------------------------------------------
  /// Copies every area's rectangle into the snapshot (the press of a move or resize also
  /// uses it without a caption).
  void TakeUndoRects(std::string_view caption);
  void TakeUndoColors(std::string_view caption);
  /// Names the rectangle snapshot already taken without copying the rectangles again (a
  /// press on an area takes it without a caption; the release names the move or resize), so
  /// Undo returns to the rectangles of the press.  An empty caption clears it.
  void SetUndoRectsCaption(std::string_view caption);
  /// Restores colours or rectangles, clears the snapshot and marks the document changed.
  void Undo();
  void ClearUndo();
  bool CanUndo() const { return m_undo.CanUndo(); }
  const std::string& UndoCaption() const { return m_undo.Caption; }
  const Rect& UndoRect(int n) const;

  static constexpr std::string_view kNothingToUndo = core::kNothingToUndo;
  static constexpr std::string_view kCapacityAreas =
      "The page is full: a page can hold at most 192 areas.";
  static constexpr std::string_view kCapacityLinks =
      "The page has too many links: a page can hold at most 235 links.";
  static constexpr std::string_view kCapacityParaInfo =
      "The page has too many numbered-list styles: a page can hold at most 255.";

 private:
  /// What a slot without an area holds: a text area without payload.
  static area EmptyAreaSlot() {
    area a{};
    a.Kind = KindText;
    return a;
  }
  template <class F>
  void Notify(F&& f) {
    const auto observers = m_observers;  // an observer may remove itself
    for (auto* o : observers) f(*o);
  }

  std::vector<DocumentObserver*> m_observers;

  PageProperties m_page;
  RecordTable<area, MaxAreas> m_areas{EmptyAreaSlot()};  // [0] the page record
  std::array<AreaRuntime, MaxAreas + 1> m_runtime{};
  RecordTable<link_type, MaxLinks> m_links;  // [0] the form record
  RecordTable<parainfo_type, MaxParaInfo> m_para;  // [0] the header
  std::vector<std::string> m_usedFonts{"Times New Roman"};

  bool m_changed = false;
  std::string m_fileName;
  UndoSnapshot m_undo;
};

}  // namespace corvina::core
