/*
 * Treats page source as a plain string and judges tags by the nearest "<" and ">" alone, without
 * parsing. For formatting, WrapRange settles the stretch, asking InTag whether to refuse and
 * TextAround when nothing is selected; Wrap then builds a new string from that range and a
 * TagPair. Opened plain text goes through PlainTextToHtml, and WithEnvelope adds the outer tags a
 * page lacks. The functions keep no state between calls.
 */
#include "workbench/TagRules.h"

#include <algorithm>
#include <cctype>

#include "generate/PageOptions.h"
#include "text/EntityTable.h"

namespace corvina::workbench {

bool InTag(std::string_view text, size_t pos) {
  if (pos >= text.size()) return false;
  // Without this test the search below would stop at this very "<" and report text.
  if (text[pos] == '<') return true;
  const size_t next = text.find_first_of("<>", pos);
  return next != std::string_view::npos && text[next] == '>';
}

Range TextAround(std::string_view text, size_t caret) {
  caret = std::min(caret, text.size());
  // In "<B>hi</B>" with the caret at 4, the ">" at 2 and the "<" at 5 give [3, 5).
  const size_t before = caret == 0 ? std::string_view::npos : text.substr(0, caret).rfind('>');
  const size_t begin = before == std::string_view::npos ? 0 : before + 1;
  const size_t next = text.find('<', caret);
  return {begin, next == std::string_view::npos ? text.size() : next};
}

Range TagAround(std::string_view text, size_t caret) {
  caret = std::min(caret, text.size());
  size_t begin = 0;
  // A caret right before "<" picks that tag. Otherwise the search starts one character back, so in
  // "<B>hi" a caret at 3, just after the ">", still gives [0, 3).
  if (caret < text.size() && text[caret] == '<') {
    begin = caret;
  } else if (caret > 0) {
    const size_t open = text.rfind('<', caret - 1);
    begin = open == std::string_view::npos ? 0 : open;
  }
  const size_t close = text.find('>', begin);
  return {begin, close == std::string_view::npos ? text.size() : close + 1};
}

std::optional<Range> WrapRange(std::string_view text, size_t selBegin, size_t selEnd, bool checkOverlap) {
  selBegin = std::min(selBegin, text.size());
  // An end before the beginning collapses to an empty selection, which is then handled as a caret.
  selEnd = std::clamp(selEnd, selBegin, text.size());
  if (checkOverlap) {
    if (InTag(text, selBegin)) return std::nullopt;
    // Only the first and last selected characters are tested, so a selection with whole tags
    // inside it, such as all of "a<B>b</B>c", is accepted.
    if (selEnd > selBegin && InTag(text, selEnd - 1)) return std::nullopt;
  }
  if (selEnd > selBegin) return Range{selBegin, selEnd};
  return TextAround(text, selBegin);
}

TagPair TagsFor(Format format) {
  switch (format) {
    case Format::H1: case Format::H2: case Format::H3: case Format::H4: case Format::H5: case Format::H6: {
      // Relies on H1 to H6 standing consecutively in the enum: H3 gives 2 + 1 = 3.
      const std::string level = std::to_string(static_cast<int>(format) - static_cast<int>(Format::H1) + 1);
      return {"<H" + level + ">", "</H" + level + ">"};
    }
    case Format::Bold: return {"<B>", "</B>"};
    case Format::Italic: return {"<I>", "</I>"};
    case Format::Underline: return {"<U>", "</U>"};
    case Format::Strikeout: return {"<S>", "</S>"};
    case Format::Left: return {"<DIV ALIGN=LEFT>", "</DIV>"};
    case Format::Center: return {"<CENTER>", "</CENTER>"};
    case Format::Right: return {"<DIV ALIGN=RIGHT>", "</DIV>"};
  }
  return {};
}

TagPair ColorTags(core::Color color) { return {"<FONT COLOR=\"#" + generate::ColorHex(color) + "\">", "</FONT>"}; }

TagPair FaceTags(std::string_view fontName) { return {"<FONT FACE=\"" + std::string(fontName) + "\">", "</FONT>"}; }

std::string Wrap(std::string_view text, Range range, const TagPair& tags) {
  // End is cut to the text first and Begin then to End, so the unsigned subtraction below cannot
  // wrap around.
  range.End = std::min(range.End, text.size());
  range.Begin = std::min(range.Begin, range.End);
  std::string out;
  out.reserve(text.size() + tags.Open.size() + tags.Close.size());
  out.append(text.substr(0, range.Begin)).append(tags.Open);
  out.append(text.substr(range.Begin, range.End - range.Begin)).append(tags.Close);
  out.append(text.substr(range.End));
  return out;
}

std::optional<std::string> TypedTranslation(const text::EntityTable& table, std::string_view text, size_t pos) {
  if (pos >= text.size() || InTag(text, pos)) return std::nullopt;
  const auto code = static_cast<unsigned char>(text[pos]);
  const std::string& entry = table.Text(code);
  // The typed character must already be in `text` at `pos`; a table entry equal to that single
  // byte means there is nothing to replace.
  if (entry.size() == 1 && static_cast<unsigned char>(entry[0]) == code) return std::nullopt;
  return entry;
}

std::optional<std::string> EnterInsertion(bool shift, bool ctrl) {
  if (!shift && !ctrl) return std::nullopt;
  return std::string(shift ? "<BR>" : "") + (ctrl ? "<P>" : "");
}

bool IsHtmlFile(std::string_view path) {
  const size_t slash = path.find_last_of("/\\");
  const size_t dot = path.rfind('.');
  // A dot before the last slash belongs to a folder, as in "site.old/readme", and is no extension.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return false;
  std::string ext(path.substr(dot));
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The extension starts at the last dot, so a match means it begins with ".HTM": ".html" passes,
  // ".shtml" does not.
  return ext.find(".HTM") != std::string::npos;
}

std::string PlainTextToHtml(const text::EntityTable& table, std::string_view text,
                            const std::function<void(size_t)>& progress, size_t step) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  size_t i = 0;
  size_t told = 0;
  step = std::max<size_t>(step, 1);
  auto breakAt = [&](size_t at) -> size_t {  // length of the line break at `at`, 0 when none
    if (at >= text.size()) return 0;
    if (text[at] == '\r') return at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
    return text[at] == '\n' ? 1 : 0;
  };
  while (i < text.size()) {
    // A pair of breaks moves `i` by up to four, so the distance since the last report is measured;
    // testing for multiples of `step` could miss some.
    if (progress && i - told >= step) progress(told = i);
    const size_t first = breakAt(i);
    if (first == 0) {
      out += table.Text(static_cast<unsigned char>(text[i]));
      ++i;
      continue;
    }
    // Breaks are consumed in pairs, with CR LF counting as one: three in a row give a "<P>" and
    // then a "<BR>".
    const size_t second = breakAt(i + first);
    if (second != 0) {
      out += "\r\n<P>\r\n";
      i += first + second;
    } else {
      out += "<BR>\r\n";
      i += first;
    }
  }
  if (progress) progress(text.size());
  return out;
}

std::string WithEnvelope(std::string text) {
  // BODY is handled before HTML because both opening tags go in at position 0 and both closing
  // tags at the end, which leaves HTML outermost. The opening tags are sought without their ">" so
  // that ones with attributes are found too.
  if (text.find("<BODY") == std::string::npos && text.find("<body") == std::string::npos) text.insert(0, "<BODY>\r\n");
  if (text.find("</BODY>") == std::string::npos && text.find("</body>") == std::string::npos) text += "\r\n</BODY>";
  if (text.find("<HTML") == std::string::npos && text.find("<html") == std::string::npos) text.insert(0, "<HTML>\r\n");
  if (text.find("</HTML>") == std::string::npos && text.find("</html>") == std::string::npos) text += "\r\n</HTML>\r\n";
  return text;
}

std::vector<ColorRule> WorkbenchColourRules() {
  ColorRule tags;
  tags.ZOrder = 1;
  tags.KeyDrawingType = DrawingType::BeginEnd;
  tags.KeyBegEndLst = {"<;>;red"};
  tags.KeyMaxHeight = 10;
  return {tags};
}

std::string CaptionFor(bool modified) { return std::string(kWorkbenchCaption) + (modified ? "*" : ""); }

std::string StatusFor(size_t textLength, size_t selectionLength, bool insideTag) {
  // A selection length of 0 means no selection, so the whole text is counted.
  std::string status = selectionLength > 0 ? std::to_string(selectionLength) + " character(s) selected."
                                           : std::to_string(textLength) + " character(s) total.";
  if (insideTag) status += kInsideTagNote;
  return status;
}

}  // namespace corvina::workbench
