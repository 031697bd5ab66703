/*
 * Turns textual colouring rules into coloured, non-overlapping runs of characters for a piece of
 * text. ParseRules() splits the rule lines into keywords and regions once; CollectMatches() then
 * finds where they occur, and its matches may overlap; ResolveRuns() settles the overlaps by
 * ZOrder and, between equals, by position in the list. The order of rules and matches therefore
 * matters and must be kept from step to step. Positions are byte offsets and Last is inclusive
 * throughout. HtmlSourceRules() supplies a ready set of rules for HTML source.
 */
#include "workbench/ColorRules.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

#include "core/Strings.h"

namespace corvina::workbench {

namespace {

constexpr size_t npos = std::string_view::npos;

// Decides where a word ends for whole-word keywords. Digits and underscores do not count as
// letters, so the keyword "for" is found in "for1" but not in "form".
bool IsLetter(char c) { return c == '@' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Blank text must be caught here, because ColorByName() would turn it into white instead of the
// rule's default.
core::Color ColourOr(std::string_view text, core::Color fallback) {
  return core::Trim(text).empty() ? fallback : ColorByName(text);
}

std::string Cut(std::string_view s, size_t n) { return std::string(s.substr(0, std::min(s.size(), n))); }

}  // namespace

// Accepts one of sixteen names in either case, or up to eight hex digits with or without "#".
// Anything else, empty text included, gives white.
core::Color ColorByName(std::string_view value) {
  // The values hold blue in the high byte and red in the low one, the reverse of HTML notation:
  // RED is 0x0000FF.
  static constexpr std::array<std::pair<std::string_view, core::Color>, 16> kNames{{
      {"BLACK", 0x000000}, {"MAROON", 0x000080}, {"GREEN", 0x008000}, {"OLIVE", 0x008080},
      {"NAVY", 0x800000},  {"PURPLE", 0x800080}, {"TEAL", 0x808000},  {"GRAY", 0x808080},
      {"SILVER", 0xC0C0C0}, {"RED", 0x0000FF},   {"LIME", 0x00FF00},  {"YELLOW", 0x00FFFF},
      {"BLUE", 0xFF0000},  {"FUCHSIA", 0xFF00FF}, {"AQUA", 0xFFFF00}, {"WHITE", 0xFFFFFF},
  }};
  const std::string name = core::ToUpper(core::Trim(value));
  const std::string head = name.substr(0, std::min<size_t>(name.size(), 10));
  for (const auto& [n, c] : kNames)
    if (head == n) return c;
  std::string_view hex = name;
  if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
  // Eight hex digits just fill the 32 bits of v, so the sum below cannot overflow.
  if (hex.empty() || hex.size() > 8) return 0xFFFFFF;
  uint32_t v = 0;
  for (char ch : hex) {
    int d = -1;
    if (ch >= '0' && ch <= '9') d = ch - '0';
    else if (ch >= 'A' && ch <= 'F') d = ch - 'A' + 10;
    if (d < 0) return 0xFFFFFF;
    v = v * 16 + static_cast<uint32_t>(d);
  }
  // "#FF8000" gives v = 0xFF8000 and the parts FF, 80 and 00. With eight digits, the first two are
  // dropped.
  return core::RGB(static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v));
}

// Lines that lack a needed part are skipped silently. No keyword, region begin or begin-end pair
// with an empty text gets through, and the searches below depend on that to move forward.
ParsedRule ParseRule(const ColorRule& rule) {
  ParsedRule p;
  p.ZOrder = rule.ZOrder;
  p.Type = rule.KeyDrawingType;
  p.KeyCase = rule.KeyCase;
  p.Enabled = rule.Enabled;
  p.PartWord = rule.PartWord;
  p.KeyMaxHeight = rule.KeyMaxHeight;
  for (const std::string& line : rule.Keywords) {
    if (core::Trim(line).empty()) continue;
    const size_t semi = line.find(';');
    std::string word = core::Trim(std::string_view(line).substr(0, semi));
    if (word.empty()) continue;
    // Upper case here goes with the upper-cased copy of the text in KeywordMatches(); both must
    // follow KeyCase in the same way.
    if (!rule.KeyCase) word = core::ToUpper(word);
    const std::string_view colour = semi == npos ? std::string_view{} : std::string_view(line).substr(semi + 1);
    p.Keywords.push_back({Cut(word, kMaxKeywordLength), ColourOr(colour, rule.DefKeyColor)});
  }
  // A line reads begin;end;colour, the colour being optional. "<!--;-->;gray" splits at 4 into
  // "<!--" and the rest, then into "-->" and "gray". Unlike keywords, begin and end are not
  // trimmed, so the blank in "<A " counts.
  for (const std::string& line : rule.KeyBegEndLst) {
    if (p.Regions.size() >= kMaxRegions) break;
    const size_t semi = line.find(';');
    if (semi == 0 || semi == npos) continue;
    const std::string_view rest = std::string_view(line).substr(semi + 1);
    const size_t semi2 = rest.find(';');
    const std::string_view end = rest.substr(0, semi2);
    if (end.empty()) continue;
    const std::string_view colour = semi2 == npos ? std::string_view{} : rest.substr(semi2 + 1);
    p.Regions.push_back({Cut(line, std::min(semi, kMaxRegionText)), Cut(end, kMaxRegionText),
                         ColourOr(colour, rule.DefKeyColor)});
  }
  for (const std::string& line : rule.KeyLineEndLst) {
    // The limit is shared by both lists, so begin-end lines take their places first.
    if (p.Regions.size() >= kMaxRegions) break;
    if (line.empty()) continue;
    // Lets a semicolon itself be the begin text: the line ";" is taken whole, with the rule's
    // default colour. Other lines are split at their first semicolon, as in "//;green".
    const bool wholeLine = line[0] == ';' && (line.size() == 1 || line[1] != ';');
    const size_t semi = wholeLine ? npos : line.find(';');
    const std::string_view begin = std::string_view(line).substr(0, semi);
    if (begin.empty()) continue;
    const std::string_view colour = semi == npos ? std::string_view{} : std::string_view(line).substr(semi + 1);
    p.Regions.push_back({Cut(begin, kMaxRegionText), "", ColourOr(colour, rule.DefKeyColor)});
  }
  return p;
}

std::vector<ParsedRule> ParseRules(const std::vector<ColorRule>& rules) {
  std::vector<ParsedRule> out;
  out.reserve(rules.size());
  for (const ColorRule& r : rules) out.push_back(ParseRule(r));
  return out;
}

namespace {

void KeywordMatches(std::string_view text, const ParsedRule& rule, std::vector<Match>& out) {
  std::string upper;
  std::string_view hay = text;
  if (!rule.KeyCase) {
    upper = core::ToUpper(text);
    hay = upper;
  }
  for (const Keyword& k : rule.Keywords) {
    // Moves on by one character, not by the keyword's length, so overlapping finds are kept: "aa"
    // is found twice in "aaa".
    for (size_t at = hay.find(k.Text); at != npos; at = hay.find(k.Text, at + 1)) {
      const size_t after = at + k.Text.size();
      if (!rule.PartWord) {
        if (at > 0 && IsLetter(text[at - 1])) continue;
        if (after < text.size() && IsLetter(text[after])) continue;
      }
      out.push_back({at, after - 1, k.Colour, rule.ZOrder, true});
    }
  }
}

// Makes one pass over the text for all regions of the rule: the earliest begin wins, and the
// search resumes behind its end. Regions of one rule therefore never nest or overlap. The rule's
// Type, not the list a region came from, decides whether it runs to its End or to the end of the
// line. Case counts here whatever KeyCase says.
void RegionMatches(std::string_view text, const ParsedRule& rule, std::vector<Match>& out) {
  const bool toLineEnd = rule.Type == DrawingType::BeginLineEnd;
  std::vector<size_t> next(rule.Regions.size(), 0);
  for (size_t i = 0; i < rule.Regions.size(); ++i) next[i] = text.find(rule.Regions[i].Begin);
  size_t pos = 0;
  for (;;) {
    size_t best = npos, which = 0;
    for (size_t i = 0; i < next.size(); ++i) {
      // Each region's next find is remembered and searched again only once the pass has gone
      // beyond it.
      if (next[i] != npos && next[i] < pos) next[i] = text.find(rule.Regions[i].Begin, pos);
      // The strict comparison lets the region listed first win when two begin at the same place.
      if (next[i] < best) {
        best = next[i];
        which = i;
      }
    }
    if (best == npos) return;
    const Region& r = rule.Regions[which];
    const size_t from = best + r.Begin.size();
    size_t last = 0;
    if (toLineEnd) {
      const size_t eol = text.find_first_of("\r\n", from);
      const size_t stop = eol == npos ? text.size() : eol;
      // Cannot wrap below zero, since stop lies behind a begin text of at least one character. The
      // line break itself stays uncoloured.
      last = stop - 1;
      pos = stop;
    } else {
      const size_t end = text.find(r.End, from);
      if (end == npos) return;  // a begin without its end ends the search
      last = end + r.End.size() - 1;
      pos = last + 1;
    }
    out.push_back({best, last, r.Colour, rule.ZOrder, false});
  }
}

}  // namespace

std::vector<Match> CollectMatches(std::string_view text, const std::vector<ParsedRule>& rules) {
  std::vector<Match> out;
  for (const ParsedRule& rule : rules) {
    if (!rule.Enabled) continue;
    switch (rule.Type) {
      case DrawingType::KeyShow: KeywordMatches(text, rule, out); break;
      case DrawingType::BeginEnd:
      case DrawingType::BeginLineEnd: RegionMatches(text, rule, out); break;
      case DrawingType::EventDraw: break;  // supplied by the memo's owner
    }
  }
  return out;
}

// Notes for each character the index of its winning match, then joins neighbours that look alike.
// With length 5, a red match 0-4 at ZOrder 1 and a green one 1-2 at ZOrder 2 give red 0-0, green
// 1-2 and red 3-4.
std::vector<Match> ResolveRuns(size_t length, const std::vector<Match>& matches) {
  std::vector<int> best(length, -1);
  for (size_t i = 0; i < matches.size(); ++i) {
    const Match& m = matches[i];
    // Matches reaching beyond the text are clipped, and the test on length keeps the subtraction
    // from wrapping for an empty text.
    const size_t last = std::min(m.Last, length == 0 ? 0 : length - 1);
    for (size_t c = m.First; c <= last && c < length; ++c)
      if (best[c] < 0 || m.ZOrder >= matches[static_cast<size_t>(best[c])].ZOrder) best[c] = static_cast<int>(i);
  }
  std::vector<Match> runs;
  for (size_t c = 0; c < length; ++c) {
    if (best[c] < 0) continue;
    const Match& m = matches[static_cast<size_t>(best[c])];
    if (!runs.empty()) {
      Match& prev = runs.back();
      // Neighbours from different matches are joined as well when colour, ZOrder and kind agree.
      if (prev.Last + 1 == c && prev.Colour == m.Colour && prev.ZOrder == m.ZOrder && prev.IsKeyword == m.IsKeyword) {
        prev.Last = c;
        continue;
      }
    }
    runs.push_back({c, c, m.Colour, m.ZOrder, m.IsKeyword});
  }
  return runs;
}

std::vector<ColorRule> HtmlSourceRules() {
  std::vector<ColorRule> rules;
  // Each region gets a rule of its own so that regions can overlap and ZOrder can settle them;
  // within one rule, a region inside another would be passed over.
  auto regions = [&](uint8_t z, std::string line, int maxHeight = 1) {
    ColorRule r;
    r.ZOrder = z;
    r.KeyDrawingType = DrawingType::BeginEnd;
    r.KeyBegEndLst = {std::move(line)};
    r.KeyMaxHeight = maxHeight;
    rules.push_back(std::move(r));
  };
  regions(2, "<!--;-->;gray", 10);
  ColorRule nbsp;
  nbsp.ZOrder = 3;
  nbsp.KeyDrawingType = DrawingType::KeyShow;
  // The first semicolon is the separator, so the keyword is "&nbsp" and the semicolon that follows
  // it in the source is not part of the match.
  nbsp.Keywords = {"&nbsp;green"};
  rules.push_back(nbsp);
  regions(1, "<;>;red");
  ColorRule attributes;
  attributes.ZOrder = 3;
  attributes.KeyDrawingType = DrawingType::KeyShow;
  attributes.DefKeyColor = 0xFF00FF;  // fuchsia
  attributes.Keywords = {"COLOR=",      "WIDTH=",     "HEIGHT=",      "SRC=",    "FACE=",     "NAME=",   "TYPE=",
                         "ALT=",        "SIZE=",      "LOOP=",        "AUTOSTART=", "ALIGN=", "VALIGN=", "ONMOUSEOVER=",
                         "ONMOUSEOUT=", "ONMOUSEMOVE=", "ONBLUR=",    "ONCHANGE=", "ONLOAD=",  "ONFOCUS=", "VALUE="};
  rules.push_back(attributes);
  regions(2, "\";\";green");
  // Lies above the red tag rule: in "<TD X=1>" the part "<TD X" stays red and "=1>" turns green,
  // closing bracket included.
  regions(2, "=;>;green");
  // Has the same ZOrder as the tag rule and wins over it by coming later, so this line must stay
  // below that one.
  regions(1, "<A ;</A>;blue");
  // The highest ZOrder of the set, so a script block is navy throughout, whatever the other rules
  // find inside it.
  regions(4, "<SCRIPT ;</SCRIPT>;navy");
  return rules;
}

}  // namespace corvina::workbench
