// What the canvas paints, read back pixel by pixel: grid dots and width marks, shadows and
// borders, rules, frames and handle marks, placeholders and pictures, animations, targets,
// creation labels and transparent text over a tiled background.

#include <gif_lib.h>

#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QTextDocument>
#include <QTextOption>
#include <QToolButton>

#include "design/CanvasRules.h"
#include "core/FileIO.h"
#include "design/ui/AnimatedPicture.h"
#include "design/ui/CompanionWidgets.h"
#include "images/Effects.h"
#include "images/ImageFile.h"
#include "tests/design/ui/CanvasFixture.h"

using corvina::testing::CanvasFixture;
namespace core = corvina::core;
namespace design = corvina::design;
namespace images = corvina::images;
namespace platform = corvina::platform;

namespace {

constexpr core::Color kSilver = 0xC0C0C0;

// The mask keeps the low 24 bits, so the result can be compared directly with a colour read back
// from a pixel.
core::Color Shade(core::Color page, int amount) {
  return images::ShadeColor(page, amount, images::DarkShadows::Invert) & 0xFFFFFF;
}

// A picture of w x h pixels whose colour at (x, y) is `colour(x, y)`, written as a bitmap.
template <class F>
std::string WritePicture(const std::string& path, int w, int h, F colour) {
  // The colour function gets pixel coordinates counted from the top-left corner. A failed write
  // gives an empty path, which the caller has to check before using the file.
  images::Image image = images::Image::Create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.SetPixel(x, y, colour(x, y));
  if (!images::WriteImageFile(path, image)) return {};
  return path;
}

// A GIF of 4 x 4 pixels with one frame per colour; index 3 of the table is transparent when
// `transparentCorner` (and the top-left pixel uses it).
std::string WriteGif(const std::string& path, const std::vector<GifColorType>& frames, bool transparentCorner) {
  // The encoder writes through the callback into this string, reached by way of UserData, so the
  // string has to outlive the GIF handle.
  std::string out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, [](GifFileType* g, const GifByteType* b, int n) {
    static_cast<std::string*>(g->UserData)->append(reinterpret_cast<const char*>(b), static_cast<size_t>(n));
    return n;
  }, &error);
  // Frame colours take entries 0 to 2, so a caller can pass at most three frames. Entry 3 stays
  // reserved for the transparent pixel, and four entries also satisfy giflib, which wants a power
  // of two.
  GifColorType table[4] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 2, 3}};
  for (size_t i = 0; i < frames.size() && i < 3; ++i) table[i] = frames[i];
  ColorMapObject* map = GifMakeMapObject(4, table);
  // This has to come before the screen descriptor, which writes the file header. The graphics
  // control extensions used below belong to GIF89.
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, 4, 4, 8, 0, map);
  for (size_t f = 0; f < frames.size(); ++f) {
    // The delay is counted in hundredths of a second, so 10 shows a frame for a tenth of a second.
    GraphicsControlBlock g{DISPOSAL_UNSPECIFIED, false, 10, transparentCorner ? 3 : NO_TRANSPARENT_COLOR};
    GifByteType ext[4];
    EGifGCBToExtension(&g, ext);
    // A graphics control extension applies to the image that follows it, so it is written before
    // that image's descriptor.
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext);
    EGifPutImageDesc(gif, 0, 0, 4, 4, false, nullptr);
    for (int y = 0; y < 4; ++y) {
      GifPixelType row[4];
      // The frame number doubles as the colour index, so frame 1 is a solid square of table[1].
      // With a transparent corner, pixel (0, 0) gets index 3 instead.
      for (int x = 0; x < 4; ++x) row[x] = static_cast<GifPixelType>(transparentCorner && x == 0 && y == 0 ? 3 : f);
      EGifPutLine(gif, row, 4);
    }
  }
  // Closing writes the GIF trailer, so the string is complete only after this call and must not be
  // saved earlier. The encoder keeps its own copy of the colour map, which is why the map is freed
  // separately.
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  if (!core::WriteFileAtomic(path, out)) return {};
  return path;
}

// True when some pixel of the rectangle is darker than `level` in every channel.
bool HasDarkPixel(const QImage& image, const QRect& r, int level = 90) {
  // QRect's bottom and right are inclusive: QRect(101, 101, 60, 12) scans columns 101 to 160 and
  // rows 101 to 112. The silver page, at 192 per channel, does not count as dark at the default
  // level or at 170.
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.red() < level && c.green() < level && c.blue() < level) return true;
    }
  return false;
}

bool HasColour(const QImage& image, const QRect& r, core::Color colour) {
  // The match is exact, without tolerance, so a smoothed edge that blends into the page does not
  // count. It suits lines and text that have at least one fully covered pixel.
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (platform::FromQColor(image.pixelColor(x, y)) == colour) return true;
  return false;
}

// True when some pixel of the rectangle is clearly blue.
bool HasBlue(const QImage& image, const QRect& r) {
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      // All three limits are needed: silver has a blue of 192, above 180, and is rejected only
      // because its red and green are 192 as well.
      if (c.blue() > 180 && c.red() < 100 && c.green() < 100) return true;
    }
  return false;
}

// A creating tool with bounding boxes off draws no frames over what is tested.
void NoFrames(CanvasFixture& f) {
  // Width marks and grid dots vanish along with the frames, so a test that needs those must not
  // call this.
  f.design.SetTool(core::KindText, core::SubFormatted);
  f.design.SetShowBoxes(false);
}

}  // namespace

// Qt Test runs the private slots as tests, except one ending in _data, which supplies rows to its
// namesake. Every test builds its own CanvasFixture, changes the document or the design state
// through it, and reads pixels from Grab(). A shot is a snapshot, so a change shows up only in a
// later Grab(). Rectangles are given as left, top, right, bottom.
class DesignRenderTest : public QObject {
  Q_OBJECT

 private slots:
  void gridDotsSitOnTheGridOutsideTheMargins() {
    CanvasFixture f;
    f.grid = {true, 10};
    QImage shot = f.Grab();
    // Per channel 255 - 192 = 63, which is 0x3F. The dots sit at multiples of the step, here 10.
    QCOMPARE(f.Pixel(shot, 10, 20), core::Color{0x3F3F3F});  // silver's inverse
    QCOMPARE(f.Pixel(shot, 10, 30), core::Color{0x3F3F3F});
    QCOMPARE(f.Pixel(shot, 10, 10), kSilver);  // y < 14
    QCOMPARE(f.Pixel(shot, 15, 20), kSilver);
    QCOMPARE(f.Pixel(shot, 0, 20), kSilver);   // x < 9

    f.doc.SetBackgroundColor(0x808080);
    shot = f.Grab();
    // The plain inverse of 0x808080 would be 0x7F7F7F, which nobody could see against the page, so
    // mid-gray is a case of its own.
    QCOMPARE(f.Pixel(shot, 10, 20), kSilver);  // on a gray page the dots are silver

    f.grid.On = false;
    shot = f.Grab();
    QCOMPARE(f.Pixel(shot, 10, 20), core::Color{0x808080});
  }

  void widthMarksAndDotsOnlyWithBoundingBoxes() {
    CanvasFixture f;
    f.grid = {true, 10};
    QImage shot = f.Grab();
    // The line is dotted, so a run of 40 rows is searched; a single probed pixel could fall into a
    // gap.
    QVERIFY(HasColour(shot, QRect(640, 100, 1, 40), platform::FromQColor(QColor(Qt::gray))));
    QVERIFY(HasColour(shot, QRect(1024, 100, 1, 40), platform::FromQColor(QColor(Qt::gray))));
    QVERIFY(HasColour(shot, QRect(635, 8, 20, 12), platform::FromQColor(QColor(Qt::gray))));  // "640"

    NoFrames(f);
    shot = f.Grab();
    QVERIFY(!HasColour(shot, QRect(640, 100, 1, 40), platform::FromQColor(QColor(Qt::gray))));
    // The grid itself is still on here, so the missing dot comes from the hidden bounding boxes
    // alone.
    QCOMPARE(f.Pixel(shot, 10, 20), kSilver);
  }

  void shadowsUseTheShadowColour() {
    CanvasFixture f;
    const int n = f.b.Text({100, 100, 200, 150});
    f.doc.ModifyArea(n, [](core::area& a) { a.SetEffects(0, core::EffectShadow); });
    QImage shot = f.Grab();
    // The amount is added to every channel: 192 - 18 = 174.
    const core::Color shadow = Shade(kSilver, -18);
    // The area ends at 200 across and 150 down, and its shadow is the same rectangle moved by 18
    // both ways. So (210, 140) lies to the right of the area and (150, 160) below it, both in the
    // shadow, while column 219 is past the shadow's edge at 218.
    QCOMPARE(f.Pixel(shot, 210, 140), shadow);
    QCOMPARE(f.Pixel(shot, 150, 160), shadow);
    QCOMPARE(f.Pixel(shot, 210, 110), kSilver);  // the shadow starts 18 pixels down
    QCOMPARE(f.Pixel(shot, 219, 160), kSilver);

    // A dark page: channels below 0 become |3 x -18| = 54, or wrap with "No-Invert".
    f.doc.SetBackgroundColor(core::RGB(16, 0, 0));
    shot = f.Grab();
    // Here 16 - 18 = -2 and 0 - 18 = -18 are both below zero, so all three channels end up at 54,
    // including the red one that started higher.
    QCOMPARE(f.Pixel(shot, 210, 140), core::RGB(54, 54, 54));
    QVERIFY(f.store.WriteSetting("Config", "No-Invert", "Yes"));
    // The canvas takes up changed settings in this call, so it has to follow the write and come
    // before the next shot.
    f.canvas->ReadSettings();
    shot = f.Grab();
    // Wrapping keeps the low eight bits: -2 becomes 254 and -18 becomes 238.
    QCOMPARE(f.Pixel(shot, 210, 140), core::RGB(254, 238, 238));

    QVERIFY(f.store.WriteSetting("Config", "No-AutoShadows", "Yes"));
    QVERIFY(f.settings.SetShadowColor(core::RGB(0, 128, 0)));
    f.canvas->ReadSettings();
    shot = f.Grab();
    // With automatic shadows off, the configured colour is painted as it is; neither the page
    // colour nor the No-Invert setting still in force has a say.
    QCOMPARE(f.Pixel(shot, 210, 140), core::RGB(0, 128, 0));
  }

  void bordersAreThinOrThick() {
    CanvasFixture f;
    // A bounding frame runs along the same edge pixels as a border and would spoil the colours
    // read there.
    NoFrames(f);
    const core::Color blue = core::RGB(0, 0, 255);
    const int thin = f.b.Text({100, 100, 200, 150});
    const int thick = f.b.Text({300, 100, 400, 150});
    f.doc.ModifyArea(thin, [&](core::area& a) { a.SetEffects(blue, core::EffectThinBorder); });
    f.doc.ModifyArea(thick, [&](core::area& a) { a.SetEffects(blue, core::EffectThickBorder); });
    const QImage shot = f.Grab();
    QCOMPARE(f.Pixel(shot, 100, 120), blue);
    QCOMPARE(f.Pixel(shot, 198, 120), blue);   // thin: the outline ends at Right - 1
    QVERIFY(f.Pixel(shot, 199, 120) != blue);
    // The bottom follows the same rule as the right side: the area ends at 150 and the last blue
    // row is 148.
    QCOMPARE(f.Pixel(shot, 150, 148), blue);
    QCOMPARE(f.Pixel(shot, 300, 120), blue);
    QCOMPARE(f.Pixel(shot, 301, 120), blue);   // thick: two pixels
    QVERIFY(f.Pixel(shot, 302, 120) != blue);
    // The thick border reaches one pixel further than the thin one, to Right - 1 itself: 399 for
    // an area that ends at 400.
    QCOMPARE(f.Pixel(shot, 399, 120), blue);
  }

  void rulesAreShadedOrFlat() {
    CanvasFixture f;
    NoFrames(f);
    const int shaded = f.b.Rule({100, 100, 300, 106});  // 3-D shading is on for a new rule
    const int flat = f.b.Rule({100, 200, 300, 206});
    f.doc.ModifyArea(flat, [](core::area& a) { a.KindFlag1 = 0; });
    QCOMPARE(f.doc.Area(shaded).KindFlag1, uint8_t{1});
    const QImage shot = f.Grab();
    // The top and left edges are darker, 192 - 24 = 168, and the bottom and right edges lighter,
    // 192 + 24 = 216.
    QCOMPARE(f.Pixel(shot, 200, 100), Shade(kSilver, -24));
    QCOMPARE(f.Pixel(shot, 100, 103), Shade(kSilver, -24));
    // A shaded rule's outline includes its Right and Bottom coordinates, row 106 and column 300.
    // The flat fill below stops short of Right, so the two kinds cover different pixels for the
    // same rectangle.
    QCOMPARE(f.Pixel(shot, 200, 106), Shade(kSilver, 24));
    QCOMPARE(f.Pixel(shot, 300, 103), Shade(kSilver, 24));
    QCOMPARE(f.Pixel(shot, 200, 103), kSilver);  // not filled
    // A flat rule is one solid colour, 192 - 32 = 160, with no light or dark edge.
    QCOMPARE(f.Pixel(shot, 200, 203), Shade(kSilver, -32));
    QCOMPARE(f.Pixel(shot, 298, 204), Shade(kSilver, -32));
    QCOMPARE(f.Pixel(shot, 299, 203), kSilver);  // the fill ends at Right - 1
  }

  void framesAndHandleMarksFollowTheSelection() {
    CanvasFixture f;
    const int a = f.b.Image({100, 100, 200, 160}, "");
    f.b.Image({300, 100, 400, 160}, "");
    QImage shot = f.Grab();
    // Column 120 lies between the corner mark and the middle mark, so the frame's own colour is
    // read there.
    QCOMPARE(f.Pixel(shot, 120, 100), design::kRed);
    QCOMPARE(f.Pixel(shot, 101, 101), design::kBlack);  // top-left mark
    QCOMPARE(f.Pixel(shot, 98, 98), design::kBlack);
    QCOMPARE(f.Pixel(shot, 151, 101), design::kBlack);  // top-middle mark

    // The click lands inside the first area and selects it alone, which turns its frame from red
    // to aqua and keeps the black marks.
    f.Click({150, 130});
    QCOMPARE(f.design.IsSelected(a), true);
    shot = f.Grab();
    QCOMPARE(f.Pixel(shot, 120, 100), design::kAqua);
    QCOMPARE(f.Pixel(shot, 101, 101), design::kBlack);
    QCOMPARE(static_cast<design::ui::AreaBox*>(f.canvas->Box(a))->Color(), QColor(0, 255, 255));

    f.Click({350, 130}, Qt::ControlModifier);  // two selected: no handle marks
    shot = f.Grab();
    QCOMPARE(f.Pixel(shot, 120, 100), design::kAqua);
    // This point lies outside the area, so once the mark is gone the bare page shows. The point at
    // (101, 101) is inside the area, hence the looser check that it is merely not black.
    QCOMPARE(f.Pixel(shot, 98, 98), kSilver);
    QVERIFY(f.Pixel(shot, 101, 101) != design::kBlack);

    f.design.SetTool(0, 1);  // clone tool: red, no marks
    shot = f.Grab();
    QCOMPARE(f.Pixel(shot, 120, 100), design::kRed);
    QVERIFY(f.Pixel(shot, 101, 101) != design::kBlack);
  }

  void anEmptyImageIsARaisedPlaceholderWithItsCreationLabel() {
    CanvasFixture f;
    f.design.SetTool(core::KindImage, 0);
    f.Drag({100, 100}, {200, 180});
    QCOMPARE(f.doc.AreaCount(), 1);
    f.design.SetShowBoxes(false);
    // The frames stay away only while a creating tool is active and the boxes are off; otherwise a
    // frame would cover the edges measured below.
    f.design.SetTool(core::KindImage, 0);
    QImage shot = f.Grab();
    // The left and top edges are 192 - 48 = 144, the right and bottom ones 192 + 36 = 228. For an
    // area ending at 200 and 180 the far edges are column 199 and row 179.
    QCOMPARE(f.Pixel(shot, 100, 150), Shade(kSilver, -48));
    QCOMPARE(f.Pixel(shot, 150, 100), Shade(kSilver, -48));
    QCOMPARE(f.Pixel(shot, 199, 150), Shade(kSilver, 36));
    QCOMPARE(f.Pixel(shot, 150, 179), Shade(kSilver, 36));
    QVERIFY(HasDarkPixel(shot, QRect(101, 101, 60, 12)));  // "1[Image]"
    // The label is drawn once: the next press takes it away.
    f.Click({500, 400});
    shot = f.Grab();
    QVERIFY(!HasDarkPixel(shot, QRect(101, 101, 60, 12)));
  }

  void picturesAreStretchedToTheArea() {
    CanvasFixture f;
    NoFrames(f);
    const std::string file = WritePicture(f.dir.File("quad.bmp"), 2, 2, [](int x, int y) {
      return x == 0 ? (y == 0 ? core::RGB(255, 0, 0) : core::RGB(0, 0, 255))
                    : (y == 0 ? core::RGB(0, 255, 0) : core::RGB(255, 255, 255));
    });
    QVERIFY(!file.empty());
    const int n = f.b.Image({100, 100, 200, 200}, file);
    const QImage shot = f.Grab();
    // The alternative text defaults to "[Image]  " once the area is drawn.
    QCOMPARE(f.doc.Area(n).Payload, file + "|[Image]  ");
    // Two source pixels stretched over 100 screen pixels take about 50 each. Probing 5 pixels from
    // the corners stays clear of the middle, where a smoothing scaler may blend neighbours.
    QCOMPARE(f.Pixel(shot, 105, 105), core::RGB(255, 0, 0));
    QCOMPARE(f.Pixel(shot, 195, 105), core::RGB(0, 255, 0));
    QCOMPARE(f.Pixel(shot, 105, 195), core::RGB(0, 0, 255));
    QCOMPARE(f.Pixel(shot, 195, 195), core::RGB(255, 255, 255));
    // This is the size of the picture in its file, not of the area it is stretched to.
    QCOMPARE(f.canvas->PictureSize(n), (std::optional<std::pair<int32_t, int32_t>>{{2, 2}}));
    // A new file (the image dialog) drops the picture; the dialog loads it again to fit the area.
    const std::string wide = WritePicture(f.dir.File("wide.bmp"), 8, 2, [](int, int) { return core::RGB(1, 2, 3); });
    f.doc.SetAreaPayload(n, wide + "|Wide");
    QVERIFY(!f.canvas->HasPicture(n));
    QCOMPARE(f.canvas->LoadPicture(n), std::optional<QSize>(QSize(8, 2)));
  }

  void aMissingPictureSaysSoInTheLinkColourWhenLinked() {
    CanvasFixture f;
    NoFrames(f);
    // Neither file is ever written, so loading fails for both areas, and the link is the only
    // difference that matters between them.
    const int plain = f.b.Image({100, 100, 260, 160}, f.dir.File("missing.gif") + "|alt");
    const int linked = f.b.Image({300, 100, 460, 160}, f.dir.File("missing.jpg") + "|alt");
    f.b.Link(linked, 0, 0, "page.htm||");
    const QImage shot = f.Grab();
    QVERIFY(!f.canvas->HasPicture(plain));
    QVERIFY(HasDarkPixel(shot, QRect(115, 105, 90, 12)));           // " Can't Load Image"
    // The higher level admits the icon's lighter strokes, and still excludes the page at 192.
    QVERIFY(HasDarkPixel(shot, QRect(103, 105, 12, 12), 170));      // the link icon
    QVERIFY(HasBlue(shot, QRect(315, 105, 90, 12)));   // the link colour is blue
    // The same spot in the unlinked area, 15 pixels in from its left edge, has no blue, so the
    // blue found above comes from the link.
    QVERIFY(!HasBlue(shot, QRect(115, 105, 90, 12)));
  }

  void hiddenImagesShowTheirAlternativeText() {
    CanvasFixture f;
    NoFrames(f);
    const std::string file = WritePicture(f.dir.File("red.bmp"), 4, 4, [](int, int) { return core::RGB(255, 0, 0); });
    const int n = f.b.Image({100, 100, 300, 200}, file + "|Red square");
    QImage shot = f.Grab();
    QCOMPARE(f.Pixel(shot, 150, 150), core::RGB(255, 0, 0));
    f.design.SetHideImages(true);
    shot = f.Grab();
    QCOMPARE(f.Pixel(shot, 250, 180), kSilver);
    // A hidden image gets the placeholder's edge colour, 192 - 48 = 144, in place of the red
    // picture.
    QCOMPARE(f.Pixel(shot, 100, 150), Shade(kSilver, -48));
    QVERIFY(HasDarkPixel(shot, QRect(120, 105, 80, 14)));  // "Red square"
    // Hiding changes what is painted and leaves the loaded picture in place.
    QVERIFY(f.canvas->HasPicture(n));
  }

  void animatedGifsPlayTheirFramesInsetByOne() {
    CanvasFixture f;
    NoFrames(f);
    const std::string file = WriteGif(f.dir.File("anim.gif"), {{255, 0, 0}, {0, 255, 0}}, false);
    QVERIFY(!file.empty());
    const int n = f.b.Image({100, 100, 200, 200}, file);
    QImage shot = f.Grab();
    // The object is fetched once and used through hiding and showing again, so the canvas has to
    // keep the same one throughout this test.
    design::ui::AnimatedPicture* animation = f.canvas->Animation(n);
    QVERIFY(animation);
    QCOMPARE(animation->FrameCount(), 2);
    QVERIFY(animation->Running());
    QCOMPARE(f.Pixel(shot, 150, 150), core::RGB(255, 0, 0));
    QVERIFY(f.Pixel(shot, 100, 150) != core::RGB(255, 0, 0));  // inset by 1 pixel
    QCOMPARE(f.Pixel(shot, 101, 150), core::RGB(255, 0, 0));
    // Stepping by hand moves to the second frame without waiting for the frame delay.
    animation->Advance();
    shot = f.Grab();
    QCOMPARE(f.Pixel(shot, 150, 150), core::RGB(0, 255, 0));

    f.design.SetHideImages(true);
    QVERIFY(!animation->Running());
    f.design.SetHideImages(false);
    QVERIFY(animation->Running());
    // Playback was on the second frame before hiding, so showing the images again starts from the
    // beginning rather than resuming.
    QCOMPARE(animation->CurrentIndex(), 0);
  }

  void unAnimateShowsTheFirstFrameStill() {
    CanvasFixture f;
    QVERIFY(f.store.WriteSetting("Config", "Un-Animate", "Yes"));
    f.canvas->ReadSettings();
    const std::string file = WriteGif(f.dir.File("anim.gif"), {{255, 0, 0}, {0, 255, 0}}, false);
    const int n = f.b.Image({100, 100, 200, 200}, file);
    (void)f.Grab();
    // The animation object exists even with the setting on; it just does not run. Code that looks
    // for an animated picture must not take its presence as a sign of playing.
    QVERIFY(f.canvas->Animation(n));
    QVERIFY(!f.canvas->Animation(n)->Running());
  }

  void transparentGifPixelsShowThePage() {
    CanvasFixture f;
    NoFrames(f);
    const std::string file = WriteGif(f.dir.File("still.gif"), {{0, 0, 255}}, true);
    f.b.Image({100, 100, 140, 140}, file);
    const QImage shot = f.Grab();
    // Four source pixels over 40 screen pixels make blocks of 10. The point (102, 102) falls into
    // source pixel (0, 0), the transparent one, and (130, 130) into (3, 3), which is blue.
    QCOMPARE(f.Pixel(shot, 102, 102), kSilver);                // the transparent corner (full rectangle)
    QCOMPARE(f.Pixel(shot, 130, 130), core::RGB(0, 0, 255));
  }

  void targetsReadTheirNameOnYellow() {
    CanvasFixture f;
    NoFrames(f);
    const int n = f.b.Target({100, 100, 300, 116}, "");
    const QImage shot = f.Grab();
    // The area was created with an empty name, and the default one is in the document itself after
    // drawing, not just on screen.
    QCOMPARE(f.doc.Area(n).Payload, std::string("[ Target ]"));
    QCOMPARE(f.Pixel(shot, 101, 101), design::kYellow);
    QVERIFY(HasColour(shot, QRect(100, 100, 100, 16), design::kBlue));
    QCOMPARE(f.Pixel(shot, 290, 108), kSilver);  // only the text's box is yellow
  }

  void transparentTextShowsTheTiledBackground() {
    CanvasFixture f;
    NoFrames(f);
    const core::Color one = core::RGB(250, 200, 0), two = core::RGB(0, 120, 200);
    const std::string tile =
        WritePicture(f.dir.File("tile.bmp"), 8, 8, [&](int x, int y) { return (x < 4) == (y < 4) ? one : two; });
    f.doc.SetBackgroundImage(tile);
    const int n = f.b.Text({100, 100, 300, 160}, "{\\rtf1\\ansi {\\fonttbl{\\f0 Arial;}}\\f0\\fs48 Hello}");
    f.doc.SetTransparent(n, core::KindText, true);
    const int solid = f.b.Text({100, 200, 300, 260}, "{\\rtf1 x}");
    QImage shot = f.Grab();
    QVERIFY(f.canvas->HasBackgroundPicture());
    // This repeats the tile's own checkerboard for page coordinates. For (290, 150) the remainders
    // are 2 and 6, on different sides of 4, which gives `two`; for (283, 155) they are 3 and 3,
    // which gives `one`.
    auto tileAt = [&](int x, int y) { return ((x % 8) < 4) == ((y % 8) < 4) ? one : two; };
    // The page and the transparent area show the same tiles, aligned to the page origin.
    for (QPoint p : {QPoint(20, 20), QPoint(21, 37), QPoint(290, 150), QPoint(283, 155), QPoint(204, 141)})
      QCOMPARE(f.Pixel(shot, p.x(), p.y()), tileAt(p.x(), p.y()));
    QVERIFY(HasDarkPixel(shot, QRect(101, 101, 90, 40)));  // the letters
    QVERIFY(f.canvas->HasTransparentPicture(n));
    QCOMPARE(f.Pixel(shot, 290, 250), f.doc.Area(solid).BackColor);  // an ordinary area keeps its colour

    // Moving the area discards the picture; it is rendered again over the new place.
    f.doc.SetAreaRect(n, {103, 301, 303, 361});
    QVERIFY(!f.canvas->HasTransparentPicture(n));
    shot = f.Grab();
    // The new corner at (103, 301) is not a multiple of the tile size. Tiles counted from that
    // corner would have remainders 3 and 1 here and show `one`, while the page origin gives 2 and
    // 6 and so `two`.
    QCOMPARE(f.Pixel(shot, 290, 350), tileAt(290, 350));

    // Hidden images: no tiles, and the transparent area shows its own colour.
    f.design.SetHideImages(true);
    shot = f.Grab();
    QCOMPARE(f.Pixel(shot, 20, 20), kSilver);
    QCOMPARE(f.Pixel(shot, 290, 350), f.doc.Area(n).BackColor);
  }

  // The tile's transparent pixels take the page colour, and follow it when it changes.
  void aBackgroundGifShowsThePageColourThroughItsTransparentPixels() {
    CanvasFixture f;
    NoFrames(f);
    const std::string tile = WriteGif(f.dir.File("tile.gif"), {{0, 0, 255}}, true);
    QVERIFY(!tile.empty());
    f.doc.SetBackgroundImage(tile);
    QImage shot = f.Grab();
    QVERIFY(f.canvas->HasBackgroundPicture());
    // 44 is a multiple of 4, so this is the tile's transparent pixel (0, 0); 45 leaves 1 in both
    // directions, a blue pixel.
    QCOMPARE(f.Pixel(shot, 44, 44), kSilver);  // the corner of a 4 x 4 tile
    QCOMPARE(f.Pixel(shot, 45, 45), core::RGB(0, 0, 255));
    const core::Color green = core::RGB(0, 128, 0);
    f.doc.SetBackgroundColor(green);
    shot = f.Grab();
    QCOMPARE(f.Pixel(shot, 44, 44), green);
    QCOMPARE(f.Pixel(shot, 45, 45), core::RGB(0, 0, 255));
  }

  void anUndecodableBackgroundLeavesThePageColourAndTheName() {
    CanvasFixture f;
    // The file starts with a GIF signature but has no usable data behind it, so it exists and can
    // be opened, yet decoding fails.
    QVERIFY(core::WriteFileAtomic(f.dir.File("broken.gif"), "GIF89a not really"));
    f.doc.SetBackgroundImage(f.dir.File("broken.gif"));
    const QImage shot = f.Grab();
    QCOMPARE(f.Pixel(shot, 20, 20), kSilver);
    // A failed load must not clear the name, or saving the document would lose the user's choice
    // of background.
    QCOMPARE(f.doc.Page().BackgroundImage, f.dir.File("broken.gif"));
  }

  void textAreasShowTheirRichTextOnTheirColour() {
    CanvasFixture f;
    NoFrames(f);
    // RTF counts font sizes in half points, so fs48 is 24 points, large enough for strokes with
    // solidly dark pixels.
    const int n = f.b.Text({100, 100, 300, 160}, "{\\rtf1\\ansi {\\fonttbl{\\f0 Arial;}}\\f0\\fs48 Hello}");
    f.doc.ModifyArea(n, [](core::area& a) { a.BackColor = core::RGB(255, 255, 200); });
    const QImage shot = f.Grab();
    QCOMPARE(f.Pixel(shot, 290, 150), core::RGB(255, 255, 200));
    QCOMPARE(f.Pixel(shot, 100, 150), kSilver);  // the control sits 1 pixel inside
    QVERIFY(HasDarkPixel(shot, QRect(101, 101, 90, 40)));
    QCOMPARE(f.canvas->RichEdit(n)->toPlainText(), QString("Hello"));

    const int custom = f.b.Add(core::KindText, core::SubCustomHTML, {100, 200, 160, 230}, "<B>a long line of custom html</B>");
    // The area is only 60 pixels wide, far less than the line needs, yet custom HTML must stay on
    // one line.
    QCOMPARE(f.canvas->RichEdit(custom)->defaultTextOption().wrapMode(), QTextOption::NoWrap);
    QCOMPARE(f.canvas->RichEdit(custom)->defaultFont().family(), QString("Courier New"));
  }

  void embeddedObjectsHaveAPanelAndAPlayer() {
    CanvasFixture f;
    QVERIFY(core::WriteFileAtomic(f.dir.File("tune.mid"), "MThd"));
    const int n = f.b.Embed({100, 100, 300, 200}, f.dir.File("tune.mid") + "|no sound");
    auto* panel = static_cast<design::ui::EmbedPanel*>(f.canvas->EmbedPanelOf(n));
    QVERIFY(panel);
    QCOMPARE(panel->Caption(), QString(" Embedded : [ tune.mid ]"));
    // The area spans 200 x 100 pixels, and the panel leaves one pixel free on every side: 198 x
    // 98, starting at 101.
    QCOMPARE(panel->geometry(), QRect(101, 101, 198, 98));
    design::ui::MediaBar* player = panel->Player();
    QVERIFY(player && player->isVisible());
    // The panel covers rows 101 to 198, so the player sits on its last row. Its geometry is in the
    // same coordinates as the panel's, not relative to the panel.
    QCOMPARE(player->geometry().bottom(), 198);
    // One pixel of slack allows for the rounding when an odd and an even width are centred on each
    // other.
    QVERIFY(qAbs(player->geometry().center().x() - panel->geometry().center().x()) <= 1);
    QVERIFY(player->PlayButton()->isEnabled());
    QVERIFY(!player->StopButton()->isEnabled());
    // The file name is the part before the bar. With that part empty there is nothing to play, and
    // the existing panel and player update without being fetched again.
    f.doc.SetAreaPayload(n, "|nothing");
    QCOMPARE(panel->Caption(), QString(" Embedded : [  ]"));
    QVERIFY(!player->PlayButton()->isEnabled());
  }

  void theMediaFrameworkIsLoadedAtTheFirstPlayOnly() {
    // On Linux this file lists the libraries mapped into the process at this moment. If it cannot
    // be opened the answer is false, and the positive checks after the click then fail.
    const auto mapped = [](const char* name) {
      QFile maps("/proc/self/maps");
      return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
    };
    CanvasFixture f;
    QVERIFY(core::WriteFileAtomic(f.dir.File("tune.mid"), "not a tune"));
    const int n = f.b.Embed({100, 100, 300, 200}, f.dir.File("tune.mid") + "|no sound");
    design::ui::MediaBar* player = static_cast<design::ui::EmbedPanel*>(f.canvas->EmbedPanelOf(n))->Player();
    // A library once loaded may stay mapped, so this holds only if no earlier test in the same
    // process has pressed Play, and if the test program does not link the framework itself.
    QVERIFY(!mapped("libQt6Multimedia"));
    QVERIFY(!mapped("libcorvina_media"));
    // The click is handled before this call returns, so loading is checked straight away. The
    // playback failure may arrive later, which is why the final state is waited for.
    QTest::mouseClick(player->PlayButton(), Qt::LeftButton);
    QVERIFY(mapped("libcorvina_media"));
    QVERIFY(mapped("libQt6Multimedia"));
    // The file does not play: the player ends stopped, ready to be tried again.
    QTRY_VERIFY_WITH_TIMEOUT(player->PlayButton()->isEnabled() && !player->StopButton()->isEnabled(), 10000);
  }

  void aHugeTextAreaIsDrawnWithoutAKeptPicture() {
    CanvasFixture f;
    NoFrames(f);
    f.doc.SetPageSize(2400, 2400);
    const int n = f.b.Text({100, 100, 2300, 2300}, "{\\rtf1\\ansi {\\fonttbl{\\f0 Arial;}}\\f0\\fs48 Hello}");
    f.doc.SetTransparent(n, core::KindText, true);
    const QImage shot = f.Grab();
    QCOMPARE(shot.height(), 2400);
    // The area measures 2200 x 2200 pixels, and no rendered copy is kept for it. The text and the
    // page behind it still have to appear, as the next two checks show.
    QVERIFY(!f.canvas->HasTransparentPicture(n));
    QVERIFY(HasDarkPixel(shot, QRect(101, 101, 90, 40)));
    QCOMPARE(f.Pixel(shot, 2000, 2000), kSilver);
  }

  void damagedRectanglesPaintWithoutHarm() {
    CanvasFixture f;
    const std::string file = WritePicture(f.dir.File("p.bmp"), 4, 4, [](int, int) { return core::RGB(9, 9, 9); });
    core::DocumentContents contents;
    // In order: right and bottom before left and top, partly off the page, no size at all, and far
    // beyond the right edge.
    const core::Rect rects[] = {{300, 300, 100, 100}, {-50, -50, 20, 20}, {40, 40, 40, 40}, {2000000, 5, 2000100, 50}};
    for (uint8_t kind : {core::KindText, core::KindImage, core::KindRule, core::KindEmbed, core::KindForm, core::KindTarget}) {
      for (const core::Rect& r : rects) {
        core::area a;
        a.SetBounds(r);
        a.Kind = kind;
        a.SubKind = kind == core::KindForm ? core::FormSelect : 0;
        a.Payload = kind == core::KindImage ? file : "x";
        a.SetEffects(design::kRed, core::EffectThickBorderShadow);
        contents.Areas.push_back(a);
      }
    }
    contents.Page.PageWidth = 2000000000;
    // The table is handed over whole, and six kinds times four rectangles must give 24 areas:
    // damaged ones are kept, not dropped.
    f.doc.ReplaceContents(contents);
    QCOMPARE(f.doc.AreaCount(), 24);
    const QImage shot = f.Grab();
    QVERIFY(!shot.isNull());
    // The page claims a width of two thousand million, so the canvas has to limit its own size or
    // the shot could not be allocated.
    QVERIFY(f.canvas->width() <= design::kMaxCanvasExtent);
    // The band is dragged up and to the left, so its own corners arrive reversed too.
    f.Drag({500, 500}, {10, 10});  // a band over all of them
    QVERIFY(f.design.SelectedCount() > 0);
  }

  // The window system asks for any part of the canvas: a strip must come out exactly as the
  // whole page paints it, whatever it cuts through (labels, dotted lines, edges, marks).
  void aRepaintOfAnyStripMatchesTheWholePage_data() {
    // The column name has to match the variable that the test fetches.
    QTest::addColumn<QRect>("strip");
    QTest::newRow("the end of the 1024 label") << QRect(1030, 0, 30, 30);
    QTest::newRow("the start of the 640 label") << QRect(600, 0, 37, 30);
    // The strip starts on row 101 rather than where the line begins, so the dots match only if
    // their rhythm is counted from the page and not from the repainted part.
    QTest::newRow("the dotted 640 line from a row of its own") << QRect(620, 101, 40, 29);
    QTest::newRow("the dotted 800 line from the next row") << QRect(790, 102, 20, 50);
    QTest::newRow("a selected area's last column") << QRect(199, 90, 30, 80);
    QTest::newRow("the handle marks right of an area") << QRect(201, 90, 30, 80);
    QTest::newRow("the handle marks below an area") << QRect(90, 161, 130, 20);
    // The image area ends at 400 and its shadow is shifted by 18, so column 418 is the last shadow
    // column and the first one of this strip. Row 178 = 160 + 18 does the same for the next case.
    QTest::newRow("a shadow's last column") << QRect(418, 80, 30, 140);
    QTest::newRow("a shadow's last row") << QRect(280, 178, 150, 20);
    QTest::newRow("a rule's lower edge") << QRect(90, 256, 230, 8);
    QTest::newRow("grid dots between areas") << QRect(205, 165, 95, 30);
  }

  void aRepaintOfAnyStripMatchesTheWholePage() {
    QFETCH(QRect, strip);
    CanvasFixture f;
    f.grid = {true, 10};
    const std::string file = WritePicture(f.dir.File("p.bmp"), 8, 8, [](int x, int y) {
      return core::RGB(static_cast<uint8_t>(x * 30), static_cast<uint8_t>(y * 30), 90);
    });
    const int text = f.b.Text({100, 100, 200, 160}, "{\\rtf1 Some text}");
    const int image = f.b.Image({300, 100, 400, 160}, file);
    f.b.Rule({100, 250, 300, 256});
    f.doc.ModifyArea(image, [](core::area& a) { a.SetEffects(core::RGB(0, 0, 200), core::EffectThickBorderShadow); });
    // This selects the text area and so brings up the handle marks that several strips cut
    // through.
    f.Click({150, 130});
    QCOMPARE(f.Selected(), (std::vector<int>{text}));

    // Leaving out the flag that draws children limits the comparison to what the canvas paints
    // itself, without the controls placed on it.
    const QWidget::RenderFlags canvasOnly = QWidget::DrawWindowBackground;
    QImage whole(f.canvas->size(), QImage::Format_RGB32);
    f.canvas->render(&whole, QPoint(), QRegion(f.canvas->rect()), canvasOnly);
    QImage part = whole;
    {
      // The inner scope ends this painter before the canvas renders into the same image, which can
      // have only one active painter at a time.
      QPainter marker(&part);
      // The copy already holds the right pixels. Filling the strip with magenta makes a pixel that
      // the repaint leaves out show up as a difference.
      marker.fillRect(strip, Qt::magenta);
    }
    // The offset places the region's top-left corner in the image, so the strip lands at its own
    // page position and the pixels can be compared one to one.
    f.canvas->render(&part, strip.topLeft(), QRegion(strip), canvasOnly);
    for (int y = strip.top(); y <= strip.bottom(); ++y)
      for (int x = strip.left(); x <= strip.right(); ++x)
        if (part.pixel(x, y) != whole.pixel(x, y))
          QFAIL(qPrintable(QString("pixel (%1, %2) differs").arg(x).arg(y)));
  }

  void refreshRestartsAnimations() {
    CanvasFixture f;
    const std::string file = WriteGif(f.dir.File("anim.gif"), {{255, 0, 0}, {0, 255, 0}}, false);
    const int n = f.b.Image({100, 100, 200, 200}, file);
    (void)f.Grab();
    design::ui::AnimatedPicture* animation = f.canvas->Animation(n);
    QVERIFY(animation);
    // Moving off the first frame is what makes the index 0 after the refresh mean something.
    animation->Advance();
    QCOMPARE(animation->CurrentIndex(), 1);
    f.canvas->Refresh();
    QCOMPARE(animation->CurrentIndex(), 0);
    QVERIFY(animation->Running());
  }

  void companionsFollowTheAreaTable() {
    CanvasFixture f;
    const int first = f.b.Form(core::FormRadio, {20, 20, 200, 40}, "");
    const int second = f.b.Form(core::FormCheck, {20, 60, 200, 80}, "");
    auto* check = qobject_cast<QAbstractButton*>(f.canvas->Control(second));
    QVERIFY(check);
    QCOMPARE(check->text(), QString("2[Check Box]"));
    f.doc.DeleteArea(first);
    // Area numbers start at 1 and close up after a deletion. The same widget has to move along to
    // number 1, not a new one made in its place.
    QCOMPARE(f.canvas->Control(1), check);
    QCOMPARE(check->text(), QString("1[Check Box]"));  // the default text carries the number
    f.doc.SetAreaPayload(1, "Yes please|news|on||BXXXFF00005Arial");
    QCOMPARE(check->text(), QString("Yes please"));
    QVERIFY(check->font().bold());
    QCOMPARE(check->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // The guard turns null when the widget is destroyed. After the reset `check` dangles, so only
    // the guard may be looked at, and the widget has to be gone by the time the reset returns.
    QPointer<QWidget> guard(check);
    f.doc.ResetDocument();
    QVERIFY(guard.isNull());
  }
};

// This supplies main() with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(DesignRenderTest)
#include "DesignRenderTest.moc"
