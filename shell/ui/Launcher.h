#pragma once
/// Starting outside programs without a shell: a browser left running, or an editor or plug-in
/// waited for while the interface stays alive.

#include <QString>
#include <string>
#include <string_view>
#include <vector>

#include "shell/ExternalPrograms.h"

namespace corvina::shell::ui {

/// A command line of the settings (cp1252) split into words as QProcess::splitCommand splits
/// it, each word in the local 8-bit encoding of file names.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

/// A file that can be executed, or a name without "/" found on the search path.
bool IsStartableProgram(const std::string& candidate);

/// What became of a start.
struct LaunchOutcome {
  bool started = false;
  int exitCode = 0;
  QString error;  ///< why it could not be started
};

/// Starts the program and lets it run on its own.
LaunchOutcome StartProgram(const shell::ProgramLaunch& launch, const std::string& workingFolder);

/// Starts the program and waits for its end, processing the events of the interface
/// meanwhile.
LaunchOutcome RunProgramAndWait(const shell::ProgramLaunch& launch, const std::string& workingFolder);

/// The message for a start that failed, in the prompter's cp1252: "The <what> could not be
/// started: "program" "argument" ...", then the reason on its own line.
std::string LaunchFailureText(std::string_view what, const shell::ProgramLaunch& launch, const LaunchOutcome& outcome);

}  // namespace corvina::shell::ui
