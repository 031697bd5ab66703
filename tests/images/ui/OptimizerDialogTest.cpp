// The "Image Optimizer" window with real events: opening on JPEG and GIF pictures built here,
// changing format, quality and size, converting on the worker, the GIF fallback, frames of an
// animated GIF, the transparent colour, saving and what RunOptimizer returns, and a large
// photograph converted while the window keeps answering.

#include <gif_lib.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>
#include <QtTest>
#include <deque>
#include <functional>
#include <memory>

#include "core/Document.h"
#include "core/FileIO.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "images/Gif.h"
#include "images/Jpeg.h"
#include "images/ui/OptimizerDialog.h"
#include "images/ui/OptimizerWindow.h"
#include "tests/support/DocumentBuilder.h"
#include "tests/support/TempDir.h"

using namespace corvina;
using images::Image;
using images::ui::OptimizerWindow;

namespace {

// ---- pictures built here ----

// A smooth photograph-like picture: thousands of colours, compresses like a photo.
Image Photo(int w, int h) {
  // A picture of w x h pixels holds about as many colours as pixels while w and h stay at or below
  // 256, because the first two bytes already tell column and row apart. A 64 x 48 picture has
  // 3072, far above the 256 a GIF palette can hold.
  Image image = Image::Create(w, h);
  for (int y = 0; y < h; ++y) {
    uint8_t* row = image.Row(y);
    for (int x = 0; x < w; ++x, row += 3) {
      // The ramp runs from 0 in the first column to 255 in the last; at width 120, column 60 gives
      // 60 * 255 / 119 = 128. The max keeps a picture one pixel wide from dividing by zero, and
      // the next line does the same for the height.
      row[0] = static_cast<uint8_t>((x * 255) / std::max(w - 1, 1));
      row[1] = static_cast<uint8_t>((y * 255) / std::max(h - 1, 1));
      row[2] = static_cast<uint8_t>(((x + y) * 7 + (x * y) % 13) & 0xFF);
    }
  }
  return image;
}

// A drawing of three flat colours: white ground, a red band, a blue line.
Image Drawing(int w, int h) {
  Image image = Image::Create(w, h, images::PixelFormat::Bgr24, core::RGB(255, 255, 255));
  // Integer division fixes where the tests may probe: at 60 x 40 the band covers rows 10 to 19 and
  // the blue line is column 20, so (5, 2) is white and (5, 15) is red.
  for (int y = h / 4; y < h / 2; ++y)
    for (int x = 0; x < w; ++x) image.SetPixel(x, y, core::RGB(200, 0, 0));
  // Drawn after the band, so the line stays blue where the two cross.
  for (int y = 0; y < h; ++y) image.SetPixel(w / 3, y, core::RGB(0, 0, 160));
  return image;
}

// An animated GIF of `colours.size()` frames, each one flat colour, through giflib.
bool WriteAnimatedGif(const std::string& path, int w, int h, const std::vector<GifColorType>& colours) {
  int error = 0;
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
  if (!gif) return false;
  // Graphics control extensions belong to GIF89a, and the version goes out with the header, so it
  // is chosen before the screen descriptor is written.
  EGifSetGifVersion(gif, true);
  std::vector<GifColorType> table = colours;
  // GifMakeMapObject accepts only a power of two as the number of entries, so three colours are
  // padded to four with black. The same resize cuts a longer list, so four frames are the limit
  // for this helper.
  table.resize(4, GifColorType{0, 0, 0});
  ColorMapObject* map = GifMakeMapObject(4, table.data());
  bool ok = EGifPutScreenDesc(gif, w, h, 2, 0, map) == GIF_OK;
  for (size_t f = 0; ok && f < colours.size(); ++f) {
    // The delay counts hundredths of a second, so 10 shows each frame for 0.1 s. The block is
    // written before the image descriptor because it applies to the image that follows it.
    GraphicsControlBlock gcb{DISPOSE_BACKGROUND, false, 10, NO_TRANSPARENT_COLOR};
    GifByteType ext[4];
    EGifGCBToExtension(&gcb, ext);
    ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext) == GIF_OK &&
         EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_OK;
    // Every pixel of frame f carries palette index f. The frames have no colour map of their own,
    // so the index is looked up in the global table: frame 1 of red, blue, green is solid blue.
    std::vector<GifPixelType> row(static_cast<size_t>(w), static_cast<GifPixelType>(f));
    for (int y = 0; ok && y < h; ++y) ok = EGifPutLine(gif, row.data(), w) == GIF_OK;
  }
  GifFreeMapObject(map);
  // The close stands left of && so that it runs even after a failed write; it is what releases the
  // gif handle.
  return EGifCloseFile(gif, &error) == GIF_OK && ok;
}

// ---- answering modal dialogs ----

/// Answers the modal dialogs that appear, in order; one that appears unanswered is rejected
/// after 10 s and recorded, so that a failing test never hangs.
class Answerer : public QObject {
 public:
  using Answer = std::function<void(QWidget*)>;
  // A modal dialog blocks its caller in a nested event loop, yet timers still fire there. This is
  // how answers pushed beforehand reach dialogs opened inside a single blocking call such as
  // RunOptimizer.
  Answerer() {
    m_timer.setInterval(20);
    connect(&m_timer, &QTimer::timeout, this, [this] { Poll(); });
    m_timer.start();
  }
  void Push(Answer a) { m_answers.push_back(std::move(a)); }
  // An answer leaves the queue just before it runs, so true means the last one was handed out, not
  // that it has finished. Callers that need the dialog gone also check that no modal widget is
  // left.
  bool Done() const { return m_answers.empty(); }
  QStringList texts;       ///< message boxes' texts, in order
  QStringList unexpected;  ///< dialogs nobody answered

  // The QVERIFY2 inside an answer fails the running test but returns only from the lambda; the
  // test function itself goes on.
  static Answer Click(QMessageBox::StandardButton which) {
    return [which](QWidget* w) {
      auto* box = qobject_cast<QMessageBox*>(w);
      QVERIFY2(box, "a message box was expected");
      QTest::mouseClick(box->button(which), Qt::LeftButton);
    };
  }
  static Answer SaveAs(const std::string& path) {
    return [path](QWidget* w) {
      auto* files = qobject_cast<QFileDialog*>(w);
      QVERIFY2(files, "a file dialog was expected");
      // fileNameEdit is the name field inside Qt's own file dialog, so this answer needs that
      // dialog and not the native one of the platform. Return in the field accepts the path.
      auto* edit = files->findChild<QLineEdit*>("fileNameEdit");
      QVERIFY(edit);
      edit->setText(QString::fromStdString(path));
      QTest::keyClick(edit, Qt::Key_Return);
    };
  }
  /// Runs `step` on the optimizer window once it is the modal window.
  static Answer OnWindow(std::function<void(OptimizerWindow*)> step) {
    return [step](QWidget* w) {
      auto* window = qobject_cast<OptimizerWindow*>(w);
      QVERIFY2(window, "the optimizer window was expected");
      step(window);
    };
  }

 private:
  void Poll() {
    // One answer goes to each change of the active modal widget, not to each dialog object. When a
    // file dialog closes over the optimizer window, the window differs from m_current and takes
    // the next answer, so a test pushes OnWindow once for every time the window comes back.
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) {
      m_current = nullptr;
      return;
    }
    if (modal == m_current) {
      // 500 polls of 20 ms make the 10 s. The count starts when the dialog becomes current and
      // does not ask whether an answer was handed out, so a long step inside an answer uses up the
      // same time.
      if (++m_waited > 500) {
        unexpected << modal->objectName() + ": " + modal->windowTitle();
        m_current = nullptr;
        if (auto* d = qobject_cast<QDialog*>(modal)) d->reject();
      }
      return;
    }
    // Remembered before the queue is looked at, so a dialog without an answer goes through the
    // waiting branch from the next poll on. The QPointer clears itself when the dialog is deleted,
    // so a later one at the same address still counts as new.
    m_current = modal;
    m_waited = 0;
    // Recorded whether or not an answer is waiting, so tests can compare the complete list of
    // messages.
    if (auto* box = qobject_cast<QMessageBox*>(modal)) texts << box->property("corvinaText").toString();
    if (m_answers.empty()) return;
    auto answer = std::make_shared<Answer>(std::move(m_answers.front()));
    m_answers.pop_front();
    // Run from the event loop and not from here: an answer may open another dialog and block until
    // it closes, and Poll has to have returned for the timer to go on serving that one. With the
    // dialog as context, the call is dropped if the dialog is destroyed first.
    QTimer::singleShot(0, modal, [answer, modal] { (*answer)(modal); });
  }
  QTimer m_timer;
  std::deque<Answer> m_answers;
  QPointer<QWidget> m_current;
  int m_waited = 0;
};

// Finds a control at any depth by object name and type. Callers use the pointer unchecked, so the
// warning is what tells which name or type did not match.
template <class T>
T* Child(QWidget* w, const char* name) {
  T* c = w->findChild<T*>(name);
  if (!c) qWarning("no child %s", name);
  return c;
}

QString TextOf(QWidget* w, const char* name) { return Child<QLabel>(w, name)->text(); }

/// Types into a field and leaves it with Tab, as a user does.
void TypeInto(QLineEdit* edit, const QString& text) {
  QTest::mouseClick(edit, Qt::LeftButton);
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(edit, text);
  // Losing the focus makes the line edit report that editing has finished, which is the point
  // where the window can take over the typed value.
  QTest::keyClick(edit, Qt::Key_Tab);
}

/// Clicks a button; check boxes and radio buttons on their box, where a click always lands.
void Click(QWidget* w, const char* name) {
  QWidget* target = Child<QWidget>(w, name);
  // Such a control may be much wider than its indicator and label, and its centre may then not
  // react to a click. For other widgets the default QPoint makes QTest click the centre.
  const bool box = qobject_cast<QCheckBox*>(target) || qobject_cast<QRadioButton*>(target);
  QTest::mouseClick(target, Qt::LeftButton, {}, box ? QPoint(8, target->height() / 2) : QPoint());
}

/// A move with no button held, delivered to the widget as the window system delivers it.
void Hover(QWidget* target, QPoint p) {
  QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(target->mapToGlobal(p)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(target, &move);
}

/// The window holds a finished conversion of the target size and nothing runs.
bool Converted(const OptimizerWindow& w, int width, int height) {
  // Comparing the size keeps an older result from ending the wait early. It cannot tell apart two
  // conversions of the same size, so tests that change only quality, colour or frame wait for that
  // property instead.
  return !w.Busy() && w.Result() && w.Result()->working.width == width && w.Result()->working.height == height;
}

QColor PixelShown(QWidget* w, const char* view, int x, int y) {
  // The coordinates are those of the label's pixmap, whatever place the label gives it in the
  // window.
  return Child<QLabel>(w, view)->pixmap().toImage().pixelColor(x, y);
}

}  // namespace

// The test slots run in the order they are declared and share one object, so the folder and the
// settings carry over from one to the next. A thumbnail width set in one test still holds in later
// ones, while each test writes its own pictures afresh.
class OptimizerDialogTest : public QObject {
  Q_OBJECT

 private:
  // These three are built in this order because each initialiser uses the member before it: the
  // store needs the folder, the settings need the store.
  testing::TempDir m_dir;
  core::SettingsStore m_store{m_dir.File("corvina.ini")};
  core::Settings m_settings{m_store};

  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = m_dir.File(name);
    if (!core::WriteFileAtomic(path, bytes)) qFatal("cannot write %s", path.c_str());
    return path;
  }
  std::string WriteJpeg(const std::string& name, const Image& image, int quality = 95) {
    return Write(name, *images::EncodeJpeg(image, {quality, false, 0}));
  }
  images::ui::OptimizerContext Context(int w = 0, int h = 0) {
    images::ui::OptimizerContext c;
    c.pageWidth = w;
    c.pageHeight = h;
    c.settings = &m_settings;
    // A folder apart from the test pictures, so WorkingFilesLeft sees just what the optimizer
    // windows wrote.
    c.workingFolder = m_dir.File("work");
    // Pure green occurs in none of the drawings, so a green pixel in the converted view can only
    // be the page showing through a transparent one.
    c.pageColor = core::RGB(0, 255, 0);
    return c;
  }
  /// A window opened on `path`, shown, its first conversion waited for.
  std::unique_ptr<OptimizerWindow> OpenWindow(const std::string& path, const images::ui::OptimizerContext& c) {
    auto w = std::make_unique<OptimizerWindow>(c);
    if (!w->Open(path)) return nullptr;
    // Shown without its own event loop: the boxes it opens are then the modal windows.
    w->setWindowModality(Qt::NonModal);
    w->show();
    // The tests type with real key events and move the focus, which needs an active window. If it
    // does not become active the result is null, and each caller checks for that.
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w.get())) return nullptr;
    return w;
  }
  QStringList WorkingFilesLeft() const {
    return QDir(QString::fromStdString(m_dir.File("work"))).entryList({"~$$$*"}, QDir::Files);
  }

 private slots:
  void jpegOpensWithSizesAndConvertsToThePageSize() {
    const std::string path = WriteJpeg("photo.jpg", Photo(120, 80));
    auto w = OpenWindow(path, Context(60, 40));
    QVERIFY(w);
    QTRY_VERIFY_WITH_TIMEOUT(Converted(*w, 60, 40), 20000);

    QCOMPARE(w->windowTitle(), QString::fromStdString("Image Optimizer - Analyzing " + path));
    QCOMPARE(TextOf(w.get(), "oDims"), QString("120(w) x 80(h)"));
    QCOMPARE(TextOf(w.get(), "osize"), QString::number(core::FileSize(path)));
    QVERIFY(TextOf(w.get(), "o144").endsWith(" secs."));
    QCOMPARE(TextOf(w.get(), "pwidth"), QString("60"));
    QCOMPARE(TextOf(w.get(), "newsize"), QString("( 120 x 80 ) -> ( 60 x 40 )"));
    QCOMPARE(TextOf(w.get(), "qpct"), QString("(100%)"));
    QVERIFY(Child<QRadioButton>(w.get(), "fJPG")->isChecked());
    QVERIFY(Child<QCheckBox>(w.get(), "ProgJPG")->isChecked());
    QVERIFY(Child<QCheckBox>(w.get(), "resampled")->isChecked());
    QVERIFY2(!Child<QCheckBox>(w.get(), "Interlaced")->isEnabled(), "GIF only");
    QVERIFY(!Child<QCheckBox>(w.get(), "UseXpar")->isEnabled());
    QVERIFY(!Child<QWidget>(w.get(), "FramePanel")->isVisible());

    // Copied, because the path is compared again after a second window has been opened on the same
    // picture.
    const std::string working = w->Result()->workingFile;
    QCOMPARE(working, w->WorkingFiles().jpeg);
    const auto size = core::FileSize(working);
    QVERIFY(size > 0);
    QVERIFY(TextOf(w.get(), "nsize").startsWith(QString::number(size)));
    QVERIFY2(TextOf(w.get(), "nsize").endsWith("% reduction)"), qPrintable(TextOf(w.get(), "nsize")));
    QVERIFY(Child<QPushButton>(w.get(), "SaveAsButt")->isEnabled());
    QVERIFY2(!Child<QPushButton>(w.get(), "UseNewButt")->isEnabled(), "nothing saved yet");
    QCOMPARE(PixelShown(w.get(), "ConvertedView", 0, 0).isValid(), true);
    QCOMPARE(Child<QLabel>(w.get(), "ConvertedView")->pixmap().size(), QSize(60, 40));

    // A second window on the same picture works in files of its own.
    auto other = OpenWindow(path, Context(60, 40));
    QVERIFY(other);
    QTRY_VERIFY_WITH_TIMEOUT(Converted(*other, 60, 40), 20000);
    QVERIFY(other->Result()->workingFile != working);
    // The plain name without anything that sets one window apart must not be used, or two windows
    // would overwrite each other's result.
    QVERIFY(!core::FileExists(m_dir.File("work/~$$$.jpg")));
    // Both windows have to be destroyed before the folder is checked, as their working files exist
    // as long as they do.
    other.reset();
    w.reset();
    QCOMPARE(WorkingFilesLeft(), QStringList());
  }

  void qualitySizePresetsAndThumbnailConvertAgain() {
    QVERIFY(m_settings.SetThumbnailWidth(40).ok());
    const std::string path = WriteJpeg("photo.jpg", Photo(300, 200));
    auto w = OpenWindow(path, Context(300, 200));
    QVERIFY(w);
    QTRY_VERIFY_WITH_TIMEOUT(Converted(*w, 300, 200), 20000);
    // The size in bytes at the opening quality, kept as the yardstick for the lowest quality
    // below.
    const int64_t best = w->Result()->newSize;

    auto* quality = Child<QSlider>(w.get(), "Quality");
    quality->setFocus();
    QTest::keyClick(quality, Qt::Key_Home);
    QCOMPARE(TextOf(w.get(), "qpct"), QString("(10%)"));
    // The picture stays 300 x 200, so Converted would already be true with the old result; a
    // smaller file is what proves the new quality was used.
    QTRY_VERIFY_WITH_TIMEOUT(!w->Busy() && w->Result() && w->Result()->newSize < best, 20000);

    // Proportional: the width typed decides the height.
    Click(w.get(), "propSize");
    TypeInto(Child<QLineEdit>(w.get(), "wsize"), "150");
    // Half of 300 was typed, so the height becomes half of 200. It is read without waiting: the
    // field follows at once, before the conversion is done.
    QCOMPARE(Child<QLineEdit>(w.get(), "hsize")->text(), QString("100"));
    QTRY_VERIFY_WITH_TIMEOUT(Converted(*w, 150, 100), 20000);
    QCOMPARE(TextOf(w.get(), "newsize"), QString("( 300 x 200 ) -> ( 150 x 100 )"));

    // A preset percentage of the source.
    auto* preset = Child<QComboBox>(w.get(), "theSIze");
    QTest::mouseClick(preset->lineEdit(), Qt::LeftButton);
    QTest::keyClicks(preset->lineEdit(), "33");
    QTest::keyClick(preset->lineEdit(), Qt::Key_Return);
    QVERIFY2(w->isVisible(), "Return in a field does not close the window");
    // 33 percent of the source 300 x 200 gives 99 x 66. Taken from the current 150 x 100 it would
    // be about 50 x 33, so this also shows which size the percentage refers to.
    QTRY_VERIFY_WITH_TIMEOUT(Converted(*w, 99, 66), 20000);
    QCOMPARE(Child<QLineEdit>(w.get(), "wsize")->text(), QString("99"));

    // A typed percentage that is no number counts as 100 and reads so.
    preset->lineEdit()->selectAll();
    QTest::keyClicks(preset->lineEdit(), "half");
    QTest::keyClick(preset->lineEdit(), Qt::Key_Return);
    QCOMPARE(preset->currentText(), QString("100"));
    QTRY_VERIFY_WITH_TIMEOUT(Converted(*w, 300, 200), 20000);

    // A target side that is no number keeps the side it had.
    TypeInto(Child<QLineEdit>(w.get(), "hsize"), "x");
    QCOMPARE(Child<QLineEdit>(w.get(), "hsize")->text(), QString("200"));

    // Thumbnail: the configured size, proportion off.
    Click(w.get(), "ThumbButt");
    QVERIFY(!Child<QCheckBox>(w.get(), "propSize")->isChecked());
    // In proportion, a width of 40 would give a height of about 27. 32 shows that the height comes
    // from the settings and not from the picture.
    QTRY_VERIFY_WITH_TIMEOUT(Converted(*w, 40, 32), 20000);
  }

  void photographAsGifFallsBackToJpeg() {
    const std::string path = WriteJpeg("photo.jpg", Photo(64, 48));
    auto w = OpenWindow(path, Context(64, 48));
    QVERIFY(w);
    QTRY_VERIFY_WITH_TIMEOUT(Converted(*w, 64, 48), 20000);
    Answerer answers;
    // Queued before the click, since the message box appears at some moment during the wait and
    // blocks until it is answered.
    answers.Push(Answerer::Click(QMessageBox::Ok));
    Click(w.get(), "fGIF");
    // Done alone would be true while the box is still open, hence the second condition.
    QTRY_VERIFY_WITH_TIMEOUT(answers.Done() && !QApplication::activeModalWidget(), 20000);
    QVERIFY2(answers.unexpected.isEmpty(), qPrintable(answers.unexpected.join(", ")));
    QCOMPARE(answers.texts, QStringList{"Can't convert to GIF : more than 256 colors. Try converting to Jpeg"});
    QVERIFY(Child<QRadioButton>(w.get(), "fJPG")->isChecked());
    // GIF is switched off after the failure, so the choice that cannot work for this picture is
    // not offered again.
    QVERIFY(!Child<QRadioButton>(w.get(), "fGIF")->isEnabled());
    QVERIFY(!Child<QCheckBox>(w.get(), "Interlaced")->isEnabled());
    QVERIFY(!Child<QCheckBox>(w.get(), "UseXpar")->isEnabled());
    QCOMPARE(w->Result()->format, images::OutputFormat::Jpeg);
    auto* status = Child<QLabel>(w.get(), "StatusLine");
    QCOMPARE(status->text(), QString("Can't convert to GIF : more than 256 colors"));
    // The message starts out bold and goes back to plain black text by itself; 4 s is the longest
    // the test allows for that.
    QTRY_VERIFY_WITH_TIMEOUT(!status->font().bold(), 4000);
    QCOMPARE(status->palette().color(QPalette::WindowText), QColor(Qt::black));
    QVERIFY(answers.unexpected.isEmpty());
  }

  void gifSourceKeepsItsTransparentColourAndAPickChangesIt() {
    const Image drawing = Drawing(60, 40);
    // The upper-case extension is deliberate test input: the picture has to open as a GIF all the
    // same. GIF stores these three flat colours without loss, so the pixel checks below can be
    // exact.
    const std::string path =
        Write("logo.GIF", *images::EncodeGif(drawing, {false, core::RGB(255, 255, 255)}));
    auto w = OpenWindow(path, Context(60, 40));
    QVERIFY(w);
    QTRY_VERIFY_WITH_TIMEOUT(Converted(*w, 60, 40), 20000);
    QVERIFY(Child<QRadioButton>(w.get(), "fGIF")->isChecked());
    QVERIFY2(!Child<QCheckBox>(w.get(), "resampled")->isChecked(), "a GIF is not resampled");
    QVERIFY(Child<QCheckBox>(w.get(), "UseXpar")->isChecked());
    QVERIFY(Child<QCheckBox>(w.get(), "Interlaced")->isEnabled());
    QCOMPARE(w->Result()->format, images::OutputFormat::Gif);
    QCOMPARE(w->Result()->workingFile, w->WorkingFiles().gif);
    QCOMPARE(w->Result()->transparent, std::optional<core::Color>(core::RGB(255, 255, 255)));
    // The white ground is transparent: the page colour shows through it; the red band stays.
    QCOMPARE(PixelShown(w.get(), "ConvertedView", 5, 2), QColor(0, 255, 0));
    QCOMPARE(PixelShown(w.get(), "ConvertedView", 5, 15), QColor(200, 0, 0));

    // Pick the red band as the transparent colour instead.
    auto* view = Child<QLabel>(w.get(), "ConvertedView");
    QTest::mouseClick(Child<QLabel>(w.get(), "XCol"), Qt::LeftButton);
    QCOMPARE(view->toolTip(), QString("Click to select transparent color."));
    // The view is laid out again around its new picture first; then the pointer crosses it.
    QApplication::processEvents();
    // Column 30 lies right of the blue line and row 2 above the band, so this is ground. While
    // picking, it reads as its own white and not as the page's green that showed there before.
    Hover(view, QPoint(30, 2));
    QCOMPARE(TextOf(w.get(), "StatusLine"), QString("[R:255 ,G:255, B:255]"));
    Hover(view, QPoint(5, 15));
    QCOMPARE(TextOf(w.get(), "StatusLine"), QString("[R:200 ,G:0, B:0]"));
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(5, 15));
    QCOMPARE(view->toolTip(), QString("Image after conversion"));
    // The size does not change, so the wait goes by the transparent colour. Afterwards the roles
    // are swapped: the band lets the page through and the ground is solid white.
    QTRY_VERIFY_WITH_TIMEOUT(!w->Busy() && w->Result() && w->Result()->transparent == core::RGB(200, 0, 0), 20000);
    QCOMPARE(PixelShown(w.get(), "ConvertedView", 5, 15), QColor(0, 255, 0));
    QCOMPARE(PixelShown(w.get(), "ConvertedView", 5, 2), QColor(255, 255, 255));

    // Without transparency nothing shows through.
    Click(w.get(), "UseXpar");
    QTRY_VERIFY_WITH_TIMEOUT(!w->Busy() && w->Result() && !w->Result()->transparent, 20000);
    QCOMPARE(PixelShown(w.get(), "ConvertedView", 5, 15), QColor(200, 0, 0));
  }

  void animatedGifConvertsTheFrameChosen() {
    const std::string path = m_dir.File("spin.gif");
    QVERIFY(WriteAnimatedGif(path, 20, 10, {{255, 0, 0}, {0, 0, 255}, {0, 160, 0}}));
    auto w = OpenWindow(path, Context(20, 10));
    QVERIFY(w);
    QTRY_VERIFY_WITH_TIMEOUT(Converted(*w, 20, 10), 20000);
    QVERIFY(Child<QWidget>(w.get(), "FramePanel")->isVisible());
    QCOMPARE(TextOf(w.get(), "totframes"), QString("( 3 frames )"));
    QCOMPARE(TextOf(w.get(), "FrameLabel"), QString("Frame:0001"));
    QCOMPARE(PixelShown(w.get(), "ConvertedView", 3, 3), QColor(255, 0, 0));

    auto* bar = Child<QScrollBar>(w.get(), "FrameBar");
    bar->setFocus();
    // Four pixels in from the right edge lies on the bar's step arrow, so one click moves exactly
    // one frame. Frames count from 1, hence value 2 after the first click.
    const QPoint nextArrow(bar->width() - 4, bar->height() / 2);
    QTest::mouseClick(bar, Qt::LeftButton, {}, nextArrow);
    QCOMPARE(bar->value(), 2);
    QCOMPARE(TextOf(w.get(), "FrameLabel"), QString("Frame:0002"));
    // Moving the bar changes the source view at once; the converted view follows only after
    // AnalyseButt is clicked.
    QCOMPARE(PixelShown(w.get(), "SourceView", 3, 3), QColor(0, 0, 255));
    Click(w.get(), "AnalyseButt");
    // All frames have the same size, so only the colour tells that this frame's conversion has
    // arrived.
    QTRY_VERIFY_WITH_TIMEOUT(!w->Busy() && PixelShown(w.get(), "ConvertedView", 3, 3) == QColor(0, 0, 255), 20000);
    QTest::mouseClick(bar, Qt::LeftButton, {}, nextArrow);
    QCOMPARE(TextOf(w.get(), "FrameLabel"), QString("Frame:0003"));
    Click(w.get(), "AnalyseButt");
    QTRY_VERIFY_WITH_TIMEOUT(!w->Busy() && PixelShown(w.get(), "ConvertedView", 3, 3) == QColor(0, 160, 0), 20000);
  }

  void saveUseAndOkReturnTheNewFile() {
    const std::string source = WriteJpeg("big.jpg", Photo(200, 100));
    const std::string target = m_dir.File("small.jpg");
    core::Document doc;
    testing::DocumentBuilder build(doc);
    const int area = build.Image({0, 0, 100, 50}, source + "|alt|||");
    std::vector<int> cards;
    std::vector<std::string> loRes;
    auto c = Context(100, 50);
    c.documentFileName = m_dir.File("page.cvd");
    // The callbacks just record their arguments, so the test can check afterwards what was called,
    // with which values and in which order.
    c.showCard = [&](int n) { cards.push_back(n); };
    c.useAsLoRes = [&](const std::string& f) { loRes.push_back(f); };
    c.document = &doc;
    c.area = area;

    // RunOptimizer returns only when the window closes, so the whole session is queued first:
    // window, file dialog, window, question, window. The order of the pushes has to match the
    // order in which the dialogs become modal.
    Answerer answers;
    answers.Push(Answerer::OnWindow([](OptimizerWindow* w) {
      QTRY_VERIFY_WITH_TIMEOUT(Converted(*w, 100, 50), 20000);
      QVERIFY(!Child<QPushButton>(w, "LinkOldButt")->isEnabled());
      // This click returns only after the file dialog has closed; the poll that then finds the
      // window modal again takes the next step.
      Click(w, "SaveAsButt");
    }));
    answers.Push(Answerer::SaveAs(target));
    answers.Push(Answerer::OnWindow([](OptimizerWindow* w) {
      QVERIFY(Child<QPushButton>(w, "UseNewButt")->isEnabled());
      Click(w, "LoResButt");
      Click(w, "UseNewButt");
      // Last in this step because it opens the question that the following Yes answers.
      Click(w, "LinkOldButt");
    }));
    answers.Push(Answerer::Click(QMessageBox::Yes));
    answers.Push(Answerer::OnWindow([](OptimizerWindow* w) {
      QVERIFY2(!Child<QPushButton>(w, "LinkOldButt")->isEnabled(), "linked once");
      Click(w, "OkButt");
    }));
    const auto chosen = images::ui::RunOptimizer(nullptr, source, c);
    QVERIFY(answers.Done());
    QVERIFY(answers.unexpected.isEmpty());
    QCOMPARE(chosen, std::optional<std::string>(target));
    QVERIFY(core::FileExists(target));
    auto saved = images::DecodeJpeg(*core::ReadFile(target));
    QVERIFY(saved.ok());
    QCOMPARE(saved->width, 100);
    QCOMPARE(cards, (std::vector<int>{27, 28}));
    QCOMPARE(loRes, std::vector<std::string>{target});
    QCOMPARE(answers.texts, QStringList{"Create new image as a link to the old file?"});
    QCOMPARE(doc.LinkCount(), 1);
    // The link keeps the path of the old picture, so the full-size file can still be reached from
    // the new one.
    QCOMPARE(doc.Link(1).Text, source + "||");
    QCOMPARE(WorkingFilesLeft(), QStringList());
  }

  void cancelAndOkWithoutUseReturnNothing() {
    const std::string source = WriteJpeg("big.jpg", Photo(80, 60));
    // The result needs both the use button and OK. The Cancel round presses UseNewButt first to
    // show that the choice is dropped; the OK round leaves it out.
    for (const char* close : {"CancelButt", "OkButt"}) {
      // A name for each round, so the final check cannot be met by the file saved in the round
      // before.
      const std::string target = m_dir.File(std::string("kept-") + close + ".jpg");
      Answerer answers;
      answers.Push(Answerer::OnWindow([](OptimizerWindow* w) {
        QTRY_VERIFY_WITH_TIMEOUT(Converted(*w, 40, 30), 20000);
        Click(w, "SaveAsButt");
      }));
      answers.Push(Answerer::SaveAs(target));
      answers.Push(Answerer::OnWindow([close](OptimizerWindow* w) {
        if (QString(close) == "CancelButt") Click(w, "UseNewButt");
        Click(w, close);
      }));
      QCOMPARE(images::ui::RunOptimizer(nullptr, source, Context(40, 30)), std::optional<std::string>());
      QVERIFY(answers.unexpected.isEmpty());
      QVERIFY2(core::FileExists(target), "the saved file stays");
    }
  }

  void unreadablePictureIsReportedAndReturnsNothing() {
    const std::string broken = Write("broken.jpg", "not a picture at all");
    Answerer answers;
    answers.Push(Answerer::Click(QMessageBox::Ok));
    QCOMPARE(images::ui::RunOptimizer(nullptr, broken, Context()), std::optional<std::string>());
    QCOMPARE(answers.texts.size(), 1);
    // The message opens with the path, so the user can tell which file could not be read.
    QVERIFY2(answers.texts[0].startsWith(QString::fromStdString(broken)), qPrintable(answers.texts[0]));
    QCOMPARE(WorkingFilesLeft(), QStringList());
  }

  void largePhotographKeepsTheWindowAnsweringAndCanBeStopped() {
    const std::string path = WriteJpeg("camera.jpg", Photo(4000, 3000), 90);
    // Slightly smaller than the photograph, so that every pixel goes through the filter.
    auto w = OpenWindow(path, Context(3990, 2990));
    QVERIFY(w);
    // Twelve million pixels take a while, so the limit is generous, and only the end of the
    // conversion matters here.
    QTRY_VERIFY_WITH_TIMEOUT(!w->Busy() && w->Result(), 120000);  // the first conversion
    QVERIFY(Child<QPushButton>(w.get(), "SaveAsButt")->isEnabled());

    int ticks = 0;
    QTimer ticker;
    ticker.setInterval(10);
    connect(&ticker, &QTimer::timeout, this, [&] { ++ticks; });
    ticker.start();

    // Convert again at another quality and stop it half way.
    auto* quality = Child<QSlider>(w.get(), "Quality");
    quality->setFocus();
    QTest::keyClick(quality, Qt::Key_PageDown);
    // Checked right after the key press: the conversion has to start within the event itself, with
    // the progress bar and the stop button already shown.
    QVERIFY(w->Busy());
    auto* progress = Child<QProgressBar>(w.get(), "Progress");
    auto* stop = Child<QPushButton>(w.get(), "StopButt");
    QVERIFY(progress->isVisible());
    QVERIFY(stop->isVisible());
    QVERIFY2(!Child<QPushButton>(w.get(), "SaveAsButt")->isEnabled(), "no saving while the working file is written");
    // Waiting for some progress makes sure the stop below interrupts work that is really under
    // way.
    QTRY_VERIFY_WITH_TIMEOUT(progress->value() > 0, 20000);
    (void)w->grab().save(qEnvironmentVariable("CORVINA_TEST_TMP", QDir::tempPath()) + "/optimizer-busy.png");
    const int ticksBefore = ticks;
    QElapsedTimer clock;
    clock.start();
    QTest::qWait(200);
    // The conversion must still be running after the 200 ms, or the ticks would prove nothing. A
    // free event loop gives about 20 of them at 10 ms; asking for 5 leaves room for a loaded
    // machine.
    QVERIFY(w->Busy());
    // The window kept handling its events while converting: the timer fired on this thread.
    QVERIFY2(ticks - ticksBefore >= 5, qPrintable(QString("%1 ticks in %2 ms").arg(ticks - ticksBefore).arg(clock.elapsed())));
    QTest::mouseClick(stop, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!w->Busy(), 5000);
    QTRY_COMPARE(TextOf(w.get(), "StatusLine"), QString("Conversion stopped."));
    // The first conversion's result is gone too, so nothing is left that could be saved under the
    // new quality.
    QVERIFY(!w->Result());
    QVERIFY(!progress->isVisible());
    QVERIFY2(!Child<QPushButton>(w.get(), "SaveAsButt")->isEnabled(), "a stopped conversion is not saved");

    // Closing while a conversion runs stops it too.
    Click(w.get(), "AnalyseButt");
    QVERIFY(w->Busy());
    Click(w.get(), "CancelButt");
    // No waiting here: by the time the click returns, the conversion must have ended, since the
    // window is about to be destroyed.
    QVERIFY(!w->Busy());
    QVERIFY(!w->isVisible());
  }

  void editedFilesAreReadAgain() {
    const std::string path = WriteJpeg("photo.jpg", Photo(120, 80));
    std::vector<std::string> edited;
    auto c = Context(60, 40);
    // The "editor" paints the file it is given a flat grey picture of another size.
    c.runEditor = [&](const std::string& file) {
      edited.push_back(file);
      // The width tells which file was read back: 90 for the source picture, 30 for the working
      // file.
      const Image grey = Image::Create(file == path ? 90 : 30, 20, images::PixelFormat::Bgr24, core::RGB(128, 128, 128));
      return core::WriteFileAtomic(file, *images::EncodeJpeg(grey, {90, false, 0})).ok();
    };
    auto w = OpenWindow(path, c);
    QVERIFY(w);
    QTRY_VERIFY_WITH_TIMEOUT(Converted(*w, 60, 40), 20000);
    QVERIFY(Child<QPushButton>(w.get(), "EditNew")->isEnabled());

    Click(w.get(), "EditNew");
    QCOMPARE(edited, std::vector<std::string>{w->WorkingFiles().jpeg});
    QCOMPARE(Child<QLabel>(w.get(), "ConvertedView")->pixmap().size(), QSize(30, 20));
    QCOMPARE(PixelShown(w.get(), "ConvertedView", 5, 5), QColor(128, 128, 128));
    // The percentage is the share saved against the source, rounded: a 250-byte file from one of
    // 1000 bytes reads 75%.
    QCOMPARE(TextOf(w.get(), "nsize"), QString::number(core::FileSize(w->WorkingFiles().jpeg)) +
                                           QString(" (%1% reduction)").arg(qRound64((core::FileSize(path) - core::FileSize(w->WorkingFiles().jpeg)) * 100.0 / core::FileSize(path))));

    Click(w.get(), "EditOrig");
    QCOMPARE(edited.back(), path);
    QTRY_COMPARE_WITH_TIMEOUT(TextOf(w.get(), "oDims"), QString("90(w) x 20(h)"), 20000);
    QCOMPARE(TextOf(w.get(), "osize"), QString::number(core::FileSize(path)));
    // Converted again from the edited picture: flat grey, give or take the codec.
    const auto grey = [&] {
      const QColor c = PixelShown(w.get(), "ConvertedView", 5, 5);
      return std::abs(c.red() - 128) <= 3 && std::abs(c.green() - 128) <= 3 && std::abs(c.blue() - 128) <= 3;
    };
    // The target is still 60 x 40, so the size cannot show that a new conversion ran. The text
    // with the source's new 90 x 20 can.
    QTRY_VERIFY_WITH_TIMEOUT(!w->Busy() && w->Result() && w->Result()->resizeText == "( 90 x 20 ) -> ( 60 x 40 )" && grey(), 20000);
    QCOMPARE(Child<QLineEdit>(w.get(), "wsize")->text(), QString("60"));  // the settings stay

    // Without an editor both buttons stay off.
    auto plain = OpenWindow(path, Context(60, 40));
    QVERIFY(plain);
    QTRY_VERIFY_WITH_TIMEOUT(Converted(*plain, 60, 40), 20000);
    QVERIFY(!Child<QPushButton>(plain.get(), "EditNew")->isEnabled());
    QVERIFY(!Child<QPushButton>(plain.get(), "EditOrig")->isEnabled());
    QCOMPARE(TextOf(plain.get(), "pwidth"), QString("60"));
  }

  void screenshot() {
    const std::string path = m_dir.File("logo.gif");
    const Image drawing = Drawing(160, 120);
    Write("logo.gif", *images::EncodeGif(drawing, {true, core::RGB(255, 255, 255)}));
    auto c = Context(120, 90);
    c.note = "[This is the size of the custom area]";
    auto w = OpenWindow(path, c);
    QVERIFY(w);
    QTRY_VERIFY_WITH_TIMEOUT(Converted(*w, 120, 90), 20000);
    const QString out = qEnvironmentVariable("CORVINA_TEST_TMP", QDir::tempPath()) + "/optimizer.png";
    // Saving an image does not create folders, so the one named by the variable is made first.
    QDir().mkpath(QFileInfo(out).path());
    QVERIFY(w->grab().save(out));
  }
};

// Supplies a main that creates the QApplication widgets need and runs the slots. The moc include
// below is required because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(OptimizerDialogTest)
#include "OptimizerDialogTest.moc"
