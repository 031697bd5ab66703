// The custom HTML insertions of the text editor chosen from its Insert menu with the mouse: the
// image and rule dialogs opened with no area behind them, and the image map editor, answered
// on screen; the tag lands at the caret (in place of the selection), and Cancel leaves the text
// as it was.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include "design/ui/ObjectDialogs.h"
#include "images/Image.h"
#include "images/ImageFile.h"
#include "images/ui/ImageMapEditor.h"
#include "tests/text/ui/EditorFixture.h"
#include "text/ui/TextTools.h"
#include "tests/support/DialogTests.h"

using namespace corvina;
using testing::EditorFixture;
using text::ui::TextDialog;

namespace {

using corvina::testing::Shot;
using corvina::testing::Child;
using corvina::testing::WhenShown;
using corvina::testing::ClickChild;
using corvina::testing::DrawLinkedMapArea;
using corvina::testing::NameMapAndPaste;

/// A click on a check box's indicator.
void Tick(QWidget* parent, const char* name) {
  // Any button class is accepted, since check boxes are found through their common base. The click
  // goes 8 pixels from the left edge because the middle of a wide box may lie beyond its caption.
  auto* box = Child<QAbstractButton>(parent, name);
  QVERIFY2(box && box->isVisible(), name);
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

/// The box emptied and `text` typed into it; Tab leaves it.
void TypeInto(QWidget* parent, const char* name, const QString& text) {
  auto* edit = Child<QLineEdit>(parent, name);
  QVERIFY2(edit && edit->isVisible(), name);
  QTest::mouseClick(edit, Qt::LeftButton);
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  // Delete empties the box by itself, so an empty `text` leaves it empty. Typing nothing over the
  // selection would have kept the old value.
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, text);
  // Leaving the box makes a QLineEdit report that editing has finished, so whatever the dialog
  // does at that moment has happened before the next step.
  QTest::keyClick(edit, Qt::Key_Tab);
}

/// Opens the editor's Insert menu with a click on the menu bar and clicks the item `command`.
void ChooseInsert(TextDialog& d, const char* command) {
  auto* menu = Child<QMenu>(&d, "InsertMenu");
  auto* bar = d.findChild<QMenuBar*>();
  QVERIFY(menu && bar);
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
  // The popup has to be up before its item is clicked, because the item's place is taken from the
  // menu's own geometry.
  QTRY_VERIFY(menu->isVisible());
  QAction* item = d.Action(command);
  QVERIFY2(item && item->isVisible() && item->isEnabled(), command);
  // The command runs inside this click, and with it the modal dialog it opens. Callers therefore
  // queue their answer with WhenShown first, and can check the result as soon as this function
  // returns.
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
}

/// The caret to position `at` with `select` characters selected, by keys.
void SelectByKeys(TextDialog& d, int at, int select = 0) {
  // Positions count characters from the start of the text. In "<P>hello world</P>" the values 9
  // and 5 skip "<P>hello " and select "world".
  EditorFixture::Key(d, Qt::Key_Home, Qt::ControlModifier);
  for (int i = 0; i < at; ++i) EditorFixture::Key(d, Qt::Key_Right);
  for (int i = 0; i < select; ++i) EditorFixture::Key(d, Qt::Key_Right, Qt::ShiftModifier);
}

// The editor fixture extended with what the insertion commands need. `services` is built from the
// base's document, settings and prompter, which exist before this struct's own members. The
// callbacks set in the constructor capture `this`, so an object must stay where it was made for as
// long as its editor can call them.
struct Inserts : EditorFixture {
  std::vector<int> cards;
  design::ui::DialogServices services{doc, settings, prompter};
  std::unique_ptr<images::ui::ImageMapEditor> maps;

  Inserts() {
    // The document gets a file name inside the temporary folder, where the tests also write their
    // pictures, so that a bare name like photo.bmp can be typed for a file beside it.
    doc.SetDocumentFileName(dir.File("page.cvd"));
    (void)settings.SetRelativeCvd(true);
    services.card = [this](int n) { cards.push_back(n); };
    // The rule dialog opens with this width as its full length: 100 percent is 600 pixels and 50
    // percent gives WIDTH=300.
    doc.SetPageWidth(600);
    // The image map editor as the program gives it to the editor: one for the run.
    hooks.imageMap = [this](QWidget*) -> std::optional<std::string> {
      if (!maps) maps = std::make_unique<images::ui::ImageMapEditor>(doc, prompter);
      const auto lines = maps->Run();
      // A cancelled map editor gives no lines. That is passed on as an empty optional, distinct
      // from an empty string, and the text stays as it was.
      if (!lines) return std::nullopt;
      std::string text;
      // Each line gets its own line end, the last one too, so text that follows the caret starts
      // on a new line after </MAP>.
      for (const std::string& line : *lines) text += line + "\r\n";
      return text;
    };
  }
  int Custom(const std::string& html) { return b.Add(core::KindText, core::SubCustomHTML, {0, 0, 240, 120}, html); }
  // Installs the commands on the very dialog that Run opens later, so it has to be called before
  // Run. Without it these commands stay hidden in the editor.
  TextDialog& Install() {
    TextDialog& d = Dialog();
    text::ui::InstallTextTools(d, services);
    return d;
  }
};

}  // namespace

// Each test selects a place by keys, queues the answer to a dialog, picks the command from the
// menu and compares the editor's text while the editor is still open. The `shown` flags prove that
// the queued answer really ran; without them a dialog that never came up could pass as a cancelled
// one.
class InsertionsTest : public QObject {
  Q_OBJECT
 private slots:
  void imageTagReplacesTheSelection() {
    Inserts f;
    const int n = f.Custom("<P>hello world</P>");
    f.Install();
    bool shown = false;
    f.Run(n, [&](TextDialog& d) {
      SelectByKeys(d, 9, 5);
      WhenShown(
          "TImageDialog",
          [&](QDialog* i) {
            for (const char* empty : {"imagefile", "loresfile", "AltText", "ImageID"})
              QVERIFY2(Child<QLineEdit>(i, empty)->text().isEmpty(), empty);
            QVERIFY(!Child(i, "LinkButt")->isVisible());
            QVERIFY(!Child(i, "OkButt")->isEnabled());
            TypeInto(i, "imagefile", "pic.gif");
            TypeInto(i, "loresfile", "pic-lo.gif");
            // The bar comes out as the broken bar U+00A6 in the tag. A plain bar separates the
            // fields of an image area's payload, as the one in imageMapFromTheMapEditor shows.
            TypeInto(i, "AltText", "A|B");
            TypeInto(i, "ImageID", "top");
            Shot(i, "image-insert");
            ClickChild(i, "OkButt");
          },
          &shown);
      ChooseInsert(d, "ImageButt");
      QVERIFY(shown);
      QCOMPARE(d.TextInput()->toPlainText(),
               QString::fromUtf8("<P>hello <IMG src=\"pic.gif\" lowsrc=\"pic-lo.gif\" alt=\"A\u00A6B\" name=\"top\"></P>"));
      // The tag replaced "world" at position 9 and is 60 characters long, the broken bar counting
      // as one, so the caret stands at 69, just before "</P>".
      QCOMPARE(d.TextInput()->textCursor().position(), 9 + 60);  // the caret behind the tag
    });
    QVERIFY(f.cards.empty());
  }

  void imageCancelledOrRefusedLeavesTheText() {
    Inserts f;
    const int n = f.Custom("<P>kept</P>");
    f.Install();
    bool cancelled = false, refused = false;
    f.Run(n, [&](TextDialog& d) {
      SelectByKeys(d, 3, 4);
      WhenShown(
          "TImageDialog",
          [&](QDialog* i) {
            TypeInto(i, "imagefile", "pic.gif");
            ClickChild(i, "CancelButt");
          },
          &cancelled);
      ChooseInsert(d, "ImageButt");
      QVERIFY(cancelled);
      QCOMPARE(d.TextInput()->toPlainText(), QString("<P>kept</P>"));
      // Cancel keeps the selection as well as the text, so the second attempt below starts from
      // the same "kept" without selecting again.
      QCOMPARE(d.TextInput()->textCursor().selectedText(), QString("kept"));

      // A double quote could end the attribute: refused, and the dialog stays up.
      WhenShown(
          "TImageDialog",
          [&](QDialog* i) {
            TypeInto(i, "imagefile", "pic.gif");
            TypeInto(i, "AltText", "12\" record");
            ClickChild(i, "OkButt");
            // The click on OkButt must return with the dialog still open. Cancel then closes it,
            // which lets ChooseInsert return.
            QVERIFY(i->isVisible());
            ClickChild(i, "CancelButt");
          },
          &refused);
      ChooseInsert(d, "ImageButt");
      QVERIFY(refused);
      QCOMPARE(d.TextInput()->toPlainText(), QString("<P>kept</P>"));
    });
    QVERIFY(f.prompter.WasAsked("The alternate text cannot contain a double quote (\")."));
  }

  void imageOptimizerIsToldTheCustomAreaSize() {
    Inserts f;
    images::Image picture = images::Image::Create(80, 60);
    QVERIFY(images::WriteImageFile(f.dir.File("photo.bmp"), picture).ok());
    const int n = f.Custom("<P>");
    f.Install();
    bool shown = false, optimizer = false;
    f.Run(n, [&](TextDialog& d) {
      SelectByKeys(d, 0);
      WhenShown(
          "TImageDialog",
          [&](QDialog* i) {
            TypeInto(i, "imagefile", "photo.bmp");
            // Dialogs nest here: the optimizer opens inside the click on JPGButt, so its answer is
            // queued from within the image dialog's answer, before that click.
            WhenShown(
                "TGrOptiDialog",
                [&](QDialog* o) {
                  auto* note = Child<QLabel>(o, "Note");
                  QVERIFY(note && note->isVisible());
                  QCOMPARE(note->text(), QString("[This is the size of the custom area]"));
                  QVERIFY(!Child(o, "LinkOldButt") || !Child(o, "LinkOldButt")->isEnabled());
                  Shot(o, "image-insert-optimizer");
                  ClickChild(o, "CancelButt");
                },
                &optimizer);
            ClickChild(i, "JPGButt");
            QVERIFY(optimizer);
            ClickChild(i, "OkButt");
          },
          &shown);
      ChooseInsert(d, "ImageButt");
      QVERIFY(shown);
      // Nothing was selected at position 0, so the tag goes in front of "<P>". With no other
      // attribute filled in, the blank after src stays before the closing bracket.
      QCOMPARE(d.TextInput()->toPlainText(), QString("<IMG src=\"photo.bmp\" ><P>"));
    });
    QCOMPARE(f.cards, std::vector<int>{10});  // neither GIF nor JPEG
  }

  void ruleTagFromItsDialog_data() {
    QTest::addColumn<int>("percent");  // 0: the length left as it opens
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("flat");
    QTest::addColumn<QString>("tag");
    // A percent of 0 and a width of -1 mean that the field is not touched, so this row shows the
    // dialog's own opening values in the tag.
    QTest::newRow("as it opens") << 0 << -1 << false << "<HR WIDTH=600 SIZE=4>";
    QTest::newRow("half, thin, flat") << 50 << 2 << true << "<HR WIDTH=300 SIZE=2 NOSHADE>";
    // A length over 100 percent is held at the full width: 150 percent would be 900 pixels, and
    // the tag still says 600. The size of 7 is taken as typed.
    QTest::newRow("150 % is the full width") << 150 << 7 << false << "<HR WIDTH=600 SIZE=7>";
  }
  void ruleTagFromItsDialog() {
    QFETCH(int, percent);
    QFETCH(int, width);
    QFETCH(bool, flat);
    QFETCH(QString, tag);
    Inserts f;
    const int n = f.Custom("<P>ab</P>");
    f.Install();
    bool shown = false;
    f.Run(n, [&](TextDialog& d) {
      SelectByKeys(d, 4, 1);
      WhenShown(
          "TRuleDialog",
          [&](QDialog* r) {
            QCOMPARE(r->windowTitle(), QString("Horizontal Rule"));
            QCOMPARE(Child<QSpinBox>(r, "Edit1")->value(), 4);
            QCOMPARE(Child<QLineEdit>(r, "LenPix")->text(), QString("600"));
            QCOMPARE(Child<QLineEdit>(r, "LenPct")->text(), QString("100"));
            QVERIFY(Child<QCheckBox>(r, "shade3d")->isChecked());
            if (percent > 0) TypeInto(r, "LenPct", QString::number(percent));
            if (width >= 0) {
              auto* spin = Child<QSpinBox>(r, "Edit1");
              spin->setFocus();
              // Selecting all first makes the typed number replace the 4 that the box opens with;
              // otherwise the digits would join the old ones.
              QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
              QTest::keyClicks(spin, QString::number(width));
            }
            if (flat) Tick(r, "shade3d");
            Shot(r, "rule-insert");
            ClickChild(r, "OkButt");
          },
          &shown);
      ChooseInsert(d, "HRButt");
      QVERIFY(shown);
      // SelectByKeys(4, 1) selected the "b" of "<P>ab</P>", so the tag takes its place and "a"
      // stays in front.
      QCOMPARE(d.TextInput()->toPlainText(), "<P>a" + tag + "</P>");
    });
    // Clearing the shading raises card 19, and the rows that leave it ticked raise none.
    QCOMPARE(f.cards, flat ? std::vector<int>{19} : std::vector<int>{});
  }

  void ruleCancelledLeavesTheText() {
    Inserts f;
    const int n = f.Custom("<P>ab</P>");
    f.Install();
    bool shown = false;
    f.Run(n, [&](TextDialog& d) {
      SelectByKeys(d, 4);
      WhenShown("TRuleDialog", [&](QDialog* r) { ClickChild(r, "CancelButt"); }, &shown);
      ChooseInsert(d, "HRButt");
      QVERIFY(shown);
      QCOMPARE(d.TextInput()->toPlainText(), QString("<P>ab</P>"));
    });
  }

  void imageMapFromTheMapEditor() {
    Inserts f;
    images::Image picture = images::Image::Create(50, 40);
    QVERIFY(images::WriteImageFile(f.dir.File("photo.bmp"), picture).ok());
    f.b.Image({300, 20, 500, 170}, f.dir.File("photo.bmp") + "|Photo||#nav|");
    const int n = f.Custom("<P>x</P>");
    f.Install();
    bool shown = false, cancelled = false;
    f.Run(n, [&](TextDialog& d) {
      SelectByKeys(d, 3);
      WhenShown(
          "TImageMapDialog",
          [&](QDialog* m) {
            // The corners come back in COORDS exactly as drawn, "10,20,60,40", although 60 is past
            // the picture's own width of 50 pixels.
            DrawLinkedMapArea(m, {10, 20}, {60, 40}, "a.htm");
            NameMapAndPaste(m, "nav");
          },
          &shown);
      ChooseInsert(d, "mapButt");
      QVERIFY(shown);
      // The hook joins its lines with CR LF, but toPlainText gives each paragraph break as a
      // single line feed.
      const QString map = "<MAP NAME=\"nav\">\n<AREA SHAPE=\"RECT\" COORDS=\"10,20,60,40\" HREF=\"a.htm\">\n</MAP>\n";
      QCOMPARE(d.TextInput()->toPlainText(), "<P>" + map + "x</P>");

      // The second run uses the same map editor object, kept in `maps`. Its cancel must leave the
      // map pasted the first time alone and add no second one.
      WhenShown("TImageMapDialog", [&](QDialog* m) { ClickChild(m, "CancelButt"); }, &cancelled);
      ChooseInsert(d, "mapButt");
      QVERIFY(cancelled);
      QCOMPARE(d.TextInput()->toPlainText(), "<P>" + map + "x</P>");
    });
  }

  void insertionsOnlyInCustomHtml() {
    Inserts f;
    const int n = f.b.Text({0, 0, 200, 100}, text::WriteRtf(text::RichText()));
    f.Install();
    f.Run(n, [&](TextDialog& d) {
      // Even with the tools installed, a rich text area offers none of these commands, as it has
      // no place for raw tags.
      for (const char* command : {"ImageButt", "HRButt", "mapButt", "tabButt", "AppletButt"})
        QVERIFY2(!d.Action(command)->isEnabled(), command);
    });
  }
};

QTEST_MAIN(InsertionsTest)
#include "InsertionsTest.moc"
