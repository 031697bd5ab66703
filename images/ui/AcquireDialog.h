#pragma once
/// The "Acquired Image" window: a picture brought in from a scanner or camera, zoomed,
/// panned, cropped or framed (one step of undo), saved as a Windows bitmap for the image
/// dialog, or handed on to the optimizer.

#include <QDialog>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Area.h"
#include "core/Result.h"
#include "images/Image.h"
#include "images/TouchUp.h"

class QLabel;
class QPushButton;
class QScrollArea;
class QSlider;

namespace corvina::core {
class Prompter;
}

namespace corvina::images::ui {

/// Where pictures come from: the devices and one acquisition with progress (false from the
/// callback cancels).  Tests and the program pass SANE's.
struct ScannerSource {
  std::function<std::vector<std::string>()> devices;  ///< titles for the chooser, names after "|"
  std::function<core::Result<Image>(const std::string& device, const std::function<bool(int)>& progress)> acquire;
};

class AcquiredView;

class TAcquireDialog : public QDialog {
  Q_OBJECT
 public:
  TAcquireDialog(ScannerSource source, core::Prompter& prompter, QWidget* parent = nullptr);
  ~TAcquireDialog() override;

  /// Shows the window modally: the saved picture after "Use this image" or "Move to
  /// Optimizer", nothing after "Cancel".
  std::optional<std::string> Run();
  /// Resets the window as every showing does.
  void Prepare();
  const std::string& thisone() const { return m_thisone; }
  const Image& Picture() const { return m_picture; }
  int ZoomPosition() const;
  /// The page size of the area the picture is for; the optimizer's page and target size.
  void SetAreaSize(int width, int height);
  /// The chosen device's name; the first listed when none was chosen.
  const std::string& Device() const { return m_device; }

 private:
  friend class AcquiredView;
  void SelectSourceClick();
  void AcquireClick();
  void ZoomChange(int position);
  void PanClick();
  void SelectAreaClick();
  void CropClick();
  void FrameClick();
  void UndoClick();
  void FrameColourClick();
  void SaveClick();
  void OptimizerClick();
  void Refresh();
  void KeepUndo();
  void EnableEditing(bool on);
  QPushButton* Button(const char* name, const QString& text);

  ScannerSource m_source;
  core::Prompter& m_prompter;
  Image m_picture;
  std::optional<Image> m_undo;
  std::string m_thisone;
  std::string m_device;
  core::Color m_frameColour = 0x000000;
  int m_areaWidth = 0, m_areaHeight = 0;
  AcquiredView* m_view = nullptr;
  QScrollArea* m_box = nullptr;
  QSlider* m_zoomer = nullptr;
  QLabel* m_zlabel = nullptr;
  QLabel* m_dimes = nullptr;
  QPushButton* m_fillColor = nullptr;
};

/// SANE's devices and acquisition.
ScannerSource SaneSource();
/// Whether a scanner or camera is there to acquire from.
bool ScannerAvailable();
/// The "Acquire" of the image dialog: the window over SANE.  The saved picture, or nothing.
std::optional<std::string> AcquireWithScanner(QWidget* parent, core::Prompter& prompter, int areaWidth = 0,
                                              int areaHeight = 0);

}  // namespace corvina::images::ui
