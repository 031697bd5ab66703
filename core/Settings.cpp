/*
 * Turns the setting tables of the header into code: each row expands into a getter and a setter
 * here, and once more into an entry of AllKeys. Getters ask the store at each call and interpret
 * the text; the store hands back empty text for an absent key, so what a setting defaults to is
 * decided by how empty text is read here. Setters turn the value into text and pass on the store's
 * status.
 */
#include "core/Settings.h"

#include "core/SettingsStore.h"
#include "core/Strings.h"

namespace corvina::core {

// An absent key arrives as empty text, so the convention also fixes the default: on for UnlessNo
// and EmptyOn, off for the other three. Comparison is case-sensitive: a stored "yes" is off under
// OnlyYes but on under UnlessNo.
bool ReadFlag(std::string_view value, FlagConvention convention) {
  switch (convention) {
    case FlagConvention::SetFlag: return !value.empty();
    case FlagConvention::SetFlagYes: return value == "Yes";
    case FlagConvention::UnlessNo: return value != "No";
    case FlagConvention::OnlyYes: return value == "Yes";
    case FlagConvention::EmptyOn: return value.empty();
  }
  return false;
}

// Must stay the inverse of ReadFlag. SetFlag has to write off as empty text, because "No" is not
// empty and would read back as on; for EmptyOn, "No" serves as off for that same reason.
std::string WriteFlag(bool on, FlagConvention convention) {
  switch (convention) {
    case FlagConvention::SetFlag:
    case FlagConvention::SetFlagYes: return on ? "Yes" : "";
    case FlagConvention::UnlessNo:
    case FlagConvention::OnlyYes: return on ? "Yes" : "No";
    case FlagConvention::EmptyOn: return on ? "" : "No";
  }
  return {};
}

namespace {

// Integers whose stored value must lie in a range; others read as their default.
int ReadInt(SettingsStore& store, const char* section, const char* key, int fallback) {
  // The range checks apply on reading only, while the setters store whatever number they get.
  // SetLICPort(70000) writes "70000", and LICPort() then returns its default, 79.
  const auto v = ParseInt32(store.Get(section, key));
  if (!v) return fallback;
  // Rules are chosen by key name without looking at the section, so a new integer key that reuses
  // one of these names elsewhere would inherit its range. Keys not listed accept any parsed
  // number.
  const std::string_view k(key);
  if (k == "Grid-Size" && *v <= 0) return fallback;            // 0 reads as 10
  if (k == "Save time" && *v <= 0) return fallback;            // no zero-minute auto-save
  if (k == "Default-TextSize" && (*v < 1 || *v > 7)) return fallback;
  if (k == "Layout" && (*v < 0 || *v > 4)) return fallback;
  if (k == "LIC Port" && (*v < 1 || *v > 65535)) return fallback;
  if (k == "LIC Timeout" && (*v < 1 || *v > 600)) return fallback;  // seconds
  return *v;
}

}  // namespace

// Conv is pasted after FlagConvention::, so a table row gives the bare enumerator. The row for
// Grid yields Grid() and SetGrid(), which share one convention and so cannot drift apart.
#define CORVINA_DEFINE_FLAG(Name, Section, Key, Conv)                        \
  bool Settings::Name() const {                                              \
    return ReadFlag(m_store.Get(Section, Key), FlagConvention::Conv);        \
  }                                                                          \
  Status Settings::Set##Name(bool on) {                                      \
    return m_store.WriteSetting(Section, Key, WriteFlag(on, FlagConvention::Conv)); \
  }
CORVINA_FLAG_SETTINGS(CORVINA_DEFINE_FLAG)
#undef CORVINA_DEFINE_FLAG

#define CORVINA_DEFINE_INT(Name, Section, Key, Default)                      \
  int Settings::Name() const { return ReadInt(m_store, Section, Key, Default); } \
  Status Settings::Set##Name(int value) {                                    \
    return m_store.WriteSetting(Section, Key, std::to_string(value));        \
  }
CORVINA_INT_SETTINGS(CORVINA_DEFINE_INT)
#undef CORVINA_DEFINE_INT

#define CORVINA_DEFINE_COLOR(Name, Section, Key, Default)                    \
  Color Settings::Name() const {                                             \
    const auto v = ParseInt(m_store.Get(Section, Key));                      \
    return v ? static_cast<Color>(static_cast<uint32_t>(*v)) : Color{Default}; \
  }                                                                          \
  Status Settings::Set##Name(Color value) {                                  \
    return m_store.WriteSetting(Section, Key, std::to_string(value));        \
  }
CORVINA_COLOR_SETTINGS(CORVINA_DEFINE_COLOR)
#undef CORVINA_DEFINE_COLOR

#define CORVINA_DEFINE_TEXT(Name, Section, Key)                              \
  std::string Settings::Name() const { return m_store.Get(Section, Key); }   \
  Status Settings::Set##Name(std::string_view value) {                       \
    return m_store.WriteSetting(Section, Key, value);                        \
  }
CORVINA_TEXT_SETTINGS(CORVINA_DEFINE_TEXT)
#undef CORVINA_DEFINE_TEXT

bool Settings::RelativeCvd() const { return m_store.Get("Config", "Relative-CVD") == "Yes"; }
// Differs from RelativeCvd only when the value is neither "Yes" nor "No": with the key absent this
// one is true and RelativeCvd is false. A successful SetRelativeCvd makes the two agree.
bool Settings::RelativeCvdChecked() const { return m_store.Get("Config", "Relative-CVD") != "No"; }
Status Settings::SetRelativeCvd(bool on) { return m_store.WriteSetting("Config", "Relative-CVD", on ? "Yes" : "No"); }

std::string Settings::Editor(std::string_view extension) const { return m_store.Get("Editors", extension); }
Status Settings::SetEditor(std::string_view extension, std::string_view commandLine) {
  return m_store.WriteSetting("Editors", extension, commandLine);
}

// The key is the card number in decimal, so card 12 is looked up under "12".
bool Settings::CardDisabled(int card) const { return !m_store.Get("Cards", std::to_string(card)).empty(); }
Status Settings::DisableCard(int card) { return m_store.WriteSetting("Cards", std::to_string(card), "x"); }
Status Settings::EnableCard(int card) { return m_store.WriteSetting("Cards", std::to_string(card), ""); }
// The deletion has to come first, since it would otherwise take the "ALL" key with it. If it
// fails, its error is returned and "ALL" is not written.
Status Settings::EnableAllCards() {
  if (auto r = m_store.DeleteSection("Cards"); !r) return r;
  return m_store.WriteSetting("Cards", "ALL", "");
}

std::string Settings::ToolbarState(std::string_view window) const { return m_store.Get("ToolBars", window); }
Status Settings::SetToolbarState(std::string_view window, std::string_view state) {
  return m_store.WriteSetting("ToolBars", window, state);
}

// Built on the first call and kept for the rest of the run, so callers may hold on to the
// reference. The names are string literals from the tables and need no ownership.
const std::vector<SettingKey>& Settings::AllKeys() {
  static const std::vector<SettingKey> keys = [] {
    std::vector<SettingKey> k;
// Flags get defaultValue 0 even when they are on by default, as with UnlessNo; a flag's real
// default follows from its convention. The other tables set SetFlag in the convention field, where
// it carries no meaning.
#define CORVINA_KEY_FLAG(Name, Section, Key, Conv) \
  k.push_back({#Name, Section, Key, SettingKey::Type::Flag, FlagConvention::Conv, 0});
    CORVINA_FLAG_SETTINGS(CORVINA_KEY_FLAG)
#undef CORVINA_KEY_FLAG
#define CORVINA_KEY_INT(Name, Section, Key, Default) \
  k.push_back({#Name, Section, Key, SettingKey::Type::Int, FlagConvention::SetFlag, Default});
    CORVINA_INT_SETTINGS(CORVINA_KEY_INT)
#undef CORVINA_KEY_INT
#define CORVINA_KEY_COLOR(Name, Section, Key, Default) \
  k.push_back({#Name, Section, Key, SettingKey::Type::Color, FlagConvention::SetFlag, Default});
    CORVINA_COLOR_SETTINGS(CORVINA_KEY_COLOR)
#undef CORVINA_KEY_COLOR
#define CORVINA_KEY_TEXT(Name, Section, Key) \
  k.push_back({#Name, Section, Key, SettingKey::Type::Text, FlagConvention::SetFlag, 0});
    CORVINA_TEXT_SETTINGS(CORVINA_KEY_TEXT)
#undef CORVINA_KEY_TEXT
    k.push_back({"RelativeCvd", "Config", "Relative-CVD", SettingKey::Type::YesNo, FlagConvention::UnlessNo, 1});
    // RelativeCvd has no table row because it has two getters, so its entry is appended by hand,
    // last. Its default of 1 matches RelativeCvdChecked, not RelativeCvd.
    return k;
  }();
  return keys;
}

}  // namespace corvina::core
