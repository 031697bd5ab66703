/*
 * Turns themes into KEY=value text and back, and keeps them as one file per theme in a folder. A
 * key that is missing from the text leaves its field unset, and an unset field writes no line, so
 * a partial theme stays partial through a save and a load. Loading, saving and deleting check the
 * name before touching the disk, because ThemeFilePath joins whatever it is given. The shipped
 * themes are copied into the user's folder until a marker file there says it has been done.
 */
#include "wizard/Theme.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <utility>

#include "core/FileIO.h"
#include "core/Paths.h"

namespace corvina::wizard {
namespace {

// The result is a view into the caller's text, so it must not outlive that text.
std::string_view Trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// Changes ASCII letters only, whatever the locale; all other bytes pass through.
std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// Red sits in the lowest byte, so Rgb(255, 0, 0) is 0x0000FF, the reverse of the order in the text
// form.
constexpr core::Color Rgb(unsigned r, unsigned g, unsigned b) { return r | (g << 8) | (b << 16); }

struct NamedColor {
  std::string_view name;
  core::Color color;
};

// Names are stored in upper case because the lookup compares them with an upper-cased key.
constexpr std::array<NamedColor, 16> kNamedColors{{
    {"BLACK", Rgb(0, 0, 0)},        {"MAROON", Rgb(128, 0, 0)},   {"GREEN", Rgb(0, 128, 0)},
    {"OLIVE", Rgb(128, 128, 0)},    {"NAVY", Rgb(0, 0, 128)},     {"PURPLE", Rgb(128, 0, 128)},
    {"TEAL", Rgb(0, 128, 128)},     {"GRAY", Rgb(128, 128, 128)}, {"SILVER", Rgb(192, 192, 192)},
    {"RED", Rgb(255, 0, 0)},        {"LIME", Rgb(0, 255, 0)},     {"YELLOW", Rgb(255, 255, 0)},
    {"BLUE", Rgb(0, 0, 255)},       {"FUCHSIA", Rgb(255, 0, 255)}, {"AQUA", Rgb(0, 255, 255)},
    {"WHITE", Rgb(255, 255, 255)},
}};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

// Names are tried first, then one to six hex digits in RRGGBB order. "FF8000" becomes 0x0080FF,
// and a short "FF" counts as 0000FF, which is blue. Anything else gives 0, the same value as
// black.
core::Color ParseThemeColor(std::string_view text) {
  const std::string key = Upper(Trim(text));
  for (const auto& named : kNamedColors)
    if (key == named.name) return named.color;
  // Six digits at most keep the value within 24 bits.
  if (key.empty() || key.size() > 6) return 0;
  unsigned value = 0;
  for (char c : key) {
    const int d = HexDigit(c);
    if (d < 0) return 0;
    value = value * 16 + static_cast<unsigned>(d);
  }
  return Rgb((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

std::string ThemeColorText(core::Color c) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  // Taking the lowest byte first writes red, green, blue: 0x0080FF gives "FF8000", which
  // ParseThemeColor reads back. Bits above the lowest 24 are dropped.
  const unsigned bytes[3] = {c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF};
  std::string out;
  for (unsigned b : bytes) {
    out += kHex[b >> 4];
    out += kHex[b & 0xF];
  }
  return out;
}

Theme ParseTheme(std::string_view text) {
  Theme theme;
  while (!text.empty()) {
    // Either character ends a line, so a CR LF pair yields an extra empty line, which is skipped
    // for having no equals sign.
    const size_t end = text.find_first_of("\r\n");
    std::string_view line = text.substr(0, end);
    // The test is needed because npos + 1 wraps to 0: the last line would be taken again and again
    // and the loop would never end.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    // Splitting at the first equals sign lets a value contain others.
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string key = Upper(Trim(line.substr(0, eq)));
    const std::string_view value = line.substr(eq + 1);
    // Unknown keys are ignored and a repeated key takes its last value. An empty value still sets
    // the field: "FONT=" gives an empty font name, not an unset one.
    if (key == "FONT") theme.Font = std::string(Trim(value));
    else if (key == "BGIMG") theme.BackgroundImage = std::string(Trim(value));
    else if (key == "BGCOL") theme.BackgroundColor = ParseThemeColor(value);
    else if (key == "TC") theme.TextColor = ParseThemeColor(value);
    else if (key == "AC") theme.ActiveLinkColor = ParseThemeColor(value);
    else if (key == "VC") theme.VisitedLinkColor = ParseThemeColor(value);
    else if (key == "LC") theme.LinkColor = ParseThemeColor(value);
  }
  return theme;
}

namespace {

// A value holding a line break would start a line of its own on reading.
std::string OneLine(std::string_view value) {
  std::string out;
  for (char c : value)
    if (c != '\r' && c != '\n') out += c;
  return out;
}

}  // namespace

std::string SerialiseTheme(const Theme& theme) {
  std::string out;
  const auto line = [&out](std::string_view key, std::string_view value) {
    out.append(key).append("=").append(value).append("\r\n");
  };
  if (theme.Font) line("FONT", OneLine(*theme.Font));
  if (theme.BackgroundImage) line("BGIMG", OneLine(*theme.BackgroundImage));
  if (theme.BackgroundColor) line("BGCOL", ThemeColorText(*theme.BackgroundColor));
  if (theme.TextColor) line("TC", ThemeColorText(*theme.TextColor));
  if (theme.ActiveLinkColor) line("AC", ThemeColorText(*theme.ActiveLinkColor));
  if (theme.VisitedLinkColor) line("VC", ThemeColorText(*theme.VisitedLinkColor));
  if (theme.LinkColor) line("LC", ThemeColorText(*theme.LinkColor));
  return out;
}

bool IsValidThemeName(std::string_view name) {
  // A blank name is refused, and so are the two names that stand for folders.
  if (Trim(name).empty() || name == "." || name == "..") return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and names with
    // UTF-8 letters would be refused.
    return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
  });
}

std::string ThemeFilePath(std::string_view folder, std::string_view name) {
  return core::JoinPath(folder, std::string(name) + std::string(kThemeExtension));
}

std::vector<std::string> ThemeNames(std::string_view folder) {
  std::vector<std::string> names;
  std::error_code ec;
  std::filesystem::directory_iterator it(std::filesystem::path(std::string(folder)), ec);
  // A folder that is missing or cannot be opened gives an empty list, not an error.
  if (ec) return names;
  for (const auto& entry : it) {
    std::error_code fileEc;
    if (!entry.is_regular_file(fileEc)) continue;
    const std::string file = entry.path().filename().string();
    // Also skips a file called just the extension, which would leave an empty theme name.
    if (file.size() <= kThemeExtension.size()) continue;
    const std::string ext = file.substr(file.size() - kThemeExtension.size());
    if (Upper(ext) != Upper(kThemeExtension)) continue;
    names.push_back(file.substr(0, file.size() - kThemeExtension.size()));
  }
  // Directory order is unspecified, so the names are sorted; the order is by byte, with "Zoo"
  // before "apple".
  std::sort(names.begin(), names.end());
  return names;
}

namespace {

core::Error BadName(std::string_view folder, std::string_view name) {
  // The error carries the path the name would have led to, though no file was touched.
  return {core::ErrorCode::InvalidArgument, ThemeFilePath(folder, name),
          "\"" + std::string(name) + "\" cannot name a theme."};
}

}  // namespace

core::Result<Theme> LoadTheme(std::string_view folder, std::string_view name) {
  if (!IsValidThemeName(name)) return BadName(folder, name);
  auto text = core::ReadFile(ThemeFilePath(folder, name), kMaxThemeBytes);
  if (!text) return text.error();
  // Parsing cannot fail: a file with no known key loads as a theme that sets nothing.
  return ParseTheme(*text);
}

core::Status SaveTheme(std::string_view folder, std::string_view name, const Theme& theme) {
  if (!IsValidThemeName(name)) return BadName(folder, name);
  // Lets the first save work before the folder exists.
  if (auto made = core::CreateDirectories(folder); !made) return made.error();
  return core::WriteFileAtomic(ThemeFilePath(folder, name), SerialiseTheme(theme));
}

core::Status DeleteTheme(std::string_view folder, std::string_view name) {
  if (!IsValidThemeName(name)) return BadName(folder, name);
  const std::string path = ThemeFilePath(folder, name);
  // Tested first so that a missing theme is reported as NotFound with a message of its own.
  if (!core::FileExists(path)) return core::Error{core::ErrorCode::NotFound, path, "No such theme."};
  return core::RemoveFile(path);
}

}  // namespace corvina::wizard

namespace corvina::wizard {

// The result counts only files written by this call, so 0 can mean already installed, nothing to
// copy or a failure.
int InstallShippedThemes(std::string_view shippedFolder, std::string_view userFolder) {
  const std::string marker = core::JoinPath(userFolder, kShippedThemesMarker);
  // Once the marker exists nothing is copied, so a shipped theme the user deletes does not come
  // back.
  if (core::FileExists(marker)) return 0;
  const std::vector<std::string> shipped = ThemeNames(shippedFolder);
  // Returns before the marker is written, so a later call tries again once there are themes to
  // copy.
  if (shipped.empty()) return 0;
  if (!core::CreateDirectories(userFolder)) return 0;
  int copied = 0;
  for (const auto& name : shipped) {
    const std::string target = ThemeFilePath(userFolder, name);
    // A theme the user already has under that name is kept and not counted.
    if (core::FileExists(target)) continue;
    auto text = core::ReadFile(ThemeFilePath(shippedFolder, name), kMaxThemeBytes);
    // The text is copied as read, without parsing, so lines ParseTheme would ignore are kept.
    if (text && core::WriteFileAtomic(target, *text)) ++copied;
  }
  (void)core::WriteFileAtomic(marker, "");
  return copied;
}

}  // namespace corvina::wizard
