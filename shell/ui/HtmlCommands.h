#pragma once
/// The HTML menu in the running program: Generate (Ctrl+F9), Preview (F9) and Optimize
/// (Ctrl+F12) with their toolbar buttons, the progress and status texts, and the generation
/// state that Preview and Edit HTML consult.

#include <QObject>
#include <QPointer>
#include <memory>
#include <string>

#include "core/Document.h"
#include "generate/PageWriter.h"
#include "platform/QtTextMeasurer.h"

namespace corvina::generate {
class OptimizerDialog;
}
namespace corvina::workbench::ui {
class THTMLWin;
}
namespace corvina::design::ui {
struct DialogServices;
}

namespace corvina::shell::ui {

class MainWindow;
struct Services;

class HtmlCommands final : public QObject, public core::DocumentObserver {
  Q_OBJECT
 public:
  HtmlCommands(MainWindow& window, Services& services, QObject* parent = nullptr);
  ~HtmlCommands() override;

  /// Generate: card 24, "Save As" for an untitled document, the page written beside the
  /// document with the window disabled meanwhile.  True when the page was written; nothing
  /// happens (false) while the command is disabled or already running.
  bool Generate();
  /// Preview: the page in the browser, generated first when the user agrees.
  void Preview();
  /// The browser of Preview shows a web page (the maker's page, asked for by the product
  /// information window's logo).
  void ShowWebPage(const std::string& url);
  /// Edit HTML: the page in the HTML workbench, shown modally; the page counts as ready
  /// afterwards.  A changed document asks first; a page that cannot be read leaves the
  /// workbench's text as it was.
  void EditHtml();
  /// The workbench, created once for the run.
  workbench::ui::THTMLWin* Workbench();
  /// Optimize: the "HTML Optimizer" dialog, then the layout optimizer on the document.
  void Optimize();

  const generate::GenerationState& State() const { return m_state; }
  /// The page is as the user wants it although the document changed since it was written
  /// (the HTML workbench closed): Preview stops offering to generate until the next edit.
  void MarkPageReady() { m_state.HTMLReady = true; }
  /// The dialog of Optimize (created once, so it keeps the last threshold).
  generate::OptimizerDialog* OptimizerDialogWindow() const;
  /// Milliseconds between the end of Optimize and the refresh of the page.
  static constexpr int kRefreshDelayMs = 1000;

  // ---- document observer: edits make the page out of date ------------------------------
  void DocumentReset() override { Stale(); }
  void DocumentLoaded() override { Stale(); }
  void AreaAdded(int) override { Stale(); }
  void AreaRemoved(int) override { Stale(); }
  void AreaChanged(int, unsigned) override { Stale(); }
  void PageChanged(core::PageChange what) override {
    if (what != core::PageChange::Fonts) Stale();  // the fonts change when text is rendered again
  }
  void LinksChanged() override { Stale(); }
  void ParaInfoChanged() override { Stale(); }

 private:
  class PumpingSink;
  void Stale();
  void SetRunning(bool running);
  std::string BrowserCommand();
  void OpenInBrowser(const std::string& url, const std::string& folder);

  MainWindow& m_window;
  Services& m_s;
  platform::QtTextMeasurer m_measurer;
  generate::GenerationState m_state;
  QPointer<generate::OptimizerDialog> m_optimizer;
  std::unique_ptr<design::ui::DialogServices> m_dialogs;
  QPointer<workbench::ui::THTMLWin> m_workbench;
  bool m_running = false;
};

}  // namespace corvina::shell::ui
