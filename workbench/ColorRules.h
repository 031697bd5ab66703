#pragma once
/// The colouring rules of the syntax-colouring memo: keyword rules and region rules (begin to
/// end, begin to the end of its line), their parsing from rule lines, and the resolution of a
/// stretch of text into coloured runs by z-order.  The memo paints the runs; nothing here
/// knows of widgets.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Area.h"

namespace corvina::workbench {

enum class DrawingType { KeyShow, EventDraw, BeginEnd, BeginLineEnd };

/// One rule as it is configured: lists of lines, parsed by ParseRule.
struct ColorRule {
  uint8_t ZOrder = 0;
  std::vector<std::string> Keywords;       ///< "keyword" or "keyword;colour"
  std::vector<std::string> KeyBegEndLst;   ///< "begin;end" or "begin;end;colour"
  std::vector<std::string> KeyLineEndLst;  ///< "begin" or "begin;colour"
  int KeyMaxHeight = 1;
  DrawingType KeyDrawingType = DrawingType::BeginEnd;
  bool KeyCase = false;
  bool Enabled = true;
  bool PartWord = false;
  core::Color DefKeyColor = 0x0000FF;  // red
};

/// A colour by one of the sixteen HTML names (first 10 characters, any case, trimmed), else
/// hexadecimal red-green-blue with an optional "#"; white when unreadable.
core::Color ColorByName(std::string_view value);

inline constexpr size_t kMaxKeywordLength = 30;
inline constexpr size_t kMaxRegionText = 6;
inline constexpr size_t kMaxRegions = 40;

struct Keyword {
  std::string Text;  ///< upper case unless the rule is case-sensitive; at most 30 characters
  core::Color Colour = 0;
};
struct Region {
  std::string Begin;  ///< at most 6 characters
  std::string End;    ///< at most 6 characters; empty for begin-to-line-end regions
  core::Color Colour = 0;
};

/// A rule with its lists parsed.
struct ParsedRule {
  uint8_t ZOrder = 0;
  DrawingType Type = DrawingType::BeginEnd;
  bool KeyCase = false;
  bool Enabled = true;
  bool PartWord = false;
  int KeyMaxHeight = 1;
  std::vector<Keyword> Keywords;
  std::vector<Region> Regions;
  bool HasEntries() const { return !Keywords.empty() || !Regions.empty(); }
};
ParsedRule ParseRule(const ColorRule& rule);
std::vector<ParsedRule> ParseRules(const std::vector<ColorRule>& rules);

/// A coloured stretch: first and last character positions (inclusive).
struct Match {
  size_t First = 0;
  size_t Last = 0;
  core::Color Colour = 0;
  int ZOrder = 0;
  bool IsKeyword = false;
  bool operator==(const Match&) const = default;
};

/// The matches of every enabled rule over `text`, in rule order (positions relative to it).
std::vector<Match> CollectMatches(std::string_view text, const std::vector<ParsedRule>& rules);

/// Each character takes the match of highest z-order over it (of equal ones the later);
/// consecutive characters with the same colour, z-order and keyword flag form one run.
/// Characters no match covers belong to no run.
std::vector<Match> ResolveRuns(size_t length, const std::vector<Match>& matches);

/// The runs of `text` under `rules`.
inline std::vector<Match> ColourText(std::string_view text, const std::vector<ParsedRule>& rules) {
  return ResolveRuns(text.size(), CollectMatches(text, rules));
}

/// The rules of the "HTML Source" window: comments, "&nbsp", tags, attribute names, quoted
/// strings, values, links and scripts.
std::vector<ColorRule> HtmlSourceRules();

}  // namespace corvina::workbench
