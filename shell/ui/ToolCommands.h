#pragma once
// Private to the main window: the commands of the area tools and the tool each one chooses,
// read when the commands are connected, grouped and checked.

#include <cstdint>
#include <optional>

namespace corvina::shell::ui {

struct ToolCommand {
  const char* name;
  uint8_t kind;
  std::optional<uint8_t> subKind;  ///< none: the kind's tool whatever its sub-kind
};

inline constexpr ToolCommand kToolCommands[] = {
    {"ToolSelect", 0, 0},   {"ToolClone", 0, 1},   {"ToolText", 1, 0},      {"ToolUList", 1, 1},
    {"ToolOList", 1, 2},    {"ToolCustom", 1, 3},  {"ToolImage", 2, {}},    {"ToolRule", 3, {}},
    {"ToolEmbed", 4, {}},   {"ToolRadio", 5, 1},   {"ToolEntry", 5, 2},     {"ToolButton", 5, 3},
    {"ToolTextArea", 5, 4}, {"ToolListBox", 5, 5}, {"ToolCheck", 5, 6},     {"ToolTarget", 6, {}},
};

}  // namespace corvina::shell::ui
