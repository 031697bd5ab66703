#pragma once
/// The GUI's Prompter: message boxes and file dialogs with the system's exact texts.  The
/// dialogs are Qt's own (not the desktop's), so that tests can find and answer them: a message
/// box is named "CorvinaMessage" and carries the text as given in the property "corvinaText";
/// a file dialog is named "CorvinaFileDialog".

#include <QString>
#include <QWidget>
#include <QPointer>

#include "core/Prompter.h"

namespace corvina::platform {

class QtPrompter final : public core::Prompter {
 public:
  explicit QtPrompter(QWidget* parent = nullptr) : m_parent(parent) {}
  /// The window the dialogs belong to.
  void SetParent(QWidget* parent) { m_parent = parent; }

  core::Answer AskYesNo(std::string_view text, std::string_view caption, core::MessageKind kind) override;
  core::Answer AskYesNoCancel(std::string_view text, std::string_view caption, core::MessageKind kind) override;
  void Tell(std::string_view text, std::string_view caption, core::MessageKind kind) override;
  std::optional<std::string> ChooseOpenFile(const core::FileRequest& request) override;
  std::optional<std::string> ChooseSaveFile(const core::FileRequest& request) override;
  std::optional<core::FileChoice> ChooseSaveFileAndFilter(const core::FileRequest& request) override;

  /// A cp1252 message as shown: line breaks written CR LF, LF CR or CR become one line break.
  static QString DisplayText(std::string_view text);
  /// "Description|*.a;*.b|..." as a Qt name filter list ("Description (*.a *.b)" entries;
  /// a description that already names its patterns is kept as it is).
  static QStringList NameFilters(std::string_view filter);

 private:
  std::optional<core::FileChoice> RunFileDialog(const core::FileRequest& request, bool save);
  QPointer<QWidget> m_parent;
};

}  // namespace corvina::platform
