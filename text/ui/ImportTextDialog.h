#pragma once
/// "Import Text File" (`TImpTxtDialog`): the styles the text import filter gives an imported
/// plain text's title, topics and the rest.

#include <QDialog>
#include <functional>
#include <optional>
#include <string>

#include "core/Area.h"
#include "text/TextImportFilter.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace corvina::text::ui {

struct ImportTextHooks {
  std::function<std::optional<core::Color>(QWidget*, core::Color)> pickColour;
  /// The font dialog on a face: the chosen face, or nothing.
  std::function<std::optional<std::string>(QWidget*, const std::string&)> pickFace;
};

class ImportTextDialog final : public QDialog {
  Q_OBJECT
 public:
  /// The font fields start with `fontName`, the editor's default font.
  ImportTextDialog(std::string_view fontName, ImportTextHooks hooks = {}, QWidget* parent = nullptr);
  /// The options after "&Apply this format"; nothing after "&Import file as it is.".
  std::optional<TextImportOptions> Ask();
  TextImportOptions Options() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Group {
    std::vector<std::pair<QRadioButton*, int>> sizes;  // button, point size (0 keeps)
    QCheckBox* center = nullptr;
    QCheckBox* bold = nullptr;
    QCheckBox* italic = nullptr;
    QCheckBox* underline = nullptr;
    QToolButton* colourButton = nullptr;
    QLineEdit* font = nullptr;
    core::Color colour = 0;
  };
  QWidget* BuildGroup(Group& g, const QString& title, const char* prefix,
                      const std::vector<std::tuple<const char*, const char*, int>>& sizes, int defaultSize, bool underline);
  void SetGroup(Group& g, const ImportStyle& style);
  ImportStyle StyleOf(const Group& g) const;
  void ChooseColour(Group& g);

  ImportTextHooks m_hooks;
  Group m_title, m_topics, m_rest;
  int m_result = 1;
};

}  // namespace corvina::text::ui
