// The design surface's thumbnail offer in the main window: a picture shrunk by its corner to
// a quarter of its pixels opens the image optimizer at the new size; the file saved and
// chosen there becomes the area's picture, and with "Auto-Thumb" "No" nothing opens.

#include <QCheckBox>
#include <QLabel>
#include <QtTest>

#include "core/Paths.h"
#include "design/ui/Canvas.h"
#include "images/Jpeg.h"
#include "images/ui/OptimizerWindow.h"
#include "shell/ui/DesignSurface.h"
#include "tests/shell/ui/ShellTestSupport.h"

using namespace corvina;
using namespace corvina::testing;
using images::ui::OptimizerWindow;

namespace {

// Every channel varies over the picture, so the JPEG has real detail to encode. Blue is x * y
// modulo 251: at (20, 30) that is 600 % 251 = 98. Up to 256 pixels a side, red and green do not
// wrap.
images::Image Photo(int w, int h) {
  images::Image image = images::Image::Create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      image.SetPixel(x, y, core::RGB(static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>((x * y) % 251)));
  return image;
}

// The stop halfway makes this a real drag with more than one move: from (218, 218) to (118, 118)
// it passes through (168, 168).
void ShrinkByCorner(QWidget* canvas, QPoint from, QPoint to) {
  QTest::mousePress(canvas, Qt::LeftButton, {}, from);
  QTest::mouseMove(canvas, (from + to) / 2);
  QTest::mouseMove(canvas, to);
  QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
}

}  // namespace

class ThumbnailOfferTest : public QObject {
  Q_OBJECT
 private slots:
  void shrinkingAPictureOpensTheOptimizerAndTakesItsFile();
  void withAutoThumbOffNothingOpens();
};

void ThumbnailOfferTest::shrinkingAPictureOpensTheOptimizerAndTakesItsFile() {
  ShellFixture f;
  design::ui::Canvas* canvas = shell::ui::InstallDesignSurface(*f.window, f.services);
  const std::string picture = f.Work("photo.jpg");
  QVERIFY(core::WriteFileAtomic(picture, *images::EncodeJpeg(Photo(200, 200), {95, false, 0})));
  // The area's lower right corner is at (220, 220), so the drag below starts two pixels inside it
  // and takes about 100 pixels off both sides, leaving about a quarter of the pixels.
  const int n = DocumentBuilder(f.doc).Image({20, 20, 220, 220}, picture + "|photo|||");
  (void)canvas->grab();  // the picture loads when the area is first drawn
  QVERIFY(canvas->HasPicture(n));
  const std::string thumb = f.Work("thumb.jpg");

  std::string openedOn;
  QSize target;
  // The three answers are used in the order the dialogs open: the optimizer, its file chooser,
  // then the dialog that offers the new file. They are queued before the drag because the dialogs
  // are modal.
  f.answers.Push([&](QWidget* dialog) {
    auto* w = qobject_cast<OptimizerWindow*>(dialog);
    QVERIFY2(w, "the optimizer was expected");
    // The optimizer works in the background; its result can be read only once it is no longer
    // busy.
    QTRY_VERIFY_WITH_TIMEOUT(!w->Busy() && w->Result(), 20000);
    openedOn = w->windowTitle().toStdString();
    target = {w->Result()->working.width, w->Result()->working.height};
    QTest::mouseClick(w->findChild<QWidget*>("SaveAsButt"), Qt::LeftButton);
  });
  f.answers.Push(DialogAnswerer::ChooseFile(thumb));
  f.answers.Push([](QWidget* dialog) {
    QTest::mouseClick(dialog->findChild<QWidget*>("UseNewButt"), Qt::LeftButton);
    QTest::mouseClick(dialog->findChild<QWidget*>("OkButt"), Qt::LeftButton);
  });
  ShrinkByCorner(canvas, {218, 218}, {118, 118});
  QTRY_VERIFY_WITH_TIMEOUT(f.answers.Done() && !QApplication::activeModalWidget(), 30000);
  QVERIFY(f.answers.Unexpected().empty());

  const core::Rect shrunk = f.doc.Area(n).Bounds();
  QCOMPARE(openedOn, "Image Optimizer - Analyzing " + picture);
  // Bounds are inclusive, hence the + 1: from 20 to 120 is 101 pixels. The size is taken from the
  // area as it ended up, not from the distance dragged.
  QCOMPARE(target, QSize(shrunk.Right - shrunk.Left + 1, shrunk.Bottom - shrunk.Top + 1));
  // Only the file name, the first field of the payload, is replaced; the fields after it are kept.
  QCOMPARE(f.doc.Area(n).Payload, thumb + "|photo|||");
  QVERIFY(f.doc.DocumentChanged());
  QVERIFY(core::FileSize(thumb) > 0);
  QVERIFY(core::FileSize(thumb) < core::FileSize(picture));
  (void)canvas->grab();
  QVERIFY(canvas->HasPicture(n));
  QCOMPARE(f.cards.shown, (std::vector<int>{27, 28}));
}

void ThumbnailOfferTest::withAutoThumbOffNothingOpens() {
  ShellFixture f;
  // Written before the design surface is installed, so the setting is in place from the start.
  QVERIFY(f.store.WriteSetting("Config", "Auto-Thumb", "No"));
  design::ui::Canvas* canvas = shell::ui::InstallDesignSurface(*f.window, f.services);
  const std::string picture = f.Work("photo.jpg");
  QVERIFY(core::WriteFileAtomic(picture, *images::EncodeJpeg(Photo(200, 200), {95, false, 0})));
  const int n = DocumentBuilder(f.doc).Image({20, 20, 220, 220}, picture + "|photo|||");
  (void)canvas->grab();
  ShrinkByCorner(canvas, {218, 218}, {118, 118});
  // An offer might come shortly after the mouse is released, so the event loop runs for a while
  // before the test concludes that nothing opened.
  QTest::qWait(300);
  QVERIFY(f.answers.Seen().empty());
  QCOMPARE(f.doc.Area(n).Payload, picture + "|photo|||");
}

QTEST_MAIN(ThumbnailOfferTest)
#include "ThumbnailOfferTest.moc"
