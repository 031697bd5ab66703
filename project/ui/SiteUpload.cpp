#include "project/ui/SiteUpload.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/FileIO.h"
#include "core/Paths.h"
#include "core/Strings.h"
#include "project/Structure.h"

namespace corvina::project::ui {

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }
}  // namespace

SiteUploadWindow::SiteUploadWindow(const Project& project, QWidget* parent) : QDialog(parent), m_project(project) {
  setObjectName("SiteUpload");
  setWindowTitle(Q(std::string(kUploadCaption)));
  auto* form = new QFormLayout;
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
  m_type = new QComboBox;
  m_type->setObjectName("Type");
  m_type->addItems({"Unix", "Other"});
  form->addRow("Type :", m_type);
  auto check = [&](const char* name, const char* text) {
    auto* box = new QCheckBox(text);
    box->setObjectName(name);
    form->addRow(box);
    return box;
  };
  m_createBase = check("CreateBase", "Create base directory also");
  m_rename = check("Rename", "rename .htm files to .html");
  m_sources = check("Sources", "Include source CVD files.");
  m_everything = check("Everything", "Send every file, also those unchanged since the last upload");
  m_list = new QPlainTextEdit;
  m_list->setObjectName("Files");
  m_count = new QLabel;
  m_state = new QLabel;
  m_state->setObjectName("State");
  m_state->setWordWrap(true);
  auto button = [&](const char* name, const char* text) {
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
  };
  m_create = button("CreateScript", "Create FTP Script");
  m_upload = button("UploadButton", "Upload using FTP");
  m_publish = button("Publish", "Publish to disk");
  m_close = button("Close", "Close");
  auto* buttons = new QHBoxLayout;
  for (auto* b : {m_create, m_upload, m_publish, m_close}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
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
  m_poll.setInterval(100);
  connect(&m_poll, &QTimer::timeout, this, [this] {
    if (m_done) Finished();
  });
  resize(620, 640);
  BuildFileList();
}

SiteUploadWindow::~SiteUploadWindow() {
  if (m_worker) m_worker->join();
}

void SiteUploadWindow::BuildFileList() {
  m_state->setText("Analysing project structure ...");
  const auto lines = FileListFromStructure(BuildStructure(m_project));
  QStringList text;
  for (const auto& l : lines) text << Q(l);
  m_list->setPlainText(text.join('\n'));
  m_count->setText(Q(FileCountText(lines.size())));
  m_state->clear();
  m_scriptReady = false;
  UpdateButtons();
}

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
  return o;
}

void SiteUploadWindow::UpdateButtons() {
  const bool busy = Uploading();
  m_create->setEnabled(!busy && CanCreateScript(S(m_host->text()), S(m_user->text())));
  m_upload->setEnabled(!busy && m_scriptReady);
  m_publish->setEnabled(!busy);
  m_close->setEnabled(!busy);
}

// The list keeps only its files, and the script is checked to be writable; the script that
// goes to the client is written when the upload starts and removed when it ends, since it
// holds the password.
void SiteUploadWindow::CreateScript() {
  const auto files = FileLines(ListLines());
  QStringList text;
  for (const auto& l : files) text << Q(l);
  m_list->setPlainText(text.join('\n'));
  auto script = ClientScriptText(files, Options());
  if (!script) {
    m_state->setText(Q(script.error().Message()));
    return;
  }
  setWindowTitle(Q(std::string(kUploadCaption) + " - " + ScriptFileName(m_project)));
  m_scriptReady = true;
  UpdateButtons();
}

void SiteUploadWindow::Upload() {
  if (Uploading() || !m_scriptReady) return;
  const std::string client = FindFtpClient();
  if (client.empty()) {
    m_list->appendPlainText("* Could not start the FTP client *");
    return;
  }
  m_savedList = ListLines();
  m_list->setReadOnly(true);
  m_state->setText("Starting up FTP...");
  m_done = false;
  m_worker = std::make_unique<std::thread>(
      [this, project = m_project, lines = m_savedList, options = Options(), all = m_everything->isChecked(), client] {
        m_result = UploadSite(project, lines, options, all, client);
        m_done = true;
      });
  m_poll.start();
  UpdateButtons();
}

void SiteUploadWindow::Finished() {
  m_poll.stop();
  m_worker->join();
  m_worker.reset();
  m_list->setReadOnly(false);
  QStringList text;
  for (const auto& l : m_savedList) text << Q(l);
  m_list->setPlainText(text.join('\n'));
  if (!m_result.logFile.empty())
    m_list->appendPlainText(Q("* Log in " + core::ExtractFileName(m_result.logFile) + " in the project directory *"));
  std::string state = std::to_string(m_result.sent.size()) + " file(s) sent";
  if (!m_result.skipped.empty()) state += ", " + std::to_string(m_result.skipped.size()) + " unchanged and not sent";
  state += ".";
  if (!m_result.status) state = "Upload failed: " + m_result.status.error().Message() + "  (" + state + ")";
  m_state->setText(Q(state));
  m_scriptReady = false;
  UpdateButtons();
}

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

void SiteUploadWindow::PublishTo(const std::string& folder) {
  const auto report = PublishToDisk(m_project.Folder, ListLines(), folder, {m_sources->isChecked(), m_rename->isChecked()});
  std::string state = report.message;
  if (!report.skipped.empty()) state += "  " + std::to_string(report.skipped.size()) + " file(s) could not be copied: " + report.skipped.front();
  m_state->setText(Q(state));
}

void SiteUploadWindow::reject() {
  if (Uploading()) return;
  m_password->clear();
  QDialog::reject();
}

}  // namespace corvina::project::ui
