// corvina_fidelity_corpus FOLDER [SEED [PAGES [LAYOUTS]]]: writes the browser-fidelity corpus
// (random layouts and the sample site, each with "Browser-Fit" off and on) and its manifest;
// LAYOUTS ("1,2,3,4") writes every random layout in those placement layouts too.

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

#include "platform/QtTextMeasurer.h"
#include "tests/generate/FidelityCorpus.h"

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: corvina_fidelity_corpus FOLDER [SEED [PAGES [LAYOUTS]]]\n");
    return 2;
  }
  corvina::testing::CorpusOptions corpus;
  corpus.Folder = argv[1];
  if (argc > 2) corpus.Seed = static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10));
  if (argc > 3) corpus.RandomPages = std::atoi(argv[3]);
  if (argc > 4) {
    for (const char* p = argv[4]; *p; ++p)
      if (*p >= '1' && *p <= '4') corpus.Layouts.push_back(*p - '0');
    corpus.LayoutPages = corpus.RandomPages;
  }
  corpus.SampleFolder = CORVINA_SOURCE_DATA_DIR "/samples";
  const corvina::platform::QtTextMeasurer measurer;
  const auto pages = corvina::testing::WriteCorpus(corpus, measurer);
  if (!pages) {
    std::fprintf(stderr, "%s\n", pages.error().Message().c_str());
    return 1;
  }
  std::printf("%s/manifest.json: %zu pages\n", corpus.Folder.c_str(), pages->size());
  return 0;
}
