#pragma once
/// What the product information window shows: its labels, the verdict that compares the
/// published version and file size with the running copy, and the bulletin's texts.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "util/Bulletin.h"

namespace corvina::util {

inline constexpr const char* kVerdictNewer = "A newer version is now available! Please upgrade.";
inline constexpr const char* kVerdictLatest = "Your copy seems to be of the latest version.";
inline constexpr const char* kVerdictBeta = "You may be using a beta/test release. Please pick a fresh copy.";
inline constexpr const char* kVerdictError =
    "An error occured while talking to information server. Please visit website for upgrade information.";

/// The running copy: its version text and the size in bytes of its executable (0 when the
/// size could not be found).
struct OwnCopy {
  std::string version;
  int64_t size = 0;
  bool operator==(const OwnCopy&) const = default;
};

/// The size of the file at `path`; nothing when it cannot be found or is not a regular file.
std::optional<int64_t> ExecutableSize(std::string_view path);
/// The running copy of this program whose executable is at `path`.
OwnCopy OwnCopyAt(std::string_view path);

/// "<size> bytes", or "not available" for a size of 0 or less.
std::string OwnSizeText(int64_t size);

/// The texts and visibility of the window's fields.
struct InfoView {
  std::string productName = kNotAvailable;  ///< "Info for program :"
  std::string ownCopy;                       ///< "Your copy  :"
  std::string latest = kNotAvailable;        ///< "Latest version :"
  std::string lastVersion = kNotAvailable;   ///< "Last version :"
  std::string verdict;
  bool verdictVisible = false;
  std::string title;
  bool titleVisible = false;
  std::string date;
  bool dateVisible = false;
  std::string news;
  bool newsVisible = false;
  std::string sites;
  bool sitesVisible = false;
  std::string comments;
  bool commentsVisible = false;

  bool operator==(const InfoView&) const = default;
};

/// The window as it opens: bulletin labels at their initial texts, the own copy described.
InfoView InitialView(const OwnCopy& own);

/// Hides the verdict, the title, the date and the three text boxes (each new exchange).
void HideResults(InfoView& view);

/// Shows a bulletin that was found: the labels, the verdict and the texts.  The published
/// version, trimmed, is compared with the own version as plain strings, byte by byte: not
/// smaller is "newer", unless equal, when the sizes decide between "latest" and "beta".  A
/// published size of 0 or less shows an empty verdict; an older published version, or an own
/// size of 0, leaves the verdict hidden.
void ShowBulletin(InfoView& view, const Bulletin& bulletin, const OwnCopy& own);

/// The end of an exchange: a verdict that is still hidden becomes the error text.
void ShowErrorUnlessDecided(InfoView& view);

}  // namespace corvina::util
