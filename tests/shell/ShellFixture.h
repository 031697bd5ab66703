#pragma once
// A document with its settings, prompter, status sink and folders, for the flows of the shell.

#include <string>

#include "core/Document.h"
#include "core/DocumentFile.h"
#include "core/FileIO.h"
#include "core/Paths.h"
#include "core/ScriptedPrompter.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "core/StatusSink.h"
#include "design/DesignState.h"
#include "shell/WindowState.h"
#include "tests/support/DocumentBuilder.h"
#include "tests/support/TempDir.h"

namespace corvina::testing {

class RecordingStatus final : public core::StatusSink {
 public:
  void SetStatus(std::string_view text) override { last = std::string(text); }
  void SetProgress(int) override {}
  void HideProgress() override {}
  std::string last = "unset";
};

struct ShellFixture {
  TempDir dir;
  core::SettingsStore store{dir.File("corvina.ini")};
  core::Settings settings{store};
  core::ScriptedPrompter prompter;
  RecordingStatus status;
  core::Document doc;
  corvina::design::DesignState design{doc};
  corvina::shell::WindowState window{doc};
  std::string programFolder = dir.File("home") + "/";
  std::string workFolder = dir.File("work");

  ShellFixture() {
    (void)core::CreateDirectories(programFolder);
    (void)core::CreateDirectories(workFolder);
  }

  core::FileContext Context() {
    core::FileContext ctx{prompter, status, settings};
    ctx.programFolder = programFolder;
    ctx.currentFolder = workFolder;
    return ctx;
  }
  std::string Work(const std::string& name) const { return core::JoinPath(workFolder, name); }
  std::string Home(const std::string& name) const { return programFolder + name; }

  /// Saves a document with `areas` text areas under `name` in the work folder and returns
  /// its path; the open document is reset afterwards.
  std::string WriteDocument(const std::string& name, int areas, const std::string& title = "Saved") {
    core::Document other;
    DocumentBuilder b(other);
    for (int i = 0; i < areas; ++i) b.Text({20 + 40 * i, 20, 50 + 40 * i, 40}, "{\\rtf1 x}");
    other.SetTitle(title);
    auto ctx = Context();
    const std::string path = Work(name);
    (void)core::SaveDocument(other, path, ctx);
    return path;
  }
};

}  // namespace corvina::testing
