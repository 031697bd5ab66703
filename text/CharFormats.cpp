/*
 * Turns the rich text of an area into one layout record per character, holding font number,
 * height, colour, style and paragraph settings. A payload is loaded, given the blanks that layout
 * needs, written back as RTF and measured; the result is then stored in the document together with
 * the shifted text positions. Analysis and storing are separate steps: AnalysePayload works
 * without a document and numbers fonts by itself, and StoreAnalysis later translates those numbers
 * into the document's. Both steps must see the same inserted blanks, or records and text would no
 * longer line up.
 */
#include "text/CharFormats.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <tuple>

#include "core/TextMeasurer.h"
#include "text/Rtf.h"
#include "text/SizeTable.h"

namespace corvina::text {

namespace {

// These characters get Char 0 in their record but still have one, so the positions of text and
// records stay in step.
bool IsBreakChar(char c) { return c == '\r' || c == '\n' || c == '\0' || c == '\b'; }

// Heights and font indexes per distinct format, so a text of one format asks once.
class FormatCache {
 public:
  // The measurer is held by reference and must outlive the cache, which lives only for one run of
  // BuildCharFormatsWith.
  FormatCache(std::function<int(const std::string&)> fontIndex, const core::TextMeasurer& measurer)
      : m_fontIndex(std::move(fontIndex)), m_measurer(measurer) {}
  std::pair<uint16_t, uint16_t> FontAndHeight(const CharFormat& f) {
    // Runs of characters share a format: the last answer serves the whole run.
    if (m_last && m_lastFormat.PointSize == f.PointSize && m_lastFormat.Style == f.Style &&
        m_lastFormat.FontName == f.FontName)
      return *m_last;
    m_lastFormat = f;
    m_last = Lookup(f);
    return *m_last;
  }

 private:
  std::pair<uint16_t, uint16_t> Lookup(const CharFormat& f) {
    // The colour is left out of the key because it changes neither font number nor height. The
    // font callback runs once per key, so one name in two sizes asks twice and must get the same
    // number both times.
    const auto key = std::make_tuple(f.FontName, f.PointSize, f.Style);
    auto it = m_cache.find(key);
    if (it != m_cache.end()) return it->second;
    const int index = m_fontIndex(f.FontName);
    // The height is limited to 16 bits before the cast, which would otherwise wrap a larger value
    // to a small one.
    const int height = std::clamp(m_measurer.FontHeight(FontSpecOf(f)), 0, 65535);
    return m_cache[key] = {static_cast<uint16_t>(index), static_cast<uint16_t>(height)};
  }

  std::function<int(const std::string&)> m_fontIndex;
  const core::TextMeasurer& m_measurer;
  std::map<std::tuple<std::string, int, uint8_t>, std::pair<uint16_t, uint16_t>> m_cache;
  CharFormat m_lastFormat;
  std::optional<std::pair<uint16_t, uint16_t>> m_last;
};

}  // namespace

core::FontSpec FontSpecOf(const CharFormat& f) {
  return {f.FontName, f.PointSize, f.Has(StyleBold), f.Has(StyleItalic), f.Has(StyleUnderline), f.Has(StyleStrikeOut)};
}

// A blank is laid out one unit wider than measured: 5 becomes 6, while a letter of 5 stays 5.
int LaidOutWidth(char c, int measuredWidth) { return measuredWidth + (c == ' ' ? 1 : 0); }

// Integer division, with a smaller share for larger heights: 12 gives 12 + 2 = 14, 13 gives 13 + 2
// = 15 and 24 gives 24 + 4 = 28.
int LineAdvance(int height) { return height + (height > 12 ? height / 6 : height / 5); }

core::CharFormatTable BuildCharFormats(const RichText& text, core::Document& doc, const core::TextMeasurer& measurer) {
  return BuildCharFormatsWith(text, [&doc](const std::string& name) { return doc.UsedFontIndex(name, 0); }, measurer);
}

core::CharFormatTable BuildCharFormats(const RichText& text, std::vector<std::string>& usedFonts,
                                       const core::TextMeasurer& measurer) {
  const auto index = [&usedFonts](const std::string& name) {
    const auto it = std::find(usedFonts.begin(), usedFonts.end(), name);
    if (it != usedFonts.end()) return static_cast<int>(it - usedFonts.begin());
    // When the list is full, a new name gets number 0, the first font, and the list does not grow.
    if (static_cast<int>(usedFonts.size()) >= core::MaxUsedFonts) return 0;
    usedFonts.push_back(name);
    return static_cast<int>(usedFonts.size()) - 1;
  };
  return BuildCharFormatsWith(text, index, measurer);
}

core::CharFormatTable BuildCharFormatsWith(const RichText& text, const std::function<int(const std::string&)>& fontIndex,
                                           const core::TextMeasurer& measurer) {
  core::CharFormatTable table;
  table.TextLength = text.Length();
  // Records are counted from 1: character i has record i + 1, and record 0 keeps its default
  // values. An empty text still gets that one record.
  table.Records.resize(static_cast<size_t>(text.Length()) + 1);
  FormatCache cache(fontIndex, measurer);
  int para = 0;
  // Characters with the same format number share one lookup.
  uint32_t lastIndex = 0;
  bool haveLast = false;
  // The record of a character is its format's and its paragraph's part with the character.
  core::CharFormatRecord look;
  const auto paragraphLook = [&](int p) {
    const ParaFormat& format = text.Paragraph(p);
    look.Alignment = format.Alignment;
    look.Numbering = format.Numbering;
    // Only the low byte of the indent is kept, so 300 would be stored as 44.
    look.LeftIndent = static_cast<uint8_t>(format.LeftIndent & 0xFF);
  };
  // An empty text is not asked for a paragraph.
  if (text.Length() > 0) paragraphLook(0);
  const std::string& chars = text.Text();
  for (int i = 0; i < text.Length(); ++i) {
    const char c = chars[static_cast<size_t>(i)];
    const uint32_t index = text.FormatIndex(i);
    if (!haveLast || index != lastIndex) {
      const CharFormat& f = text.FormatByIndex(index);
      std::tie(look.FontIndex, look.Height) = cache.FontAndHeight(f);
      // Limited to what a byte holds: 300 points become 255.
      look.PointSize = static_cast<uint8_t>(std::clamp(f.PointSize, 0, 255));
      look.TextColor = f.TextColor;
      look.Style = f.Style;
      lastIndex = index;
      haveLast = true;
    }
    core::CharFormatRecord& r = table.Records[static_cast<size_t>(i) + 1];
    r = look;
    r.Char = IsBreakChar(c) ? 0 : static_cast<uint8_t>(c);
    // Switches only after the record is written, so a line feed still carries the settings of the
    // paragraph it ends.
    if (c == '\n') paragraphLook(++para);
  }
  return table;
}

CharFormat AreaDefaultFormat(const core::Document& doc, int defaultTextSize) {
  CharFormat f;
  f.FontName = doc.Page().DefaultFontName;
  f.PointSize = HtmlSizePointSize(defaultTextSize);
  f.TextColor = doc.Page().TextColor;
  return f;
}

RichText AreaRichText(const core::Document& doc, int n, const CharFormat& defaults) {
  return LoadRichText(doc.Area(n).Payload, defaults);
}

// Puts a blank into each empty line and makes sure the text ends with one. In "a\r\n\r\nb" the
// pattern is found at 2 and the blank goes in at 3. The search starts at 1, so a match at the very
// beginning is passed over. Reported positions already count the earlier blanks: with two empty
// lines after "a" they are 3 and 6.
void PrepareText(RichText& text, const CharFormat& emptyFormat, const std::function<void(int)>& inserted) {
  for (size_t at = text.Text().find("\n\r\n", 1); at != std::string::npos; at = text.Text().find("\n\r\n", at + 1)) {
    const int i = static_cast<int>(at);
    const CharFormat f = text.Format(i);
    text.Insert(i + 1, " ", f);
    if (inserted) inserted(i + 1);
  }
  // This last blank is not reported through inserted, because no character stands behind it that
  // would have to move.
  if (text.Empty() || text.Text().back() != ' ') {
    const CharFormat f = text.Empty() ? emptyFormat : text.Format(text.Length() - 1);
    text.Append(" ", f);
  }
}

void PrepareForStore(RichText& text, core::Document& doc, int n, const CharFormat& emptyFormat) {
  PrepareText(text, emptyFormat, [&doc, n](int pos) { doc.ShiftTextPositions(n, pos, 1); });
}

AnalysedText AnalysePayload(std::string_view payload, const core::TextMeasurer& measurer, const CharFormat& defaults) {
  AnalysedText out;
  RichText text = LoadRichText(payload.empty() ? std::string_view(" ") : payload, defaults);
  // Taken before blanks are inserted. An empty payload is loaded as a single blank so that it has
  // a format, but its length still counts as 0.
  out.LoadedLength = payload.empty() ? 0 : text.Length();
  PrepareText(text, defaults, [&out](int pos) { out.Inserted.push_back(pos); });
  out.Payload = WriteRtf(text);
  // Font names are numbered by first use here and given the document's numbers when stored.
  const auto index = [&fonts = out.Fonts](const std::string& name) {
    const auto it = std::find(fonts.begin(), fonts.end(), name);
    if (it != fonts.end()) return static_cast<int>(it - fonts.begin());
    fonts.push_back(name);
    return static_cast<int>(fonts.size()) - 1;
  };
  out.Formats = BuildCharFormatsWith(text, index, measurer);
  return out;
}

void StoreAnalysis(core::Document& doc, int n, AnalysedText&& analysed) {
  if (n < 1 || n > doc.AreaCount()) return;
  // Each position assumes that the earlier blanks are already in, so the shifts must be made in
  // the order they were recorded.
  for (const int pos : analysed.Inserted) doc.ShiftTextPositions(n, pos, 1);
  doc.MutableArea(n).Payload = std::move(analysed.Payload);
  doc.NotifyAreaChanged(n, core::ChangePayload);
  std::vector<uint16_t> docIndex;
  docIndex.reserve(analysed.Fonts.size());
  // Entry k receives the document's number for the font with local number k, which the loop below
  // uses to translate every record.
  for (const std::string& name : analysed.Fonts) docIndex.push_back(static_cast<uint16_t>(doc.UsedFontIndex(name, 0)));
  std::vector<core::CharFormatRecord>& records = analysed.Formats.Records;
  for (size_t i = 1; i < records.size(); ++i) {
    const uint16_t local = records[i].FontIndex;
    records[i].FontIndex = local < docIndex.size() ? docIndex[local] : 0;
  }
  // Comes after the notification, so a stale mark set in answer to it would be cleared here, where
  // the formats match the new payload.
  core::AreaRuntime& runtime = doc.Runtime(n);
  runtime.CharFormats = std::move(analysed.Formats);
  runtime.FormatStale = false;
}

void AnalyseTextArea(core::Document& doc, int n, const core::TextMeasurer& measurer, const CharFormat& defaults) {
  // The stale flag keeps repeated calls cheap: after one analysis the area is skipped until its
  // formats are marked stale again.
  if (n < 1 || n > doc.AreaCount() || !doc.Area(n).IsRichText() || !doc.Runtime(n).FormatStale) return;
  StoreAnalysis(doc, n, AnalysePayload(doc.Area(n).Payload, measurer, defaults));
}

}  // namespace corvina::text
