#pragma once
/// "Smooth screen fonts": whether the program's own text (menus, dialogs, the canvas) is drawn
/// antialiased.  The shell's switch sets it; the canvas asks when it renders text.

namespace corvina::platform {

/// Sets the switch and the application font's smoothing with it.
void SetScreenFontsSmooth(bool on);
/// On unless switched off.
bool ScreenFontsSmooth();

}  // namespace corvina::platform
