/*
 * Restyles plain text in passes: the rest style over the whole text, then the title's and the
 * topics' styles over ranges found by scanning for line breaks. Later passes overwrite earlier
 * ones, so the rest style has to come first. Characters change only before the scan, which keeps
 * its positions valid while formats are applied.
 */
#include "text/TextImportFilter.h"

#include <algorithm>

namespace corvina::text {

namespace {

std::string CleanBlanks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // The tab turns into a blank before the test, so a mixed run such as blank, tab, blank shrinks
    // to one blank.
    if (c == '\t') c = ' ';
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out += c;
  }
  return out;
}

void ApplyStyle(RichText& text, int from, int to, const ImportStyle& style) {
  from = std::max(from, 0);
  to = std::min(to, text.Length());
  // An empty range must stop here, as to - 1 below would name a character outside it.
  if (from >= to) return;
  text.ChangeFormats(from, to, [&style](CharFormat& f) {
    if (style.PointSize > 0) f.PointSize = style.PointSize;
    f.Style = (style.Bold ? StyleBold : 0) | (style.Italic ? StyleItalic : 0) | (style.Underline ? StyleUnderline : 0);
    f.TextColor = style.Color;
    if (!style.FontName.empty()) f.FontName = style.FontName;
  });
  const int last = text.ParagraphAt(to - 1);
  for (int p = text.ParagraphAt(from); p <= last; ++p)
    text.MutableParagraph(p).Alignment = style.Center ? AlignCenter : AlignLeft;
}

bool IsBreak(const std::string& s, int i) { return i >= 0 && i < static_cast<int>(s.size()) && (s[i] == '\r' || s[i] == '\n'); }

// First position of the line holding `pos`, and the position of the CR that ends it.
int LineStart(const std::string& s, int pos) {
  while (pos > 0 && s[static_cast<size_t>(pos - 1)] != '\n') --pos;
  return pos;
}
int LineEnd(const std::string& s, int pos) {
  const size_t cr = s.find('\r', static_cast<size_t>(pos));
  return cr == std::string::npos ? static_cast<int>(s.size()) : static_cast<int>(cr);
}

}  // namespace

TextImportOptions DefaultTextImportOptions(std::string_view fontName) {
  TextImportOptions o;
  o.Title.PointSize = 24;
  o.Title.Center = true;
  o.Topics.PointSize = 18;
  o.Topics.Underline = true;
  for (ImportStyle* s : {&o.Title, &o.Topics, &o.Rest}) s->FontName = std::string(fontName);
  return o;
}

void ApplyTextImportFormat(RichText& text, const TextImportOptions& options) {
  const CharFormat base = text.Empty() ? CharFormat{} : text.Format(0);
  const ParaFormat para = text.Paragraph(0);
  text = PlainRichText(CleanBlanks(text.Text()), base);
  for (int p = 0; p < text.ParagraphCount(); ++p) text.MutableParagraph(p) = para;
  ApplyStyle(text, 0, text.Length(), options.Rest);
  CharFormat end = text.Empty() ? base : text.Format(text.Length() - 1);
  // With these breaks a topic on the last line is also followed by an empty line.
  text.Append("\r\n\r\n", end);
  const std::string& s = text.Text();
  const int length = text.Length();

  int titleStart = 0;
  while (IsBreak(s, titleStart)) ++titleStart;
  // In "Hi\r\nTopic\r\n\r\nText" the search from 0 + 2 stops at the CR at 2, the end of the title.
  const int titleEnd = LineEnd(s, std::min(titleStart + 2, length));
  ApplyStyle(text, titleStart, titleEnd, options.Title);

  int scan = titleEnd;
  // In the same text scan + 2 is 4, the T of Topic; its line ends at 9, where two breaks follow,
  // so 4 to 9 becomes a topic.
  while (scan + 2 < length) {
    const int examined = LineStart(s, scan + 2);
    const int examinedEnd = LineEnd(s, examined);
    // The topic style starts where the examined line does, so the line break before it (and
    // with it the title's paragraph) keeps its own style.
    if (s.compare(static_cast<size_t>(examinedEnd), 4, "\r\n\r\n") == 0)
      ApplyStyle(text, std::max(scan, examined), examinedEnd, options.Topics);
    const size_t empty = s.find("\r\n\r\n", static_cast<size_t>(examined));
    if (empty == std::string::npos) break;
    // From the empty line at 9 the scan moves to 13, so further lines of a paragraph are not
    // examined.
    scan = static_cast<int>(empty);
    while (IsBreak(s, scan)) ++scan;
  }
}

}  // namespace corvina::text
