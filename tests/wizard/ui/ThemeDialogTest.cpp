// The theme dialog and the theme commands, driven with the mouse and keyboard: choosing
// colours and a font, the saved themes (choose, save, delete), the Document menu command, New
// Page's "Select Theme..." and a project-wide change with one file that cannot be written.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <fstream>

#include "core/DocumentFile.h"
#include "core/FileIO.h"
#include "project/ProjectFile.h"
#include "project/ui/ProjectManager.h"
#include "shell/ui/StatusLine.h"
#include "tests/shell/ui/ShellTestSupport.h"
#include "text/RichText.h"
#include "text/Rtf.h"
#include "wizard/Theme.h"
#include "wizard/ui/ThemeCommands.h"
#include "wizard/ui/ThemeDialog.h"

using namespace corvina;
using corvina::testing::DialogAnswerer;

namespace {

// A check box reacts only over its indicator and label, so the click goes 8 pixels in from the
// left edge. The centre of a box stretched by its layout could miss both.
void ClickCheckBox(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2)); }

// Looks up a widget by object name at any depth below the parent. A missing one gives null and a
// warning with the name, which shows in the test output which lookup failed before a caller uses
// the pointer.
template <class W>
W* Find(QWidget* parent, const char* name) {
  W* w = parent->findChild<W*>(name);
  if (!w) qWarning("no %s", name);
  return w;
}

// Checks that the button is enabled first, because a disabled one would take the click without
// doing anything. A failed check returns from this helper alone: the failure is recorded, but the
// calling test or answer runs on.
void Click(QWidget* parent, const char* name) {
  auto* b = Find<QPushButton>(parent, name);
  QVERIFY2(b && b->isEnabled(), name);
  QTest::mouseClick(b, Qt::LeftButton);
}

// The click goes to the viewport because item views take their mouse input there, and
// visualItemRect gives its rectangle in viewport coordinates. The text must match exactly, so
// "Mine" would not pick a longer name that contains it.
void ClickItem(QListWidget* list, const QString& text) {
  const auto items = list->findItems(text, Qt::MatchExactly);
  QVERIFY2(!items.isEmpty(), qPrintable(text));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.first()).center());
}

std::string Rtf(std::string_view plain) { return text::WriteRtf(text::PlainRichText(plain)); }

// Puts scripted queues in place of the colour, font and name pickers. Each call takes the front
// entry, and an empty queue answers nothing, as if the user had made no choice. The lambdas
// capture this, so the fixture must stay where it was built while the dialog can still ask.
struct ThemeFixture : corvina::testing::ShellFixture {
  std::vector<core::Color> colours;  ///< what the colour selector answers, in order
  std::vector<std::string> fonts;
  std::vector<std::string> names;
  // The current colour passed in with each colour request. It is stored before the queue is looked
  // at, so a request that gets no answer is recorded too.
  std::vector<core::Color> askedColours;
  project::ui::ProjectManager* manager = nullptr;
  wizard::ui::ThemeCommands* themes = nullptr;

  ThemeFixture() {
    wizard::ui::ThemeDialogAsk ask;
    ask.colour = [this](QWidget*, core::Color current) -> std::optional<core::Color> {
      askedColours.push_back(current);
      if (colours.empty()) return std::nullopt;
      const core::Color c = colours.front();
      colours.erase(colours.begin());
      return c;
    };
    ask.font = [this](QWidget*, const std::string&) -> std::optional<std::string> {
      if (fonts.empty()) return std::nullopt;
      auto f = fonts.front();
      fonts.erase(fonts.begin());
      return f;
    };
    ask.name = [this](QWidget*, const std::string&) -> std::optional<std::string> {
      if (names.empty()) return std::nullopt;
      auto n = names.front();
      names.erase(names.begin());
      return n;
    };
    // The project manager comes first because InstallThemes takes the pointer to it.
    manager = project::ui::InstallProjectManager(*window, services);
    themes = wizard::ui::InstallThemes(*window, services, manager, ask);
  }
  wizard::ui::ThemeDialog& Dialog() { return themes->Dialog(); }
};

}  // namespace

// Q_OBJECT in a source file needs the generated moc file included at the end. A slot that needs a
// window builds its own ThemeFixture, so documents, queues and saved themes do not carry over from
// one test to the next.
class ThemeDialogTest : public QObject {
  Q_OBJECT
 private slots:
  void shippedThemesAreInstalledAndListed();
  void swatchChoosesAColourAndOkAppliesIt();
  void cancelChangesNothing();
  void choosingASavedThemeChecksItsKeys();
  void saveAsWritesTheCheckedAttributesAndDeleteAsksFirst();
  void nameDialogSavesOnlyANonBlankName();
  void newPageAppliesTheSelectedTheme();
  void projectChangeReportsTheFileThatCannotBeWritten();
};

void ThemeDialogTest::shippedThemesAreInstalledAndListed() {
  ThemeFixture f;
  QVERIFY(!core::FileExists(f.Home("Ocean.cve")));  // the start copies nothing
  QVERIFY(f.window->Command("ChangeTheme")->isVisible());
  QVERIFY(f.manager->Command("DocTheme")->isVisible());
  // An empty theme presets nothing, so this call serves only to bring the dialog into use and get
  // the shipped themes copied.
  f.Dialog().Preset({});
  QVERIFY(core::FileExists(f.Home("Ocean.cve")));  // the dialog's first use did
  auto* list = Find<QListWidget>(&f.Dialog(), "Schemes");
  QVERIFY(list);
  QVERIFY(list->findItems("Ocean", Qt::MatchExactly).size() == 1);
  // No theme has been chosen in the list yet, so there is nothing to delete.
  QVERIFY(!Find<QPushButton>(&f.Dialog(), "Delete")->isEnabled());
}

void ThemeDialogTest::swatchChoosesAColourAndOkAppliesIt() {
  ThemeFixture f;
  corvina::testing::DocumentBuilder build(f.doc);
  const int text = build.Text({20, 20, 200, 60}, Rtf("Hello"));
  const int embed = build.Embed({20, 80, 100, 120}, "clip.wav");
  f.doc.SetBackgroundColor(0xC0C0C0);
  // Leaves an undo step behind, so that the CanUndo check at the end can tell that applying a
  // theme discards it. The cancel test uses the same step to show the opposite.
  f.doc.TakeUndoRects("Undo Move");
  // The order must follow the clicks below: the background swatch takes 0x00AA00 and the text
  // colour button takes 0x0000FF.
  f.colours = {0x00AA00, 0x0000FF};
  f.fonts = {"Verdana"};
  // Answers are queued before the command is triggered, since they work the dialog while it is
  // open. Picking a value also ticks the attribute's check box, which is why none of the boxes is
  // clicked here.
  f.answers.Push([](QWidget* dialog) {
    auto* check = Find<QCheckBox>(dialog, "BackgroundCheck");
    QVERIFY(!check->isChecked());
    Click(dialog, "BackgroundSwatch");
    QVERIFY(check->isChecked());
    Click(dialog, "TextChange");
    QVERIFY(Find<QCheckBox>(dialog, "TextCheck")->isChecked());
    Click(dialog, "FontChange");
    QVERIFY(Find<QCheckBox>(dialog, "FontCheck")->isChecked());
    QCOMPARE(Find<QLabel>(dialog, "FontName")->text(), QString("Verdana"));
    Click(dialog, "Ok");
  });
  corvina::testing::Trigger(*f.window, "ChangeTheme");
  QVERIFY(f.answers.Done());
  QCOMPARE(f.cards.shown, std::vector<int>{31});
  QCOMPARE(f.askedColours.front(), core::Color{0xC0C0C0});  // the swatch starts at the page colour
  QCOMPARE(f.doc.Page().BackgroundColor, core::Color{0x00AA00});
  // A text area takes the page's new background as its own, while the embedded clip, checked next,
  // does not.
  QCOMPARE(f.doc.Area(text).BackColor, core::Color{0x00AA00});
  QVERIFY(f.doc.Area(embed).BackColor != 0x00AA00);
  const text::RichText rich = text::LoadRichText(f.doc.Area(text).Payload);
  QCOMPARE(rich.Format(0).TextColor, core::Color{0x0000FF});
  QCOMPARE(rich.Format(0).FontName, std::string("Verdana"));
  QVERIFY(!f.doc.CanUndo());

  // The font applied last is the one shown next time (the dialog is the same window: let the
  // answerer see it closed first).
  QTest::qWait(100);
  // The remembered font is only shown. Its box starts unticked, so pressing OK without touching it
  // would not count the font as chosen.
  f.answers.Push([](QWidget* dialog) {
    QCOMPARE(Find<QLabel>(dialog, "FontName")->text(), QString("Verdana"));
    QVERIFY(!Find<QCheckBox>(dialog, "FontCheck")->isChecked());
    Click(dialog, "Cancel");
  });
  corvina::testing::Trigger(*f.window, "ChangeTheme");
  QVERIFY(f.answers.Done());
}

void ThemeDialogTest::cancelChangesNothing() {
  ThemeFixture f;
  f.doc.TakeUndoRects("Undo Move");
  // Taken after the undo step is made, so the comparison covers only what the dialog does. The
  // picked 0x123456 must reach neither the page nor the undo state.
  const auto before = f.doc.Contents();
  f.colours = {0x123456};
  f.answers.Push([](QWidget* dialog) {
    Click(dialog, "LinkSwatch");
    Click(dialog, "Cancel");
  });
  corvina::testing::Trigger(*f.window, "ChangeTheme");
  QVERIFY(f.answers.Done());
  QVERIFY(f.doc.Contents() == before);
  QVERIFY(f.doc.CanUndo());
}

void ThemeDialogTest::choosingASavedThemeChecksItsKeys() {
  ThemeFixture f;
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // dialog reads it. Binary mode keeps the line ends exactly as written. Hex values put red first,
  // so FF0000 becomes 0x0000FF in a Color, and navy becomes 0x800000.
  std::ofstream(f.Home("Links.cve"), std::ios::binary) << "LC=FF0000\r\nVC=navy\r\n";
  f.answers.Push([](QWidget* dialog) {
    // The font is ticked by hand first, to show that choosing a theme also clears the boxes of
    // keys its file lacks rather than just adding ticks.
    ClickCheckBox(Find<QCheckBox>(dialog, "FontCheck"));
    QVERIFY(Find<QCheckBox>(dialog, "FontCheck")->isChecked());
    ClickItem(Find<QListWidget>(dialog, "Schemes"), "Links");
    QVERIFY(Find<QCheckBox>(dialog, "LinkCheck")->isChecked());
    QVERIFY(Find<QCheckBox>(dialog, "VisitedCheck")->isChecked());
    QVERIFY(!Find<QCheckBox>(dialog, "FontCheck")->isChecked());
    QVERIFY(!Find<QCheckBox>(dialog, "BackgroundCheck")->isChecked());
    QVERIFY(Find<QPushButton>(dialog, "Delete")->isEnabled());
    Click(dialog, "Ok");
  });
  // Still the untouched value, because the queued answer does not run until the command is
  // triggered.
  const core::Color background = f.doc.Page().BackgroundColor;
  corvina::testing::Trigger(*f.window, "ChangeTheme");
  QVERIFY(f.answers.Done());
  QCOMPARE(f.doc.Page().LinkColor, core::Color{0x0000FF});
  QCOMPARE(f.doc.Page().VisitedLinkColor, core::Color{0x800000});
  QCOMPARE(f.doc.Page().BackgroundColor, background);
}

void ThemeDialogTest::saveAsWritesTheCheckedAttributesAndDeleteAsksFirst() {
  ThemeFixture f;
  f.colours = {0x0000FF};
  // The blanks are there on purpose: the file must come out as Mine.cve, with the name trimmed.
  f.names = {"  Mine "};
  f.Dialog().Preset({});
  // Shown directly rather than through the command, so the test can press buttons and check files
  // between the steps while the dialog stays open.
  f.Dialog().show();
  QVERIFY(QTest::qWaitForWindowExposed(&f.Dialog()));
  Click(&f.Dialog(), "LinkChange");
  Click(&f.Dialog(), "SaveAs");
  // Only the link colour was ticked, so the file holds one line. The Color 0x0000FF is written red
  // first as FF0000. If the file is missing, the comparison fails against "?".
  QCOMPARE(core::ReadFile(f.Home("Mine.cve")).value_or("?"), std::string("LC=FF0000\r\n"));
  auto* list = Find<QListWidget>(&f.Dialog(), "Schemes");
  QVERIFY(list->currentItem() && list->currentItem()->text() == "Mine");
  QVERIFY(Find<QPushButton>(&f.Dialog(), "Delete")->isEnabled());

  // Answering No must leave the file on disk. The answer is queued before Delete is clicked, and
  // QTRY_VERIFY keeps events running until it has been used.
  f.answers.Push(DialogAnswerer::Click(QMessageBox::No));
  Click(&f.Dialog(), "Delete");
  QTRY_VERIFY(f.answers.Done());
  QVERIFY(core::FileExists(f.Home("Mine.cve")));
  QCOMPARE(f.answers.Seen().back().text, QString(wizard::ui::kDeleteThemeQuestion));

  // Chosen again so that the second Delete does not depend on what the refused one left selected.
  ClickItem(list, "Mine");
  f.answers.Push(DialogAnswerer::Click(QMessageBox::Yes));
  Click(&f.Dialog(), "Delete");
  QTRY_VERIFY(f.answers.Done());
  QVERIFY(!core::FileExists(f.Home("Mine.cve")));
  QVERIFY(list->findItems("Mine", Qt::MatchExactly).isEmpty());
  f.Dialog().hide();
}

void ThemeDialogTest::nameDialogSavesOnlyANonBlankName() {
  wizard::ui::ThemeNameDialog dialog("");
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  QCOMPARE(dialog.windowTitle(), QString("Save this scheme as ..."));
  auto* save = Find<QPushButton>(&dialog, "Save");
  auto* edit = Find<QLineEdit>(&dialog, "ThemeName");
  QVERIFY(!save->isEnabled());
  // Blanks alone do not enable Save. They stay in the field, so the name typed next is really "
  // Sea", and Name() has to return it trimmed.
  QTest::keyClicks(edit, "   ");
  QVERIFY(!save->isEnabled());
  QTest::keyClicks(edit, "Sea");
  QVERIFY(save->isEnabled());
  QTest::mouseClick(save, Qt::LeftButton);
  QCOMPARE(dialog.result(), int(QDialog::Accepted));
  QCOMPARE(dialog.Name(), QString("Sea"));
}

void ThemeDialogTest::newPageAppliesTheSelectedTheme() {
  ThemeFixture f;
  // The answers run in the order queued: New Page, the theme dialog, then New Page again. The
  // click is deferred with a zero timer so that this answer returns first; clicking directly would
  // open the second dialog while the first answer was still running.
  f.answers.Push([](QWidget* newPage) {
    auto* select = Find<QPushButton>(newPage, "SelectTheme");
    QVERIFY(select && select->isVisible());
    // The theme dialog opens on top; chosen there, it is applied after the page is made.
    QTimer::singleShot(0, newPage, [select] { QTest::mouseClick(select, Qt::LeftButton); });
  });
  f.answers.Push([](QWidget* dialog) {
    ClickItem(Find<QListWidget>(dialog, "Schemes"), "Midnight");
    Click(dialog, "Ok");
  });
  f.answers.Push([](QWidget* newPage) { corvina::testing::PressDialogOk(newPage); });
  // After the theme dialog closes the New Page dialog is the modal window again and takes
  // the third answer.
  corvina::testing::Trigger(*f.window, "New");
  QTRY_VERIFY(f.answers.Done());
  // The expected values come from the shipped theme file itself, so the test follows changes to
  // its colours. It does need Midnight to set a background, a text colour and a font, since all
  // three are dereferenced.
  const auto midnight = wizard::LoadTheme(f.programFolder, "Midnight");
  QVERIFY(midnight.ok());
  QCOMPARE(f.doc.Page().BackgroundColor, *midnight->BackgroundColor);
  QCOMPARE(f.doc.Page().TextColor, *midnight->TextColor);
  QCOMPARE(f.doc.Page().DefaultFontName, *midnight->Font);
}

void ThemeDialogTest::projectChangeReportsTheFileThatCannotBeWritten() {
  ThemeFixture f;
  // The name is 252 characters long: 248 plus the four of ".cvd". The stream below can still
  // create the file and the end of the test reads it back, so it is only the theme change that is
  // expected to fail on it. It stands between the other two, so that c.cvd shows the work going on
  // past a failure.
  const std::string locked = std::string(248, 'p') + ".cvd";
  std::vector<std::string> names{"a.cvd", locked, "c.cvd"};
  for (const auto& name : names) {
    core::Document page;
    corvina::testing::DocumentBuilder(page).Text({20, 20, 200, 60}, Rtf("Page " + name.substr(0, 1)));
    std::ofstream(f.Work(name), std::ios::binary) << core::EncodeDocument(page.Contents());
  }
  project::ProjectFile file;
  file.Header.Name = "Themed";
  file.Header.Folder = f.dir.File("work") + "/";
  for (const auto& name : names) file.Members.push_back({name, "OK"});
  QVERIFY(project::WriteProjectFile(f.Work("themed.cvp"), file).ok());
  QVERIFY(f.manager->OpenProject(f.Work("themed.cvp")));
  f.manager->ShowManager();
  auto* members = Find<QListWidget>(f.manager, "MemberList");
  QCOMPARE(members->count(), 3);
  // A plain click on the first row and a Shift click on the third select the whole range,
  // including the file that will fail.
  QTest::mouseClick(members->viewport(), Qt::LeftButton, {}, members->visualItemRect(members->item(0)).center());
  QTest::mouseClick(members->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                    members->visualItemRect(members->item(2)).center());
  QCOMPARE(f.manager->SelectedDocumentPaths().size(), size_t{3});
  // The first page is open: it is read again after its file changed.
  QVERIFY(f.window->LoadFile(f.Work("a.cvd"), false).outcome == core::LoadOutcome::Loaded);

  // Connected before the command so that it catches every step. The signal comes only when the
  // value really changes, so a count of two or more means the bar moved during the run.
  QSignalSpy progress(f.window->Status()->Progress(), &QProgressBar::valueChanged);
  f.answers.Push([](QWidget* dialog) {
    ClickItem(Find<QListWidget>(dialog, "Schemes"), "Paper");
    Click(dialog, "Ok");
  });
  // The second answer closes the report that follows the theme dialog. The check for unexpected
  // dialogs below makes sure that a failure brings up one report and nothing more.
  f.answers.Push(DialogAnswerer::Click(QMessageBox::Ok));
  f.manager->Command("DocTheme")->trigger();
  QTRY_VERIFY(f.answers.Done());
  QVERIFY(f.answers.Unexpected().empty());
  const QString report = f.answers.Seen().back().text;
  QVERIFY2(report.contains(QString::fromStdString(locked)), qPrintable(report));
  // The long name ends in "p.cvd", so it cannot match either of these by accident.
  QVERIFY(!report.contains("a.cvd") && !report.contains("c.cvd"));
  QVERIFY(progress.count() >= 2);
  QVERIFY(!f.window->Status()->Progress()->isVisible());

  const auto paper = wizard::LoadTheme(f.programFolder, "Paper");
  QVERIFY(paper.ok());
  // Read back from disk, because the page open in the window would not prove that the files were
  // written.
  for (const char* name : {"a.cvd", "c.cvd"}) {
    const auto data = core::DecodeDocument(*core::ReadFile(f.Work(name)));
    QVERIFY(data.ok());
    QCOMPARE(data->Contents.Page.BackgroundColor, *paper->BackgroundColor);
    QCOMPARE(text::LoadRichText(data->Contents.Areas[0].Payload).Format(0).FontName, *paper->Font);
  }
  // The open page keeps its file name, shows the new colour and counts as unchanged, since it was
  // loaded again from the file and not edited in the window.
  QCOMPARE(f.doc.DocumentFileName(), f.Work("a.cvd"));
  QCOMPARE(f.doc.Page().BackgroundColor, *paper->BackgroundColor);
  QVERIFY(!f.doc.DocumentChanged());
  // The failed write must leave the old file whole: it still decodes and keeps its former
  // background. The last check relies on Paper's background differing from that of a new document.
  const auto untouched = core::DecodeDocument(*core::ReadFile(f.Work(locked)));
  QVERIFY(untouched.ok());
  QVERIFY(untouched->Contents.Page.BackgroundColor != *paper->BackgroundColor);
}

QTEST_MAIN(ThemeDialogTest)
#include "ThemeDialogTest.moc"
