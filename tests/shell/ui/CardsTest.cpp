// The information cards in the running program: the card window with its attention
// animation, the "Don't show this card again." box, the global switch, "Enable all cards" and
// the cards that appear by themselves.

#include <QCheckBox>
#include <QScreen>
#include <QTabWidget>
#include <QTextBrowser>

#include "shell/CardRules.h"
#include "shell/ui/InformationCards.h"
#include "tests/shell/ui/ServicesTestSupport.h"

using namespace corvina;
using namespace corvina::testing;

namespace {

// A main window whose cards are the real ones.
struct CardsFixture : ShellParts {
  // Members are built in the order declared, after the ShellParts base. The services take the
  // members above them and the window takes the services, so moving a declaration could hand out
  // something not yet built. Destruction runs backwards, so the window goes before the services it
  // uses.
  shell::ui::InformationCards cards{settings};
  corvina::design::DesignState surface{doc};
  corvina::shell::WindowState windowState{doc};
  shell::ui::Services services{doc, surface, windowState, settings, prompter, clock, cards, dir.File("home") + "/"};
  std::unique_ptr<shell::ui::MainWindow> window;
  DialogAnswerer answers;

  // The private home is set before the window is built, and the constructor returns after waiting
  // for the window to be exposed, so the tests can rely on its geometry.
  CardsFixture() {
    UsePrivateHome(dir);
    window = std::make_unique<shell::ui::MainWindow>(services);
    shell::ui::InstallShellServices(*window, services);
    cards.SetAnchor(window.get());
    prompter.SetParent(window.get());
    window->resize(900, 500);
    window->move(0, 0);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
  }
  // Can be null as long as no card has been shown, so callers that can't be sure test it first, as
  // Showing does.
  shell::ui::CardWindow* Card() const { return cards.Window(); }
  bool Showing(int n) const { return Card() && Card()->isVisible() && Card()->Number() == n; }
};

QString CardTextOf(shell::ui::CardWindow* card) { return card->Text()->toPlainText(); }

}  // namespace

// The tests set two calls against each other. ShowCard obeys the global switch and the "don't
// show" marks and flashes first; ShowCardForced ignores both and shows the text at once. One card
// window is reused for one number after another, so a pointer to it stays good within a test. Each
// test has its own fixture, hence its own marks.
class CardsTest : public QObject {
  Q_OBJECT
 private slots:
  void aCardThatAppearsByItselfFlashesBeforeItsTextShows();
  void theCardSitsAtTheRightEdgeJustAboveTheWindowsBottom();
  void theCardAlreadyUpDoesNotFlashAgainButAnotherOneDoes();
  void aDismissedCardStaysAwayButTheForcedOneShowsItChecked();
  void theGlobalSwitchSilencesEveryCardButForcedOnes();
  void closeAndEscapeCloseTheCard();
  void theShortcutsWorkAgainOnceACardIsClosed();
  void enableAllCardsBringsThemBack();
  void aNumberWithoutTextShowsAnEmptyCard();
  void cardsAppearAtTheirMoments();
};

void CardsTest::aCardThatAppearsByItselfFlashesBeforeItsTextShows() {
  CardsFixture f;
  f.cards.ShowCard(24);
  shell::ui::CardWindow* card = f.Card();
  QVERIFY(card && card->isVisible());
  QCOMPARE(card->windowTitle(), QString("Corvina Help"));
  QVERIFY(card->windowFlags() & Qt::WindowStaysOnTopHint);
  // Qt::Tool is made of several bits, among them the one that each window type has. A plain "&"
  // would be true for an ordinary window too, so the whole value is compared.
  QVERIFY((card->windowFlags() & Qt::Tool) == Qt::Tool);
  // Checked straight after ShowCard, before the event loop runs again; the QTRY_VERIFY below then
  // lets the animation finish.
  QVERIFY(card->Animating());
  QVERIFY2(!card->Text()->isVisible(), "the text is hidden while the card flashes");
  QTRY_VERIFY(card->Text()->isVisible());
  QVERIFY(!card->Animating());
  QCOMPARE(CardTextOf(card), "Corvina Information Cards\n\n" + QString::fromLatin1(shell::CardText(24).data()));
  // Bold can be written as weight 700 or 600 in the HTML; either is accepted.
  QVERIFY(card->Text()->toHtml().contains("font-weight:700") || card->Text()->toHtml().contains("font-weight:600"));
  QVERIFY(card->Text()->isReadOnly());
  QCOMPARE(card->DontShowAgain()->text(), QString("Don't show this card again."));
  QVERIFY(!card->DontShowAgain()->isChecked());
}

void CardsTest::theCardAlreadyUpDoesNotFlashAgainButAnotherOneDoes() {
  CardsFixture f;
  f.cards.ShowCard(30);
  shell::ui::CardWindow* card = f.Card();
  QTRY_VERIFY(card->Text()->isVisible());
  f.cards.ShowCard(30);  // the same moment again, as every mouse move of a limited scaling is
  QVERIFY(!card->Animating());
  QVERIFY(card->Text()->isVisible());
  f.cards.ShowCard(24);
  QVERIFY(f.Showing(24));
  QVERIFY(card->Animating());
  // The first animation has to end before the card is closed, or the last check could be met by
  // the old flashing instead of a new one.
  QTRY_VERIFY(!card->Animating());
  card->close();
  f.cards.ShowCard(24);  // closed: the moment brings it back with its animation
  QVERIFY(f.Showing(24));
  QVERIFY(card->Animating());
}

void CardsTest::theCardSitsAtTheRightEdgeJustAboveTheWindowsBottom() {
  CardsFixture f;
  f.cards.ShowCardForced(7);
  shell::ui::CardWindow* card = f.Card();
  const QRect screen = card->screen()->availableGeometry();
  const QRect frame = card->frameGeometry();
  // QRect::right() is the last pixel inside, so adding 1 gives the true edge. The card ends 20
  // pixels short of the screen's edge.
  QCOMPARE(frame.right() + 1, screen.right() + 1 - 20);
  const int wanted = f.window->frameGeometry().bottom() + 1 - 20;
  // The card starts 20 pixels above the main window's bottom unless that would push it off the
  // screen. With a window bottom at 500 and a card 300 high, a screen 800 high gives min(480, 500)
  // = 480, one 700 high gives min(480, 400) = 400.
  QCOMPARE(frame.top(), std::min(wanted, screen.bottom() + 1 - frame.height()));
}

void CardsTest::aDismissedCardStaysAwayButTheForcedOneShowsItChecked() {
  CardsFixture f;
  f.cards.ShowCardForced(12);
  shell::ui::CardWindow* card = f.Card();
  QVERIFY2(!card->Animating() && card->Text()->isVisible(), "a forced card shows its text at once");
  // Clicking the box's label ticks it.
  QTest::mouseClick(card->DontShowAgain(), Qt::LeftButton, {}, QPoint(card->DontShowAgain()->width() / 2, 8));
  QVERIFY(card->DontShowAgain()->isChecked());
  // The mark is stored as soon as the box is ticked, without waiting for the card to close.
  QCOMPARE(f.store.Get("Cards", "12"), std::string("x"));
  QTest::mouseClick(card->CloseButton(), Qt::LeftButton);
  QVERIFY(!card->isVisible());

  f.cards.ShowCard(12);
  QVERIFY(!card->isVisible());
  f.cards.ShowCardForced(12);
  QVERIFY(f.Showing(12));
  QVERIFY(card->DontShowAgain()->isChecked());
  // This time the click is on the box itself, 8 pixels from the left, not on its label.
  QTest::mouseClick(card->DontShowAgain(), Qt::LeftButton, {}, QPoint(8, card->DontShowAgain()->height() / 2));
  QCOMPARE(f.store.Get("Cards", "12"), std::string(""));
  card->close();
  // With the tick taken away the card comes up again without being forced.
  f.cards.ShowCard(12);
  QVERIFY(f.Showing(12));
}

void CardsTest::theGlobalSwitchSilencesEveryCardButForcedOnes() {
  CardsFixture f;
  (void)f.settings.SetNoCards(true);
  for (int n : {0, 7, 23, 24}) {
    // No card has been up yet, so there may be no window at all; either that or a hidden one will
    // do.
    f.cards.ShowCard(n);
    QVERIFY(!f.Card() || !f.Card()->isVisible());
  }
  // 23 was silenced in the loop above, so it is the forcing that shows it and not its number.
  f.cards.ShowCardForced(23);
  QVERIFY(f.Showing(23));
}

void CardsTest::closeAndEscapeCloseTheCard() {
  CardsFixture f;
  f.cards.ShowCardForced(3);
  f.Card()->activateWindow();
  QTest::keyClick(f.Card(), Qt::Key_Escape);
  QVERIFY(!f.Card()->isVisible());
  f.cards.ShowCardForced(4);
  QTest::mouseClick(f.Card()->CloseButton(), Qt::LeftButton);
  QVERIFY(!f.Card()->isVisible());
}

// After a card window closed, the keyboard shortcuts did nothing until the main window was
// clicked: the card had the focus and nobody took it back.
void CardsTest::theShortcutsWorkAgainOnceACardIsClosed() {
  CardsFixture f;
  // Two areas, so that Ctrl+A has a count of 2 to show for itself at the end.
  DocumentBuilder(f.doc).Rule({20, 20, 300, 24});
  DocumentBuilder(f.doc).Rule({20, 60, 300, 64});
  // The card comes up while another window of the program has the keyboard (a dialog left
  // open, the help window); closing the card must hand the keyboard to the main window.
  QWidget other;
  other.resize(200, 100);
  other.show();
  QVERIFY(QTest::qWaitForWindowExposed(&other));
  for (const bool byEscape : {false, true}) {
    // Without this the second round would find the two areas still selected from the first and
    // pass even if the key did nothing.
    f.surface.SelectNone();
    other.activateWindow();
    // Activation is up to the window system and comes later, so each change of active window is
    // waited for before the next step.
    QVERIFY(QTest::qWaitForWindowActive(&other));
    f.cards.ShowCardForced(3);
    f.Card()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.Card()));
    if (byEscape)
      QTest::keyClick(f.Card(), Qt::Key_Escape);
    else
      QTest::mouseClick(f.Card()->CloseButton(), Qt::LeftButton);
    QVERIFY(!f.Card()->isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(f.window.get()));
    // The keys go where the keyboard is: the focus widget of the active window.
    QWidget* keys = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    QVERIFY(keys);
    QCOMPARE(keys->window(), static_cast<QWidget*>(f.window.get()));
    QTest::keyClick(keys, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(f.surface.SelectedCount(), 2);
  }
}

void CardsTest::enableAllCardsBringsThemBack() {
  CardsFixture f;
  for (int n : {5, 7, 24}) (void)f.settings.DisableCard(n);
  f.answers.Push([](QWidget* dialog) {
    auto* pages = dialog->findChild<QTabWidget*>();
    // The page is found by its title, so reordering the tabs doesn't break the test.
    for (int i = 0; i < pages->count(); ++i)
      if (pages->tabText(i) == "Interface") pages->setCurrentIndex(i);
    ClickButton(dialog, "EnableAllCards");
    PressDialogOk(dialog);
  });
  ClickMenu(*f.window, {"&Misc", "&Configure Corvina..."});
  QTRY_VERIFY(f.answers.Done());
  QTRY_VERIFY(!QApplication::activeModalWidget());
  for (int n : {5, 7, 24}) QVERIFY(!f.settings.CardDisabled(n));
  f.cards.ShowCard(24);
  QVERIFY(f.Showing(24));
}

void CardsTest::aNumberWithoutTextShowsAnEmptyCard() {
  CardsFixture f;
  f.cards.ShowCardForced(40);
  QVERIFY(f.Showing(40));
  // The heading stands even without a text; trimmed() removes the blank lines that follow it.
  QCOMPARE(CardTextOf(f.Card()).trimmed(), QString("Corvina Information Cards"));
}

void CardsTest::cardsAppearAtTheirMoments() {
  CardsFixture f;
  DocumentBuilder(f.doc).Rule({20, 20, 300, 24});
  auto ctx = f.window->FileContext();
  QVERIFY(core::SaveDocument(f.doc, f.dir.File("work/page.cvd"), ctx));
  Trigger(*f.window, "Generate");
  QVERIFY(f.Showing(24));
  // Card 24 is allowed to finish flashing and is closed, so that the card seen during the
  // configuration dialog is a new one.
  QTRY_VERIFY(f.Card()->Text()->isVisible());
  f.Card()->close();

  // The configuration dialog's rules show theirs while it is open.
  f.answers.Push([&](QWidget* dialog) {
    auto* pages = dialog->findChild<QTabWidget*>();
    for (int i = 0; i < pages->count(); ++i)
      if (pages->tabText(i) == "HTML") pages->setCurrentIndex(i);
    auto* unpath = dialog->findChild<QCheckBox*>("Config/Un-path");
    QTest::mouseClick(unpath, Qt::LeftButton, {}, QPoint(8, unpath->height() / 2));
    // Must be checked inside the answer, while the dialog is still open.
    QVERIFY(f.Showing(8));
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  Trigger(*f.window, "Configure");
  QTRY_VERIFY(f.answers.Done());
  QVERIFY(f.answers.Unexpected().empty());
}

QTEST_MAIN(CardsTest)
#include "CardsTest.moc"
#include "design/DesignState.h"
#include "shell/WindowState.h"
