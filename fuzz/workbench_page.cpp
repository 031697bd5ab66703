// Any bytes opened in the workbench as a plain text file: the page made of them has only
// "\r\n" line breaks and plain ASCII, keeps its envelope, and its colour marks, worked out line
// by line and again after an edit made of the same bytes, are the tag rule's for every
// character.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "text/EntityTable.h"
#include "workbench/TagMarks.h"
#include "workbench/TagRules.h"

using namespace corvina::workbench;

namespace {

struct Lines final : MarkedLines {
  std::vector<std::string> lines;
  std::vector<int> states;
  std::vector<std::vector<MarkRun>> runs;

  static std::vector<std::string> Split(std::string_view text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t at; (at = text.find('\n', start)) != std::string_view::npos; start = at + 1)
      out.emplace_back(text.substr(start, at - start));
    out.emplace_back(text.substr(start));
    return out;
  }
  void Load(std::string_view text) {
    lines = Split(text);
    states.assign(lines.size(), -1);
    runs.assign(lines.size(), {});
  }
  size_t Count() const override { return lines.size(); }
  std::string Line(size_t i) override { return lines[i]; }
  int State(size_t i) override { return states[i]; }
  void Apply(size_t i, const std::vector<MarkRun>& r, int s) override {
    runs[i] = r;
    states[i] = s;
  }
  void Check(const std::string& text) const {
    size_t at = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
      size_t covered = 0;
      for (const MarkRun& r : runs[i]) {
        if (r.Begin != covered || r.End <= r.Begin) std::abort();
        for (size_t k = r.Begin; k < r.End; ++k)
          if ((r.Kind == Mark::Tag) != InTag(text, at + k)) std::abort();
        covered = r.End;
      }
      if (covered != lines[i].size()) std::abort();
      at += lines[i].size() + 1;
    }
  }
};

size_t LineOf(const std::string& text, size_t pos) {
  return static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<long>(pos), '\n'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const corvina::text::EntityTable table;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string page = WithEnvelope(PlainTextToHtml(table, input));
  for (size_t i = 0; i < page.size(); ++i) {
    if (static_cast<unsigned char>(page[i]) >= 128) std::abort();
    if (page[i] == '\r' && (i + 1 == page.size() || page[i + 1] != '\n')) std::abort();
    if (page[i] == '\n' && (i == 0 || page[i - 1] != '\r')) std::abort();
  }
  if (page.find("<BODY") == std::string::npos && page.find("<body") == std::string::npos) std::abort();
  if (page.find("</HTML>") == std::string::npos && page.find("</html>") == std::string::npos) std::abort();

  // The marks, on the raw bytes (a page of any text may be typed in): whole, then after an edit
  // at a place the first bytes choose, adding the rest.
  std::string text(input.substr(0, 2048));
  Lines lines;
  lines.Load(text);
  MarkAll(lines);
  lines.Check(text);
  if (size < 3) return 0;
  const size_t pos = data[0] % (text.size() + 1);
  const size_t removed = std::min<size_t>(data[1] % 16, text.size() - pos);
  const std::string added(input.substr(2, data[2] % 16));
  const size_t first = LineOf(text, pos);
  const size_t oldLast = LineOf(text, pos + removed);
  text.replace(pos, removed, added);
  const size_t newLast = LineOf(text, pos + added.size());
  std::vector<int> states(lines.states.begin(), lines.states.begin() + static_cast<long>(first));
  std::vector<std::vector<MarkRun>> runs(lines.runs.begin(), lines.runs.begin() + static_cast<long>(first));
  for (size_t i = first; i <= newLast; ++i) {
    states.push_back(lines.states[first]);  // a touched line keeps whatever state it had
    runs.emplace_back();
  }
  states.insert(states.end(), lines.states.begin() + static_cast<long>(oldLast) + 1, lines.states.end());
  runs.insert(runs.end(), lines.runs.begin() + static_cast<long>(oldLast) + 1, lines.runs.end());
  lines.lines = Lines::Split(text);
  lines.states = std::move(states);
  lines.runs = std::move(runs);
  if (lines.states.size() != lines.lines.size()) std::abort();
  Remark(lines, first, newLast);
  lines.Check(text);
  return 0;
}
