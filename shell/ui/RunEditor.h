#pragma once
/// `RunEditor`: a file opened in the outside editor configured for its extension, with the
/// interface alive while the editor runs.  Used by the image dialog and the image optimizer.

#include <functional>
#include <string>
#include <string_view>

class QWidget;

namespace corvina::shell::ui {

struct Services;

struct EditorHooks {
  /// The desktop's command for an extension ("Auto-detect"); default: its association.
  std::function<std::string(std::string_view)> associated;
  /// The "Configure Editors" dialog shown when no editor is set; default: the dialog itself.
  std::function<void()> configure;
};

/// Opens `file` (made a full path) in the editor for its extension: with Config/"Auto-detect"
/// set the desktop's program for it, otherwise Editors/extension.  The file goes to the
/// editor as one argument in the place of "%1" or last; the editor runs in the file's folder
/// and the call returns when it ends, a small window saying so meanwhile.  Without a command
/// the "Configure Editors" dialog is shown and the result is false; an editor that cannot be
/// started is reported and gives false.
bool RunEditor(Services& services, const std::string& file, QWidget* parent, const EditorHooks& hooks = {});

/// The caption of the window shown while an editor runs.
inline constexpr const char* kEditorWaitingText = "Waiting for the editor to finish...";

}  // namespace corvina::shell::ui
