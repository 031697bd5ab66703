#pragma once
/// The "Site Upload (FTP)" window: the files the project's pages need, the connection fields,
/// the script, the upload through the system's command-line client for FTP, SFTP or FTPS (run
/// beside the window, whose log it shows while the client runs, and which "Cancel" stops),
/// printing the list, and publishing into a folder.  Nothing of the connection is kept once
/// the window closes.

#include <QDialog>
#include <QTimer>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "project/FtpClient.h"
#include "project/Project.h"
#include "project/Publish.h"

class QCheckBox;
class QPrinter;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace corvina::shell::ui {
class CardHost;
}

namespace corvina::project::ui {

class SiteUploadWindow final : public QDialog {
  Q_OBJECT
 public:
  SiteUploadWindow(const Project& project, QWidget* parent = nullptr, shell::ui::CardHost* cards = nullptr);
  ~SiteUploadWindow() override;

  /// Fills the list from the project's structure.
  void BuildFileList();
  void CreateScript();
  void Upload();
  /// Publishes into `folder`; the "Publish to disk" button asks for it first.
  void PublishTo(const std::string& folder);
  /// Stops the client of a running upload; what it confirmed so far stays recorded.
  void CancelUpload();
  /// The list, titled with the project's name.
  void PrintTo(QPrinter& printer) const;
  QString PrintTitle() const;
  /// How often the log is shown again while the client runs.
  static constexpr int kRefreshMs = 1500;
  bool Uploading() const { return m_worker != nullptr; }
  /// Where SFTP checks host keys; the user's own known_hosts when empty.
  void SetKnownHostsFile(std::string path) { m_knownHosts = std::move(path); }
  std::vector<std::string> ListLines() const;

 protected:
  void reject() override;

 private:
  void UpdateButtons();
  void UpdateProtocol();
  void RefreshLog();
  void ShowLogView(bool on);
  UploadOptions Options() const;
  void Finished();
  void ChoosePublishFolder();

  Project m_project;
  QLineEdit* m_host = nullptr;
  QLineEdit* m_directory = nullptr;
  QLineEdit* m_user = nullptr;
  QLineEdit* m_password = nullptr;
  QComboBox* m_type = nullptr;
  QComboBox* m_protocol = nullptr;
  QLineEdit* m_key = nullptr;
  QCheckBox* m_acceptSelfSigned = nullptr;
  QWidget* m_fields = nullptr;
  QLabel* m_command = nullptr;
  QCheckBox* m_createBase = nullptr;
  QCheckBox* m_rename = nullptr;
  QCheckBox* m_sources = nullptr;
  QCheckBox* m_everything = nullptr;
  QPlainTextEdit* m_list = nullptr;
  QLabel* m_count = nullptr;
  QLabel* m_state = nullptr;
  QPushButton* m_create = nullptr;
  QPushButton* m_upload = nullptr;
  QPushButton* m_publish = nullptr;
  QPushButton* m_close = nullptr;
  QPushButton* m_cancel = nullptr;
  QPushButton* m_print = nullptr;
  QPushButton* m_printSetup = nullptr;
  std::unique_ptr<QPrinter> m_printer;
  shell::ui::CardHost* m_cards = nullptr;
  std::string m_knownHosts;
  std::unique_ptr<UploadControl> m_control;  ///< of the running upload
  std::string m_runPassword;  ///< of the running upload, to keep it out of the log shown
  bool m_scriptReady = false;
  std::vector<std::string> m_savedList;
  std::unique_ptr<std::thread> m_worker;
  std::atomic<bool> m_done{false};
  UploadResult m_result;
  QTimer m_poll;
  QTimer m_refresh;
};

}  // namespace corvina::project::ui
