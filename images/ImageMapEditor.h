#pragma once
/// The rules of the image map editor: the page's pictures and map names it offers, the tool,
/// the areas drawn so far (in drawing order, the newest on top) and which of them a click
/// hits.  The window only shows this state and forwards the mouse.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Result.h"
#include "images/ImageMap.h"

namespace corvina::core {
class Document;
}

namespace corvina::images {

enum class MapTool { Rectangle = 1, Circle = 2, Delete = 3 };

/// One picture of the page as "Load image :" lists it: file + " | [" + w + "x" + h + "]".
struct MapPicture {
  std::string file;
  int width = 0;
  int height = 0;
  bool operator==(const MapPicture&) const = default;
};
std::string MapPictureEntry(const MapPicture& picture);
/// The file before the first "|" (trimmed) and the bracketed size; a missing or unreadable
/// size gives 0 x 0.
MapPicture ParseMapPictureEntry(std::string_view entry);
/// Every image area with a file, in area order.
std::vector<MapPicture> PagePictures(const core::Document& doc);
/// The map names the page's images use, without their "#"; a bare "#" (a server-side map)
/// and blank names are left out, and each name is listed once.
std::vector<std::string> PageMapNames(const core::Document& doc);
/// The URL part of every link record of the page, in record order.
std::vector<std::string> PageLinkUrls(const core::Document& doc);

class MapEditorState {
 public:
  MapTool Tool() const { return m_tool; }
  /// Ignored while a URL is asked for.
  void SetTool(MapTool tool);
  const std::vector<MapLine>& Lines() const { return m_lines; }

  /// Starts an area at the press point; false (nothing started) with the delete tool, while a
  /// URL is asked for, or when the map is full.
  bool Press(int x, int y);
  /// The release point follows the mouse while an area is being drawn.
  void Move(int x, int y);
  /// Ends the drag; the area then waits for its URL.
  void Release(int x, int y);
  /// The area being drawn or waiting for its URL.
  const std::optional<MapLine>& Pending() const { return m_pending; }
  bool AsksUrl() const { return m_asksUrl; }
  /// Records the pending area with a non-blank URL; a blank URL keeps asking (false).
  bool GiveUrl(std::string_view url);
  /// Drops the pending area (the window closed while a URL was asked for).
  void DropPending();

  bool Full() const { return static_cast<int>(m_lines.size()) >= kMaxMapAreas; }
  /// The topmost area under the point, or -1.
  int HitTest(int x, int y) const;
  /// Removes area i (0-based) when the delete tool is active and no URL is asked for.
  bool DeleteAt(int i);
  /// "Del All".
  void Clear();
  /// A loaded map replaces everything drawn.
  void Replace(std::vector<MapLine> lines);

 private:
  MapTool m_tool = MapTool::Rectangle;
  std::vector<MapLine> m_lines;
  std::optional<MapLine> m_pending;
  bool m_asksUrl = false;
};

/// What "Paste Map" refuses with when the map name is blank.
inline constexpr std::string_view kMapNameMissing = "Please specify Map-name first.";
inline constexpr std::string_view kMapErrorTitle = "Image-map error!";
/// A map name as the image dialog stores it: "#" in front.
std::string ImageMapReference(std::string_view mapName);
/// The name the MAP element carries: without the image's "#".
std::string BareMapName(std::string_view mapName);

}  // namespace corvina::images
