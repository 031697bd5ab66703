/*
 * Holds the single list of commands, which source files fill through RegisterCommand during static
 * initialisation and FindCommand later searches by name, along with the helpers that commands
 * share for operands, error lines and opening a project.
 */
#include "app/Commands.h"

#include <cstdio>

#include "core/FileIO.h"
#include "core/Paths.h"

namespace corvina::app {

namespace {
// The vector is a function-local static, built at the first call, so a registration works whatever
// the order in which source files initialise their statics.
std::vector<Command>& Registry() {
  static std::vector<Command> commands;
  return commands;
}
}  // namespace

bool RegisterCommand(const Command& command) {
  Registry().push_back(command);
  return true;
}

const std::vector<Command>& Commands() { return Registry(); }

const Command* FindCommand(const std::string& name) {
  // The pointer leads into the vector, so a later registration can invalidate it; of two equal
  // names the first registered wins.
  for (const auto& c : Registry())
    if (name == c.name) return &c;
  return nullptr;
}

std::vector<std::string> Operands(const std::vector<std::string>& args) {
  std::vector<std::string> out;
  bool ended = false;
  for (const auto& a : args) {
    // Only the first "--" is dropped: a, --, --, b gives a, --, b.
    if (a == "--" && !ended) {
      ended = true;
      continue;
    }
    out.push_back(a);
  }
  return out;
}

void PrintError(const std::string& command, const std::string& text) {
  std::fprintf(stderr, "corvina %s: %s\n", command.c_str(), text.c_str());
}

std::optional<project::Project> OpenProjectArgument(const std::string& command, const std::string& path) {
  auto opened = project::OpenProjectFile(core::LocalAbsolutePath(path, core::CurrentFolder()));
  if (!opened) {
    PrintError(command, opened.error().Message());
    return std::nullopt;
  }
  if (!core::DirectoryExists(opened->Folder)) {
    PrintError(command, opened->Folder + ": the project folder does not exist");
    return std::nullopt;
  }
  return std::move(*opened);
}

}  // namespace corvina::app
