#pragma once
/// The property dialogs of the non-text areas other than form elements, as values: one struct
/// per dialog, `...Of` fills it from an area, `Apply...` validates the confirmed values and
/// writes them back (the document is marked changed).  An `Apply...` that fails has changed
/// nothing; its Error's detail is the message to show.  Questions (overwrite a copy, create
/// the images folder, a duplicate target) go through the Prompter.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Area.h"
#include "core/Result.h"

namespace corvina::core {
class Document;
class Prompter;
class Settings;
}  // namespace corvina::core

namespace corvina::design {

/// How file names typed into the image and embed dialogs are stored.
struct FilePlacement {
  bool RelativeCvd = false;  ///< "Relative-CVD" = "Yes": names relative to the document
  bool LowFile = false;      ///< "Low-file": names in lower case on OK
  bool CapFile = false;      ///< "Cap-file": names in upper case on OK (after "Low-file")
  std::string DocumentPath;  ///< empty for an untitled document
  std::string CurrentFolder;
};
FilePlacement FilePlacementOf(const core::Settings& settings, const core::Document& doc);

/// The folder names are taken from: the document's, or the current folder when untitled.
std::string DocumentFolder(const FilePlacement& placement);
/// A file name leaving its box: trimmed, expanded to a full path and, with "Relative-CVD",
/// made relative to the document.  Blank stays blank; a URL stays as it is.
std::string NameOnLeave(std::string_view name, const FilePlacement& placement);
/// "Low-file" and "Cap-file" applied to a name.
std::string ApplyNameCase(std::string_view name, const FilePlacement& placement);

enum class CopyTarget { None, PageDirectory, ImageDirectory };
/// "Copy to page directory": a file in another folder is copied next to the document (asking
/// before it overwrites) and its bare name returned; otherwise the name unchanged.
core::Result<std::string> CopyToPageDirectory(std::string_view file, const FilePlacement& placement,
                                              core::Prompter& prompter);
/// "Copy to image directory": into the document folder's "images" (created when the user
/// agrees); the copy's full path, or the name unchanged when declined.
core::Result<std::string> CopyToImageDirectory(std::string_view file, const FilePlacement& placement,
                                               core::Prompter& prompter);

inline constexpr std::string_view kDefaultAltText = "[Image]  ";
inline constexpr std::string_view kOverwriteQuestion =
    "A file by that name already exists in the page directory.\n\rDo you want to overwrite that file?";
inline constexpr std::string_view kCreateImagesQuestion =
    "The 'images' directory doesn't exist. Do you want to create it now?";
inline constexpr std::string_view kNoTwain =
    "Corvina only supports TWAIN compatible devices such as scanners and digital-cameras.\r\n"
    "No TWAIN device or driver was found.";

// ---- image ("Image Details") -----------------------------------------------------------------

/// The open dialog's filter of image files ("Browse..." of the image dialog, the page wizard).
inline constexpr std::string_view kImageFileFilter =
    "Web Compatible Graphics|*.gif;*.jpg;*.jif|Compuserve GIF files|*.gif|JPEG files|*.jpg;*.jif|Targa files|*.tga|"
    "PCX Paintbrush files|*.pcx|Windows Bitmap files|*.bmp|All graphic files|*.gif;*.jpg;*.jif;*.tga;*.pcx;*.bmp";

struct ImageValues {
  std::string ImageFile;  ///< field 1
  std::string AltText;    ///< field 2 ("[Image]  " when empty)
  std::string LoresFile;  ///< field 3
  std::string MapName;    ///< field 4
  std::string ImageID;    ///< field 5
  bool UseMap = false;
  bool StretchOrNot = false;  ///< KindFlag1 (the other choice is "Best fit")
  bool LimitSize = false;     ///< KindFlag2
  bool ImageModified = false;  ///< the name was typed or browsed since the dialog opened
  bool LoresModified = false;
  CopyTarget Copy = CopyTarget::PageDirectory;
  bool operator==(const ImageValues&) const = default;
};
/// The dialog's fields from an image area (a file-less area counts as "Stretch to fit").
ImageValues ImageValuesOf(const core::area& a);
/// A map name as stored: "#" in front of a name without it; blank stays blank.
std::string MapNameOnLeave(std::string_view name);
/// Browsing to a file replaces the alternative text while it is the default (ends in two
/// blanks) by the file name without extension.
std::string AltTextAfterBrowse(std::string_view altText, std::string_view file);
/// Whether another image area than `n` has the ID (trimmed, without regard to case).
bool ImageIdTaken(const core::Document& doc, int n, std::string_view id);
/// What the dialog's "Ok" makes of its fields before anything is stored: the modified names
/// placed (copy, case), both names expanded or made relative, the map name with its "#" (empty
/// without "Use this map :"), each "|" of the alternate text and the ID written as the broken
/// bar (0xA6).  A blank image file name, and a double quote in any field (each is written
/// inside quotes), are refused.
core::Result<ImageValues> PlaceImageValues(const ImageValues& values, const FilePlacement& placement,
                                           core::Prompter& prompter);
/// Places the names as `PlaceImageValues` does and stores payload and flags in image area n.
core::Status ApplyImage(core::Document& doc, int n, const ImageValues& values, const FilePlacement& placement,
                        core::Prompter& prompter);
/// The cards the confirmed dialog shows: 10 for a picture that is neither GIF nor JPEG, 17
/// with an image map.
std::vector<int> ImageCards(const ImageValues& values);

// ---- links ("Link Details") ------------------------------------------------------------------

/// What the link dialog takes and returns: URL | event code | target window.
struct LinkValue {
  std::string Url;
  std::string EventCode;
  std::string Target;
  bool operator==(const LinkValue&) const = default;
};
LinkValue LinkValueOf(std::string_view linkText);
/// The record text, cut to 255 characters.
std::string LinkText(const LinkValue& value);
/// The URL as it may be stored: trimmed, blanks written %20 and double quotes %22 (either
/// would end the attribute the page writes it into).
std::string CleanUrl(std::string_view url);
/// The confirmed link: a blank URL, or an event code that would break the tag (an unmatched
/// double quote, a "|"), is refused with its message.
core::Result<LinkValue> CheckLink(const LinkValue& value);
/// The URL list of the dialog: field 1 of every link record, sorted, repeats removed.
std::vector<std::string> PageLinkUrls(const core::Document& doc);
/// The entries of the global list (History/"Links", each ended by "||").
std::vector<std::string> GlobalLinkEntries(std::string_view stored);
/// The list with `url` appended unless already in it.
std::string AddGlobalLink(std::string_view stored, std::string_view url);
inline constexpr std::string_view kGlobalSeparator =
    "\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7"
    "\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7"
    "\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7"
    "\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7"
    "\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7\xB7";

/// The link of an image or embedded object: the number of the link record area n owns at
/// position 0 (not a text area's), or 0.
int ObjectLinkOf(const core::Document& doc, int n);
/// "Ok": updates the object's link or appends one (saved style 1, colour 0, start = end = 0).
core::Status ApplyObjectLink(core::Document& doc, int n, const LinkValue& value);
/// "Clear Link": removes the object's link, if any.
void ClearObjectLink(core::Document& doc, int n);

// ---- horizontal rule ("Horizontal Rule") ------------------------------------------------------

struct RuleValues {
  std::string Width;         ///< the thickness box (a text: it may not hold a number)
  std::string LengthPixels;  ///< `LenPix`
  bool Shade3D = true;
  bool operator==(const RuleValues&) const = default;
};
RuleValues RuleValuesOf(const core::area& a);
/// The two length boxes follow each other.
struct RuleLength {
  int Percent = 0;
  int Pixels = 0;
  bool operator==(const RuleLength&) const = default;
};
/// A percentage (limited to 100) and its pixels on a canvas of `canvasWidth`.
RuleLength RuleLengthFromPercent(int percent, int canvasWidth);
/// Pixels and their percentage; above 100 % both are set back to the full width.
RuleLength RuleLengthFromPixels(int pixels, int canvasWidth);
/// The rule a confirmed dialog stands for: its thickness (4 when the box holds no number) and
/// its length in pixels (`defaultLength` when the box holds no number); a negative size is
/// refused.
struct RuleSize {
  int32_t Width = 4;
  int32_t Length = 0;
  bool operator==(const RuleSize&) const = default;
};
core::Result<RuleSize> RuleSizeOf(const RuleValues& values, int32_t defaultLength);
/// Bottom = Top + width, Right = Left + pixels, as `RuleSizeOf` reads them with the area's
/// current length as the default.
core::Status ApplyRule(core::Document& doc, int n, const RuleValues& values);

// ---- embedded object ("Embed-object Details") -------------------------------------------------

struct EmbedValues {
  std::string File;
  std::string NoEmbed;
  bool LoopForever = false;
  bool Autostart = false;
  int Times = 1;  ///< 1..100
  bool CopyToDir = true;
  bool operator==(const EmbedValues&) const = default;
};
EmbedValues EmbedValuesOf(const core::area& a);
core::Status ApplyEmbed(core::Document& doc, int n, const EmbedValues& values, const FilePlacement& placement,
                        core::Prompter& prompter);

// ---- target ("Target Details") ----------------------------------------------------------------

/// The name as the box shows it: the payload.
std::string TargetValueOf(const core::area& a);
/// Stores the name ("#", upper case, unique); a blank name or one with a double quote is
/// refused, and so is a new name record when the link table is full.
core::Status ApplyTarget(core::Document& doc, int n, std::string_view name, core::Prompter& prompter);

// ---- Java applet ("Applet Details") -----------------------------------------------------------

inline constexpr std::string_view kAppletAlignments[] = {"Left",   "Right",     "Top",      "TextTop", "Middle",
                                                         "AbsMiddle", "Baseline", "Bottom", "AbsBottom"};
struct AppletValues {
  std::string Code, Codebase, Alt, Name;
  std::string Width = "0", Height = "0", HSpace = "0", VSpace = "0";
  std::string Align = "Top";
  std::vector<std::string> Params;  ///< name=value, one per line
  bool operator==(const AppletValues&) const = default;
};
/// A CODE is required; sizes and margins are whole numbers of 0 or more.
core::Status CheckApplet(const AppletValues& values);

// ---- tags made from the dialogs, for custom HTML areas and the workbench ---------------------

/// The image dialog as the custom-HTML insertion opens it: every field empty.
ImageValues BlankImageValues();
/// "<IMG src=... lowsrc=... alt=... name=...>" from confirmed (placed) values, each attribute
/// only when its field is not blank; nothing when neither file is given.
std::optional<std::string> ImageInsertion(const ImageValues& values);
/// The rule dialog as an insertion opens it: the default thickness, the full canvas width,
/// 3-D shading on.
RuleValues RuleInsertValues(int32_t canvasWidth);
/// "<HR WIDTH=length SIZE=thickness[ NOSHADE]>" for confirmed values, the sizes read as
/// `RuleSizeOf` reads them (the canvas width when the length is not a number).
core::Result<std::string> RuleInsertion(const RuleValues& values, int32_t canvasWidth);

// ---- "Add Special Areas" ----------------------------------------------------------------------

struct SpecialAreasValues {
  bool AuthorName = false;
  bool MadeUsing = true;
  bool operator==(const SpecialAreasValues&) const = default;
};
/// The maker's web site the credit line links to.
inline constexpr std::string_view kMakerSite = "https://corvina.example.org/";
/// The credit text and where the product name and version stand in it (-1 when absent).
struct CreditLine {
  std::string Text;
  int ProductStart = -1;
  int ProductEnd = -1;
  bool operator==(const CreditLine&) const = default;
};
CreditLine CreditLineOf(const SpecialAreasValues& values, std::string_view authorName);
/// Appends the read-only credit line below the canvas (centred, half its width, transparent)
/// and, with the "made using" part, its link; grows the page height to its bottom + 20.  A
/// full area or link table refuses and changes nothing.  Returns the new area's number.
core::Result<int> AddSpecialAreas(core::Document& doc, const SpecialAreasValues& values, std::string_view authorName,
                                  int32_t canvasWidth, int32_t canvasHeight);

}  // namespace corvina::design
