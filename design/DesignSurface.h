#pragma once
/// Puts the design canvas into the main window: it takes the place of the plain page view,
/// its status texts and hints go to the status line, snapping follows the window's working
/// grid (which ADD SPACE switches off while held), Auto-Select presses the select tool's
/// button, "&Refresh" and the configuration dialog reach it.

namespace corvina::shell {
class MainWindow;
struct Services;
}  // namespace corvina::shell

namespace corvina::design {

class Canvas;

/// The canvas, owned by the window.
Canvas* InstallDesignSurface(shell::MainWindow& window, shell::Services& services);

}  // namespace corvina::design
