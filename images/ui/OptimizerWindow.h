#pragma once
/// The optimizer window behind RunOptimizer.  Its controls carry the names the tests and the
/// rules use (fJPG, Quality, wsize, ...); the conversions run on a worker thread, one at a
/// time: a change while one runs stops it and converts again with the new values.

#include <QDialog>
#include <QFutureWatcher>
#include <QImage>
#include <QPointer>
#include <memory>
#include <optional>
#include <string>

#include "images/Optimizer.h"
#include "images/OptimizerControls.h"
#include "images/ui/OptimizerDialog.h"
#include "platform/QtPrompter.h"

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QScrollBar;
class QSlider;
class QWidget;

namespace corvina::images::ui {

/// What a worker hands back: a result, or why there is none.
/// The pictures come ready for the views: converting millions of pixels is the worker's job.
struct SourceOutcome {
  std::shared_ptr<const OptimizerSource> source;
  QImage view;
  core::Error error;
};
struct AnalyseOutcome {
  std::optional<AnalyseResult> result;
  QImage view;
  core::Error error;
  bool stopped = false;
};

/// The converted picture as the view shows it: a GIF's transparent colour replaced by the
/// page colour, as the browser will show it.
QImage ConvertedView(const AnalyseResult& result, core::Color pageColor);

class OptimizerWindow final : public QDialog {
  Q_OBJECT

 public:
  explicit OptimizerWindow(const OptimizerContext& context, QWidget* parent = nullptr);
  ~OptimizerWindow() override;

  /// Reserves the working files and starts reading the picture; false (the user told why)
  /// when there is nowhere to work.
  bool Open(const std::string& imagePath);
  /// The file "Use new file on page." chose, if any.
  const std::optional<std::string>& UsedFile() const { return m_usedFile; }

  /// A conversion or the reading of the picture is under way.
  bool Busy() const;
  /// The working files of this window.
  const WorkingFilePaths& WorkingFiles() const;
  /// The last finished conversion, if the window holds one.
  const std::optional<AnalyseResult>& Result() const { return m_result; }

 signals:
  /// The picture was read (or could not be) and a conversion finished or stopped.
  void SourceReady();
  void AnalyseDone();

 protected:
  void done(int result) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  QWidget* BuildOriginal();
  QWidget* BuildConverted();
  QWidget* BuildSettings();
  QWidget* BuildSizes();
  QWidget* BuildButtons();

  void StartLoading();
  void OnSourceLoaded();
  void ShowSource(const QImage& view);
  void ApplyInitialSettings();

  OptimizerSettings CurrentSettings() const;
  void RequestAnalyse();
  void StartAnalyse();
  void StopAnalyse();
  void OnAnalyseFinished();
  void ShowResult(const AnalyseResult& result, const QImage& view);
  void RefuseGif(const AnalyseResult& result);
  void UpdateEnabling();
  void SetStatus(const QString& text, bool alarm);

  void FormatChanged();
  void WidthEdited();
  void HeightEdited();
  void ProportionalToggled(bool on);
  void PresetChosen();
  void ThumbnailClicked();
  void FrameMoved(int frame);
  void QualityMoved(int value);
  void SetTarget(TargetSize size);
  void SetTransparentColour(core::Color color);

  void StartPick();
  void PickAt(const QPoint& at, bool final);

  void SaveClicked();
  void LoResClicked();
  void UseNewClicked();
  void LinkClicked();
  void EditSourceClicked();
  void EditConvertedClicked();

  OptimizerContext m_context;
  platform::QtPrompter m_prompter;
  std::optional<OwnWorkingFiles> m_files;
  std::string m_path;
  std::shared_ptr<const OptimizerSource> m_source;
  std::optional<AnalyseResult> m_result;
  OptimizerPhase m_phase;
  TargetSize m_target;
  core::Color m_transparent = 0xFFFFFF;
  int m_frame = 0;
  bool m_pickMode = false;
  bool m_pending = false;   // a conversion is wanted once the running one has stopped
  bool m_filling = false;   // controls are being set by the window, not the user
  std::string m_saveName;   // the save dialog's file name
  std::optional<std::string> m_savedFile;
  std::optional<std::string> m_usedFile;

  QFutureWatcher<SourceOutcome> m_loading;
  QFutureWatcher<AnalyseOutcome> m_analysing;

  QLabel* m_sourceView = nullptr;
  QLabel* m_convertedView = nullptr;
  QScrollArea* m_sourceBox = nullptr;
  QScrollArea* m_convertedBox = nullptr;
  QLabel* m_oDims = nullptr;
  QLabel* m_osize = nullptr;
  QLabel* m_o144 = nullptr;
  QLabel* m_o288 = nullptr;
  QLabel* m_newsize = nullptr;
  QLabel* m_nsize = nullptr;
  QLabel* m_n144 = nullptr;
  QLabel* m_n288 = nullptr;
  QWidget* m_framePanel = nullptr;
  QLabel* m_frameLabel = nullptr;
  QLabel* m_totframes = nullptr;
  QScrollBar* m_frameBar = nullptr;
  QRadioButton* m_fJPG = nullptr;
  QRadioButton* m_fGIF = nullptr;
  QSlider* m_quality = nullptr;
  QLabel* m_qpct = nullptr;
  QCheckBox* m_progJPG = nullptr;
  QCheckBox* m_interlaced = nullptr;
  QCheckBox* m_useXpar = nullptr;
  QLabel* m_xcol = nullptr;
  QCheckBox* m_resampled = nullptr;
  QLineEdit* m_wsize = nullptr;
  QLineEdit* m_hsize = nullptr;
  QCheckBox* m_propSize = nullptr;
  QComboBox* m_theSize = nullptr;
  QPushButton* m_thumb = nullptr;
  QPushButton* m_analyse = nullptr;
  QPushButton* m_editSource = nullptr;
  QPushButton* m_editConverted = nullptr;
  QPushButton* m_save = nullptr;
  QPushButton* m_loRes = nullptr;
  QPushButton* m_useNew = nullptr;
  QPushButton* m_link = nullptr;
  QLabel* m_status = nullptr;
  QProgressBar* m_progress = nullptr;
  QPushButton* m_stop = nullptr;
};

}  // namespace corvina::images::ui
