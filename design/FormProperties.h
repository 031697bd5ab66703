#pragma once
/// The dialogs of form elements and of the page's form details, as values: `...Of` fills a
/// dialog's fields from an area, `Apply...` validates and writes them back.  A failed
/// `Apply...` changes nothing and its Error's detail is the message to show.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Area.h"
#include "design/PlacementRules.h"
#include "core/Result.h"

namespace corvina::core {
class Document;
class Prompter;
}  // namespace corvina::core

namespace corvina::design {

/// The caption style of a radio button or check box as the " Text Appearance " group shows it.
struct TextAppearance {
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  int Size = 3;                ///< HTML size 1..7
  core::Color TextColor = 0;   ///< black by default
  std::string Face;
  bool operator==(const TextAppearance&) const = default;
};
/// The style letters "B"/"X", "I"/"X", "U"/"X", "X", the colour as six hexadecimal digits
/// red-green-blue, the size digit and the face ("BXXXFF00005Arial").
std::string DescriptionFontString(const TextAppearance& look);
/// The appearance a stored description font sets; the defaults for an empty one.
TextAppearance TextAppearanceOf(std::string_view descFont);
/// The " Size" box: below 1 is 1, above 7 is 7, not a number (or empty) is 3.
int ClampFormSize(std::string_view text);

/// The form elements dialog (radio buttons, check boxes, entry fields, multi-line areas).
struct FormElementValues {
  std::string Desc;
  std::string ID;
  std::string Value;
  std::string Script;
  std::string DescFont;  ///< radio buttons and check boxes
  bool Transparent = false;  ///< "Transparent BG" (KindFlag1 of radio buttons, check boxes)
  bool Password = false;     ///< entry fields
  bool Hidden = false;
  bool operator==(const FormElementValues&) const = default;
};
/// The fields of a form element; entry fields and multi-line areas take their value from
/// the canvas control's text.  A blank value of a radio button or check box shows "on".
FormElementValues FormElementValuesOf(const core::area& a, std::string_view controlText);
/// The IDs of the page's radio buttons, from the highest area number down, trimmed, blanks
/// left out and adjacent repeats removed.
std::vector<std::string> RadioGroupIds(const core::Document& doc);
/// Before the entry field or multi-line dialog shows: the payload becomes "text|" (or
/// "area|") + ID + "|" + the control's text + "|" + event code.
void PrepareTypedPayload(core::Document& doc, int n, std::string_view controlText);
/// After the entry field dialog, confirmed or not: the password and hidden flags.
void ApplyEntryFlags(core::Document& doc, int n, bool password, bool hidden);
/// "Transparent BG" may not be ticked on an area with special effects (border, shadow).
bool MayBeTransparent(const core::area& a);
inline constexpr std::string_view kNoTransparentEffects =
    "This area contains special effects (border/shadow etc.) and \nso it can't be transparent.";
/// Writes a confirmed form elements dialog: the payload of the element's kind and, for radio
/// buttons and check boxes, the transparency.  A "|" in a text field is stored as "\xA6"; an
/// event code that would break the tag is refused.
core::Status ApplyFormElement(core::Document& doc, int n, const FormElementValues& values);

/// The push button dialog.
struct ButtonValues {
  std::string Desc, ID, Value, Script;
  bool Submit = false;
  bool Reset = false;
  bool operator==(const ButtonValues&) const = default;
};
ButtonValues ButtonValuesOf(const core::area& a);
/// What the form elements' canvas controls show: whether a radio button or check box is
/// checked, and the text a select list shows.
struct FormControlState {
  std::function<bool(int)> Checked;
  std::function<std::string(int)> ShownText;
};
/// A form field encoded as a browser sends it: letters and digits as they are, a blank "+",
/// everything else "%" and two upper-case hexadecimal digits.
std::string FormEncode(std::string_view s);
/// "Submit Results :": "Submit=" + the button's ID, then "&" + ID + "=" + value for every
/// other element of the page in area order (radio buttons and check boxes only when checked,
/// a select list with its shown text).
std::string SubmitResults(const core::Document& doc, int n, std::string_view buttonId, const FormControlState& state);
/// A blank value becomes "on".
core::Status ApplyButton(core::Document& doc, int n, const ButtonValues& values);

/// The selection list dialog.
struct SelectListValues {
  std::string Options;  ///< one option per line, lines separated by CR LF
  std::string ID;
  std::string Script;
  bool operator==(const SelectListValues&) const = default;
};
SelectListValues SelectListValuesOf(const core::area& a);
/// The length of the longest line.
int LongestOptionLength(std::string_view options);
/// The width a list of `width` pixels needs for options of `maxLen` characters with an average
/// character width of `averageCharWidth`; equal to or below `width` when it fits.
int32_t SelectListNeededWidth(int32_t width, int averageCharWidth, int maxLen);
inline constexpr std::string_view kListTooSmall =
    "The list box is too small to hold one of the items.\r\nDo you want to increase the width?";
/// Stores the fields (the dialog takes them over on OK and on Cancel alike) and asks to widen
/// a list too small for its longest option.
core::Status ApplySelectList(core::Document& doc, int n, const SelectListValues& values, int averageCharWidth,
                             core::Prompter& prompter);

/// The form details dialog ("Form Details") over the form record.
FormDetailsFields FormDetailsOf(const core::Document& doc);
/// The fields as they may be stored (method GET or POST, URL cleaned as a link's), or the
/// refusal of an event code or form name that would break the form tag.
core::Result<FormDetailsFields> CheckFormDetails(const FormDetailsFields& fields);
/// Stores method | URL | form name | event code (cut to 255 characters); the URL is cleaned
/// as a link's and an event code that would break the form tag is refused.
core::Status ApplyFormDetails(core::Document& doc, const FormDetailsFields& fields);

}  // namespace corvina::design
