#pragma once
/// Client-side image maps: the lines of a ".cvm" map file and the MAP/AREA text made from
/// them.  A map line is shape | press x | press y | release x | release y | URL; the release
/// point may lie left of or above the press point.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Result.h"

namespace corvina::images {

enum class MapShape { Rectangle = 1, Circle = 2 };

/// The editor holds at most this many areas per map.
inline constexpr int kMaxMapAreas = 32;

struct MapLine {
  MapShape shape = MapShape::Rectangle;
  int x1 = 0;  ///< press point
  int y1 = 0;
  int x2 = 0;  ///< release point
  int y2 = 0;
  std::string url;
  bool operator==(const MapLine&) const = default;
};

/// "1|10|20|60|40|a.htm".
std::string FormatMapLine(const MapLine& line);
/// One line of a map file; nothing when the shape is not 1 or 2, a coordinate is not an
/// integer of a sane size, or the URL is blank.  The URL is the rest of the line, "|" included.
std::optional<MapLine> ParseMapLine(std::string_view text);

struct MapText {
  std::vector<MapLine> lines;
  int skipped = 0;  ///< non-blank lines that were not map lines
};
/// Lines ended by CR LF, LF or CR; blank lines are ignored.  At most kMaxMapAreas lines are
/// kept; those beyond count as skipped.
MapText ParseMapText(std::string_view text);
/// Every line followed by CR LF.
std::string WriteMapText(std::span<const MapLine> lines);

/// Reads a map file; the error names the file.  A file with no map line at all while it has
/// content is refused as not being a map file.
core::Result<MapText> ReadMapFile(const std::string& path);
/// Writes the lines atomically; a failure leaves the old file and names the file.
core::Status WriteMapFile(const std::string& path, std::span<const MapLine> lines);
/// The map name of a map file: its name without folder and extension.
std::string MapNameOfFile(std::string_view path);

struct MapCircle {
  int cx = 0;
  int cy = 0;
  int r = 0;
  bool operator==(const MapCircle&) const = default;
};
/// The circle an AREA element gives for a circle line: centred in the dragged box, the radius
/// half its shorter side.  Measured on the box's extent, so a circle dragged up or to the left
/// keeps a positive radius.
MapCircle CircleOf(const MapLine& line);

/// `<AREA SHAPE="RECT" COORDS="10,20,60,40" HREF="a.htm">`.
std::string AreaElement(const MapLine& line);
/// The "<MAP NAME=" line, one AREA line per map line, "</MAP>".
std::vector<std::string> MapHtmlLines(std::string_view mapName, std::span<const MapLine> lines);
/// The same lines joined by CR LF, ended by one.
std::string MapHtml(std::string_view mapName, std::span<const MapLine> lines);

}  // namespace corvina::images
