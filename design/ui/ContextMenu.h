#pragma once
/// The canvas's right-click menu (`PopupMenu1`): built afresh from the arrangement rules each
/// time it opens, each item acting on the area under `LastPoint` or on the selection.  Page
/// commands, colour choice, the HTML source and the conversion to an image are the windows'
/// around it, reached through hooks.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <functional>
#include <optional>

#include "core/Area.h"
#include "design/Arrangement.h"

#include <QAction>
#include <QMenu>

namespace corvina::core {
class Prompter;
class Settings;
}  // namespace corvina::core

namespace corvina::design::ui {

class Canvas;

struct ContextMenuHooks {
  /// A page command of the main window by its command name ("DocumentTitle",
  /// "MetaInformation", "TextColor", "LinkColor", "VisitedLinkColor", "ActiveLinkColor",
  /// "BackgroundLoadImage", "BackgroundClearImage", "BackgroundColor").
  std::function<void(const char*)> pageCommand;
  /// The colour selector starting at a colour; nothing when cancelled.
  std::function<std::optional<core::Color>(core::Color)> pickColour;
  /// "View HTML Source" for an area.
  std::function<void(int)> viewSource;
  /// "Convert to Image." for a text area, in place of the built-in command.
  std::function<void(int)> convertToImage;
  /// An information card shown even when cards are switched off.
  std::function<void(int)> forcedCard;
};

class ContextMenu final : public QObject {
  Q_OBJECT
 public:
  ContextMenu(Canvas& canvas, DesignState& state, const core::Settings& settings, core::Prompter& prompter);
  ~ContextMenu() override;
  void SetHooks(ContextMenuHooks hooks) { m_hooks = std::move(hooks); }

  /// Builds the menu for a right click at a page point and runs it.
  void Open(QPoint pagePoint);
  /// The menu as it was last built (for tests and the keyboard).
  QMenu* Menu() const { return m_menu; }
  /// The item's action by its system name (`Border1`, `Del`, ...).
  QAction* Item(MenuItem item) const;

  // The commands, as the menu items run them.
  void SpecialEffects();
  void Delete();
  void ToolOptions();
  void ToggleTransparency();
  void ConvertToImage();
  void AlignToPage(PageAlignment how);
  void AlignGroup(GroupAlignment how);
  void Replicate();
  void ViewSource();

 private:
  void Build();
  void Apply(const ContextMenuModel& model);
  int AreaAtPoint() const;
  std::optional<core::Color> PickColour(core::Color current);
  void Repaint(const core::Rect& r);

  Canvas& m_canvas;
  DesignState& m_state;
  core::Document& m_doc;
  const core::Settings& m_settings;
  core::Prompter& m_prompter;
  ContextMenuHooks m_hooks;
  QPointer<QMenu> m_menu;
  QAction* m_items[kMenuItemCount] = {};
};

}  // namespace corvina::design::ui
