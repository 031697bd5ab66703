// The structure window shows the pictures and sounds its nodes name in place of its tree,
// driven with real double-clicks, clicks and keys: a bitmap, a two-frame GIF that plays, a
// JPEG that cannot be decoded, a sound in the player and a text file left to the desktop.

#include <gif_lib.h>

#include <QDesktopServices>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <cstring>

#include "core/Document.h"
#include "core/DocumentFile.h"
#include "core/FileIO.h"
#include "design/ui/CompanionWidgets.h"
#include "images/Image.h"
#include "images/ImageFile.h"
#include "platform/QtColors.h"
#include "project/Project.h"
#include "project/ui/NodeViewer.h"
#include "project/ui/ProjectManager.h"
#include "project/ui/ProjectWindows.h"
#include "tests/project/ui/OpenedFiles.h"
#include "tests/shell/ui/ServicesTestSupport.h"

using namespace corvina;
using corvina::testing::DialogAnswerer;

namespace {

constexpr core::Color kRed = 0x0000FF;   // 0x00BBGGRR
constexpr core::Color kBlue = 0xFF0000;

// A bitmap of 60 x 40 pixels: red on the left half, blue on the right.
bool WriteBitmap(const std::string& path) {
  images::Image image = images::Image::Create(60, 40, images::PixelFormat::Bgr24, kRed);
  for (int y = 0; y < 40; ++y)
    for (int x = 30; x < 60; ++x) image.SetPixel(x, y, kBlue);
  return images::WriteImageFile(path, image).ok();
}

// A GIF of 40 x 40 pixels that loops over a red frame and a blue one, 100 ms each.
bool WriteTwoFrameGif(const std::string& path) {
  std::string out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, [](GifFileType* g, const GifByteType* b, int n) {
    static_cast<std::string*>(g->UserData)->append(reinterpret_cast<const char*>(b), static_cast<size_t>(n));
    return n;
  }, &error);
  if (!gif) return false;
  GifColorType table[2] = {{255, 0, 0}, {0, 0, 255}};
  ColorMapObject* map = GifMakeMapObject(2, table);
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, 40, 40, 8, 0, map);
  const GifByteType loop[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
  const GifByteType loopCount[] = {1, 0, 0};
  EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE);
  EGifPutExtensionBlock(gif, sizeof loop, loop);
  EGifPutExtensionBlock(gif, sizeof loopCount, loopCount);
  EGifPutExtensionTrailer(gif);
  for (int frame = 0; frame < 2; ++frame) {
    GraphicsControlBlock g{DISPOSAL_UNSPECIFIED, false, 10, NO_TRANSPARENT_COLOR};
    GifByteType ext[4];
    EGifGCBToExtension(&g, ext);
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext);
    EGifPutImageDesc(gif, 0, 0, 40, 40, false, nullptr);
    GifPixelType row[40];
    std::memset(row, frame, sizeof row);
    for (int y = 0; y < 40; ++y) EGifPutLine(gif, row, 40);
  }
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return core::WriteFileAtomic(path, out).ok();
}

// Half a second of silence as 8 kHz, 8-bit mono PCM.
bool WriteWave(const std::string& path) {
  const uint32_t samples = 4000;
  std::string wav;
  auto u32 = [&wav](uint32_t v) { for (int i = 0; i < 4; ++i) wav += static_cast<char>(v >> (8 * i)); };
  auto u16 = [&wav](uint16_t v) { for (int i = 0; i < 2; ++i) wav += static_cast<char>(v >> (8 * i)); };
  wav += "RIFF";
  u32(36 + samples);
  wav += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(8000);
  u32(8000);
  u16(1);
  u16(8);
  wav += "data";
  u32(samples);
  wav += std::string(samples, '\x80');
  return core::WriteFileAtomic(path, wav).ok();
}

using corvina::testing::OpenedFiles;

// A project of one page that shows pic.bmp, anim.gif and broken.jpg, embeds sound.wav and
// links to notes.txt, opened in the project manager with its structure window shown.
struct ViewerFixture : corvina::testing::ServicesFixture {
  project::ui::ProjectManager* manager = project::ui::InstallProjectManager(*window, services);
  corvina::testing::TempDir site;

  std::string Site(const std::string& name) const { return site.File(name); }
  project::ui::StructureWindow* Structure() const { return manager->Structure(); }
  QTreeWidget* Tree() const { return Structure()->Tree(); }
  project::ui::NodeViewer* Viewer() const { return Structure()->Viewer(); }
  QPushButton* Close() const { return Structure()->findChild<QPushButton*>("CloseButt"); }

  void Open() {
    QVERIFY(WriteBitmap(Site("pic.bmp")));
    QVERIFY(WriteTwoFrameGif(Site("anim.gif")));
    QVERIFY(core::WriteFileAtomic(Site("broken.jpg"), std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10) + "not a picture"));
    QVERIFY(WriteWave(Site("sound.wav")));
    QVERIFY(core::WriteFileAtomic(Site("notes.txt"), "notes"));
    core::Document doc;
    doc.SetTitle("Pictures");
    corvina::testing::DocumentBuilder b(doc);
    b.Image({20, 20, 80, 60}, "pic.bmp|Bitmap");
    b.Image({100, 20, 140, 60}, "anim.gif|Animation");
    b.Image({160, 20, 200, 60}, "broken.jpg|Broken");
    b.Embed({20, 100, 100, 140}, "sound.wav|a sound");
    const int text = b.Add(core::KindText, core::SubCustomHTML, {200, 100, 400, 200}, "read the notes");
    b.Link(text, 0, 4, "notes.txt");
    QVERIFY(core::WriteFileAtomic(Site("pictures.cvd"), core::EncodeDocument(doc.Contents())));
    project::Project p;
    p.Name = "Viewer Site";
    p.Folder = site.Path() + "/";
    p.FilePath = Site("site.cvp");
    p.Members = {{"pictures.cvd", "Pictures"}};
    QVERIFY(project::SaveProjectFile(p));
    QVERIFY(manager->OpenProject(p.FilePath));
    auto* inspect = manager->findChild<QPushButton*>("InspectButt");
    QVERIFY(inspect);
    QTest::mouseClick(inspect, Qt::LeftButton);
    QTRY_VERIFY(Structure()->isVisible());
    Tree()->expandAll();
  }

  QTreeWidgetItem* Node(QTreeWidgetItem* item, const QString& part) const {
    if (item->text(0).contains(part)) return item;
    for (int i = 0; i < item->childCount(); ++i)
      if (QTreeWidgetItem* found = Node(item->child(i), part)) return found;
    return nullptr;
  }
  void DoubleClickNode(const QString& part) {
    QTreeWidgetItem* item = Node(Tree()->topLevelItem(0), part);
    QVERIFY2(item, qPrintable(part));
    Tree()->scrollToItem(item);
    const QPoint at = Tree()->visualItemRect(item).center();
    QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(Tree()->viewport(), Qt::LeftButton, {}, at);
  }
  // The tree and "Close" are shown and nothing is viewed.
  void ExpectTree() const {
    QVERIFY(Tree()->isVisible());
    QVERIFY(Close()->isVisible());
    QVERIFY(!Viewer()->isVisible());
    QVERIFY(!Structure()->Viewing());
  }
  void ExpectViewer() const {
    QVERIFY(Structure()->isVisible());
    QVERIFY(Viewer()->isVisible());
    QVERIFY2(!Tree()->isVisible(), "the tree is hidden while a file is shown");
    QVERIFY2(!Close()->isVisible(), "Close is hidden while a file is shown");
  }
  // The colour shown at a point of the viewer, relative to its centre.
  core::Color ShownAt(int dx, int dy) const {
    const QImage shot = Viewer()->grab().toImage();
    return platform::FromQColor(shot.pixelColor(shot.width() / 2 + dx, shot.height() / 2 + dy));
  }
};

}  // namespace

class StructureViewerTest : public QObject {
  Q_OBJECT
 private slots:
  void aBitmapIsShownUntilItIsClicked();
  void aGifPlaysItsFrames();
  void escapeReturnsToTheTreeAndTheWindowStays();
  void aFileThatCannotBeDecodedIsReported();
  void aSoundPlaysInThePlayer();
  void otherFilesGoToTheDesktop();
};

void StructureViewerTest::aBitmapIsShownUntilItIsClicked() {
  ViewerFixture f;
  f.Open();
  f.DoubleClickNode("[ pic.bmp ]");
  QTRY_VERIFY(f.Viewer()->isVisible());
  f.ExpectViewer();
  // The picture is shown at its own size in the middle: red on the left, blue on the right.
  QCOMPARE(f.Viewer()->Picture().size(), QSize(60, 40));
  QCOMPARE(f.ShownAt(-15, 0), kRed);
  QCOMPARE(f.ShownAt(15, 0), kBlue);
  if (const QByteArray shots = qgetenv("CORVINA_SHOTS"); !shots.isEmpty())
    f.Structure()->grab().save(shots + "/structure-picture.png");
  // The second release of the double-click did not close it; a click on the picture does.
  QTest::qWait(50);
  QVERIFY(f.Structure()->Viewing());
  QTest::mouseClick(f.Viewer(), Qt::LeftButton, {}, f.Viewer()->rect().center());
  QTRY_VERIFY(f.Tree()->isVisible());
  f.ExpectTree();
  QVERIFY(f.Viewer()->Picture().isNull());
  QVERIFY(f.answers.Seen().empty());
}

void StructureViewerTest::aGifPlaysItsFrames() {
  ViewerFixture f;
  f.Open();
  f.DoubleClickNode("[ anim.gif ]");
  QTRY_VERIFY(f.Viewer()->isVisible());
  f.ExpectViewer();
  QCOMPARE(f.Viewer()->FrameCount(), 2);
  const core::Color first = f.ShownAt(0, 0);
  QVERIFY(first == kRed || first == kBlue);
  const core::Color second = first == kRed ? kBlue : kRed;
  // The frames follow each other with their delays, and the animation loops.
  QTRY_COMPARE_WITH_TIMEOUT(f.ShownAt(0, 0), second, 2000);
  QTRY_COMPARE_WITH_TIMEOUT(f.ShownAt(0, 0), first, 2000);
  QTest::mouseClick(f.Viewer(), Qt::LeftButton, {}, QPoint(5, 5));
  QTRY_VERIFY(f.Tree()->isVisible());
  f.ExpectTree();
  QCOMPARE(f.Viewer()->FrameCount(), 0);
}

void StructureViewerTest::escapeReturnsToTheTreeAndTheWindowStays() {
  ViewerFixture f;
  f.Open();
  f.DoubleClickNode("[ pic.bmp ]");
  QTRY_VERIFY(f.Viewer()->isVisible());
  QTest::keyClick(f.Viewer(), Qt::Key_Escape);
  QTRY_VERIFY(f.Tree()->isVisible());
  f.ExpectTree();
  QVERIFY(f.Structure()->isVisible());
  // With the tree shown, Escape closes the window as before; opened again it shows the tree.
  f.DoubleClickNode("[ pic.bmp ]");
  QTRY_VERIFY(f.Viewer()->isVisible());
  f.Structure()->hide();
  QTest::mouseClick(f.manager->findChild<QPushButton*>("InspectButt"), Qt::LeftButton);
  QTRY_VERIFY(f.Structure()->isVisible());
  f.ExpectTree();
  QTest::keyClick(f.Tree(), Qt::Key_Escape);
  QTRY_VERIFY(!f.Structure()->isVisible());
}

void StructureViewerTest::aFileThatCannotBeDecodedIsReported() {
  ViewerFixture f;
  f.Open();
  f.answers.Push(DialogAnswerer::Click(QMessageBox::Ok));
  f.DoubleClickNode("[ broken.jpg ]");
  QTRY_VERIFY(f.answers.Done());
  QTRY_VERIFY(!QApplication::activeModalWidget());
  QCOMPARE(f.answers.Seen().size(), size_t{1});
  const QString message = f.answers.Seen()[0].text;
  QVERIFY2(message.contains(QString::fromStdString(f.Site("broken.jpg"))), qPrintable(message));
  QVERIFY2(message.contains("cannot be shown"), qPrintable(message));
  f.ExpectTree();
  QVERIFY(f.Structure()->isVisible());
  // A picture that can be shown still opens afterwards.
  f.DoubleClickNode("[ pic.bmp ]");
  QTRY_VERIFY(f.Viewer()->isVisible());
  QVERIFY(f.answers.Unexpected().empty());
}

void StructureViewerTest::aSoundPlaysInThePlayer() {
  ViewerFixture f;
  f.Open();
  f.DoubleClickNode("[sound.wav]");
  QTRY_VERIFY(f.Viewer()->isVisible());
  f.ExpectViewer();
  design::ui::MediaBar* player = f.Viewer()->Player();
  QVERIFY(player->isVisible());
  QCOMPARE(player->File(), QString::fromStdString(f.Site("sound.wav")));
  auto* caption = f.Viewer()->findChild<QLabel*>("MediaFile");
  QVERIFY(caption && caption->isVisible());
  QCOMPARE(caption->text(), QString("sound.wav"));
  QVERIFY(f.Viewer()->Picture().isNull());
  if (const QByteArray shots = qgetenv("CORVINA_SHOTS"); !shots.isEmpty())
    f.Structure()->grab().save(shots + "/structure-player.png");
  // The player's buttons work the player, even where one is disabled; they do not go back.
  QTest::mouseClick(player->StopButton(), Qt::LeftButton);
  QTest::mouseClick(player->PauseButton(), Qt::LeftButton);
  QTest::qWait(50);
  QVERIFY(f.Structure()->Viewing());
  QCOMPARE(player->File(), QString::fromStdString(f.Site("sound.wav")));
  // A click beside them does, and the player lets the file go.
  QTest::mouseClick(caption, Qt::LeftButton);
  QTRY_VERIFY(f.Tree()->isVisible());
  f.ExpectTree();
  QVERIFY(player->File().isEmpty());
  QVERIFY(f.answers.Seen().empty());
}

void StructureViewerTest::otherFilesGoToTheDesktop() {
  ViewerFixture f;
  OpenedFiles desktop;
  f.Open();
  f.DoubleClickNode("  notes.txt");
  QTRY_COMPARE(desktop.files, QStringList{QString::fromStdString(f.Site("notes.txt"))});
  f.ExpectTree();
}

QTEST_MAIN(StructureViewerTest)
#include "StructureViewerTest.moc"
