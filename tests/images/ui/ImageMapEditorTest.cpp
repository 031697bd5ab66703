// The "Image Map Editor" with real mouse and key events: areas drawn over a page picture with
// their URLs, deleted, saved to a map file and loaded again, and the MAP text pasted.

#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QtTest>

#include "core/Document.h"
#include "core/FileIO.h"
#include "core/ScriptedPrompter.h"
#include "images/Image.h"
#include "images/ImageFile.h"
#include "images/ui/ImageMapEditor.h"
#include "tests/support/DocumentBuilder.h"
#include "tests/support/TempDir.h"

using namespace corvina;
using images::MapLine;
using images::MapShape;
using images::ui::ImageMapEditor;

namespace {

template <class T>
T* Child(QWidget* w, const char* name) {
  // A missing child ends the program with its name, instead of a null pointer failing somewhere
  // later.
  T* child = w->findChild<T*>(name);
  if (!child) qFatal("no child %s", name);
  return child;
}

// Delivers the event at once. Press events carry the button in held and release events do not, as
// Qt describes the state after the event.
void Send(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
  QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// Press, moves with the button held, release: what a hand does.  Sent directly because
// QTest takes the point (0, 0) for "the middle of the widget".
void Drag(QWidget* w, QPoint from, QPoint to) {
  Send(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  // A point halfway makes the editor follow the drag over more than one move.
  Send(w, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
  Send(w, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
  Send(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

}  // namespace

class ImageMapEditorTest : public QObject {
  Q_OBJECT

  struct Fixture {
    testing::TempDir dir;
    core::Document doc;
    core::ScriptedPrompter prompter;
    // Comes after the document and the prompter it is built on, so it is destroyed before them.
    std::unique_ptr<ImageMapEditor> editor;
    // Belongs to the editor; it is valid as long as the editor lives.
    QWidget* picture = nullptr;

    Fixture() {
      images::Image image = images::Image::Create(50, 40);
      for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 50 * 3; ++x) image.Row(y)[x] = static_cast<uint8_t>(x * 2 + y);
      const std::string file = dir.File("photo.bmp");
      if (!images::WriteImageFile(file, image).ok()) qFatal("picture not written");
      testing::DocumentBuilder b(doc);
      // The area is 200 x 150 while the file holds 50 x 40 pixels. The "#nav" in the payload is
      // what the editor offers as the map name "nav".
      b.Image({20, 20, 220, 170}, file + "|Photo||#nav|");
      editor = std::make_unique<ImageMapEditor>(doc, prompter);
      editor->Prepare();
      editor->show();
      picture = Child<QWidget>(editor.get(), "Editor");
    }

    // Draws one area and answers the question for its URL. The editor accepts no further area
    // until that is done, so several areas are drawn by calling this once for each.
    void DrawWithUrl(QPoint from, QPoint to, const QString& url) {
      Drag(picture, from, to);
      auto* box = Child<QComboBox>(editor.get(), "LinkURL");
      // Waits for the box while events are processed, as it need not be visible right after the
      // release.
      QTRY_VERIFY(box->isVisible());
      box->lineEdit()->setFocus();
      QTest::keyClicks(box->lineEdit(), url);
      QTest::keyClick(box->lineEdit(), Qt::Key_Return);
      QTest::mouseClick(Child<QPushButton>(editor.get(), "urlOK"), Qt::LeftButton);
    }
    void Click(const char* name) {
      QAbstractButton* b = editor->findChild<QAbstractButton*>(name);
      if (!b) qFatal("no button %s", name);
      QTest::mouseClick(b, Qt::LeftButton);
    }
  };

 private slots:
  void offersThePagePicturesAndMaps() {
    Fixture f;
    auto* load = Child<QComboBox>(f.editor.get(), "LoadBox");
    QCOMPARE(load->count(), 1);
    QVERIFY(load->itemText(0).endsWith(" | [200x150]"));
    QCOMPARE(Child<QComboBox>(f.editor.get(), "MapName")->itemText(0), QString("nav"));
    // The picture is stretched to the area's size.
    QCOMPARE(f.picture->size(), QSize(200, 150));
  }

  void urlBoxOffersThePageLinksThenTheRemembered() {
    Fixture f;
    testing::DocumentBuilder(f.doc).Link(1, 0, 0, "news.htm|0|_top");
    // The boxes were filled before the link was added, so the editor has to be prepared again. Of
    // the link just the part before the first bar is offered, and page links come ahead of the
    // remembered list.
    f.editor->Prepare({"----", "http://example.org/"});
    auto* urls = Child<QComboBox>(f.editor.get(), "LinkURL");
    QStringList items;
    for (int i = 0; i < urls->count(); ++i) items << urls->itemText(i);
    QCOMPARE(items, (QStringList{"news.htm", "----", "http://example.org/"}));
  }

  void drawsRectanglesAndCirclesWithUrls() {
    Fixture f;
    f.DrawWithUrl({10, 20}, {60, 40}, "a.htm");
    f.Click("CircleButt");
    f.DrawWithUrl({100, 10}, {140, 30}, "b.htm");
    f.Click("RectButt");
    f.DrawWithUrl({150, 120}, {110, 80}, "http://example.org/c.htm");
    // The corners are kept in the order they were dragged: the third area was drawn up and to the
    // left, and is not turned round.
    QCOMPARE(f.editor->State().Lines(),
             (std::vector<MapLine>{{MapShape::Rectangle, 10, 20, 60, 40, "a.htm"},
                                   {MapShape::Circle, 100, 10, 140, 30, "b.htm"},
                                   {MapShape::Rectangle, 150, 120, 110, 80, "http://example.org/c.htm"}}));
    QVERIFY(!Child<QComboBox>(f.editor.get(), "LinkURL")->isVisible());

    Child<QComboBox>(f.editor.get(), "MapName")->setEditText("shapes");
    f.Click("PasteButt");
    QCOMPARE(f.editor->result(), int(QDialog::Accepted));
    // The circle was dragged over 100, 10 to 140, 30. Its centre is the middle of that box, (120,
    // 20), and its radius of 10 is half of the height of 20.
    QCOMPARE(f.editor->MapLines(),
             (std::vector<std::string>{"<MAP NAME=\"shapes\">", "<AREA SHAPE=\"RECT\" COORDS=\"10,20,60,40\" HREF=\"a.htm\">",
                                       "<AREA SHAPE=\"CIRCLE\" COORDS=\"120,20,10\" HREF=\"b.htm\">",
                                       "<AREA SHAPE=\"RECT\" COORDS=\"150,120,110,80\" HREF=\"http://example.org/c.htm\">",
                                       "</MAP>"}));
  }

  void blankUrlKeepsAsking() {
    Fixture f;
    Drag(f.picture, {5, 5}, {30, 30});
    auto* box = Child<QComboBox>(f.editor.get(), "LinkURL");
    QTRY_VERIFY(box->isVisible());
    // Confirming without a URL neither closes the question nor stores the area.
    QTest::mouseClick(Child<QPushButton>(f.editor.get(), "urlOK"), Qt::LeftButton);
    QVERIFY(box->isVisible());
    QVERIFY(f.editor->State().Lines().empty());
    // While the URL is asked for, the picture takes no new area.
    Drag(f.picture, {100, 100}, {120, 120});
    // The first drag is still the one waiting; the second would have put 100 here.
    QCOMPARE(f.editor->State().Pending()->x1, 5);
  }

  void deleteToolRemovesTheClickedArea() {
    Fixture f;
    f.DrawWithUrl({10, 10}, {50, 50}, "one.htm");
    f.DrawWithUrl({100, 100}, {150, 140}, "two.htm");
    f.Click("DelButt");
    // Lies within the second area alone, so the first must remain.
    QTest::mouseClick(f.picture, Qt::LeftButton, Qt::NoModifier, {120, 120});
    QCOMPARE(f.editor->State().Lines().size(), size_t{1});
    QCOMPARE(f.editor->State().Lines()[0].url, std::string("one.htm"));
    // No area lies under this point, so the click removes nothing.
    QTest::mouseClick(f.picture, Qt::LeftButton, Qt::NoModifier, {190, 10});
    QCOMPARE(f.editor->State().Lines().size(), size_t{1});
    f.Click("DelAllButt");
    QVERIFY(f.editor->State().Lines().empty());
  }

  void savesAndLoadsMapFiles() {
    Fixture f;
    f.DrawWithUrl({10, 20}, {60, 40}, "a.htm");
    f.Click("CircleButt");
    f.DrawWithUrl({0, 0}, {40, 20}, "b.htm");
    const std::string path = f.dir.File("shapes.cvm");
    f.prompter.QueueFile(path);
    f.Click("SaveMapButt");
    // One line for each area: the shape, 1 for a rectangle and 2 for a circle, then the four
    // corner values as dragged and the URL, each line ending in CR LF.
    QCOMPARE(QString::fromStdString(core::ReadFile(path).value()), QString("1|10|20|60|40|a.htm\r\n2|0|0|40|20|b.htm\r\n"));
    f.Click("DelAllButt");
    // The areas are cleared and the name is changed, so what is found after loading must have come
    // from the file. The map name is taken from the file's name without its extension.
    Child<QComboBox>(f.editor.get(), "MapName")->setEditText("other");
    f.prompter.QueueFile(path);
    f.Click("LoadMapButt");
    QCOMPARE(f.editor->State().Lines().size(), size_t{2});
    QCOMPARE(f.editor->State().Lines()[1], (MapLine{MapShape::Circle, 0, 0, 40, 20, "b.htm"}));
    QCOMPARE(Child<QComboBox>(f.editor.get(), "MapName")->currentText(), QString("shapes"));
    QCOMPARE(f.prompter.Requests().back().text, std::string("Select map to load"));

    // A broken file is refused with its name and leaves the drawing alone.
    const std::string broken = f.dir.File("broken.cvm");
    QVERIFY(core::WriteFileAtomic(broken, "no map here\r\n").ok());
    f.prompter.QueueFile(broken);
    f.Click("LoadMapButt");
    QVERIFY(f.prompter.Texts().back().find("broken.cvm") != std::string::npos);
    // The two areas loaded before are still there.
    QCOMPARE(f.editor->State().Lines().size(), size_t{2});
  }

  void pasteWithoutMapNameIsRefused() {
    Fixture f;
    f.DrawWithUrl({10, 20}, {60, 40}, "a.htm");
    // Blanks count as no name. The editor stays open, so the drawing is not lost.
    Child<QComboBox>(f.editor.get(), "MapName")->setEditText("  ");
    f.Click("PasteButt");
    QVERIFY(f.editor->isVisible());
    QCOMPARE(f.prompter.Requests().back().text, std::string("Please specify Map-name first."));
    QCOMPARE(f.prompter.Requests().back().caption, std::string("Image-map error!"));
  }

  void drawingSurvivesTheNextShowing() {
    Fixture f;
    f.DrawWithUrl({10, 20}, {60, 40}, "a.htm");
    // Cancelling closes the editor but keeps the areas for the next time.
    f.Click("CancelButt");
    // Run blocks until the editor closes, so the paste is queued first and happens inside its
    // event loop.
    QTimer::singleShot(0, f.editor.get(), [&] {
      Child<QComboBox>(f.editor.get(), "MapName")->setEditText("#kept");
      QTest::mouseClick(Child<QPushButton>(f.editor.get(), "PasteButt"), Qt::LeftButton);
    });
    const auto lines = f.editor->Run();
    QVERIFY(lines.has_value());
    // The leading "#" is dropped from the name.
    QCOMPARE(lines->front(), std::string("<MAP NAME=\"kept\">"));
    // The opening tag, the one area kept from before and the closing tag.
    QCOMPARE(lines->size(), size_t{3});
  }

  void lookOfTheEditor() {
    Fixture f;
    f.DrawWithUrl({10, 20}, {60, 40}, "a.htm");
    f.Click("CircleButt");
    f.DrawWithUrl({100, 10}, {160, 70}, "b.htm");
    const QString shot = QString::fromStdString(f.dir.File("editor.png"));
    QVERIFY(f.editor->grab().save(shot));
    // Reads the file back, which shows that it was written as a valid picture of the whole window.
    QCOMPARE(QImage(shot).size(), f.editor->size());
    if (const QByteArray keep = qgetenv("CORVINA_KEEP_SHOT"); !keep.isEmpty()) f.editor->grab().save(QString::fromLocal8Bit(keep));
  }
};

QTEST_MAIN(ImageMapEditorTest)
#include "ImageMapEditorTest.moc"
