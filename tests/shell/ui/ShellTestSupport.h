#pragma once
// What the tests of the shell share: a private home for every run, the services of a main
// window with a clock the test moves, a record of the cards shown, and an answerer that
// waits for each modal dialog and answers it with real clicks and keys.

#include <sys/stat.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/Document.h"
#include "core/DocumentFile.h"
#include "core/FileIO.h"
#include "core/Paths.h"
#include "core/ProgramFolder.h"
#include "core/Settings.h"
#include "core/StatusSink.h"
#include "core/SettingsStore.h"
#include "platform/QtPrompter.h"
#include "shell/ui/CardHost.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/Services.h"
#include "tests/support/DocumentBuilder.h"
#include "tests/support/TempDir.h"
#include "design/DesignState.h"
#include "shell/WindowState.h"

namespace corvina::testing {

/// Points every per-user location of the program at a fresh folder, so that no test touches
/// a real home.  Call before anything reads them.
inline void UsePrivateHome(const TempDir& dir) {
  for (const char* sub : {"home", "xdg-data", "xdg-config", "runtime", "work"})
    (void)core::CreateDirectories(dir.File(sub));
  qputenv("CORVINA_HOME", dir.File("home").c_str());
  qputenv("CORVINA_CONFIG", dir.File("corvina.ini").c_str());
  qputenv("XDG_DATA_HOME", dir.File("xdg-data").c_str());
  qputenv("XDG_CONFIG_HOME", dir.File("xdg-config").c_str());
  ::chmod(dir.File("runtime").c_str(), 0700);
  qputenv("XDG_RUNTIME_DIR", dir.File("runtime").c_str());
  core::SetShareFolder(CORVINA_SOURCE_DATA_DIR);
}

class RecordingCards final : public shell::ui::CardHost {
 public:
  void ShowCard(int n) override { shown.push_back(n); }
  void ShowCardForced(int n) override { forced.push_back(n); }
  std::vector<int> shown;
  std::vector<int> forced;
};

/// What a modal dialog looked like when it was answered.
struct SeenDialog {
  QString objectName;
  QString title;
  QString text;  ///< a message box's text as given ("corvinaText")
};

/// Answers modal dialogs in order as they appear.  A dialog that appears with no answer left
/// is rejected after a while and recorded as unexpected, so a failing test never hangs.
class DialogAnswerer : public QObject {
 public:
  using Answer = std::function<void(QWidget* dialog)>;

  DialogAnswerer() {
    m_timer.setInterval(20);
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] { Poll(); });
    m_timer.start();
  }

  void Push(Answer answer) { m_answers.push_back(std::move(answer)); }
  bool Done() const { return m_answers.empty(); }
  const std::vector<SeenDialog>& Seen() const { return m_seen; }
  const std::vector<SeenDialog>& Unexpected() const { return m_unexpected; }
  void Clear() {
    m_seen.clear();
    m_unexpected.clear();
  }

  /// Clicks a message box's button (a real mouse click).
  static Answer Click(QMessageBox::StandardButton which) {
    return [which](QWidget* dialog) {
      auto* box = qobject_cast<QMessageBox*>(dialog);
      QVERIFY2(box, "a message box was expected");
      QAbstractButton* button = box->button(which);
      QVERIFY2(button, "the message box lacks the button");
      QTest::mouseClick(button, Qt::LeftButton);
    };
  }
  /// Types a path into a file dialog, selects a filter and presses Enter.
  static Answer ChooseFile(const std::string& path, int filter = -1) {
    return [path, filter](QWidget* dialog) {
      auto* files = qobject_cast<QFileDialog*>(dialog);
      QVERIFY2(files, "a file dialog was expected");
      if (filter >= 0) files->selectNameFilter(files->nameFilters().value(filter));
      auto* edit = files->findChild<QLineEdit*>("fileNameEdit");
      QVERIFY(edit);
      // Typed key by key, the dialog's completion would change the name as it goes.
      edit->setText(QString::fromLocal8Bit(path));
      if (QCompleter* completer = edit->completer(); completer && completer->popup()) completer->popup()->hide();
      QTest::keyClick(edit, Qt::Key_Return);
    };
  }
  static Answer Cancel() {
    return [](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); };
  }

 private:
  void Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) {
      m_current = nullptr;
      m_waited = 0;
      return;
    }
    if (modal == m_current) {
      // Still open after being answered, or not answered at all: give up after 10 s.
      if (++m_waited > 500) {
        m_unexpected.push_back(Describe(modal));
        m_current = nullptr;
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        else modal->close();
      }
      return;
    }
    m_current = modal;
    m_waited = 0;
    m_seen.push_back(Describe(modal));
    if (m_answers.empty()) return;
    // Answered from the event loop rather than from this timer, so that a dialog the answer
    // opens (a colour dialog from a swatch) is watched too.
    auto answer = std::make_shared<Answer>(std::move(m_answers.front()));
    m_answers.pop_front();
    QTimer::singleShot(0, modal, [answer, modal] { (*answer)(modal); });
  }

  static SeenDialog Describe(QWidget* w) {
    SeenDialog d{w->objectName(), w->windowTitle(), {}};
    if (auto* box = qobject_cast<QMessageBox*>(w)) d.text = box->property("corvinaText").toString();
    return d;
  }

  QTimer m_timer;
  std::deque<Answer> m_answers;
  std::vector<SeenDialog> m_seen;
  std::vector<SeenDialog> m_unexpected;
  QPointer<QWidget> m_current;
  int m_waited = 0;
};

/// What a main window is made over: its own folder, settings, document, prompter and a clock
/// the test moves.
struct ShellParts {
  TempDir dir;
  core::SettingsStore store{dir.File("corvina.ini")};
  core::Settings settings{store};
  core::Document doc;
  platform::QtPrompter prompter;
  core::ManualClock clock;
};

/// A main window over its own document, settings and folders, its cards recorded.
struct ShellFixture : ShellParts {
  RecordingCards cards;
  std::string programFolder = dir.File("home") + "/";
  corvina::design::DesignState design{doc};
  corvina::shell::WindowState windowState{doc};
  shell::ui::Services services{doc, design, windowState, settings, prompter, clock, cards, programFolder};
  std::unique_ptr<shell::ui::MainWindow> window;
  DialogAnswerer answers;

  ShellFixture() {
    UsePrivateHome(dir);
    window = std::make_unique<shell::ui::MainWindow>(services);
    prompter.SetParent(window.get());
    window->resize(1000, 700);
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
  }
  std::string Work(const std::string& name) const { return dir.File("work/" + name); }
  std::string Home(const std::string& name) const { return programFolder + name; }

  /// A document saved under `name` in the work folder with `areas` rules.
  std::string WriteDocument(const std::string& name, int areas, const std::string& title = "Saved page") {
    core::Document other;
    DocumentBuilder b(other);
    for (int i = 0; i < areas; ++i) b.Rule({20, 20 + 20 * i, 300, 24 + 20 * i});
    other.SetTitle(title);
    core::NullStatusSink quiet;
    core::FileContext ctx{prompter, quiet, settings};
    ctx.programFolder = programFolder;
    (void)core::SaveDocument(other, Work(name), ctx);
    return Work(name);
  }
};

/// Runs a command of the window by triggering its action, as a menu click does.
inline void Trigger(shell::ui::MainWindow& window, const char* name) {
  QAction* action = window.Command(name);
  QVERIFY2(action, name);
  action->trigger();
}

/// Presses the OK button of a dialog's button box, with the mouse.
inline void PressDialogOk(QWidget* dialog) {
  auto* buttons = dialog->findChild<QDialogButtonBox*>();
  QVERIFY(buttons);
  QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

/// Opens menus of the menu bar with the mouse and clicks the item at the end of the path
/// (captions as shown, with their "&").
inline void ClickMenu(QMainWindow& window, std::initializer_list<const char*> path) {
  QMenuBar* bar = window.menuBar();
  QMenu* menu = nullptr;
  for (const char* caption : path) {
    const QList<QAction*> actions = menu ? menu->actions() : bar->actions();
    QAction* hit = nullptr;
    for (QAction* a : actions)
      if (a->text() == QString::fromUtf8(caption)) hit = a;
    QVERIFY2(hit, caption);
    QVERIFY2(hit->isVisible() && hit->isEnabled(), caption);
    if (!menu) {
      QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(hit).center());
    } else {
      QTest::mouseMove(menu, menu->actionGeometry(hit).center());
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(hit).center());
    }
    if (hit->menu()) {
      menu = hit->menu();
      QTRY_VERIFY2(menu->isVisible(), caption);
    }
  }
}

}  // namespace corvina::testing
