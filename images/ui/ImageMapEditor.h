#pragma once
/// The "Image Map Editor": rectangles and circles drawn over one of the page's pictures, a URL
/// for each, kept in ".cvm" map files, and the MAP text for the page.  One instance serves
/// the whole run, so what was drawn is there again at the next use.

#include <QDialog>
#include <optional>
#include <string>
#include <vector>

#include "images/ImageMapEditor.h"

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QStatusBar;
class QToolButton;

namespace corvina::core {
class Document;
class Prompter;
}  // namespace corvina::core

namespace corvina::images::ui {

class MapPictureView;

class ImageMapEditor : public QDialog {
  Q_OBJECT
 public:
  ImageMapEditor(const core::Document& doc, core::Prompter& prompter, QWidget* parent = nullptr);
  ~ImageMapEditor() override;

  /// Refills the lists from the page and shows the editor modally; the MAP text's lines
  /// after "Paste Map", nothing after "Cancel".  `moreUrls` follow the page's URLs in the URL
  /// box (the remembered links, after their separator).
  std::optional<std::vector<std::string>> Run(const std::vector<std::string>& moreUrls = {});
  /// Fills the lists from the page and resets the tool, as every showing does.
  void Prepare(const std::vector<std::string>& moreUrls = {});
  /// The lines "Paste Map" produced.
  const std::vector<std::string>& MapLines() const { return m_pasted; }
  const MapEditorState& State() const { return m_state; }

 private:
  friend class MapPictureView;
  QWidget* BuildTop();
  QWidget* BuildUrlRow();
  void ChooseTool(MapTool tool);
  void ChoosePicture(int index);
  void AreaDrawn();
  void CommitUrl();
  void LoadMapClick();
  void SaveMapClick();
  void DelAllClick();
  void PasteMapClick();
  void ShowUrlControls(bool shown);
  void Status(const QString& text);
  bool eventFilter(QObject* watched, QEvent* event) override;

  const core::Document& m_doc;
  core::Prompter& m_prompter;
  MapEditorState m_state;
  std::string m_mapFile;  ///< the last map file loaded or saved in this run
  std::vector<std::string> m_pasted;
  QComboBox* m_loadBox = nullptr;
  QComboBox* m_mapName = nullptr;
  QToolButton* m_tools[3] = {};
  QScrollArea* m_scroll = nullptr;
  MapPictureView* m_editor = nullptr;
  QLabel* m_urlLabel = nullptr;
  QComboBox* m_linkUrl = nullptr;
  QPushButton* m_urlOk = nullptr;
  QStatusBar* m_status = nullptr;
};

}  // namespace corvina::images::ui
