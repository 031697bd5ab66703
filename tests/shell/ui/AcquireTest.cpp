// "Acquire" of the image dialog in the main window: with SANE's test device, a picture is
// acquired, framed and cropped in the "Acquired Image" window, saved, and becomes the
// picture of the area; with no device configured the user is told so.  SANE reads its
// configuration once per process, hence one executable per configuration.

#include <QMessageBox>
#include <QPushButton>
#include <QtTest>
#include <cstdlib>
#include <filesystem>

#include "core/FileIO.h"
#include "core/Strings.h"
#include "design/AreaProperties.h"
#include "design/ui/Canvas.h"
#include "images/ImageFile.h"
#include "shell/ui/DesignSurface.h"
#include "tests/shell/ui/ShellTestSupport.h"

using namespace corvina;
using namespace corvina::testing;

namespace {

void Send(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
  QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

[[maybe_unused]] void Drag(QWidget* w, QPoint from, QPoint to) {
  Send(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  Send(w, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
  Send(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

void Click(QWidget* dialog, const char* name) {
  auto* b = dialog->findChild<QPushButton*>(name);
  QVERIFY2(b && b->isEnabled(), name);
  QTest::mouseClick(b, Qt::LeftButton);
}

// A click to select the area, then the double-click that opens its dialog.
void OpenAreaDialog(QWidget* canvas, QPoint at) {
  QTest::mousePress(canvas, Qt::LeftButton, {}, at);
  QTest::mouseRelease(canvas, Qt::LeftButton, {}, at);
  QTest::mouseDClick(canvas, Qt::LeftButton, {}, at);
  QTest::mouseRelease(canvas, Qt::LeftButton, {}, at);
}

bool TestBackendInstalled() {
  for (const char* dir : {"/usr/lib/x86_64-linux-gnu/sane", "/usr/lib/sane", "/usr/lib64/sane"})
    if (std::filesystem::exists(std::string(dir) + "/libsane-test.so.1")) return true;
  return false;
}

}  // namespace

class AcquireTest : public QObject {
  Q_OBJECT
  TempDir m_config;

 private slots:
  void initTestCase() {
    if (!TestBackendInstalled()) QSKIP("SANE's test backend is not installed");
#ifdef CORVINA_NO_SCANNER
    QVERIFY(core::WriteFileAtomic(m_config.File("dll.conf"), "# no backend\n").ok());
#else
    QVERIFY(core::WriteFileAtomic(m_config.File("dll.conf"), "test\n").ok());
#endif
    QVERIFY(core::WriteFileAtomic(m_config.File("test.conf"), "number_of_devices 1\nmode Color\ndepth 8\nresolution 50\ntest-picture \"Solid white\"\n").ok());
    setenv("SANE_CONFIG_DIR", m_config.Path().c_str(), 1);
  }

  void acquireFromTheImageDialog() {
    ShellFixture f;
    design::ui::Canvas* canvas = shell::ui::InstallDesignSurface(*f.window, f.services);
    const int n = DocumentBuilder(f.doc).Image({20, 20, 220, 170}, "|[Image]  |||");
    const std::string scan = f.Work("scan.bmp");
    std::filesystem::create_directories(std::filesystem::path(scan).parent_path());
    // The page's folder, where "Copy to page directory" puts the picture: the scan is saved there.
    f.doc.SetDocumentFileName(f.Work("page.cvd"));

#ifdef CORVINA_NO_SCANNER
    f.answers.Push([&](QWidget* dialog) {
      f.answers.Push(DialogAnswerer::Click(QMessageBox::Ok));
      f.answers.Push([](QWidget* details) { Click(details, "CancelButt"); });
      Click(dialog, "imageAcquire");
    });
    OpenAreaDialog(canvas, {100, 100});
    QTRY_VERIFY_WITH_TIMEOUT(f.answers.Done() && !QApplication::activeModalWidget(), 30000);
    bool told = false;
    for (const SeenDialog& d : f.answers.Seen())
      told = told || d.text == QString::fromLatin1(design::kNoTwain.data(), int(design::kNoTwain.size()));
    QVERIFY(told);
    QCOMPARE(f.doc.Area(n).Payload, std::string("|[Image]  |||"));
#else
    f.answers.Push([&](QWidget* details) { Click(details, "imageAcquire"); });
    f.answers.Push([&](QWidget* acquire) {
      QCOMPARE(acquire->windowTitle(), QString("Acquired Image"));
      Click(acquire, "AcquireButt");
      Click(acquire, "SelectButt");
      QWidget* view = acquire->findChild<QWidget*>("Picture");
      Drag(view, {5, 5}, {64, 39});
      Click(acquire, "FrameButt");
      Drag(view, {0, 0}, {49, 24});
      Click(acquire, "CropButt");
      f.answers.Push(DialogAnswerer::ChooseFile(scan));
      Click(acquire, "SaveButt");
      f.answers.Push([](QWidget* d) { Click(d, "OkButt"); });
      Click(acquire, "UseButt");
    });
    OpenAreaDialog(canvas, {100, 100});
    QTRY_VERIFY_WITH_TIMEOUT(f.answers.Done() && !QApplication::activeModalWidget(), 30000);
    for (const SeenDialog& d : f.answers.Unexpected()) qWarning("left open: %s %s %s", qPrintable(d.objectName), qPrintable(d.title), qPrintable(d.text));
    QVERIFY(f.answers.Unexpected().empty());

    const std::string file = core::BarField(f.doc.Area(n).Payload, 1);
    QVERIFY2(file.size() >= 8 && file.substr(file.size() - 8) == "scan.bmp", file.c_str());
    const auto picture = images::LoadImageFile(scan);
    QVERIFY(picture.has_value());
    QCOMPARE(picture->width, 50);
    QCOMPARE(picture->height, 25);
    // The frame's black band runs along the left and top edge, the scan shows inside it.
    const uint8_t* corner = picture->Row(0);
    QCOMPARE(int(corner[0]) + corner[1] + corner[2], 0);
    const uint8_t* inside = picture->Row(10) + 3 * 10;  // the test device scans solid white
    QCOMPARE(int(inside[0]) + inside[1] + inside[2], 3 * 255);
    QVERIFY(f.doc.DocumentChanged());
#endif
  }
};

QTEST_MAIN(AcquireTest)
#include "AcquireTest.moc"
