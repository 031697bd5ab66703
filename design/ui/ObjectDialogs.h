#pragma once
/// The property dialogs of images, links, horizontal rules, embedded objects, targets and
/// Java applets, and "Add Special Areas".  Each shows values and hands the confirmed ones to
/// the pure function that stores them; a refusal is shown and the dialog stays open.  The
/// controls carry the system's names as object names.

#include <QDialog>
#include <optional>
#include <string>
#include <vector>

#include "design/AreaProperties.h"
#include "design/ui/DialogServices.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace corvina::design::ui {

// ---- link ------------------------------------------------------------------------------------

/// What the link dialog is opened with.
struct LinkRequest {
  LinkValue value;
  std::string linkedText;      ///< shown after "Linked Text :" (the object's file in object mode)
  bool objectMode = false;     ///< an image or embedded object: "Link object :", no "Link all"
  bool clearEnabled = false;   ///< there is a link to clear
  bool linkAll = false;
  std::vector<std::string> pageUrls;
};
struct LinkResult {
  enum class Action { Ok, Clear } action = Action::Ok;
  LinkValue value;
  bool linkAll = false;
};

class TLinkDialog final : public QDialog {
  Q_OBJECT
 public:
  TLinkDialog(const LinkRequest& request, DialogServices& services, QWidget* parent = nullptr);
  LinkResult Result() const { return m_result; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void UpdateOk();
  void OkButtClick();
  void ClearButtClick();
  void AddGlobalClick();
  void ClearGlobalClick();
  void BrowseClick();
  LinkValue Value() const;

  DialogServices& m_services;
  QComboBox* m_url = nullptr;
  QComboBox* m_target = nullptr;
  QPlainTextEdit* m_event = nullptr;
  QCheckBox* m_linkAll = nullptr;
  QPushButton* m_ok = nullptr;
  LinkResult m_result;
};
/// Shows the link dialog; nothing when cancelled.  Reused by the text editor and the workbench.
std::optional<LinkResult> RunLinkDialog(QWidget* parent, const LinkRequest& request, DialogServices& services);
/// "Link to..." of the image and embed dialogs: the link dialog in object mode over area n's
/// link; "Ok" stores it, "Clear Link" removes it.
void EditObjectLink(QWidget* parent, int n, const std::string& objectFile, DialogServices& services);

// ---- image -----------------------------------------------------------------------------------

/// What the image dialog edits when no image area stands behind it: a tag for a custom HTML
/// area of `width` x `height`, the size the optimizer is told the picture is shown at.
struct ImageInsert {
  ImageValues values = BlankImageValues();
  int width = 0;
  int height = 0;
};

class TImageDialog final : public QDialog {
  Q_OBJECT
 public:
  TImageDialog(int n, DialogServices& services, QWidget* parent = nullptr);
  /// Values only: "Link to..." is hidden, and "Ok" places the names without storing them.
  TImageDialog(const ImageInsert& insert, DialogServices& services, QWidget* parent = nullptr);
  ImageValues Values() const;
  /// The values "Ok" placed (values only).
  const ImageValues& Confirmed() const { return m_confirmed; }
  /// Presses "Convert / Optimize Graphics ..." (the thumbnail offer does it for the user).
  void JPGButtClick();
  /// Presses "Ok": the values are stored, or the refusal is shown and the dialog stays open.
  void OkButtClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Build();
  void Fill(const ImageValues& v);
  void ImageEdited();
  void UpdateButtons();
  void LeaveName(QLineEdit* edit, QLabel* size, bool& modified);
  void BrowseImage(bool lores);
  void EditClick(QLineEdit* edit);
  void AcquireClick(QLineEdit* edit);
  void UseMapClick(bool on);
  void LeaveImageID();
  void LinkButtClick();
  std::optional<std::string> RunImageOptimizer(const std::string& file, int width, int height);
  void UpdateSizeLabel(QLineEdit* edit, QLabel* size);
  void MarkBothModified();

  int m_area;
  DialogServices& m_services;
  FilePlacement m_placement;
  QLineEdit* m_image = nullptr;
  QLineEdit* m_lores = nullptr;
  QLabel* m_imageSize = nullptr;
  QLabel* m_loresSize = nullptr;
  QLineEdit* m_alt = nullptr;
  QLineEdit* m_id = nullptr;
  QCheckBox* m_useMap = nullptr;
  QLineEdit* m_mapName = nullptr;
  QRadioButton* m_stretch = nullptr;
  QRadioButton* m_bestFit = nullptr;
  QCheckBox* m_limit = nullptr;
  QCheckBox* m_copyPage = nullptr;
  QCheckBox* m_copyImage = nullptr;
  QPushButton* m_jpg = nullptr;
  QPushButton* m_link = nullptr;
  QPushButton* m_ok = nullptr;
  QLabel* m_status = nullptr;
  bool m_imageModified = false;
  bool m_loresModified = false;
  bool m_valuesOnly = false;
  int m_insertWidth = 0;
  int m_insertHeight = 0;
  ImageValues m_confirmed;
};
/// The image dialog for an image tag: the placed values once confirmed (card 10 shown for a
/// picture that is neither GIF nor JPEG), nothing when cancelled.
std::optional<ImageValues> RunImageInsertDialog(QWidget* parent, const ImageInsert& insert, DialogServices& services);

// ---- horizontal rule -------------------------------------------------------------------------

class TRuleDialog final : public QDialog {
  Q_OBJECT
 public:
  TRuleDialog(int n, DialogServices& services, QWidget* parent = nullptr);
  /// Values only, preset with `values`: "Ok" checks them and stores nothing.
  TRuleDialog(const RuleValues& values, DialogServices& services, QWidget* parent = nullptr);
  RuleValues Values() const;

 private:
  void Build(const RuleValues& values);
  void OkButtClick();
  int m_area = 0;
  void PercentChanged();
  void PixelsChanged();

  DialogServices& m_services;
  int m_canvasWidth;
  QSpinBox* m_width = nullptr;
  QLineEdit* m_pct = nullptr;
  QLineEdit* m_pix = nullptr;
  QCheckBox* m_shade = nullptr;
  bool m_echo = false;  // one length box is following the other
};
/// The rule dialog for a rule tag, preset with `values`: the confirmed values, or nothing.
std::optional<RuleValues> RunRuleInsertDialog(QWidget* parent, const RuleValues& values, DialogServices& services);

// ---- embedded object -------------------------------------------------------------------------

class TEmbedDialog final : public QDialog {
  Q_OBJECT
 public:
  TEmbedDialog(int n, DialogServices& services, QWidget* parent = nullptr);
  EmbedValues Values() const;

 private:
  void OkButtClick();

  int m_area;
  DialogServices& m_services;
  FilePlacement m_placement;
  QLineEdit* m_file = nullptr;
  QLineEdit* m_noembed = nullptr;
  QCheckBox* m_loop = nullptr;
  QSpinBox* m_times = nullptr;
  QCheckBox* m_autostart = nullptr;
  QCheckBox* m_copy = nullptr;
  QPushButton* m_link = nullptr;
};

// ---- target ----------------------------------------------------------------------------------

class TTargetDialog final : public QDialog {
  Q_OBJECT
 public:
  TTargetDialog(int n, DialogServices& services, QWidget* parent = nullptr);

 private:
  void OkButtClick();
  int m_area;
  DialogServices& m_services;
  QLineEdit* m_name = nullptr;
};

// ---- Java applet -----------------------------------------------------------------------------

class TAppletDialog final : public QDialog {
  Q_OBJECT
 public:
  TAppletDialog(const AppletValues& values, DialogServices& services, QWidget* parent = nullptr);
  AppletValues Values() const;

 private:
  void OkButtClick();
  DialogServices& m_services;
  QLineEdit *m_code, *m_codebase, *m_alt, *m_name, *m_width, *m_height, *m_hspace, *m_vspace;
  QComboBox* m_align = nullptr;
  QPlainTextEdit* m_params = nullptr;
  QPushButton* m_ok = nullptr;
};
/// The applet dialog for the text editor and the workbench: the confirmed values.
std::optional<AppletValues> RunAppletDialog(QWidget* parent, const AppletValues& values, DialogServices& services);

// ---- "Add Special Areas" ---------------------------------------------------------------------

class TSpecialAreasDialog final : public QDialog {
  Q_OBJECT
 public:
  TSpecialAreasDialog(DialogServices& services, int canvasHeight, QWidget* parent = nullptr);
  /// The new credit line's number once confirmed.
  int AddedArea() const { return m_added; }

 private:
  void OkButtClick();
  DialogServices& m_services;
  int m_canvasHeight;
  QCheckBox* m_author = nullptr;
  QCheckBox* m_madeUsing = nullptr;
  int m_added = 0;
};

}  // namespace corvina::design::ui
