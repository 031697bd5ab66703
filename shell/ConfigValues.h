#pragma once
/// The values of the configuration dialog "Corvina Configuration": what it shows, the rules
/// of its controls, and its OK step, which writes every key it shows.

#include <string>
#include <string_view>

#include "core/Area.h"
#include "core/Result.h"

namespace corvina::core {
class Settings;
}  // namespace corvina::core

namespace corvina::shell {


/// One field per control of the dialog, read from and written to the keys of the settings.
struct ConfigValues {
  // "Images"
  bool SizeInAlt = true;
  bool AutoDetect = false;
  bool AssistScaling = true;
  bool AutoThumb = true;
  int ThumbThreshold = 30;
  int ThumbnailWidth = 32;
  int ThumbnailHeight = 32;
  bool UnAnimate = false;
  // "HTML"
  bool UnPath = false;
  bool UnixIze = false;
  bool RelativeCvd = true;
  bool RelativePaths = true;
  bool ConvertChars = true;
  bool FancyHTML = true;
  bool LFOnly = false;
  bool NoCRLF = false;
  bool CapFile = false;
  bool LowFile = false;
  /// "Fit today's browsers." (off where the key is absent, so older settings keep their pages).
  bool BrowserFit = false;
  // "Preferences"
  bool AutoLoad = false;
  bool AutoSave = true;
  int SaveTime = 10;
  bool ConfirmDel = true;
  bool Backup = true;
  bool AutoSelect = true;
  int DefaultTextSize = 3;
  // "Author"
  std::string AuthorName;
  std::string MailTo;
  bool InsName = false;
  bool InsMail = false;
  bool UseMailto = false;
  core::Color FooterColor = 0;
  // "Browser/Placement"
  std::string Browser;
  bool AutoActivate = false;
  int Layout = 0;
  // "Effects"
  bool NoAutoShadows = false;
  core::Color ShadowColor = 0;
  bool NoInvert = false;
  // "Interface"
  bool AnimatedMenus = true;
  bool Grid = false;
  int GridSize = 10;
  bool SyncScroll = true;
  bool NavLooks = true;
  bool NoCards = false;

  bool operator==(const ConfigValues&) const = default;
};

/// The longest author name the settings keep.
inline constexpr size_t kMaxAuthorName = 32;
/// The page layout choices of key "Layout", in order.
inline constexpr int kLayoutChoices = 5;
inline constexpr int kLayoutExpand = 4;  ///< "Auto : Expand page to fill any resolution (EXPERIMENTAL)"

/// Every key the dialog shows, with the defaults of the settings tables.
ConfigValues ReadConfigValues(const core::Settings& settings);
/// The OK step: writes every key under its convention (author name cut to 32 characters,
/// numbers brought into their ranges).  Stops at the first key that cannot be written.
core::Status WriteConfigValues(core::Settings& settings, const ConfigValues& values);

/// "Thumbnail size :": the value of the text, clamped to 1..64; a non-number is 1.
int ClampThumbnailSize(std::string_view text);
/// The resize threshold on leaving its field: clamped to 10..100; a non-number is 10.
int ClampThumbThreshold(std::string_view text);
/// The grid size the dialog can show: 4..20 (offered in steps of 2).
int ClampGridSize(int value);
/// "Web Browser :" "Auto-detect": the registered command with every double quotation mark
/// turned into a space, the first "%1" removed, trimmed.
std::string BrowserFromAssociation(std::string_view command);

/// The first-run step: the dialog's values as stored (defaults where nothing is), the detected
/// browser when one was found, pages fitted to today's browsers, and the OK step that writes
/// them all.
core::Status RunFirstRunOkStep(core::Settings& settings, std::string_view detectedBrowser);

/// The working copies the main window takes at start-up and the OK step refreshes.
struct StartupCopies {
  bool Grid = false;
  int GridSize = 10;
  bool NoAutoShadows = false;
  core::Color ShadowColor = 0;
  bool NoInvert = false;
  bool NavLooks = true;
  bool AssistScaling = true;
  bool operator==(const StartupCopies&) const = default;
};
StartupCopies ReadStartupCopies(const core::Settings& settings);

}  // namespace corvina::shell
