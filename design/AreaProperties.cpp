/*
 * Moves values between the document's areas and links and the plain structures that property
 * dialogs edit. For most kinds a reading function fills the structure from an area, and an Apply
 * function checks it, settles file names and writes it back. The Apply functions check the area
 * and the input before changing the document, so a refusal leaves the document as it was. File
 * names pass through a FilePlacement, which holds the settings and folders that decide whether a
 * name is made absolute, relative, copied or changed in case. Further functions build tags for
 * insertion and append a credit line as a new text area.
 */
#include "design/AreaProperties.h"

#include <algorithm>

#include "core/Document.h"
#include "core/FileIO.h"
#include "core/Paths.h"
#include "core/Product.h"
#include "core/Prompter.h"
#include "core/Settings.h"
#include "core/Strings.h"
#include "text/HtmlInsertions.h"
#include "text/LinkLook.h"
#include "text/RichText.h"
#include "text/Rtf.h"
#include "text/SizeTable.h"

namespace corvina::design {

using core::Error;
using core::ErrorCode;
using core::MakeError;
using core::Status;

namespace {

// Turns a sentence meant for the user into an InvalidArgument error; the checks below report bad
// input through it.
Error Refused(std::string detail) { return MakeError(ErrorCode::InvalidArgument, {}, std::move(detail)); }

// Areas are numbered from 1. The range is tested before Area(n) is read, so callers may pass any
// number.
bool IsArea(const core::Document& doc, int n, uint8_t kind) {
  return n >= 1 && n <= doc.AreaCount() && doc.Area(n).Kind == kind;
}

Status NotOfKind() { return Refused("The area is not of the kind this dialog edits."); }

bool HasQuote(std::string_view s) { return s.find('"') != std::string_view::npos; }

Status CheckFileName(std::string_view name) {
  if (HasQuote(name)) return Refused("A file name cannot contain a double quote (\").");
  return {};
}

// Makes a name absolute against the document's folder, not the process's current one. Empty names
// and URLs pass unchanged, since neither names a file on disk.
std::string FullName(std::string_view name, const FilePlacement& p) {
  if (name.empty() || core::IsUrl(name)) return std::string(name);
  return core::ExpandFileName(name, DocumentFolder(p));
}

// Both names are compared as the file system compares them.
std::string FolderOf(std::string_view path) { return core::ExtractFileDir(path); }

// Reads the whole source before the target is touched, so a source that cannot be read leaves an
// existing target alone.
Status CopyFile(const std::string& from, const std::string& to) {
  auto content = core::ReadFile(from);
  if (!content) return content.error();
  return core::WriteFileAtomic(to, *content);
}

std::string_view ProductText() {
  // Static because the function returns a view: the text must outlive the call.
  static const std::string text = std::string(core::kProductName) + " " + core::kProductVersion;
  return text;
}

// An event code is written into the tag as it stands: an odd number of double quotes would
// end the tag's attribute early, and a bar would split the record it is stored in.
Status CheckEventCodeText(std::string_view code) {
  if (std::count(code.begin(), code.end(), '"') % 2 != 0)
    return Refused("The event code has an unmatched double quote (\").");
  if (code.find('|') != std::string_view::npos) return Refused("The event code cannot contain the character |.");
  return {};
}

}  // namespace

// Gathers all that the naming functions need into one value, so that they depend on neither the
// settings nor the document.
FilePlacement FilePlacementOf(const core::Settings& settings, const core::Document& doc) {
  FilePlacement p;
  p.RelativeCvd = settings.RelativeCvd();
  p.LowFile = settings.LowFile();
  p.CapFile = settings.CapFile();
  p.DocumentPath = doc.DocumentFileName();
  p.CurrentFolder = core::CurrentFolder();
  return p;
}

// A document without a file name yet has no folder of its own, so the current folder stands in for
// it.
std::string DocumentFolder(const FilePlacement& p) {
  if (p.DocumentPath.empty()) return p.CurrentFolder;
  return FolderOf(core::ExpandFileName(p.DocumentPath, p.CurrentFolder));
}

// Brings a typed name into the form that is stored. The name is made absolute first, so that a
// relative entry is understood from the document's folder, and only then turned into a relative
// path if the settings ask for one.
std::string NameOnLeave(std::string_view name, const FilePlacement& p) {
  std::string n = core::Trim(name);
  if (n.empty() || core::IsUrl(n)) return n;
  n = FullName(n, p);
  if (p.RelativeCvd) n = core::MakeRelativePath(n, p.DocumentPath, p.CurrentFolder);
  return n;
}

// When both flags are set, upper case wins because it is applied last.
std::string ApplyNameCase(std::string_view name, const FilePlacement& p) {
  std::string n(name);
  if (p.LowFile) n = core::ToLower(n);
  if (p.CapFile) n = core::ToUpper(n);
  return n;
}

// Returns the name to store, which is the given one when nothing was copied. Declining to
// overwrite is not an error: the name then goes on pointing at the original file.
core::Result<std::string> CopyToPageDirectory(std::string_view file, const FilePlacement& p,
                                              core::Prompter& prompter) {
  std::string f(file);
  if (core::Trim(f).empty()) return f;
  const std::string full = FullName(f, p);
  const std::string folder = DocumentFolder(p);
  // Nothing to copy when the file already lies in the document's folder. A name without a folder
  // part counts as lying there, because FullName resolves it against that folder.
  if (FolderOf(full) == folder || core::ExtractFileDir(f).empty()) return f;
  const std::string copy = core::JoinPath(folder, core::ExtractFileName(full));
  if (core::FileExists(copy) &&
      prompter.AskYesNo(kOverwriteQuestion, core::kAppTitle, core::MessageKind::Confirmation) == core::Answer::No)
    return f;
  if (auto copied = CopyFile(full, copy); !copied) return copied.error();
  // The bare name is enough here, since it resolves to the document's folder, where the copy now
  // is.
  return core::ExtractFileName(full);
}

// Like CopyToPageDirectory, but into the "images" folder beside the document, which is created
// only after the user agrees. Refusing the folder or the overwriting keeps the given name and
// counts as success.
core::Result<std::string> CopyToImageDirectory(std::string_view file, const FilePlacement& p,
                                               core::Prompter& prompter) {
  std::string f(file);
  if (core::Trim(f).empty()) return f;
  const std::string full = FullName(f, p);
  const std::string images = core::JoinPath(DocumentFolder(p), "images");
  if (!core::DirectoryExists(images)) {
    if (prompter.AskYesNo(kCreateImagesQuestion, core::kAppTitle, core::MessageKind::Confirmation) == core::Answer::No) {
      prompter.Tell("The image '" + core::ExtractFileName(full) + "' has not been copied.", core::kAppTitle,
                    core::MessageKind::Information);
      return f;
    }
    if (auto made = core::CreateDirectories(images); !made) return made.error();
  }
  if (FolderOf(full) == images) return f;
  const std::string copy = core::JoinPath(images, core::ExtractFileName(full));
  if (core::FileExists(copy) &&
      prompter.AskYesNo(kOverwriteQuestion, core::kAppTitle, core::MessageKind::Confirmation) == core::Answer::No)
    return f;
  if (auto copied = CopyFile(full, copy); !copied) return copied.error();
  // The full path, unlike in CopyToPageDirectory: a bare name would resolve to the document's
  // folder and miss the "images" folder.
  return copy;
}

// ---- image -----------------------------------------------------------------------------------

ImageValues ImageValuesOf(const core::area& a) {
  std::string payload = a.Payload;
  if (payload.find('|') == std::string::npos) payload += "|";
  ImageValues v;
  v.ImageFile = core::BarField(payload, 1);
  v.AltText = core::BarField(payload, 2);
  if (v.AltText.empty()) v.AltText = kDefaultAltText;
  v.LoresFile = core::BarField(payload, 3);
  v.MapName = core::BarField(payload, 4);
  v.ImageID = core::BarField(payload, 5);
  v.UseMap = !v.MapName.empty();
  // An area without a file reads as stretched whatever its flag says.
  v.StretchOrNot = a.KindFlag1 != 0 || v.ImageFile.empty();
  v.LimitSize = a.KindFlag2 != 0;
  return v;
}

// Adds the leading "#" once: "map1" becomes "#map1", while "#map1" and an empty name stay as they
// are.
std::string MapNameOnLeave(std::string_view name) {
  std::string n = core::Trim(name);
  if (n.empty() || core::StartsWith(n, "#")) return n;
  return "#" + n;
}

// Two spaces at the end mark an alternate text that may be replaced; any other text is kept. With
// the mark, "photo.gif" gives "photo", as the extension is cut off together with its dot.
std::string AltTextAfterBrowse(std::string_view altText, std::string_view file) {
  if (!core::EndsWith(altText, "  ")) return std::string(altText);
  const std::string name = core::ExtractFileName(file);
  const std::string ext = core::ExtractFileExt(name);
  return name.substr(0, name.size() - ext.size());
}

// Looks for the ID in the image areas other than n, ignoring case and surrounding blanks. An empty
// ID is never taken, so several images may go without one.
bool ImageIdTaken(const core::Document& doc, int n, std::string_view id) {
  const std::string wanted = core::Trim(id);
  if (wanted.empty()) return false;
  for (int i = 1; i <= doc.AreaCount(); ++i) {
    if (i == n || doc.Area(i).Kind != core::KindImage) continue;
    if (core::EqualsIgnoreCase(core::Trim(core::BarField(doc.Area(i).Payload, 5)), wanted)) return true;
  }
  return false;
}

namespace {

// Settles one file name when the dialog is confirmed: made absolute unless relative names are
// wanted, then copied if a target was chosen. The case rule is applied to the main image only; the
// low-resolution name keeps its case.
core::Result<std::string> PlaceOnOk(std::string name, bool isImage, const ImageValues& v, const FilePlacement& p,
                                    core::Prompter& prompter) {
  if (!p.RelativeCvd) name = FullName(name, p);
  core::Result<std::string> placed = name;
  if (v.Copy == CopyTarget::PageDirectory) placed = CopyToPageDirectory(name, p, prompter);
  if (v.Copy == CopyTarget::ImageDirectory) placed = CopyToImageDirectory(name, p, prompter);
  if (!placed) return placed;
  return isImage ? ApplyNameCase(*placed, p) : *placed;
}

}  // namespace

// Returns a checked copy of the values with the names in stored form; the input is not altered. It
// may question the user and copy files, but does not touch the document.
core::Result<ImageValues> PlaceImageValues(const ImageValues& values, const FilePlacement& p, core::Prompter& prompter) {
  ImageValues placed = values;
  std::string image = core::Trim(values.ImageFile);
  std::string lores = core::Trim(values.LoresFile);
  // The refusals all come before the first PlaceOnOk call, so rejected input causes no question
  // and no copied file.
  if (image.empty()) return Refused("Please enter the name of the image file.");
  if (auto ok = CheckFileName(image); !ok) return ok.error();
  if (auto ok = CheckFileName(lores); !ok) return ok.error();
  if (HasQuote(values.ImageID) || HasQuote(values.MapName))
    return Refused("The image ID and the map name cannot contain a double quote (\").");
  if (HasQuote(values.AltText)) return Refused("The alternate text cannot contain a double quote (\").");
  // Only a name changed in the dialog is placed, so confirming unchanged values does not copy the
  // file again.
  if (values.ImageModified) {
    auto done = PlaceOnOk(image, true, values, p, prompter);
    if (!done) return done.error();
    image = *done;
  }
  if (values.LoresModified && !lores.empty()) {
    auto done = PlaceOnOk(lores, false, values, p, prompter);
    if (!done) return done.error();
    lores = *done;
  }
  // Runs even for unmodified names, and after any copying, because a copy may have changed the
  // name or its folder.
  placed.ImageFile = NameOnLeave(image, p);
  placed.LoresFile = NameOnLeave(lores, p);
  placed.MapName = values.UseMap ? MapNameOnLeave(values.MapName) : std::string();
  // The bar separates the payload's fields, so inside a text it is replaced by the cp1252 broken
  // bar, 0xA6, which looks much the same.
  placed.AltText = core::ReplaceAll(values.AltText, "|", "\xA6");
  placed.ImageID = core::ReplaceAll(values.ImageID, "|", "\xA6");
  // The names are settled now; passing the result through this function again must not start
  // another copy.
  placed.ImageModified = false;
  placed.LoresModified = false;
  return placed;
}

Status ApplyImage(core::Document& doc, int n, const ImageValues& values, const FilePlacement& p,
                  core::Prompter& prompter) {
  if (!IsArea(doc, n, core::KindImage)) return NotOfKind();
  // All that can fail or be declined happens here, ahead of ModifyArea, so the area receives
  // either every value or none.
  auto placed = PlaceImageValues(values, p, prompter);
  if (!placed) return placed.error();
  const ImageValues& v = *placed;
  // The order must match the field numbers read by ImageValuesOf, and the ID's by ImageIdTaken as
  // well.
  const std::string payload = core::JoinBar({v.ImageFile, v.AltText, v.LoresFile, v.MapName, v.ImageID});
  doc.ModifyArea(n, [&](core::area& a) {
    a.KindFlag2 = v.LimitSize ? 1 : 0;
    a.KindFlag1 = v.StretchOrNot ? 1 : 0;
    a.Payload = payload;
  }, core::ChangePayload | core::ChangeFlags);
  return {};
}

// Card 10 is added for an extension other than .GIF or .JPG in either case, a missing one
// included; card 17 for a map. "photo.jpg" with a map gives just 17.
std::vector<int> ImageCards(const ImageValues& v) {
  std::vector<int> cards;
  const std::string ext = core::ToUpper(core::ExtractFileExt(core::Trim(v.ImageFile)));
  if (ext != ".GIF" && ext != ".JPG") cards.push_back(10);
  if (v.UseMap) cards.push_back(17);
  return cards;
}

// ---- links -----------------------------------------------------------------------------------

LinkValue LinkValueOf(std::string_view linkText) {
  return {core::BarField(linkText, 1), core::BarField(linkText, 2), core::BarField(linkText, 3)};
}

// Text beyond MaxLinkText is cut from the end, so the target is shortened first, then the event
// code, and the URL last.
std::string LinkText(const LinkValue& v) {
  std::string text = v.Url + "|" + v.EventCode + "|" + v.Target;
  if (text.size() > static_cast<size_t>(core::MaxLinkText)) text.resize(core::MaxLinkText);
  return text;
}

// Encodes just the blanks and double quotes left after trimming, so " my page.html " becomes
// "my%20page.html". Percent signs are untouched, and cleaning a cleaned URL changes nothing.
std::string CleanUrl(std::string_view url) {
  std::string out;
  for (char c : core::Trim(url)) {
    if (c == ' ') out += "%20";
    else if (c == '"') out += "%22";
    else out += c;
  }
  return out;
}

// Returns the cleaned link or the first reason to refuse it. Bars are refused because LinkText
// uses them to separate the three parts.
core::Result<LinkValue> CheckLink(const LinkValue& value) {
  LinkValue v{CleanUrl(value.Url), value.EventCode, core::Trim(value.Target)};
  if (v.Url.empty()) return Refused("Please enter the URL to link to.");
  if (v.Url.find('|') != std::string::npos) return Refused("A URL cannot contain the character |.");
  if (auto ok = CheckEventCodeText(v.EventCode); !ok) return ok.error();
  if (HasQuote(v.Target) || v.Target.find('|') != std::string::npos)
    return Refused("The target window's name cannot contain a double quote (\") or |.");
  return v;
}

std::vector<std::string> PageLinkUrls(const core::Document& doc) {
  std::vector<std::string> urls;
  for (int i = 1; i <= doc.LinkCount(); ++i) urls.push_back(core::BarField(doc.Link(i).Text, 1));
  // Sorting is needed for more than the order: unique drops only neighbouring duplicates.
  std::sort(urls.begin(), urls.end());
  urls.erase(std::unique(urls.begin(), urls.end()), urls.end());
  return urls;
}

// Each stored entry is followed by "||", so splitting leaves an empty part at the end, which is
// dropped here.
std::vector<std::string> GlobalLinkEntries(std::string_view stored) {
  std::vector<std::string> out;
  for (std::string& e : core::Split(stored, "||"))
    if (!e.empty()) out.push_back(std::move(e));
  return out;
}

// Returns the list unchanged when the URL is empty or already in it; the comparison is exact, case
// included. The new entry brings its own closing "||", so none is put in front.
std::string AddGlobalLink(std::string_view stored, std::string_view url) {
  const std::vector<std::string> entries = GlobalLinkEntries(stored);
  if (url.empty() || std::find(entries.begin(), entries.end(), url) != entries.end()) return std::string(stored);
  return std::string(stored) + std::string(url) + "||";
}

// Links are numbered from 1, so 0 means that there is none. Text areas give 0 too, even when
// stretches of their text carry links.
int ObjectLinkOf(const core::Document& doc, int n) {
  if (n < 1 || n > doc.AreaCount() || doc.Area(n).IsText()) return 0;
  return doc.FindLink(n, 0);
}

// An object has one link, kept at position 0: an existing one gets new text and keeps its other
// fields, otherwise one is added. The link is checked before either happens.
Status ApplyObjectLink(core::Document& doc, int n, const LinkValue& value) {
  if (n < 1 || n > doc.AreaCount() || doc.Area(n).IsText()) return NotOfKind();
  auto checked = CheckLink(value);
  if (!checked) return checked.error();
  if (const int i = ObjectLinkOf(doc, n); i > 0) {
    core::link_type l = doc.Link(i);
    l.Text = LinkText(*checked);
    doc.SetLink(i, l);
    doc.MarkChanged();
    return {};
  }
  auto added = doc.AddLink(n, 0, 0, checked->Url, checked->EventCode, checked->Target, 1, 0);
  if (!added) return added.error();
  doc.MarkChanged();
  return {};
}

void ClearObjectLink(core::Document& doc, int n) {
  const int i = ObjectLinkOf(doc, n);
  // Returns before MarkChanged, so clearing a link that does not exist does not mark the document
  // as changed.
  if (i == 0) return;
  doc.RemoveLink(i);
  doc.MarkChanged();
}

// ---- horizontal rule -------------------------------------------------------------------------

RuleValues RuleValuesOf(const core::area& a) {
  return {std::to_string(std::abs(a.Bottom - a.Top)), std::to_string(a.Right - a.Left), a.KindFlag1 != 0};
}

RuleLength RuleLengthFromPercent(int percent, int canvasWidth) {
  const int pct = std::clamp(percent, 0, 100);
  // Multiplied in 64 bits so that a wide canvas cannot overflow, then rounded down: 50 percent of
  // 601 pixels is 300.
  return {pct, static_cast<int>(static_cast<int64_t>(pct) * canvasWidth / 100)};
}

// The percentage is rounded down while the pixels are kept as given: 300 of 601 gives 49 and 300.
// Far too long a rule is cut to the canvas, so 700 of 600 gives 100 and 600. Without a positive
// canvas width no percentage can be worked out, and 0 is returned.
RuleLength RuleLengthFromPixels(int pixels, int canvasWidth) {
  if (canvasWidth <= 0) return {0, pixels};
  const int pct = static_cast<int>(static_cast<double>(pixels) / canvasWidth * 100);
  if (pct > 100) return RuleLengthFromPercent(100, canvasWidth);
  return {pct, pixels};
}

// Text that is not a whole number falls back to a thickness of 4 and to the caller's default
// length, without an error. Only negative numbers are refused.
core::Result<RuleSize> RuleSizeOf(const RuleValues& values, int32_t defaultLength) {
  const RuleSize size{core::ParseInt32(core::Trim(values.Width)).value_or(4),
                      core::ParseInt32(core::Trim(values.LengthPixels)).value_or(defaultLength)};
  if (size.Width < 0 || size.Length < 0) return Refused("The width and the length of a rule cannot be negative.");
  return size;
}

Status ApplyRule(core::Document& doc, int n, const RuleValues& values) {
  if (!IsArea(doc, n, core::KindRule)) return NotOfKind();
  const core::area& a = doc.Area(n);
  // The present length is the fallback, so an unreadable length field leaves the rule as long as
  // it was.
  const auto size = RuleSizeOf(values, a.Right - a.Left);
  if (!size) return size.error();
  doc.ModifyArea(n, [&](core::area& r) {
    r.KindFlag1 = values.Shade3D ? 1 : 0;
    // Top and Left stay fixed; the new size moves only the lower and right edges.
    r.Bottom = r.Top + size->Width;
    r.Right = r.Left + size->Length;
  }, core::ChangeGeometry | core::ChangeFlags);
  return {};
}

// ---- embedded object -------------------------------------------------------------------------

EmbedValues EmbedValuesOf(const core::area& a) {
  EmbedValues v;
  const size_t bar = a.Payload.find('|');
  v.File = a.Payload.substr(0, bar);
  if (bar != std::string::npos) v.NoEmbed = a.Payload.substr(bar + 1);
  v.LoopForever = a.KindFlag1 != 0;
  v.Autostart = a.KindFlag2 != 0;
  // Keeps the repeat count within the range that ApplyEmbed writes; a stored 0 reads as 1.
  v.Times = std::clamp<int>(a.SubKind, 1, 100);
  return v;
}

Status ApplyEmbed(core::Document& doc, int n, const EmbedValues& values, const FilePlacement& p,
                  core::Prompter& prompter) {
  if (!IsArea(doc, n, core::KindEmbed)) return NotOfKind();
  std::string file = core::Trim(values.File);
  if (auto ok = CheckFileName(file); !ok) return ok;
  // A bar here would shift the split made by EmbedValuesOf and move part of the name into NoEmbed.
  if (file.find('|') != std::string::npos) return Refused("A file name cannot contain the character |.");
  if (!p.RelativeCvd) file = FullName(file, p);
  if (values.CopyToDir) {
    auto copied = CopyToPageDirectory(file, p, prompter);
    if (!copied) return copied.error();
    file = *copied;
  }
  file = ApplyNameCase(file, p);
  const std::string payload = file + "|" + values.NoEmbed;
  doc.ModifyArea(n, [&](core::area& a) {
    a.Payload = payload;
    a.KindFlag1 = values.LoopForever ? 1 : 0;
    a.KindFlag2 = values.Autostart ? 1 : 0;
    a.SubKind = static_cast<uint8_t>(std::clamp(values.Times, 1, 100));
  }, core::ChangePayload | core::ChangeFlags | core::ChangeKind);
  return {};
}

// ---- target ----------------------------------------------------------------------------------

std::string TargetValueOf(const core::area& a) { return a.Payload; }

Status ApplyTarget(core::Document& doc, int n, std::string_view name, core::Prompter& prompter) {
  if (!IsArea(doc, n, core::KindTarget)) return NotOfKind();
  const std::string trimmed = core::Trim(name);
  if (trimmed.empty() || trimmed == "#") return Refused("Please enter a name for the target.");
  if (HasQuote(trimmed) || trimmed.find('|') != std::string::npos)
    return Refused("A target name cannot contain a double quote (\") or |.");
  // An area that already has a link needs no new place in the table, so a full table stops only
  // areas without one.
  bool owns = false;
  for (int i = 1; i <= doc.LinkCount(); ++i) owns = owns || doc.Link(i).Area == n;
  if (!owns && doc.LinkCount() >= core::MaxLinks)
    return MakeError(ErrorCode::Capacity, {}, std::string(core::Document::kCapacityLinks));
  if (auto set = doc.SetTargetName(n, trimmed, prompter); !set) return set;
  doc.MarkChanged();
  return {};
}

// ---- Java applet -----------------------------------------------------------------------------

Status CheckApplet(const AppletValues& v) {
  if (core::Trim(v.Code).empty()) return Refused("Please enter the file name of the applet (CODE).");
  for (const std::string* s : {&v.Width, &v.Height, &v.HSpace, &v.VSpace}) {
    const auto number = core::ParseInt32(core::Trim(*s));
    if (!number || *number < 0) return Refused("Sizes and margins must be whole numbers of 0 or more.");
  }
  for (const std::string* s : {&v.Code, &v.Codebase, &v.Alt, &v.Name, &v.Align})
    if (HasQuote(*s)) return Refused("The applet's fields cannot contain a double quote (\").");
  return {};
}

// ---- tags made from the dialogs -------------------------------------------------------------

ImageValues BlankImageValues() {
  ImageValues v;
  v.StretchOrNot = true;  // as for an image area without a file
  return v;
}

std::optional<std::string> ImageInsertion(const ImageValues& v) {
  return text::ImageTag(v.ImageFile, v.LoresFile, v.AltText, v.ImageID);
}

// Starts with the thickness that RuleSizeOf also falls back to, and a length equal to the canvas
// width.
RuleValues RuleInsertValues(int32_t canvasWidth) { return {"4", std::to_string(canvasWidth), true}; }

core::Result<std::string> RuleInsertion(const RuleValues& values, int32_t canvasWidth) {
  const auto size = RuleSizeOf(values, canvasWidth);
  if (!size) return size.error();
  return text::RuleTag(size->Length, size->Width, values.Shade3D);
}

// ---- "Add Special Areas" ---------------------------------------------------------------------

CreditLine CreditLineOf(const SpecialAreasValues& values, std::string_view authorName) {
  CreditLine line{"Created"};
  if (values.AuthorName) line.Text += " by " + std::string(authorName);
  if (values.MadeUsing) {
    line.Text += " using ";
    line.ProductStart = static_cast<int>(line.Text.size());
    line.Text += ProductText();
    line.ProductEnd = static_cast<int>(line.Text.size());
    line.Text += "!";
  }
  return line;
}

core::Result<int> AddSpecialAreas(core::Document& doc, const SpecialAreasValues& values, std::string_view authorName,
                                  int32_t canvasWidth, int32_t canvasHeight) {
  // Both limits are tested before anything is added. A free link is needed only when the product
  // is named, since only that text becomes a link.
  if (doc.AreaCount() >= core::MaxAreas)
    return MakeError(ErrorCode::Capacity, {}, std::string(core::Document::kCapacityAreas));
  if (values.MadeUsing && doc.LinkCount() >= core::MaxLinks)
    return MakeError(ErrorCode::Capacity, {}, std::string(core::Document::kCapacityLinks));
  const CreditLine line = CreditLineOf(values, authorName);

  text::CharFormat format;
  format.FontName = "Times New Roman";
  format.PointSize = text::HtmlSizePointSize(2);  // the size table's 10-point entry
  format.TextColor = doc.Page().TextColor;
  format.Style = text::StyleBold | text::StyleItalic;
  text::RichText rich;
  rich.Append(line.Text, format);
  rich.MutableParagraph(0).Alignment = text::AlignCenter;
  // Must come before WriteRtf below, so that the stored text carries the look of a link.
  if (line.ProductStart >= 0) text::ShowAsLink(rich, line.ProductStart, line.ProductEnd, doc.Page().LinkColor);

  core::area a;
  // Placed just below the canvas, half as wide and centred: a canvas of 800 by 500 gives Left 200,
  // Right 600, Top 500 and Bottom 530.
  a.Top = canvasHeight;
  a.Bottom = a.Top + 30;
  a.Left = canvasWidth / 4;
  a.Right = a.Left + canvasWidth / 2;
  a.BackColor = doc.Page().BackgroundColor;
  a.Kind = core::KindText;
  a.SubKind = core::SubFormatted;
  a.KindFlag1 = 1;
  a.EditLock = core::Real48::FromDouble(-1.0);
  a.Effects = core::Real48::FromDouble(1.0);
  a.Payload = text::WriteRtf(rich);
  auto added = doc.AppendArea(a);
  if (!added) return added.error();
  const int n = *added;
  core::CharFormatTable table;
  table.TextLength = rich.Length();
  doc.Runtime(n).CharFormats = table;
  doc.Runtime(n).FormatStale = true;
  if (line.ProductStart >= 0) {
    // Offsets count characters of the line, which is the area's whole text. The style and colour
    // passed are those of the plain line, as ShowAsLink was given the rich text and not this
    // format.
    auto link = doc.AddLink(n, line.ProductStart, line.ProductEnd, kMakerSite, "", "", format.Style,
                            format.TextColor);
    if (!link) {
      // Takes the new area back, so that a failed link does not leave a credit line without one.
      doc.DeleteArea(n);
      return link.error();
    }
  }
  // Lengthens the page when needed to leave 20 pixels under the new area, but never shortens it:
  // with Bottom at 530 the page is at least 550 high.
  if (doc.Page().PageHeight < a.Bottom + 20) doc.SetPageHeight(a.Bottom + 20);
  doc.MarkChanged();
  return n;
}

}  // namespace corvina::design
