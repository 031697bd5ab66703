#pragma once
/// The headless commands of the executable (`corvina info FILE`, ...).  Each command lives
/// in its own source file and registers itself here.

#include <optional>
#include <string>
#include <vector>

#include "project/Project.h"

namespace corvina::app {

using CommandFn = int (*)(const std::vector<std::string>& args);

struct Command {
  const char* name;
  const char* usage;    ///< arguments, for the help text
  const char* summary;  ///< one line
  CommandFn run;
  /// Needs the Qt GUI classes (fonts and metrics) on the offscreen platform.
  bool needsGui = false;
};

/// Registers a command at static-initialisation time; returns true.
bool RegisterCommand(const Command& command);
const std::vector<Command>& Commands();
const Command* FindCommand(const std::string& name);

/// The arguments of a command without options, the first "--" taken out: it ends the options
/// (there are none), so what follows is a file name whatever it looks like.
std::vector<std::string> Operands(const std::vector<std::string>& args);

/// Prints a message to stderr as "corvina NAME: text".
void PrintError(const std::string& command, const std::string& text);

/// The project named on the command line, with its folder there; nothing (and the reason
/// printed for `command`) when it cannot be read or its folder is missing.
std::optional<project::Project> OpenProjectArgument(const std::string& command, const std::string& path);

}  // namespace corvina::app
