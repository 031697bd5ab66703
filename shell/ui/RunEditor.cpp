/*
 * Opens a file in an outside editor and returns when that editor has ended. The file is made a
 * full path, its extension selects a command, and the command is split and launched in the file's
 * own folder while a small window stays up. The result tells only whether the editor started, not
 * whether the file was changed.
 */
#include "shell/ui/RunEditor.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

#include "core/FileIO.h"
#include "core/Paths.h"
#include "core/Prompter.h"
#include "core/Settings.h"
#include "core/Strings.h"
#include "platform/Associations.h"
#include "shell/ui/EditorsDialog.h"
#include "shell/ui/Launcher.h"
#include "shell/ui/Services.h"

namespace corvina::shell::ui {

namespace {

std::string EditorCommand(const core::Settings& settings, std::string_view extension, const EditorHooks& hooks) {
  // Trimmed, so a setting of blanks counts as no editor and leads to the configuration dialog.
  if (!settings.AutoDetect()) return core::Trim(settings.Editor(extension));
  return hooks.associated ? hooks.associated(extension) : platform::GetAssociatedCommand(extension);
}

// The small window that stays up while the editor runs.
class WaitingWindow final : public QWidget {
 public:
  explicit WaitingWindow(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName("EditorWaiting");
    setWindowTitle("Corvina");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(kEditorWaitingText, this));
    setAttribute(Qt::WA_ShowWithoutActivating);
  }
};

}  // namespace

bool RunEditor(Services& services, const std::string& file, QWidget* parent, const EditorHooks& hooks) {
  const std::string full = core::ExpandFileName(file, core::CurrentFolder());
  const std::string command = EditorCommand(services.settings, core::ExtractFileExt(full), hooks);
  if (command.empty()) {
    if (hooks.configure) {
      hooks.configure();
    } else {
      EditorsDialog dialog(services.settings, services.prompter, parent);
      dialog.exec();
    }
    // The newly configured editor is not tried here; the caller has to ask again.
    return false;
  }
  const shell::ProgramLaunch launch = shell::LaunchFor(SplitCommandLine(command), full, IsStartableProgram);
  WaitingWindow waiting(parent);
  waiting.show();
  const LaunchOutcome outcome = RunProgramAndWait(launch, core::ExtractFilePath(full));
  // Hidden before a failure is told, since this window stays on top and could cover the message.
  waiting.hide();
  if (!outcome.started) {
    services.prompter.Tell(LaunchFailureText("editor", launch, outcome), core::kAppTitle, core::MessageKind::Error);
  }
  return outcome.started;
}

}  // namespace corvina::shell::ui
