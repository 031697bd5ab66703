// The editor's link, find, find-and-link, split and applet commands as a user drives them:
// keys in the text, clicks on the toolbar, the link and applet dialogs answered on screen.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "core/Strings.h"
#include "design/ui/ObjectDialogs.h"
#include "tests/text/ui/EditorFixture.h"
#include "core/FileIO.h"
#include "text/ui/FindDialog.h"
#include "text/ui/SpellDialog.h"
#include "text/ui/TextTools.h"

using namespace corvina;
using testing::EditorFixture;
using text::ui::TextDialog;

namespace {

constexpr core::Color kGreen = 0x008000;

// Gives the whole text one explicit colour, so a test can tell from a character's format whether a
// link recoloured it, left it alone or gave the old colour back.
std::string GreenRtf(std::string_view s) {
  text::RichText t;
  text::CharFormat f;
  f.TextColor = kGreen;
  t.Append(s, f);
  return text::WriteRtf(t);
}

/// Answers the next modal dialog of type D once it is on screen; closes it should the answer
/// leave it open (a failed check), so that the test ends.
template <class D>
void WhenShown(std::function<void(D*)> act, bool* shown) {
  // Call this before the click that opens the dialog: a modal dialog keeps that click from
  // returning, so the answer has to come from a timer firing inside the dialog's own event loop.
  // The timer polls every 10 ms and lets ticks pass while no visible modal dialog of type D is
  // active.
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, act, shown] {
    auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) return;
    // Stopped before the answer runs, because act sends events and may open further dialogs whose
    // event loops would otherwise fire this timer again. deleteLater is needed because the lambda
    // being executed belongs to the timer's connection.
    timer->stop();
    timer->deleteLater();
    *shown = true;
    act(dialog);
    // A failed QCOMPARE or QVERIFY inside act returns from act alone, so control still gets here
    // and the dialog is rejected instead of blocking the test.
    if (dialog->isVisible()) static_cast<QDialog*>(dialog)->done(QDialog::Rejected);
  });
  timer->start();
}

template <class W>
W* Child(QWidget* parent, const char* name) {
  // Searches all descendants, not just direct children, and gives null when no object has both
  // this name and type W.
  return parent->findChild<W*>(QString::fromLatin1(name));
}

void ClickChild(QWidget* parent, const char* name) {
  auto* w = Child<QWidget>(parent, name);
  // A failure here is recorded and leaves only this helper; the calling test goes on with its next
  // statement.
  QVERIFY2(w && w->isVisible() && w->isEnabled(), name);
  QTest::mouseClick(w, Qt::LeftButton);
}

/// A click on a check box's or radio button's indicator.
void Tick(QWidget* parent, const char* name) {
  auto* box = Child<QAbstractButton>(parent, name);
  QVERIFY2(box && box->isVisible(), name);
  const bool before = box->isChecked();
  // Clicks 8 pixels from the left edge at half height, where the indicator sits, since the middle
  // of a wide box may lie beyond its label and miss the clickable part.
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
  // A check box has to flip. A radio button is exempt because clicking one that is already checked
  // leaves it checked.
  QVERIFY2(box->isChecked() != before || qobject_cast<QRadioButton*>(box), name);
}

void TypeUrl(QWidget* linkDialog, const QString& url) {
  // Removes any preset address first, so the typed one replaces it instead of being added to it.
  // The combo box must be editable, or it has no line edit.
  auto* edit = Child<QComboBox>(linkDialog, "URLEdit")->lineEdit();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, url);
}

/// The caret to model position `at` and `select` characters selected, by keys.
void SelectByKeys(TextDialog& d, int at, int select = 0) {
  // Ctrl+Home makes the position absolute, wherever the caret was and whatever was selected. For
  // example, at 10 and select 5 press Right ten times and Shift+Right five times, which gives the
  // selection {10, 5}. A line break takes one key press.
  EditorFixture::Key(d, Qt::Key_Home, Qt::ControlModifier);
  for (int i = 0; i < at; ++i) EditorFixture::Key(d, Qt::Key_Right);
  for (int i = 0; i < select; ++i) EditorFixture::Key(d, Qt::Key_Right, Qt::ShiftModifier);
}

// Puts the tools on the fixture's dialog and hands them the fixture's doc, settings and prompter,
// so a test can read the resulting links from f.doc and queue answers in f.prompter. The tests add
// their text first, then call Install, then Run.
struct Tools : EditorFixture {
  TextDialog& Install() {
    TextDialog& d = Dialog();
    text::ui::InstallTextTools(d, design::ui::DialogServices{doc, settings, prompter});
    return d;
  }
};

}  // namespace

// QtTest runs each private slot as a test of its own, and a slot ending in _data supplies the rows
// for the slot it is named after. Each test builds its own Tools, so documents and dialogs aren't
// shared between them.
class TextToolsTest : public QObject {
  Q_OBJECT
 private slots:
  void linkButtonLinksTheWordAndClearLinkGivesBackItsLook() {
    Tools f;
    const int n = f.b.Text({10, 10, 400, 200}, GreenRtf("Go to the front page now"));
    f.Install();
    bool shown = false, again = false, cleared = false;
    f.Run(n, [&](TextDialog& d) {
      // "front" takes up positions 10 to 14, so the link is expected from 10 to 15, the end being
      // exclusive.
      SelectByKeys(d, 10, 5);
      WhenShown<design::ui::TLinkDialog>(
          [&](design::ui::TLinkDialog* l) {
            QCOMPARE(Child<QLabel>(l, "LinkedText")->text(), QString("front"));
            QVERIFY(!Child<QCheckBox>(l, "linkall")->isVisible());
            // Nothing is linked at the selection yet, so there is no link to clear.
            QVERIFY(!Child<QPushButton>(l, "ClearButt")->isEnabled());
            TypeUrl(l, "front.htm");
            Child<QComboBox>(l, "TargetEdit")->setEditText("_top");
            ClickChild(l, "OkButt");
          },
          &shown);
      EditorFixture::Click(d, "linkbutt");
      QVERIFY(shown);
      QCOMPARE(f.doc.LinkCount(), 1);
      // The link text is divided by bars: the address is the first field and the target the third,
      // with the second left empty here.
      QCOMPARE(QString::fromStdString(f.doc.Link(1).Text), QString("front.htm||_top"));
      QCOMPARE(f.doc.Link(1).Start, 10);
      QCOMPARE(f.doc.Link(1).End, 15);
      QCOMPARE(d.StatusText(), QString("Links to : front.htm"));

      // The caret inside the word: the whole link is selected and preset; OK replaces it.
      SelectByKeys(d, 12);
      WhenShown<design::ui::TLinkDialog>(
          [&](design::ui::TLinkDialog* l) {
            QCOMPARE(Child<QComboBox>(l, "URLEdit")->currentText(), QString("front.htm"));
            QCOMPARE(Child<QComboBox>(l, "TargetEdit")->currentText(), QString("_top"));
            QCOMPARE(Child<QLabel>(l, "LinkedText")->text(), QString("front"));
            TypeUrl(l, "home.htm");
            ClickChild(l, "OkButt");
          },
          &again);
      EditorFixture::Click(d, "linkbutt");
      QVERIFY(again);
      // Still one link: the answer replaced the existing link rather than laying a second one over
      // the same word.
      QCOMPARE(f.doc.LinkCount(), 1);
      QCOMPARE(QString::fromStdString(core::BarField(f.doc.Link(1).Text, 1)), QString("home.htm"));
      // Only a caret was set at 12, so the selection of five characters from 10 comes from the
      // link's own range.
      QCOMPARE(d.ModelSelection(), (text::Selection{10, 5}));

      SelectByKeys(d, 11);
      // Queued before the dialog opens, because the question comes up while the Clear button's
      // click is still being handled.
      f.prompter.answers.push_back(core::Answer::Yes);  // "Are you sure you want to remove links ..."
      WhenShown<design::ui::TLinkDialog>([&](design::ui::TLinkDialog* l) { ClickChild(l, "ClearButt"); }, &cleared);
      EditorFixture::Click(d, "linkbutt");
      QVERIFY(cleared);
      QCOMPARE(f.doc.LinkCount(), 0);
      EditorFixture::Click(d, "OkButt");
    });
    // Read after Run has returned, so this is the text stored by OK. The link was replaced once
    // before it was cleared, so green here also shows that the replacement did not take the link
    // colour for the earlier colour.
    const text::RichText stored = f.Stored(n);
    QCOMPARE(stored.Format(12).TextColor, kGreen);
    QVERIFY(!stored.Format(12).Has(text::StyleUnderline));
  }

  void linkedTextShowsInTheLinkColourAfterOk() {
    Tools f;
    const int n = f.b.Text({10, 10, 400, 200}, GreenRtf("Go to the front page now"));
    f.Install();
    bool shown = false;
    const int result = f.Run(n, [&](TextDialog& d) {
      SelectByKeys(d, 0, 2);
      WhenShown<design::ui::TLinkDialog>(
          [&](design::ui::TLinkDialog* l) {
            TypeUrl(l, "go.htm");
            ClickChild(l, "OkButt");
          },
          &shown);
      EditorFixture::Click(d, "linkbutt");
      EditorFixture::Click(d, "OkButt");
    });
    QVERIFY(shown);
    QCOMPARE(result, -1);
    const text::RichText stored = f.Stored(n);
    QCOMPARE(stored.Format(1).TextColor, f.doc.Page().LinkColor);
    QVERIFY(stored.Format(1).Has(text::StyleUnderline));
    // Position 3 is the "t" of "to", just past the linked "Go", and shows that the colour stops at
    // the end of the link.
    QCOMPARE(stored.Format(3).TextColor, kGreen);
    // The link itself keeps the colour its text had before.
    QCOMPARE(f.doc.Link(1).PrevColor, kGreen);
  }

  void cancelOfTheLinkDialogChangesNothing() {
    Tools f;
    const int n = f.b.Text({10, 10, 400, 200}, GreenRtf("Go to the front page now"));
    f.Install();
    bool shown = false;
    f.Run(n, [&](TextDialog& d) {
      SelectByKeys(d, 0, 2);
      WhenShown<design::ui::TLinkDialog>([&](design::ui::TLinkDialog* l) { ClickChild(l, "CancelButt"); }, &shown);
      EditorFixture::Click(d, "linkbutt");
      QVERIFY(shown);
      QCOMPARE(f.doc.LinkCount(), 0);
      // Looks at the text in the open editor, not the stored text, since this test never presses
      // OK there.
      QCOMPARE(d.Content().value().Format(1).TextColor, kGreen);
    });
  }

  void findSearchesDownThenUpAndSaysWhenNothingIsLeft() {
    Tools f;
    const int n = f.b.Text({10, 10, 400, 200}, GreenRtf("Cat, concat and cat."));
    f.Install();
    f.Run(n, [&](TextDialog& d) {
      SelectByKeys(d, 0);
      EditorFixture::Key(d, Qt::Key_F, Qt::ControlModifier);
      // The find dialog is modeless: the key press returns with it open, so it can be driven
      // directly without WhenShown.
      auto* find = d.findChild<text::ui::FindDialog*>("FindDialog");
      QVERIFY(find && find->isVisible());
      QTest::keyClicks(Child<QLineEdit>(find, "FindText"), "cat");
      ClickChild(find, "FindNextButt");
      // The search starts at the caret and includes a match right there; "cat" finds "Cat" because
      // case is ignored by default.
      QCOMPARE(d.ModelSelection(), (text::Selection{0, 3}));
      ClickChild(find, "FindNextButt");
      // Position 8 is the tail of "concat", which counts as long as whole words are not asked for.
      QCOMPARE(d.ModelSelection(), (text::Selection{8, 3}));
      Tick(find, "WholeWord");
      Tick(find, "MatchCase");
      ClickChild(find, "FindNextButt");
      QCOMPARE(d.ModelSelection(), (text::Selection{16, 3}));
      ClickChild(find, "FindNextButt");
      // With nothing left below, the selection stays on the last match and only the label tells
      // the user.
      QCOMPARE(d.ModelSelection(), (text::Selection{16, 3}));
      QVERIFY(!Child<QLabel>(find, "NotFound")->text().isEmpty());
      // Whole word stays ticked, so the upward search from 16 passes over "concat" at 8 and, with
      // case ignored again, lands on "Cat" at 0.
      Tick(find, "MatchCase");
      Tick(find, "UpButt");
      ClickChild(find, "FindNextButt");
      QCOMPARE(d.ModelSelection(), (text::Selection{0, 3}));
      QVERIFY(Child<QLabel>(find, "NotFound")->text().isEmpty());
      ClickChild(find, "CancelButt");
      QVERIFY(!find->isVisible());
    });
  }

  void findAndLinkLinksEveryOccurrenceFromTheCaret_data() {
    QTest::addColumn<bool>("all");
    QTest::addColumn<QList<int>>("starts");
    // In "Ann met Ann and Ann" the name starts at 0, 8 and 16. The search begins with the caret at
    // 1, so the first one is never a candidate.
    QTest::newRow("every occurrence") << true << QList<int>{8, 16};
    QTest::newRow("only the first") << false << QList<int>{8};
  }
  void findAndLinkLinksEveryOccurrenceFromTheCaret() {
    QFETCH(bool, all);
    QFETCH(QList<int>, starts);
    Tools f;
    const int n = f.b.Text({10, 10, 400, 200}, GreenRtf("Ann met Ann and Ann"));
    f.Install();
    bool shown = false;
    f.Run(n, [&](TextDialog& d) {
      SelectByKeys(d, 1);
      EditorFixture::Click(d, "t_LT");
      auto* find = d.findChild<text::ui::FindDialog*>("FindLinkDialog");
      QVERIFY(find && find->isVisible());
      // This variant of the dialog offers no direction; it works from the caret downwards.
      QVERIFY(!Child<QWidget>(find, "Direction")->isVisible());
      QTest::keyClicks(Child<QLineEdit>(find, "FindText"), "Ann");
      // Set up before the Find Next click below, because that click finds the text and opens the
      // link dialog in one go.
      WhenShown<design::ui::TLinkDialog>(
          [&](design::ui::TLinkDialog* l) {
            QVERIFY(Child<QCheckBox>(l, "linkall")->isVisible());
            QCOMPARE(Child<QLabel>(l, "LinkedText")->text(), QString("Ann"));
            TypeUrl(l, "ann.htm");
            if (all) Tick(l, "linkall");
            ClickChild(l, "OkButt");
          },
          &shown);
      ClickChild(find, "FindNextButt");
      QVERIFY(shown);
      QVERIFY(!find->isVisible());
      // The caret is back where it was before the search, with nothing selected.
      QCOMPARE(d.ModelSelection(), (text::Selection{1, 0}));
      EditorFixture::Click(d, "OkButt");
    });
    QCOMPARE(f.doc.LinkCount(), starts.size());
    // Link numbers start at 1, while the list of expected starts is indexed from 0.
    for (int i = 0; i < starts.size(); ++i) {
      QCOMPARE(f.doc.Link(i + 1).Start, starts[i]);
      QCOMPARE(QString::fromStdString(f.doc.Link(i + 1).Text), QString("ann.htm"));
    }
    // Position 9 lies in the second "Ann", linked in both rows; position 0 lies in the one before
    // the caret, which must keep its colour.
    QCOMPARE(f.Stored(n).Format(9).TextColor, f.doc.Page().LinkColor);
    QCOMPARE(f.Stored(n).Format(0).TextColor, kGreen);
  }

  void splitMovesTheTextAfterTheCaretWithItsLinkToANewArea() {
    Tools f;
    const int n = f.b.Text({10, 20, 310, 221}, GreenRtf("First part. Second part."));
    // "Second" runs from 12 to 18. The split at 12 makes that position 0 of the new area, so the
    // link must end up at 0 to 6.
    f.b.Link(n, 12, 18, "second.htm||");
    f.Install();
    f.Run(n, [&](TextDialog& d) {
      SelectByKeys(d, 12);
      EditorFixture::Click(d, "t_sc");
      // The new area is in the document as soon as the split is made, before OK. That is why
      // Cancel is disabled and Escape must not close the editor.
      QCOMPARE(f.doc.AreaCount(), 2);
      QVERIFY(!Child<QPushButton>(&d, "CancelButt")->isEnabled());
      QCOMPARE(QString::fromStdString(d.Content().value().Text()), QString("First part. "));
      QTest::keyClick(&d, Qt::Key_Escape);
      QVERIFY2(d.isVisible(), "a split cannot be cancelled");
      EditorFixture::Click(d, "OkButt");
    });
    // The area is 201 high, from 20 to 221. Half of that in whole numbers is 100, so the first
    // part ends at 20 + 100 = 120 and the second at 120 + 100 = 220.
    QCOMPARE(f.doc.Area(n).Bottom, 120);
    QCOMPARE(f.doc.Area(2).Top, 120);
    QCOMPARE(f.doc.Area(2).Bottom, 220);
    QCOMPARE(QString::fromStdString(f.Stored(2).Text()), QString("Second part."));
    QCOMPARE(f.Stored(2).Format(0).TextColor, kGreen);
    QVERIFY(f.Stored(n).Text().starts_with("First part."));
    QCOMPARE(f.doc.Link(1).Area, 2);
    QCOMPARE(f.doc.Link(1).Start, 0);
    QCOMPARE(f.doc.Link(1).End, 6);
  }

  void splitWithOnlyBlanksAfterTheCaretDoesNothing() {
    Tools f;
    const int n = f.b.Text({10, 20, 310, 221}, GreenRtf("Text   "));
    f.Install();
    f.Run(n, [&](TextDialog& d) {
      // The caret stands right after "Text" with three blanks behind it. No area is added, and
      // since nothing was split the editor can still be cancelled.
      SelectByKeys(d, 4);
      EditorFixture::Click(d, "t_sc");
      QCOMPARE(f.doc.AreaCount(), 1);
      QVERIFY(Child<QPushButton>(&d, "CancelButt")->isEnabled());
    });
  }

  void appletWrapsTheSelectionInCustomHtml() {
    Tools f;
    const int n = f.b.Add(core::KindText, core::SubCustomHTML, {0, 0, 240, 120}, "<P>hello</P>");
    f.Install();
    bool shown = false;
    f.Run(n, [&](TextDialog& d) {
      // The anchor command is not available in a custom HTML area.
      QVERIFY(!d.Action("IAnchor")->isEnabled());
      // The area holds its HTML as plain text, so the tag counts: "<P>" takes up 0 to 2 and
      // "hello" starts at 3.
      SelectByKeys(d, 3, 5);
      WhenShown<design::ui::TAppletDialog>(
          [&](design::ui::TAppletDialog* a) {
            // The applet's size is preset from the area, which is 240 by 120.
            QCOMPARE(Child<QLineEdit>(a, "jwidth")->text(), QString("240"));
            QCOMPARE(Child<QLineEdit>(a, "jheight")->text(), QString("120"));
            QTest::keyClicks(Child<QLineEdit>(a, "code"), "Clock.class");
            ClickChild(a, "OkButt");
          },
          &shown);
      EditorFixture::Click(d, "ins_J");
      QVERIFY(shown);
      // Fields left blank are still written, as empty attributes, and the selected text ends up
      // between the applet tags.
      QCOMPARE(d.TextInput()->toPlainText(),
               QString("<P><APPLET NAME=\"\" CODE=\"Clock.class\" CODEBASE=\"\" WIDTH=\"240\" HEIGHT=\"120\" "
                       "ALIGN=\"Top\" >hello</APPLET></P>"));
    });
  }

  void spellCheckChangesTwoMistakesAndTheLinkFollows() {
    Tools f;
    // Points the program's home at the fixture's own directory before the tools are installed,
    // keeping the personal word list out of the user's files. The variable holds for the whole
    // process, so each spelling test sets it anew.
    qputenv("CORVINA_HOME", QByteArray::fromStdString(f.dir.File("")));
    const int n = f.b.Text({10, 10, 400, 200}, GreenRtf("Ths paragrph is fine."));
    // "fine" is at 16 to 20. Both corrections come before it and add one letter each, so the link
    // has to move to 18 to 22.
    f.b.Link(n, 16, 20, "fine.htm||");
    TextDialog& editor = f.Install();
    QVERIFY2(editor.Action("SpellButt")->isEnabled(), "the en_US dictionary is installed");
    bool shown = false;
    f.Run(n, [&](TextDialog& d) {
      WhenShown<text::ui::SpellDialog>(
          [&](text::ui::SpellDialog* s) {
            QCOMPARE(Child<QLabel>(s, "CheckedWord")->text(), QString("Ths"));
            auto* list = Child<QListWidget>(s, "Suggestions");
            const auto found = list->findItems("This", Qt::MatchExactly);
            QVERIFY(!found.isEmpty());
            // visualItemRect is in viewport coordinates, so the click goes to the viewport and not
            // to the list itself.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.front()).center());
            QCOMPARE(Child<QLineEdit>(s, "ReplacementWord")->text(), QString("This"));
            ClickChild(s, "ChangeButt");
            // Change moves on to the next mistake within the same dialog; after the last one the
            // dialog closes itself.
            QCOMPARE(Child<QLabel>(s, "CheckedWord")->text(), QString("paragrph"));
            auto* replacement = Child<QLineEdit>(s, "ReplacementWord");
            replacement->selectAll();
            QTest::keyClicks(replacement, "paragraph");
            ClickChild(s, "ChangeButt");
            QVERIFY(!s->isVisible());
          },
          &shown);
      EditorFixture::Click(d, "t_S");
      QVERIFY(shown);
      QCOMPARE(QString::fromStdString(d.Content().value().Text()), QString("This paragraph is fine."));
      QCOMPARE(f.doc.Link(1).Start, 18);
      QCOMPARE(f.doc.Link(1).End, 22);
      QVERIFY(f.prompter.WasAsked("The spelling check is complete."));
    });
  }

  void spellCheckSkipsTagsAndKeepsAddedWords() {
    Tools f;
    qputenv("CORVINA_HOME", QByteArray::fromStdString(f.dir.File("")));
    const int n = f.b.Add(core::KindText, core::SubCustomHTML, {0, 0, 240, 120},
                          "<FONT FACE=\"Arrial\">Corvinaa likes qzxv and qzxv and Corvinaa</FONT>");
    f.Install();
    bool shown = false;
    f.Run(n, [&](TextDialog& d) {
      WhenShown<text::ui::SpellDialog>(
          [&](text::ui::SpellDialog* s) {
            // The misspelt "Arrial" comes first in the text but sits inside a tag, so the first
            // word asked about is "Corvinaa".
            QCOMPARE(Child<QLabel>(s, "CheckedWord")->text(), QString("Corvinaa"));
            ClickChild(s, "AddButt");
            QCOMPARE(Child<QLabel>(s, "CheckedWord")->text(), QString("qzxv"));
            ClickChild(s, "IgnoreAllButt");
            // Each word occurs twice. Adding covers the later "Corvinaa" and Ignore All the later
            // "qzxv", so two answers settle four places.
            QVERIFY2(!s->isVisible(), "the added and the ignored words are not asked again");
          },
          &shown);
      EditorFixture::Click(d, "t_S");
      QVERIFY(shown);
    });
    auto list = core::ReadFile(f.dir.File("words.dic"));
    QVERIFY(list.ok());
    // Only the added word reaches the personal list, one word to a line.
    QCOMPARE(QString::fromStdString(*list), QString("Corvinaa\n"));
    // The next run opens the dictionary with the personal list.
    auto checker = text::ui::HunspellSpelling().open("en_US");
    QVERIFY(checker.ok());
    QVERIFY((*checker)->Knows("Corvinaa"));
    // Ignoring a word lasts for that run only; a newly opened checker reports it as unknown.
    QVERIFY(!(*checker)->Knows("qzxv"));
  }

  void selectedTextAloneIsChecked() {
    Tools f;
    qputenv("CORVINA_HOME", QByteArray::fromStdString(f.dir.File("")));
    const int n = f.b.Text({10, 10, 400, 200}, GreenRtf("Wrongg words\r\nhere: badd"));
    f.Install();
    bool shown = false;
    f.Run(n, [&](TextDialog& d) {
      // Twelve presses pass "Wrongg words" and one more the line break; the ten selected
      // characters are then "here: badd".
      SelectByKeys(d, 13, 10);
      WhenShown<text::ui::SpellDialog>(
          [&](text::ui::SpellDialog* s) {
            // "Wrongg" lies before the selection, so it is not asked about and is still misspelt
            // in the final text.
            QCOMPARE(Child<QLabel>(s, "CheckedWord")->text(), QString("badd"));
            auto* replacement = Child<QLineEdit>(s, "ReplacementWord");
            replacement->selectAll();
            QTest::keyClicks(replacement, "bad");
            ClickChild(s, "ChangeButt");
          },
          &shown);
      EditorFixture::Click(d, "t_S");
      QVERIFY(shown);
      QCOMPARE(QString::fromStdString(d.Content().value().Text()), QString("Wrongg words\r\nhere: bad"));
    });
  }
};

// Supplies main with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TextToolsTest)
#include "TextToolsTest.moc"
