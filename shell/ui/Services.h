#pragma once
/// What the windows of the shell share: the one open document, the settings, the prompter,
/// the clock of the timers, and the information cards.

#include <string>

namespace corvina::core {
class Clock;
class Document;
class Prompter;
class Settings;
}  // namespace corvina::core

namespace corvina::design {
class DesignState;
}  // namespace corvina::design

namespace corvina::shell {
class WindowState;
}  // namespace corvina::shell

namespace corvina::shell::ui {

class CardHost;

struct Services {
  core::Document& doc;
  design::DesignState& design;  ///< the design surface's selection, tool and view switches
  shell::WindowState& window;   ///< the caption and the commands that follow the document
  core::Settings& settings;
  core::Prompter& prompter;
  const core::Clock& clock;
  CardHost& cards;
  /// Where scratch copies, "last.dir" and the other working files go; empty: the program
  /// folder.
  std::string programFolder{};
};

}  // namespace corvina::shell::ui
