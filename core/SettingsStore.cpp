/*
 * Keeps settings in a text file of bracketed sections and key=value lines, with the parsed
 * sections cached in memory. Reads, writes and listings start with Refresh, which parses the file
 * again when its stamp has changed, so edits made by other programs are seen. A write changes the
 * cache, then Save rewrites the whole file and records the new stamp; if saving fails, the cache
 * is put back. Section and key names match without regard to case. Comment lines in the file are
 * skipped when parsing and therefore vanish at the next save.
 */
#include "core/SettingsStore.h"

#include <sys/stat.h>

#include <cstdlib>

#include "core/FileIO.h"
#include "core/Paths.h"
#include "core/Strings.h"

namespace corvina::core {

namespace {

// A variable that is set but empty counts as unset.
std::string EnvOr(const char* name, std::string fallback) {
  const char* v = std::getenv(name);
  return (v && *v) ? std::string(v) : std::move(fallback);
}

// Tells one state of the file from the next.  The inode takes part because a file replaced
// by a rename (as every atomic writer does) may keep its size and, within one clock tick,
// its times.
// No settings file comes near this; a larger one is refused rather than read.
constexpr int64_t kMaxSettingsBytes = int64_t{16} << 20;

int64_t FileStamp(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return -1;
  // Unsigned arithmetic, so overflow merely wraps; the stamp is only compared for equality.
  uint64_t stamp = static_cast<uint64_t>(st.st_mtim.tv_sec) * 1000000000u + static_cast<uint64_t>(st.st_mtim.tv_nsec);
  stamp += static_cast<uint64_t>(st.st_size) * 7u;
  stamp ^= static_cast<uint64_t>(st.st_ino) * 0x9E3779B97F4A7C15u;
  stamp ^= static_cast<uint64_t>(st.st_ctim.tv_nsec) << 17;
  return static_cast<int64_t>(stamp & 0x7FFFFFFFFFFFFFFFu);  // never -1 or -2
}

const char kHex[] = "0123456789ABCDEF";

// With `key` set, which section names use too, the characters that Parse gives a meaning are also
// written in hex: "a=b" becomes "a\x3Db". A value may keep its "=" because Parse splits at the
// first one.
std::string Escape(std::string_view s, bool key) {
  std::string out;
  for (char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '\\') out += "\\\\";
    else if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else if (u < 0x20 || (key && (c == '=' || c == '[' || c == ']' || c == ';' || c == '#'))) {
      out += "\\x";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
  }
  return out;
}


std::string Unescape(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // A backslash at the very end has nothing to escape and is kept as it is.
    if (s[i] != '\\' || i + 1 >= s.size()) {
      out += s[i];
      continue;
    }
    const char n = s[++i];
    if (n == 'r') out += '\r';
    else if (n == 'n') out += '\n';
    else if (n == 't') out += '\t';
    else if (n == '\\') out += '\\';
    else if (n == 'x' && i + 2 < s.size() && HexDigitValue(s[i + 1]) >= 0 && HexDigitValue(s[i + 2]) >= 0) {
      // "\x3D" gives 3 * 16 + 13 = 61, the "=" sign; the two digits are then skipped.
      out += static_cast<char>(HexDigitValue(s[i + 1]) * 16 + HexDigitValue(s[i + 2]));
      i += 2;
    } else {
      // An unknown escape keeps its backslash, so a hand-typed "C:\Data" reads unchanged.
      out += '\\';
      out += n;
    }
  }
  return out;
}

}  // namespace

SettingsStore::SettingsStore(std::string path) : m_path(std::move(path)) {}

std::string SettingsStore::DefaultPath() {
  // CORVINA_CONFIG names the settings file itself, whereas XDG_CONFIG_HOME names a folder in which
  // corvina/corvina.ini is placed.
  if (const char* c = std::getenv("CORVINA_CONFIG"); c && *c) return c;
  const std::string home = EnvOr("HOME", "/tmp");
  const std::string config = EnvOr("XDG_CONFIG_HOME", JoinPath(home, ".config"));
  return JoinPath(JoinPath(config, "corvina"), "corvina.ini");
}

std::string SettingsStore::SectionPath(std::string_view section) const {
  return m_path + " [" + std::string(section) + "]";
}

// A repeated section is merged into its first occurrence, and for a repeated key the last value
// wins in the first one's place. Entries before any section header and lines without "=" are
// dropped.
std::vector<SettingsStore::Section> SettingsStore::Parse(std::string_view text) {
  std::vector<Section> sections;
  Section* current = nullptr;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    // Drops the carriage return of a CRLF file, which would otherwise end up in the value. One
    // that belongs to the value is stored as the text "\r" and is unaffected.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string trimmed = Trim(line);
    if (trimmed.empty() || trimmed[0] == ';' || trimmed[0] == '#') continue;
    if (trimmed[0] == '[' && trimmed.back() == ']') {
      const std::string name = Unescape(trimmed.substr(1, trimmed.size() - 2));
      // `current` points into the vector, and push_back may move its elements, so the pointer is
      // looked up anew at each header.
      current = nullptr;
      for (auto& s : sections)
        if (EqualsIgnoreCase(s.name, name)) current = &s;
      if (!current) {
        sections.push_back({name, {}});
        current = &sections.back();
      }
      continue;
    }
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos || !current) continue;
    const std::string key = Unescape(Trim(line.substr(0, eq)));
    // Taken from the untrimmed line, so spaces in a value survive: "a = b" gives key "a" and value
    // " b".
    const std::string value = Unescape(line.substr(eq + 1));
    bool replaced = false;
    for (auto& e : current->entries)
      if (EqualsIgnoreCase(e.name, key)) {
        e.value = value;
        replaced = true;
      }
    if (!replaced) current->entries.push_back({key, value});
  }
  return sections;
}

std::string SettingsStore::Serialise(const std::vector<Section>& sections) {
  std::string out;
  for (const auto& s : sections) {
    if (!out.empty()) out += '\n';
    out += "[" + Escape(s.name, true) + "]\n";
    for (const auto& e : s.entries) out += Escape(e.name, true) + "=" + Escape(e.value, false) + "\n";
  }
  return out;
}

Status SettingsStore::Refresh() {
  // Taken before reading, so a file that changes during the read shows a different stamp next time
  // and is parsed again.
  const int64_t stamp = FileStamp(m_path);
  if (m_loaded && stamp == m_loadedStamp) return {};
  // A missing file is an empty store, not an error; the first write creates it.
  if (stamp == -1) {
    m_sections.clear();
    m_loaded = true;
    m_loadedStamp = -1;
    return {};
  }
  auto text = ReadFile(m_path, kMaxSettingsBytes);
  // The old sections and stamp stay untouched, so the next call tries the read again.
  if (!text) return MakeError(ErrorCode::KeyCreate, m_path, text.error().detail);
  m_sections = Parse(*text);
  m_loaded = true;
  m_loadedStamp = stamp;
  return {};
}

SettingsStore::Section* SettingsStore::Find(std::string_view section) {
  for (auto& s : m_sections)
    if (EqualsIgnoreCase(s.name, section)) return &s;
  return nullptr;
}

// An absent section or key succeeds with empty text, so a caller cannot tell it from a key stored
// empty.
Result<std::string> SettingsStore::ReadSetting(std::string_view section, std::string_view key) {
  if (auto r = Refresh(); !r)
    return MakeError(ErrorCode::KeyCreate, m_path, "Cannot create key: " + SectionPath(section));
  if (Section* s = Find(section))
    for (const auto& e : s->entries)
      if (EqualsIgnoreCase(e.name, key)) return e.value;
  return std::string();
}

// Lets a caller learn of a failure that Get hides behind empty text. "Config" only fills in the
// message.
Status SettingsStore::CheckReadable() {
  if (auto r = Refresh(); !r)
    return MakeError(ErrorCode::KeyCreate, m_path, "Cannot create key: " + SectionPath("Config") + " (" + r.error().detail + ")");
  return {};
}

std::string SettingsStore::Get(std::string_view section, std::string_view key) {
  auto v = ReadSetting(section, key);
  return v ? *v : std::string();
}

// Rewrites the complete file from the cache; the section and `deleting` affect only the error
// reported.
Status SettingsStore::Save(std::string_view sectionForMessage, bool deleting) {
  const std::string folder = ExtractFilePath(m_path);
  const char* format = deleting ? "Cannot delete key: " : "Cannot create key: ";
  if (!folder.empty())
    if (auto r = CreateDirectories(folder); !r)
      return MakeError(deleting ? ErrorCode::KeyDelete : ErrorCode::KeyCreate, m_path,
                       format + SectionPath(sectionForMessage));
  if (auto r = WriteFileAtomic(m_path, Serialise(m_sections)); !r)
    return MakeError(deleting ? ErrorCode::KeyDelete : ErrorCode::KeyCreate, m_path,
                     format + SectionPath(sectionForMessage) + " (" + r.error().detail + ")");
  // Records our own write, so the next Refresh does not parse again what is already in memory.
  m_loadedStamp = FileStamp(m_path);
  return {};
}

Status SettingsStore::WriteSetting(std::string_view section, std::string_view key, std::string_view value) {
  if (auto r = Refresh(); !r)
    return MakeError(ErrorCode::KeyCreate, m_path, "Cannot create key: " + SectionPath(section));
  // Kept so that a failed save leaves the cache matching the file instead of showing a value that
  // was never stored.
  const auto before = m_sections;
  Section* s = Find(section);
  if (!s) {
    m_sections.push_back({std::string(section), {}});
    s = &m_sections.back();
  }
  bool found = false;
  for (auto& e : s->entries)
    if (EqualsIgnoreCase(e.name, key)) {
      if (e.value == value) return {};  // nothing to write
      e.value = std::string(value);
      found = true;
    }
  if (!found) s->entries.push_back({std::string(key), std::string(value)});
  auto saved = Save(section, false);
  if (!saved) m_sections = before;
  return saved;
}

Status SettingsStore::DeleteSection(std::string_view section, std::string_view subSection) {
  const std::string name = subSection.empty() ? std::string(section)
                                              : std::string(section) + "\\" + std::string(subSection);
  if (auto r = Refresh(); !r) return MakeError(ErrorCode::KeyDelete, m_path, "Cannot delete key: " + SectionPath(name));
  const auto before = m_sections;
  const size_t count = m_sections.size();
  // The backslash test keeps similar names apart: deleting "Cards" also removes "Cards\Old" but
  // leaves "Cards2" alone.
  std::erase_if(m_sections, [&](const Section& s) {
    // A section goes with its sub-sections.
    return EqualsIgnoreCase(s.name, name) ||
           (s.name.size() > name.size() && s.name[name.size()] == '\\' &&
            EqualsIgnoreCase(std::string_view(s.name).substr(0, name.size()), name));
  });
  // Deleting a section that does not exist succeeds without touching the file.
  if (m_sections.size() == count) return {};
  auto saved = Save(name, true);
  if (!saved) m_sections = before;
  return saved;
}

std::vector<std::string> SettingsStore::Keys(std::string_view section) {
  std::vector<std::string> out;
  // An unreadable file gives an empty list, just as a missing section does.
  if (!Refresh()) return out;
  if (Section* s = Find(section))
    for (const auto& e : s->entries) out.push_back(e.name);
  return out;
}

std::vector<std::string> SettingsStore::Sections() {
  std::vector<std::string> out;
  if (!Refresh()) return out;
  for (const auto& s : m_sections) out.push_back(s.name);
  return out;
}

}  // namespace corvina::core
