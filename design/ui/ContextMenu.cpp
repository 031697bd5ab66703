/*
 * Creates the canvas's popup menu once, from a table, and before each opening sets which items
 * show and what some of them are called. Choosing an item runs a command that looks up the area
 * under the last point again, passes the work to the arrangement functions and repaints the
 * rectangles they touched. An area number of 0 means that there is no area, and the commands then
 * do nothing or fall back on the selection. Work that belongs to the surrounding windows goes
 * through hooks, which are tested at the moment of use and may be unset.
 */
#include "design/ui/ContextMenu.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <map>

#include "core/Document.h"
#include "core/Prompter.h"
#include "design/ui/ArrangementDialogs.h"
#include "design/ui/Canvas.h"
#include "design/ui/Conversions.h"
#include "design/ui/TextToImageDialog.h"

namespace corvina::design::ui {

namespace {

struct ItemSpec {
  MenuItem item;
  const char* name;
  const char* caption;  // nullptr: a separator
};

// The rows are in menu order, while the enum value picks the slot in m_items. Each MenuItem value
// needs a row, because Apply uses all kMenuItemCount slots without a null check.
constexpr ItemSpec kItems[kMenuItemCount] = {
    {MenuItem::SpecialEffects, "Border1", "&Special Effects..."},
    {MenuItem::Sep10, "N10", nullptr},
    {MenuItem::PageTitle, "DocumentTitle1", "Page &Title"},
    {MenuItem::MetaInformation, "MetaInformation1", "&Meta Information"},
    {MenuItem::Sep1, "N1", nullptr},
    {MenuItem::TextColors, "TextColors1", "Foreground..."},
    {MenuItem::Background, "BackgroundImage1", "&Background..."},
    {MenuItem::Sep2, "N2", nullptr},
    {MenuItem::Delete, "Del", "&Delete"},
    {MenuItem::Sep3, "N3", nullptr},
    {MenuItem::ToolOptions, "ToolOptions", "Text Options"},
    {MenuItem::ToggleTransparency, "Toggletransparency1", "Toggle transparency"},
    {MenuItem::ConvertToImage, "Converttoimage1", "Convert to Image."},
    {MenuItem::Sep4, "N4", nullptr},
    {MenuItem::AlignLeft, "AligntoLeft1", "Align to &Left"},
    {MenuItem::AlignCenter, "AligntoCenter1", "Align to &Center"},
    {MenuItem::AlignRight, "AligntoRight1", "Align to &Right"},
    {MenuItem::Sep5, "N5", nullptr},
    {MenuItem::GroupAlign, "GroupAlign1", "Group Align"},
    {MenuItem::Sep6, "N6", nullptr},
    {MenuItem::Replicate, "Replicate1", "Replicate..."},
    {MenuItem::PageWizard, "Wiz_Page", "Page Wizard"},
    {MenuItem::Sep8, "N8", nullptr},
    {MenuItem::ViewHtmlSource, "ViewHTMLSource1", "View HTML Source"},
    {MenuItem::Sep11, "N11", nullptr},
    {MenuItem::InfoCards, "Howto1", "Info cards..."},
};

}  // namespace

ContextMenu::ContextMenu(Canvas& canvas, DesignState& state, const core::Settings& settings, core::Prompter& prompter)
    : QObject(&canvas), m_canvas(canvas), m_state(state), m_doc(state.Doc()), m_settings(settings),
      m_prompter(prompter) {
  // The hooks are still empty here. That works because the menu's lambdas read m_hooks when
  // triggered, so SetHooks can come later.
  Build();
}

// The menu is a child of the canvas, which may have destroyed it first; the QPointer is then null
// and the delete does nothing.
ContextMenu::~ContextMenu() { delete m_menu; }

QAction* ContextMenu::Item(MenuItem item) const { return m_items[static_cast<int>(item)]; }

int ContextMenu::AreaAtPoint() const {
  // The point is read at each call, so a command acts on LastPoint as it stands when the item is
  // triggered.
  const Point p = m_canvas.Tools().State().LastPoint;
  return design::AreaAt(m_doc, p);
}

void ContextMenu::Build() {
  m_menu = new QMenu(&m_canvas);
  m_menu->setObjectName("PopupMenu1");
  m_menu->setToolTipsVisible(false);
  auto add = [this](QMenu* to, const char* name, const QString& caption, auto run) {
    QAction* a = to->addAction(caption);
    a->setObjectName(name);
    // Passing `this` as context ends the connection when this object is destroyed, so the captured
    // pointer cannot be used afterwards.
    connect(a, &QAction::triggered, this, run);
    return a;
  };
  // The returned lambda keeps just the pointer, so the command must be a string that lives as long
  // as the menu, such as a literal.
  auto page = [this](const char* command) {
    return [this, command] {
      if (m_hooks.pageCommand) m_hooks.pageCommand(command);
    };
  };
  for (const ItemSpec& spec : kItems) {
    const int i = static_cast<int>(spec.item);
    if (!spec.caption) {
      m_items[i] = m_menu->addSeparator();
      m_items[i]->setObjectName(spec.name);
      continue;
    }
    QAction* a = nullptr;
    switch (spec.item) {
      case MenuItem::TextColors:
      case MenuItem::Background:
      case MenuItem::GroupAlign:
      case MenuItem::InfoCards: {
        auto* sub = m_menu->addMenu(spec.caption);
        sub->setObjectName(QString(spec.name) + "Menu");
        // The submenu's own action is stored as the item, so hiding the item hides the whole
        // submenu.
        a = sub->menuAction();
        a->setObjectName(spec.name);
        if (spec.item == MenuItem::TextColors) {
          add(sub, "DefaultTextColor1", "Default text color", page("TextColor"));
          add(sub, "LinksColor1", "Link's  Color", page("LinkColor"));
          add(sub, "VisitedLinksColor1", "Visited Link's Color", page("VisitedLinkColor"));
          add(sub, "ActiveLinksColor1", "Active Link's Color", page("ActiveLinkColor"));
        } else if (spec.item == MenuItem::Background) {
          add(sub, "LoadImage1", "&Load Image", page("BackgroundLoadImage"));
          add(sub, "ClearImage1", "&Clear Image", page("BackgroundClearImage"));
          add(sub, "SelectColor1", "Select Color", page("BackgroundColor"));
        } else if (spec.item == MenuItem::GroupAlign) {
          int k = 0;
          for (GroupAlignment how : kGroupAlignments) {
            const QString name = QString("GroupAlign%1").arg(++k);
            add(sub, name.toLatin1().constData(), Text(GroupAlignLabel(how)), [this, how] { AlignGroup(how); });
          }
        } else {
          std::map<std::string_view, QMenu*> groups;
          int k = 0;
          for (const InfoCardItem& card : kInfoCardItems) {
            QMenu* into = sub;
            if (!card.Group.empty()) {
              // The reference is to the map's entry, null at first sight of a group. The first
              // card of a group thus creates its submenu and later cards reuse it. The counter k
              // runs on across groups, so the third card in the table is named Card3 whichever
              // submenu holds it.
              QMenu*& g = groups[card.Group];
              if (!g) g = sub->addMenu(Text(card.Group));
              into = g;
            }
            const QString name = QString("Card%1").arg(++k);
            const int number = card.Card;
            add(into, name.toLatin1().constData(), Text(card.Caption), [this, number] {
              if (m_hooks.forcedCard) m_hooks.forcedCard(number);
              else m_canvas.ShowCard(number);
            });
          }
        }
        break;
      }
      default: {
        // Every item that is neither a separator nor a submenu needs a case below. Without one,
        // `run` stays empty, and calling an empty std::function throws std::bad_function_call.
        std::function<void()> run;
        switch (spec.item) {
          case MenuItem::SpecialEffects: run = [this] { SpecialEffects(); }; break;
          case MenuItem::PageTitle: run = page("DocumentTitle"); break;
          case MenuItem::MetaInformation: run = page("MetaInformation"); break;
          case MenuItem::Delete: run = [this] { Delete(); }; break;
          case MenuItem::ToolOptions: run = [this] { ToolOptions(); }; break;
          case MenuItem::ToggleTransparency: run = [this] { ToggleTransparency(); }; break;
          case MenuItem::ConvertToImage: run = [this] { ConvertToImage(); }; break;
          case MenuItem::AlignLeft: run = [this] { AlignToPage(PageAlignment::Left); }; break;
          case MenuItem::AlignCenter: run = [this] { AlignToPage(PageAlignment::Center); }; break;
          case MenuItem::AlignRight: run = [this] { AlignToPage(PageAlignment::Right); }; break;
          case MenuItem::Replicate: run = [this] { Replicate(); }; break;
          case MenuItem::PageWizard: run = page("PageWizard"); break;
          case MenuItem::ViewHtmlSource: run = [this] { ViewSource(); }; break;
          default: break;
        }
        a = add(m_menu, spec.name, spec.caption, run);
        break;
      }
    }
    a->setStatusTip(Text(MenuHint(spec.item)));
    m_items[i] = a;
  }
  connect(m_menu, &QMenu::hovered, this, [this](QAction* a) {
    // Entries inside the submenus get no status tip in Build, so hovering them leaves the current
    // hint alone.
    if (!a->statusTip().isEmpty()) m_canvas.ShowHint(a->statusTip().toStdString());
  });
}

void ContextMenu::Apply(const ContextMenuModel& model) {
  for (int i = 0; i < kMenuItemCount; ++i) m_items[i]->setVisible(model.Visible[static_cast<size_t>(i)]);
  Item(MenuItem::Delete)->setText(Text(model.DeleteCaption));
  Item(MenuItem::ToolOptions)->setText(Text(model.OptionsCaption));
  Item(MenuItem::ToggleTransparency)->setText(Text(model.TransparencyCaption));
  // Form details come from another dialog; without it the item has nothing to open.
  if (model.OptionsCaption == "&Form Details" && !m_canvas.HasFormDetails())
    Item(MenuItem::ToolOptions)->setVisible(false);
}

void ContextMenu::Open(QPoint pagePoint) {
  Apply(BuildContextMenu(m_state, AreaAtPoint()));
  // The canvas tools are suspended while the menu is up. Since exec runs a nested event loop, this
  // object may be destroyed before it returns; the QPointer keeps the last line from touching a
  // dead object.
  m_canvas.Tools().SetSuspended(true);
  QPointer<ContextMenu> alive(this);
  m_menu->exec(m_canvas.mapToGlobal(pagePoint));
  if (alive) m_canvas.Tools().SetSuspended(false);
}

// A missing hook gives the same result as a cancelled choice, so callers have one case to handle.
std::optional<core::Color> ContextMenu::PickColour(core::Color current) {
  if (!m_hooks.pickColour) return std::nullopt;
  return m_hooks.pickColour(current);
}

void ContextMenu::Repaint(const core::Rect& r) { m_canvas.RepaintRegion(r); }

// ---- the commands -------------------------------------------------------------------------

void ContextMenu::SpecialEffects() {
  const std::vector<int> targets = EffectTargets(m_state, AreaAtPoint());
  if (targets.empty()) return;
  // The dialog starts from the first target's effect and colours, but the accepted choice is
  // applied to all the targets.
  const core::area& a = m_doc.Area(targets.front());
  SpecialEffectsDialog dialog(EffectChoiceOf(a), a.BackColor, m_doc.Page().BackgroundColor,
                              ShadowColor(m_doc.Page().BackgroundColor, m_canvas.Display()),
                              [this](core::Color c) { return PickColour(c); }, &m_canvas);
  if (dialog.exec() != QDialog::Accepted) return;
  const EffectsResult result = ApplyEffects(m_doc, targets, dialog.Choice());
  for (const core::Rect& r : result.Repaint) Repaint(r);
  // The message is shown once for each entry, so several entries mean several messages in a row.
  for (size_t i = 0; i < result.LostTransparency.size(); ++i)
    m_prompter.Tell(kEffectsNotTransparent, core::kAppTitle, core::MessageKind::Warning);
}

void ContextMenu::Delete() {
  for (const core::Rect& r : DeleteAreas(m_state, m_prompter, m_settings, AreaAtPoint())) Repaint(r);
  // Handles the events already queued, paint events among them, before the command returns.
  QApplication::processEvents();
}

void ContextMenu::ToolOptions() {
  // Unlike the commands that use AreaAtPoint alone, this one falls back on the selection when no
  // area lies under the point.
  const int n = PointOrFirstSelected(m_state, AreaAtPoint());
  if (n == 0) return;
  const core::area& a = m_doc.Area(n);
  if (a.IsText()) {
    const auto colour = PickColour(a.BackColor);
    if (!colour) return;
    ApplyTextBackground(m_doc, m_state, n, *colour);
    m_canvas.update();
    return;
  }
  // Text areas were dealt with above; of the other kinds just forms have options here. The form
  // details are read from and stored in the document, not the area.
  if (a.Kind != core::KindForm) return;
  const auto record = m_canvas.AskFormDetails(m_doc.FormDetails());
  if (record) m_doc.SetFormDetails(*record);
}

void ContextMenu::ToggleTransparency() {
  // The design:: prefix is needed: inside the class the plain name finds the member function,
  // which takes no arguments. The same holds for AlignToPage, AlignGroup and Replicate below.
  for (int n : design::ToggleTransparency(m_doc, m_state, AreaAtPoint())) Repaint(DrawnRect(m_doc.Area(n)));
}

void ContextMenu::ConvertToImage() {
  // Works on one text area that is not custom HTML, and does nothing with two or more areas
  // selected.
  if (m_state.SelectedCount() >= 2) return;
  const int n = AreaAtPoint();
  if (n == 0 || !m_doc.Area(n).IsText() || m_doc.Area(n).IsCustomHTML()) return;
  if (m_hooks.convertToImage) {
    m_hooks.convertToImage(n);
    return;
  }
  ConvertTextToImage(m_canvas, m_state, m_settings, m_prompter, n, [this](core::Color c) { return PickColour(c); });
}

void ContextMenu::AlignToPage(PageAlignment how) {
  const int n = AreaAtPoint();
  if (n == 0) return;
  const std::optional<AreaMove> move = design::AlignToPage(m_doc, n, how, m_canvas.width());
  // No move means that the area does not fit at the wanted place; the user is told in the status
  // line and nothing is repainted.
  if (!move) {
    m_canvas.ShowStatus(kNoSpace);
    return;
  }
  // Both the old and the new rectangle are repainted; with the new one alone, the old picture
  // would stay on the canvas.
  Repaint(move->From);
  Repaint(DrawnRect(m_doc.Area(n)));
}

void ContextMenu::AlignGroup(GroupAlignment how) {
  for (const AreaMove& m : design::AlignGroup(m_doc, m_state.SelectedAreas(), how)) {
    Repaint(m.From);
    Repaint(DrawnRect(m_doc.Area(m.Area)));
  }
}

void ContextMenu::Replicate() {
  if (m_state.SelectedCount() > 1) return;
  const int s = AreaAtPoint();
  if (s == 0) return;
  const core::area& a = m_doc.Area(s);
  ReplicationDialog dialog(a.Bounds(), a.IsText(), a.BackColor, [this](core::Color c) { return PickColour(c); },
                           &m_canvas);
  if (dialog.exec() != QDialog::Accepted) return;
  const ReplicationOptions options = dialog.Options();
  // Called after the dialog, so cancelling it leaves the undo data alone.
  m_doc.ClearUndo();
  const ReplicationPlan plan = PlanReplication(m_doc, s, options);
  if (plan.Abandoned) {
    QApplication::beep();
    m_canvas.ShowStatus(kReplicationAbandoned);
    m_canvas.Refresh();
    return;
  }
  if (plan.TooMany) {
    m_prompter.Tell(kReplicationTooMany, core::kAppTitle, core::MessageKind::Warning);
    return;
  }
  if (plan.Free.empty()) return;
  // Finds how far the copies reach, plus a margin of 20. A rightmost cell ending at 780 gives 800:
  // a canvas 750 wide grows to 800, and one 900 wide keeps its size.
  int32_t right = 0, bottom = 0;
  for (const ReplicationCell& c : plan.Free) {
    right = std::max(right, c.Place.Right + 20);
    bottom = std::max(bottom, c.Place.Bottom + 20);
  }
  if (right > m_canvas.width()) m_canvas.SetCanvasWidth(right);
  if (bottom > m_canvas.height()) m_canvas.SetCanvasHeight(bottom);
  // The preview consists of areas added to the document itself, and `first` is what the removal
  // needs to find them again.
  const int first = AddReplicationPreview(m_doc, s, plan);
  m_canvas.Refresh();
  const core::Answer answer = m_prompter.AskYesNo(kReplicationQuestion, kReplicationPreviewTitle);
  // The preview goes whatever the answer is, and before the real copies are made, so that the two
  // are never in the document together.
  RemoveReplicationPreview(m_doc, first);
  if (answer == core::Answer::Yes) {
    // The document's copy is not enough for text areas: the canvas is asked to carry over the rich
    // text from the source as well.
    for (int copy : design::Replicate(m_doc, s, plan, options))
      if (m_doc.Area(copy).IsText()) m_canvas.CopyRichText(s, copy);
  }
  // Needed after either answer, since the preview was drawn and has to disappear.
  m_canvas.Refresh();
}

void ContextMenu::ViewSource() {
  const int n = PointOrFirstSelected(m_state, AreaAtPoint());
  if (n == 0 || !m_hooks.viewSource) return;
  m_hooks.viewSource(n);
}

}  // namespace corvina::design::ui
