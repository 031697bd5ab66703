/*
 * Builds the design canvas and connects it to the rest of the program through two sets of
 * callbacks, one for the canvas and one for its context menu. The callbacks hold plain pointers to
 * the window and the services, so both must outlive the canvas. A request to edit an area runs
 * from the canvas through openEditor, which picks the thumbnail offer, an area dialog or a general
 * editor. Both callback sets are handed over before the window receives the canvas.
 */
#include "shell/ui/DesignSurface.h"

#include <QAction>

#include <memory>

#include "design/PlacementRules.h"
#include "design/ui/AreaDialogs.h"
#include "design/ui/Canvas.h"
#include "design/ui/ContextMenu.h"
#include "util/ui/ColorSelector.h"
#include "shell/ui/AreaSourceView.h"
#include "design/ui/DialogServices.h"
#include "images/ui/AcquireDialog.h"
#include "core/Prompter.h"
#include "design/AreaProperties.h"
#include "design/ui/FormDialogs.h"
#include "shell/ui/RunEditor.h"
#include "shell/ui/AreaEditors.h"
#include "shell/ui/CardHost.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/Services.h"
#include "shell/ui/StatusLine.h"
#include "shell/ui/ThumbnailOffer.h"

namespace corvina::shell::ui {

design::ui::Canvas* InstallDesignSurface(MainWindow& window, Services& services) {
  auto* canvas = new design::ui::Canvas(services.design, services.settings, services.prompter);
  design::ui::CanvasHooks hooks;
  MainWindow* w = &window;
  // Read from the window's copies on each call, so a changed grid takes effect without installing
  // the hook again.
  hooks.grid = [w] { return design::GridState{w->Copies().Grid, w->Copies().GridSize}; };
  hooks.status = [w](const QString& text) { w->Status()->ShowHint(text); };
  hooks.hint = [w](const QString& text) { w->ShowHint(text); };
  CardHost* cards = &services.cards;
  hooks.card = [cards](int n) { cards->ShowCard(n); };
  hooks.pressSelectTool = [w] {
    if (QAction* select = w->Command("ToolSelect")) select->trigger();
  };
  // Shared ownership keeps the dialog services alive as long as a hook or connection that captured
  // them exists; a local object would be gone once this function returns.
  auto dialogs = std::make_shared<design::ui::DialogServices>(
      design::ui::DialogServices{services.doc, services.settings, services.prompter});
  // Copied while hooks is still filled: the SetHooks call further down moves hooks away.
  dialogs->card = hooks.card;
  Services* shared = &services;
  dialogs->runEditor = [shared, canvas](const std::string& file) { RunEditor(*shared, file, canvas); };
  dialogs->acquire = [shared](QWidget* parent) -> std::optional<std::string> {
    if (!images::ui::ScannerAvailable()) {
      shared->prompter.Tell(design::kNoTwain, core::kAppTitle, core::MessageKind::Error);
      return std::nullopt;
    }
    return images::ui::AcquireWithScanner(parent, shared->prompter);
  };
  hooks.openEditor = [canvas, dialogs, shared, w](int n, design::EditorKind kind, bool fromProgram) {
    // An image shrunk well below its picture is offered to the optimizer at its new size.
    if (fromProgram && kind == design::EditorKind::Image) {
      OfferThumbnailOptimizer(*shared, w, n);
      return;
    }
    // OpenAreaDialog reports whether it took the request; only a false result passes it on, so one
    // request never opens two editors.
    if (design::ui::OpenAreaDialog(n, kind, fromProgram, *canvas, *dialogs)) return;
    OpenAreaEditor(*w, *shared, n, kind, fromProgram);  // text, lists and custom HTML
  };
  hooks.formDetails = [canvas, dialogs](const std::string& record) -> std::optional<std::string> {
    auto fields = design::ui::AskFormDetails(canvas, record, *dialogs);
    if (!fields) return std::nullopt;
    return design::FormDetailsRecord(*fields);
  };
  // The menu must exist before SetHooks, because the contextMenu hook that opens it is part of the
  // set moved into the canvas.
  auto* menu = new design::ui::ContextMenu(*canvas, services.design, services.settings, services.prompter);
  hooks.contextMenu = [menu](QPoint p) { menu->Open(p); };
  canvas->SetHooks(std::move(hooks));
  design::ui::ContextMenuHooks menuHooks;
  menuHooks.pageCommand = [w](const char* name) {
    if (QAction* command = w->Command(name)) command->trigger();
  };
  Services* s = &services;
  menuHooks.pickColour = [s, canvas](core::Color current) -> std::optional<core::Color> {
    return util::ui::PickColour(canvas, current,
                                util::ui::DocumentColourContext(s->doc, &s->settings, s->design.EditingArea(),
                                                                s->design.SelectedAreas()));
  };
  menuHooks.viewSource = [w, s](int n) { ShowAreaSource(*w, *s, n); };
  menuHooks.forcedCard = [cards](int n) { cards->ShowCardForced(n); };
  menu->SetHooks(std::move(menuHooks));
  // The credit line: the "Add author name area." button and "&Made in Corvina !!!" (which
  // presses the button).
  if (QAction* author = window.Command("AuthorArea")) {
    author->setVisible(true);
    // The canvas is the context object, so Qt drops the connection when the canvas is destroyed
    // and the lambda is not called with a dead pointer.
    QObject::connect(author, &QAction::triggered, canvas,
                     [canvas, dialogs] { design::ui::AddSpecialAreasFromDialog(*canvas, *dialogs); });
  }
  if (QAction* made = window.Command("MadeInCorvina")) made->setVisible(true);
  // The select tool is down at start, and bounding boxes are always on with it.
  if (services.design.ToolKind() == 0) services.design.SetShowBoxes(true);
  window.SetCanvas(canvas);
  if (QAction* refresh = window.Command("Refresh"))
    QObject::connect(refresh, &QAction::triggered, canvas, &design::ui::Canvas::Refresh);
  QObject::connect(&window, &MainWindow::ConfigurationApplied, canvas, &design::ui::Canvas::ReadSettings);
  return canvas;
}

}  // namespace corvina::shell::ui
