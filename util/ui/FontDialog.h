#pragma once
/// The shared font dialog "Select Font" and the "International Characters" dialog.

#include <functional>
#include <optional>
#include <string>

#include <QDialog>

#include "util/FontChoice.h"
#include "util/IntlChars.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextEdit;

namespace corvina::util::ui {

/// Shows "Select Font" for `current` (face, style, colour; its sample and preview background
/// when given).  After "&Ok": the chosen face and style, `keepAttributes` from "Keep existing
/// attributes.", the rest of `current` unchanged; callers take it over with TakeChosenFont.
/// Nothing after "&Cancel".
std::optional<FontChoice> SelectFont(QWidget* parent, const FontChoice& current);

/// What the text editor hands the international characters dialog.
struct IntlCharsRequest {
  std::string text;      ///< cp1252: the editor's selection, placed in the collected characters
  std::string fontName;  ///< the font at the editor's caret; the tiles and the text use it
};
/// Shows "International Characters".  After "&Paste": the collected characters, cp1252, line
/// breaks as CR LF.  Nothing after "Cancel".
std::optional<std::string> PickInternationalCharacter(QWidget* parent, const IntlCharsRequest& request = {});

/// Fills the font list once (it is filled on first use otherwise), telling `progress`
/// "Initializing font dialog...".
void LoadFontFamilies(const std::function<void(const char*)>& progress = {});

/// Opens the help page of a context number; the program sets it at start.  Without it the
/// dialogs show no help button.
void SetHelpHandler(std::function<void(int context)> handler);

class TMyFontDialog : public QDialog {
  Q_OBJECT
 public:
  TMyFontDialog(const FontChoice& value, QWidget* parent = nullptr);
  /// The dialog's value as it is now.
  FontChoice Value() const;

 protected:
  void done(int result) override;
  bool event(QEvent* event) override;

 private:
  void SelectFamily(int row);
  void ShowPreview();

  FontChoice m_value;
  QListWidget* m_fontlist = nullptr;
  QLabel* m_fname = nullptr;
  QLabel* m_preview = nullptr;
  QLineEdit* m_sample = nullptr;
  QCheckBox* m_bold = nullptr;
  QCheckBox* m_italic = nullptr;
  QCheckBox* m_underline = nullptr;
  QCheckBox* m_strikeout = nullptr;
  QCheckBox* m_onlyFont = nullptr;
};

class CharTileWidget;

class TIntlCharsDialog : public QDialog {
  Q_OBJECT
 public:
  TIntlCharsDialog(const IntlCharsRequest& request, QWidget* parent = nullptr);
  /// The collected characters as the text control holds them.
  QString Chars() const;
  int TileCount() const { return static_cast<int>(m_tiles.size()); }

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void done(int result) override;

 private:
  void BuildTiles(const std::vector<CharTile>& tiles, int fontSize);
  void CheckBox1Click();
  void TileClicked(unsigned char code);
  void TileHovered(CharTileWidget* tile);
  void Unhighlight();
  void Insert(const QString& text);

  QString m_fontName;
  QTextEdit* m_chars = nullptr;
  QFrame* m_bevel = nullptr;
  QLabel* m_zoomer = nullptr;
  QCheckBox* m_checkBox1 = nullptr;
  QPushButton* m_space = nullptr;
  QPushButton* m_enter = nullptr;
  std::vector<CharTileWidget*> m_tiles;
  CharTileWidget* m_highlighted = nullptr;
};

}  // namespace corvina::util::ui
