#pragma once
/// "View HTML Source" of the design surface: the HTML of one area, generated with the options
/// of the last Generate, in the "HTML Source" window.

class QWidget;

namespace corvina::shell::ui {

class MainWindow;
struct Services;

/// Shows area n's HTML modally (nothing when n is no area).
void ShowAreaSource(MainWindow& window, Services& services, int n);

}  // namespace corvina::shell::ui
