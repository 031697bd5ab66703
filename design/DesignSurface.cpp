/*
 * Builds a Canvas on the document, settings and prompter of the services, hands it callbacks into
 * the window and the card host, and installs it as the window's canvas. The hooks are set before
 * the window receives it.
 */
#include "design/DesignSurface.h"

#include <QAction>

#include "design/Canvas.h"
#include "shell/CardHost.h"
#include "shell/MainWindow.h"
#include "shell/Services.h"
#include "shell/StatusLine.h"

namespace corvina::design {

Canvas* InstallDesignSurface(shell::MainWindow& window, shell::Services& services) {
  auto* canvas = new Canvas(services.doc, services.settings, services.prompter);
  CanvasHooks hooks;
  // The hooks keep plain pointers, so the window and the services must outlive the canvas's use of
  // them.
  shell::MainWindow* w = &window;
  // Read at each call, so a changed grid counts at once.
  hooks.grid = [w] { return core::GridState{w->Copies().Grid, w->Copies().GridSize}; };
  hooks.status = [w](const QString& text) { w->Status()->ShowHint(text); };
  hooks.hint = [w](const QString& text) { w->ShowHint(text); };
  shell::CardHost* cards = &services.cards;
  hooks.card = [cards](int n) { cards->ShowCard(n); };
  hooks.pressSelectTool = [w] {
    if (QAction* select = w->Command("ToolSelect")) select->trigger();
  };
  canvas->SetHooks(std::move(hooks));
  // The select tool is down at start, and bounding boxes are always on with it.
  if (services.doc.ToolKind() == 0) services.doc.SetShowBoxes(true);
  window.SetCanvas(canvas);
  if (QAction* refresh = window.Command("Refresh"))
    QObject::connect(refresh, &QAction::triggered, canvas, &Canvas::Refresh);
  QObject::connect(&window, &shell::MainWindow::ConfigurationApplied, canvas, &Canvas::ReadSettings);
  return canvas;
}

}  // namespace corvina::design
