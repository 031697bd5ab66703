// The property dialogs on the real canvas: a double-click on an area of each kind opens its
// dialog filled from the area; the test types into the controls and presses the buttons with
// real events; "Ok" stores, "Cancel" keeps; refusals are told and keep the dialog open; the
// page generated afterwards carries what was entered.  Each dialog is grabbed to a PNG.

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <functional>

#include "core/FileIO.h"
#include "core/StatusSink.h"
#include "core/Strings.h"
#include "design/AreaProperties.h"
#include "design/PlacementRules.h"
#include "design/ui/AreaDialogs.h"
#include "design/ui/DialogServices.h"
#include "design/ui/FormDialogs.h"
#include "design/ui/ObjectDialogs.h"
#include "generate/PageOptions.h"
#include "generate/PageWriter.h"
#include "platform/QtTextMeasurer.h"
#include "core/Clock.h"
#include "shell/WindowState.h"
#include "shell/ui/CardHost.h"
#include "shell/ui/DesignSurface.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/Services.h"
#include "tests/design/ui/CanvasFixture.h"
#include "tests/util/ui/ColourSelectorAnswers.h"
#include "util/ui/ColorSelector.h"
#include "util/ui/FontDialog.h"
#include <QListWidget>

using namespace corvina;
using testing::CanvasFixture;

namespace {

/// The canvas with the real dialogs behind double-click and the form details question.
struct DialogFixture : CanvasFixture {
  // The base class is built first, so the document, settings and prompter handed over here already
  // exist. A test may change a hook before it opens a dialog; one sets `optimize` to nullptr that
  // way.
  design::ui::DialogServices services{doc, settings, prompter};
  std::vector<std::tuple<std::string, int, int>> optimized;

  // The hooks and services capture `this`, so the fixture has to stay where it was built; the
  // tests keep it as a local and pass it to lambdas by reference.
  DialogFixture() {
    doc.SetDocumentFileName(dir.File("page.cvd"));
    services.card = [this](int n) { cards.push_back(n); };
    // Notes the request and answers with a fixed name. No small.jpg is written, so tests can check
    // the name that comes back but not the file.
    services.optimize = [this](QWidget*, const std::string& file, int w, int h) -> std::optional<std::string> {
      optimized.emplace_back(file, w, h);
      return dir.File("small.jpg");
    };
    design::ui::CanvasHooks hooks;
    hooks.grid = [this] { return grid; };
    hooks.status = [this](const QString& s) { statuses << s; };
    hooks.card = [this](int n) { cards.push_back(n); };
    hooks.pressSelectTool = [this] { design.ChooseTool(0, 0); };
    // `fromProgram` is passed on untouched, so an edit started by the program and one started by a
    // double-click both reach OpenAreaDialog() through this hook.
    hooks.openEditor = [this](int n, design::EditorKind k, bool fromProgram) {
      design::ui::OpenAreaDialog(n, k, fromProgram, *canvas, services);
    };
    // An empty result tells the canvas that the question was cancelled. Otherwise the fields are
    // joined into the record text that the document keeps, such as
    // "POST|/cgi-bin/order%20form.cgi|MyForm|...".
    hooks.formDetails = [this](const std::string& record) -> std::optional<std::string> {
      auto fields = design::ui::AskFormDetails(canvas, record, services);
      if (!fields) return std::nullopt;
      return design::FormDetailsRecord(*fields);
    };
    canvas->SetHooks(std::move(hooks));
  }

  // Integer midpoint of the edges: {40, 40, 240, 140} gives (140, 90), a point well inside the
  // area for the double-click.
  static QPoint Centre(const core::area& a) { return {(a.Left + a.Right) / 2, (a.Top + a.Bottom) / 2}; }
  // Comes back only when the dialog it opened has closed, so the answer has to be armed with
  // WhenShown() before this call and the stored result can be checked right after it.
  void Open(int n) { DoubleClick(Centre(doc.Area(n))); }

  /// The generated page's bytes.
  std::string Page() {
    // Writes the page with the same options reader and writer the program's code offers, into the
    // temporary directory. A generation error is returned as text, so that a failed search in the
    // page prints the reason instead of an empty string.
    platform::QtTextMeasurer measurer;
    auto options = generate::ReadPageOptions(settings, doc.DocumentFileName(), dir.Path(), measurer);
    // Turned off so that the alternative text appears in the page just as it was entered, as in
    // alt="Our logo".
    options.SizeInAlt = false;
    core::NullStatusSink status;
    generate::GenerationState state;
    auto written = generate::GeneratePage(doc, options, nullptr, status, state);
    if (!written) return "failed: " + written.error().Message();
    return core::ReadFile(*written).value_or("");
  }
};

// Every dialog a test expects must have been shown: cleanup() compares the two counts.
int g_expected = 0;
// Raised by the timer in WhenShown() and set back by cleanup(). Nested answers count as well: an
// image dialog that opens a link dialog adds two to each counter.
int g_shown = 0;
std::vector<QTimer*> g_waiting;

/// Runs `act` on the dialog of type D as soon as it is shown modally.
template <class D>
void WhenShown(std::function<void(D*)> act) {
  // Polls every 10 ms, because the modal dialog runs its own event loop and the test's code is
  // stuck in the call that opened it. The timer is the only thing that gets to run in there and
  // can press the buttons.
  auto* timer = new QTimer;
  timer->setInterval(10);
  ++g_expected;
  // The list owns the timer. It is not deleted in its own callback, since that would destroy the
  // lambda while it is still running; cleanup() does it.
  g_waiting.push_back(timer);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    // Looks at the topmost modal window only. The cast gives null for another type or for no
    // dialog at all, so an answer armed for a nested dialog waits while the outer one is in front.
    auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) return;
    // Has to come before `act`, which may run further event loops by opening another dialog or
    // waiting for a window. A timer still going would then find the same dialog again and answer
    // it a second time.
    timer->stop();
    // Counted before the answer runs, so a check that fails inside it is reported once and not
    // again as a dialog that did not appear.
    ++g_shown;
    act(dialog);
    // A failed check returns early: close the dialog so the test ends instead of waiting.
    if (dialog->isVisible()) static_cast<QDialog*>(dialog)->done(QDialog::Rejected);
  });
  timer->start();
}

// Searches all levels below the dialog by object name and type; a base class will do, so a check
// box is also found as QAbstractButton. Callers use the result without testing it, so the name
// must exist; the warning says which one was wanted.
template <class W>
W* Child(QWidget* dialog, const char* name) {
  W* w = dialog->findChild<W*>(name);
  if (!w) qWarning("no control %s", name);
  return w;
}

// Goes through key events rather than setText(), so the field's validators and edit signals take
// part. The dialog may react to each step: "150" arrives as an empty text, "1", "15" and "150". An
// empty `text` just clears the field.
void Type(QWidget* dialog, const char* name, const QString& text) {
  auto* edit = Child<QLineEdit>(dialog, name);
  edit->setFocus();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, text);
}

// Line breaks are typed with the Return key, so "speed=3\ncolour=red" becomes two lines of the
// memo, just as a user would enter them.
void TypeMemo(QWidget* dialog, const char* name, const QString& text) {
  auto* memo = Child<QPlainTextEdit>(dialog, name);
  memo->setFocus();
  memo->selectAll();
  QTest::keyClick(memo, Qt::Key_Delete);
  const QStringList lines = text.split('\n');
  for (int i = 0; i < lines.size(); ++i) {
    if (i > 0) QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, lines[i]);
  }
}

// If the button opens another dialog, this call returns only after that one has closed. The answer
// for the inner dialog must therefore be armed before the click.
void Click(QWidget* dialog, const char* name) {
  auto* b = Child<QAbstractButton>(dialog, name);
  // A check box or radio button reacts on its indicator and caption, at its left.
  const bool indicator = qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b);
  QTest::mouseClick(b, Qt::LeftButton, {}, indicator ? QPoint(6, b->height() / 2) : b->rect().center());
}

/// A picture of the dialog, for looking at.
void Shoot(QWidget* dialog, const char* name) {
  // The pictures go to one fixed folder in the temporary directory, and a later shot with the same
  // name replaces the earlier one. No test depends on the result of saving.
  const QString folder = QDir::temp().filePath("corvina-dialog-shots");
  QDir().mkpath(folder);
  dialog->grab().save(folder + "/" + name + ".png");
}

}  // namespace

// Qt Test runs each private slot as a test of its own. Most of them build a fresh DialogFixture,
// so documents and settings do not leak from one test to the next; the counters and the timer list
// above are the shared state, and cleanup() takes care of those.
class PropertyDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() {
    // Qt Test calls this after each test function. If a dialog did not open, its answer is still
    // waiting, `g_expected` is the larger number and the test fails, even though all of its checks
    // were merely skipped.
    QCOMPARE(g_shown, g_expected);
    // Covers stopped timers and those still polling; a leftover one would answer a dialog of the
    // next test.
    for (QTimer* t : g_waiting) delete t;
    g_waiting.clear();
    g_shown = g_expected = 0;
  }

  void imageDialogFilledFromTheAreaStoresOnOk() {
    DialogFixture f;
    const int n = f.b.Image({40, 40, 240, 140}, "old.gif|Old text");
    f.doc.ClearChanged();
    WhenShown<design::ui::TImageDialog>([&f](design::ui::TImageDialog* d) {
      // Cleared again now that the dialog is up, so that the changed flag checked at the end can
      // only come from confirming the dialog.
      f.doc.ClearChanged();
      QCOMPARE(d->windowTitle(), QString("Image Details"));
      QCOMPARE(Child<QLineEdit>(d, "imagefile")->text(), QString("old.gif"));
      QCOMPARE(Child<QLineEdit>(d, "AltText")->text(), QString("Old text"));
      // The map name can be typed only after "UseMap" is ticked, which the steps below do before
      // they fill it in.
      QVERIFY(!Child<QLineEdit>(d, "MapName")->isEnabled());
      QVERIFY(Child<QCheckBox>(d, "Copy2Page")->isChecked());
      Click(d, "Copy2Page");  // keep the name where it is
      Type(d, "imagefile", "logo.gif");
      Type(d, "AltText", "Our logo");
      Type(d, "ImageID", "logo");
      Click(d, "UseMap");
      QVERIFY(Child<QLineEdit>(d, "MapName")->isEnabled());
      Type(d, "MapName", "map1");
      Click(d, "LimitSize");
      Click(d, "BestFit");
      Shoot(d, "image");
      Click(d, "OkButt");
    });
    f.Open(n);
    const core::area& a = f.doc.Area(n);
    // The fields are file, alternative text, an empty third one, map and ID. The bare name
    // "logo.gif" is stored with the page's directory in front, and "map1" gains a "#".
    QCOMPARE(QString::fromStdString(a.Payload), QString::fromStdString(f.dir.File("logo.gif") + "|Our logo||#map1|logo"));
    QCOMPARE(a.KindFlag1, uint8_t{0});
    QCOMPARE(a.KindFlag2, uint8_t{1});
    QVERIFY(f.doc.DocumentChanged());
    QVERIFY(std::find(f.cards.begin(), f.cards.end(), 18) != f.cards.end());  // ticking "Use this map :"
    QVERIFY(std::find(f.cards.begin(), f.cards.end(), 17) != f.cards.end());  // confirmed with a map
    const std::string page = f.Page();
    // An image's size counts both edges: 240 - 40 + 1 = 201 wide and 140 - 40 + 1 = 101 high.
    QVERIFY2(page.find("logo.gif\" width=201 height=101 border=0 alt=\"Our logo\" name=\"logo\" USEMAP=\"#map1\">") !=
                 std::string::npos,
             page.c_str());
  }

  void imageDialogCancelChangesNothing() {
    DialogFixture f;
    const int n = f.b.Image({40, 40, 240, 140}, "old.gif|Old text");
    f.doc.ClearChanged();
    WhenShown<design::ui::TImageDialog>([&f](design::ui::TImageDialog* d) {
      f.doc.ClearChanged();  // the press of the double-click stored the rectangle again
      Type(d, "imagefile", "other.gif");
      Type(d, "AltText", "Other");
      Click(d, "CancelButt");
    });
    f.Open(n);
    QCOMPARE(QString::fromStdString(f.doc.Area(n).Payload), QString("old.gif|Old text"));
    // Checks more than the payload: writing the old values back would leave the text the same but
    // mark the document as changed.
    QVERIFY(!f.doc.DocumentChanged());
  }

  void imageDialogRefusesBadNames() {
    DialogFixture f;
    const int n = f.b.Image({40, 40, 240, 140}, "old.gif|Old text");
    f.doc.ClearChanged();
    WhenShown<design::ui::TImageDialog>([&f](design::ui::TImageDialog* d) {
      f.doc.ClearChanged();
      // A name of blanks counts as no name, so confirming, optimizing and linking are all switched
      // off.
      Type(d, "imagefile", "   ");
      QVERIFY(!Child<QAbstractButton>(d, "OkButt")->isEnabled());
      QVERIFY(!Child<QAbstractButton>(d, "JPGButt")->isEnabled());
      QVERIFY(!Child<QAbstractButton>(d, "LinkButt")->isEnabled());
      Type(d, "imagefile", "a\"b.gif");
      QVERIFY(Child<QAbstractButton>(d, "OkButt")->isEnabled());
      // A double quote does not disable the button; it is refused when "Ok" is pressed. The page
      // writes the file name between double quotes, so one inside the name would end the attribute
      // early.
      Click(d, "OkButt");
      QVERIFY(d->isVisible());
      // Exactly one message: typing the bad name must not have raised one before the press.
      QCOMPARE(f.prompter.Texts().size(), size_t{1});
      QVERIFY(f.prompter.Texts()[0].find("double quote") != std::string::npos);
      Click(d, "CancelButt");
    });
    f.Open(n);
    QCOMPARE(QString::fromStdString(f.doc.Area(n).Payload), QString("old.gif|Old text"));
    QVERIFY(!f.doc.DocumentChanged());
  }

  void imageBrowseReplacesTheDefaultAlternativeText() {
    DialogFixture f;
    QDir().mkpath(QString::fromStdString(f.dir.File("pics")));
    QVERIFY(core::WriteFileAtomic(f.dir.File("pics/logo.gif"), "GIF89a").ok());
    const int n = f.b.Image({40, 40, 240, 140}, "");
    // The prompter hands this name out when the dialog asks for a file, so it has to be queued
    // before "imageBrowse" is clicked. The six characters written above are what the size label
    // reports as "6 byte(s).".
    f.prompter.QueueFile(f.dir.File("pics/logo.gif"));
    WhenShown<design::ui::TImageDialog>([](design::ui::TImageDialog* d) {
      // An area with an empty payload starts with this default text. Choosing pics/logo.gif
      // replaces it with the file's name without folder and extension.
      QCOMPARE(Child<QLineEdit>(d, "AltText")->text(), QString("[Image]  "));
      QVERIFY(Child<QRadioButton>(d, "StretchOrNot")->isChecked());  // no file yet
      Click(d, "imageBrowse");
      QCOMPARE(Child<QLineEdit>(d, "AltText")->text(), QString("logo"));
      QCOMPARE(Child<QLabel>(d, "imageSize")->text(), QString("6 byte(s)."));
      Click(d, "OkButt");  // copied to the page directory
    });
    f.Open(n);
    // The path is that of the copy in the page directory, not the one in "pics" that was chosen.
    // The last three fields of the payload are empty.
    QCOMPARE(QString::fromStdString(f.doc.Area(n).Payload), QString::fromStdString(f.dir.File("logo.gif") + "|logo|||"));
    QVERIFY(core::FileExists(f.dir.File("logo.gif")));
    QVERIFY(std::find(f.cards.begin(), f.cards.end(), 10) == f.cards.end());
  }

  void imageOptimizerButtonAndThumbnailOffer() {
    DialogFixture f;
    const int n = f.b.Image({40, 40, 240, 140}, "big.gif|Big");
    WhenShown<design::ui::TImageDialog>([](design::ui::TImageDialog* d) {
      Click(d, "JPGButt");
      QCOMPARE(Child<QLineEdit>(d, "imagefile")->text().endsWith("small.jpg"), true);
      Click(d, "OkButt");
    });
    f.Open(n);
    QCOMPARE(f.optimized.size(), size_t{1});
    // The optimizer is asked for the size of the area on the page, both edges counted: 201 by 101
    // for {40, 40, 240, 140}.
    QCOMPARE(std::get<1>(f.optimized[0]), 201);
    QCOMPARE(std::get<2>(f.optimized[0]), 101);
    QVERIFY(core::EndsWith(core::BarField(f.doc.Area(n).Payload, 1), "small.jpg"));

    // The thumbnail offer: the optimizer runs and the dialog is confirmed without the user.
    f.doc.SetAreaPayload(n, "big.gif|Big");
    // No answer is armed here on purpose. A dialog that waited for the user would have nobody to
    // close it, so coming back from this call is part of the check.
    f.canvas->Tools().EditArea(n, true);
    QCOMPARE(f.optimized.size(), size_t{2});
    QVERIFY(core::EndsWith(core::BarField(f.doc.Area(n).Payload, 1), "small.jpg"));
    QVERIFY(!QApplication::activeModalWidget());
  }

  void optimizerButtonOpensTheImageOptimizer() {
    DialogFixture f;
    f.services.optimize = nullptr;  // the real window
    QImage photo(400, 300, QImage::Format_RGB32);
    photo.fill(QColor(30, 120, 200));
    QVERIFY(photo.save(QString::fromStdString(f.dir.File("photo.bmp")), "BMP"));
    const int n = f.b.Image({40, 40, 240, 190}, f.dir.File("photo.bmp") + "|Photo");
    WhenShown<design::ui::TImageDialog>([](design::ui::TImageDialog* d) {
      // QDialog also matches the image dialog that is already open, so this is armed directly
      // before the click. The timer needs an event loop to fire, and the next one to run belongs
      // to the optimizer; the object name checked first confirms it.
      WhenShown<QDialog>([](QDialog* o) {
        QCOMPARE(o->objectName(), QString("TGrOptiDialog"));
        // The area's size again, 240 - 40 + 1 = 201 by 190 - 40 + 1 = 151, and not the 400 by 300
        // of the photo.
        QCOMPARE(Child<QLabel>(o, "pwidth")->text(), QString("201"));
        QCOMPARE(Child<QLabel>(o, "pheight")->text(), QString("151"));
        Shoot(o, "optimizer");
        Click(o, "CancelButt");
      });
      Click(d, "JPGButt");
      Click(d, "CancelButt");
    });
    f.Open(n);
    QCOMPARE(QString::fromStdString(core::BarField(f.doc.Area(n).Payload, 1)), QString::fromStdString(f.dir.File("photo.bmp")));
  }

  void linkDialogFromTheImageDialog() {
    DialogFixture f;
    const int n = f.b.Image({40, 40, 240, 140}, "a.gif|A");
    // Puts one address into the link history; the dialog has to offer it in its address list next
    // to the built-in entries.
    QVERIFY(f.settings.SetHistoryLinks("http://example.org/||").ok());
    WhenShown<design::ui::TImageDialog>([](design::ui::TImageDialog* d) {
      // Armed inside the outer answer, so it is expected only once the image dialog has really
      // come up.
      WhenShown<design::ui::TLinkDialog>([](design::ui::TLinkDialog* l) {
        QCOMPARE(l->windowTitle(), QString("Link Details"));
        QCOMPARE(Child<QLabel>(l, "LinkedLabel")->text(), QString("Link object :"));
        QVERIFY(!Child<QCheckBox>(l, "linkall")->isVisible());
        QVERIFY(!Child<QAbstractButton>(l, "ClearButt")->isEnabled());
        auto* url = Child<QComboBox>(l, "URLEdit");
        QVERIFY(url->findText("http://example.org/") >= 0);
        QVERIFY(url->findText("javascript:void(0)") >= 0);
        url->lineEdit()->selectAll();
        QTest::keyClicks(url->lineEdit(), "next page.htm");
        Child<QComboBox>(l, "TargetEdit")->setCurrentText("_blank");
        TypeMemo(l, "EventEdit", "onMouseOver=\"hi()\"");
        Shoot(l, "link");
        Click(l, "OkButt");
      });
      Click(d, "LinkButt");
      Click(d, "OkButt");
    });
    f.Open(n);
    QCOMPARE(f.doc.LinkCount(), 1);
    // The record holds address, events and target, in that order, and the blank in the address is
    // stored as "%20". The generated tag below places the target before the events.
    QCOMPARE(QString::fromStdString(f.doc.Link(1).Text), QString("next%20page.htm|onMouseOver=\"hi()\"|_blank"));
    QVERIFY(std::find(f.cards.begin(), f.cards.end(), 29) != f.cards.end());
    const std::string page = f.Page();
    QVERIFY2(page.find("<A href=\"next%20page.htm\" target=\"_blank\" onMouseOver=\"hi()\"><IMG src=") != std::string::npos,
             page.c_str());

    // Again: the link is preset and "Clear Link" removes it after the question.
    f.prompter.QueueAnswer(core::Answer::Yes);
    WhenShown<design::ui::TImageDialog>([](design::ui::TImageDialog* d) {
      WhenShown<design::ui::TLinkDialog>([](design::ui::TLinkDialog* l) {
        QCOMPARE(Child<QComboBox>(l, "URLEdit")->currentText(), QString("next%20page.htm"));
        QVERIFY(Child<QAbstractButton>(l, "ClearButt")->isEnabled());
        Click(l, "ClearButt");
      });
      Click(d, "LinkButt");
      Click(d, "CancelButt");
    });
    f.Open(n);
    // The image dialog was left with "Cancel", yet the link is gone: clearing a link takes effect
    // on the document at once.
    QCOMPARE(f.doc.LinkCount(), 0);
    QVERIFY(f.prompter.Texts().back() == "Are you sure you want to remove links to selected text ?");
  }

  void linkDialogRefusesAnUnmatchedQuote() {
    DialogFixture f;
    // Starts the link dialog without an image behind it. With a linked text it shows the "linkall"
    // box and the "Linked Text :" label, both different from the call out of the image dialog.
    design::ui::LinkRequest request;
    request.linkedText = "some text";
    WhenShown<design::ui::TLinkDialog>([&f](design::ui::TLinkDialog* l) {
      QVERIFY(Child<QCheckBox>(l, "linkall")->isVisible());
      QCOMPARE(Child<QLabel>(l, "LinkedLabel")->text(), QString("Linked Text :"));
      auto* url = Child<QComboBox>(l, "URLEdit");
      url->lineEdit()->selectAll();
      QTest::keyClick(url->lineEdit(), Qt::Key_Delete);
      QVERIFY(!Child<QAbstractButton>(l, "OkButt")->isEnabled());
      QTest::keyClicks(url->lineEdit(), "a.htm");
      // A single double quote has no partner, so "Ok" is refused with a message and the dialog
      // stays open.
      TypeMemo(l, "EventEdit", "onClick=\"x()");
      Click(l, "OkButt");
      QVERIFY(l->isVisible());
      QVERIFY(f.prompter.Texts().back().find("unmatched double quote") != std::string::npos);
      Click(l, "AddGlobalButt");
      Click(l, "CancelButt");
    });
    QVERIFY(!design::ui::RunLinkDialog(f.canvas, request, f.services));
    // The dialog was cancelled and returned nothing, but the address added with "AddGlobalButt"
    // stays in the history. Each entry is followed by "||".
    QCOMPARE(QString::fromStdString(f.settings.HistoryLinks()), QString("a.htm||"));
  }

  void ruleDialogLengthsFollowEachOther() {
    DialogFixture f;
    const int n = f.b.Rule({20, 40, 220, 44});
    // Read before the dialog opens and copied into the answer, as both the percentage and the
    // pixel length are measured against it.
    const int canvasWidth = f.canvas->CanvasWidth();
    WhenShown<design::ui::TRuleDialog>([canvasWidth](design::ui::TRuleDialog* d) {
      QCOMPARE(d->windowTitle(), QString("Horizontal Rule"));
      // Thickness and length are plain differences of the edges: 44 - 40 = 4 and 220 - 20 = 200.
      QCOMPARE(Child<QSpinBox>(d, "Edit1")->value(), 4);
      QCOMPARE(Child<QLineEdit>(d, "LenPix")->text(), QString("200"));
      // A percentage above 100 is cut to 100, which makes the pixel length equal to the canvas
      // width.
      Type(d, "LenPct", "150");
      QCOMPARE(Child<QLineEdit>(d, "LenPct")->text(), QString("100"));
      QCOMPARE(Child<QLineEdit>(d, "LenPix")->text(), QString::number(canvasWidth));
      Type(d, "LenPix", "300");
      // Integer division drops the fraction: on a canvas 640 wide, 300 * 100 / 640 gives 46.
      QCOMPARE(Child<QLineEdit>(d, "LenPct")->text(), QString::number(300 * 100 / canvasWidth));
      // Type() looks for a line edit of the given name, and this one is a spin box, so the steps
      // are spelled out.
      auto* width = Child<QSpinBox>(d, "Edit1");
      width->setFocus();
      width->selectAll();
      QTest::keyClicks(width, "7");
      Click(d, "shade3d");
      Shoot(d, "rule");
      Click(d, "OkButt");
    });
    f.Open(n);
    // The top left corner stays put and the other edges follow from the entries: 20 + 300 = 320
    // and 40 + 7 = 47.
    QCOMPARE(f.doc.Area(n).Bounds(), (core::Rect{20, 40, 320, 47}));
    QCOMPARE(f.doc.Area(n).KindFlag1, uint8_t{0});
    QVERIFY(std::find(f.cards.begin(), f.cards.end(), 19) != f.cards.end());
    const std::string page = f.Page();
    QVERIFY2(page.find("<HR width=\"300\" size=\"7\" NOSHADE>") != std::string::npos, page.c_str());

    WhenShown<design::ui::TRuleDialog>([](design::ui::TRuleDialog* d) {
      Type(d, "LenPix", "50");
      Click(d, "CancelButt");
    });
    f.Open(n);
    // The length typed before "Cancel" must not have moved the area, although the two length
    // fields update each other while typing.
    QCOMPARE(f.doc.Area(n).Bounds(), (core::Rect{20, 40, 320, 47}));
  }

  void embedDialog() {
    DialogFixture f;
    const int n = f.b.Embed({20, 40, 220, 140}, "song.mid|No sound");
    WhenShown<design::ui::TEmbedDialog>([](design::ui::TEmbedDialog* d) {
      QCOMPARE(d->windowTitle(), QString("Embed-object Details"));
      QCOMPARE(Child<QLineEdit>(d, "embedfile")->text(), QString("song.mid"));
      QCOMPARE(Child<QLineEdit>(d, "noembed")->text(), QString("No sound"));
      QVERIFY(Child<QSpinBox>(d, "times")->isEnabled());
      auto* times = Child<QSpinBox>(d, "times");
      times->setFocus();
      times->selectAll();
      QTest::keyClicks(times, "5");
      Click(d, "LoopForever");
      QVERIFY(!times->isEnabled());
      // The second click goes back to a counted repeat. The 5 typed earlier is still in the field
      // and is what gets stored.
      Click(d, "LoopForever");
      QVERIFY(times->isEnabled());
      Click(d, "Autostart");
      Click(d, "CopyToDir");
      Type(d, "noembed", "Your browser cannot play it");
      Shoot(d, "embed");
      Click(d, "OkButt");
    });
    f.Open(n);
    const core::area& a = f.doc.Area(n);
    QCOMPARE(QString::fromStdString(a.Payload), QString::fromStdString(f.dir.File("song.mid") + "|Your browser cannot play it"));
    // The repeat count is kept in SubKind and the automatic start in KindFlag2; the page shows
    // them as loop=5 and autostart=true.
    QCOMPARE(a.SubKind, uint8_t{5});
    QCOMPARE(a.KindFlag2, uint8_t{1});
    QVERIFY(std::find(f.cards.begin(), f.cards.end(), 16) != f.cards.end());
    const std::string page = f.Page();
    // Unlike an image, an embedded object is written with the plain difference of its edges: 220 -
    // 20 = 200 and 140 - 40 = 100.
    QVERIFY2(page.find("width=200 height=100 loop=5 autostart=true><NOEMBED>Your browser cannot play it</NOEMBED>") !=
                 std::string::npos,
             page.c_str());
  }

  void targetDialogNamesAreUnique() {
    DialogFixture f;
    const int first = f.b.Target({20, 40, 120, 54}, "");
    const int second = f.b.Target({20, 80, 120, 94}, "");
    // Both areas get the same name typed in, so the first round takes it and the second meets the
    // clash.
    for (int n : {first, second}) {
      WhenShown<design::ui::TTargetDialog>([](design::ui::TTargetDialog* d) {
        QCOMPARE(d->windowTitle(), QString("Target Details"));
        Type(d, "TargetName", "top");
        Shoot(d, "target");
        Click(d, "OkButt");
      });
      f.Open(n);
    }
    // Names are stored in capitals behind a "#", and a name already taken gets a number: "top"
    // becomes "#TOP" and then "#TOP2". The page writes them without the "#".
    QCOMPARE(QString::fromStdString(f.doc.Area(first).Payload), QString("#TOP"));
    QCOMPARE(QString::fromStdString(f.doc.Area(second).Payload), QString("#TOP2"));
    // Only the second round may have produced a message, so the whole list is compared.
    QCOMPARE(f.prompter.Texts(), std::vector<std::string>{"Target by that name already exists."});
    WhenShown<design::ui::TTargetDialog>([&f](design::ui::TTargetDialog* d) {
      Type(d, "TargetName", "a\"b");
      Click(d, "OkButt");
      QVERIFY(d->isVisible());
      QVERIFY(f.prompter.Texts().back().find("double quote") != std::string::npos);
      Click(d, "CancelButt");
    });
    f.Open(first);
    QCOMPARE(QString::fromStdString(f.doc.Area(first).Payload), QString("#TOP"));
    const std::string page = f.Page();
    QVERIFY(page.find("<A name=\"TOP\">&nbsp;</A>") != std::string::npos);
    QVERIFY(page.find("<A name=\"TOP2\">&nbsp;</A>") != std::string::npos);
  }

  void appletDialogNeedsCode() {
    DialogFixture f;
    WhenShown<design::ui::TAppletDialog>([&f](design::ui::TAppletDialog* d) {
      QCOMPARE(d->windowTitle(), QString("Applet Details"));
      QVERIFY(!Child<QAbstractButton>(d, "OkButt")->isEnabled());
      Type(d, "code", "Clock.class");
      QVERIFY(Child<QAbstractButton>(d, "OkButt")->isEnabled());
      // A negative width can be typed; the check comes with "Ok", which refuses it and keeps the
      // dialog open for the correction below.
      Type(d, "jwidth", "-5");
      Click(d, "OkButt");
      QVERIFY(d->isVisible());
      QVERIFY(f.prompter.Texts().back().find("0 or more") != std::string::npos);
      Type(d, "jwidth", "120");
      Child<QComboBox>(d, "align")->setCurrentText("Middle");
      TypeMemo(d, "params", "speed=3\ncolour=red");
      Shoot(d, "applet");
      Click(d, "OkButt");
    });
    // Runs without an area on the canvas: empty values go in and the entered ones come back. An
    // empty result would mean that the dialog was cancelled.
    auto values = design::ui::RunAppletDialog(f.canvas, {}, f.services);
    QVERIFY(values);
    QCOMPARE(QString::fromStdString(values->Code), QString("Clock.class"));
    QCOMPARE(QString::fromStdString(values->Width), QString("120"));
    QCOMPARE(QString::fromStdString(values->Align), QString("Middle"));
    // Each line of the memo becomes one entry.
    QCOMPARE(values->Params, (std::vector<std::string>{"speed=3", "colour=red"}));
  }

  void specialAreasStampTheCreditLine() {
    DialogFixture f;
    QVERIFY(f.settings.SetAuthorName("Ann Author").ok());
    // Remembered before anything is added, because the credit line goes just below the old bottom
    // edge and the canvas grows to make room for it.
    const int height = f.canvas->CanvasHeight();
    // First round: cancelling must report failure and leave the document without an area, so that
    // the count of one further down belongs to the second round alone.
    WhenShown<design::ui::TSpecialAreasDialog>([](design::ui::TSpecialAreasDialog* d) { Click(d, "CancelButt"); });
    QVERIFY(!design::ui::AddSpecialAreasFromDialog(*f.canvas, f.services));
    QCOMPARE(f.doc.AreaCount(), 0);
    WhenShown<design::ui::TSpecialAreasDialog>([](design::ui::TSpecialAreasDialog* d) {
      QCOMPARE(d->windowTitle(), QString("Add Special Areas"));
      QVERIFY(!Child<QCheckBox>(d, "AuthorName")->isChecked());
      QVERIFY(Child<QCheckBox>(d, "MadeUsing")->isChecked());
      Click(d, "AuthorName");
      Shoot(d, "special");
      Click(d, "OkButt");
    });
    QVERIFY(design::ui::AddSpecialAreasFromDialog(*f.canvas, f.services));
    // Both boxes are ticked by now, the author by the click and the other from the start, and
    // together they give a single area with a single link.
    QCOMPARE(f.doc.AreaCount(), 1);
    const core::area& a = f.doc.Area(1);
    QCOMPARE(a.Top, height);
    QVERIFY(a.IsEditLocked());
    QCOMPARE(f.doc.LinkCount(), 1);
    QVERIFY(f.canvas->CanvasHeight() >= a.Bottom + 20);
    // Takes 20 pixels more at the left and right and 10 at the top and bottom, hence the 40 and 20
    // added to the size. The folder is there because Shoot() made it for the dialog above.
    f.canvas->grab(QRect(a.Left - 20, a.Top - 10, a.Width() + 40, a.Height() + 20))
        .save(QDir::temp().filePath("corvina-dialog-shots/credit-line.png"));
    // Read-only: a double-click opens nothing.
    f.Open(1);
    // No answer is armed for this double-click; the status text is the only sign that it was
    // noticed.
    QVERIFY(f.StatusSeen(" * Cannot edit this read-only area *"));
  }

  void radioButtonJoinsAGroupWithItsLook() {
    DialogFixture f;
    f.b.Form(core::FormRadio, {20, 20, 160, 40}, "Red|colour|red");
    // The empty payload makes this a new button without a group. The one above already belongs to
    // "colour", which is the single entry the ID list has to offer.
    const int n = f.b.Form(core::FormRadio, {20, 60, 160, 80}, "");
    f.doc.ClearChanged();
    WhenShown<design::ui::TFormElementsDialog>([](design::ui::TFormElementsDialog* d) {
      QCOMPARE(d->windowTitle(), QString("Form Elements Details"));
      QVERIFY(!Child<QCheckBox>(d, "Pass")->isVisible());
      QVERIFY(Child<QWidget>(d, "Appearance")->isEnabled());
      auto* id = Child<QComboBox>(d, "ID");
      QCOMPARE(id->count(), 1);
      QCOMPARE(id->itemText(0), QString("colour"));
      id->setCurrentIndex(0);
      QCOMPARE(Child<QLineEdit>(d, "Value")->text(), QString("on"));
      Type(d, "Desc", "Green");
      Type(d, "Value", "green");
      Click(d, "b");
      Type(d, "sizer", "9");  // above 7: stored as 7
      Shoot(d, "formelements");
      Click(d, "OkButt");
    });
    f.Open(n);
    // The fifth field is the caption's look: one letter per style or X when it is off, six digits
    // of colour, then the size. "BXXX0000007" reads as bold, 000000 and 7, which the page turns
    // into the FONT and B tags checked below.
    QCOMPARE(QString::fromStdString(f.doc.Area(n).Payload), QString("Green|colour|green||BXXX0000007"));
    QVERIFY(f.doc.DocumentChanged());
    const std::string page = f.Page();
    QVERIFY2(page.find("<INPUT type=\"radio\" value=\"green\" name=\"colour\"><FONT SIZE=7 COLOR=\"#000000\"><B>Green</B>"
                       "</FONT></INPUT>") != std::string::npos,
             page.c_str());
  }

  void checkBoxCaptionColourAndFaceFromTheSharedPickers() {
    DialogFixture f;
    const int n = f.b.Form(core::FormCheck, {20, 20, 160, 40}, "News|news|on");
    QString face;
    WhenShown<design::ui::TFormElementsDialog>([&face](design::ui::TFormElementsDialog* d) {
      // The colour selector's answer waits for the window to become active and so runs an event
      // loop itself; WhenShown() has stopped its timer by then.
      WhenShown<util::ui::TColDialog>([](util::ui::TColDialog* c) {
        // The selector takes typed digits only while its field has the focus.
        c->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(c));
        auto* hex = Child<QLineEdit>(c, "hexcolor");
        hex->setFocus();
        QTRY_VERIFY(hex->hasFocus());
        testing::AnswerColourSelector(c, core::RGB(0xFF, 0, 0));
      });
      Click(d, "ColButt");
      Click(d, "b");
      WhenShown<util::ui::TMyFontDialog>([&face](util::ui::TMyFontDialog* font) {
        auto* list = Child<QListWidget>(font, "fontlist");
        QVERIFY(list->count() > 0);
        // Takes the last face in the list and remembers its name, since the installed fonts differ
        // between machines and none can be written into the test.
        list->setCurrentRow(list->count() - 1);
        face = list->currentItem()->text();
        auto* keep = Child<QCheckBox>(font, "onlyFont");
        // The box may come up ticked, so its state is looked at first; it has to be off for the
        // italic choice to reach the form dialog as checked below.
        if (keep->isChecked()) Click(font, "onlyFont");
        Click(font, "I");
        Click(font, "OkButt");
      });
      Click(d, "FontButt");
      QVERIFY(Child<QCheckBox>(d, "I")->isChecked());
      QCOMPARE(Child<QAbstractButton>(d, "FontButt")->font().family(), face);
      // An empty size is stored as 3, which is the digit before the face in the expected text:
      // "BIXX", "FF0000", "3".
      Type(d, "sizer", "");
      Click(d, "OkButt");
    });
    f.Open(n);
    QCOMPARE(QString::fromStdString(core::BarField(f.doc.Area(n).Payload, 5)), "BIXXFF00003" + face);
  }

  void transparencyRefusedOnAnAreaWithEffects() {
    DialogFixture f;
    const int n = f.b.Form(core::FormCheck, {20, 20, 160, 40}, "News|news|on");
    f.doc.ModifyArea(n, [](core::area& a) { a.SetEffects(0, core::EffectShadow); });
    WhenShown<design::ui::TFormElementsDialog>([&f](design::ui::TFormElementsDialog* d) {
      // The tick is taken back as soon as it is set and the reason is told, without waiting for
      // "Ok".
      Click(d, "xparBG");
      QVERIFY(!Child<QCheckBox>(d, "xparBG")->isChecked());
      QCOMPARE(QString::fromStdString(f.prompter.Texts().back()), QString::fromStdString(std::string(design::kNoTransparentEffects)));
      Click(d, "CancelButt");
    });
    f.Open(n);
    QVERIFY(f.doc.DocumentChanged());  // opening an element's dialog counts as an edit
  }

  void entryFieldPasswordSurvivesCancel() {
    DialogFixture f;
    const int n = f.b.Form(core::FormEntry, {20, 20, 160, 45}, "|name|John|");
    WhenShown<design::ui::TFormElementsDialog>([](design::ui::TFormElementsDialog* d) {
      QVERIFY(!Child<QLineEdit>(d, "Desc")->isVisible());
      QVERIFY(Child<QCheckBox>(d, "Pass")->isVisible());
      QVERIFY(!Child<QWidget>(d, "Appearance")->isEnabled());
      QCOMPARE(Child<QLineEdit>(d, "Value")->text(), QString("John"));
      // Ticked first so that the next click has something to undo: choosing a password field
      // clears "Hidden".
      Click(d, "Hidden");
      Click(d, "Pass");
      QVERIFY(!Child<QCheckBox>(d, "Hidden")->isChecked());
      QCOMPARE(Child<QLineEdit>(d, "Value")->echoMode(), QLineEdit::Password);
      Click(d, "CancelButt");
    });
    f.Open(n);
    // The password choice stays in KindFlag1 even though the dialog was cancelled, and the first
    // payload field has become "text". The value "John" is unchanged.
    QCOMPARE(f.doc.Area(n).KindFlag1, uint8_t{1});
    QCOMPARE(f.doc.Area(n).KindFlag2, uint8_t{0});
    QCOMPARE(QString::fromStdString(f.doc.Area(n).Payload), QString("text|name|John|"));

    WhenShown<design::ui::TFormElementsDialog>([](design::ui::TFormElementsDialog* d) {
      Type(d, "Value", "Jane Doe");
      TypeMemo(d, "Script", "onBlur=\"check(this)\"");
      Click(d, "OkButt");
    });
    f.Open(n);
    QCOMPARE(QString::fromStdString(f.doc.Area(n).Payload), QString("text|name|Jane Doe|onBlur=\"check(this)\""));
    const std::string page = f.Page();
    // The first payload field still reads "text"; the type "password" in the page goes with
    // KindFlag1.
    QVERIFY2(page.find("<INPUT type=\"password\" value=\"Jane Doe\" name=\"name\" onBlur=\"check(this)\" size=") !=
                 std::string::npos,
             page.c_str());
  }

  void pushButtonShowsTheSubmitResults() {
    DialogFixture f;
    const int go = f.b.Form(core::FormButton, {20, 20, 120, 45}, "Send|go||");
    const int news = f.b.Form(core::FormCheck, {20, 60, 160, 80}, "News|news|on");
    f.b.Form(core::FormEntry, {20, 100, 160, 125}, "|name|John Smith|");
    // Brings the canvas up to date with the areas just added, so that the check box asked for next
    // exists as a live control.
    f.canvas->Refresh();
    auto* check = qobject_cast<QAbstractButton*>(f.canvas->Control(news));
    QVERIFY(check);
    check->setChecked(true);
    WhenShown<design::ui::TPushButtonDialog>([](design::ui::TPushButtonDialog* d) {
      QCOMPARE(d->windowTitle(), QString("Push Button Details"));
      QVERIFY(!Child<QPlainTextEdit>(d, "results")->isVisible());
      Click(d, "submitbutt");
      QVERIFY(Child<QPlainTextEdit>(d, "results")->isVisible());
      // The preview reads the live state of the form: the box ticked on the canvas gives
      // "news=on", and the blank in "John Smith" is sent as "+".
      QCOMPARE(Child<QPlainTextEdit>(d, "results")->toPlainText(), QString("Submit=go&news=on&name=John+Smith"));
      Shoot(d, "pushbutton");
      // "ResetButt" switches the submit box off, and the results disappear with it; the submit box
      // is ticked again afterwards because the stored kind is checked below.
      Click(d, "ResetButt");
      QVERIFY(!Child<QCheckBox>(d, "submitbutt")->isChecked());
      QVERIFY(!Child<QPlainTextEdit>(d, "results")->isVisible());
      Click(d, "submitbutt");
      Type(d, "Value", "");
      Click(d, "OkButt");
    });
    f.Open(go);
    // The emptied value is stored as "on".
    QCOMPARE(QString::fromStdString(f.doc.Area(go).Payload), QString("Send|go|on|"));
    QCOMPARE(f.doc.Area(go).KindFlag1, uint8_t{1});
    QCOMPARE(f.doc.Area(go).KindFlag2, uint8_t{0});
    const std::string page = f.Page();
    QVERIFY2(page.find("<INPUT type=\"submit\" value=\"") != std::string::npos, page.c_str());
  }

  void selectListTakesItsFieldsEvenOnCancelAndAsksToWiden() {
    DialogFixture f;
    const int n = f.b.Form(core::FormSelect, {20, 20, 120, 45}, "One|choice|");
    // Answers the question whether to widen the list, which comes up because the long option does
    // not fit the area.
    f.prompter.QueueAnswer(core::Answer::Yes);
    WhenShown<design::ui::TSelectListDialog>([](design::ui::TSelectListDialog* d) {
      QCOMPARE(d->windowTitle(), QString("Selection List Details"));
      QCOMPARE(Child<QPlainTextEdit>(d, "Options")->toPlainText(), QString("One"));
      TypeMemo(d, "Options", "Short\nA rather long option of thirty");
      Shoot(d, "selectlist");
      Click(d, "CancelButt");
    });
    f.Open(n);
    // The options are kept although the dialog was cancelled. The memo's lines are joined with
    // "\r\n" in the payload, not with the plain "\n" that was typed.
    QCOMPARE(QString::fromStdString(f.doc.Area(n).Payload), QString("Short\r\nA rather long option of thirty|choice|"));
    QCOMPARE(f.prompter.Texts().size(), size_t{1});
    QCOMPARE(QString::fromStdString(f.prompter.Texts()[0]), QString::fromStdString(std::string(design::kListTooSmall)));
    QVERIFY(f.doc.Area(n).Width() > 100);
    const std::string page = f.Page();
    QVERIFY2(page.find("<OPTION value=\"A rather long option of thirty\">A rather long option of thirty") !=
                 std::string::npos,
             page.c_str());
  }

  void theMainWindowShowsTheCreditLineCommandsAndOpensTheDialogs() {
    // Everything the window needs is set up by hand here. The order matters: each object is given
    // earlier ones, and since locals are destroyed in reverse, the window goes before the things
    // it uses.
    core::Document doc;
    corvina::testing::TempDir dir;
    core::SettingsStore store(dir.File("corvina.ini"));
    core::Settings settings(store);
    core::ScriptedPrompter prompter;
    core::SystemClock clock;
    shell::ui::CardHost cards;
    design::DesignState surface{doc};
    shell::WindowState windowState{doc};
    shell::ui::Services services{doc, surface, windowState, settings, prompter, clock, cards};
    shell::ui::MainWindow window(services);
    design::ui::Canvas* canvas = shell::ui::InstallDesignSurface(window, services);
    window.resize(900, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QAction* made = window.Command("MadeInCorvina");
    QVERIFY(made->isVisible());
    QVERIFY(window.Command("AuthorArea")->isVisible());
    // Accepts the dialog as it comes up, so the preset "MadeUsing" box alone has to be enough for
    // one locked area.
    WhenShown<design::ui::TSpecialAreasDialog>([](design::ui::TSpecialAreasDialog* d) { Click(d, "OkButt"); });
    made->trigger();
    QCOMPARE(doc.AreaCount(), 1);
    QVERIFY(doc.Area(1).IsEditLocked());

    testing::DocumentBuilder b(doc);
    const int n = b.Image({40, 40, 140, 90}, "a.gif|A");
    WhenShown<design::ui::TImageDialog>([](design::ui::TImageDialog* d) {
      Type(d, "AltText", "From the window");
      Click(d, "OkButt");
    });
    // The middle of the image {40, 40, 140, 90}.
    const QPoint p(90, 65);
    // Sends the full series a widget gets from a real double-click: press, release, double-click,
    // release. The canvas sees the first press as an ordinary click on the area.
    QTest::mousePress(canvas, Qt::LeftButton, {}, p);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, p);
    QTest::mouseDClick(canvas, Qt::LeftButton, {}, p);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, p);
    QCOMPARE(QString::fromStdString(core::BarField(doc.Area(n).Payload, 2)), QString("From the window"));
  }

  void firstFormElementAsksForTheFormDetails() {
    DialogFixture f;
    // The document has no form yet, so drawing the first element with this tool, by the drag
    // further down, is what brings up the question.
    f.design.ChooseTool(core::KindForm, core::FormCheck);
    WhenShown<design::ui::TFormDetailsDialog>([](design::ui::TFormDetailsDialog* d) {
      QCOMPARE(d->windowTitle(), QString("Form Details"));
      QCOMPARE(Child<QLineEdit>(d, "FormName")->text(), QString("MyForm"));
      QCOMPARE(Child<QComboBox>(d, "method")->currentText(), QString("GET"));
      Type(d, "url", "/cgi-bin/order form.cgi");
      Child<QComboBox>(d, "method")->setCurrentText("POST");
      TypeMemo(d, "Script", "onSubmit=\"return check()");
      Click(d, "OkButt");
      QVERIFY(d->isVisible());  // the unmatched quote is refused
      TypeMemo(d, "Script", "onSubmit=\"return check()\"");
      Shoot(d, "formdetails");
      Click(d, "OkButt");
    });
    f.Drag({20, 20}, {160, 45});
    QCOMPARE(f.doc.AreaCount(), 1);
    // The record runs method, address, name and script. The blank in the address is stored as
    // "%20", and the next opening of the dialog shows it in that form.
    QCOMPARE(QString::fromStdString(f.doc.FormDetails()),
             QString("POST|/cgi-bin/order%20form.cgi|MyForm|onSubmit=\"return check()\""));
    QVERIFY(std::find(f.cards.begin(), f.cards.end(), 13) != f.cards.end());
    QVERIFY(std::find(f.cards.begin(), f.cards.end(), 6) != f.cards.end());

    // Later, from the context menu's entry: Cancel keeps the record.
    WhenShown<design::ui::TFormDetailsDialog>([](design::ui::TFormDetailsDialog* d) {
      QCOMPARE(Child<QLineEdit>(d, "url")->text(), QString("/cgi-bin/order%20form.cgi"));
      Type(d, "FormName", "Other");
      Click(d, "CancelButt");
    });
    // Opens the dialog directly, without the canvas hook, and reports false when it was cancelled.
    QVERIFY(!design::ui::EditFormDetails(f.canvas, f.services));
    QVERIFY(f.doc.FormDetails().find("MyForm") != std::string::npos);
  }
};

// Supplies main() with a QApplication, which the widgets need. The include after it holds the
// meta-object code for the class, which is declared in a source file and not in a header, so it
// has to follow the class.
QTEST_MAIN(PropertyDialogsTest)
#include "PropertyDialogsTest.moc"
