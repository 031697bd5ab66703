#pragma once

namespace corvina::app {

/// Runs the page designer until Exit; returns the exit code.
int RunGui(int argc, char** argv);

}  // namespace corvina::app
