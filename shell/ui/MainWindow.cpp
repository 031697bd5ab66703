/*
 * Builds the editor's main window from one table of commands and keeps its menus, toolbars and
 * status line in step with the document, the design and the window state. The table becomes named
 * actions, which menus and toolbars look up by name, so the commands must exist before either is
 * built. The window then observes the three models: a change there calls a handler that rewrites
 * captions, ticks and enabled states, with `m_syncing` set while ticks are written. Input takes
 * another path: a filter on the application sees key presses, status tips and mouse moves first,
 * and passes them to page scrolling, deletion or the hint display.
 */
#include "shell/ui/MainWindow.h"

#include <filesystem>

#include <QAbstractSpinBox>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTextEdit>
#include <QToolBar>
#include <QWindow>

#include "core/Product.h"
#include "core/Settings.h"
#include "platform/Cp1252.h"
#include "shell/ui/DropImporters.h"
#include "shell/ui/Icons.h"
#include "shell/ui/PageView.h"
#include "shell/ui/StatusLine.h"
#include "shell/ui/ToolCommands.h"
#include "util/ui/FontDialog.h"

namespace corvina::shell::ui {

// One command: its action's name, caption, shortcut, hint and picture, and whether it works
// in this build (the others stay hidden until the code that provides them connects them).
struct MainWindow::CommandSpec {
  // Serves both as the action's object name and as its key in `m_commands`, so it must be unique:
  // a second entry with the same name would replace the first in the map. Menus, toolbars and the
  // handlers below find the command by this exact spelling.
  const char* name;
  // The letter after "&" is the menu accelerator; the text is read as Latin-1.
  const char* caption;
  // An empty string means no shortcut. The pointer itself must not be null, since `AddCommand`
  // reads its first character; the same holds for the hint.
  const char* shortcut;
  const char* hint;
  std::optional<IconId> icon;
  bool present;
  // Left out in most rows of the table, which makes those commands plain ones. A row ending in
  // "true, true" is both present and checkable.
  bool checkable = false;
};

namespace {

using Spec = MainWindow::CommandSpec;

}  // namespace

// The order of the steps matters. Commands come before the menus and toolbars that look them up,
// and the toolbars before their saved layout is restored. The observers are added once the actions
// exist, because the handlers fetch them with `at()`, which throws for an unknown name.
MainWindow::MainWindow(Services& services, QWidget* parent)
    : QMainWindow(parent), m_s(services), m_autoSave(services.clock) {
  setObjectName("MainWindow");
  setWindowIcon(ButtonIcon(IconId::Program));
  setMinimumWidth(640);
  m_design = new DesignArea(this);
  // The design area is a scroll area and owns the page from `setWidget` on; `SetCanvas` relies on
  // this when it exchanges the page.
  m_page = new PageWidget(m_s.design, m_design);
  m_design->setWidget(m_page);
  setCentralWidget(m_design);
  connect(m_design, &DesignArea::FilesDropped, this, &MainWindow::DropFiles);

  m_status = new StatusLine(this);
  statusBar()->setSizeGripEnabled(false);
  statusBar()->addWidget(m_status, 1);
  // Press and release are connected separately instead of the single `clicked` signal, so that the
  // handlers can tell how long the button is held, with the timer calling in between.
  connect(m_status->AddSpaceButton(), &QPushButton::pressed, this, &MainWindow::AddSpacePressed);
  connect(m_status->AddSpaceButton(), &QPushButton::released, this, &MainWindow::AddSpaceReleased);
  connect(&m_addSpaceTimer, &QTimer::timeout, this, &MainWindow::AddSpaceRepeat);

  BuildCommands();
  BuildMenus();
  BuildToolbars();
  ConnectCommands();
  RestoreToolbars();
  m_copies = shell::ReadStartupCopies(m_s.settings);
  m_importers = std::make_unique<StandardDropImporters>();
  // The shared font dialog's help button opens this window's help.
  util::ui::SetHelpHandler([this](int context) { ShowHelp(context); });

  // From here on the models call back into this window; the destructor has to take back each of
  // these registrations.
  m_s.doc.AddObserver(this);
  m_s.design.AddObserver(this);
  m_s.window.AddObserver(this);
  // The handlers are called once by hand so that the window starts with the present state of the
  // models and does not wait for a first change.
  CaptionChanged();
  CommandsChanged();
  UndoChanged();
  ViewChanged();
  SyncSwitches();
  SyncTools();
  // Comes after `ConnectCommands`, because a command that is made visible there can keep its menu
  // or toolbar from being hidden as empty.
  RefreshVisibility();

  // Sets the pace of the poll, one second, but does not start the timer. The same goes for the 300
  // ms of the hand-off timer.
  m_autoSaveTimer.setInterval(1000);
  connect(&m_autoSaveTimer, &QTimer::timeout, this, [this] { PollAutoSave(); });
  m_handOffTimer.setInterval(300);
  connect(&m_handOffTimer, &QTimer::timeout, this, &MainWindow::RetryHandOff);
  // Installed on the application and not on this window, so `eventFilter` also sees events of
  // child widgets, of other windows and of the native window.
  qApp->installEventFilter(this);
  ApplyConfiguration();
}

// Undoes what the constructor registered outside the window. The help handler captures `this`, and
// the filter and the three observer lists hold a pointer to it, so any one left behind would be
// called on a destroyed object. Menus, toolbars and actions need no code here, as Qt deletes them
// with their parent.
MainWindow::~MainWindow() {
  util::ui::SetHelpHandler({});
  qApp->removeEventFilter(this);
  m_s.window.RemoveObserver(this);
  m_s.design.RemoveObserver(this);
  m_s.doc.RemoveObserver(this);
}

// ---- commands and menus ---------------------------------------------------------------------

QAction* MainWindow::AddCommand(const CommandSpec& spec) {
  // The window is the parent and thus the owner; menus and toolbars merely refer to the action.
  // One action can therefore sit in both, and a change to its state shows in both at once.
  auto* action = new QAction(QString::fromLatin1(spec.caption), this);
  action->setObjectName(spec.name);
  if (*spec.shortcut) action->setShortcut(QKeySequence(QString::fromLatin1(spec.shortcut)));
  // Without a hint the tool tip is left alone, and Qt then derives one from the caption.
  if (*spec.hint) {
    action->setStatusTip(QString::fromLatin1(spec.hint));
    action->setToolTip(QString::fromLatin1(spec.hint));
  }
  if (spec.icon) action->setIcon(ButtonIcon(*spec.icon));
  action->setCheckable(spec.checkable);
  action->setVisible(spec.present);
  m_commands[spec.name] = action;
  return action;
}

namespace {
// The About item's hint names the program and its version.
const std::string& AboutHint() {
  // The table in `BuildCommands` stores a bare `c_str()` pointer to this text. Being static, the
  // string outlives the table; a temporary would be gone before `AddCommand` read it.
  static const std::string hint = std::string(core::kProductName) + " " + core::kProductVersion;
  return hint;
}
}  // namespace

void MainWindow::BuildCommands() {
  using I = IconId;
  // The columns are name, caption, shortcut, hint, picture, present and checkable. For example,
  // "ToolClone" gets Ctrl+F10, is visible and can be ticked, while "Generate" gets Ctrl+F9 but
  // starts hidden. Some hints are mere starting values: those of "Undo" and "ShowBoxes" are
  // replaced by `UndoChanged` and `ViewChanged`.
  const Spec specs[] = {
      // File
      {"New", "&New Page...", "", "Start a new page.", I::New, true},
      {"Open", "&Open...", "Ctrl+O", "Open a Corvina document or template.", I::Open, true},
      {"Reopen", "&Reopen...", "", "Open a recently used page.", I::History, false},
      {"Save", "&Save", "Ctrl+S", "Save the document.", I::Save, true},
      {"SaveAs", "Save &As...", "", "Save the document under another name.", std::nullopt, true},
      {"Revert", "Rever&t", "", "Go back to the last saved version.", std::nullopt, true},
      {"ImportHTML", "Import HTML file", "", "", std::nullopt, true},
      {"ImportTWAIN", "Import TWAIN Image", "", "", std::nullopt, true},
      {"PageWizard", "Page &Wizard...", "", "Start a page with the Page Wizard.", I::Wizard, false},
      {"Exit", "E&xit", "", "Leave Corvina.", std::nullopt, true},
      // Edit
      {"Undo", "&Undo", "Ctrl+Z", "[Nothing to Undo]", I::Undo, true},
      {"SelectAll", "Select &All", "Ctrl+A", "Select every area.", std::nullopt, true},
      {"SelectNone", "Select &None", "Ctrl+N", "Deselect every area.", std::nullopt, true},
      // Project
      {"ProjectNew", "&New...", "", "", std::nullopt, false},
      {"ProjectOpen", "&Open...", "", "", std::nullopt, false},
      {"ProjectSave", "&Save", "", "", std::nullopt, false},
      {"ProjectDelete", "&Delete", "", "", std::nullopt, false},
      {"ProjectManager", "&Manager...", "", "", std::nullopt, false},
      {"ProjectUpload", "&Upload", "", "", std::nullopt, false},
      // Tools
      {"ToolSelect", "&Select", "F10", "Select Tool : Use To Size/Move Area", I::Select, true, true},
      {"ToolClone", "&Clone", "Ctrl+F10", "Clone Tool : Use To Clone (Copy)  Area", I::Clone, true, true},
      {"ToolText", "Formatted &Text", "", " Create Text Area", I::Text, true, true},
      {"ToolUList", "&Bulleted List", "", "Create Unordered List", I::UList, true, true},
      {"ToolOList", "&Numbered List", "", "Create Ordered List", I::OList, true, true},
      {"ToolImage", "&Image", "", "Create Graphic Area", I::Graphic, true, true},
      {"ToolRule", "&Horiz. Rule", "", "Add Horizontal Rule", I::Rule, true, true},
      {"ToolEmbed", "&Multimedia", "", "Add Embedded Object", I::Embed, true, true},
      {"ToolRadio", "&Radio Button", "", "Add Radio Button", I::Radio, true, true},
      {"ToolEntry", "&Single-line Text Field", "", "Add Text Entry Field", I::Entry, true, true},
      {"ToolButton", "&Push Button", "", "Add Button", I::Button, true, true},
      {"ToolTextArea", "&Multi-line Text Field", "", "Add Multiline Text Entry Area", I::MultiLine, true, true},
      {"ToolListBox", "&List Box", "", "Add Select List", I::SelectList, true, true},
      {"ToolCheck", "&Check Box", "", "Add Check Box", I::Check, true, true},
      {"ToolTarget", "Tar&get", "", "Place Target", I::Target, true, true},
      {"ToolCustom", "Custom HTM&L/Java", "", "Insert custom HTML / applets.", I::Custom, true, true},
      // Document
      {"DocumentTitle", "Page &Title...", "", "Change the page title.", std::nullopt, true},
      {"MetaInformation", "&Meta Information...", "", "Change the page's meta information.", std::nullopt, true},
      {"TextColor", "Default &Text Color...", "", "Colour of text.", std::nullopt, true},
      {"LinkColor", "&Link Color...", "", "Colour of links.", std::nullopt, true},
      {"VisitedLinkColor", "&Visited Link Color...", "", "Colour of visited links.", std::nullopt, true},
      {"ActiveLinkColor", "&Active Link Color...", "", "Colour of active links.", std::nullopt, true},
      {"BackgroundLoadImage", "&Load Image", "", "Tile an image in the page background.", std::nullopt, true},
      {"BackgroundClearImage", "&Clear Image", "", "Remove the background image.", std::nullopt, true},
      {"BackgroundColor", "&Select Color", "", "Colour of the page background.", std::nullopt, true},
      {"MarkTransparent", "Mark all text areas as transparent", "", "", std::nullopt, true},
      {"ChangeTheme", "Change Theme...", "", "", std::nullopt, false},
      // HTML
      {"Generate", "&Generate", "Ctrl+F9", "Generate HTML", I::Generate, false},
      {"Preview", "&Preview", "F9", "Preview", I::Preview, false},
      {"EditHTML", "&Edit", "Ctrl+E", "Edit HTML", I::EditHtml, false},
      {"Optimize", "&Optimize", "Ctrl+F12",
       "Optimize - May decrease HTML size. Also helps when generated page loses alignment.", I::Optimize, false},
      {"DisableLevel2", "Disable Level 2 generation for this document.", "",
       "Check this if the HTML looses palcement in the browser (specific to this document).", std::nullopt, true,
       true},
      {"ErrorControl", "Generate extra 'error control' for this document.", "",
       "Use this if your page has 'runaway' areas", std::nullopt, true, true},
      // Display
      {"Refresh", "&Refresh", "Ctrl+R", "Redraw the page.", std::nullopt, true},
      {"SmoothFonts", "Smooth screen fonts", "", "", std::nullopt, false, true},
      // Misc
      {"ShowBoxes", "Show &Boxes", "", "Show bounding boxes", I::Boxes, true, true},
      {"ShowImages", "Show &Images", "", "Show the pictures of image areas.", std::nullopt, true, true},
      {"HideImages", "Hide Images", "", "Hide Images", I::Images, true, true},
      {"Configure", "&Configure Corvina...", "", "Configure Corvina", I::Configure, true},
      {"MadeInCorvina", "&Made in Corvina !!!", "", "", std::nullopt, false},
      {"AuthorArea", "Add author name area.", "", "Add author name area.", I::Author, false},
      // Help
      {"HelpTopics", "&Help Topics", "", "The contents of the help.", std::nullopt, true},
      {"WhatsNew", "What's New", "", "What is new in this version.", std::nullopt, true},
      {"UpdateInfo", "&Get Update Info...", "", "", std::nullopt, false},
      {"About", "&About", "", AboutHint().c_str(), std::nullopt, false},
      // Area51
      {"XSave", "XSave", "", "Secret feature !!! BETA !!! USE AT OWN RISK !!!", I::XSave, true},
      {"XLoad", "XLoad", "", "Secret feature !!! BETA !!! USE AT OWN RISK !!!", I::XLoad, true},
  };
  for (const auto& spec : specs) AddCommand(spec);
  // An action group is exclusive by default, so ticking one tool unticks the one before it.
  // `SyncTools` depends on this, as it sets ticks but clears none.
  m_toolGroup = new QActionGroup(this);
  // A name in `kToolCommands` must also occur in the table above. `operator[]` would not report a
  // missing one but add an empty entry for it.
  for (const ToolCommand& t : kToolCommands) m_toolGroup->addAction(m_commands[t.name]);
  m_showImages = m_commands["ShowImages"];
}

// Gives null for an unknown name, so callers can ask for a command that may not exist. The code in
// this class that uses `at()` treats a missing name as a programming error and throws.
QAction* MainWindow::Command(const QString& name) const {
  const auto it = m_commands.find(name);
  return it == m_commands.end() ? nullptr : it->second;
}

// The menu must have been built: an id that `BuildMenus` did not register makes `at()` throw.
QMenu* MainWindow::Menu(MenuId id) const { return m_menus.at(id); }

QToolBar* MainWindow::Toolbar(ToolbarId id) const { return m_toolbars.at(id); }

// Items appear in the order in which they are added. Where a submenu sits among plain items, the
// helper adds the first part and the code after it appends the rest to the menu it returns.
void MainWindow::BuildMenus() {
  auto add = [this](MenuId id, const char* title, const char* name, std::initializer_list<const char*> items) {
    QMenu* menu = menuBar()->addMenu(QString::fromLatin1(title));
    menu->setObjectName(name);
    for (const char* item : items) {
      // An empty name stands for a separator. "Undo", "", "SelectAll" gives a line between the
      // first and the second command.
      if (!*item) menu->addSeparator();
      else menu->addAction(m_commands.at(item));
    }
    m_menus[id] = menu;
    return menu;
  };
  QMenu* file = add(MenuId::File, "&File", "FileMenu", {"New", "Open", "Reopen", "", "Save", "SaveAs", "Revert"});
  QMenu* import = file->addMenu("&Import");
  import->setObjectName("ImportMenu");
  import->addAction(m_commands.at("ImportHTML"));
  import->addAction(m_commands.at("ImportTWAIN"));
  file->addSeparator();
  file->addAction(m_commands.at("PageWizard"));
  file->addSeparator();
  file->addAction(m_commands.at("Exit"));

  add(MenuId::Edit, "&Edit", "EditMenu", {"Undo", "", "SelectAll", "SelectNone"});
  add(MenuId::Project, "&Project", "ProjectMenu",
      {"ProjectNew", "ProjectOpen", "ProjectSave", "ProjectDelete", "", "ProjectManager", "ProjectUpload"});

  // The list ends with an empty name so that a separator stands between the two pointer tools and
  // the "Text" submenu added next.
  QMenu* tools = add(MenuId::Tools, "&Tools", "ToolsMenu", {"ToolSelect", "ToolClone", ""});
  QMenu* text = tools->addMenu("&Text");
  text->setObjectName("TextToolsMenu");
  for (const char* item : {"ToolText", "ToolUList", "ToolOList"}) text->addAction(m_commands.at(item));
  for (const char* item : {"ToolImage", "ToolRule", "ToolEmbed"}) tools->addAction(m_commands.at(item));
  QMenu* form = tools->addMenu("&Form Element");
  form->setObjectName("FormToolsMenu");
  for (const char* item : {"ToolButton", "ToolCheck", "ToolRadio", "ToolEntry", "ToolTextArea", "ToolListBox"})
    form->addAction(m_commands.at(item));
  tools->addAction(m_commands.at("ToolTarget"));
  tools->addAction(m_commands.at("ToolCustom"));

  QMenu* document = add(MenuId::Document, "&Document", "DocumentMenu", {"DocumentTitle", "MetaInformation", ""});
  QMenu* foreground = document->addMenu("&Foreground");
  foreground->setObjectName("ForegroundMenu");
  for (const char* item : {"TextColor", "LinkColor", "VisitedLinkColor", "ActiveLinkColor"})
    foreground->addAction(m_commands.at(item));
  QMenu* background = document->addMenu("&Background");
  background->setObjectName("BackgroundMenu");
  for (const char* item : {"BackgroundLoadImage", "BackgroundClearImage", "BackgroundColor"})
    background->addAction(m_commands.at(item));
  document->addSeparator();
  document->addAction(m_commands.at("MarkTransparent"));
  document->addAction(m_commands.at("ChangeTheme"));

  add(MenuId::HTML, "HTM&L", "HTMLMenu", {"Generate", "Preview", "EditHTML", "Optimize", "", "DisableLevel2", "ErrorControl"});
  add(MenuId::Display, "Displa&y", "DisplayMenu", {"Refresh", "", "SmoothFonts"});
  add(MenuId::Misc, "&Misc", "MiscMenu", {"ShowBoxes", "ShowImages", "", "Configure", "MadeInCorvina"});
  // Starts without items, so `RefreshVisibility` hides its title. Code that adds entries later has
  // to call that method again for the menu to appear.
  add(MenuId::Plugins, "P&lug-ins", "PluginsMenu", {});
  add(MenuId::Help, "&Help", "HelpMenu", {"HelpTopics", "WhatsNew", "UpdateInfo", "", "About"});
}

void MainWindow::BuildToolbars() {
  auto add = [this](ToolbarId id, const char* title, std::initializer_list<const char*> items) {
    auto* bar = new QToolBar(QString::fromLatin1(title), this);
    // `saveState` and `restoreState` recognise a toolbar by its object name, here the title
    // without spaces: "File Actions" becomes "FileActions". Changing a title thus also cuts the
    // bar off from its stored position.
    bar->setObjectName(QString::fromLatin1(title).remove(' '));
    bar->setMovable(true);
    bar->setIconSize({20, 20});
    for (const char* item : items) {
      if (!*item) bar->addSeparator();
      else bar->addAction(m_commands.at(item));
    }
    addToolBar(Qt::TopToolBarArea, bar);
    m_toolbars[id] = bar;
    return bar;
  };
  add(ToolbarId::FileActions, "File Actions", {"New", "Open", "Save", "Reopen", "PageWizard"});
  add(ToolbarId::HtmlActions, "HTML Actions", {"Generate", "Preview", "EditHTML", "Optimize"});
  add(ToolbarId::Areas, "Areas Toolbar",
      {"Undo", "", "ToolSelect", "ToolClone", "ToolText", "ToolImage", "ToolEmbed", "ToolRule", "ToolUList",
       "ToolOList", "ToolRadio", "ToolCheck", "ToolEntry", "ToolButton", "ToolTextArea", "ToolListBox",
       "ToolTarget", "ToolCustom", "", "ShowBoxes", "HideImages", "Configure", "AuthorArea"});
  QToolBar* area51 = add(ToolbarId::Area51, "Area51", {"XSave", "XLoad"});
  area51->setToolTip("Secret feature !!! BETA !!! USE AT OWN RISK !!!");
  area51->setStatusTip("Secret feature !!! BETA !!! USE AT OWN RISK !!!");
  // Takes the bar out of the list of toolbars that the main window offers in its context menu, so
  // the user cannot switch it on from there.
  area51->toggleViewAction()->setVisible(false);
  area51->hide();
  // Buttons show their picture and hint; the menu carries the caption.
  for (auto& [id, bar] : m_toolbars) bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  for (const char* name : {"ImportHTML", "ImportTWAIN"}) m_commands.at(name)->setIconVisibleInMenu(false);
}

// Hides menus and toolbars that have nothing to show and brings them back once they do. It looks
// at the actions' present visibility, so it has to run again after a command is shown or hidden.
void MainWindow::RefreshVisibility() {
  // A `std::function` and not `auto`, because the lambda calls itself for submenus.
  std::function<bool(QMenu*)> anyVisible = [&](QMenu* menu) {
    bool any = false;
    for (QAction* a : menu->actions()) {
      if (a->isSeparator()) continue;
      if (a->menu()) {
        // The submenu's contents decide, not its own current visibility. Otherwise a submenu once
        // hidden as empty would count as hidden from then on and could not return.
        const bool sub = anyVisible(a->menu());
        a->setVisible(sub);
        any |= sub;
      } else {
        any |= a->isVisible();
      }
    }
    return any;
  };
  // If the six Project commands are hidden, `anyVisible` gives false and the Project title leaves
  // the menu bar; one visible command is enough to bring it back. Separators do not count.
  for (auto& [id, menu] : m_menus) menu->menuAction()->setVisible(anyVisible(menu));
  for (auto& [id, bar] : m_toolbars) {
    // This bar is hidden on purpose, though its two commands are visible, so the rule for empty
    // bars must not touch it.
    if (id == ToolbarId::Area51) continue;
    bool any = false;
    for (QAction* a : bar->actions()) any |= !a->isSeparator() && a->isVisible();
    // An empty bar also cannot be switched on by the user, as its entry in the toolbar list is
    // greyed.
    bar->toggleViewAction()->setEnabled(any);
    if (!any) bar->hide();
    else if (bar->property("hiddenEmpty").toBool()) bar->show();
    // Remembers that the bar was hidden for being empty, and is written after the test above has
    // read the previous value. Say the four HTML commands are hidden: the bar is hidden and
    // marked. When one of them appears, the mark causes `show()` and is then cleared. A bar the
    // user closed while it had commands carries no mark and stays closed.
    bar->setProperty("hiddenEmpty", !any);
  }
}

// ---- toolbar positions ----------------------------------------------------------------------

void MainWindow::StoreToolbars() {
  // The bar has to be hidden while the state is taken, so its present visibility is kept here and
  // put back afterwards; the running session does not lose it.
  const bool area51 = m_toolbars.at(ToolbarId::Area51)->isVisible();
  m_toolbars.at(ToolbarId::Area51)->hide();  // a secret feature stays hidden at the next start
  (void)m_s.settings.SetToolbarState("MainWindow", saveState().toBase64().toStdString());
  m_toolbars.at(ToolbarId::Area51)->setVisible(area51);
}

void MainWindow::RestoreToolbars() {
  // With nothing stored, the layout from `BuildToolbars` stands. The state is binary data kept as
  // Base64 text, the reverse of what `StoreToolbars` writes.
  const std::string state = m_s.settings.ToolbarState("MainWindow");
  if (!state.empty()) restoreState(QByteArray::fromBase64(QByteArray::fromStdString(state)));
  // Has to follow `restoreState`, which also sets the visibility of the bars and could bring this
  // one up.
  m_toolbars.at(ToolbarId::Area51)->hide();
}

// ---- observer -------------------------------------------------------------------------------

void MainWindow::DocumentReset() { SyncSwitches(); }

void MainWindow::DocumentLoaded() { SyncSwitches(); }

// Of the kinds of page change, only the switches have a display in this window's menus, so the
// others are passed over.
void MainWindow::PageChanged(core::PageChange what) {
  if (what == core::PageChange::Switches) SyncSwitches();
}

void MainWindow::ToolChanged() { SyncTools(); }

void MainWindow::CaptionChanged() {
  setWindowTitle(QString::fromLocal8Bit(shell::WindowTitle(m_s.window.Caption())));
}

void MainWindow::ChangedFlagChanged() {}

// Several commands share one flag: "SaveAs" follows `Save`, and "EditHTML" follows `Preview`. This
// sets whether a command is enabled, which is separate from whether it is shown.
void MainWindow::CommandsChanged() {
  const shell::CommandState& c = m_s.window.Commands();
  m_commands.at("Save")->setEnabled(c.Save);
  m_commands.at("SaveAs")->setEnabled(c.Save);
  m_commands.at("Optimize")->setEnabled(c.Optimize);
  m_commands.at("Generate")->setEnabled(c.Generate);
  m_commands.at("Preview")->setEnabled(c.Preview);
  m_commands.at("EditHTML")->setEnabled(c.Preview);
}

// The document words the caption itself, so the button's hint can name the step that would be
// undone. The text is cp1252 and is converted for Qt.
void MainWindow::UndoChanged() {
  QAction* undo = m_commands.at("Undo");
  undo->setEnabled(m_s.doc.CanUndo());
  const QString caption = platform::FromCp1252(m_s.doc.UndoCaption());
  undo->setStatusTip(caption);
  undo->setToolTip(caption);
}

void MainWindow::ViewChanged() {
  // `setChecked` emits `toggled` when the tick changes. The flag marks such a change as coming
  // from the model, so that it can be told from a click by the user; it must be cleared again at
  // the end.
  m_syncing = true;
  QAction* boxes = m_commands.at("ShowBoxes");
  boxes->setChecked(m_s.design.ShowBoxes());
  const QString hint = platform::FromCp1252(shell::BoxesButtonHint(m_s.design.ShowBoxes()));
  boxes->setStatusTip(hint);
  boxes->setToolTip(hint);
  m_commands.at("HideImages")->setChecked(m_s.design.HideImages());
  // The two commands show one setting from opposite sides: with images hidden, "HideImages" is
  // ticked and "ShowImages" is not. Both are set here so that they cannot disagree.
  m_showImages->setChecked(!m_s.design.HideImages());
  m_syncing = false;
  // The page is null once `SetCanvas` has put another widget in its place.
  if (m_page) m_page->update();
}

void MainWindow::SyncSwitches() {
  m_syncing = true;
  QAction* level2 = m_commands.at("DisableLevel2");
  QAction* errors = m_commands.at("ErrorControl");
  level2->setChecked(m_s.doc.DisableLevel2());
  errors->setChecked(m_s.doc.ErrorControl());
  // Error control can be chosen only while level 2 generation is on. With `DisableLevel2` and
  // `ErrorControl` both true, the second item keeps its tick but is greyed.
  errors->setEnabled(!m_s.doc.DisableLevel2());
  m_syncing = false;
}

void MainWindow::SyncTools() {
  m_syncing = true;
  // An entry without a subkind matches its kind whatever the design's subkind is; an entry with
  // one must match both. The action group clears the previous tool's tick. If no entry matches,
  // the old tick stays.
  for (const ToolCommand& t : kToolCommands)
    if (t.kind == m_s.design.ToolKind() && (!t.subKind || *t.subKind == m_s.design.ToolSubKind()))
      m_commands.at(t.name)->setChecked(true);
  const bool select = m_s.design.ToolKind() == 0 && m_s.design.ToolSubKind() == 0;
  // The box display can be switched only while a tool other than kind 0, subkind 0 is active.
  m_commands.at("ShowBoxes")->setEnabled(!select);
  m_syncing = false;
}

// ---- events ---------------------------------------------------------------------------------

void MainWindow::closeEvent(QCloseEvent* event) {
  // When `m_terminated` is set, `Exit()` is not called at all and the window closes at once.
  // Otherwise its answer decides, and false keeps the window open.
  if (m_terminated || Exit()) {
    event->accept();
    return;
  }
  event->ignore();
}

// Returning true ends the event here. Status tips are consumed even when they come from another
// window, so that `ShowHint` alone decides where they appear and the main window's own handling
// does not write them a second time.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::StatusTip) {
    ShowHint(static_cast<QStatusTipEvent*>(event)->tip());
    return true;
  }
  if (m_holdStatus && (event->type() == QEvent::MouseMove || event->type() == QEvent::HoverMove)) {
    // The move reaches the window's native window first, whether or not a widget tracks it.
    auto* widget = qobject_cast<QWidget*>(watched);
    // The first mouse move over this window ends the hold. For a widget its top-level window is
    // compared; a native window is no widget, so the cast gives null and the object itself is
    // compared with `windowHandle()`. Moves over other windows leave the text held.
    if (widget ? widget->window() == this : watched == windowHandle()) m_holdStatus = false;
  }
  if (event->type() == QEvent::KeyPress) {
    auto* widget = qobject_cast<QWidget*>(watched);
    // A dialog is its own top-level window, so its keys fail this test and reach it unchanged.
    // True from `KeyPressed` means the key was used up and the focused widget does not see it.
    if (widget && widget->window() == this && KeyPressed(static_cast<QKeyEvent*>(event))) return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

namespace {

// Keys typed into a field on the page (an entry field, a text area, an editable list) are the
// field's: Delete must not delete the selected areas while the user edits a value.
bool IsTypingIn(const QWidget* widget) {
  if (!widget) return false;
  // A read-only field takes no typing, so it gives its keys up to the page; the two text editors
  // below follow the same rule.
  if (auto* line = qobject_cast<const QLineEdit*>(widget)) return !line->isReadOnly();
  if (auto* text = qobject_cast<const QTextEdit*>(widget)) return !text->isReadOnly();
  if (auto* plain = qobject_cast<const QPlainTextEdit*>(widget)) return !plain->isReadOnly();
  if (auto* combo = qobject_cast<const QComboBox*>(widget)) return combo->isEditable();
  return qobject_cast<const QAbstractSpinBox*>(widget) != nullptr;
}

}  // namespace

// Handles the page's keys and returns true if the key is used up, false if it should go on to the
// widget it was meant for.
bool MainWindow::KeyPressed(QKeyEvent* key) {
  // Alt is left out of the mask because a press of the Alt key itself carries that modifier and
  // would not reach its case below. Shift+End, for example, is passed on.
  if (key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::MetaModifier)) return false;
  // Alt is exempt from the typing test, so it takes the focus out of a field too.
  if (key->key() != Qt::Key_Alt && IsTypingIn(QApplication::focusWidget())) return false;
  switch (key->key()) {
    case Qt::Key_PageUp: ScrollPage(shell::ScrollKey::PageUp); return true;
    case Qt::Key_PageDown: ScrollPage(shell::ScrollKey::PageDown); return true;
    case Qt::Key_Home: ScrollPage(shell::ScrollKey::Home); return true;
    case Qt::Key_End: ScrollPage(shell::ScrollKey::End); return true;
    case Qt::Key_Delete:
      // With nothing selected the key is not used up, so the focused widget can still act on it.
      if (m_s.design.SelectedCount() == 0) return false;
      DeleteSelection();
      return true;
    case Qt::Key_Alt:
      // Alt focuses the design window; the menu bar still gets its accelerators.
      m_design->setFocus(Qt::OtherFocusReason);
      return false;
    default: return false;
  }
}

void MainWindow::ScrollPage(shell::ScrollKey key) {
  QScrollBar* bar = m_design->verticalScrollBar();
  // The larger height counts. With a widget 900 high and a `PageHeight` of 1200 the position is
  // worked out for 1200; the scroll bar then limits the result to its own range. The design area
  // must hold a widget here.
  const int32_t page = std::max(m_design->widget()->height(), m_s.doc.Page().PageHeight);
  bar->setValue(shell::ScrollPositionAfterKey(key, bar->value(), m_design->viewport()->height(), page));
}

// The order of registration is the order of preference: `ShowHint` uses the first window that is
// on screen.
void MainWindow::AddHintTarget(QWidget* window, std::function<void(const QString&)> show) {
  m_hintTargets.emplace_back(window, std::move(show));
}

// Writes straight to the status line and not through this class's `ShowHint`, which would drop the
// text if an earlier one were still held.
void MainWindow::HoldStatus(const QString& text) {
  m_status->ShowHint(text);
  m_holdStatus = true;
}

void MainWindow::ShowHint(const QString& hint) {
  // While a text is held, new hints are dropped, not queued; this includes the empty hint Qt sends
  // when the mouse leaves an item.
  if (m_holdStatus) return;
  for (auto& [window, show] : m_hintTargets)
    if (window && window->isVisible() && !window->isMinimized()) {
      // One target gets the hint, and the status line is then left as it was. Hidden and minimized
      // windows are skipped, since nobody would see the hint there.
      show(hint);
      return;
    }
  m_status->ShowHint(hint);
}

void MainWindow::SetCanvas(QWidget* canvas) {
  // `takeWidget` hands the old widget over to the caller, so it has to be deleted here. `m_page`
  // is cleared first, otherwise `ViewChanged` would later use a deleted page. The new canvas
  // belongs to the design area afterwards.
  QWidget* old = m_design->takeWidget();
  if (old == m_page) m_page = nullptr;
  delete old;
  m_design->setWidget(canvas);
}

void MainWindow::SetThemeHooks(std::function<std::optional<std::string>()> choose,
                               std::function<void(const std::string&)> apply) {
  m_chooseTheme = std::move(choose);
  m_applyTheme = std::move(apply);
}

// Replaces the standard importers set up by the constructor; the previous object is destroyed
// here.
void MainWindow::SetDropImporters(std::unique_ptr<DropImporters> importers) { m_importers = std::move(importers); }

// Builds a new context at each call, so it carries the hooks and the program folder as they are at
// that moment.
core::FileContext MainWindow::FileContext() {
  core::FileContext ctx{m_s.prompter, m_status->Sink(), m_s.settings, m_hooks};
  ctx.programFolder = m_s.programFolder;
  // An untitled page's pictures and links count from the current folder (as the Open dialog
  // made it on the system the format comes from).
  if (!ctx.hooks.enterFolder)
    ctx.hooks.enterFolder = [](const std::string& folder) {
      // With an error code the call does not throw: if the folder cannot be entered, the current
      // folder simply stays as it was. The current folder belongs to the whole process, so
      // relative paths elsewhere change their meaning too.
      std::error_code ec;
      std::filesystem::current_path(folder, ec);
    };
  return ctx;
}

}  // namespace corvina::shell::ui
