/*
 * Converts image map areas between three forms: bar-separated text lines, MapLine values and HTML
 * AREA elements. Reading splits the text into rows and parses each one, counting the rows it
 * cannot use; writing formats each area and ends it with CR LF. The HTML side takes the same
 * values and reduces a circle's dragged box to a centre and radius. The functions share no state
 * and may be called in any order.
 */
#include "images/ImageMap.h"

#include <charconv>
#include <cstdlib>

#include "core/FileIO.h"

namespace corvina::images {
namespace {

// Coordinates of a picture on a page; anything wider is not a map line.
constexpr int kMaxCoordinate = 1'000'000;

// The whole field must be one integer: "-5" passes, while "12a", " 5", "+5" and an empty field do
// not. The limit also keeps the differences taken in CircleOf within 2,000,000, far inside an int.
std::optional<int> ParseCoordinate(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc{} || ptr != end || text.empty()) return std::nullopt;
  if (value < -kMaxCoordinate || value > kMaxCoordinate) return std::nullopt;
  return value;
}

bool IsBlank(std::string_view s) { return s.find_first_not_of(" \t") == std::string_view::npos; }

}  // namespace

std::string FormatMapLine(const MapLine& line) {
  return std::to_string(static_cast<int>(line.shape)) + "|" + std::to_string(line.x1) + "|" + std::to_string(line.y1) +
         "|" + std::to_string(line.x2) + "|" + std::to_string(line.y2) + "|" + line.url;
}

// Cuts five fields at the first five bars and leaves the remainder as the URL.
// "1|10|20|60|40|a.htm?x|y" therefore yields the URL "a.htm?x|y"; fewer than five bars is no map
// line.
std::optional<MapLine> ParseMapLine(std::string_view text) {
  std::string_view fields[5];
  for (auto& field : fields) {
    const size_t bar = text.find('|');
    if (bar == std::string_view::npos) return std::nullopt;
    field = text.substr(0, bar);
    text.remove_prefix(bar + 1);
  }
  if (IsBlank(text)) return std::nullopt;
  MapLine line;
  if (fields[0] == "1") line.shape = MapShape::Rectangle;
  else if (fields[0] == "2") line.shape = MapShape::Circle;
  else return std::nullopt;
  int* coords[4] = {&line.x1, &line.y1, &line.x2, &line.y2};
  for (int i = 0; i < 4; ++i) {
    auto value = ParseCoordinate(fields[i + 1]);
    if (!value) return std::nullopt;
    *coords[i] = *value;
  }
  // The URL is stored untrimmed, so blanks around it survive a read and a write.
  line.url = std::string(text);
  return line;
}

MapText ParseMapText(std::string_view text) {
  MapText result;
  while (!text.empty()) {
    // A CR directly followed by LF is removed as one line end, and any other CR or LF alone.
    // Without a line end the rest of the text is the last row.
    const size_t end = text.find_first_of("\r\n");
    std::string_view row = text.substr(0, end);
    if (end == std::string_view::npos) text = {};
    else text.remove_prefix(end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1));
    if (IsBlank(row)) continue;
    auto line = ParseMapLine(row);
    // Parsing goes on after the map is full, so that skipped counts the surplus rows too.
    if (!line || static_cast<int>(result.lines.size()) >= kMaxMapAreas) {
      ++result.skipped;
      continue;
    }
    result.lines.push_back(std::move(*line));
  }
  return result;
}

std::string WriteMapText(std::span<const MapLine> lines) {
  std::string text;
  for (const MapLine& line : lines) text += FormatMapLine(line) + "\r\n";
  return text;
}

core::Result<MapText> ReadMapFile(const std::string& path) {
  auto content = core::ReadFile(path, 1 << 20);
  if (!content) return content.error();
  MapText map = ParseMapText(*content);
  // An empty or all-blank file has nothing skipped and gives an empty map, not an error.
  if (map.lines.empty() && map.skipped > 0)
    return core::Error{core::ErrorCode::BadFormat, path, "not a map file: no line names a rectangle or a circle"};
  return map;
}

core::Status WriteMapFile(const std::string& path, std::span<const MapLine> lines) {
  return core::WriteFileAtomic(path, WriteMapText(lines));
}

std::string MapNameOfFile(std::string_view path) {
  const size_t slash = path.find_last_of("/\\");
  if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
  const size_t dot = path.rfind('.');
  // A dot in first place is not taken as an extension: ".cvm" stays whole, and "a.b.cvm" becomes
  // "a.b".
  if (dot != std::string_view::npos && dot > 0) path = path.substr(0, dot);
  return std::string(path);
}

// A drag from (60,40) to (10,20) gives dx -50 and dy -20, so the centre is (35,30) and the radius
// 10. Halving the signed differences moves from the press point towards the release point; odd
// lengths round towards the press point.
MapCircle CircleOf(const MapLine& line) {
  const int dx = line.x2 - line.x1;
  const int dy = line.y2 - line.y1;
  const int w = std::abs(dx);
  const int h = std::abs(dy);
  return {line.x1 + dx / 2, line.y1 + dy / 2, h < w ? h / 2 : w / 2};
}

std::string AreaElement(const MapLine& line) {
  std::string text = "<AREA SHAPE=\"";
  if (line.shape == MapShape::Rectangle) {
    text += "RECT\" COORDS=\"" + std::to_string(line.x1) + "," + std::to_string(line.y1) + "," +
            std::to_string(line.x2) + "," + std::to_string(line.y2);
  } else {
    const MapCircle c = CircleOf(line);
    text += "CIRCLE\" COORDS=\"" + std::to_string(c.cx) + "," + std::to_string(c.cy) + "," + std::to_string(c.r);
  }
  return text + "\" HREF=\"" + line.url + "\">";
}

std::vector<std::string> MapHtmlLines(std::string_view mapName, std::span<const MapLine> lines) {
  std::vector<std::string> html;
  html.push_back("<MAP NAME=\"" + std::string(mapName) + "\">");
  for (const MapLine& line : lines) html.push_back(AreaElement(line));
  html.push_back("</MAP>");
  return html;
}

std::string MapHtml(std::string_view mapName, std::span<const MapLine> lines) {
  std::string text;
  for (const std::string& line : MapHtmlLines(mapName, lines)) text += line + "\r\n";
  return text;
}

}  // namespace corvina::images
