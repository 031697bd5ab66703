/*
 * Converts between the bar-separated payload of form areas and the values their dialogs edit, and
 * does the same for the page's form record. The reading functions split fields and fill in
 * defaults; the applying ones check the area's kind and the texts first and write afterwards, so a
 * refusal leaves the document as it was. The field order depends on the element: selection lists
 * keep options, ID and event code, the others a leading text, ID, value and event code.
 */
#include "design/FormProperties.h"

#include <algorithm>

#include "design/CanvasRules.h"
#include "core/Document.h"
#include "core/Prompter.h"
#include "core/Strings.h"
#include "design/AreaProperties.h"

namespace corvina::design {

using core::ErrorCode;
using core::MakeError;
using core::Status;

namespace {

core::Error Refused(std::string detail) { return MakeError(ErrorCode::InvalidArgument, {}, std::move(detail)); }

// The range is tested before the area is read, so callers may pass 0 or a number past the last
// area.
bool IsForm(const core::Document& doc, int n) {
  return n >= 1 && n <= doc.AreaCount() && doc.Area(n).Kind == core::KindForm;
}

Status NotAForm() { return Refused("The area is not a form element."); }

// A bar inside a field would split the payload; it is kept as the broken bar.
std::string Field(std::string_view s) { return core::ReplaceAll(s, "|", "\xA6"); }

bool HasQuote(std::string_view s) { return s.find('"') != std::string_view::npos; }

// The event code goes into the tag as it stands.
Status CheckScript(std::string_view code) {
  // Only the count is tested: alert("x") has two quotes and passes, a single one is refused. A bar
  // is refused rather than replaced, since a replacement would change the code.
  if (std::count(code.begin(), code.end(), '"') % 2 != 0)
    return Refused("The event code has an unmatched double quote (\").");
  if (code.find('|') != std::string_view::npos) return Refused("The event code cannot contain the character |.");
  return {};
}

// ID and value are written inside double quotes.
Status CheckQuoted(std::string_view id, std::string_view value) {
  if (HasQuote(id)) return Refused("The name (identifier) cannot contain a double quote (\").");
  if (HasQuote(value)) return Refused("The value cannot contain a double quote (\").");
  return {};
}

const char kHex[] = "0123456789ABCDEF";

// Uses the low eight bits: 166 is 10 * 16 + 6 and gives "A6".
std::string Hex2(unsigned v) { return {kHex[(v >> 4) & 15], kHex[v & 15]}; }

}  // namespace

// ---- text appearance -------------------------------------------------------------------------

std::string DescriptionFontString(const TextAppearance& look) {
  // Every part before the face has a fixed width: four style letters, six colour digits and one
  // size digit, so the face starts at the twelfth character. The clamp keeps the size to one
  // digit.
  std::string s;
  s += look.Bold ? 'B' : 'X';
  s += look.Italic ? 'I' : 'X';
  s += look.Underline ? 'U' : 'X';
  s += 'X';
  s += Hex2(core::RedOf(look.TextColor)) + Hex2(core::GreenOf(look.TextColor)) + Hex2(core::BlueOf(look.TextColor));
  s += static_cast<char>('0' + std::clamp(look.Size, 1, 7));
  s += look.Face;
  return s;
}

TextAppearance TextAppearanceOf(std::string_view descFont) {
  TextAppearance look;
  const auto font = ParseDescriptionFont(descFont);
  // A string that cannot be parsed gives the defaults; a missing colour or size keeps its default
  // alone.
  if (!font) return look;
  look.Bold = font->Bold;
  look.Italic = font->Italic;
  look.Underline = font->Underline;
  if (font->TextColor) look.TextColor = *font->TextColor;
  if (font->HtmlSize) look.Size = std::clamp(*font->HtmlSize, 1, 7);
  look.Face = font->Face;
  return look;
}

int ClampFormSize(std::string_view text) {
  const auto n = core::ParseInt32(core::Trim(text));
  if (!n) return 3;
  return std::clamp<int32_t>(*n, 1, 7);
}

// ---- form elements dialog --------------------------------------------------------------------

FormElementValues FormElementValuesOf(const core::area& a, std::string_view controlText) {
  FormElementValues v;
  v.Desc = core::BarField(a.Payload, 1);
  v.ID = core::BarField(a.Payload, 2);
  v.Value = core::BarField(a.Payload, 3);
  v.Script = core::BarField(a.Payload, 4);
  // KindFlag1 means transparency for radio buttons and check boxes but password for entry fields.
  switch (a.SubKind) {
    case core::FormRadio:
    case core::FormCheck:
      if (core::Trim(v.Value).empty()) v.Value = "on";
      v.DescFont = core::BarField(a.Payload, 5);
      v.Transparent = a.KindFlag1 != 0;
      break;
    case core::FormEntry:
      v.Value = std::string(controlText);
      v.Password = a.KindFlag1 != 0;
      v.Hidden = a.KindFlag2 != 0;
      break;
    case core::FormMultiLine:
      v.Value = std::string(controlText);
      break;
    default: break;
  }
  return v;
}

std::vector<std::string> RadioGroupIds(const core::Document& doc) {
  std::vector<std::string> ids;
  for (int n = doc.AreaCount(); n >= 1; --n) {
    const core::area& a = doc.Area(n);
    if (a.Kind != core::KindForm || a.SubKind != core::FormRadio) continue;
    std::string id = core::Trim(core::BarField(a.Payload, 2));
    // Only neighbours are compared: IDs A, B, A in area order give three entries, A, A, B two.
    if (id.empty() || (!ids.empty() && ids.back() == id)) continue;
    ids.push_back(std::move(id));
  }
  return ids;
}

void PrepareTypedPayload(core::Document& doc, int n, std::string_view controlText) {
  if (!IsForm(doc, n)) return;
  const core::area& a = doc.Area(n);
  if (a.SubKind != core::FormEntry && a.SubKind != core::FormMultiLine) return;
  const std::string marker = a.SubKind == core::FormEntry ? "text" : "area";
  // ID and event code are carried over from the old payload; the leading field and the value are
  // replaced.
  const std::string payload = marker + "|" + core::BarField(a.Payload, 2) + "|" + Field(controlText) + "|" +
                              core::BarField(a.Payload, 4);
  // An unchanged payload is not written, so merely opening the dialog makes no change here.
  if (payload != a.Payload) doc.SetAreaPayload(n, payload);
}

void ApplyEntryFlags(core::Document& doc, int n, bool password, bool hidden) {
  if (!IsForm(doc, n) || doc.Area(n).SubKind != core::FormEntry) return;
  doc.ModifyArea(n, [&](core::area& a) {
    a.KindFlag1 = password ? 1 : 0;
    a.KindFlag2 = hidden ? 1 : 0;
  }, core::ChangeFlags);
}

bool MayBeTransparent(const core::area& a) { return a.EffectCodeValue() <= 1; }

Status ApplyFormElement(core::Document& doc, int n, const FormElementValues& v) {
  if (!IsForm(doc, n)) return NotAForm();
  const uint8_t sub = doc.Area(n).SubKind;
  // These two have payload handling of their own in ApplyButton and ApplySelectList.
  if (sub == core::FormButton || sub == core::FormSelect) return NotAForm();
  if (auto ok = CheckScript(v.Script); !ok) return ok;
  // A multi-line area's own value is left out of the quote check.
  if (auto ok = CheckQuoted(v.ID, sub == core::FormMultiLine ? "" : v.Value); !ok) return ok;
  std::vector<std::string> fields{Field(v.Desc), Field(v.ID), Field(v.Value), v.Script};
  const bool captioned = sub == core::FormRadio || sub == core::FormCheck;
  if (captioned) {
    // fields[2] is what BarField reads as field 3; the caption font pushed below becomes field 5.
    if (core::Trim(fields[2]).empty()) fields[2] = "on";
    fields.push_back(v.DescFont);
  }
  // A transparency that the area's effects rule out is dropped without an error.
  const bool transparent = v.Transparent && MayBeTransparent(doc.Area(n));
  doc.ModifyArea(n, [&](core::area& a) {
    a.Payload = core::JoinBar(fields);
    // For an entry field this flag is the password, which ApplyEntryFlags sets, so it must stay
    // untouched here.
    if (captioned) a.KindFlag1 = transparent ? 1 : 0;
  }, core::ChangePayload | core::ChangeFlags);
  return {};
}

// ---- push button -----------------------------------------------------------------------------

ButtonValues ButtonValuesOf(const core::area& a) {
  return {core::BarField(a.Payload, 1), core::BarField(a.Payload, 2), core::BarField(a.Payload, 3),
          core::BarField(a.Payload, 4), a.KindFlag1 != 0, a.KindFlag2 != 0};
}

// Works byte by byte: "a b&" becomes "a+b%26".
std::string FormEncode(std::string_view s) {
  std::string out;
  for (unsigned char c : s) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) out += static_cast<char>(c);
    else if (c == ' ') out += '+';
    else out += "%" + Hex2(c);
  }
  return out;
}

std::string SubmitResults(const core::Document& doc, int n, std::string_view buttonId, const FormControlState& state) {
  std::string out = "Submit=" + FormEncode(buttonId);
  for (int i = 1; i <= doc.AreaCount(); ++i) {
    const core::area& a = doc.Area(i);
    if (i == n || a.Kind != core::KindForm) continue;
    const std::string id = FormEncode(core::BarField(a.Payload, 2));
    switch (a.SubKind) {
      case core::FormRadio:
      case core::FormCheck:
        // The continue moves on to the next area. Without a Checked callback these elements count
        // as not checked and are left out.
        if (!state.Checked || !state.Checked(i)) continue;
        [[fallthrough]];
      case core::FormButton:
      case core::FormEntry:
      case core::FormMultiLine:
        out += "&" + id + "=" + FormEncode(core::BarField(a.Payload, 3));
        break;
      case core::FormSelect:
        // Field 3 of a list is its event code, so the value comes from the shown text instead.
        out += "&" + id + "=" + FormEncode(state.ShownText ? state.ShownText(i) : std::string());
        break;
      default: break;
    }
  }
  return out;
}

Status ApplyButton(core::Document& doc, int n, const ButtonValues& v) {
  if (!IsForm(doc, n) || doc.Area(n).SubKind != core::FormButton) return NotAForm();
  if (auto ok = CheckScript(v.Script); !ok) return ok;
  if (auto ok = CheckQuoted(v.ID, v.Value); !ok) return ok;
  if (HasQuote(v.Desc)) return Refused("The caption cannot contain a double quote (\").");
  std::string value = Field(v.Value);
  if (core::Trim(value).empty()) value = "on";
  const std::string payload = core::JoinBar({Field(v.Desc), Field(v.ID), value, v.Script});
  doc.ModifyArea(n, [&](core::area& a) {
    a.KindFlag1 = v.Submit ? 1 : 0;
    // Submit wins when both are set, so the two flags are never 1 together.
    a.KindFlag2 = v.Submit ? 0 : (v.Reset ? 1 : 0);
    a.Payload = payload;
  }, core::ChangePayload | core::ChangeFlags);
  return {};
}

// ---- selection list --------------------------------------------------------------------------

SelectListValues SelectListValuesOf(const core::area& a) {
  return {core::BarField(a.Payload, 1), core::BarField(a.Payload, 2), core::BarField(a.Payload, 3)};
}

int LongestOptionLength(std::string_view options) {
  int longest = 0;
  // CR LF is reduced first so that the CR is not counted: "Red", CR LF, "Green" gives 5. Lengths
  // are in bytes.
  for (const std::string& line : core::Split(core::ReplaceAll(options, "\r\n", "\n"), "\n"))
    longest = std::max(longest, static_cast<int>(line.size()));
  return longest;
}

// Estimates the pixels per character from the width itself. With width 100 and an average of 6, c
// is 15 and 100 / 17 is 5; a longest option of 20 then needs 5 * 21 = 105 and does not fit, while
// 19 needs 100 and does.
int32_t SelectListNeededWidth(int32_t width, int averageCharWidth, int maxLen) {
  // Guards the division against an average of 0.
  const int a = std::max(1, averageCharWidth);
  if (width <= 0) return maxLen + 1;
  const int32_t c = width / a - 1;  // at least -1, so c + 2 is at least 1
  return width / (c + 2) * (maxLen + 1);
}

Status ApplySelectList(core::Document& doc, int n, const SelectListValues& v, int averageCharWidth,
                       core::Prompter& prompter) {
  if (!IsForm(doc, n) || doc.Area(n).SubKind != core::FormSelect) return NotAForm();
  if (auto ok = CheckScript(v.Script); !ok) return ok;
  if (HasQuote(v.ID)) return Refused("The name (identifier) cannot contain a double quote (\").");
  // Option lines go into value="..." attributes.
  if (HasQuote(v.Options)) return Refused("An option cannot contain a double quote (\").");
  const std::string options = Field(v.Options);
  const std::string payload = core::JoinBar({options, Field(v.ID), v.Script});
  // Stored before the question, so a No keeps the new options at the old width.
  doc.ModifyArea(n, [&](core::area& a) { a.Payload = payload; }, core::ChangePayload);
  const core::area& a = doc.Area(n);
  const int32_t need = SelectListNeededWidth(a.Width(), averageCharWidth, LongestOptionLength(options));
  if (a.Width() < need &&
      prompter.AskYesNo(kListTooSmall, core::kAppTitle, core::MessageKind::Confirmation) == core::Answer::Yes) {
    doc.ModifyArea(n, [&](core::area& r) { r.Right = r.Left + need; }, core::ChangeGeometry);
  }
  return {};
}

// ---- form details ----------------------------------------------------------------------------

FormDetailsFields FormDetailsOf(const core::Document& doc) {
  FormDetailsFields f = ReadFormDetails(doc.FormDetails());
  // A default for the dialog; reading it here does not store it.
  if (core::Trim(f.FormName).empty()) f.FormName = "MyForm";
  return f;
}

core::Result<FormDetailsFields> CheckFormDetails(const FormDetailsFields& fields) {
  FormDetailsFields f = fields;
  // Anything but exactly "POST" becomes "GET".
  f.Method = f.Method == "POST" ? "POST" : "GET";
  // Cleaned before the test for a bar, so the text that would be stored is the one tested.
  f.Url = CleanUrl(f.Url);
  if (f.Url.find('|') != std::string::npos) return Refused("A URL cannot contain the character |.");
  if (auto ok = CheckScript(f.EventCode); !ok) return ok.error();
  if (HasQuote(f.FormName) || f.FormName.find('|') != std::string::npos)
    return Refused("The form name cannot contain a double quote (\") or |.");
  return f;
}

Status ApplyFormDetails(core::Document& doc, const FormDetailsFields& fields) {
  auto f = CheckFormDetails(fields);
  if (!f) return f.error();
  // Writes the checked copy, not the caller's fields.
  doc.SetFormDetails(FormDetailsRecord(*f));
  doc.MarkChanged();
  return {};
}

}  // namespace corvina::design
