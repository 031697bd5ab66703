// The plug-in menu: it follows "plugins.dll" in the program folder, and a plug-in runs on the
// open document with the window minimised, the interface alive, and its "plugins.out" opened.

#include <QMenu>
#include <QMenuBar>

#include "shell/Plugins.h"
#include "shell/ui/PluginMenu.h"
#include "tests/shell/ui/ServicesTestSupport.h"

using namespace corvina;
using namespace corvina::testing;

namespace {

// Compared character by character with the "corvinaText" property that DialogAnswerer records, so
// the line break must stay "\n\r", in that order.
const QString kAskToSave = "Document has changed.\n\rDo you want to save changes?";

// The menu's entry in the menu bar. Its visibility tells the tests whether the plug-in list has
// been taken up, so they wait on it before running anything.
QAction* PluginsMenuAction(ServicesFixture& f) { return f.window->Menu(shell::ui::MenuId::Plugins)->menuAction(); }

// Every action of the menu counts, so comparing the whole list also proves that no extra entry,
// such as a separator with its empty text, has slipped in.
QStringList Captions(ServicesFixture& f) {
  QStringList captions;
  for (QAction* a : f.window->Menu(shell::ui::MenuId::Plugins)->actions()) captions << a->text();
  return captions;
}

// A plug-in that records its arguments and working folder, then asks for `result` to open.
std::string ResultPlugin(ServicesFixture& f, const std::string& record, const std::string& result) {
  // The order matters: the record is complete before "plugins.out" exists, so a test that waits
  // for the result to open can read the record at once. The 0.3 s sleep keeps the plug-in running
  // long enough to be observed. Only the first line of the result file names a document; the
  // second is there to be passed over.
  return WriteScript(f.dir.File("plugin.sh"), "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + record +
                                                   "'\npwd >> '" + record + "'\nsleep 0.3\nprintf '%s\\r\\nignored\\r\\n' '" +
                                                   result + "' > '" + f.Home("plugins.out") + "'\n");
}

}  // namespace

// Each test builds its own ServicesFixture, writes "plugins.dll" into its private home and waits
// for the menu to show. Plug-ins are then started by real menu clicks or by Run() with an index
// counted from 0, and are judged by the files their scripts leave, the open document and the
// dialogs seen.
class PluginsTest : public QObject {
  Q_OBJECT
 private slots:
  void menuFollowsThePluginList();
  void pluginRunsOnTheDocumentAndOpensTheDocumentItNames();
  void aChangedDocumentIsOfferedASaveFirst();
  void theResultOpensWithoutAskingASecondTime();
  void nothingOpenIsAnError();
  void aPluginThatCannotStartIsReportedAndLoadsNothing_data();
  void aPluginThatCannotStartIsReportedAndLoadsNothing();
  void aCommandWithArgumentsAndAProgramBesideTheListRun();
  void atMostSixtyFourPluginsAreListed();
};

void PluginsTest::menuFollowsThePluginList() {
  ServicesFixture f;
  // The private home is fresh and holds no list yet.
  QVERIFY(!PluginsMenuAction(f)->isVisible());
  (void)core::WriteFileAtomic(f.Home("plugins.dll"), "Word count|/bin/true\r\n\r\nMirror page|/bin/true\r\n");
  // Nothing here tells the window about the new file, so the test polls until the menu shows by
  // itself.
  QTRY_VERIFY(PluginsMenuAction(f)->isVisible());
  // The blank line between the two entries makes no entry of its own.
  QCOMPARE(Captions(f), QStringList({"Word count", "Mirror page"}));
  // The list is read again whenever the menu opens.
  (void)core::WriteFileAtomic(f.Home("plugins.dll"), "Only one|/bin/true\r\n");
  QMenuBar* bar = f.window->menuBar();
  // A real click on the bar, made straight after the write, so the menu opens the way a user opens
  // it.
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(PluginsMenuAction(f)).center());
  QTRY_VERIFY(f.window->Menu(shell::ui::MenuId::Plugins)->isVisible());
  QCOMPARE(Captions(f), QStringList({"Only one"}));
  f.window->Menu(shell::ui::MenuId::Plugins)->close();
  (void)core::RemoveFile(f.Home("plugins.dll"));
  QTRY_VERIFY(!PluginsMenuAction(f)->isVisible());
}

void PluginsTest::pluginRunsOnTheDocumentAndOpensTheDocumentItNames() {
  ServicesFixture f;
  const std::string page = f.WriteDocument("page.cvd", 1, "Page");
  const std::string result = f.WriteDocument("result.cvd", 3, "Result");
  f.window->LoadFile(page);
  const std::string record = f.dir.File("plugin.txt");
  (void)core::WriteFileAtomic(f.Home("plugins.dll"), "Mirror page|" + ResultPlugin(f, record, result) + "\r\n");
  QTRY_VERIFY(PluginsMenuAction(f)->isVisible());

  // Being minimised is a passing state that is over when the result is open, so a timer samples it
  // during the run.
  bool minimisedMeanwhile = false;
  int ticks = 0;
  QTimer watch;
  watch.setInterval(20);
  connect(&watch, &QTimer::timeout, [&] {
    // Ticks arrive only while the event loop turns. A 0.3 s plug-in leaves room for about 15 at 20
    // ms, so more than 5 is expected even on a slow machine, while a blocking wait would give next
    // to none.
    ++ticks;
    minimisedMeanwhile |= f.window->isMinimized();
  });
  watch.start();
  ClickMenu(*f.window, {"P&lug-ins", "Mirror page"});
  QTRY_COMPARE(f.doc.DocumentFileName(), result);
  watch.stop();
  // Three areas mark the result; the page that was open before has one.
  QCOMPARE(f.doc.AreaCount(), 3);
  // The plug-in gets two arguments, the document's path and an empty string, and runs in the
  // document's folder.
  QCOMPARE(ReadLines(record), QStringList({QString::fromStdString(page), "", QString::fromStdString(f.dir.File("work"))}));
  QVERIFY2(minimisedMeanwhile, "the window is minimised while the plug-in runs");
  QVERIFY2(ticks > 5, "the interface stays alive while waiting");
  QVERIFY(!f.window->isMinimized());
  QVERIFY2(!core::FileExists(f.Home("plugins.out")), "the result file is taken away");
  // The page was unchanged since loading, so no question about saving may appear.
  QVERIFY(f.answers.Seen().empty());
}

void PluginsTest::aChangedDocumentIsOfferedASaveFirst() {
  ServicesFixture f;
  const std::string page = f.WriteDocument("page.cvd", 1, "Page");
  f.window->LoadFile(page);
  f.doc.SetTitle("Changed");
  const std::string record = f.dir.File("plugin.txt");
  (void)core::WriteFileAtomic(f.Home("plugins.dll"), "Record|" + RecordingScript(f.dir.File("rec.sh"), record));
  QTRY_VERIFY(PluginsMenuAction(f)->isVisible());
  // The answer must be queued before the click: a dialog that Poll() meets with an empty queue is
  // not given a later answer, only rejected after about 10 s.
  f.answers.Push(DialogAnswerer::Click(QMessageBox::Yes));
  ClickMenu(*f.window, {"P&lug-ins", "Record"});
  // RecordingScript moves its record into place as its last step, so the file is complete once it
  // exists.
  QTRY_VERIFY(core::FileExists(record));
  QCOMPARE(f.answers.Seen().front().text, kAskToSave);
  QVERIFY(!f.doc.DocumentChanged());
  // Read back from disk into a second document, which proves that the new title reached the file
  // and not just the memory.
  core::Document saved;
  auto ctx = f.window->FileContext();
  QCOMPARE(core::LoadDocument(saved, page, ctx, false).outcome, core::LoadOutcome::Loaded);
  QCOMPARE(saved.Page().Title, std::string("Changed"));
}

void PluginsTest::theResultOpensWithoutAskingASecondTime() {
  ServicesFixture f;
  f.window->LoadFile(f.WriteDocument("page.cvd", 1, "Page"));
  const std::string result = f.WriteDocument("result.cvd", 2, "Result");
  f.doc.SetTitle("Changed, not to be kept");
  (void)core::WriteFileAtomic(f.Home("plugins.dll"), "Open|" + ResultPlugin(f, f.dir.File("plugin.txt"), result));
  QTRY_VERIFY(PluginsMenuAction(f)->isVisible());
  // One answer only. No leaves the document changed, so a second question when the result replaces
  // it would find the queue empty and show up in the count below.
  f.answers.Push(DialogAnswerer::Click(QMessageBox::No));
  ClickMenu(*f.window, {"P&lug-ins", "Open"});
  QTRY_COMPARE(f.doc.DocumentFileName(), result);
  QCOMPARE(f.answers.Seen().size(), size_t(1));
  QVERIFY(f.answers.Unexpected().empty());
}

void PluginsTest::nothingOpenIsAnError() {
  ServicesFixture f;
  const std::string record = f.dir.File("plugin.txt");
  (void)core::WriteFileAtomic(f.Home("plugins.dll"), "Record|" + RecordingScript(f.dir.File("rec.sh"), record));
  QTRY_VERIFY(PluginsMenuAction(f)->isVisible());
  f.answers.Push(DialogAnswerer::Click(QMessageBox::Ok));
  ClickMenu(*f.window, {"P&lug-ins", "Record"});
  // The queue empties only when a dialog has been met and recorded, so Seen() has an entry from
  // here on.
  QTRY_VERIFY(f.answers.Done());
  QCOMPARE(f.answers.Seen().front().title, QString("Corvina Plugins"));
  QCOMPARE(f.answers.Seen().front().text, QString::fromLatin1(shell::kNoDocumentForPlugin.data()));
  // Absence cannot be polled for, so a plug-in started by mistake gets 200 ms to write its record.
  QTest::qWait(200);
  QVERIFY(!core::FileExists(record));
}

void PluginsTest::aPluginThatCannotStartIsReportedAndLoadsNothing_data() {
  QTest::addColumn<QString>("line");
  QTest::newRow("missing program") << "Broken|/nonexistent/plugin";
  // Such a line still makes a menu entry, or the wait for the menu would fail; it is only running
  // it that is reported.
  QTest::newRow("line without a bar runs an empty command") << "No bar";
}

void PluginsTest::aPluginThatCannotStartIsReportedAndLoadsNothing() {
  QFETCH(QString, line);
  ServicesFixture f;
  const std::string page = f.WriteDocument("page.cvd", 1, "Page");
  f.window->LoadFile(page);
  // A result left over from an earlier run is not taken for this one's.
  (void)core::WriteFileAtomic(f.Home("plugins.out"), f.WriteDocument("stale.cvd", 2, "Stale"));
  (void)core::WriteFileAtomic(f.Home("plugins.dll"), line.toStdString());
  QTRY_VERIFY(PluginsMenuAction(f)->isVisible());
  f.answers.Push(DialogAnswerer::Click(QMessageBox::Ok));
  f.shellServices->Plugins().Run(0);
  QTRY_VERIFY(f.answers.Done());
  QCOMPARE(f.answers.Seen().front().title, QString("Corvina Plugins"));
  // Only the opening words are compared; the full text is printed on failure.
  QVERIFY2(f.answers.Seen().front().text.startsWith("The plug-in could not be started"),
           qPrintable(f.answers.Seen().front().text));
  // The stale result named another document, so the unchanged name shows it was not opened.
  QCOMPARE(f.doc.DocumentFileName(), page);
  QVERIFY(!f.window->isMinimized());
}

void PluginsTest::aCommandWithArgumentsAndAProgramBesideTheListRun() {
  ServicesFixture f;
  f.window->LoadFile(f.WriteDocument("page.cvd", 1, "Page"));
  const std::string viaShell = f.dir.File("via-shell.txt");
  const std::string beside = f.dir.File("beside.txt");
  RecordingScript(f.dir.File("script.sh"), viaShell);
  // Placed beside "plugins.dll" and listed by its bare name, so it can only be found through the
  // program folder, not the document's folder. This list also ends its lines with "\n" alone.
  RecordingScript(f.Home("beside.sh"), beside);
  (void)core::WriteFileAtomic(f.Home("plugins.dll"), "Via shell|sh " + f.dir.File("script.sh") + "\nBeside|beside.sh\n");
  QTRY_VERIFY(PluginsMenuAction(f)->isVisible());
  f.shellServices->Plugins().Run(0);
  QTRY_VERIFY(core::FileExists(viaShell));
  f.shellServices->Plugins().Run(1);
  QTRY_VERIFY(core::FileExists(beside));
  QCOMPARE(ReadLines(viaShell).value(0), QString::fromStdString(f.Work("page.cvd")));
  QCOMPARE(ReadLines(beside).value(0), QString::fromStdString(f.Work("page.cvd")));
}

void PluginsTest::atMostSixtyFourPluginsAreListed() {
  ServicesFixture f;
  std::string list;
  for (int i = 0; i < 70; ++i) list += "Plug-in " + std::to_string(i) + "|/bin/true\r\n";
  (void)core::WriteFileAtomic(f.Home("plugins.dll"), list);
  QTRY_VERIFY(PluginsMenuAction(f)->isVisible());
  QCOMPARE(Captions(f).size(), 64);
  // Of entries 0 to 69 the first 64 are kept, so the last caption is number 63 and the surplus six
  // are dropped.
  QCOMPARE(Captions(f).last(), QString("Plug-in 63"));
}

QTEST_MAIN(PluginsTest)
#include "PluginsTest.moc"
