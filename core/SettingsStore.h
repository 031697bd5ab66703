#pragma once
/// The per-user settings: sections of named string values, kept in an INI file.  Section and
/// key names match without regard to case; a key never written reads as "".  Every write
/// replaces the file atomically; a file changed by another process is read again before use.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/Result.h"

namespace corvina::core {

class SettingsStore {
 public:
  /// A store kept in the file at `path` (created on the first write).
  explicit SettingsStore(std::string path);

  /// $CORVINA_CONFIG, else $XDG_CONFIG_HOME/corvina/corvina.ini, else
  /// ~/.config/corvina/corvina.ini.
  static std::string DefaultPath();

  /// The value, "" when absent.  Fails with "Cannot create key: %s" when the file exists but
  /// cannot be read.
  Result<std::string> ReadSetting(std::string_view section, std::string_view key);
  /// Writes the value, creating the section.  Fails with "Cannot create key: %s" when the
  /// file cannot be written; the file then stays as it was.
  Status WriteSetting(std::string_view section, std::string_view key, std::string_view value);
  /// Removes a section (or "section\sub") with its values.  Fails with "Cannot delete key: %s".
  Status DeleteSection(std::string_view section, std::string_view subSection = {});

  /// Whether the file can be read (a missing file can: it holds no values).  Fails with
  /// "Cannot create key: %s (reason)" when it exists but cannot be read, so that a caller
  /// can refuse to go on with values the user did not choose.
  Status CheckReadable();

  /// ReadSetting without the error: "" when absent or unreadable.
  std::string Get(std::string_view section, std::string_view key);
  /// The key names of a section as first written.
  std::vector<std::string> Keys(std::string_view section);
  std::vector<std::string> Sections();

  const std::string& Path() const { return m_path; }
  /// The "full section path" named by the failure messages.
  std::string SectionPath(std::string_view section) const;

  /// Turns the file text into sections; exposed for tests and for the fuzzer.
  struct Entry {
    std::string name;  // as first written
    std::string value;
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
  };
  static std::vector<Section> Parse(std::string_view text);
  static std::string Serialise(const std::vector<Section>& sections);

 private:
  Status Refresh();
  Section* Find(std::string_view section);
  Status Save(std::string_view sectionForMessage, bool deleting);

  std::string m_path;
  std::vector<Section> m_sections;
  int64_t m_loadedStamp = -2;  // times, size and inode of the file last read; -1 when absent
  bool m_loaded = false;
};

}  // namespace corvina::core
