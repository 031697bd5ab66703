#include "shell/ui/DesignSurface.h"

#include <QAction>

#include "design/ui/Canvas.h"
#include "shell/ui/AreaEditors.h"
#include "shell/ui/CardHost.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/Services.h"
#include "shell/ui/StatusLine.h"

namespace corvina::shell::ui {

design::ui::Canvas* InstallDesignSurface(MainWindow& window, Services& services) {
  auto* canvas = new design::ui::Canvas(services.design, services.settings, services.prompter);
  design::ui::CanvasHooks hooks;
  MainWindow* w = &window;
  hooks.grid = [w] { return design::GridState{w->Copies().Grid, w->Copies().GridSize}; };
  hooks.status = [w](const QString& text) { w->Status()->ShowHint(text); };
  hooks.hint = [w](const QString& text) { w->ShowHint(text); };
  CardHost* cards = &services.cards;
  hooks.card = [cards](int n) { cards->ShowCard(n); };
  hooks.pressSelectTool = [w] {
    if (QAction* select = w->Command("ToolSelect")) select->trigger();
  };
  Services* shared = &services;
  hooks.openEditor = [w, shared](int n, design::EditorKind kind, bool fromProgram) {
    OpenAreaEditor(*w, *shared, n, kind, fromProgram);
  };
  canvas->SetHooks(std::move(hooks));
  // The select tool is down at start, and bounding boxes are always on with it.
  if (services.design.ToolKind() == 0) services.design.SetShowBoxes(true);
  window.SetCanvas(canvas);
  if (QAction* refresh = window.Command("Refresh"))
    QObject::connect(refresh, &QAction::triggered, canvas, &design::ui::Canvas::Refresh);
  QObject::connect(&window, &MainWindow::ConfigurationApplied, canvas, &design::ui::Canvas::ReadSettings);
  return canvas;
}

}  // namespace corvina::shell::ui
