/*
 * Runs the commands that generate, preview, edit and optimize the page of the open document.
 * Document notifications clear HTMLReady in m_state, except during a generation, and Preview and
 * EditHtml consult it before they ask the user anything. Generate locks the main window through
 * SetRunning and reports through PumpingSink, which keeps the window painted. Preview may call
 * Generate first and then passes a file URL to OpenInBrowser, which ShowWebPage uses too.
 */
#include "shell/ui/HtmlCommands.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QUrl>

#include "shell/ExternalPrograms.h"
#include "core/FileIO.h"
#include "shell/HtmlRules.h"
#include "core/Paths.h"
#include "core/Prompter.h"
#include "core/Settings.h"
#include "generate/Optimizer.h"
#include "generate/OptimizerThreshold.h"
#include "generate/PageOptions.h"
#include "generate/TextEmitter.h"
#include "generate/ui/OptimizerDialog.h"
#include "platform/Cp1252.h"
#include "shell/ui/AreaEditors.h"
#include "shell/ui/CardHost.h"
#include "shell/ui/Launcher.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/PageView.h"
#include "shell/ui/Services.h"
#include "shell/ui/StatusLine.h"
#include "text/EntityTable.h"
#include "design/ui/DialogServices.h"
#include "workbench/ui/HtmlWorkbench.h"

namespace corvina::shell::ui {

/// The status line, with the interface kept alive at every step of a long run.
class HtmlCommands::PumpingSink final : public core::StatusSink {
 public:
  // Keeps a reference, so the inner sink must outlive this object.
  explicit PumpingSink(core::StatusSink& inner) : m_inner(inner) {}
  void SetStatus(std::string_view text) override {
    m_inner.SetStatus(text);
    Pump();
  }
  void SetProgress(int percent) override {
    m_inner.SetProgress(percent);
    Pump();
  }
  void HideProgress() override { m_inner.HideProgress(); }

 private:
  // Leaving out user input means that no click or key can start another command in the middle of
  // the run; repaints and timers still get through.
  static void Pump() { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }
  core::StatusSink& m_inner;
};

namespace {

// A cursor that holds for one scope.
struct WaitCursor {
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

HtmlCommands::HtmlCommands(MainWindow& window, Services& services, QObject* parent)
    : QObject(parent), m_window(window), m_s(services), m_optimizer(new generate::OptimizerDialog(&window)) {
  // Paired with RemoveObserver in the destructor, so the document must outlive this object.
  m_s.doc.AddObserver(this);
  m_dialogs = std::make_unique<design::ui::DialogServices>(design::ui::DialogServices{m_s.doc, m_s.settings, m_s.prompter});
  // The callback captures the card host's address rather than this object, so the host must live
  // as long as the callback can be called.
  CardHost* cards = &m_s.cards;
  m_dialogs->card = [cards](int n) { cards->ShowCard(n); };
}

HtmlCommands::~HtmlCommands() { m_s.doc.RemoveObserver(this); }

generate::OptimizerDialog* HtmlCommands::OptimizerDialogWindow() const { return m_optimizer.data(); }

// Made at its first use: building the workbench's menus and editor would lengthen every start.
workbench::ui::THTMLWin* HtmlCommands::Workbench() {
  // The pointer is a QPointer: it turns null if the main window, the workbench's parent, deletes
  // the workbench.
  if (!m_workbench) {
    workbench::ui::WorkbenchServices hooks{*m_dialogs, text::CharacterEntities(), [this] {
                                                QAction* preview = m_window.Command("Preview");
                                                // A preview asked for from the workbench obeys the
                                                // same enabled state as the main window's command.
                                                if (preview && preview->isEnabled()) Preview();
                                              },
                                              {},
                                              [this](QWidget*) { return RunImageMapEditor(m_window, m_s); }};
    m_workbench = new workbench::ui::THTMLWin(std::move(hooks), &m_window);
  }
  return m_workbench.data();
}

void HtmlCommands::EditHtml() {
  QAction* command = m_window.Command("EditHTML");
  if (m_running || m_state.Analysing || (command && !command->isEnabled())) return;
  // The question comes only when the page may lag behind the document; any answer but Yes leaves
  // the workbench closed.
  if (shell::PageMayBeStale(m_s.doc.DocumentChanged(), m_state.HTMLReady) &&
      m_s.prompter.AskYesNo(shell::kEditHtmlQuestion, core::kAppTitle, core::MessageKind::Confirmation) !=
          core::Answer::Yes)
    return;
  const std::string page = generate::HtmlFileNameFor(m_s.doc.DocumentFileName());
  workbench::ui::THTMLWin* workbench = Workbench();
  (void)workbench->EditFile(page);  // a page that cannot be read leaves the last text
  m_window.Status()->Sink().HideProgress();
  workbench->exec();
  // Otherwise Preview could offer to generate the page again, over what was just edited by hand.
  m_state.HTMLReady = true;
  if (command) command->setEnabled(true);
}

void HtmlCommands::Stale() {
  // The analysis itself rewrites text areas while a page is written.
  if (!m_running) m_state.HTMLReady = false;
}

// Brackets a generation: m_running blocks a second run and stops Stale from clearing HTMLReady,
// while the disabled actions and window refuse input. Afterwards all three actions are enabled
// first and CommandsChanged then corrects them, so that call must stay last.
void HtmlCommands::SetRunning(bool running) {
  m_running = running;
  for (const char* name : {"Generate", "Preview", "EditHTML"})
    if (QAction* action = m_window.Command(name)) action->setEnabled(!running);
  m_window.setEnabled(!running);
  if (!running) m_window.CommandsChanged();  // back to what the document allows
}

bool HtmlCommands::Generate() {
  QAction* command = m_window.Command("Generate");
  if (m_running || (command && !command->isEnabled())) return false;
  m_s.cards.ShowCard(24);
  if (m_s.doc.DocumentFileName().empty()) m_window.SaveDocumentAs();
  // The page's file name is derived from the document's, so without a name there is nothing to
  // write to. Leaving here also means that the title and the running state are still untouched.
  if (m_s.doc.DocumentFileName().empty()) return false;

  const std::string htmlFile = generate::HtmlFileNameFor(m_s.doc.DocumentFileName());
  m_window.setWindowTitle(QString::fromLocal8Bit(shell::GeneratingTitle(htmlFile)));
  // Lets the new title be painted before the long work begins.
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  SetRunning(true);
  // Declared outside the block so that it survives it: the hourglass is gone by the time an error
  // message can appear.
  core::Result<std::string> written = std::string();
  {
    WaitCursor hourglass;
    PumpingSink status(m_window.Status()->Sink());
    const generate::PageOptions options =
        generate::ReadPageOptions(m_s.settings, m_s.doc.DocumentFileName(), core::CurrentFolder(), m_measurer);
    generate::TextEmitter emitter(m_measurer, text::CharacterEntities(), m_s.settings.DefaultTextSize());
    m_s.design.SetCurrentArea(0);
    written = generate::GeneratePage(m_s.doc, options, &emitter, status, m_state);
  }
  SetRunning(false);
  if (written) m_s.window.EnablePreview(true);
  m_s.window.SetCaption(shell::GeneratedCaption(m_s.doc.DocumentFileName()));
  m_window.CaptionChanged();
  if (!written) {
    m_window.Status()->ShowHint(" ");
    core::TellError(m_s.prompter, written.error());
  }
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  return written.ok();
}

// Opens the browser configuration at most once per call. If the setting is still empty after that,
// kFallbackBrowser is used.
std::string HtmlCommands::BrowserCommand() {
  std::string command = shell::BrowserCommandText(m_s.settings.Browser());
  if (!command.empty()) return command;
  m_window.ConfigureBrowser();
  command = shell::BrowserCommandText(m_s.settings.Browser());
  return command.empty() ? std::string(shell::kFallbackBrowser) : command;
}

void HtmlCommands::Preview() {
  if (m_state.Analysing || m_running) return;
  // A changed document whose page is marked ready, as after the workbench closes, is previewed
  // without a question. Answering No shows the page file as it stands.
  if (m_s.doc.DocumentChanged() && !m_state.HTMLReady) {
    const core::Answer answer = m_s.prompter.AskYesNoCancel(shell::kPreviewGenerateQuestion, core::kAppTitle);
    if (answer == core::Answer::Cancel) return;
    // A page that could not be generated is not previewed in its old state.
    if (answer == core::Answer::Yes && !Generate()) return;
  }
  const std::string file = shell::PreviewFileFor(m_s.doc.DocumentFileName(), core::CurrentFolder());
  const QByteArray url = QUrl::fromLocalFile(QString::fromLocal8Bit(file)).toEncoded();
  OpenInBrowser(url.toStdString(), core::ExtractFilePath(file));
}

void HtmlCommands::ShowWebPage(const std::string& url) { OpenInBrowser(url, core::CurrentFolder()); }

void HtmlCommands::OpenInBrowser(const std::string& url, const std::string& folder) {
  const std::string command = BrowserCommand();
  const shell::ProgramLaunch launch = shell::LaunchFor(SplitCommandLine(command), url, IsStartableProgram);
  LaunchOutcome outcome;
  {
    // The block restores the cursor before a failure message is shown.
    WaitCursor hourglass;
    outcome = StartProgram(launch, folder);
  }
  if (!outcome.started) {
    m_s.prompter.Tell(LaunchFailureText("browser", launch, outcome), core::kAppTitle, core::MessageKind::Error);
  }
}

void HtmlCommands::Optimize() {
  QAction* command = m_window.Command("Optimize");
  if (m_running || (command && !command->isEnabled())) return;
  m_optimizer->exec();  // however it is closed, the number in the edit is used
  const auto threshold = generate::ParseThreshold(m_optimizer->ThresholdText().toStdString());
  // Text that does not parse as a threshold ends the command before the document is touched.
  if (!threshold) {
    core::TellError(m_s.prompter, threshold.error());
    return;
  }
  generate::OptimizeResult result;
  {
    WaitCursor hourglass;
    PumpingSink status(m_window.Status()->Sink());
    // m_running stays false here, so changes that the document reports while it is being optimized
    // mark the page as out of date.
    result = generate::Optimize(m_s.doc, *threshold, status, &m_state);
  }
  m_window.Design()->widget()->update();
  m_window.HoldStatus(platform::FromCp1252(result.StatusText));
  // Passing this as the context cancels the call if the object is destroyed within the delay. The
  // action is looked up only when the timer fires, and a missing one is skipped.
  QTimer::singleShot(kRefreshDelayMs, this, [this] {
    if (QAction* refresh = m_window.Command("Refresh")) refresh->trigger();
  });
}

}  // namespace corvina::shell::ui
