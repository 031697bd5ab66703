/*
 * Opens the editor for an area and runs the image map editor, building each editor window at its
 * first use. The windows are children of the main window, which owns them and serves as the place
 * to find them again. The text editor reaches cards, help and the map editor through hooks
 * installed once, when it is made.
 */
#include "shell/ui/AreaEditors.h"

#include "core/Document.h"
#include "core/Settings.h"
#include "design/AreaProperties.h"
#include "images/ui/ImageMapEditor.h"
#include "platform/QtTextMeasurer.h"
#include "shell/ui/CardHost.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/Services.h"
#include "design/ui/DialogServices.h"
#include "text/ui/TextDialog.h"
#include "text/ui/TextTools.h"

namespace corvina::shell::ui {

namespace {

// One editor for the whole run: what was drawn is there again at the next use.
images::ui::ImageMapEditor& ImageMapEditorOf(MainWindow& window, Services& services) {
  if (auto* existing = window.findChild<images::ui::ImageMapEditor*>()) return *existing;
  return *new images::ui::ImageMapEditor(services.doc, services.prompter, &window);
}

text::ui::TextDialog& TextEditorOf(MainWindow& window, Services& services) {
  if (auto* existing = window.findChild<text::ui::TextDialog*>()) return *existing;
  // The editor outlives this call, so the measurer handed to it must not be a local object.
  static const platform::QtTextMeasurer measurer;
  text::ui::TextDialogHooks hooks;
  // The hooks run long after this function has returned. They hold copied pointers, so the window
  // and the services must exist for as long as the editor can call them.
  CardHost* cards = &services.cards;
  core::Document* doc = &services.doc;
  hooks.card = [cards](int n) { cards->ShowCard(n); };
  hooks.designCaption = [doc] { return doc->Page().Title; };
  MainWindow* w = &window;
  hooks.help = [w](int context) { w->ShowHelp(context); };
  Services* s = &services;
  // Going through RunImageMapEditor lets the text editor share the one map editor, with its
  // drawing and the remembered links.
  hooks.imageMap = [w, s](QWidget*) { return RunImageMapEditor(*w, *s); };
  auto* editor = new text::ui::TextDialog(services.doc, services.settings, services.prompter, measurer, std::move(hooks), &window);
  design::ui::DialogServices dialogs{services.doc, services.settings, services.prompter};
  dialogs.card = [cards](int n) { cards->ShowCard(n); };
  text::ui::InstallTextTools(*editor, dialogs);
  return *editor;
}

}  // namespace

std::optional<std::string> RunImageMapEditor(MainWindow& window, Services& services) {
  std::vector<std::string> remembered = design::GlobalLinkEntries(services.settings.HistoryLinks());
  // The separator heads the global links and is added just when there are some, so an empty
  // history leaves no stray separator.
  if (!remembered.empty()) remembered.insert(remembered.begin(), std::string(design::kGlobalSeparator));
  const auto lines = ImageMapEditorOf(window, services).Run(remembered);
  if (!lines) return std::nullopt;
  std::string text;
  // Lines "a" and "b" become "a\r\nb\r\n". A result without lines gives an empty text, which
  // differs from the nothing returned above.
  for (const std::string& line : *lines) text += line + "\r\n";
  return text;
}

void OpenAreaEditor(MainWindow& window, Services& services, int n, design::EditorKind kind, bool /*fromProgram*/) {
  switch (kind) {
    case design::EditorKind::Text:
    case design::EditorKind::CustomHtml: TextEditorOf(window, services).Edit(n); break;
    default: break;
  }
}

}  // namespace corvina::shell::ui
