#pragma once
/// One typed accessor per settings key, with its section, key name, convention and default
/// written once, in the tables below.  Values are read from the store at every call.

#include <string>
#include <string_view>
#include <vector>

#include "core/Area.h"
#include "core/Result.h"

namespace corvina::core {

class SettingsStore;

/// How a flag is stored.
enum class FlagConvention {
  SetFlag,     ///< on when not empty; written "Yes" / ""
  SetFlagYes,  ///< a set-flag key whose users test for "Yes"; written "Yes" / ""
  UnlessNo,    ///< on unless "No"; written "Yes" / "No"
  OnlyYes,     ///< on only when "Yes"; written "Yes" / "No"
  EmptyOn,     ///< on when empty; written "" / "No"
};

bool ReadFlag(std::string_view value, FlagConvention convention);
std::string WriteFlag(bool on, FlagConvention convention);

// Name, section, key, convention.
#define CORVINA_FLAG_SETTINGS(X)                                  \
  X(SizeInAlt, "Config", "Size-in-ALT", EmptyOn)                  \
  X(AutoDetect, "Config", "Auto-detect", SetFlag)                 \
  X(AssistScaling, "Config", "Assist scaling", UnlessNo)          \
  X(AutoThumb, "Config", "Auto-Thumb", UnlessNo)                  \
  X(NoInvert, "Config", "No-Invert", SetFlagYes)                  \
  X(NoAutoShadows, "Config", "No-AutoShadows", SetFlag)           \
  X(UnPath, "Config", "Un-path", SetFlag)                         \
  X(UnixIze, "Config", "Unix-ize", SetFlag)                       \
  X(RelativePaths, "Config", "Relative paths", UnlessNo)          \
  X(ConvertChars, "Config", "Convert chars", UnlessNo)            \
  X(FancyHTML, "Config", "Fancy HTML", UnlessNo)                  \
  X(LFOnly, "Config", "LF only", SetFlag)                         \
  X(NoCRLF, "Config", "No CRLF", SetFlag)                         \
  X(CapFile, "Config", "Cap-file", SetFlag)                       \
  X(LowFile, "Config", "Low-file", SetFlag)                       \
  X(AutoLoad, "Config", "Auto-load", SetFlagYes)                  \
  X(NoCards, "Config", "No cards", SetFlagYes)                    \
  X(AutoSelect, "Config", "Auto-Select", UnlessNo)                \
  X(AutoSave, "Config", "Auto-save", UnlessNo)                    \
  X(ConfirmDel, "Config", "Confirm-Del", UnlessNo)                \
  X(AnimatedMenus, "Config", "Animated-Menus", UnlessNo)          \
  X(Backup, "Config", "Backup", UnlessNo)                         \
  X(UnAnimate, "Config", "Un-Animate", SetFlagYes)                \
  X(AutoActivate, "Config", "Auto-Activate", SetFlag)             \
  X(Grid, "Config", "Grid", OnlyYes)                              \
  X(NavLooks, "Config", "Nav-Looks", UnlessNo)                    \
  X(SyncScroll, "Config", "Sync-Scroll", UnlessNo)                \
  X(InsName, "Config", "Ins-Name", SetFlag)                       \
  X(InsMail, "Config", "Ins-Mail", SetFlag)                       \
  X(UseMailto, "Config", "Use-Mailto", SetFlag)                   \
  X(BrowserFit, "Config", "Browser-Fit", OnlyYes)                 \
  X(SmoothFonts, "Config", "Smooth screen fonts", UnlessNo)

// Name, section, key, default.  Special read rules are in Settings.cpp.
#define CORVINA_INT_SETTINGS(X)                                   \
  X(Layout, "Config", "Layout", 0)                                \
  X(ThumbThreshold, "Config", "Thumb threshold", 30)              \
  X(ThumbnailWidth, "Config", "Thumbnail width", 32)              \
  X(ThumbnailHeight, "Config", "Thumbnail height", 32)            \
  X(SaveTime, "Config", "Save time", 10)                          \
  X(GridSize, "Config", "Grid-Size", 10)                          \
  X(DefaultTextSize, "Config", "Default-TextSize", 3)             \
  X(LICPort, "Config", "LIC Port", 79)                            \
  X(LICTimeout, "Config", "LIC Timeout", 30)                      \
  X(HistoryCurrent, "History", "Current", -1)

#define CORVINA_COLOR_SETTINGS(X)                                 \
  X(ShadowColor, "Config", "Shadow-Color", 0)                     \
  X(FooterColor, "Config", "Footer-Color", 0)

#define CORVINA_TEXT_SETTINGS(X)                                  \
  X(TSFname, "Config", "TSFname")                                 \
  X(LICServer, "Config", "LIC Server")                            \
  X(LICUser, "Config", "LIC User")                                \
  X(AuthorName, "Setup", "Author Name")                           \
  X(MailTo, "Setup", "Mail to")                                   \
  X(SetupStatus, "Setup", "Status")                               \
  X(RunOne, "Setup", "RunOne")                                    \
  X(HistoryList, "History", "List")                               \
  X(HistoryLinks, "History", "Links")                             \
  X(CustomColors, "Colors", "Custom")

/// Describes one key, for the dialog and the first-run step that write every key.
struct SettingKey {
  enum class Type { Flag, Int, Color, Text, YesNo };
  const char* name;
  const char* section;
  const char* key;
  Type type;
  FlagConvention convention;
  int defaultValue;
};

class Settings {
 public:
  explicit Settings(SettingsStore& store) : m_store(store) {}

#define CORVINA_DECLARE_FLAG(Name, Section, Key, Conv) \
  bool Name() const;                                   \
  Status Set##Name(bool on);
  CORVINA_FLAG_SETTINGS(CORVINA_DECLARE_FLAG)
#undef CORVINA_DECLARE_FLAG

#define CORVINA_DECLARE_INT(Name, Section, Key, Default) \
  int Name() const;                                      \
  Status Set##Name(int value);
  CORVINA_INT_SETTINGS(CORVINA_DECLARE_INT)
#undef CORVINA_DECLARE_INT

#define CORVINA_DECLARE_COLOR(Name, Section, Key, Default) \
  Color Name() const;                                      \
  Status Set##Name(Color value);
  CORVINA_COLOR_SETTINGS(CORVINA_DECLARE_COLOR)
#undef CORVINA_DECLARE_COLOR

#define CORVINA_DECLARE_TEXT(Name, Section, Key) \
  std::string Name() const;                      \
  Status Set##Name(std::string_view value);
  CORVINA_TEXT_SETTINGS(CORVINA_DECLARE_TEXT)
#undef CORVINA_DECLARE_TEXT

  /// "Relative-CVD": the dialogs that store file names act only on "Yes".
  bool RelativeCvd() const;
  /// "Relative-CVD" as the configuration dialog shows it: checked unless "No".
  bool RelativeCvdChecked() const;
  /// Written "Yes" or "No".
  Status SetRelativeCvd(bool on);

  /// Section "Editors": the command line for files of an extension (".htm", ".gif", ...).
  std::string Editor(std::string_view extension) const;
  Status SetEditor(std::string_view extension, std::string_view commandLine);
  /// The browser used for preview (the ".htm" editor).
  std::string Browser() const { return Editor(".htm"); }

  /// Section "Cards": a card whose key holds anything ("x" as written) is not shown again.
  bool CardDisabled(int card) const;
  Status DisableCard(int card);
  /// Empties the card's key, so it is offered again.
  Status EnableCard(int card);
  /// Deletes section "Cards" and writes key "ALL" with an empty value.
  Status EnableAllCards();

  /// Section "ToolBars": the saved layout of a window's toolbars.
  std::string ToolbarState(std::string_view window) const;
  Status SetToolbarState(std::string_view window, std::string_view state);

  /// Every key of the tables, in table order.
  static const std::vector<SettingKey>& AllKeys();

  SettingsStore& Store() const { return m_store; }

 private:
  SettingsStore& m_store;
};

}  // namespace corvina::core
