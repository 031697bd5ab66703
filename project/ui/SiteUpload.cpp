/*
 * Lets the user edit a project's file list and either send it through an external client on a
 * worker thread or copy it into a local folder. The list widget is the working data: creating a
 * script filters it, and an upload takes a snapshot of it before turning the same widget into a
 * log view. The worker touches no widgets; it stores its result and raises an atomic flag, which a
 * timer on the window's thread polls before joining the worker and restoring the list. Every
 * upload needs a script created beforehand, because an edit of the list or the end of a run
 * withdraws that readiness.
 */
#include "project/ui/SiteUpload.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QTextDocument>
#include <QVBoxLayout>

#include "core/FileIO.h"
#include "core/Paths.h"
#include "core/Strings.h"
#include "platform/Cp1252.h"
#include "project/Structure.h"
#include "project/Transfer.h"
#include "shell/ui/CardHost.h"
#include "util/ui/NamedWidgets.h"

namespace corvina::project::ui {

namespace {
// Q and S convert between UTF-8 std::string and QString; text in code page 1252 has to go through
// platform::FromCp1252 instead.
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }
constexpr int kCardUpload = 25;
}  // namespace

// Keeps its own copy of the project, so later changes to the caller's object do not reach the
// window. `cards` may be null and is not owned. The project is analysed before the constructor
// returns, since BuildFileList runs as its last step.
SiteUploadWindow::SiteUploadWindow(const Project& project, QWidget* parent, shell::ui::CardHost* cards)
    : QDialog(parent), m_project(project), m_cards(cards) {
  setObjectName("SiteUpload");
  setWindowTitle(Q(std::string(kUploadCaption)));
  // One container holds all connection inputs and check boxes, so UpdateButtons can hide them
  // together during a run.
  m_fields = new QWidget;
  auto* form = new QFormLayout(m_fields);
  form->setContentsMargins(0, 0, 0, 0);
  m_protocol = new QComboBox;
  m_protocol->setObjectName("Protocol");
  // The order matters: UpdateProtocol and Options go by index, with 1 as SFTP, 2 as FTPS and
  // anything else as FTP.
  m_protocol->addItems({"FTP", "SFTP (SSH)", "FTPS (FTP over TLS)"});
  form->addRow("Protocol :", m_protocol);
  auto field = [&](const char* name, const char* label) {
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    form->addRow(label, edit);
    return edit;
  };
  m_host = field("Host", "FTP Host (domain name or IP ):");
  m_directory = field("Directory", "Directory on host to upload to (base directory): ");
  m_directory->setToolTip("NOTE : The directory is NOT verified !");
  m_user = field("User", "Username :");
  m_password = field("Password", "Password :");
  m_password->setEchoMode(QLineEdit::Password);
  m_password->setStyleSheet("QLineEdit { lineedit-password-character: 42; }");  // shown as "*"
  m_key = field("KeyFile", "SSH key file (empty: your own keys) :");
  m_type = new QComboBox;
  m_type->setObjectName("Type");
  m_type->addItems({"Unix", "Other"});
  form->addRow("Type :", m_type);
  auto check = [&](const char* name, const char* text) {
    auto* box = util::ui::Check(this, name, text);
    form->addRow(box);
    return box;
  };
  m_createBase = check("CreateBase", "Create base directory also");
  m_rename = check("Rename", "rename .htm files to .html");
  m_sources = check("Sources", "Include source CVD files.");
  m_everything = check("Everything", "Send every file, also those unchanged since the last upload");
  m_acceptSelfSigned = check("AcceptSelfSigned", "Trust this server's self-signed certificate (only if you know it uses one)");
  m_list = new QPlainTextEdit;
  m_list->setObjectName("Files");
  m_command = new QLabel;
  m_command->setObjectName("Command");
  m_count = new QLabel;
  m_count->setObjectName("Count");
  m_state = new QLabel;
  m_state->setObjectName("State");
  m_state->setWordWrap(true);
  auto button = [this](const char* name, const char* text) { return util::ui::Button(this, name, text); };
  m_create = button("CreateScript", "Create FTP Script");
  m_upload = button("UploadButton", "Upload using FTP");
  m_publish = button("Publish", "Publish to disk");
  m_print = button("Print", "Print");
  m_printSetup = button("PrintSetup", "Print Setup");
  m_close = button("Close", "Close");
  m_cancel = button("Cancel", "Cancel");
  m_cancel->hide();
  auto* buttons = new QHBoxLayout;
  for (auto* b : {m_create, m_upload, m_publish, m_print, m_printSetup, m_close, m_cancel}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_fields);
  layout->addWidget(m_command);
  layout->addWidget(m_list, 1);
  layout->addWidget(m_count);
  layout->addWidget(m_state);
  layout->addLayout(buttons);

  connect(m_host, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
  connect(m_user, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
  connect(m_list, &QPlainTextEdit::textChanged, this, [this] {
    m_scriptReady = false;  // the script no longer matches the list
    UpdateButtons();
  });
  connect(m_create, &QPushButton::clicked, this, [this] { CreateScript(); });
  connect(m_upload, &QPushButton::clicked, this, [this] { Upload(); });
  connect(m_publish, &QPushButton::clicked, this, [this] { ChoosePublishFolder(); });
  connect(m_close, &QPushButton::clicked, this, [this] { reject(); });
  connect(m_cancel, &QPushButton::clicked, this, [this] { CancelUpload(); });
  connect(m_protocol, &QComboBox::currentIndexChanged, this, [this] { UpdateProtocol(); });
  // One printer serves both buttons, so what is chosen in the page setup applies to the next
  // print.
  m_printer = std::make_unique<QPrinter>();
  connect(m_print, &QPushButton::clicked, this, [this] {
    QPrintDialog dialog(m_printer.get(), this);
    if (dialog.exec() == QDialog::Accepted) PrintTo(*m_printer);
  });
  connect(m_printSetup, &QPushButton::clicked, this, [this] { QPageSetupDialog(m_printer.get(), this).exec(); });
  // The end of a run is noticed by polling, at most about 100 ms late, so that Finished runs on
  // the window's thread, where widgets may be changed.
  m_poll.setInterval(100);
  connect(&m_poll, &QTimer::timeout, this, [this] {
    if (m_done) Finished();
  });
  m_refresh.setInterval(kRefreshMs);
  connect(&m_refresh, &QTimer::timeout, this, [this] { RefreshLog(); });
  resize(640, 700);
  // The combo box got its first index before its signal was connected, so the dependent fields
  // have to be set once by hand.
  UpdateProtocol();
  BuildFileList();
}

// Cancelling comes first, or the join would wait for the whole upload. The join cannot be left
// out: the worker writes to members of this object, and destroying a joinable std::thread
// terminates the program.
SiteUploadWindow::~SiteUploadWindow() {
  if (m_control) m_control->Cancel();
  if (m_worker) m_worker->join();
}

void SiteUploadWindow::UpdateProtocol() {
  const int p = m_protocol->currentIndex();
  m_key->setEnabled(p == 1);
  m_acceptSelfSigned->setEnabled(p == 2);
  if (p != 2) m_acceptSelfSigned->setChecked(false);  // a choice for one FTPS server, never carried over
  m_upload->setText(p == 1 ? "Upload using SFTP" : p == 2 ? "Upload using FTPS" : "Upload using FTP");
}

void SiteUploadWindow::BuildFileList() {
  m_state->setText("Analysing project structure ...");
  // The analysis blocks the event loop, so the label has to be painted at once to be seen; the
  // count below is repainted for the same reason.
  m_state->repaint();
  const Structure structure = BuildStructure(m_project);
  m_state->setText("Scanning ");
  const auto lines = FileListFromStructure(structure, [this](size_t n) {
    m_count->setText(Q(FileCountText(n)));
    m_count->repaint();
  });
  QStringList text;
  for (const auto& l : lines) text << Q(l);
  m_list->setPlainText(text.join('\n'));
  m_count->setText(Q(FileCountText(lines.size())));
  m_state->clear();
  m_scriptReady = false;
  UpdateButtons();
}

// Empty lines are kept, so an empty list gives one empty string and not an empty vector.
std::vector<std::string> SiteUploadWindow::ListLines() const {
  std::vector<std::string> lines;
  for (const auto& l : m_list->toPlainText().split('\n')) lines.push_back(S(l));
  return lines;
}

UploadOptions SiteUploadWindow::Options() const {
  UploadOptions o;
  o.host = S(m_host->text());
  o.user = S(m_user->text());
  o.password = S(m_password->text());
  o.baseDirectory = S(m_directory->text());
  o.type = m_type->currentIndex() == 1 ? HostType::Other : HostType::Unix;
  o.createBaseDirectory = m_createBase->isChecked();
  o.renameHtm = m_rename->isChecked();
  const int p = m_protocol->currentIndex();
  o.protocol = p == 1 ? Protocol::Sftp : p == 2 ? Protocol::Ftps : Protocol::Ftp;
  o.identityFile = S(m_key->text().trimmed());
  o.knownHostsFile = m_knownHosts;
  // Needs both the protocol and the check box, so the exception cannot reach an SFTP or FTP run.
  o.acceptSelfSigned = p == 2 && m_acceptSelfSigned->isChecked();
  return o;
}

// Derives every state from Uploading(), which tests m_worker, so it must run after the worker is
// created or reset. While busy, only "Cancel" takes the place of "Close", and the fields are
// hidden so that the connection cannot be edited.
void SiteUploadWindow::UpdateButtons() {
  const bool busy = Uploading();
  m_create->setEnabled(!busy && CanCreateScript(S(m_host->text()), S(m_user->text())));
  m_upload->setEnabled(!busy && m_scriptReady);
  m_publish->setEnabled(!busy);
  m_close->setEnabled(!busy);
  m_close->setVisible(!busy);
  m_cancel->setVisible(busy);
  m_fields->setVisible(!busy);
}

// The list keeps only its files, and the script is checked to be writable; the script that
// goes to the client is written when the upload starts and removed when it ends, since it
// holds the password.
void SiteUploadWindow::CreateScript() {
  const auto files = FileLines(ListLines());
  QStringList text;
  for (const auto& l : files) text << Q(l);
  m_list->setPlainText(text.join('\n'));
  const UploadOptions options = Options();
  // The text is built only to learn whether it can be; on an error the message is shown and the
  // upload stays disabled.
  auto script = options.protocol == Protocol::Sftp   ? SftpBatchText(files, options)
                : options.protocol == Protocol::Ftps ? LftpScriptText(files, options)
                                                     : ClientScriptText(files, options);
  if (!script) {
    m_state->setText(Q(script.error().Message()));
    return;
  }
  setWindowTitle(Q(std::string(kUploadCaption) + " - " + ScriptFileName(m_project)));
  // Has to come after the list was replaced above, because that fires textChanged, whose handler
  // clears this flag.
  m_scriptReady = true;
  UpdateButtons();
}

void SiteUploadWindow::Upload() {
  if (Uploading() || !m_scriptReady) return;
  if (m_cards) m_cards->ShowCard(kCardUpload);
  // Read afresh, so fields changed since the script was created count for this run.
  const UploadOptions options = Options();
  const std::string client = FindClient(options.protocol);
  if (client.empty()) {
    // Appending this note is itself an edit of the list, so a new script is needed before the next
    // try.
    m_list->appendPlainText(Q("* Could not start the " + std::string(ProtocolName(options.protocol)) + " client *"));
    return;
  }
  // Taken before the log view overwrites the list; the worker gets a copy and Finished restores
  // the text from it.
  m_savedList = ListLines();
  m_runPassword = options.password;
  m_control = std::make_unique<UploadControl>();
  // Must be cleared before the thread starts, or the poll would take the flag of an earlier run
  // for the end of this one.
  m_done = false;
  ShowLogView(true);
  m_list->setPlainText("Starting up " + Q(std::string(ProtocolName(options.protocol))) + "...");
  m_command->setText(Q(core::ExtractFileName(client)) + " < \"" + Q(core::ExtractFileName(ScriptFileName(m_project))) + "\"");
  // Project, lines and options are captured by value, so the worker shares none of them with the
  // window. The control is a plain pointer into m_control, which therefore has to outlive the
  // thread.
  m_worker = std::make_unique<std::thread>([this, project = m_project, lines = m_savedList, options,
                                            all = m_everything->isChecked(), client, control = m_control.get()] {
    m_result = UploadSite(project, lines, options, all, client, control);
    // Set last: the atomic store makes the finished m_result visible to the thread that reads
    // true.
    m_done = true;
  });
  m_poll.start();
  m_refresh.start();
  UpdateButtons();
}

void SiteUploadWindow::ShowLogView(bool on) {
  m_list->setReadOnly(on);
  if (on) {
    m_list->setStyleSheet("QPlainTextEdit { background: black; color: white; }");
    QFont font("Courier New");
    // Lets Qt pick another fixed-width font where Courier New is missing.
    font.setStyleHint(QFont::Monospace);
    font.setBold(true);
    m_list->setFont(font);
  } else {
    m_list->setStyleSheet({});
    m_list->setFont({});
    m_command->clear();
  }
}

// The log so far, with the password masked should the client ever print it.
void SiteUploadWindow::RefreshLog() {
  if (!m_control) return;
  const std::string logFile = m_control->LogFile();
  // Until a log file has a name, the "Starting up" text stays in place.
  if (logFile.empty()) return;
  // A log that cannot be read counts as empty, leaving just the two heading lines.
  std::string log = core::ReadFile(logFile).value_or(std::string());
  if (!m_runPassword.empty()) log = core::ReplaceAll(log, m_runPassword, "********");
  // The fields are hidden during a run, so the combo box still holds the protocol it began with.
  const std::string protocol(ProtocolName(Options().protocol));
  m_list->setPlainText(Q("Logging to " + core::ExtractFileName(logFile) + "...\nStarting up " + protocol + "...\n") +
                       platform::FromCp1252(log));
  // Replacing the text moves the view to the top, so it is scrolled back to the newest lines.
  m_list->verticalScrollBar()->setValue(m_list->verticalScrollBar()->maximum());
}

// Only asks the client to stop; the window stays busy until the worker returns and the poll calls
// Finished.
void SiteUploadWindow::CancelUpload() {
  if (!m_control) return;
  m_control->Cancel();
  m_cancel->hide();
}

void SiteUploadWindow::Finished() {
  m_poll.stop();
  m_refresh.stop();
  // The join comes before both resets, since the worker uses the control until it ends. It hardly
  // waits, as setting m_done was the worker's last step.
  m_worker->join();
  m_worker.reset();
  m_control.reset();
  m_runPassword.clear();
  ShowLogView(false);
  QStringList text;
  for (const auto& l : m_savedList) text << Q(l);
  m_list->setPlainText(text.join('\n'));
  if (!m_result.logFile.empty())
    m_list->appendPlainText(Q("* Log in " + core::ExtractFileName(m_result.logFile) + " in the project directory *"));
  std::string state = std::to_string(m_result.sent.size()) + " file(s) sent";
  if (!m_result.skipped.empty()) state += ", " + std::to_string(m_result.skipped.size()) + " unchanged and not sent";
  state += ".";
  // Cancelling is tested before the status, so a cancelled run is not reported as failed. With 3
  // files sent and 2 skipped it reads "Upload cancelled: 3 file(s) sent, 2 unchanged and not
  // sent."
  if (m_result.cancelled)
    state = "Upload cancelled: " + state;
  else if (!m_result.status)
    state = "Upload failed: " + m_result.status.error().Message() + "  (" + state + ")";
  m_state->setText(Q(state));
  m_scriptReady = false;
  UpdateButtons();
}

QString SiteUploadWindow::PrintTitle() const { return platform::FromCp1252(m_project.Name) + " - Files used in project."; }

void SiteUploadWindow::PrintTo(QPrinter& printer) const {
  printer.setDocName(PrintTitle());
  QTextDocument page;
  page.setDefaultFont(m_list->font());
  page.setPlainText(PrintTitle() + "\n\n" + m_list->toPlainText());
  page.print(&printer);
}

// open() returns at once; the folder arrives later through fileSelected, and dismissing the dialog
// publishes nothing. The dialog deletes itself when closed.
void SiteUploadWindow::ChoosePublishFolder() {
  auto* dialog = new QFileDialog(this, "Select directory to which project has to be published :");
  dialog->setObjectName("PublishFolder");
  dialog->setFileMode(QFileDialog::Directory);
  dialog->setOption(QFileDialog::ShowDirsOnly);
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& folder) { PublishTo(S(folder)); });
  dialog->open();
}

// Works from the current list lines and needs neither a script nor a connection. Of the files that
// could not be copied, the message gives the number but names only the first.
void SiteUploadWindow::PublishTo(const std::string& folder) {
  const auto report = PublishToDisk(m_project.Folder, ListLines(), folder, {m_sources->isChecked(), m_rename->isChecked()});
  std::string state = report.message;
  if (!report.skipped.empty()) state += "  " + std::to_string(report.skipped.size()) + " file(s) could not be copied: " + report.skipped.front();
  m_state->setText(Q(state));
}

// Escape, "Close" and the title bar's close button all end here, so the window cannot be dismissed
// during a run. The password is cleared because the hidden dialog object may live on.
void SiteUploadWindow::reject() {
  if (Uploading()) return;
  m_password->clear();
  QDialog::reject();
}

}  // namespace corvina::project::ui
