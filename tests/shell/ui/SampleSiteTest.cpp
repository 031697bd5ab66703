// The sample site in data/samples is what `corvina make-sample` writes, and shows every kind
// of area, effects, lists, links and a form.

#include <QDir>
#include <QProcess>
#include <set>

#include "core/ScriptedPrompter.h"
#include "core/StatusSink.h"
#include "core/Strings.h"
#include "shell/ui/PageView.h"
#include "tests/shell/ui/ShellTestSupport.h"
#ifdef CORVINA_WITH_DESIGN
#include "design/ui/Canvas.h"
#include "shell/ui/DesignSurface.h"
#endif

using namespace corvina;
using namespace corvina::testing;

// Checks the shipped sample files from four sides: against fresh output of the program, as a
// document loaded without a window, in the main window, and as a template opened while another
// folder is current. The first test compares whole files, so the others can read the shipped
// folder directly and still speak for the generator. The last one needs the design canvas and is
// skipped in builds without it.
class SampleSiteTest : public QObject {
  Q_OBJECT
 private slots:
  void shippedSampleIsWhatTheGeneratorWrites();
  void welcomePageShowsEveryKindOfArea();
  void sampleOpensInTheMainWindow();
  void theTemplatesPictureShowsWhereverItIsOpenedFrom();
};

void SampleSiteTest::shippedSampleIsWhatTheGeneratorWrites() {
  TempDir dir;
  QProcess make;
  make.start(CORVINA_PROGRAM, {"make-sample", QString::fromStdString(dir.File("out"))});
  // False when the program does not start or takes longer than 60 s, so the exit code is read only
  // after a real finish.
  QVERIFY(make.waitForFinished(60000));
  QCOMPARE(make.exitCode(), 0);
  const QString shipped = QString(CORVINA_SOURCE_DATA_DIR) + "/samples";
  const QStringList files = QDir(QString::fromStdString(dir.File("out"))).entryList(QDir::Files, QDir::Name);
  // Both lists are sorted by name. Comparing them first catches a file that is missing or extra on
  // either side, which the loop over the generated names alone would not.
  QCOMPARE(files, QDir(shipped).entryList(QDir::Files, QDir::Name));
  QCOMPARE(files, (QStringList{"about.cvd", "chime.wav", "logo.gif", "photo.jpg", "sample project.cvp", "starter.cvt",
                                "welcome.cvd"}));
  for (const QString& name : files) {
    auto made = core::ReadFile(dir.File("out/" + name.toStdString()));
    auto ship = core::ReadFile((shipped + "/" + name).toStdString());
    // Both reads must have succeeded before the contents are dereferenced below.
    QVERIFY(made && ship);
    QVERIFY2(*made == *ship, qPrintable(name + " differs: run corvina make-sample data/samples"));
  }
}

void SampleSiteTest::welcomePageShowsEveryKindOfArea() {
  core::Document doc;
  core::ScriptedPrompter quiet;
  core::NullStatusSink status;
  TempDir dir;
  core::SettingsStore store(dir.File("c.ini"));
  core::Settings settings(store);
  core::FileContext ctx{quiet, status, settings};
  ctx.programFolder = dir.Path();
  const std::string welcome = std::string(CORVINA_SOURCE_DATA_DIR) + "/samples/welcome.cvd";
  QCOMPARE(core::LoadDocument(doc, welcome, ctx).outcome, core::LoadOutcome::Loaded);
  std::set<std::pair<int, int>> kinds;
  bool border = false, shadow = false, transparent = false;
  // Areas are numbered from 1, so the count itself is a valid index.
  for (int n = 1; n <= doc.AreaCount(); ++n) {
    const core::area& a = doc.Area(n);
    // The subkind counts only for text and form areas and is folded to 0 for the rest: an area of
    // kind 5 and subkind 3 gives {5, 3}, while one of kind 2 gives {2, 0} whatever its subkind.
    kinds.insert({a.Kind, a.Kind == core::KindText || a.Kind == core::KindForm ? a.SubKind : 0});
    // The flags gather over all areas, so different areas may supply the border, the shadow and
    // the transparency.
    border |= a.EffectCodeValue() == core::EffectThinBorder || a.EffectCodeValue() == core::EffectThickBorderShadow;
    shadow |= a.HasShadowRoom();
    transparent |= a.IsRichText() && a.KindFlag1 == 1;
    // rfind from position 0 can match only at the start, so this is a prefix test.
    if (a.IsRichText()) QVERIFY(a.Payload.rfind("{\\rtf", 0) == 0);
  }
  // All 14 pairs must occur; further pairs on the page do no harm. A failure names the first pair
  // that is absent.
  for (auto kind : std::vector<std::pair<int, int>>{{1, 0}, {1, 1}, {1, 2}, {1, 3}, {2, 0}, {3, 0}, {4, 0},
                                                    {5, 1}, {5, 2}, {5, 3}, {5, 4}, {5, 5}, {5, 6}, {6, 0}})
    QVERIFY2(kinds.count(kind), qPrintable(QString("kind %1/%2").arg(kind.first).arg(kind.second)));
  QVERIFY(border && shadow && transparent);
  QVERIFY(doc.LinkCount() >= 4);
  QVERIFY(doc.ParaInfoCount() >= 1);
  QVERIFY(doc.FormDetails().rfind("POST|", 0) == 0);
  QCOMPARE(doc.Meta().Author, std::string("Lumora Works"));
  // The files that go with the page must lie beside it in the samples folder.
  for (const char* file : {"logo.gif", "photo.jpg", "chime.wav", "about.cvd"})
    QVERIFY(core::FileExists(std::string(CORVINA_SOURCE_DATA_DIR) + "/samples/" + file));
}

void SampleSiteTest::sampleOpensInTheMainWindow() {
  ShellFixture f;
  const std::string welcome = std::string(CORVINA_SOURCE_DATA_DIR) + "/samples/welcome.cvd";
  QCOMPARE(f.window->LoadFile(welcome).outcome, core::LoadOutcome::Loaded);
  QCOMPARE(f.window->windowTitle(), QString("Corvina - welcome.cvd"));
  // The design widget is exactly as tall as the page, so the page is shown unscaled in height.
  QCOMPARE(f.window->Design()->widget()->height(), f.doc.Page().PageHeight);
  QVERIFY(f.answers.Seen().empty());
}

// The template opened untitled from another folder showed " Can't Load Image": its picture
// is named relative to the template's folder.
void SampleSiteTest::theTemplatesPictureShowsWhereverItIsOpenedFrom() {
#ifndef CORVINA_WITH_DESIGN
  QSKIP("the design canvas is not part of this build");
#else
  ShellFixture f;
  design::ui::Canvas* canvas = shell::ui::InstallDesignSurface(*f.window, f.services);
  const QString before = QDir::currentPath();
  // The current folder is now one without the picture, so a lookup relative to it would fail. It
  // belongs to the whole process, which is why the old one is kept.
  QVERIFY(QDir::setCurrent(QString::fromStdString(f.dir.Path())));
  const std::string starter = std::string(CORVINA_SOURCE_DATA_DIR) + "/samples/starter.cvt";
  QCOMPARE(f.window->LoadFile(starter).outcome, core::LoadOutcome::Loaded);
  // A template opens untitled, so the document's own name gives no folder in which to look for the
  // picture.
  QVERIFY(f.doc.DocumentFileName().empty());
  // Area numbers start at 1, so 0 means that no image was found.
  int image = 0;
  for (int n = 1; n <= f.doc.AreaCount(); ++n)
    if (f.doc.Area(n).Kind == core::KindImage) image = n;
  QVERIFY(image > 0);
  // The payload holds the bare file name with no folder, which is what makes the lookup depend on
  // where the template lies.
  QCOMPARE(core::BarField(f.doc.Area(image).Payload, 1), std::string("logo.gif"));
  // The answer is stored and the folder put back before it is checked, because a failing QVERIFY2
  // leaves the function at once.
  const bool shown = canvas->PictureSize(image).has_value();
  QDir::setCurrent(before);
  QVERIFY2(shown, "the template's picture was not found");
#endif
}

QTEST_MAIN(SampleSiteTest)
#include "SampleSiteTest.moc"
