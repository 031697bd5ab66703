/*
 * The fixture puts a real canvas on screen and turns its callbacks into lists that a test can
 * inspect. Mouse helpers send events to the canvas, or to another widget passed to them, the
 * canvas acts on the design state and document, and the hooks store what it reports. A test adds
 * areas through the builder and then drives the canvas.
 */
#pragma once
// A canvas in a scroll area as the main window holds it, over a document built in code, with
// the hooks recorded, and helpers that send real mouse events and read painted pixels.

#include <QApplication>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTest>
#include <tuple>
#include <vector>

#include "core/Document.h"
#include "core/ScriptedPrompter.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "shell/ShellRules.h"
#include "design/DesignState.h"
#include "design/ui/Canvas.h"
#include "design/ui/Conversions.h"
#include "tests/support/DocumentBuilder.h"
#include "tests/support/TempDir.h"

namespace corvina::testing {

// Member order matters: the settings need the store, and the design state and builder need the
// document. The scroll area comes after them and owns the canvas once setWidget has run, so the
// canvas is destroyed before the objects it refers to.
struct CanvasFixture {
  TempDir dir;
  core::SettingsStore store{dir.File("corvina.ini")};
  core::Settings settings{store};
  core::ScriptedPrompter prompter;
  core::Document doc;
  corvina::design::DesignState design{doc};
  DocumentBuilder b{doc};
  QScrollArea area;
  design::ui::Canvas* canvas = nullptr;
  design::GridState grid{false, 10};
  QStringList statuses;
  std::vector<int> cards;
  std::vector<std::tuple<int, design::EditorKind, bool>> editors;
  std::vector<QPoint> menus;
  int selectPressed = 0;

  explicit CanvasFixture(QSize view = {1100, 700}) {
    canvas = new design::ui::Canvas(design, settings, prompter);
    design::ui::CanvasHooks hooks;
    // The grid is read at the time of each call, so a test can change the member after
    // construction.
    hooks.grid = [this] { return grid; };
    hooks.status = [this](const QString& s) { statuses << s; };
    hooks.card = [this](int n) { cards.push_back(n); };
    // Counts the request and also resets the tool, so the design state follows as it would after a
    // real press.
    hooks.pressSelectTool = [this] {
      ++selectPressed;
      design.ChooseTool(0, 0);
    };
    hooks.openEditor = [this](int n, design::EditorKind k, bool p) { editors.emplace_back(n, k, p); };
    hooks.contextMenu = [this](QPoint p) { menus.push_back(p); };
    canvas->SetHooks(std::move(hooks));
    area.setWidget(canvas);
    area.setWidgetResizable(false);
    area.resize(view);
    area.show();
    (void)QTest::qWaitForWindowExposed(&area);
  }

  /// The canvas as it paints itself (children included).
  QImage Grab() { return canvas->grab().toImage(); }
  core::Color Pixel(const QImage& image, int x, int y) const { return platform::FromQColor(image.pixelColor(x, y)); }
  // Matches a whole message, not part of one, anywhere in the list so far.
  bool StatusSeen(std::string_view text) const { return statuses.contains(design::ui::Text(text)); }

  // Real mouse events, delivered as the window system delivers them.
  void Press(QPoint p, Qt::KeyboardModifiers m = {}, Qt::MouseButton b = Qt::LeftButton, QWidget* w = nullptr) {
    QTest::mousePress(w ? w : canvas, b, m, p);
  }
  void Release(QPoint p, Qt::KeyboardModifiers m = {}, Qt::MouseButton b = Qt::LeftButton, QWidget* w = nullptr) {
    QTest::mouseRelease(w ? w : canvas, b, m, p);
  }
  void MoveHeld(QPoint p, QWidget* w = nullptr) { QTest::mouseMove(w ? w : canvas, p); }
  /// A move with no button held.
  void Hover(QPoint p, QWidget* w = nullptr) {
    // The event is built by hand so that it states explicitly that no button is down.
    QWidget* target = w ? w : canvas;
    QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(target->mapToGlobal(p)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(target, &move);
  }
  void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers m = {}) {
    // For a drag from (10,10) to (30,50) the moves go to (20,30) and then (30,50), so the canvas
    // sees an intermediate position before the final one.
    Press(from, m);
    MoveHeld((from + to) / 2);
    MoveHeld(to);
    Release(to, m);
  }
  void Click(QPoint p, Qt::KeyboardModifiers m = {}) {
    Press(p, m);
    Release(p, m);
  }
  void DoubleClick(QPoint p) {
    Press(p);
    Release(p);
    // The double-click event takes the place of the second press, and a second release ends the
    // sequence.
    QTest::mouseDClick(canvas, Qt::LeftButton, {}, p);
    Release(p);
  }
  std::vector<int> Selected() const {
    std::vector<int> out;
    // Area numbers start at 1, and the result is in ascending number order whatever the order of
    // selection.
    for (int n = 1; n <= doc.AreaCount(); ++n)
      if (design.IsSelected(n)) out.push_back(n);
    return out;
  }
};

}  // namespace corvina::testing
