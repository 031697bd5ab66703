#pragma once
/// "Basic Page Wizard": a small modal window whose nine steps lie side by side on a strip that
/// scrolls sideways with "-->" and "<--".  It starts a new page and builds it while the user
/// watches: every change goes at once to the real areas of the page (through PageWizard), and
/// the page colour, background image, text colour and link colour through the page commands of
/// the main window.  "Finish" generates and previews the page; "Cancel" keeps the page as built.

#include <QDialog>
#include <QTimer>
#include <functional>
#include <optional>
#include <vector>

#include "core/Area.h"
#include "wizard/PageWizard.h"

class QAbstractButton;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTextEdit;
class QToolButton;

namespace corvina::core {
class Document;
class Prompter;
}  // namespace corvina::core

namespace corvina::shell::ui {
class HtmlCommands;
class MainWindow;
struct Services;
}  // namespace corvina::shell::ui

namespace corvina::wizard::ui {

/// What the wizard needs of the program around it.  Empty hooks do nothing.
struct PageWizardHooks {
  /// The question on a changed document (saving on Yes); false keeps the document (the
  /// changes could not be saved) and the wizard does not open.
  std::function<bool()> askToSave;
  /// After the page is emptied: the formatted-text tool, bounding boxes off, Optimize enabled.
  std::function<void()> prepareDesign;
  /// Runs a page command of the main window by its name ("BackgroundColor", "TextColor",
  /// "LinkColor", "BackgroundLoadImage", "BackgroundClearImage").
  std::function<void(const char* command)> pageCommand;
  /// The colour selector starting at a colour; nothing when it was cancelled.
  std::function<std::optional<core::Color>(QWidget* parent, core::Color current)> pickColour;
  /// The size of the picture an image area shows.
  PictureSizeOf pictureSize;
  /// Generate; true when the page was written.
  std::function<bool()> generate;
  /// Preview in the browser.
  std::function<void()> preview;
  /// Repaints the page.
  std::function<void()> repaint;
};

class PageWizardDialog final : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kSteps = 9;
  /// The width of one step on the strip.
  static constexpr int kStepWidth = 440;
  static constexpr int kStepHeight = 232;

  PageWizardDialog(core::Document& doc, core::Prompter& prompter, PageWizardHooks hooks, QWidget* parent = nullptr);

  /// Opening: the save question on a changed document, a fresh page with the title, the
  /// sub-title and the text, the controls back to their defaults and the strip at step 1;
  /// then the modal run.  Returns the dialog result (Rejected also when it did not open).
  int Open();

  /// The step on view, 0-based.
  int Step() const { return m_step; }
  /// True while the strip is moving.
  bool Scrolling() const { return m_frameTimer.isActive(); }
  const PageWizard& Wizard() const { return m_wizard; }

  void reject() override;

 private:
  struct HeadingControls {
    QLineEdit* box = nullptr;
    QCheckBox* transparent = nullptr;
    QPushButton* background = nullptr;
    QRadioButton* justify[3] = {};
    QPushButton* colour = nullptr;
    QCheckBox* bold = nullptr;
    QCheckBox* underline = nullptr;
    QCheckBox* italic = nullptr;
  };

  QWidget* NewStep(int index, QWidget* strip);
  void BuildSteps(QWidget* strip);
  void BuildColourSteps(QWidget* page1, QWidget* page2);
  void BuildHeadingSteps(Heading which, QWidget* textPage, QWidget* layoutPage);
  void BuildRuleStep(QWidget* page);
  void BuildImageStep(QWidget* page);
  void BuildTextStep(QWidget* page);

  void ResetControls();
  void GoTo(int step);
  void NextFrame();
  void FollowFocus(QWidget* now);
  void ShowColours();
  void EnableControls();

  // ---- step handlers ---------------------------------------------------------------------------
  void PageColourClicked();
  void BackgroundBrowseClicked();
  void BackgroundClearClicked();
  void TextColourClicked();
  void LinkColourClicked();
  void HeadingEdited(Heading which, const QString& text);
  void HeadingBackgroundClicked(Heading which);
  void HeadingColourClicked(Heading which);
  void RuleChanged();
  void ImageChanged();
  void ImageBrowseClicked();
  void TextBoxChanged();
  void TextBoxFormatClicked();
  void TextBoxColourClicked();
  void FollowTextBoxSelection();
  void FinishClicked();
  void StoreAndRepaint();
  Justify ImageJustify() const;
  void Report(const core::Status& status);

  core::Document& m_doc;
  core::Prompter& m_prompter;
  PageWizardHooks m_hooks;
  PageWizard m_wizard;

  QScrollArea* m_strip = nullptr;
  std::vector<QWidget*> m_pages;
  int m_step = 0;
  std::vector<int> m_frames;
  size_t m_frame = 0;
  QTimer m_frameTimer;

  QPushButton* m_pageColour = nullptr;
  QPushButton* m_bgBrowse = nullptr;
  QPushButton* m_bgClear = nullptr;
  QPushButton* m_textColour = nullptr;
  QPushButton* m_linkColour = nullptr;
  HeadingControls m_heading[2];
  QCheckBox* m_ruleYes = nullptr;
  QCheckBox* m_ruleFull = nullptr;
  QCheckBox* m_rule3d = nullptr;
  QCheckBox* m_imageYes = nullptr;
  QPushButton* m_imageBrowse = nullptr;
  QRadioButton* m_imageJustify[3] = {};
  QTextEdit* m_text = nullptr;
  QToolButton* m_textBold = nullptr;
  QToolButton* m_textItalic = nullptr;
  QToolButton* m_textUnderline = nullptr;
  QToolButton* m_textAlign[3] = {};
  QToolButton* m_textColourButt = nullptr;
  QPushButton* m_finish = nullptr;
  QPushButton* m_cancel = nullptr;
  bool m_filling = false;  ///< controls are being set from the page: their signals change nothing
  QString m_lastHeading[2];
};

/// The wizard of the run, made when it is first opened.
class PageWizardCommand final : public QObject {
  Q_OBJECT
 public:
  PageWizardCommand(core::Document& doc, core::Prompter& prompter, PageWizardHooks hooks, QWidget* window);
  PageWizardDialog& Dialog();

 private:
  core::Document& m_doc;
  core::Prompter& m_prompter;
  PageWizardHooks m_hooks;
  QWidget* m_window;
  PageWizardDialog* m_dialog = nullptr;
};

/// Makes "Page &Wizard..." (the File menu and its toolbar button, and the design window's
/// context item) open the wizard.  `html` brings Generate and Preview for "Finish" (without
/// it, "Finish" only closes).
PageWizardCommand* InstallPageWizard(shell::ui::MainWindow& window, shell::ui::Services& services,
                                     shell::ui::HtmlCommands* html);

}  // namespace corvina::wizard::ui
