#pragma once
/// "HTML Source" (`Tsourcewin`): the HTML of one area, read-only, coloured by the source rules
/// ("Courier New", grey text), with "Copy To Clipboard" and "Close".

#include <QDialog>
#include <string>

class QPushButton;

namespace corvina::workbench::ui {
class ColorMemo;
}

namespace corvina::generate::ui {

class HtmlSourceWindow final : public QDialog {
  Q_OBJECT
 public:
  explicit HtmlSourceWindow(QWidget* parent = nullptr);

  /// Shows `html` (cp1252).  Custom HTML is shown unwrapped and uncoloured.
  void SetSource(const std::string& html, bool customHtml);
  workbench::ui::ColorMemo* Memo() const { return m_memo; }

  /// Copies the selection, or the whole text when nothing is selected.
  void CopyToClipboard();

 private:
  workbench::ui::ColorMemo* m_memo;
};

}  // namespace corvina::generate::ui
