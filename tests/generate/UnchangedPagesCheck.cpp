// With "Browser-Fit" anything but "Yes", the pages of the sample site and of random layouts are
// byte for byte the pages the format describes (kept in golden files), and random layouts carry
// none of the option's additions; with "Yes" the same documents gain them.

#include <QTest>
#include <filesystem>

#include "core/Document.h"
#include "core/DocumentFile.h"
#include "core/FileIO.h"
#include "core/ScriptedPrompter.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "core/StatusSink.h"
#include "generate/PageOptions.h"
#include "generate/PageWriter.h"
#include "generate/TextEmitter.h"
#include "platform/QtTextMeasurer.h"
#include "tests/generate/FidelityCorpus.h"
#include "tests/support/TempDir.h"
#include "text/EntityTable.h"

using namespace corvina;

namespace {

// What the Generate command writes for the document under the given "Browser-Fit" value
// (nullptr: the key is absent).
std::string Generated(const std::string& document, const char* fit, const std::string& folder,
                      const core::TextMeasurer& measurer) {
  core::SettingsStore store(folder + "/settings-" + (fit ? fit : "absent") + ".ini");
  core::Settings settings(store);
  if (fit) (void)store.WriteSetting("Config", "Browser-Fit", fit);
  core::ScriptedPrompter prompter;
  core::NullStatusSink status;
  core::FileContext ctx{prompter, status, settings};
  ctx.programFolder = folder;
  core::Document doc;
  if (core::LoadDocument(doc, document, ctx, false).outcome != core::LoadOutcome::Loaded) return {};
  const generate::PageOptions options = generate::ReadPageOptions(settings, doc.DocumentFileName(), folder, measurer);
  text::EntityTable entities;
  generate::TextEmitter emitter(measurer, entities, settings.DefaultTextSize());
  generate::GenerationState state;
  const auto page = generate::GeneratePage(doc, options, &emitter, status, state);
  if (!page) return {};
  const auto bytes = core::ReadFile(*page);
  return bytes ? *bytes : std::string();
}

bool HasFitAdditions(const std::string& html) {
  for (const char* mark : {"charset=windows-1252", "<STYLE", "<COLGROUP>", "style=\""})
    if (html.find(mark) != std::string::npos) return true;
  return false;
}

}  // namespace

class UnchangedPagesCheck : public QObject {
  Q_OBJECT

 private slots:
  // The sample site, and random layouts of every kind of area (documents kept beside their
  // golden pages, which were written before the option existed).
  void PagesAreByteForByteTheFormat_data() {
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("fit");
    const QString samples = CORVINA_SOURCE_DATA_DIR "/samples";
    const QString golden = CORVINA_GOLDEN_DIR;
    const std::pair<const char*, QString> documents[] = {{"welcome", samples},  {"about", samples},
                                                         {"random-0", golden}, {"random-1", golden},
                                                         {"random-2", golden}, {"random-3", golden}};
    for (const auto& [doc, folder] : documents)
      for (const char* fit : {"(absent)", "No", "yes", "1", ""})
        QTest::newRow(qPrintable(QString("%1, Browser-Fit %2").arg(doc, *fit ? fit : "empty"))) << doc << folder << fit;
  }

  void PagesAreByteForByteTheFormat() {
    QFETCH(QString, document);
    QFETCH(QString, folder);
    QFETCH(QString, fit);
    corvina::testing::TempDir dir;
    const std::string site = dir.File("site");
    std::filesystem::copy(CORVINA_SOURCE_DATA_DIR "/samples", site);  // the pictures and sounds
    const std::string name = document.toStdString();
    std::filesystem::copy_file(folder.toStdString() + "/" + name + ".cvd", site + "/" + name + ".cvd",
                               std::filesystem::copy_options::overwrite_existing);
    const auto golden = core::ReadFile(CORVINA_GOLDEN_DIR "/" + name + ".htm");
    QVERIFY(golden.ok());
    const std::string fitValue = fit.toStdString();
    const std::string page =
        Generated(site + "/" + name + ".cvd", fit == "(absent)" ? nullptr : fitValue.c_str(), site, m_measurer);
    QVERIFY(!page.empty());
    QVERIFY2(page == *golden, "the page differs from the format's page");
  }

  void SampleSiteGainsTheAdditionsWithYes() {
    corvina::testing::TempDir dir;
    const std::string folder = dir.File("site");
    std::filesystem::copy(CORVINA_SOURCE_DATA_DIR "/samples", folder);
    const std::string page = Generated(folder + "/welcome.cvd", "Yes", folder, m_measurer);
    QVERIFY(HasFitAdditions(page));
    // The character set comes first in the head, before any text the browser must decode.
    QVERIFY(page.rfind("<HTML>\r\n<HEAD>\r\n\t<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1252\">",
                       0) == 0);
  }

  void RandomLayoutsCarryNoAdditionsWhenOff() {
    corvina::testing::TempDir dir;
    testing::CorpusOptions corpus;
    corpus.Folder = dir.File("corpus");
    corpus.Seed = 77;
    corpus.RandomPages = 6;
    corpus.SampleSite = false;
    corpus.SampleFolder = CORVINA_SOURCE_DATA_DIR "/samples";
    const auto pages = testing::WriteCorpus(corpus, m_measurer);
    QVERIFY(pages.ok());
    for (const auto& p : *pages) {
      const auto off = core::ReadFile(corpus.Folder + "/" + p.OffFile);
      const auto on = core::ReadFile(corpus.Folder + "/" + p.OnFile);
      QVERIFY(off.ok() && on.ok());
      QVERIFY2(!HasFitAdditions(*off), p.Name.c_str());
      QVERIFY2(HasFitAdditions(*on), p.Name.c_str());
    }
  }

 private:
  platform::QtTextMeasurer m_measurer;
};

QTEST_MAIN(UnchangedPagesCheck)
#include "UnchangedPagesCheck.moc"
