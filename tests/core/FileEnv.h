#pragma once
// A file context over a fresh folder, for the load and save tests: settings of their own, a
// scripted prompter, a program folder "home" for scratch copies, the folder itself as the
// current folder, and the paths the history hook was given.

#include <fstream>
#include <string>
#include <vector>

#include "core/DocumentFile.h"
#include "core/FileIO.h"
#include "core/ScriptedPrompter.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "core/StatusSink.h"
#include "tests/support/TempDir.h"

namespace corvina::testing {

struct FileEnv {
  TempDir dir;
  core::SettingsStore store{dir.File("corvina.ini")};
  core::Settings settings{store};
  core::ScriptedPrompter prompter;
  core::NullStatusSink status;
  core::FileContext ctx{prompter, status, settings};
  std::vector<std::string> history;

  FileEnv() {
    (void)core::CreateDirectories(dir.File("home"));
    ctx.programFolder = dir.File("home") + "/";
    ctx.currentFolder = dir.Path();
    ctx.hooks.addHistory = [this](const std::string& p, const std::string&) { history.push_back(p); };
  }
  FileEnv(const FileEnv&) = delete;
  FileEnv& operator=(const FileEnv&) = delete;

  /// Writes `bytes` as the file `name` of the folder and returns its path.
  std::string Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir.File(name), std::ios::binary) << bytes;
    return dir.File(name);
  }
};

}  // namespace corvina::testing
