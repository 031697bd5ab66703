#pragma once
/// The "Site Upload (FTP)" window: the files the project's pages need, the connection fields,
/// the script, the upload through the system's command-line FTP client (run beside the window,
/// whose log is shown when it ends) and publishing into a folder.  Nothing of the connection
/// is kept once the window closes.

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
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace corvina::project::ui {

class SiteUploadWindow final : public QDialog {
  Q_OBJECT
 public:
  SiteUploadWindow(const Project& project, QWidget* parent = nullptr);
  ~SiteUploadWindow() override;

  /// Fills the list from the project's structure.
  void BuildFileList();
  void CreateScript();
  void Upload();
  /// Publishes into `folder`; the "Publish to disk" button asks for it first.
  void PublishTo(const std::string& folder);
  bool Uploading() const { return m_worker != nullptr; }
  std::vector<std::string> ListLines() const;

 protected:
  void reject() override;

 private:
  void UpdateButtons();
  UploadOptions Options() const;
  void Finished();
  void ChoosePublishFolder();

  Project m_project;
  QLineEdit* m_host = nullptr;
  QLineEdit* m_directory = nullptr;
  QLineEdit* m_user = nullptr;
  QLineEdit* m_password = nullptr;
  QComboBox* m_type = nullptr;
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
  bool m_scriptReady = false;
  std::vector<std::string> m_savedList;
  std::unique_ptr<std::thread> m_worker;
  std::atomic<bool> m_done{false};
  UploadResult m_result;
  QTimer m_poll;
};

}  // namespace corvina::project::ui
