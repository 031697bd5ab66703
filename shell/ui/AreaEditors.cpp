#include "shell/ui/AreaEditors.h"

#include "core/Document.h"
#include "platform/QtTextMeasurer.h"
#include "shell/ui/CardHost.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/Services.h"
#include "design/ui/DialogServices.h"
#include "text/ui/TextDialog.h"
#include "text/ui/TextTools.h"

namespace corvina::shell::ui {

namespace {

text::ui::TextDialog& TextEditorOf(MainWindow& window, Services& services) {
  if (auto* existing = window.findChild<text::ui::TextDialog*>()) return *existing;
  static const platform::QtTextMeasurer measurer;
  text::ui::TextDialogHooks hooks;
  CardHost* cards = &services.cards;
  core::Document* doc = &services.doc;
  hooks.card = [cards](int n) { cards->ShowCard(n); };
  hooks.designCaption = [doc] { return doc->Page().Title; };
  MainWindow* w = &window;
  hooks.help = [w](int context) { w->ShowHelp(context); };
  auto* editor = new text::ui::TextDialog(services.doc, services.settings, services.prompter, measurer, std::move(hooks), &window);
  design::ui::DialogServices dialogs{services.doc, services.settings, services.prompter};
  dialogs.card = [cards](int n) { cards->ShowCard(n); };
  text::ui::InstallTextTools(*editor, dialogs);
  return *editor;
}

}  // namespace

void OpenAreaEditor(MainWindow& window, Services& services, int n, design::EditorKind kind, bool /*fromProgram*/) {
  switch (kind) {
    case design::EditorKind::Text:
    case design::EditorKind::CustomHtml: TextEditorOf(window, services).Edit(n); break;
    default: break;
  }
}

}  // namespace corvina::shell::ui
