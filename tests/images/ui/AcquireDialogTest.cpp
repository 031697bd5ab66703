// The "Acquired Image" window over SANE's "test" device, enabled through a private
// configuration folder: acquiring, zooming, selecting with the mouse, crop, frame, undo,
// saving as a bitmap and what the caller receives.

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QtTest>
#include <cstdlib>
#include <filesystem>

#include "core/FileIO.h"
#include "core/ScriptedPrompter.h"
#include "images/ImageFile.h"
#include "images/ui/AcquireDialog.h"
#include "tests/support/TempDir.h"

using namespace corvina;
using images::ui::TAcquireDialog;

namespace {

// For a press, held must include the button itself; for a release it must not, as Qt reports the
// state after the event. sendEvent returns once the widget has handled it.
void Send(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
  QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

void Drag(QWidget* w, QPoint from, QPoint to) {
  Send(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  // A move has no button of its own; the held one marks it as a drag.
  Send(w, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
  Send(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

// Looks in the usual library folders for the backend, without which there is no scanner to test
// with.
bool TestBackendInstalled() {
  for (const char* dir : {"/usr/lib/x86_64-linux-gnu/sane", "/usr/lib/sane", "/usr/lib64/sane"})
    if (std::filesystem::exists(std::string(dir) + "/libsane-test.so.1")) return true;
  return false;
}

}  // namespace

class AcquireDialogTest : public QObject {
  Q_OBJECT
  testing::TempDir m_config;

  // A new dialog for each test, so pictures, selections and undo steps do not carry over.
  struct Fixture {
    testing::TempDir dir;
    // Declared before the dialog, which is constructed with it, and therefore destroyed after it.
    core::ScriptedPrompter prompter;
    TAcquireDialog dialog{images::ui::SaneSource(), prompter};
    Fixture() { dialog.show(); }
    QPushButton* B(const char* name) { return dialog.findChild<QPushButton*>(name); }
    void Click(const char* name) {
      // Names the button when it is absent or disabled. A failed QVERIFY2 returns from this helper
      // alone, and the calling test goes on to its next line.
      QVERIFY2(B(name) && B(name)->isEnabled(), name);
      QTest::mouseClick(B(name), Qt::LeftButton);
    }
    QWidget* View() { return dialog.findChild<QWidget*>("Picture"); }
    QString Label(const char* name) { return dialog.findChild<QLabel*>(name)->text(); }
  };

 private slots:
  // QtTest runs this before the test methods, and a skip here skips them too.
  void initTestCase() {
    if (!TestBackendInstalled()) QSKIP("SANE's test backend is not installed");
    // Lists the test backend alone, so a real scanner attached to the machine does not get in the
    // way.
    QVERIFY(core::WriteFileAtomic(m_config.File("dll.conf"), "test\n").ok());
    QVERIFY(core::WriteFileAtomic(m_config.File("test.conf"), "number_of_devices 1\nmode Color\ndepth 8\nresolution 50\ntest-picture \"Solid white\"\n").ok());
    // SANE reads this variable when it loads its configuration, so it must be set before
    // ScannerAvailable is asked.
    setenv("SANE_CONFIG_DIR", m_config.Path().c_str(), 1);
    QVERIFY(images::ui::ScannerAvailable());
  }

  void acquiresAPictureFromTheTestDevice() {
    Fixture f;
    QVERIFY(!f.B("SaveButt")->isEnabled());
    f.Click("AcquireButt");
    const images::Image& p = f.dialog.Picture();
    QVERIFY(p.width > 50 && p.height > 50);
    QCOMPARE(f.Label("dimes"), QString(" x : %1, y : %2").arg(p.width).arg(p.height));
    QVERIFY(f.B("SaveButt")->isEnabled());
    QVERIFY(f.B("SelectButt")->isEnabled());
    // A picture has to be saved before it can be used, because the caller receives a file name.
    QVERIFY(!f.B("UseButt")->isEnabled());
    QCOMPARE(f.dialog.Device(), std::string("test:0"));
    QCOMPARE(f.View()->size(), QSize(p.width, p.height));
    // Setting the variable to a path keeps a screenshot for looking at; nothing is checked here.
    if (const QByteArray keep = qgetenv("CORVINA_KEEP_SHOT"); !keep.isEmpty()) f.dialog.grab().save(QString::fromLocal8Bit(keep));
  }

  void zoomScalesTheView() {
    Fixture f;
    f.Click("AcquireButt");
    const images::Image& p = f.dialog.Picture();
    auto* zoomer = f.dialog.findChild<QSlider*>("zoomer");
    zoomer->setFocus();
    // One step left of the middle is position -1. The three steps right that follow lead from
    // there to 2, which is threefold.
    QTest::keyClick(zoomer, Qt::Key_Left);
    QCOMPARE(f.Label("zlabel"), QString("2:1"));
    QCOMPARE(f.View()->size(), QSize(p.width / 2, p.height / 2));
    QTest::keyClick(zoomer, Qt::Key_Right);
    QTest::keyClick(zoomer, Qt::Key_Right);
    QTest::keyClick(zoomer, Qt::Key_Right);
    QCOMPARE(f.Label("zlabel"), QString("1:3"));
    QCOMPARE(f.View()->size(), QSize(p.width * 3, p.height * 3));
  }

  void cropAtTwofoldAndUndoOneStep() {
    Fixture f;
    f.Click("AcquireButt");
    const int w = f.dialog.Picture().width, h = f.dialog.Picture().height;
    f.dialog.findChild<QSlider*>("zoomer")->setValue(1);
    f.Click("SelectButt");
    // 100 x 50 view pixels at twofold enlargement.
    Drag(f.View(), {10, 10}, {109, 59});
    f.Click("CropButt");
    QCOMPARE(f.dialog.Picture().width, 50);
    QCOMPARE(f.dialog.Picture().height, 25);
    QCOMPARE(f.Label("dimes"), QString(" x : 50, y : 25"));
    const auto afterFirst = f.dialog.Picture().pixels;
    // Selecting stays switched on after a crop. These 40 x 20 view pixels leave a width of 20.
    Drag(f.View(), {0, 0}, {39, 19});
    f.Click("CropButt");
    QCOMPARE(f.dialog.Picture().width, 20);
    f.Click("UndoButt");
    QCOMPARE(f.dialog.Picture().width, 50);
    QVERIFY(f.dialog.Picture().pixels == afterFirst);
    // One step is kept, so after undoing the second crop the first can no longer be undone.
    QVERIFY(!f.B("UndoButt")->isEnabled());
    QVERIFY(w > 50 && h > 25);
  }

  void frameFillsOutsideTheSelection() {
    Fixture f;
    f.Click("AcquireButt");
    f.Click("SelectButt");
    Drag(f.View(), {20, 20}, {59, 49});
    // A copy, since the dialog's own picture changes with the frame and is compared with this one
    // after the undo.
    const images::Image before = f.dialog.Picture();
    f.Click("FrameButt");
    const images::Image& p = f.dialog.Picture();
    QCOMPARE(p.width, before.width);
    const uint8_t* corner = p.Row(0);
    QCOMPARE(int(corner[0]) + corner[1] + corner[2], 0);  // the default frame colour, black
    // The byte offset of pixel (30, 30), which lies inside the selection of columns 20 to 59 and
    // rows 20 to 49.
    const size_t inside = static_cast<size_t>(30) * p.Stride() + 30 * 3;
    // The test device scans solid white; the inside keeps it.
    QCOMPARE(int(p.pixels[inside]) + p.pixels[inside + 1] + p.pixels[inside + 2], 3 * 255);
    f.Click("UndoButt");
    QVERIFY(f.dialog.Picture().pixels == before.pixels);
  }

  void savedBitmapGoesToTheCaller() {
    Fixture f;
    // The fixture has already shown the dialog; hiding it lets Run start from a closed window.
    f.dialog.hide();
    const std::string path = f.dir.File("scan");
    f.prompter.QueueFile(path);
    // Run does not return until the dialog closes, so the clicks are queued first and are carried
    // out by its event loop.
    QTimer::singleShot(0, &f.dialog, [&] {
      f.Click("AcquireButt");
      f.Click("SaveButt");
      f.Click("UseButt");
    });
    const auto file = f.dialog.Run();
    QVERIFY(file.has_value());
    // The chosen name had no extension, and ".bmp" was added to it.
    QCOMPARE(QString::fromStdString(*file), QString::fromStdString(path + ".bmp"));
    QCOMPARE(f.prompter.Requests().back().text, std::string("Save aquired image..."));
    const auto read = images::LoadImageFile(*file);
    QVERIFY(read.has_value());
    QVERIFY(read->width > 50);
  }

  // The file has been written by then, but cancelling still yields no name, neither from Run nor
  // from thisone.
  void cancelAfterSavingGivesNothing() {
    Fixture f;
    f.dialog.hide();
    f.prompter.QueueFile(f.dir.File("kept.bmp"));
    QTimer::singleShot(0, &f.dialog, [&] {
      f.Click("AcquireButt");
      f.Click("SaveButt");
      f.Click("CancelButt");
    });
    QVERIFY(!f.dialog.Run().has_value());
    QVERIFY(f.dialog.thisone().empty());
  }
};

QTEST_MAIN(AcquireDialogTest)
#include "AcquireDialogTest.moc"
