#pragma once
/// What a double-click on an area opens: the editor of the area's kind.  Text, list and custom
/// HTML areas open the text editor; each other kind has its own case here.

#include <optional>
#include <string>

#include "design/MouseTools.h"

namespace corvina::shell::ui {

class MainWindow;
struct Services;

/// Opens the editor of area n (`kind` as the mouse tools chose it) over `window`; the editor
/// windows are made once and kept as children of `window`.
void OpenAreaEditor(MainWindow& window, Services& services, int n, design::EditorKind kind, bool fromProgram);

/// The image map editor of the run (made once, a child of `window`), for the text editor's and
/// the workbench's insertions: the MAP text, its lines ended by CR LF, after "Paste Map";
/// nothing after "Cancel".
std::optional<std::string> RunImageMapEditor(MainWindow& window, Services& services);

}  // namespace corvina::shell::ui
