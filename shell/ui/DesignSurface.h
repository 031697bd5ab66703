#pragma once
/// Puts the design canvas into the main window: it takes the place of the plain page view,
/// its status texts and hints go to the status line, snapping follows the window's working
/// grid (which ADD SPACE switches off while held), Auto-Select presses the select tool's
/// button, "&Refresh" and the configuration dialog reach it.

namespace corvina::design::ui {
class Canvas;
}  // namespace corvina::design::ui

namespace corvina::shell::ui {

class MainWindow;
struct Services;

/// The canvas, owned by the window.
design::ui::Canvas* InstallDesignSurface(MainWindow& window, Services& services);

}  // namespace corvina::shell::ui
