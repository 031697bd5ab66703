// Files dropped on the page: drag and drop events delivered to the design area.

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QUrl>

#include "images/Gif.h"
#include "images/Image.h"
#include "shell/ui/PageView.h"
#include "tests/shell/ui/ShellTestSupport.h"

using namespace corvina;
using namespace corvina::testing;

namespace {

// Drags the files over the design area and drops them at a point of its viewport.
bool Drop(shell::ui::MainWindow& window, const QStringList& paths, QPoint at) {
  // A scroll area gets its drag and drop events on the viewport, so the point is counted from the
  // visible corner and not from the page's.
  QWidget* viewport = window.Design()->viewport();
  // The events keep only a pointer to this object, so it has to outlive all three of them.
  QMimeData data;
  QList<QUrl> urls;
  for (const QString& p : paths) urls << QUrl::fromLocalFile(p);
  data.setUrls(urls);
  // Enter, move and drop are sent in the order of a real drag. sendEvent returns after the event
  // has been handled, so the accepted state can be read at once, and a refused enter ends the drag
  // without a drop.
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &enter);
  if (!enter.isAccepted()) return false;
  QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &move);
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &drop);
  return drop.isAccepted();
}

QStringList Paths(std::initializer_list<std::string> paths) {
  QStringList out;
  for (const auto& p : paths) out << QString::fromStdString(p);
  return out;
}

// Puts a file into the fixture's work folder and returns its full path, which is also the form the
// area payloads are compared with.
std::string Write(ShellFixture& f, const std::string& name, const std::string& content) {
  const std::string path = f.Work(name);
  (void)core::WriteFileAtomic(path, content);
  return path;
}

}  // namespace

// Drops files of different kinds on the design area and checks what becomes of them. Drop() sends
// the drag events, the window chooses by the file's type between opening a document, adding an
// area and ignoring the file, and the tests read the result from the document. Positions and sizes
// follow from the drop point and the page width, which is why several tests fix the page size
// first. Where a dialog is expected, its answer is queued before the drop.
class DropTest : public QObject {
  Q_OBJECT
 private slots:
  void onlyTheFirstFileCounts();
  void templatesAndUnknownFilesAreIgnored();
  void droppedDocumentIsOpened();
  void textFileBecomesATextAreaHalfThePageWide();
  void richTextKeepsItsFormatting();
  void htmlFileBringsItsLinks();
  void imageAreaTakesThePicturesShape();
  void newAreasGoBesideOthersAndGrowThePage();
  void dropPointFollowsTheScrolledPage();
  void unreadableFilesAreReportedAndAddNothing();
  void longTextOffersToLengthenTheArea();
};

void DropTest::onlyTheFirstFileCounts() {
  ShellFixture f;
  const std::string wav = Write(f, "sound.wav", "RIFF");
  const std::string gif = Write(f, "pic.gif", "GIF89a");
  // Both files could be dropped on their own, so a single area shows that the second one was
  // passed over.
  QVERIFY(Drop(*f.window, Paths({wav, gif}), {300, 100}));
  QCOMPARE(f.doc.AreaCount(), 1);
  const core::area& a = f.doc.Area(1);
  QCOMPARE(int(a.Kind), int(core::KindEmbed));
  // The payload holds the path twice, with a bar between.
  QCOMPARE(a.Payload, wav + "|" + wav);
  QCOMPARE(a.Width(), f.doc.Page().PageWidth / 4);
  QCOMPARE(a.Height(), 40);
  // The area is centred on the drop point sideways and hangs down from it. On a page 800 wide it
  // would be 200 wide and start at 300 - 100 = 200.
  QCOMPARE(a.Left, 300 - a.Width() / 2);
  QCOMPARE(a.Top, 100);
  QCOMPARE(a.BackColor, f.doc.Page().BackgroundColor);
  QVERIFY(!f.design.IsSelected(1));
  QVERIFY(f.doc.DocumentChanged());
}

void DropTest::templatesAndUnknownFilesAreIgnored() {
  ShellFixture f;
  const std::string tpl = f.WriteDocument("start.cvt", 3);
  const std::string png = Write(f, "pic.png", "x");
  // The drop is accepted although nothing comes of it, so Drop() returning true does not mean that
  // the file was used.
  QVERIFY(Drop(*f.window, Paths({tpl}), {300, 100}));
  QVERIFY(Drop(*f.window, Paths({png}), {300, 100}));
  QCOMPARE(f.doc.AreaCount(), 0);
  QCOMPARE(f.doc.DocumentFileName(), std::string());
  QVERIFY(f.answers.Seen().empty());
}

void DropTest::droppedDocumentIsOpened() {
  ShellFixture f;
  const std::string page = f.WriteDocument("page.cvd", 3);
  DocumentBuilder(f.doc).Rule({20, 20, 300, 24});
  f.answers.Push(DialogAnswerer::Click(QMessageBox::No));
  QVERIFY(Drop(*f.window, Paths({page}), {300, 100}));
  QTRY_VERIFY(f.answers.Done());
  QCOMPARE(f.answers.Seen()[0].text, QString("Document has changed.\n\rDo you want to save changes?"));
  // 3 areas and not 4: the dropped document replaces the old one together with its unsaved rule.
  QCOMPARE(f.doc.AreaCount(), 3);
  QCOMPARE(f.doc.DocumentFileName(), page);
}

void DropTest::textFileBecomesATextAreaHalfThePageWide() {
  ShellFixture f;
  f.doc.SetPageSize(800, 1000);
  const std::string txt = Write(f, "notes.txt", "Hello\r\nworld");
  QVERIFY(Drop(*f.window, Paths({txt}), {300, 100}));
  QCOMPARE(f.doc.AreaCount(), 1);
  const core::area& a = f.doc.Area(1);
  QCOMPARE(int(a.Kind), int(core::KindText));
  QCOMPARE(int(a.SubKind), int(core::SubFormatted));
  // Half of the 800 wide page. Centred on 300, the area starts at 300 - 200 = 100.
  QCOMPARE(a.Width(), 400);
  QCOMPARE(a.Height(), 400);
  QCOMPARE(a.Left, 100);
  // rfind with position 0 can only match at the very start, so this checks that the plain text was
  // turned into RTF.
  QVERIFY(a.Payload.rfind("{\\rtf", 0) == 0);
  QVERIFY(a.Payload.find("Hello") != std::string::npos);
  QVERIFY(a.Payload.find("world") != std::string::npos);
  QVERIFY(f.doc.Runtime(1).CharFormats.has_value());
  // 5 for "Hello", 2 for the line break and 5 for "world" make 12.
  QCOMPARE(f.doc.Runtime(1).CharFormats->TextLength, 12);  // CR LF counts two
  QVERIFY(!QApplication::overrideCursor());  // the wait cursor is gone
}

void DropTest::richTextKeepsItsFormatting() {
  ShellFixture f;
  const std::string rtf = Write(f, "bold.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 plain \\b bold\\b0 end\\par}");
  QVERIFY(Drop(*f.window, Paths({rtf}), {300, 100}));
  QCOMPARE(f.doc.AreaCount(), 1);
  const std::string& payload = f.doc.Area(1).Payload;
  QVERIFY(payload.find("bold") != std::string::npos);
  QVERIFY(payload.find("\\b") != std::string::npos);
  QVERIFY(payload.find("Arial") != std::string::npos);
}

void DropTest::htmlFileBringsItsLinks() {
  ShellFixture f;
  const std::string html = Write(f, "page.html", "<html><body>See <a href=\"other.htm\">the other page</a>.</body></html>");
  QVERIFY(Drop(*f.window, Paths({html}), {300, 100}));
  QCOMPARE(f.doc.AreaCount(), 1);
  QVERIFY(f.doc.Area(1).Payload.find("the other page") != std::string::npos);
  QCOMPARE(f.doc.LinkCount(), 1);
  // The link belongs to the area that was just added.
  QCOMPARE(int(f.doc.Link(1).Area), 1);
  // Only the beginning is compared, so the link's text may go on after the address.
  QVERIFY(f.doc.Link(1).Text.rfind("other.htm", 0) == 0);
}

void DropTest::imageAreaTakesThePicturesShape() {
  ShellFixture f;
  // A picture 64 by 32 is twice as wide as high, so the 400 wide area below must be 400 * 32 / 64
  // = 200 high.
  auto gif = images::EncodeGif(images::Image::Create(64, 32, images::PixelFormat::Bgr24, core::RGB(200, 0, 0)));
  QVERIFY(gif.ok());
  const std::string path = Write(f, "wide.gif", *gif);
  QVERIFY(Drop(*f.window, Paths({path}), {400, 120}));
  QCOMPARE(f.doc.AreaCount(), 1);
  const core::area& a = f.doc.Area(1);
  QCOMPARE(int(a.Kind), int(core::KindImage));
  QCOMPARE(a.Width(), 400);
  QCOMPARE(a.Height(), 200);
  QCOMPARE(a.Payload, path);
  QCOMPARE(int(a.KindFlag1), 0);
  QCOMPARE(int(a.KindFlag2), 1);
  QCOMPARE(a.EditLock.Value(), 0.0);
}

void DropTest::newAreasGoBesideOthersAndGrowThePage() {
  ShellFixture f;
  f.doc.SetPageSize(800, 600);
  DocumentBuilder(f.doc).Rule({100, 100, 700, 130});
  f.design.SetCurrentArea(1);
  const std::string wav = Write(f, "a.wav", "RIFF");
  QVERIFY(Drop(*f.window, Paths({wav}), {300, 110}));
  const core::area& a = f.doc.Area(2);
  QVERIFY(!a.Bounds().Meets(f.doc.Area(1).Bounds()));
  // Dropped at 110, the 40 high area would have to move 20 down to clear the rule's bottom at 130,
  // but 50 up to end at its top of 100.
  QCOMPARE(a.Top, 130);  // below the wide rule, the nearer edge
  // The area that was current before the drop stays current.
  QCOMPARE(f.design.CurrentArea(), 1);
  QVERIFY(Drop(*f.window, Paths({wav}), {300, 580}));
  // 580 + 40 = 620 lies beyond the page's 600, so the page grows to 640, which leaves 20 below the
  // new area.
  QCOMPARE(f.doc.Area(3).Bottom, 620);
  QCOMPARE(f.doc.Page().PageHeight, 640);
  QVERIFY(f.windowState.Commands().Optimize);
  f.window->Command("Optimize")->setVisible(true);  // as the optimizer will
  QVERIFY(f.window->Command("Optimize")->isEnabled());
}

void DropTest::dropPointFollowsTheScrolledPage() {
  ShellFixture f;
  f.doc.SetPageSize(800, 3000);
  // The scroll range has to follow the new page height first; a scroll bar limits a value to its
  // current range, so 500 could be cut short.
  QApplication::processEvents();
  f.window->Design()->verticalScrollBar()->setValue(500);
  const std::string wav = Write(f, "a.wav", "RIFF");
  QVERIFY(Drop(*f.window, Paths({wav}), {300, 50}));
  // 50 in the viewport plus 500 scrolled makes 550 on the page.
  QCOMPARE(f.doc.Area(1).Top, 550);
}

void DropTest::unreadableFilesAreReportedAndAddNothing() {
  ShellFixture f;
  const std::string doc = Write(f, "letter.doc", "binary");
  // This file is never written, so the drop names a path that does not exist.
  const std::string gone = f.Work("gone.txt");
  // One answer for each failing drop; each shows its own message.
  f.answers.Push(DialogAnswerer::Click(QMessageBox::Ok));
  f.answers.Push(DialogAnswerer::Click(QMessageBox::Ok));
  QVERIFY(Drop(*f.window, Paths({doc}), {300, 100}));
  QVERIFY(Drop(*f.window, Paths({gone}), {300, 100}));
  QTRY_VERIFY(f.answers.Done());
  QCOMPARE(f.doc.AreaCount(), 0);
  QCOMPARE(f.answers.Seen().size(), size_t{2});
  QVERIFY(f.answers.Seen()[0].text.startsWith("Could not import Word Document"));
  QVERIFY(f.answers.Seen()[1].text.contains("gone.txt"));
  // The wait cursor must be taken back on the failing paths too, or it would stay on for the whole
  // program.
  QVERIFY(!QApplication::overrideCursor());

  const std::string fake = Write(f, "fake.rtf", "this is not rich text");
  QVERIFY(Drop(*f.window, Paths({fake}), {300, 100}));
  QCOMPARE(f.doc.AreaCount(), 1);  // a ".rtf" that is not RTF arrives as its text
  QVERIFY(f.doc.Area(1).Payload.find("this is not rich text") != std::string::npos);
}

void DropTest::longTextOffersToLengthenTheArea() {
  ShellFixture f;
  f.doc.SetPageSize(800, 3000);
  std::string lines;
  // 80 lines are far more than the area can show at its first size, which is what brings up the
  // question.
  for (int i = 0; i < 80; ++i) lines += "Line " + std::to_string(i) + " of a long text file.\r\n";
  const std::string txt = Write(f, "long.txt", lines);
  // Yes agrees to lengthen the area, and Ok closes the message that follows.
  f.answers.Push(DialogAnswerer::Click(QMessageBox::Yes));
  f.answers.Push(DialogAnswerer::Click(QMessageBox::Ok));
  QVERIFY(Drop(*f.window, Paths({txt}), {300, 100}));
  QTRY_VERIFY(f.answers.Done());
  QVERIFY(f.answers.Seen()[0].text.startsWith("The imported text is much larger than the specified area."));
  QCOMPARE(f.doc.Area(1).Width(), 400);  // never wider
  // The area grows downwards only. The page is 3000 high, so there is room for it.
  QVERIFY(f.doc.Area(1).Height() > 1000);
}

QTEST_MAIN(DropTest)
#include "DropTest.moc"
