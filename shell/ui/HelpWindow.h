#pragma once
/// The help pages: HTML shipped in the data folder's "help", shown in a browser window; a
/// help context number is the anchor "context-N".

#include <QTextBrowser>

namespace corvina::shell::ui {

class HelpWindow final : public QTextBrowser {
  Q_OBJECT
 public:
  explicit HelpWindow(QWidget* parent = nullptr);
  /// The contents, or the topic of a context number.
  void ShowTopic(int context = 0);
  /// The help file: the per-user copy, else the shipped one.
  static QString HelpFile();
};

}  // namespace corvina::shell::ui
