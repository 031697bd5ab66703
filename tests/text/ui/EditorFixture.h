#pragma once
// The text editor over a document built in code, driven by real key and mouse events while it
// runs modally, with a prompter that answers from a script and can look at the editor at the
// moment it is asked.

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <deque>
#include <functional>

#include "core/Document.h"
#include "core/Prompter.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "platform/QtTextMeasurer.h"
#include "tests/support/DocumentBuilder.h"
#include "tests/support/TempDir.h"
#include "text/Rtf.h"
#include "text/ui/TextDialog.h"

namespace corvina::testing {

class AskingPrompter final : public core::Prompter {
 public:
  struct Asked {
    std::string text, caption;
    core::MessageKind kind;
  };
  std::vector<Asked> asked;
  std::deque<core::Answer> answers;
  std::deque<std::optional<std::string>> files;
  std::deque<int> filters;
  std::function<void()> onAsk;  ///< called while a question is open

  core::Answer AskYesNo(std::string_view text, std::string_view caption, core::MessageKind kind) override {
    asked.push_back({std::string(text), std::string(caption), kind});
    if (onAsk) onAsk();
    if (answers.empty()) return core::Answer::No;
    const core::Answer a = answers.front();
    answers.pop_front();
    return a;
  }
  core::Answer AskYesNoCancel(std::string_view text, std::string_view caption, core::MessageKind kind) override {
    return AskYesNo(text, caption, kind);
  }
  void Tell(std::string_view text, std::string_view caption, core::MessageKind kind) override {
    asked.push_back({std::string(text), std::string(caption), kind});
  }
  std::optional<std::string> ChooseOpenFile(const core::FileRequest& r) override {
    asked.push_back({r.title, r.filter, core::MessageKind::Information});
    if (files.empty()) return std::nullopt;
    auto f = files.front();
    files.pop_front();
    return f;
  }
  std::optional<std::string> ChooseSaveFile(const core::FileRequest& r) override { return ChooseOpenFile(r); }
  std::optional<core::FileChoice> ChooseSaveFileAndFilter(const core::FileRequest& r) override {
    auto path = ChooseSaveFile(r);
    if (!path) return std::nullopt;
    int filter = 0;
    if (!filters.empty()) {
      filter = filters.front();
      filters.pop_front();
    }
    return core::FileChoice{*path, filter};
  }
  bool WasAsked(std::string_view text) const {
    for (const auto& a : asked)
      if (a.text == text) return true;
    return false;
  }
};

struct EditorFixture {
  TempDir dir;
  core::SettingsStore store{dir.File("corvina.ini")};
  core::Settings settings{store};
  AskingPrompter prompter;
  core::Document doc;
  DocumentBuilder b{doc};
  platform::QtTextMeasurer measurer;
  /// Plain-text imports are taken as they are unless a test asks for the filter.
  text::ui::TextDialogHooks hooks{.textImportOptions = [](QWidget*, const std::string&) {
    return std::optional<text::TextImportOptions>();
  }};
  std::unique_ptr<text::ui::TextDialog> dialog;

  text::ui::TextDialog& Dialog() {
    if (!dialog) dialog = std::make_unique<text::ui::TextDialog>(doc, settings, prompter, measurer, hooks);
    return *dialog;
  }

  /// Opens the editor on area n and runs `script` while it is up; the editor is closed with
  /// Cancel (discarding) should the script leave it open.  The modal result.
  int Run(int n, const std::function<void(text::ui::TextDialog&)>& script) {
    text::ui::TextDialog& d = Dialog();
    QTimer::singleShot(0, &d, [&] {
      (void)QTest::qWaitForWindowExposed(&d);
      script(d);
      if (d.isVisible()) {
        prompter.answers.push_front(core::Answer::Yes);
        d.done(QDialog::Rejected);
      }
    });
    return d.Edit(n);
  }

  static QTextEdit* Text(text::ui::TextDialog& d) { return d.TextInput(); }
  template <class W = QWidget>
  static W* Control(text::ui::TextDialog& d, const char* name) {
    return d.findChild<W*>(QString::fromLatin1(name));
  }
  /// A left click on the named control.
  static void Click(text::ui::TextDialog& d, const char* name) {
    QWidget* w = Control(d, name);
    QVERIFY2(w, name);
    QVERIFY2(w->isVisible(), name);
    QTest::mouseClick(w, Qt::LeftButton);
  }
  static void Type(text::ui::TextDialog& d, const QString& s) { QTest::keyClicks(Text(d), s); }
  static void Key(text::ui::TextDialog& d, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::keyClick(Text(d), k, m);
  }
  /// Chooses row `row` of a combo box by keys, as a user does with the list closed.
  static void ChooseRow(QComboBox* combo, int row) {
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < row; ++i) QTest::keyClick(combo, Qt::Key_Down);
  }

  text::RichText Stored(int n) const { return text::LoadRichText(doc.Area(n).Payload); }
};

}  // namespace corvina::testing
