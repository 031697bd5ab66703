/*
 * Carries out the text editor's commands on a RichText and, where links, fonts or paragraph
 * records are concerned, on the document that holds them. Format commands change a clamped range
 * and then, where a link's look may have suffered, let RepairLinks put it back, so the repair has
 * to come last. Paragraph commands widen a range to whole paragraphs first. The tag functions
 * build a TagPair, which InsertTags puts around a selection in plain text. The remaining functions
 * make captions, inserted texts and status lines.
 */
#include "text/EditorRules.h"

#include <algorithm>
#include <cstdio>

#include "core/Document.h"
#include "core/Paths.h"
#include "core/Product.h"
#include "core/Strings.h"
#include "text/EntityTable.h"
#include "text/SizeTable.h"

namespace corvina::text {

namespace {

bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// [from, to) clamped to the text.
std::pair<int, int> Clamp(const RichText& text, int from, int to) {
  // The end is clamped against the new start, so a reversed range becomes empty: 7, 3 in ten
  // characters gives 7, 7.
  from = std::clamp(from, 0, text.Length());
  to = std::clamp(to, from, text.Length());
  return {from, to};
}

// The paragraphs [first, last] that a range touches (the caret's one when empty).
std::pair<int, int> Paragraphs(const RichText& text, int from, int to) {
  const int first = text.ParagraphAt(std::max(0, from));
  // The last character inside the range decides the end, so a range stopping where the next
  // paragraph begins leaves that paragraph out.
  const int last = text.ParagraphAt(std::max(from, to > from ? to - 1 : from));
  return {first, last};
}

bool OtherBitsUniform(const RichText& text, int from, int to, StyleBit bit) {
  // The bit being changed is masked out, as differences in it vanish with the change anyway.
  const uint8_t mask = static_cast<uint8_t>(0x0F & ~bit);
  for (int i = from + 1; i < to; ++i)
    if ((text.Format(i).Style & mask) != (text.Format(from).Style & mask)) return false;
  return true;
}

std::string Hex6(core::Color c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02X%02X%02X", core::RedOf(c), core::GreenOf(c), core::BlueOf(c));
  return buf;
}

}  // namespace

std::optional<Selection> EmptySelectionRange(std::string_view text, int caret) {
  if (caret < 0 || caret + 3 > static_cast<int>(text.size())) return std::nullopt;
  for (int i = caret; i < caret + 3; ++i)
    if (!IsWhite(text[static_cast<size_t>(i)])) return std::nullopt;
  return Selection{caret, 3};
}

bool TouchesLink(const core::Document& doc, int n, int from, int to) {
  for (int i = 1; i <= doc.LinkCount(); ++i) {
    const core::link_type& l = doc.Link(i);
    // Both ranges are half-open, so a link over 5..10 does not touch 10..12.
    if (l.Area == n && l.Start < to && from < l.End) return true;
  }
  return false;
}

bool ApplyStyleBit(RichText& text, core::Document& doc, int n, int from, int to, StyleBit bit, bool on) {
  std::tie(from, to) = Clamp(text, from, to);
  if (from == to) return false;
  // Clearing underline would strip a link of its look, so that case gets the repair even when the
  // other bits are uniform.
  const bool runWise = !OtherBitsUniform(text, from, to, bit) || (bit == StyleUnderline && TouchesLink(doc, n, from, to));
  text.ChangeFormats(from, to, [bit, on](CharFormat& f) { f.Set(bit, on); });
  if (runWise) RepairLinks(text, doc, n, from, to, LinkRepair::ColourAndUnderline);
  return runWise;
}

void RepairLinks(RichText& text, const core::Document& doc, int n, int from, int to, LinkRepair how) {
  for (int i = 1; i <= doc.LinkCount(); ++i) {
    const core::link_type& l = doc.Link(i);
    // The start alone decides: for 10..20 a link over 15..30 is repaired to its end at 30, while
    // one over 5..15 is left as it is.
    if (l.Area != n || l.Start < from || l.Start >= to) continue;
    const auto [s, e] = Clamp(text, l.Start, l.End);
    text.ChangeFormats(s, e, [&doc, how](CharFormat& f) {
      f.TextColor = doc.Page().LinkColor;
      if (how == LinkRepair::ColourAndUnderline) f.Set(StyleUnderline, true);
    });
  }
}

void ApplyColour(RichText& text, const core::Document& doc, int n, int from, int to, core::Color colour) {
  std::tie(from, to) = Clamp(text, from, to);
  text.ChangeFormats(from, to, [colour](CharFormat& f) { f.TextColor = colour; });
  // Links inside were just painted over, so their colour is set again; underline is not touched by
  // a colour change.
  RepairLinks(text, doc, n, from, to, LinkRepair::ColourOnly);
}

void ApplyFont(RichText& text, core::Document& doc, int n, int from, int to, const FontApply& font) {
  std::tie(from, to) = Clamp(text, from, to);
  text.ChangeFormats(from, to, [&font](CharFormat& f) { f = FontTypingFormat(f, font); });
  // Runs for an empty range too, so that a font chosen just for typing is entered in the table.
  doc.UsedFontIndex(font.Name, 0);
  if (from < to) RepairLinks(text, doc, n, from, to, LinkRepair::ColourAndUnderline);
}

CharFormat FontTypingFormat(CharFormat current, const FontApply& font) {
  // An empty name keeps the current font; size and colour pass through unchanged.
  if (!font.Name.empty()) current.FontName = font.Name;
  if (!font.KeepAttributes) current.Style = font.Style & 0x0F;
  return current;
}

void ApplySizeRow(RichText& text, int from, int to, int row) {
  std::tie(from, to) = Clamp(text, from, to);
  text.ChangeFormats(from, to, [row](CharFormat& f) { f.PointSize = RowPointSize(row); });
}

// Because of the floor, indenting does not always undo an un-indent: 10 goes to 0 and then to 20.
int IndentAfter(int indent, int delta) { return std::max(0, indent + delta); }

void SetBullet(RichText& text, int from, int to, bool on) {
  const auto [first, last] = Paragraphs(text, from, to);
  for (int p = first; p <= last; ++p) text.MutableParagraph(p).Numbering = on ? NumberingBullet : NumberingNone;
}

void SetAlignment(RichText& text, int from, int to, uint8_t alignment) {
  const auto [first, last] = Paragraphs(text, from, to);
  for (int p = first; p <= last; ++p) text.MutableParagraph(p).Alignment = alignment;
}

void ChangeIndent(RichText& text, int from, int to, int delta) {
  const auto [first, last] = Paragraphs(text, from, to);
  for (int p = first; p <= last; ++p) {
    ParaFormat& para = text.MutableParagraph(p);
    // Each paragraph moves from its own indent, so 0 and 40 become 0 and 20 for a delta of -20.
    para.LeftIndent = IndentAfter(para.LeftIndent, delta);
  }
}

core::Status ApplyNumberingStyle(RichText& text, core::Document& doc, int n, int caret, int k) {
  k = std::clamp(k, 0, 4);
  const auto style = static_cast<uint8_t>(core::NumArabic + k);
  int record = 0;
  for (int i = 1; i <= doc.ParaInfoCount() && record == 0; ++i) {
    const core::parainfo_type& r = doc.ParaInfo(i);
    if (r.Area == n && r.Start <= caret && caret < r.End) record = i;
  }
  if (record == 0) {
    // The one-character range is provisional and widened below. Appending comes before any change
    // to the text, so a full table leaves both untouched.
    auto added = doc.AppendParaInfo({static_cast<uint8_t>(n), caret, caret + 1, style});
    if (!added) return added.error();
    record = *added;
  }
  const int para = text.ParagraphAt(caret);
  // Set before the run is measured, so that neighbours already in this style join the caret's
  // paragraph.
  text.MutableParagraph(para).Numbering = style;
  int first = para, last = para;
  while (first > 0 && text.Paragraph(first - 1).Numbering == style) --first;
  while (last + 1 < text.ParagraphCount() && text.Paragraph(last + 1).Numbering == style) ++last;
  const std::vector<int> starts = text.ParagraphStarts();
  const int start = starts[static_cast<size_t>(first)];
  const int runEnd = last + 1 < text.ParagraphCount() ? starts[static_cast<size_t>(last + 1)] : text.Length();
  core::parainfo_type r = doc.ParaInfo(record);
  r.Style = style;
  r.Start = start;
  // For a run from 40 with the next paragraph at 60 the record covers 40..59; an empty run still
  // gets one character, so that the record can be found by position.
  r.End = std::max(start + 1, runEnd - 1);
  doc.SetParaInfo(record, r);
  return {};
}

int NumberingStyleIndexAt(const core::Document& doc, int n, int caret) {
  const uint8_t s = doc.ParaStyleAt(n, caret);
  return s >= core::NumArabic && s <= core::NumUpperAlpha ? s - core::NumArabic : 0;
}

char ChangeCharCase(char c, TextCase to) {
  const auto u = static_cast<unsigned char>(c);
  if (to == TextCase::Upper) {
    if (u >= 'a' && u <= 'z') return static_cast<char>(u - 32);
    // Latin-1 letters lie 32 apart like ASCII ones; 0xF7 is the division sign, which has no case.
    if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return static_cast<char>(u - 32);
    // These three cp1252 letters lie 16 above their capitals, and 0xFF has its capital at 0x9F.
    if (u == 0x9A || u == 0x9C || u == 0x9E) return static_cast<char>(u - 16);
    if (u == 0xFF) return static_cast<char>(0x9F);
    return c;
  }
  if (u >= 'A' && u <= 'Z') return static_cast<char>(u + 32);
  if (u >= 0xC0 && u <= 0xDE && u != 0xD7) return static_cast<char>(u + 32);
  if (u == 0x8A || u == 0x8C || u == 0x8E) return static_cast<char>(u + 16);
  if (u == 0x9F) return static_cast<char>(0xFF);
  return c;
}

void ChangeCase(RichText& text, int from, int to, TextCase to_) {
  std::tie(from, to) = Clamp(text, from, to);
  for (int i = from; i < to; ++i) {
    const char c = text.Text()[static_cast<size_t>(i)];
    const char changed = ChangeCharCase(c, to_);
    if (changed == c) continue;
    // The format must be read before Erase takes the character away. One character replaces one,
    // so the loop index and the document's link positions stay right.
    const CharFormat f = text.Format(i);
    text.Erase(i, i + 1);
    text.Insert(i, std::string_view(&changed, 1), f);
  }
}

std::string TranslateToEntities(std::string_view selected, const EntityTable& entities) {
  return entities.Convert(selected);
}

std::string SpacedInsertion(std::string_view text) { return " " + std::string(text) + " "; }

std::string FileNameInsertion(std::string_view documentFileName) {
  if (documentFileName.empty()) return " Untitled.htm ";
  return SpacedInsertion(core::ChangeFileExt(core::ExtractFileName(documentFileName), ".htm"));
}

std::string AboutHint() { return std::string(core::kProductName) + " " + core::kProductVersion; }

std::string CreatedUsingInsertion(std::string_view aboutHint) { return " Created using " + std::string(aboutHint); }

std::string PrintTitle(std::string_view designCaption, std::string_view documentFileName) {
  return "part of page titled : " + std::string(designCaption) + " [" + std::string(documentFileName) + "]";
}

TagPair StyleTags(StyleBit bit) {
  switch (bit) {
    case StyleBold: return {"<B>", "</B>"};
    case StyleItalic: return {"<I>", "</I>"};
    case StyleUnderline: return {"<U>", "</U>"};
    case StyleStrikeOut: return {"<S>", "</S>"};
  }
  // Reached by a value that is not exactly one of the four bits, such as two combined; the pair is
  // then empty.
  return {};
}

TagPair AlignmentTags(uint8_t alignment) {
  if (alignment == AlignCenter) return {"<CENTER>", "</CENTER>"};
  if (alignment == AlignRight) return {"<DIV ALIGN=RIGHT>", "</DIV>"};
  return {"<DIV ALIGN=LEFT>", "</DIV>"};
}

TagPair ColourTags(core::Color colour) { return {"<FONT COLOR=\"#" + Hex6(colour) + "\">", "</FONT>"}; }

TagPair FontFaceTags(std::string_view name) { return {"<FONT FACE=\"" + std::string(name) + "\">", "</FONT>"}; }

TagPair SizeTags(int row) { return {"<FONT SIZE=\"" + std::to_string(RowHtmlSize(std::clamp(row, 0, 6))) + "\">", "</FONT>"}; }

TagEdit InsertTags(std::string_view text, Selection selection, const TagPair& tags) {
  const int size = static_cast<int>(text.size());
  const int s = std::clamp(selection.Start, 0, size);
  const int len = std::clamp(selection.Length, 0, size - s);
  TagEdit out;
  out.Text.reserve(text.size() + tags.Open.size() + tags.Close.size());
  out.Text.append(text.substr(0, static_cast<size_t>(s)));
  out.Text += tags.Open;
  out.Text.append(text.substr(static_cast<size_t>(s), static_cast<size_t>(len)));
  out.Text += tags.Close;
  out.Text.append(text.substr(static_cast<size_t>(s + len)));
  // The selection moves past the opening tag, so a second pair nests inside the first: with a
  // three-character opening tag, start 1 and length 2 become 4 and 2.
  out.Selected = {s + static_cast<int>(tags.Open.size()), len};
  return out;
}

std::string_view EnterTag(bool shift, bool ctrl) {
  // Shift wins when both keys are down.
  if (shift) return "<BR>";
  if (ctrl) return "<P>";
  return {};
}

int LinkUnderCaret(const core::Document& doc, int n, const Selection& selection) {
  const int pos = selection.Length > 0 ? selection.Start + 1 : selection.Start;
  return doc.FindLink(n, pos);
}

std::string EditorStatusText(const core::Document& doc, int n, int textLength, const Selection& selection) {
  // Link numbers start at 1, so 0 means no link.
  if (const int link = LinkUnderCaret(doc, n, selection); link != 0)
    return "Links to : " + core::BarField(doc.Link(link).Text, 1);
  return std::to_string(textLength) + " byte(s).";
}

std::string FitText(int cutLines) {
  if (cutLines <= 0) return "fits";
  return std::to_string(cutLines) + (cutLines == 1 ? " line cut" : " lines cut");
}

}  // namespace corvina::text
