#include "app/Commands.h"

#include <cstdio>

namespace corvina::app {

namespace {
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
  for (const auto& c : Registry())
    if (name == c.name) return &c;
  return nullptr;
}

std::vector<std::string> Operands(const std::vector<std::string>& args) {
  std::vector<std::string> out;
  bool ended = false;
  for (const auto& a : args) {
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

}  // namespace corvina::app
