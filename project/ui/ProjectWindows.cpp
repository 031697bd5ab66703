/*
 * Three dialogs over project data: a tree of the project's structure with sizes and download
 * times, a printable text report on unused or missing files, and a form that collects a rename
 * request. The structure and report windows are filled through their Show methods, which run the
 * analysis functions and put the result into widgets. The rename form changes no files itself; its
 * choices are read back as a value. Project strings are cp1252 bytes and Qt works with QString, so
 * text is converted at the border in both directions.
 */
#include "project/ui/ProjectWindows.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/Cp1252.h"
#include "project/ManagerTexts.h"
#include "project/ui/NodeViewer.h"

namespace corvina::project::ui {

namespace {

QString Text(std::string_view s) { return platform::FromCp1252(s); }
// Names typed in the dialogs; a character cp1252 cannot hold cannot be in a project file.
std::string Bytes(const QString& s) { return platform::ToCp1252(s).value_or(std::string()); }

// The four missing kinds share one warning sign, so a broken reference stands out whatever it
// points to. An icon number without a case of its own gets the detailed-view icon.
QIcon IconFor(QStyle* style, int icon) {
  switch (icon) {
    case IconRoot: return style->standardIcon(QStyle::SP_DriveNetIcon);
    case IconImageMissing:
    case IconEmbedMissing:
    case IconDocumentMissing:
    case IconLinkMissing: return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case IconDocumentPresent: return style->standardIcon(QStyle::SP_FileIcon);
    case IconImagePresent: return style->standardIcon(QStyle::SP_FileDialogContentsView);
    case IconEmbedPresent: return style->standardIcon(QStyle::SP_MediaVolume);
    case IconLinkFound: return style->standardIcon(QStyle::SP_ArrowRight);
    default: return style->standardIcon(QStyle::SP_FileDialogDetailedView);
  }
}

// Copies the nodes below the given one into the tree, depth first and in their stored order. The
// parent node itself is not added, so the caller makes the root item first. Each new item belongs
// to its parent item.
void AddChildren(QStyle* style, QTreeWidgetItem* parent, const StructureNode& node) {
  for (const auto& child : node.Children) {
    auto* item = new QTreeWidgetItem(parent, {Text(child.Text)});
    item->setIcon(0, IconFor(style, child.Icon));
    // The icon number is stored beside the picture because a QIcon cannot be turned back into its
    // kind; the double-click handler reads it from this role.
    item->setData(0, Qt::UserRole, child.Icon);
    AddChildren(style, item, child);
  }
}

QString Times(int64_t bytes) {
  return "14.4k : " + Text(FormatDownloadTime(DownloadSeconds144(bytes))) + "    28.8k : " +
         Text(FormatDownloadTime(DownloadSeconds288(bytes)));
}

}  // namespace

// Tree and viewer take the same place in the layout with equal stretch, and only one of them is
// shown at a time. The viewer therefore starts hidden, which also makes Viewing() false from the
// beginning.
StructureWindow::StructureWindow(QWidget* parent) : QDialog(parent) {
  setObjectName("ProjectStructure");
  setWindowTitle("Project Structure");
  setWindowFlag(Qt::WindowStaysOnTopHint);
  m_tree = new QTreeWidget(this);
  m_tree->setObjectName("StructureTree");
  m_tree->setHeaderHidden(true);
  auto* details = new QGroupBox("Details (selected item) ", this);
  m_size = new QLabel(details);
  m_at144 = new QLabel(details);
  auto* detailsLayout = new QVBoxLayout(details);
  detailsLayout->addWidget(m_size);
  detailsLayout->addWidget(new QLabel("Expected download times ", details));
  detailsLayout->addWidget(m_at144);
  m_at288 = m_at144;  // both speeds on one line
  auto* projectBox = new QGroupBox("Project Details", this);
  m_total = new QLabel(projectBox);
  m_total->setObjectName("ProjectTotal");
  auto* projectLayout = new QVBoxLayout(projectBox);
  projectLayout->addWidget(m_total);
  auto* note = new QLabel(Text(kDownloadNote), this);
  note->setWordWrap(true);
  m_viewer = new NodeViewer(this);
  m_viewer->hide();
  connect(m_viewer, &NodeViewer::BackRequested, this, &StructureWindow::ShowTree);
  m_close = new QPushButton("Close", this);
  m_close->setObjectName("CloseButt");
  connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_tree, 1);
  layout->addWidget(m_viewer, 1);
  layout->addWidget(details);
  layout->addWidget(projectBox);
  layout->addWidget(note);
  layout->addWidget(m_close, 0, Qt::AlignRight);
  connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { ShowDetails(item); });
  // Only the item's text and icon number are sent out; how to open the node is left to the
  // receiver, which can come back through View() to show it inside this window.
  connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    emit OpenRequested(item->text(0), item->data(0, Qt::UserRole).toInt());
  });
  resize(640, 560);
}

// Rebuilds the whole tree on each call, so earlier selection and folding are lost. The items hold
// their own copies of the texts, and the structure can go when the method returns.
void StructureWindow::Show(const Project& project) {
  // Ends a preview left from an earlier use, so that the new tree is not filled behind the viewer.
  ShowTree();
  const Structure s = BuildStructure(project);
  m_tree->clear();
  auto* root = new QTreeWidgetItem(m_tree, {Text(s.Root.Text)});
  root->setIcon(0, IconFor(style(), IconRoot));
  root->setData(0, Qt::UserRole, IconRoot);
  AddChildren(style(), root, s.Root);
  m_tree->expandAll();
  m_total->setText("Size (bytes) : " + QString::number(s.TotalSize) + "\n" + Times(s.TotalSize));
  // No item is selected in the new tree yet, so the details go back to size 0 instead of keeping
  // those of an old item.
  ShowDetails(nullptr);
  show();
  raise();
}

// Shows the target in place of the tree. The widgets are switched only after the viewer has
// accepted the file; on an error or an unsupported kind the tree stays and the status goes to the
// caller.
core::Status StructureWindow::View(const NodeTarget& target) {
  core::Status shown;
  switch (target.How) {
    case NodeOpening::Animation: shown = m_viewer->ShowAnimation(target.Path); break;
    case NodeOpening::Picture: shown = m_viewer->ShowPicture(target.Path); break;
    // ShowMedia's result is not used here, so this case goes on with the default status, which
    // counts as success.
    case NodeOpening::Media: m_viewer->ShowMedia(target.Path); break;
    default: return core::MakeError(core::ErrorCode::Unsupported, target.Path, "not a picture or a sound");
  }
  if (!shown) return shown;
  m_tree->hide();
  m_close->hide();
  m_viewer->show();
  m_viewer->setFocus();
  return {};
}

// Asks for the viewer's own hidden flag and not isVisible(), which would also be false whenever
// the dialog itself is not on screen.
bool StructureWindow::Viewing() const { return !m_viewer->isHidden(); }

// The way back from a preview, also used to reset the window. The viewer is cleared before it is
// hidden, and the focus moves to the tree only while the dialog is on screen.
void StructureWindow::ShowTree() {
  m_viewer->Clear();
  m_viewer->hide();
  m_tree->show();
  m_close->show();
  if (isVisible()) m_tree->setFocus();
}

// QDialog brings both Esc and the title bar's close button here. During a preview the first one
// only returns to the tree, and the next one closes the window.
void StructureWindow::reject() {
  if (Viewing()) {
    ShowTree();
    return;
  }
  QDialog::reject();
}

void StructureWindow::hideEvent(QHideEvent* event) {
  // A sound must not go on playing in a window no one sees.
  ShowTree();
  QDialog::hideEvent(event);
}

void StructureWindow::ShowDetails(QTreeWidgetItem* item) {
  // The size is worked out from the item's displayed text, turned back into cp1252, so the wording
  // of a node must stay readable for NodeTextSize. Without an item the size is 0.
  const int64_t size = item ? NodeTextSize(Bytes(item->text(0))) : 0;
  m_size->setText("Size (bytes) : " + QString::number(size));
  // m_at288 is the same label as m_at144, so this one call sets both speeds.
  m_at144->setText(Times(size));
}

// One class serves both reports: the kind picks the captions, the defaults and the search. The
// unused report starts with only the first option on, the missing report with both.
ReportWindow::ReportWindow(Kind kind, QWidget* parent) : QDialog(parent), m_kind(kind) {
  const bool unused = kind == Kind::Unused;
  setObjectName(unused ? "UnusedFiles" : "MissingFiles");
  setWindowTitle(unused ? "Unused Files" : "Missing files");
  m_first = new QCheckBox(unused ? "Ignore backup (.BAK) files." : "Include external references.", this);
  m_second = new QCheckBox(unused ? "Ignore pages included in project but not linked." : "Look for HTML for each document.", this);
  m_first->setObjectName("FirstOption");
  m_second->setObjectName("SecondOption");
  m_first->setChecked(true);
  m_second->setChecked(!unused);
  m_report = new QPlainTextEdit(this);
  m_report->setObjectName("Report");
  m_report->setReadOnly(true);
  m_report->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  auto* close = new QPushButton("Close", this);
  close->setObjectName("CloseButt");
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  auto* print = new QPushButton("Print", this);
  print->setObjectName("PrintButt");
  auto* setup = new QPushButton("Print Setup", this);
  setup->setObjectName("PrintSetupButt");
  connect(print, &QPushButton::clicked, this, [this] {
    // Printer() creates m_printer if needed, so the dereference below is valid. Print and Print
    // Setup use the same object, and page settings made in one hold for the other while the window
    // lives.
    QPrintDialog dialog(&Printer(), this);
    if (dialog.exec() == QDialog::Accepted) PrintTo(*m_printer);
  });
  connect(setup, &QPushButton::clicked, this, [this] { QPageSetupDialog(&Printer(), this).exec(); });
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(print);
  buttons->addWidget(setup);
  buttons->addStretch();
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_first);
  layout->addWidget(m_second);
  layout->addWidget(m_report, 1);
  layout->addLayout(buttons);
  // Connected after the defaults are set, so that setting them does not start a search before
  // Show() has supplied a project.
  connect(m_first, &QCheckBox::toggled, this, &ReportWindow::Search);
  connect(m_second, &QCheckBox::toggled, this, &ReportWindow::Search);
  resize(620, 460);
}

void ReportWindow::Show(const Project& project) {
  // The project is kept because toggling an option searches again without the caller. Later
  // changes to the caller's project appear only after another Show().
  m_project = project;
  Search();
  show();
  raise();
}

// Runs at Show() and at each toggle, and builds the structure anew each time. The two check boxes
// are passed by position, so their order must match the option fields of both search functions.
void ReportWindow::Search() {
  m_report->setPlainText(m_kind == Kind::Unused ? "Searching for files ..." : QString());
  const Structure s = BuildStructure(m_project);
  const std::string text =
      m_kind == Kind::Unused
          ? FindUnusedFiles(m_project, s, {m_first->isChecked(), m_second->isChecked()}).Text
          : FindMissingFiles(s, {m_first->isChecked(), m_second->isChecked()}).Text;
  // The conversion is called by its full name because inside this class Text means the member
  // function, which hides the file's helper.
  m_report->setPlainText(platform::FromCp1252(text));
}

// Defined here, where QPrinter is a complete type, as destroying m_printer requires.
ReportWindow::~ReportWindow() = default;

QString ReportWindow::Text() const { return m_report->toPlainText(); }

// A project named "Garden" gives "Garden - Unused files in project directory" in the unused
// report. The title serves as the print job's name and as the heading on paper.
QString ReportWindow::PrintTitle() const {
  return platform::FromCp1252(m_project.Name) + (m_kind == Kind::Unused ? " - Unused files in project directory"
                                                                         : " - Missing files / external references");
}

// Made at the first Print or Print Setup: a printer asks the print system for its queues,
// which the program's start should not wait for.
QPrinter& ReportWindow::Printer() {
  if (!m_printer) m_printer = std::make_unique<QPrinter>();
  return *m_printer;
}

// Prints the report as it stands in the window, without a new search. The window's fixed-width
// font is passed on so that columns line up on paper too.
void ReportWindow::PrintTo(QPrinter& printer) const {
  printer.setDocName(PrintTitle());
  QTextDocument page;
  page.setDefaultFont(m_report->font());
  page.setPlainText(PrintTitle() + "\n\n" + Text());
  page.print(&printer);
}

RenameDialog::RenameDialog(const std::string& firstSelected, QWidget* parent) : QDialog(parent) {
  setObjectName("RenameDialog");
  setWindowTitle("Rename file & references.");
  auto* scope = new QGroupBox("Scope", this);
  m_selected = new QRadioButton("Selected documents", scope);
  m_entire = new QRadioButton("Entire Project", scope);
  m_selected->setObjectName("ScopeSelected");
  m_entire->setObjectName("ScopeEntire");
  m_selected->setChecked(true);
  auto* scopeLayout = new QHBoxLayout(scope);
  scopeLayout->addWidget(m_selected);
  scopeLayout->addWidget(m_entire);
  auto* actions = new QGroupBox("Actions", this);
  m_toHtml = new QCheckBox("Rename all .htm to .html -- Apply to references ", actions);
  m_toHtm = new QCheckBox("Rename all .html to .htm -- Apply to references ", actions);
  m_renameFile = new QCheckBox("Rename file ", actions);
  // Both fields start with the same name, so the user only edits the part that changes. They stay
  // disabled until "Rename file" is ticked.
  m_old = new QLineEdit(Text(firstSelected), actions);
  m_new = new QLineEdit(Text(firstSelected), actions);
  m_external = new QCheckBox("Apply above changes to external (http/ftp etc.)  links also.", actions);
  m_toHtml->setObjectName("ToHtml");
  m_toHtm->setObjectName("ToHtm");
  m_renameFile->setObjectName("RenameFile");
  m_old->setObjectName("OldName");
  m_new->setObjectName("NewName");
  m_external->setObjectName("External");
  m_old->setEnabled(false);
  m_new->setEnabled(false);
  auto* names = new QHBoxLayout;
  names->addWidget(m_renameFile);
  names->addWidget(m_old);
  names->addWidget(new QLabel("to", actions));
  names->addWidget(m_new);
  auto* actionsLayout = new QVBoxLayout(actions);
  actionsLayout->addWidget(m_toHtml);
  actionsLayout->addWidget(m_toHtm);
  actionsLayout->addLayout(names);
  actionsLayout->addWidget(new QLabel("( file && references will be renamed, including generated HTML)", actions));
  actionsLayout->addWidget(m_external);
  // The two extension changes exclude each other, but both may be off, which radio buttons would
  // not allow. Ticking one clears the other; that second signal arrives with false and does
  // nothing, so the handlers do not chase each other.
  connect(m_toHtml, &QCheckBox::toggled, this, [this](bool on) { if (on) m_toHtm->setChecked(false); });
  connect(m_toHtm, &QCheckBox::toggled, this, [this](bool on) { if (on) m_toHtml->setChecked(false); });
  connect(m_renameFile, &QCheckBox::toggled, this, [this](bool on) {
    m_old->setEnabled(on);
    m_new->setEnabled(on);
  });
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(scope);
  layout->addWidget(actions);
  layout->addWidget(buttons);
}

// The names are filled in even when renameFile is false, so the caller must look at that flag
// first. Outer blanks are dropped: " a.htm " becomes "a.htm". A name that cp1252 cannot hold comes
// back empty.
RenameRequest RenameDialog::Request() const {
  RenameRequest r;
  r.extension = m_toHtml->isChecked()  ? ExtensionChange::HtmToHtml
                : m_toHtm->isChecked() ? ExtensionChange::HtmlToHtm
                                       : ExtensionChange::None;
  r.renameFile = m_renameFile->isChecked();
  r.oldName = Bytes(m_old->text().trimmed());
  r.newName = Bytes(m_new->text().trimmed());
  r.includeExternal = m_external->isChecked();
  return r;
}

// False means the selected documents, since the two radio buttons share a parent and exclude each
// other.
bool RenameDialog::EntireProject() const { return m_entire->isChecked(); }

}  // namespace corvina::project::ui
