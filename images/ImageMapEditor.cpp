/*
 * Supplies the map editor with the page's pictures, map names and link URLs, and keeps the state
 * of the areas being drawn. An area passes through Press, Move and Release, then waits until
 * GiveUrl appends it to the list or DropPending discards it. While it waits, the tool, new presses
 * and single deletions are locked. Clear and Replace work at any time and end the wait.
 */
#include "images/ImageMapEditor.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "core/Document.h"
#include "core/Strings.h"

namespace corvina::images {
namespace {

// Circles are tested against the same centre and radius the AREA element gets, with the edge
// included. Rectangles are tested in any drag direction, hence the min and max.
bool Inside(const MapLine& line, int x, int y) {
  if (line.shape == MapShape::Circle) {
    const MapCircle c = CircleOf(line);
    const long dx = x - c.cx, dy = y - c.cy;
    return dx * dx + dy * dy <= static_cast<long>(c.r) * c.r;
  }
  return x >= std::min(line.x1, line.x2) && x <= std::max(line.x1, line.x2) && y >= std::min(line.y1, line.y2) &&
         y <= std::max(line.y1, line.y2);
}

// Reading stops at the first character that is not part of the number, so "60]" gives 60. Text
// that does not start with a number, or one too large for an int, leaves 0.
int Number(std::string_view text) {
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace

std::string MapPictureEntry(const MapPicture& picture) {
  return picture.file + " | [" + std::to_string(picture.width) + "x" + std::to_string(picture.height) + "]";
}

MapPicture ParseMapPictureEntry(std::string_view entry) {
  MapPicture picture;
  picture.file = core::Trim(entry.substr(0, entry.find('|')));
  // The last bracket is used and the "x" is sought only after it, so "box[1].gif | [120x60]" still
  // gives 120 by 60.
  const size_t open = entry.rfind('[');
  const size_t cross = entry.find('x', open == std::string_view::npos ? entry.size() : open);
  if (open == std::string_view::npos || cross == std::string_view::npos) return picture;
  picture.width = Number(entry.substr(open + 1, cross - open - 1));
  picture.height = Number(entry.substr(cross + 1));
  return picture;
}

std::vector<MapPicture> PagePictures(const core::Document& doc) {
  std::vector<MapPicture> pictures;
  for (int n = 1; n <= doc.AreaCount(); ++n) {
    const core::area& a = doc.Area(n);
    if (a.Kind != core::KindImage) continue;
    std::string file = core::BarField(a.Payload, 1);
    if (file.empty()) continue;
    // The size is that of the area on the page, not one read from the picture file.
    pictures.push_back({std::move(file), a.Right - a.Left, a.Bottom - a.Top});
  }
  return pictures;
}

std::vector<std::string> PageMapNames(const core::Document& doc) {
  std::vector<std::string> names;
  for (int n = 1; n <= doc.AreaCount(); ++n) {
    const core::area& a = doc.Area(n);
    if (a.Kind != core::KindImage) continue;
    const std::string field = core::BarField(a.Payload, 4);
    if (field.empty() || field == "#") continue;
    std::string name = field.substr(1);
    // Names are compared exactly, so two that differ only in case are both listed.
    if (core::Trim(name).empty() || std::find(names.begin(), names.end(), name) != names.end()) continue;
    names.push_back(std::move(name));
  }
  return names;
}

std::vector<std::string> PageLinkUrls(const core::Document& doc) {
  std::vector<std::string> urls;
  for (int i = 1; i <= doc.LinkCount(); ++i) {
    std::string url = core::BarField(doc.Link(i).Text, 1);
    if (!url.empty()) urls.push_back(std::move(url));
  }
  return urls;
}

void MapEditorState::SetTool(MapTool tool) {
  if (!m_asksUrl) m_tool = tool;
}

bool MapEditorState::Press(int x, int y) {
  if (m_tool == MapTool::Delete || m_asksUrl || Full()) return false;
  const MapShape shape = m_tool == MapTool::Circle ? MapShape::Circle : MapShape::Rectangle;
  // The area starts one pixel wide and high, before any mouse move. A press during an unfinished
  // drag replaces the pending area.
  m_pending = MapLine{shape, x, y, x + 1, y + 1, {}};
  return true;
}

void MapEditorState::Move(int x, int y) {
  if (!m_pending || m_asksUrl) return;
  m_pending->x2 = x;
  m_pending->y2 = y;
}

void MapEditorState::Release(int x, int y) {
  if (!m_pending || m_asksUrl) return;
  // The final point must be taken before the flag is set, because Move ignores calls once a URL is
  // asked for.
  Move(x, y);
  m_asksUrl = true;
}

bool MapEditorState::GiveUrl(std::string_view url) {
  if (!m_pending || !m_asksUrl || core::Trim(url).empty()) return false;
  m_pending->url = std::string(url);
  m_lines.push_back(std::move(*m_pending));
  // Moving the line out does not empty the optional, so it is reset here together with the flag.
  DropPending();
  return true;
}

void MapEditorState::DropPending() {
  m_pending.reset();
  m_asksUrl = false;
}

int MapEditorState::HitTest(int x, int y) const {
  // Later areas lie on top, so the search runs from the newest to the oldest.
  for (int i = static_cast<int>(m_lines.size()) - 1; i >= 0; --i)
    if (Inside(m_lines[i], x, y)) return i;
  return -1;
}

bool MapEditorState::DeleteAt(int i) {
  if (m_tool != MapTool::Delete || m_asksUrl || i < 0 || i >= static_cast<int>(m_lines.size())) return false;
  m_lines.erase(m_lines.begin() + i);
  return true;
}

void MapEditorState::Clear() {
  m_lines.clear();
  DropPending();
}

void MapEditorState::Replace(std::vector<MapLine> lines) {
  // Clearing first also drops a pending area, which belonged to the old map; the chosen tool
  // stays.
  Clear();
  // Only the first kMaxMapAreas lines are kept.
  if (lines.size() > static_cast<size_t>(kMaxMapAreas)) lines.resize(kMaxMapAreas);
  m_lines = std::move(lines);
}

// A name that already starts with "#" is returned unchanged, so applying this twice adds no second
// one.
std::string ImageMapReference(std::string_view mapName) {
  if (!mapName.empty() && mapName.front() == '#') return std::string(mapName);
  return "#" + std::string(mapName);
}

// One leading "#" is removed before trimming: "# nav " becomes "nav", and a bare "#" becomes
// empty.
std::string BareMapName(std::string_view mapName) {
  if (!mapName.empty() && mapName.front() == '#') mapName.remove_prefix(1);
  return core::Trim(mapName);
}

}  // namespace corvina::images
