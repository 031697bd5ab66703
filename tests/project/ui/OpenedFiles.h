#pragma once
// Stands in for the desktop's applications in the project window tests: records the files it
// is asked to open instead of starting anything.

#include <QDesktopServices>
#include <QObject>
#include <QStringList>
#include <QUrl>

namespace corvina::testing {

class OpenedFiles : public QObject {
  Q_OBJECT
 public:
  OpenedFiles() { QDesktopServices::setUrlHandler("file", this, "open"); }
  ~OpenedFiles() override { QDesktopServices::unsetUrlHandler("file"); }
  QStringList files;
 public slots:
  void open(const QUrl& url) { files << url.toLocalFile(); }
};

}  // namespace corvina::testing
