// "Basic Page Wizard" in the running program, walked with the mouse and keyboard: the command
// that opens it, the texts and defaults of its nine steps, the strip's scrolling, each step
// changing the real areas of the page, the page commands and colour selector it uses, the save
// question on a changed document, Finish generating and previewing, Cancel keeping the page.

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QUrl>
#include <QClipboard>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <filesystem>

#include "core/DocumentFile.h"
#include "design/CanvasRules.h"
#include "design/ui/Canvas.h"
#include "shell/ui/DesignSurface.h"
#include "shell/ui/HtmlCommands.h"
#include "tests/shell/ui/ServicesTestSupport.h"
#include "tests/util/ui/ColourSelectorAnswers.h"
#include "text/Rtf.h"
#include "util/ColourMaths.h"
#include "wizard/PageWizard.h"
#include "wizard/ui/PageWizardDialog.h"

using namespace corvina;
using namespace corvina::testing;
using Wizard = corvina::wizard::ui::PageWizardDialog;

namespace {

// Drives the installed wizard with mouse and key events in a whole shell window, then checks the
// document, canvas and files behind it. A test queues a closure with Run and triggers the command;
// the closure is called with the open dialog, walks the steps and closes it. Answers for dialogs
// that the wizard itself opens are queued before the click that brings them up, and are used in
// the order pushed. Checks after the trigger therefore see the state the wizard left.
const QString kAskToSave = "Document has changed.\n\rDo you want to save changes?";

// A shell window with the design surface, the shell services and the wizard installed on it. The
// three pointers are only borrowed: nothing here deletes them.
struct WizardFixture : ShellFixture {
  design::ui::Canvas* canvas = nullptr;
  shell::ui::ShellServices* shellServices = nullptr;
  Wizard* wizard = nullptr;
  WizardFixture() {
    canvas = shell::ui::InstallDesignSurface(*window, services);
    shellServices = shell::ui::InstallShellServices(*window, services);
    // Comes last because the wizard is handed the Html commands of the services installed just
    // before. The dialog exists from here on, hidden, so tests can ask for its visibility before
    // it opens and after it closes.
    wizard = &wizard::ui::InstallPageWizard(*window, services, &shellServices->Html())->Dialog();
  }
  const core::area& A(int n) const { return doc.Area(n); }
  // Gives the area numbers of the wizard's parts, which count from 1. Look a number up again after
  // a step adds or removes something; the image's number is 0 while there is no image.
  const wizard::WizardAreas& Areas() const { return wizard->Wizard().Areas(); }
  // Loads the payload anew at each call, so a copy taken before a click does not show what the
  // click changed.
  text::RichText Rich(int n) const { return text::LoadRichText(doc.Area(n).Payload); }
  /// Runs the wizard from its command; `drive` answers it (the modal window), then whatever
  /// is pushed after it answers the dialogs the wizard opens.  Returns when it has closed.
  void Run(DialogAnswerer::Answer drive) {
    // This only queues the closure; the dialog opens when the test triggers the command. `drive`
    // is copied, but what it captures by reference is not, so such locals must live until the
    // dialog has closed. A failed QVERIFY inside a drive returns from the drive alone, not from
    // the test.
    answers.Push([drive](QWidget* d) {
      drive(d);
      // A drive that failed half-way leaves the wizard open: close it so the test ends.
      if (d->isVisible()) qobject_cast<QDialog*>(d)->reject();
    });
  }
};

// Finds a descendant by object name and type. A missing widget gives a warning and null rather
// than a failure; the failure comes from Click, which checks the pointer first.
template <class T>
T* Get(QWidget* parent, const QString& name) {
  T* w = parent->findChild<T*>(name);
  if (!w) qWarning("no %s", qPrintable(name));
  return w;
}

// A check box or radio button clicked on its indicator, any other button in its middle.
void Click(QAbstractButton* b) {
  QVERIFY(b);
  // A disabled button would swallow the click without a sign, and the test would fail later at a
  // check that does not point to the cause.
  QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
  // Check boxes and radio buttons take clicks on the indicator and caption only, so the middle of
  // one stretched wider than its caption could miss. The style needs the option filled from the
  // widget to tell where the indicator lies.
  QStyleOptionButton option;
  option.initFrom(b);
  if (qobject_cast<QCheckBox*>(b)) {
    QTest::mouseClick(b, Qt::LeftButton, {}, b->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, b).center());
  } else if (qobject_cast<QRadioButton*>(b)) {
    QTest::mouseClick(b, Qt::LeftButton, {}, b->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, b).center());
  } else {
    QTest::mouseClick(b, Qt::LeftButton);
  }
}

void Click(QWidget* d, const char* name) { Click(Get<QAbstractButton>(d, name)); }

// Moves along the strip with the arrows, as a user does, waiting for each scroll to end.
void GoTo(QWidget* d, int step) {
  auto* w = qobject_cast<Wizard*>(d);
  QVERIFY(w);
  // Step() counts from 0, while `step` and the object names count from 1. Going from step 3 to
  // step 5 clicks Next3 and then Next4; going to the step already shown clicks nothing.
  while (w->Step() + 1 != step) {
    const int here = w->Step() + 1;
    const QString arrow = here < step ? QString("Next%1").arg(here) : QString("Prev%1").arg(here);
    Click(Get<QAbstractButton>(d, arrow));
    QTRY_VERIFY(!w->Scrolling());
    // Each click must move exactly one step. A failed check returns from the function, so an arrow
    // that does nothing cannot keep the loop running.
    QCOMPARE(w->Step() + 1, here < step ? here + 1 : here - 1);
  }
}

// What a step shows: its headings, button and check box captions and group titles.
QStringList TextsOf(QWidget* page) {
  // findChildren goes through the whole subtree, so captions inside group boxes are found too. The
  // list is ordered by kind of widget and not by place on the step, so use it with contains.
  QStringList texts;
  for (QLabel* l : page->findChildren<QLabel*>()) texts << l->text();
  for (QAbstractButton* b : page->findChildren<QAbstractButton*>()) texts << b->text();
  for (QGroupBox* g : page->findChildren<QGroupBox*>()) texts << g->title();
  return texts;
}

// Writes a one-colour picture and returns its path, ready for ChooseFile. The format is named
// outright and so does not depend on the file's extension.
std::string WritePicture(const std::string& path, int width, int height) {
  QImage picture(width, height, QImage::Format_RGB32);
  picture.fill(QColor(30, 120, 200));
  picture.save(QString::fromLocal8Bit(path), "BMP");
  return path;
}

}  // namespace

// Qt Test calls the private slots in the order declared. A slot with a twin ending in _data runs
// once for each row of that twin and reads the row with QFETCH. Each test builds its own
// WizardFixture, so documents and queued answers do not pass from one to the next.
class PageWizardDialogTest : public QObject {
  Q_OBJECT
 private slots:
  void fileMenuToolbarAndContextItemOpenTheWizard();
  void everyStepShowsItsTextsAndDefaults_data();
  void everyStepShowsItsTextsAndDefaults();
  void openingStartsAFreshPageForTheTextTool();
  void openingAChangedDocumentAsksToSaveFirst_data();
  void openingAChangedDocumentAsksToSaveFirst();
  void arrowsScrollTheStripAStepAtATime();
  void titleStepsWriteTheTitleAndItsLook();
  void titleBoxRefusesACharacterThePageCannotHold();
  void subTitleTransparencyLeavesTheTitleAlone();
  void ruleStepAddsAndRemovesTheRule_data();
  void ruleStepAddsAndRemovesTheRule();
  void imageStepPlacesFitsAndRemovesTheImage();
  void colourStepsUseThePageCommands();
  void textBoxGoesToTheTextAreaThroughTheClipboard();
  void finishGeneratesAndPreviewsThePage();
  void finishWithoutANameNeitherWritesNorPreviews();
  void cancelKeepsThePageUnsavedAndNotGenerated_data();
  void cancelKeepsThePageUnsavedAndNotGenerated();
  void screenshots();
};

void PageWizardDialogTest::fileMenuToolbarAndContextItemOpenTheWizard() {
  WizardFixture f;
  QAction* command = f.window->Command("PageWizard");
  QVERIFY(command->isVisible());
  QToolBar* bar = f.window->Toolbar(shell::ui::ToolbarId::FileActions);
  auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(command));
  QVERIFY(button);
  QTRY_VERIFY(button->isVisible());

  // Shared by the three openings below; the final count of 3 shows that each route really brought
  // the dialog up.
  int opened = 0;
  auto seeAndCancel = [&](QWidget* d) {
    ++opened;
    QCOMPARE(d->windowTitle(), QString("Basic Page Wizard"));
    QVERIFY(d->isModal());
    Click(d, "CancelButt");
  };
  f.Run(seeAndCancel);
  ClickMenu(*f.window, {"&File", "Page &Wizard..."});
  QTRY_VERIFY(f.answers.Done());
  QTRY_VERIFY(!f.wizard->isVisible());

  // The page the wizard left is changed: opening again asks about it first.
  f.answers.Push(DialogAnswerer::Click(QMessageBox::No));
  // Pushed after the answer to the save question, because that question appears before the wizard
  // does.
  f.Run(seeAndCancel);
  QTest::mouseClick(button, Qt::LeftButton);
  QTRY_VERIFY(f.answers.Done());
  QTRY_VERIFY(!f.wizard->isVisible());

  // The design window's context item is never shown, but runs the same command.
  QAction* item = f.canvas->findChild<QAction*>("Wiz_Page");
  QVERIFY(item);
  f.answers.Push(DialogAnswerer::Click(QMessageBox::No));
  f.Run(seeAndCancel);
  item->trigger();
  QTRY_VERIFY(f.answers.Done());
  QCOMPARE(opened, 3);
  QVERIFY(f.answers.Unexpected().empty());
}

// A row names texts that must be on the step, not everything the step shows. Whole strings are
// compared, so the blanks around " Justify " and at the end of "Title Attributes & Layout " count.
void PageWizardDialogTest::everyStepShowsItsTextsAndDefaults_data() {
  QTest::addColumn<int>("step");
  QTest::addColumn<QStringList>("texts");
  QTest::newRow("1 page colour and image") << 1 << QStringList{"Select Page Color", "Click here", "Select Background Image",
                                                               "Browse", "Clear", "-->"};
  QTest::newRow("2 text and link colours") << 2 << QStringList{"Select Default Text Color", "Click here",
                                                               "Select Color Of Links", "<--", "-->"};
  QTest::newRow("3 title") << 3 << QStringList{"Enter Page Title", "Select Title Background", "Transparent Background",
                                               "Click here"};
  QTest::newRow("4 title layout") << 4 << QStringList{"Title Attributes & Layout ", " Justify ", "Left", "Center", "Right",
                                                      "Select Color", "Bold", "Underlined", "Italic"};
  QTest::newRow("5 sub-title") << 5 << QStringList{"Enter Sub-Title", "Select Sub-Title Background",
                                                   "Transparent Background", "Click here"};
  QTest::newRow("6 sub-title layout") << 6 << QStringList{"Sub-Title Attributes & Layout", " Justify ", "Left", "Center",
                                                          "Right", "Select Color", "Bold", "Underlined", "Italic"};
  QTest::newRow("7 rule") << 7 << QStringList{"Horizontal Rule below Sub?", "Yes", "H-Rule Appearance", "Full Width",
                                              "3-D Shading"};
  QTest::newRow("8 image") << 8 << QStringList{"Add Image", "Yes", "Select Image & Layout", "Browse", " Justify ", "Left",
                                               "Center", "Right"};
  QTest::newRow("9 text") << 9 << QStringList{"Add Text", "<--"};
}

void PageWizardDialogTest::everyStepShowsItsTextsAndDefaults() {
  QFETCH(int, step);
  QFETCH(QStringList, texts);
  WizardFixture f;
  f.Run([&](QWidget* d) {
    // The pages of all nine steps exist side by side in the strip, so step 9 can be inspected
    // without scrolling to it.
    QWidget* page = Get<QWidget>(d, QString("Step%1").arg(step));
    QVERIFY(page);
    const QStringList shown = TextsOf(page);
    for (const QString& t : texts) QVERIFY2(shown.contains(t), qPrintable(t + " | " + shown.join(" | ")));
    // The arrows stop at the ends: step 9 has no way forward and step 1 no way back.
    QCOMPARE(shown.contains("-->"), step < 9);
    QCOMPARE(shown.contains("<--"), step > 1);
    // The defaults.
    QVERIFY(!Get<QAbstractButton>(d, "BgClearButt")->isEnabled());
    // Both options start checked but disabled; they become usable when RuleYes is checked.
    for (const char* name : {"RuleFullWidth", "Rule3D"}) {
      auto* box = Get<QCheckBox>(d, name);
      QVERIFY(box->isChecked() && !box->isEnabled());
    }
    QVERIFY(!Get<QCheckBox>(d, "RuleYes")->isChecked());
    QVERIFY(!Get<QCheckBox>(d, "ImageYes")->isChecked());
    QVERIFY(!Get<QAbstractButton>(d, "ImageBrowseButt")->isEnabled());
    QVERIFY(Get<QRadioButton>(d, "ImageCenter")->isChecked());
    QVERIFY(Get<QRadioButton>(d, "TitleLeft")->isChecked());
    QCOMPARE(Get<QLineEdit>(d, "SubEdit")->text(), QString("Sub-heading"));
    QCOMPARE(Get<QTextEdit>(d, "TextBox")->toPlainText(),
             QString("A brief description of what the page is \nabout. The properties for this area, \n"
                     "such as transparency, can be modified \nlater."));
    Click(d, "CancelButt");
  });
  Trigger(*f.window, "PageWizard");
  QTRY_VERIFY(f.answers.Done());
}

void PageWizardDialogTest::openingStartsAFreshPageForTheTextTool() {
  WizardFixture f;
  // Sets up what opening has to replace: two areas, another title, the select tool and visible
  // boxes. The change mark is cleared so that no save question comes before the wizard.
  DocumentBuilder b(f.doc);
  b.Rule({20, 20, 300, 24});
  b.Rule({20, 40, 300, 44});
  f.doc.SetTitle("Something else");
  f.doc.ClearChanged();
  Trigger(*f.window, "ToolSelect");
  QVERIFY(f.design.ShowBoxes());
  f.Run([&](QWidget* d) {
    QCOMPARE(f.doc.AreaCount(), 3);
    // The bounds are left, top, right and bottom. The three areas share their side edges and stand
    // 10 apart: the title ends at 73 and the sub-title starts at 83, which ends at 105 with the
    // text starting at 115.
    QCOMPARE(f.A(1).Bounds(), (core::Rect{11, 15, 640, 73}));
    QCOMPARE(f.A(2).Bounds(), (core::Rect{11, 83, 640, 105}));
    QCOMPARE(f.A(3).Bounds(), (core::Rect{11, 115, 640, 215}));
    for (int n = 1; n <= 3; ++n) QVERIFY(f.A(n).IsRichText());
    QCOMPARE(f.Rich(1).Text(), std::string("Untitled Page"));
    QCOMPARE(f.Rich(1).Format(0).PointSize, 36);
    QCOMPARE(f.Rich(2).Text(), std::string("Sub-heading"));
    QCOMPARE(f.Rich(2).Format(0).PointSize, 13);
    QCOMPARE(f.Rich(3).Format(0).PointSize, 12);
    QCOMPARE(f.design.ToolKind(), uint8_t(core::KindText));
    QCOMPARE(f.design.ToolSubKind(), uint8_t(core::SubFormatted));
    QVERIFY(!f.design.ShowBoxes());
    QVERIFY(f.window->Command("ToolText")->isChecked());
    QVERIFY(f.windowState.Commands().Optimize);
    QCOMPARE(qobject_cast<Wizard*>(d)->Step(), 0);
    // The strip is back at its left end, in line with Step() being 0.
    QCOMPARE(Get<QScrollArea>(d, "Strip")->horizontalScrollBar()->value(), 0);
    Click(d, "CancelButt");
  });
  Trigger(*f.window, "PageWizard");
  QTRY_VERIFY(f.answers.Done());
  // An unchanged document is not asked about.
  QCOMPARE(f.answers.Seen().size(), size_t(1));
}

void PageWizardDialogTest::openingAChangedDocumentAsksToSaveFirst_data() {
  QTest::addColumn<bool>("save");
  QTest::newRow("Yes saves the old page") << true;
  QTest::newRow("No leaves the file as it was") << false;
}

void PageWizardDialogTest::openingAChangedDocumentAsksToSaveFirst() {
  QFETCH(bool, save);
  WizardFixture f;
  const std::string path = f.WriteDocument("old.cvd", 1);
  QVERIFY(f.window->LoadFile(path, false).outcome == core::LoadOutcome::Loaded);
  // The file holds one area and the open document now two, so the count read back tells the
  // answers apart: 2 after Yes, 1 after No.
  DocumentBuilder(f.doc).Rule({20, 80, 300, 84});
  QVERIFY(f.doc.DocumentChanged());
  f.answers.Push(DialogAnswerer::Click(save ? QMessageBox::Yes : QMessageBox::No));
  f.Run([&](QWidget* d) {
    QCOMPARE(f.doc.AreaCount(), 3);
    // The fresh page has let go of the old file's name and counts as untitled.
    QVERIFY(f.doc.DocumentFileName().empty());
    Click(d, "CancelButt");
  });
  Trigger(*f.window, "PageWizard");
  QTRY_VERIFY(f.answers.Done());
  // The first dialog seen must be the question, ahead of the wizard itself.
  QCOMPARE(f.answers.Seen().front().text, kAskToSave);
  // The file is read into a separate document because the window's own one now holds the wizard's
  // page.
  core::Document saved;
  core::NullStatusSink quiet;
  core::FileContext ctx{f.prompter, quiet, f.settings};
  ctx.programFolder = f.programFolder;
  QVERIFY(core::LoadDocument(saved, path, ctx, false).outcome == core::LoadOutcome::Loaded);
  QCOMPARE(saved.AreaCount(), save ? 2 : 1);
}

void PageWizardDialogTest::arrowsScrollTheStripAStepAtATime() {
  WizardFixture f;
  f.Run([&](QWidget* d) {
    auto* w = qobject_cast<Wizard*>(d);
    QScrollBar* bar = Get<QScrollArea>(d, "Strip")->horizontalScrollBar();
    QList<int> offsets;
    // Notes each position the bar passes through, so that a smooth scroll can be told from a
    // single jump.
    connect(bar, &QScrollBar::valueChanged, bar, [&offsets](int v) { offsets << v; });
    Click(d, "Next1");
    // The click returns while the strip is still moving. The rest of the scroll runs from the
    // event loop, which the QTRY macro keeps turning.
    QVERIFY(w->Scrolling());
    QTRY_VERIFY(!w->Scrolling());
    // A step's position is its number less one, times the step width: step 2 lies at one width and
    // step 9 at eight.
    QCOMPARE(bar->value(), Wizard::kStepWidth);
    QCOMPARE(w->Step(), 1);
    // The strip moved in growing steps, not at once.
    QVERIFY2(offsets.size() > 5, qPrintable(QString::number(offsets.size())));
    // The scroll starts with a move of one unit and its last value is exactly the edge of the next
    // step.
    QCOMPARE(offsets.first(), 1);
    QCOMPARE(offsets.last(), Wizard::kStepWidth);
    // The keyboard reaches the arrows too.
    auto* next = Get<QPushButton>(d, "Next2");
    next->setFocus();
    QTest::keyClick(next, Qt::Key_Space);
    QTRY_VERIFY(!w->Scrolling());
    QCOMPARE(w->Step(), 2);
    QCOMPARE(bar->value(), 2 * Wizard::kStepWidth);
    Click(d, "Prev3");
    QTRY_VERIFY(!w->Scrolling());
    QCOMPARE(bar->value(), Wizard::kStepWidth);
    // Reaching the title step shows the page's title as it is now.
    f.doc.SetTitle("Changed meanwhile");
    // Prev3 has left the strip at step 2, so this arrives at step 3 for a second time. The box has
    // to be filled on each arrival, not just on the first.
    GoTo(d, 3);
    QCOMPARE(Get<QLineEdit>(d, "TitleEdit")->text(), QString("Changed meanwhile"));
    GoTo(d, 9);
    QCOMPARE(bar->value(), 8 * Wizard::kStepWidth);
    Click(d, "CancelButt");
  });
  Trigger(*f.window, "PageWizard");
  QTRY_VERIFY(f.answers.Done());
}

void PageWizardDialogTest::titleStepsWriteTheTitleAndItsLook() {
  WizardFixture f;
  f.Run([&](QWidget* d) {
    GoTo(d, 3);
    auto* box = Get<QLineEdit>(d, "TitleEdit");
    QTest::mouseClick(box, Qt::LeftButton);
    // Selects the preset title so that the typing replaces it instead of adding to it.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, "My Home Page");
    // The title is kept twice, as the page's title and as the text of the title area. Both follow
    // the typing at once, without leaving the step.
    QCOMPARE(f.doc.Page().Title, std::string("My Home Page"));
    QCOMPARE(f.Rich(f.Areas().Title).Text(), std::string("My Home Page"));
    QVERIFY(f.doc.DocumentChanged());

    // Queued before the click, since the selector needs its answer as soon as it opens.
    f.answers.Push([](QWidget* s) { AnswerColourSelector(s, core::RGB(0x12, 0x34, 0x56)); });
    Click(d, "TitleBackButt");
    // The area keeps the nearest solid colour to the one picked, so the expected value goes
    // through the same function.
    QTRY_COMPARE(f.A(f.Areas().Title).BackColor, util::NearestSolidColour(core::RGB(0x12, 0x34, 0x56)));

    GoTo(d, 4);
    Click(d, "TitleCenter");
    Click(d, "TitleBold");
    Click(d, "TitleItalic");
    f.answers.Push([](QWidget* s) { AnswerColourSelector(s, core::RGB(200, 0, 0)); });
    Click(d, "TitleColorButt");
    QTRY_COMPARE(f.Rich(f.Areas().Title).Format(0).TextColor, core::RGB(200, 0, 0));
    Click(d, "TitleItalic");  // off again
    const text::RichText t = f.Rich(f.Areas().Title);
    QCOMPARE(t.Text(), std::string("My Home Page"));
    QCOMPARE(t.Paragraph(0).Alignment, uint8_t(text::AlignCenter));
    // Goes through every character, because a format applied to part of the text would still look
    // right at position 0.
    for (int i = 0; i < t.Length(); ++i) {
      QCOMPARE(t.Format(i).Style, uint8_t(text::StyleBold));
      QCOMPARE(t.Format(i).TextColor, core::RGB(200, 0, 0));
      QCOMPARE(t.Format(i).PointSize, 36);
    }
    // The sub-title's text box and its steps change the sub-title only.
    GoTo(d, 5);
    auto* sub = Get<QLineEdit>(d, "SubEdit");
    QTest::mouseClick(sub, Qt::LeftButton);
    QTest::keyClick(sub, Qt::Key_End);
    QTest::keyClicks(sub, " one");
    // End put the caret behind the preset text, so the typing was added to it.
    QCOMPARE(f.Rich(f.Areas().SubTitle).Text(), std::string("Sub-heading one"));
    GoTo(d, 6);
    Click(d, "SubRight");
    Click(d, "SubUnderline");
    const text::RichText s = f.Rich(f.Areas().SubTitle);
    QCOMPARE(s.Paragraph(0).Alignment, uint8_t(text::AlignRight));
    // The style is underline and nothing else: the bold given to the title has not reached the
    // sub-title.
    QCOMPARE(s.Format(0).Style, uint8_t(text::StyleUnderline));
    QCOMPARE(f.Rich(f.Areas().Title).Paragraph(0).Alignment, uint8_t(text::AlignCenter));
    Click(d, "CancelButt");
  });
  Trigger(*f.window, "PageWizard");
  QTRY_VERIFY(f.answers.Done());
  QVERIFY(f.answers.Unexpected().empty());
}

void PageWizardDialogTest::titleBoxRefusesACharacterThePageCannotHold() {
  WizardFixture f;
  f.Run([&](QWidget* d) {
    GoTo(d, 3);
    auto* box = Get<QLineEdit>(d, "TitleEdit");
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, "Caf");
    f.answers.Push(DialogAnswerer::Click(QMessageBox::Ok));
    // The page holds its text in single bytes and has no place for U+0101. The character brings up
    // one message box, and the box, the page title and the title area all stay at "Caf".
    QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(QChar(0x0101)), Qt::NoModifier);
    QTRY_VERIFY(f.answers.Done());
    QCOMPARE(box->text(), QString("Caf"));
    QCOMPARE(f.doc.Page().Title, std::string("Caf"));
    QCOMPARE(f.Rich(f.Areas().Title).Text(), std::string("Caf"));
    QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(QChar(0x00E9)), Qt::NoModifier);
    // U+00E9 does have a place and is stored as the one byte E9, so a character is not refused
    // merely for lying outside ASCII.
    QCOMPARE(f.doc.Page().Title, std::string("Caf\xE9"));
    Click(d, "CancelButt");
  });
  Trigger(*f.window, "PageWizard");
  QTRY_VERIFY(f.answers.Done());
  QVERIFY(f.answers.Unexpected().empty());
}

void PageWizardDialogTest::subTitleTransparencyLeavesTheTitleAlone() {
  WizardFixture f;
  f.Run([&](QWidget* d) {
    GoTo(d, 5);
    Click(d, "SubTransparent");
    // On a text area this flag stands for transparency; on a rule the same field holds the 3-D
    // shading.
    QCOMPARE(f.A(f.Areas().SubTitle).KindFlag1, uint8_t(1));
    QCOMPARE(f.A(f.Areas().Title).KindFlag1, uint8_t(0));
    // The canvas need not have the picture ready when the click returns, so this check waits for
    // it.
    QTRY_VERIFY(f.canvas->HasTransparentPicture(f.Areas().SubTitle));
    QVERIFY(!f.canvas->HasTransparentPicture(f.Areas().Title));
    Click(d, "SubTransparent");
    QCOMPARE(f.A(f.Areas().SubTitle).KindFlag1, uint8_t(0));
    Click(d, "CancelButt");
  });
  Trigger(*f.window, "PageWizard");
  QTRY_VERIFY(f.answers.Done());
}

// A full-width rule has the same side edges as the text areas, 11 and 640. A short one runs from
// 160 to 480, which is 320 long with 160 left over on each side of a width of 640.
void PageWizardDialogTest::ruleStepAddsAndRemovesTheRule_data() {
  QTest::addColumn<bool>("fullWidth");
  QTest::addColumn<bool>("shading");
  QTest::addColumn<int>("left");
  QTest::addColumn<int>("right");
  QTest::newRow("full width, shaded") << true << true << 11 << 640;
  QTest::newRow("short, shaded") << false << true << 160 << 480;
  QTest::newRow("short, flat") << false << false << 160 << 480;
}

void PageWizardDialogTest::ruleStepAddsAndRemovesTheRule() {
  QFETCH(bool, fullWidth);
  QFETCH(bool, shading);
  QFETCH(int, left);
  QFETCH(int, right);
  WizardFixture f;
  f.Run([&](QWidget* d) {
    GoTo(d, 7);
    Click(d, "RuleYes");
    QVERIFY(Get<QCheckBox>(d, "RuleFullWidth")->isEnabled());
    // Both options start checked, so a click is needed just in the rows that want one off.
    if (!fullWidth) Click(d, "RuleFullWidth");
    if (!shading) Click(d, "Rule3D");
    QCOMPARE(f.doc.AreaCount(), 4);
    const core::area& rule = f.A(f.Areas().Rule);
    QCOMPARE(rule.Kind, uint8_t(core::KindRule));
    // The rule starts 5 below the sub-title, which ends at 105, and is 3 high.
    QCOMPARE(rule.Bounds(), (core::Rect{left, 110, right, 113}));
    QCOMPARE(rule.KindFlag1, uint8_t(shading ? 1 : 0));
    // The rule moves the text down by 20, from 115 to 135, and the height of 100 stays. Taking the
    // rule away must bring back the first position exactly, or repeated clicks would make the page
    // drift.
    QCOMPARE(f.A(f.Areas().Text).Bounds(), (core::Rect{11, 135, 640, 235}));
    Click(d, "RuleYes");
    QCOMPARE(f.doc.AreaCount(), 3);
    QCOMPARE(f.A(f.Areas().Text).Bounds(), (core::Rect{11, 115, 640, 215}));
    QVERIFY(!Get<QCheckBox>(d, "RuleFullWidth")->isEnabled());
    Click(d, "CancelButt");
  });
  Trigger(*f.window, "PageWizard");
  QTRY_VERIFY(f.answers.Done());
}

void PageWizardDialogTest::imageStepPlacesFitsAndRemovesTheImage() {
  WizardFixture f;
  const std::string picture = WritePicture(f.Work("wide.bmp"), 400, 100);
  f.Run([&](QWidget* d) {
    GoTo(d, 8);
    Click(d, "ImageYes");
    QVERIFY(Get<QAbstractButton>(d, "ImageBrowseButt")->isEnabled());
    QCOMPARE(f.doc.AreaCount(), 4);
    const int n = f.Areas().Image;
    QCOMPARE(f.A(n).Kind, uint8_t(core::KindImage));
    // Until a picture is chosen the image is a square of 200, centred with 220 on each side of a
    // width of 640. The text follows 15 below it, at 335, and is now 200 high instead of 100.
    QCOMPARE(f.A(n).Bounds(), (core::Rect{220, 120, 420, 320}));
    // 2 goes with the preset Center button; after ImageRight the value is 1.
    QCOMPARE(f.A(n).PageAlign, uint8_t(2));
    QCOMPARE(f.A(f.Areas().Text).Bounds(), (core::Rect{11, 335, 640, 535}));

    f.answers.Push(DialogAnswerer::ChooseFile(picture));
    Click(d, "ImageBrowseButt");
    QTRY_COMPARE(design::ImageFileOf(f.A(f.Areas().Image).Payload), picture);
    const core::area& image = f.A(f.Areas().Image);
    QCOMPARE(image.Top, 120);
    // The picture is 400 by 100, so fitted to a width of 200 it comes out about 50 high. The
    // limits here and on the right edge leave a little room for rounding.
    QVERIFY2(image.Height() < 60, qPrintable(QString::number(image.Height())));
    QVERIFY(image.Left >= 220 && image.Right <= 421);
    QCOMPARE(f.A(f.Areas().Text).Top, image.Bottom + 15);
    QVERIFY(f.canvas->HasPicture(f.Areas().Image));

    Click(d, "ImageRight");
    // An image 200 wide that ends at 640 starts at 440.
    QVERIFY(f.A(f.Areas().Image).Left >= 440);
    QCOMPARE(f.A(f.Areas().Image).PageAlign, uint8_t(1));
    // A rule pushes the image and the text down.
    GoTo(d, 7);
    Click(d, "RuleYes");
    // The image drops by the same 20 that a rule adds to the text, from 120 to 140, and the text
    // stays 15 below the image.
    QCOMPARE(f.A(f.Areas().Image).Top, 140);
    QCOMPARE(f.A(f.Areas().Text).Top, f.A(f.Areas().Image).Bottom + 15);
    GoTo(d, 8);
    Click(d, "ImageYes");
    // The number falls back to 0 with the image gone. Four areas are left because the rule is
    // still there, and the text returns to 135, its place under a rule, with its height of 100.
    QCOMPARE(f.Areas().Image, 0);
    QCOMPARE(f.doc.AreaCount(), 4);
    QCOMPARE(f.A(f.Areas().Text).Bounds(), (core::Rect{11, 135, 640, 235}));
    QVERIFY(!Get<QAbstractButton>(d, "ImageBrowseButt")->isEnabled());
    Click(d, "CancelButt");
  });
  Trigger(*f.window, "PageWizard");
  QTRY_VERIFY(f.answers.Done());
  QVERIFY(f.answers.Unexpected().empty());
}

void PageWizardDialogTest::colourStepsUseThePageCommands() {
  WizardFixture f;
  const std::string tile = WritePicture(f.Work("tile.bmp"), 16, 16);
  f.Run([&](QWidget* d) {
    // One click leads to two dialogs, the colour selector and then the question about the areas,
    // so both answers are queued in that order.
    f.answers.Push([](QWidget* s) { AnswerColourSelector(s, core::RGB(255, 255, 204)); });
    f.answers.Push(DialogAnswerer::Click(QMessageBox::Yes));  // every area takes the colour
    Click(d, "PageColorButt");
    QTRY_COMPARE(f.doc.Page().BackgroundColor, core::RGB(255, 255, 204));
    // The page colour can already be set while the question is still open, so the areas are looked
    // at after both answers have been used.
    QTRY_VERIFY(f.answers.Done());
    for (int n = 1; n <= 3; ++n) QCOMPARE(f.A(n).BackColor, core::RGB(255, 255, 204));
    QVERIFY(Get<QPushButton>(d, "PageColorButt")->styleSheet().contains("#ffffcc"));
    // The text box takes the page's background, so the text is edited on the colour it will stand
    // on.
    QCOMPARE(Get<QTextEdit>(d, "TextBox")->palette().color(QPalette::Base), QColor(255, 255, 204));

    f.answers.Push(DialogAnswerer::ChooseFile(tile));
    Click(d, "BgBrowseButt");
    QTRY_VERIFY(!f.doc.Page().BackgroundImage.empty());
    QVERIFY(Get<QPushButton>(d, "BgClearButt")->isEnabled());
    Click(d, "BgClearButt");
    QVERIFY(f.doc.Page().BackgroundImage.empty());
    // Clear is disabled again together with the image it would remove.
    QVERIFY(!Get<QPushButton>(d, "BgClearButt")->isEnabled());

    GoTo(d, 2);
    f.answers.Push([](QWidget* s) { AnswerColourSelector(s, core::RGB(0, 102, 0)); });
    Click(d, "TextColorButt");
    QTRY_COMPARE(f.doc.Page().TextColor, core::RGB(0, 102, 0));
    QVERIFY(Get<QPushButton>(d, "TextColorButt")->styleSheet().contains("#006600"));
    // The text box's text, and so the text area, take the new default colour.
    QTRY_COMPARE(f.Rich(f.Areas().Text).Format(0).TextColor, core::RGB(0, 102, 0));
    f.answers.Push([](QWidget* s) { AnswerColourSelector(s, core::RGB(153, 0, 153)); });
    Click(d, "LinkColorButt");
    QTRY_COMPARE(f.doc.Page().LinkColor, core::RGB(153, 0, 153));
    Click(d, "CancelButt");
  });
  Trigger(*f.window, "PageWizard");
  QTRY_VERIFY(f.answers.Done());
  QVERIFY(f.answers.Unexpected().empty());
}

void PageWizardDialogTest::textBoxGoesToTheTextAreaThroughTheClipboard() {
  WizardFixture f;
  f.Run([&](QWidget* d) {
    GoTo(d, 9);
    auto* box = Get<QTextEdit>(d, "TextBox");
    // A QTextEdit is a scroll area and receives the mouse through its viewport, while keys go to
    // the box itself.
    QTest::mouseClick(box->viewport(), Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(box, " More to say.");
    text::RichText t = f.Rich(f.Areas().Text);
    QVERIFY(t.Text().ends_with("later. More to say."));
    for (int i = 0; i < t.Length(); ++i) QCOMPARE(t.Format(i).PointSize, 12);
    // The text reaches its area by way of the clipboard and is still there afterwards, in place of
    // whatever was copied before.
    QVERIFY(QApplication::clipboard()->text().endsWith("later. More to say."));
    // The buttons act on the selection: the whole text bold and centred, then coloured.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    Click(d, "TextBold");
    Click(d, "TextCenter");
    QVERIFY(Get<QToolButton>(d, "TextBold")->isChecked());
    f.answers.Push([](QWidget* s) { AnswerColourSelector(s, core::RGB(0x12, 0x34, 0x56)); });
    Click(d, "TextColorTool");
    QTRY_COMPARE(f.Rich(f.Areas().Text).Format(0).TextColor, util::NearestSolidColour(core::RGB(0x12, 0x34, 0x56)));
    t = f.Rich(f.Areas().Text);
    // Bold is looked for on the visible characters; the line-break characters between paragraphs
    // are left out of the check.
    for (int i = 0; i < t.Length(); ++i)
      if (t.Text()[static_cast<size_t>(i)] != '\r' && t.Text()[static_cast<size_t>(i)] != '\n')
        QVERIFY2((t.Format(i).Style & text::StyleBold) != 0, qPrintable(QString::number(i)));
    for (int p = 0; p < t.ParagraphCount(); ++p) QCOMPARE(t.Paragraph(p).Alignment, uint8_t(text::AlignCenter));
    // The buttons follow the caret.
    QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    Click(d, "TextBold");
    // The whole text was bold, so pressing Bold with all of it selected took the weight off. The
    // right arrow then drops the selection, and the button has to show the format at the caret.
    QTest::keyClick(box, Qt::Key_Right);
    QVERIFY(!Get<QToolButton>(d, "TextBold")->isChecked());
    QCOMPARE(f.Rich(f.Areas().Text).Format(0).Style & text::StyleBold, 0);
    Click(d, "CancelButt");
  });
  Trigger(*f.window, "PageWizard");
  QTRY_VERIFY(f.answers.Done());
}

void PageWizardDialogTest::finishGeneratesAndPreviewsThePage() {
  WizardFixture f;
  // The browser is a script that writes its arguments to this file. The page's address takes the
  // place of %1 in the editor setting, so the record shows both that a preview ran and what it was
  // given.
  const std::string record = f.Work("browser.txt");
  const std::string browser = RecordingScript(f.dir.File("browser"), record);
  (void)f.settings.SetEditor(".htm", browser + " %1");
  QStringList titles;
  f.Run([&](QWidget* d) {
    // The wizard reports its progress in the window title, which changes too briefly to be read
    // afterwards, so the spy collects each new title. The event arrives after the title has been
    // set, and returning false lets the dialog handle it as usual. As a child of the dialog, the
    // spy is deleted with it.
    struct TitleSpy : QObject {
      QStringList* titles;
      bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::WindowTitleChange) *titles << static_cast<QWidget*>(o)->windowTitle();
        return false;
      }
    };
    auto* spy = new TitleSpy;
    spy->titles = &titles;
    spy->setParent(d);
    d->installEventFilter(spy);
    GoTo(d, 3);
    auto* box = Get<QLineEdit>(d, "TitleEdit");
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, "Wizard Page");
    f.answers.Push(DialogAnswerer::ChooseFile(f.Work("wizard.cvd")));  // the untitled page is named first
    Click(d, "FinishButt");
  });
  Trigger(*f.window, "PageWizard");
  QTRY_VERIFY(f.answers.Done());
  QVERIFY(!f.wizard->isVisible());
  QCOMPARE(f.doc.DocumentFileName(), f.Work("wizard.cvd"));
  // The HTML is written next to the document under the same base name: wizard.cvd gives
  // wizard.htm.
  const auto page = core::ReadFile(f.Work("wizard.htm"));
  QVERIFY(page);
  QVERIFY(page->find("Wizard Page") != std::string::npos);
  QVERIFY(page->find("Sub-heading") != std::string::npos);
  QVERIFY(page->find("A brief description") != std::string::npos);
  QVERIFY2(titles.contains("Generating HTML ...") && titles.contains("Preview in browser..."), qPrintable(titles.join("|")));
  QVERIFY(titles.indexOf("Generating HTML ...") < titles.indexOf("Preview in browser..."));
  // The wizard's own title is back at the end, ready for the next opening.
  QCOMPARE(titles.last(), QString("Basic Page Wizard"));
  // The browser is a separate process, so its record may appear after the wizard has closed.
  QTRY_VERIFY(QFile::exists(QString::fromLocal8Bit(record)));
  const QStringList args = ReadLines(record);
  QVERIFY(!args.isEmpty());
  // The page is handed over as a fully encoded file address, not as a plain path.
  QCOMPARE(args.first(), QUrl::fromLocalFile(QString::fromLocal8Bit(f.Work("wizard.htm"))).toString(QUrl::FullyEncoded));
  // The text areas are marked for a fresh analysis.
  for (const int n : {1, 2, 3}) QVERIFY(f.doc.Area(n).IsRichText());
}

void PageWizardDialogTest::finishWithoutANameNeitherWritesNorPreviews() {
  WizardFixture f;
  const std::string record = f.Work("browser.txt");
  (void)f.settings.SetEditor(".htm", RecordingScript(f.dir.File("browser"), record) + " %1");
  f.Run([&](QWidget* d) {
    // Refusing a name stops the generating and the preview, but the wizard still closes and its
    // three areas stay on the page.
    f.answers.Push(DialogAnswerer::Cancel());  // no name for the page
    Click(d, "FinishButt");
  });
  Trigger(*f.window, "PageWizard");
  QTRY_VERIFY(f.answers.Done());
  QTRY_VERIFY(!f.wizard->isVisible());
  QCOMPARE(f.doc.AreaCount(), 3);
  QVERIFY(f.doc.DocumentFileName().empty());
  // Gives a browser started by mistake time to write its record; checking at once could miss it.
  QTest::qWait(200);
  QVERIFY(!QFile::exists(QString::fromLocal8Bit(record)));
  QVERIFY(f.answers.Unexpected().empty());
}

void PageWizardDialogTest::cancelKeepsThePageUnsavedAndNotGenerated_data() {
  QTest::addColumn<bool>("escape");
  QTest::newRow("Cancel") << false;
  QTest::newRow("Escape") << true;
}

void PageWizardDialogTest::cancelKeepsThePageUnsavedAndNotGenerated() {
  QFETCH(bool, escape);
  WizardFixture f;
  const std::string record = f.Work("browser.txt");
  (void)f.settings.SetEditor(".htm", RecordingScript(f.dir.File("browser"), record) + " %1");
  f.Run([&](QWidget* d) {
    GoTo(d, 7);
    Click(d, "RuleYes");
    // Clears the marks so that the checks at the end see what closing the wizard sets. The three
    // text areas must be stale again, while the rule, the fourth area, must stay as it is.
    for (int n = 1; n <= f.doc.AreaCount(); ++n) f.doc.Runtime(n).FormatStale = false;
    // QDialog turns Escape into a reject, so both rows must leave the page in the same state.
    if (escape) QTest::keyClick(d, Qt::Key_Escape);
    else Click(d, "CancelButt");
  });
  Trigger(*f.window, "PageWizard");
  QTRY_VERIFY(f.answers.Done());
  QVERIFY(!f.wizard->isVisible());
  QCOMPARE(f.doc.AreaCount(), 4);
  QVERIFY(f.doc.DocumentFileName().empty());
  QVERIFY(f.doc.DocumentChanged());
  for (const int n : {1, 2, 3}) QVERIFY(f.doc.Runtime(n).FormatStale);
  QVERIFY(!f.doc.Runtime(4).FormatStale);
  QTest::qWait(200);
  QVERIFY(!QFile::exists(QString::fromLocal8Bit(record)));
  // Neither a document nor an HTML page may have appeared in the work folder, whatever its name.
  for (const auto& entry : std::filesystem::directory_iterator(f.dir.File("work")))
    QVERIFY2(entry.path().extension() != ".htm" && entry.path().extension() != ".cvd", entry.path().c_str());
}

void PageWizardDialogTest::screenshots() {
  WizardFixture f;
  const std::string picture = WritePicture(f.Work("wide.bmp"), 400, 100);
  const QString out = QString::fromLocal8Bit(qgetenv("CORVINA_TEST_TMP"));
  // Succeeds as well when the folder is already there.
  QDir().mkpath(out);
  f.Run([&](QWidget* d) {
    d->grab().save(out + "/wizard-step1.png");
    GoTo(d, 3);
    d->grab().save(out + "/wizard-step3.png");
    // Half-way between two steps, both show on the strip.
    Click(d, "Next3");
    // Step 3 lies at two step widths, so 100 further on part of step 4 is already in view. The
    // wait ends while the strip is still moving, and the picture has to be taken before it comes
    // to rest.
    QTRY_VERIFY(Get<QScrollArea>(d, "Strip")->horizontalScrollBar()->value() > 2 * Wizard::kStepWidth + 100);
    d->grab().save(out + "/wizard-moving.png");
    QTRY_VERIFY(!qobject_cast<Wizard*>(d)->Scrolling());
    Click(d, "TitleCenter");
    Click(d, "TitleBold");
    d->grab().save(out + "/wizard-step4.png");
    GoTo(d, 7);
    Click(d, "RuleYes");
    d->grab().save(out + "/wizard-step7.png");
    GoTo(d, 8);
    Click(d, "ImageYes");
    f.answers.Push(DialogAnswerer::ChooseFile(picture));
    Click(d, "ImageBrowseButt");
    // The step is pictured after the canvas has the image, so that the picture shows the finished
    // state.
    QTRY_VERIFY(f.canvas->HasPicture(f.Areas().Image));
    d->grab().save(out + "/wizard-step8.png");
    GoTo(d, 9);
    d->grab().save(out + "/wizard-step9.png");
    f.window->grab().save(out + "/wizard-page.png");
    QVERIFY(!d->grab().isNull());
    Click(d, "CancelButt");
  });
  Trigger(*f.window, "PageWizard");
  QTRY_VERIFY(f.answers.Done());
}

// QTEST_MAIN creates the QApplication that widgets need before it runs the slots. The .moc include
// below belongs to it: a Q_OBJECT class defined in a source file needs its generated code in that
// same file.
QTEST_MAIN(PageWizardDialogTest)
#include "PageWizardDialogTest.moc"
