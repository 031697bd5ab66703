/*
 * Loads help/index.html into a text browser in its own window, from the ProgramFile location if
 * the file exists there and otherwise from ShareFile.
 */
#include "shell/ui/HelpWindow.h"

#include <QFileInfo>
#include <QUrl>

#include "core/FileIO.h"
#include "core/ProgramFolder.h"

namespace corvina::shell::ui {

HelpWindow::HelpWindow(QWidget* parent) : QTextBrowser(parent) {
  setObjectName("Help");
  setWindowFlag(Qt::Window);
  setWindowTitle("Corvina Help");
  setOpenExternalLinks(true);
  resize(640, 560);
}

QString HelpWindow::HelpFile() {
  const std::string own = core::ProgramFile("help/index.html");
  return QString::fromLocal8Bit(core::FileExists(own) ? own : core::ShareFile("help/index.html"));
}

void HelpWindow::ShowTopic(int context) {
  QUrl url = QUrl::fromLocalFile(HelpFile());
  // Context 12 becomes the fragment "context-12"; zero or a negative number opens the page without
  // one.
  if (context > 0) url.setFragment(QString("context-%1").arg(context));
  setSource(url);
  if (!QFileInfo::exists(HelpFile())) setHtml("<p>The help pages are not installed.</p>");
  show();
  raise();
  activateWindow();
}

}  // namespace corvina::shell::ui
