/*
 * Moves the configuration dialog's values between the settings and a plain struct, and holds the
 * limits of its controls. ReadConfigValues fills the struct, the dialog or the first-run step
 * changes it, and WriteConfigValues puts it back key by key, correcting numbers on the way. The
 * small text functions apply the same limits while a field is being edited. ReadStartupCopies
 * takes a separate snapshot, which does not follow later writes and has to be read again after
 * them.
 */
#include "shell/ConfigValues.h"

#include <algorithm>
#include <functional>

#include "core/Settings.h"
#include "core/Strings.h"

namespace corvina::shell {

// A new setting needs a line here as well as one in WriteConfigValues. If it is missing here, the
// struct's own default is written over the stored value at the next OK.
ConfigValues ReadConfigValues(const core::Settings& s) {
  ConfigValues v;
  v.SizeInAlt = s.SizeInAlt();
  v.AutoDetect = s.AutoDetect();
  v.AssistScaling = s.AssistScaling();
  v.AutoThumb = s.AutoThumb();
  v.ThumbThreshold = s.ThumbThreshold();
  v.ThumbnailWidth = s.ThumbnailWidth();
  v.ThumbnailHeight = s.ThumbnailHeight();
  v.UnAnimate = s.UnAnimate();
  v.UnPath = s.UnPath();
  v.UnixIze = s.UnixIze();
  // Reads the state of the check box through an accessor of its own, while the writing side uses
  // SetRelativeCvd.
  v.RelativeCvd = s.RelativeCvdChecked();
  v.RelativePaths = s.RelativePaths();
  v.ConvertChars = s.ConvertChars();
  v.FancyHTML = s.FancyHTML();
  v.LFOnly = s.LFOnly();
  v.NoCRLF = s.NoCRLF();
  v.CapFile = s.CapFile();
  v.LowFile = s.LowFile();
  v.BrowserFit = s.BrowserFit();
  v.AutoLoad = s.AutoLoad();
  v.AutoSave = s.AutoSave();
  v.SaveTime = s.SaveTime();
  v.ConfirmDel = s.ConfirmDel();
  v.Backup = s.Backup();
  v.AutoSelect = s.AutoSelect();
  v.DefaultTextSize = s.DefaultTextSize();
  v.AuthorName = s.AuthorName();
  v.MailTo = s.MailTo();
  v.InsName = s.InsName();
  v.InsMail = s.InsMail();
  v.UseMailto = s.UseMailto();
  v.FooterColor = s.FooterColor();
  v.Browser = s.Browser();
  v.AutoActivate = s.AutoActivate();
  v.Layout = s.Layout();
  v.NoAutoShadows = s.NoAutoShadows();
  v.ShadowColor = s.ShadowColor();
  v.NoInvert = s.NoInvert();
  v.AnimatedMenus = s.AnimatedMenus();
  v.Grid = s.Grid();
  v.GridSize = s.GridSize();
  v.SyncScroll = s.SyncScroll();
  v.NavLooks = s.NavLooks();
  v.NoCards = s.NoCards();
  return v;
}

// Corrections apply to what is stored, not to `v`, so a caller that needs the stored values reads
// them again. UseMailto depends on InsMail: with InsMail off it is stored as false even if the
// field is true. Browser is stored as the editor for ".htm".
core::Status WriteConfigValues(core::Settings& s, const ConfigValues& v) {
  // In the order of the dialog's pages; the first key that cannot be written ends the step.
  const std::function<core::Status()> writes[] = {
      [&] { return s.SetSizeInAlt(v.SizeInAlt); },
      [&] { return s.SetAutoDetect(v.AutoDetect); },
      [&] { return s.SetAssistScaling(v.AssistScaling); },
      [&] { return s.SetAutoThumb(v.AutoThumb); },
      [&] { return s.SetThumbThreshold(std::clamp(v.ThumbThreshold, 10, 100)); },
      [&] { return s.SetThumbnailWidth(std::clamp(v.ThumbnailWidth, 1, 64)); },
      [&] { return s.SetThumbnailHeight(std::clamp(v.ThumbnailHeight, 1, 64)); },
      [&] { return s.SetUnAnimate(v.UnAnimate); },
      [&] { return s.SetUnPath(v.UnPath); },
      [&] { return s.SetUnixIze(v.UnixIze); },
      [&] { return s.SetRelativeCvd(v.RelativeCvd); },
      [&] { return s.SetRelativePaths(v.RelativePaths); },
      [&] { return s.SetConvertChars(v.ConvertChars); },
      [&] { return s.SetFancyHTML(v.FancyHTML); },
      [&] { return s.SetLFOnly(v.LFOnly); },
      [&] { return s.SetNoCRLF(v.NoCRLF); },
      [&] { return s.SetCapFile(v.CapFile); },
      [&] { return s.SetLowFile(v.LowFile); },
      [&] { return s.SetBrowserFit(v.BrowserFit); },
      [&] { return s.SetAutoLoad(v.AutoLoad); },
      [&] { return s.SetAutoSave(v.AutoSave); },
      [&] { return s.SetSaveTime(std::max(1, v.SaveTime)); },
      [&] { return s.SetConfirmDel(v.ConfirmDel); },
      [&] { return s.SetBackup(v.Backup); },
      [&] { return s.SetAutoSelect(v.AutoSelect); },
      [&] { return s.SetDefaultTextSize(std::clamp(v.DefaultTextSize, 1, 7)); },
      [&] { return s.SetAuthorName(std::string_view(v.AuthorName).substr(0, kMaxAuthorName)); },
      [&] { return s.SetMailTo(v.MailTo); },
      [&] { return s.SetInsName(v.InsName); },
      [&] { return s.SetInsMail(v.InsMail); },
      [&] { return s.SetUseMailto(v.InsMail && v.UseMailto); },
      [&] { return s.SetFooterColor(v.FooterColor); },
      [&] { return s.SetEditor(".htm", v.Browser); },
      [&] { return s.SetAutoActivate(v.AutoActivate); },
      [&] { return s.SetLayout(std::clamp(v.Layout, 0, kLayoutChoices - 1)); },
      [&] { return s.SetNoAutoShadows(v.NoAutoShadows); },
      [&] { return s.SetShadowColor(v.ShadowColor); },
      [&] { return s.SetNoInvert(v.NoInvert); },
      [&] { return s.SetAnimatedMenus(v.AnimatedMenus); },
      [&] { return s.SetGrid(v.Grid); },
      [&] { return s.SetGridSize(ClampGridSize(v.GridSize)); },
      [&] { return s.SetSyncScroll(v.SyncScroll); },
      [&] { return s.SetNavLooks(v.NavLooks); },
      [&] { return s.SetNoCards(v.NoCards); },
  };
  // Nothing is rolled back on a failure: keys written before the failing one keep their new
  // values, and those after it keep their old ones.
  for (const auto& write : writes)
    if (core::Status written = write(); !written) return written;
  return {};
}

// "0" gives 1, "48" stays 48 and "100" gives 64. The clamp runs on the 64-bit number, so a value
// too large for int is limited before the cast instead of wrapping.
int ClampThumbnailSize(std::string_view text) {
  const auto v = core::ParseInt(text);
  if (!v) return 1;
  return static_cast<int>(std::clamp<int64_t>(*v, 1, 64));
}

// Text that is not a number falls to the lower limit 10, not to the dialog's default of 30. "250"
// gives 100.
int ClampThumbThreshold(std::string_view text) {
  const auto v = core::ParseInt(text);
  if (!v) return 10;
  return static_cast<int>(std::clamp<int64_t>(*v, 10, 100));
}

// Limits the range without rounding to the steps offered: 7 stays 7, 2 becomes 4 and 50 becomes
// 20.
int ClampGridSize(int value) { return std::clamp(value, 4, 20); }

// For example, "C:\Web\browser.exe" "%1" becomes C:\Web\browser.exe. The quotes go first, so the
// spaces left around the removed placeholder fall to the final trim.
std::string BrowserFromAssociation(std::string_view command) {
  std::string s = core::ReplaceAll(command, "\"", " ");
  const size_t at = s.find("%1");
  if (at != std::string::npos) s.erase(at, 2);
  return core::Trim(s);
}

// Since all values are read and then written, defaults become stored keys too. An empty
// `detectedBrowser` leaves the stored browser in place, whereas BrowserFit is switched on even
// over a stored false.
core::Status RunFirstRunOkStep(core::Settings& settings, std::string_view detectedBrowser) {
  ConfigValues values = ReadConfigValues(settings);
  if (!detectedBrowser.empty()) values.Browser = std::string(detectedBrowser);
  // A new user's pages are made for the browsers of today.
  values.BrowserFit = true;
  return WriteConfigValues(settings, values);
}

StartupCopies ReadStartupCopies(const core::Settings& s) {
  StartupCopies c;
  c.Grid = s.Grid();
  c.GridSize = s.GridSize();
  c.NoAutoShadows = s.NoAutoShadows();
  c.ShadowColor = s.ShadowColor();
  c.NoInvert = s.NoInvert();
  c.NavLooks = s.NavLooks();
  c.AssistScaling = s.AssistScaling();
  return c;
}

}  // namespace corvina::shell
