// The configuration dialog: its pages, every control bound to its key, the control rules and
// the OK step.

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>

#include "shell/ConfigValues.h"
#include "core/Strings.h"
#include "shell/ui/ConfigDialog.h"
#include "shell/ui/PageView.h"
#include "tests/util/ui/ColourSelectorAnswers.h"
#include "tests/shell/ui/ShellTestSupport.h"

using namespace corvina;
using namespace corvina::testing;

namespace {

// Brings a page forward by clicking its tab.
void ShowPage(QWidget* dialog, const QString& title) {
  auto* pages = dialog->findChild<QTabWidget*>();
  QVERIFY(pages);
  for (int i = 0; i < pages->count(); ++i)
    if (pages->tabText(i) == title) {
      // A real click on the middle of the tab, so the page comes forward the way it does for a
      // user. Click() needs this, as it refuses controls on a page that is not in front.
      QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(i).center());
      QCOMPARE(pages->currentIndex(), i);
      return;
    }
  // Reached only when no tab has the title, since a match returns from the loop.
  QFAIL(qPrintable("no page " + title));
}

// Looks a control up by type and object name. Most names are the setting's section and key joined
// by a slash, such as "Config/Grid". A missing control gives a warning and null, so a wrong name
// can be read from the log even where the caller uses the result directly.
template <class W>
W* Find(QWidget* dialog, const QString& name) {
  auto* w = dialog->findChild<W*>(name);
  if (!w) qWarning("no control %s", qPrintable(name));
  return w;
}

// Works for check boxes, radio buttons and push buttons alike through their common base. The point
// 6 pixels from the left is on the indicator; the middle of a wide check box could lie beyond its
// label, where a click does nothing.
void Click(QWidget* dialog, const QString& name) {
  auto* button = Find<QAbstractButton>(dialog, name);
  QVERIFY(button);
  QVERIFY2(button->isEnabled() && button->isVisible(), qPrintable(name));
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// Doesn't compare the text afterwards, because some fields correct what is typed, as the thumbnail
// width turns 99 into 64.
void Type(QWidget* dialog, const QString& name, const QString& text) {
  auto* edit = Find<QLineEdit>(dialog, name);
  QVERIFY(edit);
  edit->selectAll();  // the first key replaces the selection
  QTest::keyClicks(edit, text);
}

// Tab ends the editing so that the typed number is taken over. The final comparison makes a number
// outside the spin box's range fail here and not later in the test.
void Spin(QWidget* dialog, const QString& name, int value) {
  auto* spin = Find<QSpinBox>(dialog, name);
  QVERIFY(spin);
  QVERIFY2(spin->isEnabled(), qPrintable(name));
  spin->selectAll();
  QTest::keyClicks(spin, QString::number(value));
  QTest::keyClick(spin, Qt::Key_Tab);
  QCOMPARE(spin->value(), value);
}

// Answers the colour selector of a swatch: the colour typed into its hexadecimal field, then Ok.
DialogAnswerer::Answer PickColor(QColor color) {
  // The colour is captured by value, since the answer runs when the selector opens, after
  // PickColor has returned.
  return [color](QWidget* w) {
    QCOMPARE(w->windowTitle(), QString("Color Selector"));
    AnswerColourSelector(w, core::RGB(static_cast<uint8_t>(color.red()), static_cast<uint8_t>(color.green()),
                                      static_cast<uint8_t>(color.blue())));
  };
}

// Asks whether the key is there at all, whatever its value. The value alone is not enough:
// "Cap-file" is expected to be stored with an empty text. Case is ignored in the comparison.
bool HasKey(core::SettingsStore& store, const char* section, const char* key) {
  const auto keys = store.Keys(section);
  return std::any_of(keys.begin(), keys.end(), [&](const std::string& k) { return core::EqualsIgnoreCase(k, key); });
}

}  // namespace

// Dialog tests come in two kinds. Those about pages, rules and ranges build a ConfigDialog
// directly and work on it; those about OK and Cancel go through the main window, with the user's
// steps queued as an answer, because the call returns only when the dialog is closed. Each test
// starts from a fixture of its own, so no setting carries over to the next.
class ConfigDialogTest : public QObject {
  Q_OBJECT
 private slots:
  void hasSevenPages();
  void freshStoreShowsTheDefaults();
  void everySettingLandsUnderItsKeyAndReadsBack();
  void cancelWritesNothing();
  void numberFieldsKeepTheirRanges();
  void switchesEnableAndClearTheirDependents();
  void changesByHandShowCardsButShowingValuesDoesNot();
  void enableAllCardsResetsTheCards();
  void browserIsDetectedOrChosen();
  void okAppliesTheStartupCopiesAtOnce();
};

void ConfigDialogTest::hasSevenPages() {
  ShellFixture f;
  shell::ui::ConfigDialog dialog(f.services);
  QCOMPARE(dialog.windowTitle(), QString("Corvina Configuration"));
  QStringList titles;
  for (int i = 0; i < dialog.Pages()->count(); ++i) titles << dialog.Pages()->tabText(i);
  QCOMPARE(titles, (QStringList{"Images", "HTML", "Preferences", "Author", "Browser/Placement", "Effects", "Interface"}));
  QCOMPARE(Find<QCheckBox>(&dialog, "Config/Convert chars")->text(),
           QString("Convert all chars above #127 to &&#nnn notation."));
  QCOMPARE(Find<QCheckBox>(&dialog, "Config/Sync-Scroll")->text(), QString("Page follows scroll-bar.  (slower)"));
  // The dialog is not shown here, so isVisible() would be false for every control. isHidden()
  // tells that this one was hidden explicitly.
  QVERIFY(Find<QCheckBox>(&dialog, "Config/Nav-Looks")->isHidden());
  QCOMPARE(Find<QRadioButton>(&dialog, "Layout4")->text(),
           QString("Auto : Expand page to fill any resolution (EXPERIMENTAL)"));
}

void ConfigDialogTest::freshStoreShowsTheDefaults() {
  ShellFixture f;
  shell::ui::ConfigDialog dialog(f.services);
  QCOMPARE(Find<QLineEdit>(&dialog, "Config/Thumb threshold")->text(), QString("30"));
  QCOMPARE(Find<QLineEdit>(&dialog, "Config/Thumbnail width")->text(), QString("32"));
  QCOMPARE(Find<QLineEdit>(&dialog, "Config/Thumbnail height")->text(), QString("32"));
  QCOMPARE(Find<QSpinBox>(&dialog, "Config/Save time")->value(), 10);
  QCOMPARE(Find<QSpinBox>(&dialog, "Config/Grid-Size")->value(), 10);
  QCOMPARE(Find<QSpinBox>(&dialog, "Config/Default-TextSize")->value(), 3);
  for (const char* on : {"Config/Backup", "Config/Auto-save", "Config/Relative paths", "Config/Fancy HTML",
                         "Config/Size-in-ALT", "Config/Relative-CVD", "Config/Animated-Menus", "Config/Sync-Scroll"})
    QVERIFY2(Find<QCheckBox>(&dialog, on)->isChecked(), on);
  for (const char* off : {"Config/Grid", "Config/Auto-load", "Config/No cards", "Config/Un-path", "Config/Ins-Mail",
                          "Config/Browser-Fit"})
    QVERIFY2(!Find<QCheckBox>(&dialog, off)->isChecked(), off);
  QVERIFY(Find<QRadioButton>(&dialog, "Layout0")->isChecked());
  // The grid is off by default, so its size can't be edited.
  QVERIFY(!Find<QSpinBox>(&dialog, "Config/Grid-Size")->isEnabled());
  // The values read back from the controls must equal a default ConfigValues, which also covers
  // settings not listed above.
  QCOMPARE(dialog.Values(), shell::ConfigValues{});
}

void ConfigDialogTest::everySettingLandsUnderItsKeyAndReadsBack() {
  ShellFixture f;
  // The order of clicks matters throughout: some switches disable others, and Click and Spin fail
  // on a disabled control. A dependent control is therefore set before the switch that disables
  // it, or after the one that enables it.
  f.answers.Push([&](QWidget* d) {
    ShowPage(d, "Images");
    // Click toggles, so each setting ends up as the opposite of its default: "Config/Size-in-ALT"
    // starts ticked and is expected as "No".
    for (const char* key : {"Config/Size-in-ALT", "Config/Auto-detect", "Config/Assist scaling", "Config/Auto-Thumb",
                            "Config/Un-Animate"})
      Click(d, key);
    Type(d, "Config/Thumb threshold", "55");
    Type(d, "Config/Thumbnail width", "48");
    Type(d, "Config/Thumbnail height", "20");
    ShowPage(d, "HTML");
    // "Relative paths" and "Unix-ize" come before "Un-path", which disables them, and "Fancy HTML"
    // before "No CRLF". "Low-file" has to follow "ConvertFilenames", which enables it.
    for (const char* key : {"Config/Unix-ize", "Config/Relative paths", "Config/Un-path", "Config/Relative-CVD",
                            "Config/Convert chars", "Config/Fancy HTML", "Config/LF only", "Config/No CRLF",
                            "ConvertFilenames", "Config/Low-file", "Config/Browser-Fit"})
      Click(d, key);
    ShowPage(d, "Preferences");
    // Set before "Auto-save" is switched off below, as that disables the field.
    Spin(d, "Config/Save time", 25);
    Spin(d, "Config/Default-TextSize", 5);
    for (const char* key : {"Config/Auto-load", "Config/Auto-save", "Config/Confirm-Del", "Config/Backup",
                            "Config/Auto-Select"})
      Click(d, key);
    ShowPage(d, "Author");
    Type(d, "Setup/Author Name", "Ann Author");
    Type(d, "Setup/Mail to", "ann@example.org");
    for (const char* key : {"Config/Ins-Name", "Config/Ins-Mail", "Config/Use-Mailto"}) Click(d, key);
    // The answer must be waiting before the swatch is clicked, because the click opens the
    // selector.
    f.answers.Push(PickColor(QColor(0x33, 0x22, 0x11)));
    Click(d, "Config/Footer-Color");
    ShowPage(d, "Browser/Placement");
    Type(d, "Editors/.htm", "chromium --new-window");
    Click(d, "Config/Auto-Activate");
    Click(d, "Layout2");
    ShowPage(d, "Effects");
    // Before "No-AutoShadows", which disables it.
    Click(d, "Config/No-Invert");
    Click(d, "Config/No-AutoShadows");
    f.answers.Push(PickColor(QColor(0x40, 0x40, 0x40)));
    Click(d, "Config/Shadow-Color");
    ShowPage(d, "Interface");
    for (const char* key : {"Config/Animated-Menus", "Config/Grid", "Config/Sync-Scroll", "Config/No cards"})
      Click(d, key);
    // Possible only now that the grid has been switched on.
    Spin(d, "Config/Grid-Size", 16);
    PressDialogOk(d);
  });
  ClickMenu(*f.window, {"&Misc", "&Configure Corvina..."});
  QTRY_VERIFY(f.answers.Done());
  QTRY_VERIFY(!QApplication::activeModalWidget());
  QVERIFY(f.answers.Unexpected().empty());

  // Colours are stored as decimal numbers with red in the low byte: 0x33, 0x22, 0x11 becomes
  // 0x112233 = 1122867. The grey 0x404040 = 4210752 would read the same in either byte order.
  // "Nav-Looks" is written although its box is hidden and was not touched, and of the two file
  // name choices the one not taken is stored with an empty text.
  const struct {
    const char *section, *key, *text;
  } expected[] = {
      {"Config", "Size-in-ALT", "No"},       {"Config", "Auto-detect", "Yes"},
      {"Config", "Assist scaling", "No"},    {"Config", "Auto-Thumb", "No"},
      {"Config", "Thumb threshold", "55"},   {"Config", "Thumbnail width", "48"},
      {"Config", "Thumbnail height", "20"},  {"Config", "Un-Animate", "Yes"},
      {"Config", "Un-path", "Yes"},          {"Config", "Unix-ize", "Yes"},
      {"Config", "Relative-CVD", "No"},      {"Config", "Relative paths", "No"},
      {"Config", "Convert chars", "No"},     {"Config", "Fancy HTML", "No"},
      {"Config", "LF only", "Yes"},          {"Config", "No CRLF", "Yes"},
      {"Config", "Cap-file", ""},            {"Config", "Low-file", "Yes"},
      {"Config", "Browser-Fit", "Yes"},
      {"Config", "Auto-load", "Yes"},        {"Config", "Auto-save", "No"},
      {"Config", "Save time", "25"},         {"Config", "Confirm-Del", "No"},
      {"Config", "Backup", "No"},            {"Config", "Auto-Select", "No"},
      {"Config", "Default-TextSize", "5"},   {"Setup", "Author Name", "Ann Author"},
      {"Setup", "Mail to", "ann@example.org"}, {"Config", "Ins-Name", "Yes"},
      {"Config", "Ins-Mail", "Yes"},         {"Config", "Use-Mailto", "Yes"},
      {"Config", "Footer-Color", "1122867"}, {"Editors", ".htm", "chromium --new-window"},
      {"Config", "Auto-Activate", "Yes"},    {"Config", "Layout", "2"},
      {"Config", "No-AutoShadows", "Yes"},   {"Config", "Shadow-Color", "4210752"},
      {"Config", "No-Invert", "Yes"},        {"Config", "Animated-Menus", "No"},
      {"Config", "Grid", "Yes"},             {"Config", "Grid-Size", "16"},
      {"Config", "Sync-Scroll", "No"},       {"Config", "Nav-Looks", "Yes"},
      {"Config", "No cards", "Yes"},
  };
  // A second store opened on the same path sees only what has reached the disk, not what the first
  // one holds in memory.
  core::SettingsStore file(f.store.Path());  // what a new run reads
  for (const auto& e : expected) {
    QVERIFY2(HasKey(file, e.section, e.key), e.key);
    QCOMPARE(QString::fromStdString(file.Get(e.section, e.key)), QString(e.text));
  }
  core::Settings reread(file);
  shell::ui::ConfigDialog again(f.services);
  // The new dialog reads the running program's settings and is compared with those read from the
  // file, so the two must agree.
  QCOMPARE(again.Values(), shell::ReadConfigValues(reread));
  QVERIFY(Find<QCheckBox>(&again, "ConvertFilenames")->isChecked());
  QVERIFY(Find<QRadioButton>(&again, "Config/Low-file")->isChecked());
  QVERIFY(Find<QRadioButton>(&again, "Layout2")->isChecked());
  QCOMPARE(Find<QLineEdit>(&again, "Setup/Author Name")->text(), QString("Ann Author"));
  QCOMPARE(Find<QSpinBox>(&again, "Config/Grid-Size")->value(), 16);
  // The rules between controls also apply to loaded values: "No CRLF" is on and "Auto-save" off,
  // so their dependents come up disabled.
  QVERIFY(!Find<QCheckBox>(&again, "Config/Fancy HTML")->isEnabled());
  QVERIFY(!Find<QSpinBox>(&again, "Config/Save time")->isEnabled());
}

void ConfigDialogTest::cancelWritesNothing() {
  ShellFixture f;
  f.answers.Push([](QWidget* d) {
    ShowPage(d, "Interface");
    Click(d, "Config/Grid");
    QTest::mouseClick(d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
  });
  QVERIFY(!f.window->ConfigureCorvina());
  // No section at all: after Cancel not even default values may be left in the store.
  QVERIFY(f.store.Sections().empty());
}

void ConfigDialogTest::numberFieldsKeepTheirRanges() {
  ShellFixture f;
  shell::ui::ConfigDialog dialog(f.services);
  dialog.show();
  ShowPage(&dialog, "Images");
  auto* width = Find<QLineEdit>(&dialog, "Config/Thumbnail width");
  width->selectAll();
  QTest::keyClicks(width, "99");
  // This field is corrected while typing: the first 9 is within range, the second makes 99, which
  // is cut to 64.
  QCOMPARE(width->text(), QString("64"));
  width->selectAll();
  QTest::keyClicks(width, "x");
  // A text that is no number becomes the lowest value, 1.
  QCOMPARE(width->text(), QString("1"));
  auto* threshold = Find<QLineEdit>(&dialog, "Config/Thumb threshold");
  // The threshold is checked only when editing ends, so it gets the focus first and Return ends
  // the editing below.
  threshold->setFocus();
  threshold->selectAll();
  QTest::keyClicks(threshold, "abc");
  QCOMPARE(threshold->text(), QString("abc"));  // checked when the field is left
  QTest::keyClick(threshold, Qt::Key_Return);
  // Its range is 10 to 100: "abc" gives the lower end, and 250 further down gives the upper.
  QCOMPARE(threshold->text(), QString("10"));
  threshold->selectAll();
  QTest::keyClicks(threshold, "250");
  QTest::keyClick(threshold, Qt::Key_Return);
  QCOMPARE(threshold->text(), QString("100"));
  auto* grid = Find<QSpinBox>(&dialog, "Config/Grid-Size");
  QCOMPARE(grid->minimum(), 4);
  QCOMPARE(grid->maximum(), 20);
  QCOMPARE(grid->singleStep(), 2);
  QCOMPARE(Find<QLineEdit>(&dialog, "Setup/Author Name")->maxLength(), 32);
}

void ConfigDialogTest::switchesEnableAndClearTheirDependents() {
  ShellFixture f;
  shell::ui::ConfigDialog dialog(f.services);
  dialog.show();
  ShowPage(&dialog, "HTML");
  Click(&dialog, "Config/Un-path");
  QVERIFY(!Find<QCheckBox>(&dialog, "Config/Relative paths")->isEnabled());
  QVERIFY(!Find<QCheckBox>(&dialog, "Config/Unix-ize")->isEnabled());
  // The second click switches "Un-path" off again, and the dependents must come back with it.
  Click(&dialog, "Config/Un-path");
  QVERIFY(Find<QCheckBox>(&dialog, "Config/Relative paths")->isEnabled());
  Click(&dialog, "Config/No CRLF");
  QVERIFY(!Find<QCheckBox>(&dialog, "Config/Fancy HTML")->isEnabled());
  auto* upper = Find<QRadioButton>(&dialog, "Config/Cap-file");
  QVERIFY(!upper->isEnabled());
  Click(&dialog, "ConvertFilenames");
  QVERIFY(upper->isEnabled());
  // Switching conversion on also picks the upper case choice, so that one of the two is always set
  // while it is on.
  QVERIFY(upper->isChecked());
  Click(&dialog, "ConvertFilenames");
  // Switching it off clears both radio buttons, a state that clicking one of them can't produce.
  QVERIFY(!upper->isChecked());
  QVERIFY(!Find<QRadioButton>(&dialog, "Config/Low-file")->isChecked());
  QVERIFY(!upper->isEnabled());

  ShowPage(&dialog, "Author");
  auto* link = Find<QCheckBox>(&dialog, "Config/Use-Mailto");
  QVERIFY(!link->isEnabled());
  Click(&dialog, "Config/Ins-Mail");
  Click(&dialog, "Config/Use-Mailto");
  QVERIFY(link->isChecked());
  Click(&dialog, "Config/Ins-Mail");
  // Taking the mail address out also clears the link option, which would otherwise stay ticked
  // behind a disabled box.
  QVERIFY(!link->isChecked());
  QVERIFY(!link->isEnabled());

  ShowPage(&dialog, "Effects");
  Click(&dialog, "Config/No-AutoShadows");
  QVERIFY(!Find<QCheckBox>(&dialog, "Config/No-Invert")->isEnabled());
  ShowPage(&dialog, "Interface");
  Click(&dialog, "Config/Grid");
  QVERIFY(Find<QSpinBox>(&dialog, "Config/Grid-Size")->isEnabled());
  ShowPage(&dialog, "Preferences");
  Click(&dialog, "Config/Auto-save");
  QVERIFY(!Find<QSpinBox>(&dialog, "Config/Save time")->isEnabled());
}

void ConfigDialogTest::changesByHandShowCardsButShowingValuesDoesNot() {
  ShellFixture f;
  shell::ui::ConfigDialog dialog(f.services);
  shell::ConfigValues v;
  v.AutoSave = false;
  v.UnPath = true;
  v.NoCRLF = true;
  v.Layout = shell::kLayoutExpand;
  // Loads values that differ from the defaults and then the defaults again, so that the controls
  // change in both directions without a card. It also leaves them at their defaults, which makes
  // each click below a change.
  dialog.Load(v);
  dialog.Load(shell::ConfigValues{});
  QVERIFY(f.cards.shown.empty());
  dialog.show();
  ShowPage(&dialog, "Preferences");
  Click(&dialog, "Config/Auto-save");
  ShowPage(&dialog, "HTML");
  Click(&dialog, "Config/Un-path");
  Click(&dialog, "Config/No CRLF");
  ShowPage(&dialog, "Browser/Placement");
  Click(&dialog, "Layout4");
  // One card for each click, in the order of the clicks: 5 for auto-save, 8 for "Un-path", 9 for
  // "No CRLF", 26 for the layout.
  QCOMPARE(f.cards.shown, (std::vector<int>{5, 8, 9, 26}));
}

void ConfigDialogTest::enableAllCardsResetsTheCards() {
  ShellFixture f;
  QVERIFY(f.settings.DisableCard(7));
  shell::ui::ConfigDialog dialog(f.services);
  dialog.show();
  ShowPage(&dialog, "Interface");
  auto* enable = Find<QPushButton>(&dialog, "EnableAllCards");
  QVERIFY(enable->isEnabled());
  Click(&dialog, "Config/No cards");
  // With cards switched off altogether the button has nothing to do; the next click on the box
  // makes it available again.
  QVERIFY(!enable->isEnabled());
  Click(&dialog, "Config/No cards");
  QTest::mouseClick(enable, Qt::LeftButton);
  // The reset takes effect at once: the dialog is still open and OK has not been pressed.
  QVERIFY(!f.settings.CardDisabled(7));
  QVERIFY(HasKey(f.store, "Cards", "ALL"));
}

void ConfigDialogTest::browserIsDetectedOrChosen() {
  ShellFixture f;
  shell::ui::ConfigDialog dialog(f.services);
  // A fixed detector keeps the result independent of the browsers installed on the machine.
  dialog.SetBrowserDetector([] { return std::string("\"/usr/bin/firefox\" -new-tab \"%1\""); });
  dialog.show();
  ShowPage(&dialog, "Browser/Placement");
  QTest::mouseClick(Find<QPushButton>(&dialog, "AutoDetectBrowser"), Qt::LeftButton);
  // The quotes and the "%1" placeholder are gone from the detected command. The two spaces before
  // "-new-tab" are part of the expected text.
  QCOMPARE(Find<QLineEdit>(&dialog, "Editors/.htm")->text(), QString("/usr/bin/firefox  -new-tab"));
  f.answers.Push([](QWidget* w) {
    QCOMPARE(w->windowTitle(), QString("Select Program"));
    // ChooseFile returns an answer, which is called here directly so that the title can be checked
    // first.
    DialogAnswerer::ChooseFile("/usr/bin/env")(w);
  });
  QTest::mouseClick(Find<QPushButton>(&dialog, "BrowseBrowser"), Qt::LeftButton);
  QTRY_VERIFY(f.answers.Done());
  QTRY_COMPARE(Find<QLineEdit>(&dialog, "Editors/.htm")->text(), QString("/usr/bin/env"));
}

void ConfigDialogTest::okAppliesTheStartupCopiesAtOnce() {
  ShellFixture f;
  // The spy has to exist before the dialog is run, or the signal would be missed.
  QSignalSpy applied(f.window.get(), &shell::ui::MainWindow::ConfigurationApplied);
  // The state beforehand is checked so that the opposite results below can only come from OK.
  QVERIFY(!f.window->Copies().Grid);
  QVERIFY(f.window->Design()->verticalScrollBar()->hasTracking());
  f.answers.Push([](QWidget* d) {
    ShowPage(d, "Interface");
    Click(d, "Config/Grid");
    Spin(d, "Config/Grid-Size", 8);
    Click(d, "Config/Sync-Scroll");
    ShowPage(d, "Effects");
    Click(d, "Config/No-AutoShadows");
    PressDialogOk(d);
  });
  QVERIFY(f.window->ConfigureCorvina());
  QVERIFY(f.window->Copies().Grid);
  QCOMPARE(f.window->Copies().GridSize, 8);
  QVERIFY(f.window->Copies().NoAutoShadows);
  // "Sync-Scroll" is the scroll bar's tracking: without it the page moves when the slider is
  // released and not while it is dragged.
  QVERIFY(!f.window->Design()->verticalScrollBar()->hasTracking());
  // Four settings were changed, but the signal comes once for the whole OK.
  QCOMPARE(applied.count(), 1);
}

// The moc output included below needs the complete class above it, so it has to stay at the end.
QTEST_MAIN(ConfigDialogTest)
#include "ConfigDialogTest.moc"
