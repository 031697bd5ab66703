// The canvas's context menu with real right-clicks, clicks on its items and the dialogs
// answered with real keys and clicks.

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "design/Arrangement.h"
#include "design/ui/ContextMenu.h"
#include "design/ui/TextToImageDialog.h"
#include "platform/QtColors.h"
#include "core/FileIO.h"
#include "images/Gif.h"
#include "images/TextToImage.h"
#include <QCheckBox>
#include <QSlider>
#include "tests/design/ui/CanvasFixture.h"
#include "tests/design/ui/MenuAnswers.h"
#include "tests/util/ui/ColourSelectorAnswers.h"
#include "tests/util/ui/ModalAnswers.h"
#include "util/ui/ColorSelector.h"

using namespace corvina;
using corvina::testing::CanvasFixture;
using corvina::testing::ChooseInMenu;

namespace {

/// Whether the first image of GIF bytes is interlaced (its descriptor's flag 0x40).
bool GifInterlaced(const std::string& g) {
  // The header and screen descriptor take 13 bytes, so the first block starts there unless a
  // global colour table comes first.
  size_t at = 13;
  if (g.size() < 13) return false;
  // The top bit of byte 10 says a colour table follows, and the low three bits give its size. With
  // low bits 1 it is 3 << 2 = 12 bytes, four colours of three bytes; with 7 it is 768.
  if (static_cast<uint8_t>(g[10]) & 0x80) at += 3u << ((static_cast<uint8_t>(g[10]) & 7) + 1);
  while (at < g.size()) {
    const auto tag = static_cast<uint8_t>(g[at]);
    // In an image descriptor the flags come after the tag and four two-byte values, hence offset
    // 9. Only the first image is looked at.
    if (tag == 0x2C) return at + 9 < g.size() && (static_cast<uint8_t>(g[at + 9]) & 0x40) != 0;
    // Any tag other than an extension ends the search with false, as does data that is cut short.
    if (tag != 0x21 || at + 2 >= g.size()) return false;
    at += 2;  // extension introducer and label, then its sub-blocks
    while (at < g.size() && g[at] != 0) at += 1 + static_cast<uint8_t>(g[at]);
    // Steps over the zero byte that closes the chain of sub-blocks.
    ++at;
  }
  return false;
}

/// Clicks a radio button on its indicator, where a click always lands on it.
void ClickRadio(QRadioButton* radio) {
  // A failed QVERIFY leaves only this helper: the failure is recorded, but the calling code
  // carries on.
  QVERIFY(radio);
  QStyleOptionButton option;
  option.initFrom(radio);
  const QRect indicator = radio->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, radio);
  QTest::mouseClick(radio, Qt::LeftButton, {}, indicator.center());
  QVERIFY(radio->isChecked());
}

/// Waits for the top menu, reads its visible items and captions, and closes it with Escape.
void ReadMenu(std::shared_ptr<QStringList> seen, std::shared_ptr<QStringList> captions) {
  // Call this before the right-click. The tests read the lists as soon as RightClick returns, so
  // the timer has to fire while the menu is still open. The lists are shared pointers because this
  // function returns long before the timer's lambda fills them.
  auto* timer = new QTimer;
  timer->setInterval(10);
  auto ticks = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [=] {
    // After 500 ticks of 10 ms, about five seconds, it gives up; the lists then stay empty and the
    // test's own comparison fails. The timer has no parent, so each way out must delete it.
    if (++*ticks > 500) {
      timer->stop();
      timer->deleteLater();
      return;
    }
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    // Stopped before the key is sent, so that no further tick can read the menu a second time.
    timer->stop();
    timer->deleteLater();
    for (QAction* a : menu->actions()) {
      // Skipping hidden actions makes the lists show what a user would see, which is how tests
      // tell that an item is not offered.
      if (!a->isVisible() || a->isSeparator()) continue;
      *seen << a->objectName();
      *captions << a->text();
    }
    QTest::keyClick(menu, Qt::Key_Escape);
  });
  timer->start();
}

// Adds the real context menu to the canvas fixture. The canvas gets a new set of hooks whose
// contextMenu opens this menu instead of recording the point, and the menu's own hooks record
// commands, cards, source views and conversions. A test thus sees either a changed document or an
// entry in one of these lists.
struct MenuFixture : CanvasFixture {
  std::unique_ptr<design::ui::ContextMenu> menu;
  QStringList pageCommands;
  std::vector<int> forcedCards;
  std::vector<int> sources;
  std::vector<int> conversions;
  // Handed back by the form details hook when it is called, so set it before choosing the item.
  // Left empty, it stands for a dialog that gave no answer.
  std::optional<std::string> formAnswer;

  // When true, the convertToImage hook is left unset and the menu item runs the real conversion
  // dialog; when false, the area number only goes into the conversions list.
  bool builtInConversion = false;
  explicit MenuFixture(bool withFormDetails = false, bool conversion = false) : builtInConversion(conversion) {
    doc.SetPageWidth(1024);
    menu = std::make_unique<design::ui::ContextMenu>(*canvas, design, settings, prompter);
    design::ui::CanvasHooks hooks;
    hooks.grid = [this] { return grid; };
    hooks.status = [this](const QString& s) { statuses << s; };
    hooks.card = [this](int n) { cards.push_back(n); };
    hooks.contextMenu = [this](QPoint p) { menu->Open(p); };
    // Without this hook the menu does not offer "ToolOptions" on a form area;
    // FormDetailsHiddenUntilADialogIsWired checks both cases.
    if (withFormDetails) hooks.formDetails = [this](const std::string&) { return formAnswer; };
    canvas->SetHooks(std::move(hooks));
    design::ui::ContextMenuHooks m;
    m.pageCommand = [this](const char* name) { pageCommands << name; };
    m.pickColour = [this](core::Color c) { return util::ui::PickColour(canvas, c); };
    m.viewSource = [this](int n) { sources.push_back(n); };
    if (!builtInConversion) m.convertToImage = [this](int n) { conversions.push_back(n); };
    m.forcedCard = [this](int n) { forcedCards.push_back(n); };
    menu->SetHooks(std::move(m));
  }
  // Destroys the menu while the lists its hooks write to, and the canvas it refers to, still
  // exist.
  ~MenuFixture() { menu.reset(); }

  void RightClick(QPoint p) {
    Press(p, {}, Qt::RightButton);
    Release(p, {}, Qt::RightButton);
  }
  /// Right-clicks at `p` and chooses the item at the end of `path`.
  void Choose(QPoint p, QStringList path) {
    // The answer is set up first because the right-click does not return until the menu has been
    // dealt with. Afterwards pending events are run, so that the test checks a settled state.
    ChooseInMenu(path);
    RightClick(p);
    QApplication::processEvents();
  }
};

}  // namespace

// Each test builds its own MenuFixture, so no document, selection or recorded call carries over.
// Opening a menu or dialog holds up the test's own code, so whatever answers it (a timer,
// WhenModal, a queued prompter answer or file name) is put in place before the right-click, and
// the checks on the document follow after it.
class ContextMenuTest : public QObject {
  Q_OBJECT
 private slots:
  void FreePageOffersThePageCommands() {
    MenuFixture f;
    f.b.Text({100, 100, 200, 150});
    auto seen = std::make_shared<QStringList>();
    auto captions = std::make_shared<QStringList>();
    ReadMenu(seen, captions);
    // The point lies outside the area, which ends at (200,150), so the menu is the one for the
    // page. The comparison below covers the order of the items as well as their presence.
    f.RightClick({400, 400});
    QCOMPARE(*seen, (QStringList{"DocumentTitle1", "MetaInformation1", "TextColors1", "BackgroundImage1", "Howto1"}));
  }

  void ImageItemsAndCaptions() {
    MenuFixture f;
    f.b.Image({100, 100, 200, 150}, "/pictures/logo.gif|logo");
    auto seen = std::make_shared<QStringList>();
    auto captions = std::make_shared<QStringList>();
    ReadMenu(seen, captions);
    f.RightClick({150, 120});
    // The caption shows the last part of the path "/pictures/logo.gif", not the alternative text
    // "logo".
    QVERIFY(captions->contains("&Delete this Image [logo.gif]"));
    QCOMPARE(*seen, (QStringList{"Border1", "Del", "AligntoLeft1", "AligntoCenter1", "AligntoRight1", "Replicate1",
                                 "ViewHTMLSource1", "Howto1"}));
    // Nothing was selected beforehand: the right-click itself selected the area under the pointer.
    QCOMPARE(f.Selected(), std::vector<int>{1});
  }

  void TwoTextAreasGroupCaptions() {
    MenuFixture f;
    f.b.Text({100, 100, 200, 150});
    f.b.Text({300, 100, 400, 150});
    f.design.SetSelected(1, true);
    f.design.SetSelected(2, true);
    auto seen = std::make_shared<QStringList>();
    auto captions = std::make_shared<QStringList>();
    ReadMenu(seen, captions);
    // The click lands on one member of the selection and the group survives it, so the captions
    // speak of the group. Conversion to an image is not offered for two areas.
    f.RightClick({150, 120});
    QVERIFY(captions->contains("This text group's background color"));
    QVERIFY(captions->contains("Toggle transparency of selected text areas."));
    QVERIFY(captions->contains("&Delete this group."));
    QVERIFY(seen->contains("GroupAlign1"));
    QVERIFY(!seen->contains("Converttoimage1"));
  }

  void HoveringAnItemShowsItsHint() {
    MenuFixture f;
    f.b.Text({100, 100, 200, 150});
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      timer->stop();
      timer->deleteLater();
      // Making the action active stands in for moving the pointer over it. The hint is looked for
      // among all recorded messages, so a later message that replaces it does no harm.
      for (QAction* a : menu->actions())
        if (a->objectName() == "Converttoimage1") menu->setActiveAction(a);
      QTest::keyClick(menu, Qt::Key_Escape);
    });
    timer->start();
    f.RightClick({150, 120});
    QVERIFY(f.statuses.contains("Convert the current text area to an image."));
  }

  void DeleteWithoutConfirmation() {
    MenuFixture f;
    // With confirmation off, the deletion must go through without a single prompter request.
    QVERIFY(f.settings.SetConfirmDel(false));
    f.b.Text({100, 100, 200, 150});
    f.b.Rule({300, 100, 400, 150});
    f.Choose({350, 120}, {"Del"});
    QCOMPARE(f.doc.AreaCount(), 1);
    QVERIFY(f.prompter.Requests().empty());
  }

  void DeleteGroupAsks() {
    MenuFixture f;
    f.b.Text({100, 100, 200, 150});
    f.b.Rule({300, 100, 400, 150});
    f.design.SetSelected(1, true);
    f.design.SetSelected(2, true);
    // One queued answer is enough: deleting the two areas asks a single question, which the count
    // of requests confirms.
    f.prompter.QueueAnswer(core::Answer::Yes);
    f.Choose({350, 120}, {"Del"});
    QCOMPARE(f.doc.AreaCount(), 0);
    QCOMPARE(f.prompter.Requests().size(), size_t{1});
  }

  void AlignCenterAndUndo() {
    MenuFixture f;
    f.b.Rule({20, 100, 121, 150});
    // The rule is 121 - 20 = 101 across before the command and 51 + 51 = 102 after it, so centring
    // can move the two edges by different amounts.
    f.Choose({60, 120}, {"AligntoCenter1"});
    // The canvas is at least as wide as the view; c = (101 + 1) / 2 = 51 either side of its middle.
    const int middle = f.canvas->width() / 2;
    QCOMPARE(f.doc.Area(1).Left, middle - 51);
    QCOMPARE(f.doc.Area(1).Right, middle + 51);
    QCOMPARE(f.doc.Area(1).PageAlign, uint8_t{2});
    QCOMPARE(QString::fromStdString(f.doc.UndoCaption()), QString("Undo Align to Center"));
    f.doc.Undo();
    QCOMPARE(f.doc.Area(1).Left, 20);
  }

  void AlignRefusedShowsNoSpace() {
    MenuFixture f;
    // This rule already stands at 9, the left edge that the command aligns to, and at the same
    // height as the second one. Aligning the second rule would make them overlap, so it must stay
    // at 200 and the status line says why.
    f.b.Rule({9, 100, 40, 150});
    f.b.Rule({200, 100, 260, 150});
    f.Choose({230, 120}, {"AligntoLeft1"});
    QCOMPARE(f.doc.Area(2).Left, 200);
    QVERIFY(f.StatusSeen(design::kNoSpace));
  }

  void GroupAlignToTheTopMostEdge() {
    MenuFixture f;
    f.b.Rule({100, 100, 150, 150});
    f.b.Rule({300, 200, 350, 250});
    f.design.SetSelected(1, true);
    f.design.SetSelected(2, true);
    // The path goes through a submenu and then to its item. The top edges are 100 and 200, so the
    // second rule moves up to 100; the two are apart horizontally and do not collide there.
    f.Choose({120, 120}, {"GroupAlign1", "GroupAlign3"});
    QCOMPARE(f.doc.Area(2).Top, 100);
    QCOMPARE(QString::fromStdString(f.doc.UndoCaption()), QString("Undo Align to Top"));
  }

  void SpecialEffectsThickBorderAndShadow() {
    MenuFixture f;
    f.b.Text({100, 100, 200, 150});
    // The area starts with the flag that the transparency command sets. Applying an effect must
    // clear it and tell the user so, which the last two checks cover.
    f.doc.ModifyArea(1, [](core::area& a) { a.KindFlag1 = 1; });
    corvina::testing::WhenModal([](QWidget* dialog) {
      QCOMPARE(dialog->windowTitle(), QString("Special Effects"));
      ClickRadio(dialog->findChild<QRadioButton*>("EffectBorderShadow"));
      ClickRadio(dialog->findChild<QRadioButton*>("Thick"));
      QTest::mouseClick(dialog->findChild<QPushButton*>("OkButt"), Qt::LeftButton);
    });
    f.Choose({150, 120}, {"Border1"});
    QCOMPARE(f.doc.Area(1).EffectCodeValue(), 6);
    QCOMPARE(f.doc.Area(1).KindFlag1, uint8_t{0});
    QCOMPARE(f.prompter.Texts(), std::vector<std::string>{std::string(design::kEffectsNotTransparent)});
  }

  void SpecialEffectsSampleClickSelects() {
    MenuFixture f;
    f.b.Rule({100, 100, 200, 150});
    corvina::testing::WhenModal([](QWidget* dialog) {
      // Clicking the sample picture is a second way to choose an effect, and the matching radio
      // button must follow it.
      QTest::mouseClick(dialog->findChild<QLabel*>("Sample2"), Qt::LeftButton);
      QVERIFY(dialog->findChild<QRadioButton*>("EffectShadow")->isChecked());
      // The picture is kept for a person to look at; no check depends on it.
      dialog->grab().save(QDir::temp().filePath("corvina-effects.png"));
      QTest::mouseClick(dialog->findChild<QPushButton*>("OkButt"), Qt::LeftButton);
    });
    f.Choose({150, 120}, {"Border1"});
    QCOMPARE(f.doc.Area(1).EffectCodeValue(), 3);
  }

  void ToggleTransparencyOfTheGroup() {
    MenuFixture f;
    f.b.Text({100, 100, 200, 150});
    f.b.Text({300, 100, 400, 150});
    f.design.SetSelected(1, true);
    f.design.SetSelected(2, true);
    // The click is on the first area only, yet both flags must change, because the command works
    // on the whole selection.
    f.Choose({150, 120}, {"Toggletransparency1"});
    QCOMPARE(f.doc.Area(1).KindFlag1, uint8_t{1});
    QCOMPARE(f.doc.Area(2).KindFlag1, uint8_t{1});
  }

  void TextBackgroundColourThroughTheSelectorAndUndo() {
    MenuFixture f;
    f.b.Text({100, 100, 200, 150});
    // Read before the command so that the undo can be compared with the actual starting colour.
    const core::Color before = f.doc.Area(1).BackColor;
    corvina::testing::WhenModal([](QWidget* selector) { corvina::testing::AnswerColourSelector(selector, 0x336699); });
    f.Choose({150, 120}, {"ToolOptions"});
    QCOMPARE(f.doc.Area(1).BackColor, core::Color{0x336699});
    QCOMPARE(QString::fromStdString(f.doc.UndoCaption()), QString("Undo Text Background Color Change"));
    f.doc.Undo();
    QCOMPARE(f.doc.Area(1).BackColor, before);
  }

  // The same form area is tried without and with the form details hook. The first fixture has its
  // own block so that its window and menu are gone before the second one is created.
  void FormDetailsHiddenUntilADialogIsWired() {
    {
      MenuFixture f;
      f.b.Form(core::FormButton, {100, 100, 200, 130}, "Go");
      auto seen = std::make_shared<QStringList>();
      auto captions = std::make_shared<QStringList>();
      ReadMenu(seen, captions);
      f.RightClick({150, 115});
      QVERIFY(!seen->contains("ToolOptions"));
    }
    MenuFixture f(true);
    f.b.Form(core::FormButton, {100, 100, 200, 130}, "Go");
    f.formAnswer = "POST|mailto:x@y||";
    f.Choose({150, 115}, {"ToolOptions"});
    QCOMPARE(QString::fromStdString(f.doc.FormDetails()), QString("POST|mailto:x@y||"));
  }

  void ReplicateThreeByTwoTypedIntoTheDialog() {
    MenuFixture f;
    f.b.Rule({100, 100, 140, 120});
    corvina::testing::WhenModal([](QWidget* dialog) {
      QCOMPARE(dialog->windowTitle(), QString("Replication Details"));
      // Ctrl+A selects what the field already holds, so the typed text replaces it instead of
      // being added to it.
      auto type = [dialog](const char* name, const char* text) {
        auto* field = dialog->findChild<QLineEdit*>(name);
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
      };
      type("hcount", "3");
      type("vcount", "2");
      QTest::mouseClick(dialog->findChild<QPushButton*>("OkButt"), Qt::LeftButton);
    });
    // Answers the question put to the user once the preview is shown; Yes keeps the copies.
    f.prompter.QueueAnswer(core::Answer::Yes);
    f.Choose({120, 110}, {"Replicate1"});
    // Three by two makes six areas with the original counted as one. Copies are numbered along the
    // row first, so area 2 is to the right of the original and area 4 starts the second row. Their
    // positions are 140 + 5 = 145 and 120 + 3 = 123; the test types neither gap, so both come from
    // the dialog's starting values.
    QCOMPARE(f.doc.AreaCount(), 6);
    QCOMPARE(f.doc.Area(2).Left, 145);
    QCOMPARE(f.doc.Area(4).Top, 123);
    QCOMPARE(QString::fromStdString(f.prompter.Requests().at(0).caption), QString("Replication : Preview"));
  }

  void ReplicateRefusesABadCountAndKeepsTheDialogOpen() {
    MenuFixture f;
    f.b.Rule({100, 100, 140, 120});
    corvina::testing::WhenModal([](QWidget* dialog) {
      auto* field = dialog->findChild<QLineEdit*>("hcount");
      QTest::mouseClick(field, Qt::LeftButton);
      QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(field, "0");
      QTest::mouseClick(dialog->findChild<QPushButton*>("OkButt"), Qt::LeftButton);
      // A count of 0 must not close the dialog; a message appears in it instead. The Cancel click
      // that follows is needed to end the dialog, since Choose cannot return while it is open.
      QVERIFY(dialog->isVisible());
      QVERIFY(!dialog->findChild<QLabel*>("message")->text().isEmpty());
      QTest::mouseClick(dialog->findChild<QPushButton*>("CancelButt"), Qt::LeftButton);
    });
    f.Choose({120, 110}, {"Replicate1"});
    QCOMPARE(f.doc.AreaCount(), 1);
  }

  void ReplicateDeclinedAfterPreviewAddsNothing() {
    MenuFixture f;
    f.b.Rule({100, 100, 140, 120});
    corvina::testing::WhenModal([](QWidget* dialog) {
      auto* field = dialog->findChild<QLineEdit*>("hcount");
      QTest::mouseClick(field, Qt::LeftButton);
      QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(field, "4");
      QTest::mouseClick(dialog->findChild<QPushButton*>("OkButt"), Qt::LeftButton);
    });
    // The dialog is accepted but the preview question is declined, so the count must be back at
    // the single original.
    f.prompter.QueueAnswer(core::Answer::No);
    f.Choose({120, 110}, {"Replicate1"});
    QCOMPARE(f.doc.AreaCount(), 1);
  }

  void ReplicateAbandonedOnOverlap() {
    MenuFixture f;
    f.b.Rule({100, 100, 140, 120});
    // With the dialog's starting gap of 5, the first copy would span 145 to 185 and run into this
    // rule at 150 to 160. The "AbRepli" choice then gives up the whole replication, not just that
    // copy, and it does so before any preview question.
    f.b.Rule({150, 100, 160, 120});
    corvina::testing::WhenModal([](QWidget* dialog) {
      auto* field = dialog->findChild<QLineEdit*>("hcount");
      QTest::mouseClick(field, Qt::LeftButton);
      QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(field, "3");
      ClickRadio(dialog->findChild<QRadioButton*>("AbRepli"));
      QTest::mouseClick(dialog->findChild<QPushButton*>("OkButt"), Qt::LeftButton);
    });
    f.Choose({120, 110}, {"Replicate1"});
    QCOMPARE(f.doc.AreaCount(), 2);
    QVERIFY(f.StatusSeen(design::kReplicationAbandoned));
    QVERIFY(f.prompter.Requests().empty());
  }

  void ViewSourceAndConvertReachTheirWindows() {
    // Built without the conversion flag, so choosing the item records the area number and opens no
    // dialog.
    MenuFixture f;
    f.b.Text({100, 100, 200, 150});
    f.Choose({150, 120}, {"ViewHTMLSource1"});
    QCOMPARE(f.sources, std::vector<int>{1});
    f.Choose({150, 120}, {"Converttoimage1"});
    QCOMPARE(f.conversions, std::vector<int>{1});
  }

  void PageCommandsAndInformationCards() {
    MenuFixture f;
    f.Choose({400, 400}, {"DocumentTitle1"});
    f.Choose({400, 400}, {"TextColors1", "LinksColor1"});
    f.Choose({400, 400}, {"BackgroundImage1", "SelectColor1"});
    // The names passed to the hook differ from the object names of the items: "LinksColor1" gives
    // "LinkColor" and "SelectColor1" gives "BackgroundColor".
    QCOMPARE(f.pageCommands, (QStringList{"DocumentTitle", "LinkColor", "BackgroundColor"}));
    // "Images" > "Image types" is card 10, "E-mail Links" card 29.
    QStringList path{"Howto1"};
    auto* menu = f.menu->Item(design::MenuItem::InfoCards)->menu();
    QMenu* images = nullptr;
    for (QAction* a : menu->actions())
      if (a->text() == "Images") images = a->menu();
    QVERIFY(images);
    // Paths for Choose are made of object names, so the submenu, found here by its caption, is
    // given one.
    images->menuAction()->setObjectName("ImagesGroup");
    f.Choose({400, 400}, {"Howto1", "ImagesGroup", "Card3"});
    f.Choose({400, 400}, {"Howto1", "Card28"});
    // The number in an item's name is not the card's number: "Card3" opens card 10 and "Card28"
    // opens card 29.
    QCOMPARE(f.forcedCards, (std::vector<int>{10, 29}));
  }


  // Converting a heading with a drop shadow: the letters on the area's colour, the shadow 3
  // pixels right and down of each letter where no letter covers it, saved as an interlaced
  // GIF, the text area replaced by an image area showing it.
  void ConvertToImageWithADropShadow() {
    MenuFixture f(false, true);
    // RTF gives font sizes in half points, so this is 24 point text, large enough to leave plenty
    // of letter and shadow pixels to examine.
    const int n = f.b.Text({100, 100, 300, 160}, "{\\rtf1\\ansi {\\fonttbl{\\f0 Arial;}}\\f0\\fs48 Hello}");
    // A white background makes it possible to sort pixels by colour into background, shadow and
    // letter.
    f.doc.ModifyArea(n, [](core::area& a) { a.BackColor = 0xFFFFFF; });
    QApplication::processEvents();
    images::Image picture;
    const std::string path = f.dir.File("heading.gif");
    corvina::testing::WhenModal([&](QWidget* w) {
      auto* dialog = qobject_cast<design::ui::TextToImageDialog*>(w);
      QVERIFY(dialog);
      QCOMPARE(dialog->windowTitle(), QString("Set Image Properties..."));
      // These are the dialog's starting values. The pixel checks below rely on them, since the
      // test changes no setting before saving.
      QVERIFY(dialog->findChild<QCheckBox*>("Dropit")->isChecked());
      QCOMPARE(dialog->findChild<QSlider*>("sdx")->value(), 3);
      // Copied out while the dialog exists, as the checks run after it has closed.
      picture = dialog->Picture();
      dialog->grab().save(QDir::temp().filePath("corvina-text-to-image.png"));
      QTest::mouseClick(dialog->findChild<QPushButton*>("SaveButt"), Qt::LeftButton);
    });
    // Saving asks the prompter for a file name, so it is queued before the dialog can open.
    f.prompter.QueueFile(path);
    f.Choose({200, 130}, {"Converttoimage1"});
    QCOMPARE(picture.width, 197);  // the control's width less one
    // The value equals 0xD0D0D0, a light grey.
    const core::Color shadow = 13684944;
    int letters = 0, shadowsSeen = 0;
    // Both loops stop three pixels short of the edge so that the pixel at (x + 3, y + 3) is still
    // inside the picture.
    for (int y = 0; y + 3 < picture.height; ++y)
      for (int x = 0; x + 3 < picture.width; ++x) {
        const core::Color c = picture.Pixel(x, y) & 0xFFFFFF;
        if (c == 0xFFFFFF || c == shadow) continue;
        ++letters;
        // Below and right of a letter pixel lies a letter or its shadow, never the background.
        const core::Color below = picture.Pixel(x + 3, y + 3) & 0xFFFFFF;
        QVERIFY2(below != 0xFFFFFF, qPrintable(QString("at %1,%2").arg(x).arg(y)));
        if (below == shadow) ++shadowsSeen;
      }
    // The loops would also pass on a picture with no letters, so minimum counts make sure that
    // there was something to check.
    QVERIFY(letters > 50);
    QVERIFY(shadowsSeen > 10);
    // No shadow pixel without its letter 3 pixels up and left.
    for (int y = 0; y < picture.height; ++y)
      for (int x = 0; x < picture.width; ++x) {
        if ((picture.Pixel(x, y) & 0xFFFFFF) != shadow) continue;
        // A shadow pixel closer than three to the left or top edge could have no letter to cast
        // it; this also keeps the lookup below inside the picture.
        QVERIFY(x >= 3 && y >= 3);
        const core::Color source = picture.Pixel(x - 3, y - 3) & 0xFFFFFF;
        QVERIFY(source != 0xFFFFFF && source != shadow);
      }
    QCOMPARE(f.doc.AreaCount(), 1);
    const core::area& a = f.doc.Area(1);
    QCOMPARE(a.Kind, uint8_t{core::KindImage});
    // The edges are inclusive: 298 - 102 + 1 = 197, the width of the picture.
    QCOMPARE(a.Bounds(), (core::Rect{102, 102, 298, 158}));
    QCOMPARE(QString::fromStdString(a.Payload), QString::fromStdString(path + "|[Hello]"));
    const auto bytes = core::ReadFile(path);
    QVERIFY(bytes);
    const auto gif = images::DecodeGif(*bytes);
    QVERIFY(gif);
    QCOMPARE(images::FirstFrameImage(*gif).width, 197);
    QVERIFY(!gif->frames.front().transparent);
    // Interlacing is read from the file's bytes, not from the dialog.
    QVERIFY(GifInterlaced(*bytes));
  }


  // Thick letters and a shadow moved 2 pixels to the left with the slider's keys: every letter
  // pixel of the plain rendering grows by two pixels right and down, and the shadow lies
  // 2 pixels left of the letters.  Saved as a bitmap under a ".bmp" name.
  void ThickLettersWithTheShadowToTheLeft() {
    MenuFixture f(false, true);
    f.b.Text({100, 100, 300, 160}, "{\\rtf1\\ansi {\\fonttbl{\\f0 Arial;}}\\f0\\fs48 Hi}");
    f.doc.ModifyArea(1, [](core::area& a) { a.BackColor = 0xFFFFFF; });
    images::Image plain, thick;
    corvina::testing::WhenModal([&](QWidget* w) {
      auto* dialog = qobject_cast<design::ui::TextToImageDialog*>(w);
      QVERIFY(dialog);
      // The shadow is switched off for the plain picture, so that it holds letters and background
      // only, and switched on again for the second one.
      corvina::testing::ClickControl(dialog->findChild<QCheckBox*>("Dropit"));
      plain = dialog->Picture();
      corvina::testing::ClickControl(dialog->findChild<QCheckBox*>("Dropit"));
      ClickRadio(dialog->findChild<QRadioButton*>("textStyle1"));
      auto* dx = dialog->findChild<QSlider*>("sdx");
      dx->setFocus();
      // Each key press moves the slider by one: five take the horizontal offset from 3 to -2, and
      // three take the vertical one from 3 to 0.
      for (int i = 0; i < 5; ++i) QTest::keyClick(dx, Qt::Key_Left);
      auto* dy = dialog->findChild<QSlider*>("sdy");
      dy->setFocus();
      for (int i = 0; i < 3; ++i) QTest::keyClick(dy, Qt::Key_Left);
      QCOMPARE(dialog->findChild<QLabel*>("sw")->text(), QString("-2"));
      // The sample shadow letter follows the sliders at once, in the shadow colour.
      auto* sample = dialog->findChild<design::ui::ShadowSample*>("ShadowSample");
      QVERIFY(sample);
      QCOMPARE(sample->Dx(), -2);
      QCOMPARE(sample->Dy(), 0);
      const QImage shown = sample->grab().toImage();
      bool shadowSeen = false;
      for (int y = 0; y < shown.height() && !shadowSeen; ++y)
        for (int x = 0; x < shown.width() && !shadowSeen; ++x)
          shadowSeen = platform::FromQColor(shown.pixelColor(x, y)) == core::Color{13684944};
      QVERIFY2(shadowSeen, "the shadow letter is drawn in the shadow colour");
      // Apply is pressed after the style and offsets are set, and the picture is read after that,
      // so it shows the new settings.
      QTest::mouseClick(dialog->findChild<QPushButton*>("ApplyButt"), Qt::LeftButton);
      thick = dialog->Picture();
      QTest::mouseClick(dialog->findChild<QPushButton*>("SaveButt"), Qt::LeftButton);
    });
    const std::string path = f.dir.File("hi.bmp");
    f.prompter.QueueFile(path);
    f.Choose({200, 130}, {"Converttoimage1"});
    const core::Color shadow = 13684944;
    int checked = 0;
    // The bounds leave room for the lookups at up to x + 2 and y + 2 in the thick picture.
    for (int y = 0; y + 2 < plain.height; ++y)
      for (int x = 2; x + 2 < plain.width; ++x) {
        // The dark core of a smoothed letter is a letter pixel of the hard-edged one too.
        if (core::RedOf(plain.Pixel(x, y)) > 96) continue;
        // Thick: the letter pixel and its copies shifted by up to 2 right and down.
        for (int d = 0; d <= 2; ++d) QVERIFY((thick.Pixel(x + d, y + d) & 0xFFFFFF) != 0xFFFFFF);
        ++checked;
      }
    // Guards against passing with no dark pixel found.
    QVERIFY(checked > 20);
    int shadows = 0;
    for (int y = 0; y < thick.height; ++y)
      for (int x = 0; x < thick.width; ++x) {
        if ((thick.Pixel(x, y) & 0xFFFFFF) != shadow) continue;
        ++shadows;
        // The shadow lies two to the left and not lower, so its letter is two to the right on the
        // same row and must be inside the picture.
        QVERIFY(x + 2 < thick.width);
        const core::Color letter = thick.Pixel(x + 2, y) & 0xFFFFFF;
        QVERIFY(letter != 0xFFFFFF && letter != shadow);
      }
    QVERIFY(shadows > 10);
    const auto bytes = core::ReadFile(path);
    QVERIFY(bytes);
    // "BM" is the signature at the start of a bitmap file, so this shows that the extension
    // decided the format written.
    QCOMPARE(QString::fromStdString(bytes->substr(0, 2)), QString("BM"));
    QCOMPARE(f.doc.Area(1).Kind, uint8_t{core::KindImage});
  }


  void ConvertToImageTransparentAndNotInterlaced() {
    MenuFixture f(false, true);
    f.b.Text({100, 100, 300, 160}, "{\\rtf1 Hi}");
    f.doc.ModifyArea(1, [](core::area& a) { a.BackColor = 0xFFFFFF; });
    corvina::testing::WhenModal([](QWidget* dialog) {
      // Interlacing starts switched on, as the drop shadow test saves an interlaced file without
      // touching it, so this click switches it off. The next one asks for transparency.
      corvina::testing::ClickControl(dialog->findChild<QCheckBox*>("interlace"));
      corvina::testing::ClickControl(dialog->findChild<QCheckBox*>("xpar"));
      QTest::mouseClick(dialog->findChild<QPushButton*>("SaveButt"), Qt::LeftButton);
    });
    // The extension in capitals must still produce a GIF, which the decoding below confirms.
    const std::string path = f.dir.File("hi.GIF");
    f.prompter.QueueFile(path);
    f.Choose({200, 130}, {"Converttoimage1"});
    const auto bytes = core::ReadFile(path);
    QVERIFY(bytes);
    QVERIFY(!GifInterlaced(*bytes));
    const auto gif = images::DecodeGif(*bytes);
    QVERIFY(gif);
    // The transparent colour is the text area's own background, set to white above.
    QCOMPARE(gif->frames.front().transparent, std::optional<core::Color>{0xFFFFFF});
  }

  void ConvertToImageCancelledKeepsTheText() {
    MenuFixture f(false, true);
    f.b.Text({100, 100, 300, 160}, "{\\rtf1 Hi}");
    // No file name is queued, because Cancel must end the conversion before one is asked for.
    corvina::testing::WhenModal([](QWidget* dialog) {
      QTest::mouseClick(dialog->findChild<QPushButton*>("CancelButt"), Qt::LeftButton);
    });
    f.Choose({200, 130}, {"Converttoimage1"});
    QCOMPARE(f.doc.Area(1).Kind, uint8_t{core::KindText});
  }

  void ConvertToImageWithLinksAsksFirst() {
    MenuFixture f(false, true);
    f.b.Text({100, 100, 300, 160}, "{\\rtf1 Hi there}");
    f.b.Link(1, 0, 2, "a.htm||");
    // The link makes the conversion ask first. With No as the answer the dialog is not expected,
    // so nothing is set up to close it.
    f.prompter.QueueAnswer(core::Answer::No);
    f.Choose({200, 130}, {"Converttoimage1"});
    QCOMPARE(f.prompter.Texts(), std::vector<std::string>{std::string(images::kLinksQuestion)});
    QCOMPARE(f.doc.Area(1).Kind, uint8_t{core::KindText});
  }


  // The menu worked with the keys only: Down until "Align to &Left" is active, then Return.
  void KeysChooseAnItem() {
    MenuFixture f;
    f.b.Rule({200, 100, 260, 150});
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      timer->stop();
      timer->deleteLater();
      // The limit of 20 presses ends the loop even if the item is never reached; Return then acts
      // on whatever is active and the checks below fail.
      for (int i = 0; i < 20 && (!menu->activeAction() || menu->activeAction()->objectName() != "AligntoLeft1"); ++i)
        QTest::keyClick(menu, Qt::Key_Down);
      QTest::keyClick(menu, Qt::Key_Return);
    });
    timer->start();
    f.RightClick({230, 120});
    QApplication::processEvents();
    // The left edge used for alignment is 9, not 0.
    QCOMPARE(f.doc.Area(1).Left, 9);
    QCOMPARE(QString::fromStdString(f.doc.UndoCaption()), QString("Undo Align to Left"));
  }


  void SpecialEffectsBorderColourFromTheSelector() {
    MenuFixture f;
    f.b.Rule({100, 100, 200, 150});
    corvina::testing::WhenModal([](QWidget* dialog) {
      ClickRadio(dialog->findChild<QRadioButton*>("EffectBorder"));
      // The colour selector opens from within the first dialog, so its answer is set up there,
      // before the click on the button that opens it.
      corvina::testing::WhenModal([](QWidget* selector) { corvina::testing::AnswerColourSelector(selector, 0x0000FF); },
                                  dialog);
      QTest::mouseClick(dialog->findChild<QPushButton*>("BorderColor"), Qt::LeftButton);
      QTest::mouseClick(dialog->findChild<QPushButton*>("OkButt"), Qt::LeftButton);
    });
    f.Choose({150, 120}, {"Border1"});
    QCOMPARE(f.doc.Area(1).EffectCodeValue(), 2);
    QCOMPARE(f.doc.Area(1).BorderColor(), core::Color{0x0000FF});
  }

  void ReplicateATextAreaWithAFirstRowColour() {
    MenuFixture f;
    f.b.Text({100, 100, 140, 120});
    const core::Color before = f.doc.Area(1).BackColor;
    corvina::testing::WhenModal([](QWidget* dialog) {
      auto type = [dialog](const char* name, const char* text) {
        auto* field = dialog->findChild<QLineEdit*>(name);
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
      };
      type("hcount", "2");
      type("vcount", "2");
      // The answer for the selector is set up before the swatch is clicked. Choosing a colour this
      // way must also select the "vColor" option, with no separate click on it.
      corvina::testing::WhenModal([](QWidget* selector) { corvina::testing::AnswerColourSelector(selector, 0x00FF00); },
                                  dialog);
      QTest::mouseClick(dialog->findChild<QPushButton*>("vColorSwatch"), Qt::LeftButton);
      QVERIFY(dialog->findChild<QRadioButton*>("vColor")->isChecked());
      QTest::mouseClick(dialog->findChild<QPushButton*>("OkButt"), Qt::LeftButton);
    });
    f.prompter.QueueAnswer(core::Answer::Yes);
    f.Choose({120, 110}, {"Replicate1"});
    QCOMPARE(f.doc.AreaCount(), 4);
    // In a two by two result, areas 1 and 2 form the first row and take the new colour, the
    // original included, while area 3 begins the second row and keeps the old one.
    QCOMPARE(f.doc.Area(1).BackColor, core::Color{0x00FF00});
    QCOMPARE(f.doc.Area(2).BackColor, core::Color{0x00FF00});
    QCOMPARE(f.doc.Area(3).BackColor, before);
  }

  void ScreenshotOfAnAreaMenu() {
    MenuFixture f;
    f.b.Text({100, 100, 200, 150});
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      timer->stop();
      timer->deleteLater();
      // The menu has to be grabbed while it is open, so this comes before the Escape that closes
      // it.
      menu->grab().save(QDir::temp().filePath("corvina-context-menu.png"));
      QTest::keyClick(menu, Qt::Key_Escape);
    });
    timer->start();
    f.RightClick({150, 120});
    QVERIFY(QFile::exists(QDir::temp().filePath("corvina-context-menu.png")));
  }
};

// The test class with Q_OBJECT is defined in this source file, so its moc output is included
// below, after the class definition it needs.
QTEST_MAIN(ContextMenuTest)
#include "ContextMenuTest.moc"
