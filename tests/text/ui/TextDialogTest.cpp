// The text editor as a user drives it: typing, formatting, lists, OK and Cancel with the
// document's links and records, the custom HTML forms of the commands, import of each kind,
// export, printing to PDF, the fit indicator and the hidden commands of later features.

#include <QCheckBox>
#include <QClipboard>
#include <QMimeData>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

#include "core/FileIO.h"
#include "generate/PageOptions.h"
#include "generate/TextEmitter.h"
#include "platform/WordImport.h"
#include "tests/support/OfficeDocuments.h"
#include "tests/text/ui/EditorFixture.h"
#include "tests/util/ui/ColourSelectorAnswers.h"
#include "text/EditorSession.h"
#include "text/EntityTable.h"
#include "text/TextImport.h"

using namespace corvina;
using testing::EditorFixture;
using text::ui::TextDialog;

namespace {

text::RichText Words(std::string_view s) { return text::PlainRichText(s); }

// Gives the style of the word's first character at its first occurrence. A missing word gives -1,
// which no stored style can equal, so it never passes for plain text, whose style is 0.
int StoredStyle(const text::RichText& t, std::string_view word) {
  const auto at = t.Text().find(word);
  return at == std::string::npos ? -1 : t.Format(static_cast<int>(at)).Style;
}

}  // namespace

// Most tests follow one path: fill an area and its links through the fixture, let Run open the
// editor and drive it with keys and clicks, then compare the stored text, the links and the
// questions asked. Hooks and queued prompter answers are set before Run, because they are used
// while the editor is up. What is read from the editor is copied to locals inside the callback.
class TextDialogTest : public QObject {
  Q_OBJECT
 private slots:
  // The shipped table, read from the sources: the per-user copy is shared with tests running
  // beside this one, which may be writing it.
  void initTestCase() {
    QVERIFY(text::CharacterEntities().LoadFile(std::string(CORVINA_SOURCE_DATA_DIR) + "/intlchar.dat").ok());
  }

  void typingAndOkStoresThePayload() {
    EditorFixture f;
    const int n = f.b.Text({10, 10, 300, 200}, text::WriteRtf(Words("Hello")));
    // Building the area has marked the document as changed already. Both flags are cleared here so
    // that the checks at the end can be met only by what OK does.
    f.doc.ClearChanged();
    f.doc.Runtime(n).FormatStale = false;
    QString caption;
    const int result = f.Run(n, [&](TextDialog& d) {
      caption = d.windowTitle();
      EditorFixture::Key(d, Qt::Key_End, Qt::ControlModifier);
      EditorFixture::Type(d, " world");
      // The status counts the bytes in the editor: 5 for "Hello" and 6 for " world". The blank
      // that the stored text has at its end is not there yet.
      QCOMPARE(d.StatusText(), QString("11 byte(s)."));
      EditorFixture::Click(d, "OkButt");
    });
    // Run gives -1 when the editor is left with OK, and 1 when it is cancelled, as the cancel
    // tests show.
    QCOMPARE(result, -1);
    QCOMPARE(caption, QString("Text Editor"));
    QCOMPARE(QString::fromStdString(f.Stored(n).Text()), QString("Hello world "));
    QVERIFY(f.doc.Runtime(n).FormatStale);
    QVERIFY(f.doc.DocumentChanged());
  }

  void secondBlankIsDroppedExceptInCustomHtml() {
    EditorFixture f;
    const int rich = f.b.Text({10, 10, 300, 200});
    const int custom = f.b.Add(core::KindText, core::SubCustomHTML, {10, 300, 300, 400});
    f.Run(rich, [](TextDialog& d) {
      EditorFixture::Type(d, "a  b");
      EditorFixture::Click(d, "OkButt");
    });
    // The stored text of a rich area gets a blank at its end, so it is trimmed before comparing;
    // what matters is the single blank between the letters.
    QCOMPARE(QString::fromStdString(f.Stored(rich).Text()).trimmed(), QString("a b"));
    f.Run(custom, [](TextDialog& d) {
      EditorFixture::Type(d, "a  b");
      EditorFixture::Click(d, "OkButt");
    });
    QVERIFY(f.doc.Area(custom).Payload.find("a  b") != std::string::npos);
  }

  void imageMapIsInsertedIntoCustomHtml() {
    EditorFixture f;
    int asked = 0;
    // Replaces the map editor with a fixed map and counts the calls, so the test can tell that the
    // rich area's disabled button never asked for one.
    f.hooks.imageMap = [&](QWidget*) -> std::optional<std::string> {
      ++asked;
      return std::string("<MAP NAME=\"m\">\r\n<AREA SHAPE=\"RECT\" COORDS=\"1,2,3,4\" HREF=\"a.htm\">\r\n</MAP>\r\n");
    };
    const int custom = f.b.Add(core::KindText, core::SubCustomHTML, {10, 300, 300, 400}, "<P>");
    const int rich = f.b.Text({10, 10, 300, 200});
    f.Run(custom, [](TextDialog& d) {
      EditorFixture::Key(d, Qt::Key_End, Qt::ControlModifier);
      EditorFixture::Click(d, "ins_M");
      EditorFixture::Click(d, "OkButt");
    });
    QCOMPARE(asked, 1);
    const std::string& html = f.doc.Area(custom).Payload;
    QVERIFY2(html.find("<P><MAP NAME=\"m\">") != std::string::npos, html.c_str());
    QVERIFY2(html.find("HREF=\"a.htm\">") != std::string::npos, html.c_str());
    QVERIFY2(html.find("</MAP>") != std::string::npos, html.c_str());
    // Rich text has no place for a map.
    f.Run(rich, [](TextDialog& d) { QVERIFY(!EditorFixture::Control<QWidget>(d, "ins_M")->isEnabled()); });
    QCOMPARE(asked, 1);
  }

  void styleKeysAndButtonsFormatTheSelection() {
    EditorFixture f;
    const int n = f.b.Text({10, 10, 400, 200}, text::WriteRtf(Words("bold italic plain")));
    f.Run(n, [](TextDialog& d) {
      // "bold" by Ctrl+B, "italic" by the toolbar button, Tab toggles italic for "plain".
      EditorFixture::Key(d, Qt::Key_Home, Qt::ControlModifier);
      // "bold" is characters 0 to 4. The first Right drops the selection at 4 and the second steps
      // over the blank to 5, so six Shift+Right select "italic", 5 to 11. The same two steps lead
      // to "plain" at 12.
      for (int i = 0; i < 4; ++i) EditorFixture::Key(d, Qt::Key_Right, Qt::ShiftModifier);
      EditorFixture::Key(d, Qt::Key_B, Qt::ControlModifier);
      QVERIFY(d.Action("mBold")->isChecked());
      EditorFixture::Key(d, Qt::Key_Right);
      EditorFixture::Key(d, Qt::Key_Right);
      for (int i = 0; i < 6; ++i) EditorFixture::Key(d, Qt::Key_Right, Qt::ShiftModifier);
      EditorFixture::Click(d, "Italic");
      EditorFixture::Key(d, Qt::Key_Right);
      EditorFixture::Key(d, Qt::Key_Right);
      for (int i = 0; i < 5; ++i) EditorFixture::Key(d, Qt::Key_Right, Qt::ShiftModifier);
      EditorFixture::Key(d, Qt::Key_Tab);
      // In this editor Ctrl+S strikes out the selection. With the italic from Tab before it,
      // "plain" ends up with both styles.
      EditorFixture::Key(d, Qt::Key_S, Qt::ControlModifier);
      EditorFixture::Click(d, "OkButt");
    });
    const text::RichText t = f.Stored(n);
    QCOMPARE(StoredStyle(t, "bold"), int(text::StyleBold));
    QCOMPARE(StoredStyle(t, "italic"), int(text::StyleItalic));
    QCOMPARE(StoredStyle(t, "plain"), int(text::StyleItalic | text::StyleStrikeOut));
    // The blank between the words was never part of a selection, so it must have kept the plain
    // style.
    QCOMPARE(StoredStyle(t, " italic"), 0);
    // The page shows what the editor stored, as the text emitter writes it.
    text::EntityTable entities;
    generate::TextEmitter emitter(f.measurer, entities);
    // Analyse goes over the area before EmitText writes it, the order the emitter is used in here.
    // The measurer is passed by address and belongs to the fixture, which outlives both.
    emitter.Analyse(f.doc, n);
    generate::PageOptions options;
    options.Measurer = &f.measurer;
    std::string html;
    emitter.EmitText(f.doc, f.doc.Area(n).Bounds(), options, html);
    // Each word gets its own tags with the blanks outside, and where two styles meet, the italic
    // tag is the outer one.
    QVERIFY2(html.find("<B>bold</B> <I>italic</I> <I><S>plain") != std::string::npos, html.c_str());
  }

  void sizeColourAndFontFromTheirControls() {
    EditorFixture f;
    f.hooks.pickColour = [](QWidget*, core::Color) { return std::optional<core::Color>(core::RGB(255, 0, 0)); };
    std::string sample;
    f.hooks.pickFont = [&sample](QWidget*, const text::ui::FontRequest& r) {
      // The editor hands the selected text to the font picker as its sample; it is kept here to
      // check that this was "big".
      sample = r.Sample;
      return std::optional<text::FontApply>(text::FontApply{"Arial", false, text::StyleBold});
    };
    const int n = f.b.Text({10, 10, 400, 200}, text::WriteRtf(Words("big red")));
    f.Run(n, [](TextDialog& d) {
      EditorFixture::Key(d, Qt::Key_Home, Qt::ControlModifier);
      for (int i = 0; i < 3; ++i) EditorFixture::Key(d, Qt::Key_Right, Qt::ShiftModifier);
      // Row 2 of the size list is "+2", which is stored as 18 points; text left alone has 12.
      EditorFixture::ChooseRow(EditorFixture::Control<QComboBox>(d, "Size"), 2);  // "+2"
      EditorFixture::Click(d, "FontChange");
      // The focus went to the size list and the buttons, so it is given back to the text before
      // the cursor keys are used again.
      d.TextInput()->setFocus();
      EditorFixture::Key(d, Qt::Key_End);
      // Selects "red" backwards from the end of the line, characters 4 to 7. Index 4 in the checks
      // below is its first letter, which must be red but still 12 points, as the size was set for
      // "big" alone.
      for (int i = 0; i < 3; ++i) EditorFixture::Key(d, Qt::Key_Left, Qt::ShiftModifier);
      EditorFixture::Click(d, "ColorChange");
      EditorFixture::Click(d, "OkButt");
    });
    const text::RichText t = f.Stored(n);
    QCOMPARE(t.Format(0).PointSize, 18);
    QCOMPARE(QString::fromStdString(t.Format(0).FontName), QString("Arial"));
    QCOMPARE(int(t.Format(0).Style), int(text::StyleBold));
    QCOMPARE(t.Format(4).TextColor, core::RGB(255, 0, 0));
    QCOMPARE(t.Format(4).PointSize, 12);
    // A font chosen in the editor is also entered in the document's list of used fonts, as its
    // last entry.
    QCOMPARE(f.doc.UsedFonts().back(), std::string("Arial"));
    QCOMPARE(QString::fromStdString(sample), QString("big"));
  }

  // The default pickers are the program's own Color Selector and Select Font, answered here
  // as a user answers them.
  void theSharedPickersAnswerTheEditor() {
    EditorFixture f;
    const int n = f.b.Text({10, 10, 400, 200}, text::WriteRtf(Words("shade face")));
    const auto answer = [](const char* dialogName, const std::function<void(QDialog&)>& fill) {
      // Queued before the click that opens the dialog, and run from that dialog's event loop.
      // Everything is captured by value, since `fill` refers to a temporary that is gone when the
      // timer fires. The name check keeps an answer meant for one dialog from being given to
      // another.
      QTimer::singleShot(0, [=] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || d->objectName() != dialogName) return;
        QApplication::setActiveWindow(d);  // its fields take typing once it has the focus
        (void)QTest::qWaitForWindowActive(d);
        fill(*d);
      });
    };
    f.Run(n, [&](TextDialog& d) {
      EditorFixture::Key(d, Qt::Key_Home, Qt::ControlModifier);
      for (int i = 0; i < 5; ++i) EditorFixture::Key(d, Qt::Key_Right, Qt::ShiftModifier);
      answer("TColDialog", [](QDialog& c) {
        testing::AnswerColourSelector(&c, core::RGB(0, 255, 0));
      });
      EditorFixture::Click(d, "ColorChange");
      // "face" is the last four characters, 6 to 10, so index 7 in the checks below falls inside
      // it and index 0 inside "shade".
      EditorFixture::Key(d, Qt::Key_End);
      for (int i = 0; i < 4; ++i) EditorFixture::Key(d, Qt::Key_Left, Qt::ShiftModifier);
      answer("TMyFontDialog", [](QDialog& c) {
        auto* list = c.findChild<QListWidget*>("fontlist");
        // MatchFixedString compares the whole name without regard to case, so a longer font name
        // that merely contains this one is not picked.
        const auto items = list->findItems("Liberation Mono", Qt::MatchFixedString);
        if (!items.isEmpty()) list->setCurrentItem(items.first());
        auto* keep = c.findChild<QCheckBox*>("onlyFont");
        // onlyFont is cleared before B is set, as the test expects both the font name and the bold
        // style to reach the text.
        if (keep->isChecked()) QTest::mouseClick(keep, Qt::LeftButton, {}, QPoint(8, keep->height() / 2));
        auto* bold = c.findChild<QCheckBox*>("B");
        // A check box takes clicks on its box and caption only.
        if (!bold->isChecked()) QTest::mouseClick(bold, Qt::LeftButton, {}, QPoint(8, bold->height() / 2));
        QTest::mouseClick(c.findChild<QPushButton*>("OkButt"), Qt::LeftButton);
      });
      EditorFixture::Click(d, "FontChange");
      EditorFixture::Click(d, "OkButt");
    });
    const text::RichText t = f.Stored(n);
    QCOMPARE(t.Format(0).TextColor, core::RGB(0, 255, 0));
    QCOMPARE(t.Format(7).TextColor, core::RGB(0, 0, 0));
    QCOMPARE(QString::fromStdString(t.Format(7).FontName), QString("Liberation Mono"));
    QCOMPARE(int(t.Format(7).Style), int(text::StyleBold));
    // Each picker may change just its own selection: "shade" keeps its font, and the check above
    // on index 7 shows "face" still black.
    QCOMPARE(QString::fromStdString(t.Format(0).FontName), QString("Times New Roman"));
  }

  // Accented characters come from the International Characters dialog: clicked tiles, then
  // "&Paste"; a custom HTML area takes them as character entities.
  void internationalCharactersReplaceTheSelection_data() {
    QTest::addColumn<int>("subKind");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("rich text") << int(core::SubFormatted) << QByteArray("caf\xE9\xE8");
    QTest::newRow("custom HTML") << int(core::SubCustomHTML)
                                 << QByteArray(("caf" + text::CharacterEntities().Text(0xE9) +
                                                text::CharacterEntities().Text(0xE8)).c_str());
  }
  void internationalCharactersReplaceTheSelection() {
    QFETCH(int, subKind);
    QFETCH(QByteArray, expected);
    EditorFixture f;
    const int n = f.b.Add(core::KindText, static_cast<uint8_t>(subKind), {10, 10, 400, 200});
    QString title;
    f.Run(n, [&](TextDialog& d) {
      EditorFixture::Type(d, "caf");
      QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        title = dialog->windowTitle();
        // The tiles are numbered by character code: 233 is 0xE9 and 232 is 0xE8. Clicks collect
        // the characters in order, and PasteButt puts them in after the typed "caf".
        for (const char* tile : {"tile233", "tile232"}) {
          QWidget* w = dialog->findChild<QWidget*>(tile);
          QVERIFY2(w, tile);
          QTest::mouseClick(w, Qt::LeftButton);
        }
        QTest::mouseClick(dialog->findChild<QPushButton*>("PasteButt"), Qt::LeftButton);
      });
      EditorFixture::Click(d, "IntlButt");
      EditorFixture::Click(d, "OkButt");
    });
    QCOMPARE(title, QString("International Characters"));
    // A custom HTML area holds its source directly in the payload, whereas a rich area's payload
    // has to be read as formatted text first.
    const std::string stored = subKind == core::SubCustomHTML ? f.doc.Area(n).Payload : f.Stored(n).Text();
    QCOMPARE(QByteArray(stored.c_str()).trimmed(), expected.trimmed());
  }

  void bulletsInAPlainArea() {
    EditorFixture f;
    const int n = f.b.Text({10, 10, 400, 200});
    f.Run(n, [](TextDialog& d) {
      EditorFixture::Type(d, "one");
      EditorFixture::Key(d, Qt::Key_Return);
      EditorFixture::Type(d, "two");
      EditorFixture::Key(d, Qt::Key_Return);
      EditorFixture::Type(d, "three");
      // The caret leaves "three" for the second line, and Shift+Up stretches the selection into
      // the first. It covers neither line fully, yet both paragraphs get the bullet, and the
      // third, which it does not touch, gets none.
      EditorFixture::Key(d, Qt::Key_Up);
      EditorFixture::Key(d, Qt::Key_Up, Qt::ShiftModifier);
      EditorFixture::Click(d, "Bullet");
      QVERIFY(d.Action("BulletAction")->isChecked());
      EditorFixture::Click(d, "RIndent");
      EditorFixture::Click(d, "OkButt");
    });
    const text::RichText t = f.Stored(n);
    QCOMPARE(t.ParagraphCount(), 3);
    QCOMPARE(int(t.Paragraph(0).Numbering), int(text::NumberingBullet));
    QCOMPARE(int(t.Paragraph(1).Numbering), int(text::NumberingBullet));
    QCOMPARE(int(t.Paragraph(2).Numbering), int(text::NumberingNone));
    // One click on RIndent moves a paragraph in by 20.
    QCOMPARE(t.Paragraph(0).LeftIndent, 20);
  }

  void numberedListTakesTheChosenStyle() {
    EditorFixture f;
    const int n = f.b.Add(core::KindText, core::SubNumbered, {10, 10, 400, 200});
    bool bulletHidden = false, styleShown = false;
    f.Run(n, [&](TextDialog& d) {
      bulletHidden = !EditorFixture::Control(d, "Bullet")->isVisible();
      styleShown = EditorFixture::Control(d, "Style")->isVisible();
      EditorFixture::Type(d, "first");
      EditorFixture::Key(d, Qt::Key_Return);
      EditorFixture::Type(d, "second");
      EditorFixture::ChooseRow(EditorFixture::Control<QComboBox>(d, "Style"), 1);  // i,ii,iii,...
      EditorFixture::Click(d, "OkButt");
    });
    QVERIFY(bulletHidden);
    QVERIFY(styleShown);
    QVERIFY(f.doc.ParaInfoCount() >= 1);
    bool roman = false;
    // Paragraph records are numbered from 1 and shared by the whole document, so the one for this
    // area is looked for by its area number and its style together.
    for (int i = 1; i <= f.doc.ParaInfoCount(); ++i)
      roman = roman || (f.doc.ParaInfo(i).Area == n && f.doc.ParaInfo(i).Style == core::NumLowerRoman);
    QVERIFY(roman);
    const text::RichText t = f.Stored(n);
    QCOMPARE(int(t.Paragraph(0).Numbering != text::NumberingNone), 1);
    QCOMPARE(int(t.Paragraph(1).Numbering != text::NumberingNone), 1);
  }

  void typingAtALinksEndExtendsItAndOkKeepsIt() {
    EditorFixture f;
    const int n = f.b.Text({10, 10, 400, 200}, text::WriteRtf(Words("Hello there")));
    // The link covers "Hello": it starts at 0, and its end, 5, is the position after the last
    // letter.
    f.b.Link(n, 0, 5, "http://example.org/");
    QString status;
    f.Run(n, [&](TextDialog& d) {
      EditorFixture::Key(d, Qt::Key_Home, Qt::ControlModifier);
      for (int i = 0; i < 5; ++i) EditorFixture::Key(d, Qt::Key_Right);
      status = d.StatusText();
      // At the caret position 5 the status still names the link, so a character typed there
      // belongs to it and the end moves to 6.
      EditorFixture::Type(d, "!");
      EditorFixture::Click(d, "OkButt");
    });
    QCOMPARE(status, QString("Links to : http://example.org/"));
    QCOMPARE(f.doc.Link(1).Start, 0);
    QCOMPARE(f.doc.Link(1).End, 6);
  }

  void cancelAsksAndRestoresTheLinks() {
    EditorFixture f;
    const int n = f.b.Text({10, 10, 400, 200}, text::WriteRtf(Words("Hello there")));
    f.b.Link(n, 6, 11, "there.htm");
    const std::string payload = f.doc.Area(n).Payload;
    // Answers are used up in order: No for the button, which keeps the editor open, then Yes for
    // Escape, which closes it.
    f.prompter.answers = {core::Answer::No, core::Answer::Yes};
    bool stillOpenAfterNo = false;
    const int result = f.Run(n, [&](TextDialog& d) {
      EditorFixture::Key(d, Qt::Key_Home, Qt::ControlModifier);
      EditorFixture::Type(d, "Oh ");
      // The document's link moves while the editor is still open: three typed characters shift its
      // start from 6 to 9. Cancel therefore has to put back the links as well as the text.
      QCOMPARE(f.doc.Link(1).Start, 9);
      EditorFixture::Click(d, "CancelButt");  // answered No: the editor stays
      stillOpenAfterNo = d.isVisible();
      EditorFixture::Key(d, Qt::Key_Escape);  // answered Yes
    });
    QVERIFY(stillOpenAfterNo);
    QCOMPARE(result, 1);
    QVERIFY(f.prompter.WasAsked(text::kCancelQuestion));
    QCOMPARE(f.doc.Link(1).Start, 6);
    QCOMPARE(f.doc.Link(1).End, 11);
    QCOMPARE(f.doc.Area(n).Payload, payload);
  }

  void cancelWithoutChangesAsksNothing() {
    EditorFixture f;
    const int n = f.b.Text({10, 10, 400, 200}, text::WriteRtf(Words("Hello")));
    // Nothing was edited, so Cancel closes the editor at once, with no question to confirm.
    const int result = f.Run(n, [](TextDialog& d) { EditorFixture::Click(d, "CancelButt"); });
    QCOMPARE(result, 1);
    QVERIFY(f.prompter.asked.empty());
  }

  void cutOfLinkedTextAsksFirst() {
    EditorFixture f;
    const int n = f.b.Text({10, 10, 400, 200}, text::WriteRtf(Words("Hello there")));
    f.b.Link(n, 0, 5, "a.htm");
    f.prompter.answers = {core::Answer::No};
    QString after;
    f.Run(n, [&](TextDialog& d) {
      EditorFixture::Key(d, Qt::Key_Home, Qt::ControlModifier);
      // Three of the five linked letters are selected. Cutting part of a link is enough to bring
      // up the question, and No has to leave all the text in place.
      for (int i = 0; i < 3; ++i) EditorFixture::Key(d, Qt::Key_Right, Qt::ShiftModifier);
      EditorFixture::Key(d, Qt::Key_X, Qt::ControlModifier);
      after = d.TextInput()->toPlainText();
    });
    QVERIFY(f.prompter.WasAsked(text::kCutLinkQuestion));
    QCOMPARE(after, QString("Hello there"));
  }

  void customHtmlCommandsInsertTags() {
    EditorFixture f;
    f.hooks.pickColour = [](QWidget*, core::Color) { return std::optional<core::Color>(core::RGB(255, 0, 0)); };
    const int n = f.b.Add(core::KindText, core::SubCustomHTML, {10, 10, 400, 200}, "word caf\xE9");
    QString caption;
    bool bulletEnabled = true;
    f.Run(n, [&](TextDialog& d) {
      caption = d.windowTitle();
      bulletEnabled = d.Action("BulletAction")->isEnabled();
      EditorFixture::Key(d, Qt::Key_Home, Qt::ControlModifier);
      for (int i = 0; i < 4; ++i) EditorFixture::Key(d, Qt::Key_Right, Qt::ShiftModifier);
      // In a custom HTML area the style commands write tags round the selection, and the word
      // itself is selected again afterwards. That is why the colour tags come to lie inside the
      // bold ones.
      EditorFixture::Key(d, Qt::Key_B, Qt::ControlModifier);
      EditorFixture::Click(d, "ColorChange");
      EditorFixture::Key(d, Qt::Key_End);
      // Takes the last character, the byte 0xE9, which t_xlat then replaces with its character
      // entity.
      EditorFixture::Key(d, Qt::Key_Left, Qt::ShiftModifier);
      EditorFixture::Click(d, "t_xlat");
      EditorFixture::Key(d, Qt::Key_End);
      // Shift+Return writes <BR>, and Tab puts in a real tab character here, while in a rich area
      // it switches italic.
      EditorFixture::Key(d, Qt::Key_Return, Qt::ShiftModifier);
      EditorFixture::Key(d, Qt::Key_Tab);
      EditorFixture::Click(d, "OkButt");
    });
    QCOMPARE(caption, QString("Custom HTML/Script Editor"));
    QVERIFY(!bulletEnabled);
    // The colour tags go round the text selected again after the bold tags.
    QCOMPARE(f.doc.Area(n).Payload,
             "<B><FONT COLOR=\"#FF0000\">word</FONT></B> caf" + text::CharacterEntities().Text(0xE9) + "<BR>\t");
  }

  void insertionsReplaceTheSelection() {
    EditorFixture f;
    (void)f.settings.SetMailTo("me@example.org");
    (void)f.settings.SetAuthorName("Ann Author");
    f.doc.SetDocumentFileName("/tmp/site/home.cvd");
    const int n = f.b.Text({10, 10, 600, 200});
    f.Run(n, [](TextDialog& d) {
      for (const char* name : {"FilenameButt", "emailButt", "AuthorButt", "tarbutt"}) d.Action(name)->trigger();
      EditorFixture::Click(d, "OkButt");
    });
    // Each inserted text has a blank on both sides, which makes two between neighbours. The page
    // name is the document's file name with its ending changed to .htm and without its folder.
    QCOMPARE(QString::fromStdString(f.Stored(n).Text()),
             QString(" home.htm  me@example.org  Ann Author  Created using Corvina 1.91 "));
  }

  void importOfRtfTextAndHtml_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("links");
    QTest::newRow("rtf") << "in.rtf" << QByteArray(R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0\b Strong\b0  words\par})")
                         << "Strong words" << 0;
    QTest::newRow("text") << "in.txt" << QByteArray("plain\r\nlines") << "plain\nlines" << 0;
    QTest::newRow("html") << "in.htm" << QByteArray("<P>See <A HREF=\"x.htm\">this</A> &amp; more</P>")
                          << "See this & more" << 1;
  }
  void importOfRtfTextAndHtml() {
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    QFETCH(int, links);
    EditorFixture f;
    const std::string path = f.dir.File(name.toStdString());
    QVERIFY(core::WriteFileAtomic(path, std::string(content.constData(), size_t(content.size()))).ok());
    const int n = f.b.Text({10, 10, 600, 400}, text::WriteRtf(Words("old text")));
    // The old text carries a link so that the test can see it disappear together with that text.
    f.b.Link(n, 0, 3, "old.htm");
    f.prompter.files = {path};
    bool previewWhileAsked = false, okHiddenWhileAsked = false;
    f.prompter.answers = {core::Answer::Yes};
    TextDialog* dialog = &f.Dialog();
    // Runs while the import question is on screen, the one moment when the preview can be seen:
    // the new text is shown with its label, and OkButt is hidden until the question is answered.
    // `dialog` is captured by reference, so it can be pointed at another editor later.
    f.prompter.onAsk = [&] {
      previewWhileAsked = dialog->InPreview() && EditorFixture::Control(*dialog, "PreviewLabel")->isVisible();
      okHiddenWhileAsked = !EditorFixture::Control(*dialog, "OkButt")->isVisible();
    };
    f.hooks.htmlOptions = [](QWidget*) { return std::optional<text::HtmlImportOptions>(text::HtmlImportOptions{}); };
    // The first editor was made before htmlOptions was set. It is dropped and a new one built with
    // the hook in place, and `dialog` has to follow, because onAsk looks through it.
    f.dialog.reset();
    dialog = &f.Dialog();
    f.Run(n, [&](TextDialog& d) {
      EditorFixture::Click(d, "act_I");
      EditorFixture::Click(d, "OkButt");
    });
    QVERIFY(f.prompter.WasAsked(text::kImportQuestion));
    QVERIFY(previewWhileAsked);
    QVERIFY(okHiddenWhileAsked);
    QCOMPARE(QString::fromStdString(f.Stored(n).Text()).replace("\r\n", "\n").trimmed(), expected);
    int mine = 0;
    for (int i = 1; i <= f.doc.LinkCount(); ++i) mine += f.doc.Link(i).Area == n ? 1 : 0;
    // Links are counted twice: those of this area, and then all in the document, so that an old
    // link left behind under another area would also be noticed.
    QCOMPARE(mine, links);
    QCOMPARE(f.doc.LinkCount(), links);  // the old link went with the old text
  }

  void htmlImportedAsTagsKeepsItsSource() {
    EditorFixture f;
    const std::string path = f.dir.File("page.html");
    QVERIFY(core::WriteFileAtomic(path, "<B>bold</B> &amp;").ok());
    const int n = f.b.Text({10, 10, 600, 400});
    f.prompter.files = {path};
    f.prompter.answers = {core::Answer::Yes};
    QString options;
    f.Run(n, [&](TextDialog& d) {
      // No htmlOptions hook is set here, so the real options dialog opens inside the click on
      // act_I and has to be answered by a timer queued before it.
      QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        options = dialog->windowTitle();
        QTest::mouseClick(dialog->findChild<QPushButton*>("TagsButt"), Qt::LeftButton);
      });
      EditorFixture::Click(d, "act_I");
      EditorFixture::Click(d, "OkButt");
    });
    QCOMPARE(options, QString("Import HTML"));
    // With TagsButt the file is taken as text: the tags and the entity stay as typed, and the
    // first character gets no bold style.
    QCOMPARE(QString::fromStdString(f.Stored(n).Text()).trimmed(), QString("<B>bold</B> &amp;"));
    QCOMPARE(int(f.Stored(n).Format(0).Style), 0);
  }

  void pastedTextTakesTheSizesHtmlCanShow() {
    EditorFixture f;
    const int n = f.b.Text({10, 10, 600, 400});
    auto* data = new QMimeData;
    data->setHtml("<span style=\"font-size:15pt\">big</span>");
    data->setText("big");
    // The clipboard takes ownership of the data, so it is not deleted here. Both forms are
    // offered; the stored size shows that the editor read the HTML one, since plain text carries
    // no size.
    QApplication::clipboard()->setMimeData(data);
    f.Run(n, [](TextDialog& d) {
      EditorFixture::Key(d, Qt::Key_V, Qt::ControlModifier);
      EditorFixture::Click(d, "OkButt");
    });
    const text::RichText t = f.Stored(n);
    QCOMPARE(QString::fromStdString(t.Text()).trimmed(), QString("big"));
    QCOMPARE(t.Format(0).PointSize, 13);  // 15 pt has no HTML size: the row of 14..16 pt is 13 pt
  }

  void textImportedIntoCustomHtmlAsksNothingAndKeepsTheArea() {
    EditorFixture f;
    const std::string path = f.dir.File("snippet.TXT");
    std::string longText;
    // Sixty lines are far more than an area from 10 to 60 can show. A rich area would get an offer
    // to be enlarged; a custom HTML one must keep its bounds.
    for (int i = 0; i < 60; ++i) longText += "<P>line " + std::to_string(i) + "</P>\r\n";
    QVERIFY(core::WriteFileAtomic(path, longText).ok());
    const int n = f.b.Add(core::KindText, core::SubCustomHTML, {10, 10, 200, 60});
    f.prompter.files = {path};
    f.Run(n, [](TextDialog& d) {
      EditorFixture::Click(d, "act_I");
      EditorFixture::Click(d, "OkButt");
    });
    for (const auto& a : f.prompter.asked) QVERIFY2(a.text == "Import Text", a.text.c_str());  // the file dialog only
    QCOMPARE(f.doc.Area(n).Bounds(), (core::Rect{10, 10, 200, 60}));
    // The payload equals the file byte for byte, line ends included. The ending .TXT in capitals
    // is still known as text.
    QCOMPARE(f.doc.Area(n).Payload, longText);
  }

  void aLongImportOffersToEnlargeTheArea() {
    EditorFixture f;
    const std::string path = f.dir.File("long.txt");
    std::string longText;
    for (int i = 0; i < 20; ++i) longText += "line " + std::to_string(i) + "\r\n";
    QVERIFY(core::WriteFileAtomic(path, longText).ok());
    const int n = f.b.Text({10, 10, 300, 60});
    f.prompter.files = {path};
    f.prompter.answers = {core::Answer::Yes, core::Answer::Yes};  // import it, enlarge the area
    QString fit;
    f.Run(n, [&](TextDialog& d) {
      EditorFixture::Click(d, "act_I");
      // Measures at once, so that the indicator can be read here without waiting for its own
      // update. By now both questions have been answered, and the enlarged area holds all twenty
      // lines.
      d.MeasureFit();
      fit = d.FitText();
      EditorFixture::Click(d, "OkButt");
    });
    bool offered = false;
    for (const auto& a : f.prompter.asked) offered = offered || a.text.starts_with("The imported text is much larger");
    QVERIFY(offered);
    // The bottom started at 60; the check asks for more than 300 and not an exact figure, which
    // would depend on the height of the lines.
    QVERIFY2(f.doc.Area(n).Bottom > 300, qPrintable(QString::number(f.doc.Area(n).Bottom)));
    QCOMPARE(fit, QString("fits"));
  }

  void declinedImportBringsBackTextAndLinks() {
    EditorFixture f;
    const std::string path = f.dir.File("in.txt");
    QVERIFY(core::WriteFileAtomic(path, "replacement").ok());
    const int n = f.b.Text({10, 10, 600, 400}, text::WriteRtf(Words("old text")));
    f.b.Link(n, 0, 3, "old.htm");
    f.prompter.files = {path};
    f.prompter.answers = {core::Answer::No};
    QString after;
    f.Run(n, [&](TextDialog& d) {
      EditorFixture::Click(d, "act_I");
      // The question has been answered No inside the click on act_I, so the text read here is
      // already the restored one. OK then stores it, and the link must still belong to the area.
      after = d.TextInput()->toPlainText();
      EditorFixture::Click(d, "OkButt");
    });
    QCOMPARE(after, QString("old text"));
    QCOMPARE(f.doc.LinkCount(), 1);
    QCOMPARE(int(f.doc.Link(1).Area), n);
  }

  void wordImportWithoutLibreOfficeSaysSoAndKeepsEverything() {
    EditorFixture f;
    const std::string path = f.dir.File("letter.doc");
    QVERIFY(core::WriteFileAtomic(path, "not read").ok());
    const int n = f.b.Text({10, 10, 600, 400}, text::WriteRtf(Words("keep me")));
    f.b.Link(n, 0, 4, "k.htm");
    const QByteArray path0 = qgetenv("PATH");
    // LibreOffice cannot be found on this path, so the import is bound to fail whether or not it
    // is installed.
    qputenv("PATH", "/nonexistent");
    QString after;
    f.Run(n, [&](TextDialog& d) {
      // Calls the import directly with a path, which skips the file dialog and leaves the failure
      // message as the thing to look for.
      d.ImportFile(path);
      after = d.TextInput()->toPlainText();
      EditorFixture::Click(d, "OkButt");
    });
    // The old path is put back before the checks below, as a failed check returns at once and
    // would leave the later tests with the wrong one.
    qputenv("PATH", path0);
    QVERIFY(f.prompter.WasAsked(text::kWordImportFailed));
    QCOMPARE(after, QString("keep me"));
    QCOMPARE(f.doc.LinkCount(), 1);
    QCOMPARE(int(f.doc.Link(1).Area), n);
  }

  void wordImportReadsADocumentLibreOfficeWrote() {
    if (platform::FindOffice().empty()) QSKIP("LibreOffice (soffice) is not installed");
    EditorFixture f;
    text::RichText source;
    text::CharFormat bold;
    bold.Style = text::StyleBold;
    source.Append("Quarterly ", text::CharFormat{});
    source.Append("report", bold);
    // The .doc file is made by LibreOffice itself from this formatted text, so the import reads a
    // genuine document. An empty name means that the conversion failed.
    const QString doc = testing::OfficeDocument(QString::fromStdString(f.dir.Path()), "report", "doc", text::WriteRtf(source));
    QVERIFY(!doc.isEmpty());
    const int n = f.b.Text({10, 10, 600, 400}, text::WriteRtf(Words("old")));
    f.prompter.answers = {core::Answer::Yes};
    f.Run(n, [&](TextDialog& d) {
      d.ImportFile(doc.toStdString());
      EditorFixture::Click(d, "OkButt");
    });
    const text::RichText t = f.Stored(n);
    QVERIFY2(t.Text().find("Quarterly report") != std::string::npos, t.Text().c_str());
    QCOMPARE(StoredStyle(t, "report"), int(text::StyleBold));
  }

  void exportWritesRtfOrPlainText() {
    EditorFixture f;
    const int n = f.b.Text({10, 10, 600, 400}, text::WriteRtf(Words("exported")));
    const std::string rtf = f.dir.File("out.rtf"), txt = f.dir.File("out.txt");
    f.prompter.files = {rtf, txt};
    // Paired with the two file names in order: filter 0 writes RTF for the first export and filter
    // 1 plain text for the second.
    f.prompter.filters = {0, 1};
    f.Run(n, [](TextDialog& d) {
      EditorFixture::Click(d, "act_X");
      EditorFixture::Click(d, "act_X");
    });
    const auto r = core::ReadFile(rtf);
    // The result is looked into only after ok() has been found true, as there are no contents to
    // read otherwise.
    QVERIFY(r.ok() && text::LooksLikeRtf(*r));
    QCOMPARE(QString::fromStdString(text::LoadRichText(*r).Text()), QString("exported"));
    QCOMPARE(QString::fromStdString(core::ReadFile(txt).value_or("")), QString("exported"));
  }

  void printsToPdf() {
    EditorFixture f;
    const QString pdf = QString::fromStdString(f.dir.File("text.pdf"));
    QString docName;
    f.hooks.askPrint = [&](QWidget*, QPrinter& printer) {
      // Sends the output to a file in place of a real printer; returning true lets the printing go
      // ahead.
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(pdf);
      return true;
    };
    f.hooks.designCaption = [] { return std::string("Home page"); };
    f.doc.SetDocumentFileName("/tmp/home.cvd");
    const int n = f.b.Text({10, 10, 600, 400}, text::WriteRtf(Words("Printed words")));
    f.Run(n, [&](TextDialog& d) {
      EditorFixture::Key(d, Qt::Key_P, Qt::ControlModifier);
      EditorFixture::Click(d, "CancelButt");
    });
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("%PDF"));
    // A rough sign that a page was really written: the check on the first bytes would pass for a
    // file with nothing but a header.
    QVERIFY(bytes.size() > 500);
  }

  void fitIndicatorFollowsTheTextAndTheGeneratedPageAgrees() {
    EditorFixture f;
    const int n = f.b.Text({10, 10, 200, 60});
    QString fitsFirst, cutAfter;
    f.Run(n, [&](TextDialog& d) {
      EditorFixture::Type(d, "one");
      d.MeasureFit();
      fitsFirst = d.FitText();
      for (const char* line : {"two", "three", "four", "five"}) {
        EditorFixture::Key(d, Qt::Key_Return);
        EditorFixture::Type(d, line);
      }
      // Here the indicator has to catch up by itself, so the test waits for it; the first reading
      // above asked for a measurement directly.
      QTRY_VERIFY(d.FitText().endsWith("cut"));
      cutAfter = d.FitText();
      EditorFixture::Click(d, "OkButt");
    });
    QCOMPARE(fitsFirst, QString("fits"));
    // The page is laid out by the emitter: the lines it cuts are the ones the editor counted.
    text::EntityTable entities;
    generate::TextEmitter emitter(f.measurer, entities);
    emitter.Analyse(f.doc, n);
    // The same count is taken from the stored document without the editor, so the text shown while
    // typing and the page's layout have to agree on the number of cut lines.
    const int cut = generate::CutLineCount(f.doc, n, f.measurer);
    QCOMPARE(cutAfter, QString::fromStdString(text::FitText(cut)));
    QCOMPARE(f.doc.Area(n).Bounds(), (core::Rect{10, 10, 200, 60}));
    generate::PageOptions options;
    options.Measurer = &f.measurer;
    std::string html;
    emitter.EmitText(f.doc, f.doc.Area(n).Bounds(), options, html);
    QVERIFY2(html.find("one") != std::string::npos, html.c_str());
    // The area kept its size, so the page shows the first line and leaves out the last, which no
    // longer fits.
    QVERIFY2(html.find("five") == std::string::npos, html.c_str());
  }

  void laterCommandsAreInPlaceButHidden() {
    EditorFixture f;
    text::RichText sample;
    text::CharFormat title;
    title.FontName = "Arial";
    title.PointSize = 18;
    title.Style = text::StyleBold;
    title.TextColor = core::RGB(0, 0, 128);
    sample.Append("Welcome to our site\r\n", title);
    // Paragraphs are split at the line ends, so the text has to be appended before its paragraph
    // can be changed: the heading is number 0, the two points are 1 and 2, and the last line is 3.
    sample.MutableParagraph(0).Alignment = text::AlignCenter;
    sample.Append("First point\r\nSecond point\r\n", text::CharFormat{});
    sample.MutableParagraph(1).Numbering = text::NumberingBullet;
    sample.MutableParagraph(2).Numbering = text::NumberingBullet;
    text::CharFormat italic;
    italic.Style = text::StyleItalic;
    sample.Append("Caf\xE9 cr\xE8me, made with care.", italic);
    const int n = f.b.Text({10, 10, 600, 400}, text::WriteRtf(sample));
    // Names are collected and not checked one by one, so a single run reports every command that
    // is missing or wrongly shown. A command whose feature is not connected must exist and stay
    // hidden.
    QStringList visible, missing;
    f.Run(n, [&](TextDialog& d) {
      for (const char* name : {"IAnchor", "Link1", "LinkTxts", "FindButt", "SpellButt", "SplitButt", "ImageButt", "mapButt",
                               "AppletButt", "HRButt", "Indexer"}) {
        QAction* a = d.Action(name);
        if (!a) missing << name;
        else if (a->isVisible()) visible << name;
      }
      for (const char* name : {"linkbutt", "t_LT", "t_S", "t_sc", "ins_I", "ins_M", "ins_J", "ins_H", "ins_Index"}) {
        QWidget* w = EditorFixture::Control(d, name);
        if (!w) missing << name;
        else if (w->isVisible()) visible << name;
      }
      // The table and custom style commands come with the editor itself.
      for (const char* name : {"tabButt", "CSMenu", "SelectStyleAction"})
        if (!d.Action(name) || !d.Action(name)->isVisible()) missing << name;
      for (const char* name : {"Bold", "Italic", "UnderLine", "StrikeOut", "Left", "Center", "Right", "ColorChange",
                               "FontChange", "Size", "Bullet", "RIndent", "LIndent", "CutButt", "CopyButt", "PasteButt",
                               "s_SA", "s_SN", "t_TC", "t_LC", "IntlButt", "act_I", "act_X", "act_P", "XparBG", "editback"})
        if (!EditorFixture::Control(d, name)) missing << name;
      d.grab().save(QString::fromStdString(f.dir.File("editor.png")));
      // The picture above goes into the temporary folder; setting this variable to a path saves
      // another copy there to look at.
      const QByteArray shot = qgetenv("CORVINA_EDITOR_SCREENSHOT");
      if (!shot.isEmpty()) d.grab().save(QString::fromLocal8Bit(shot));
    });
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(",")));
    QVERIFY2(visible.isEmpty(), qPrintable(visible.join(",")));
  }

  void aConnectedLaterCommandShowsAndRuns() {
    EditorFixture f;
    const int n = f.b.Text({10, 10, 600, 400});
    int splits = 0;
    // The command is connected before the editor runs. That alone makes its toolbar button t_sc
    // visible, while t_S, to which nothing was connected, stays hidden.
    f.Dialog().ConnectCommand("SplitButt", [&] { ++splits; });
    bool shown = false, stillHidden = false;
    f.Run(n, [&](TextDialog& d) {
      shown = EditorFixture::Control(d, "t_sc")->isVisible();
      stillHidden = !EditorFixture::Control(d, "t_S")->isVisible();
      EditorFixture::Click(d, "t_sc");
    });
    QVERIFY(shown);
    QVERIFY(stillHidden);
    QCOMPARE(splits, 1);
  }

  void transparencyIsRefusedWithEffects() {
    EditorFixture f;
    const int n = f.b.Text({10, 10, 600, 400});
    // The shadow is set before the editor opens, as transparency and effects cannot be combined.
    // The click on XparBG must then be undone and the reason told.
    f.doc.ModifyArea(n, [](core::area& a) { a.SetEffects(0, core::EffectShadow); });
    // Starts as true so that the test fails if the callback never gets as far as reading the box.
    bool checked = true;
    f.Run(n, [&](TextDialog& d) {
      EditorFixture::Click(d, "XparBG");
      checked = EditorFixture::Control<QCheckBox>(d, "XparBG")->isChecked();
    });
    QVERIFY(!checked);
    QVERIFY(f.prompter.WasAsked(text::kTransparencyRefused));
  }
};

QTEST_MAIN(TextDialogTest)
#include "TextDialogTest.moc"
