#pragma once
/// How the pure layer asks the user something.  The GUI answers with message boxes and file
/// dialogs; tests and headless commands use ScriptedPrompter.

#include <optional>
#include <string>
#include <string_view>

#include "core/Result.h"

namespace corvina::core {

enum class Answer { Ok, Cancel, Yes, No };

enum class MessageKind { Information, Warning, Error, Confirmation };

/// A file dialog request.  `filter` uses the "Description|*.a;*.b|..." form.
struct FileRequest {
  std::string title;
  std::string filter;
  std::string proposedName;  ///< save dialogs: the name offered
  std::string folder;        ///< the folder to start in (empty: the current folder)
  std::string defaultExt;    ///< appended to a typed name without extension (with its dot)
};

/// A file chosen in a dialog with several filters.
struct FileChoice {
  std::string path;
  int filterIndex = 0;  ///< the filter selected when the dialog was confirmed, 0-based
};

class Prompter {
 public:
  virtual ~Prompter() = default;

  /// A Yes/No question.
  virtual Answer AskYesNo(std::string_view text, std::string_view caption,
                          MessageKind kind = MessageKind::Confirmation) = 0;
  /// A Yes/No/Cancel question.
  virtual Answer AskYesNoCancel(std::string_view text, std::string_view caption,
                                MessageKind kind = MessageKind::Confirmation) = 0;
  /// A message with one OK button.
  virtual void Tell(std::string_view text, std::string_view caption, MessageKind kind) = 0;
  /// The chosen file, or nothing when the dialog was cancelled.
  virtual std::optional<std::string> ChooseOpenFile(const FileRequest& request) = 0;
  virtual std::optional<std::string> ChooseSaveFile(const FileRequest& request) = 0;
  /// ChooseSaveFile that also tells which filter was selected; by default the first.
  virtual std::optional<FileChoice> ChooseSaveFileAndFilter(const FileRequest& request) {
    auto path = ChooseSaveFile(request);
    if (!path) return std::nullopt;
    return FileChoice{std::move(*path), 0};
  }
};

/// The caption used when a message box names no caption of its own.
inline constexpr std::string_view kAppTitle = "Corvina";

/// An error as the user sees it: its message (which names the file involved) under the
/// program's caption.  Every window shows errors through this one function.
inline void TellError(Prompter& prompter, const Error& error, MessageKind kind = MessageKind::Error) {
  prompter.Tell(error.Message(), kAppTitle, kind);
}

}  // namespace corvina::core
