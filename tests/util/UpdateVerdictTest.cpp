/*
 * Checks how a published bulletin is compared with the running copy and turned into what the
 * information window shows. InitialView fills the labels for the own copy, ShowBulletin adds the
 * published data and perhaps a verdict, and ShowErrorUnlessDecided puts the error text where no
 * verdict was reached. The verdict's visibility carries meaning of its own: hidden means
 * undecided, while shown and empty is a decision. The last test covers reading the own size from
 * the executable.
 */
#include "util/UpdateVerdict.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "tests/support/TempDir.h"

using namespace corvina::util;
using corvina::testing::TempDir;

namespace {

// A bulletin that was found, with only name, version and size set; the tests add further texts
// themselves. The size text ends with a full stop of its own.
Bulletin Published(std::string version, int64_t size) {
  Bulletin b;
  b.found = true;
  b.productName = "Corvina";
  b.version = std::move(version);
  b.fileSize = size;
  b.fileSizeText = std::to_string(size) + " bytes.";
  return b;
}

}  // namespace

TEST(UpdateVerdict, ComparesVersionAndSizeWithTheRunningCopy) {
  struct Case {
    const char* name;
    const char* published;
    int64_t publishedSize;
    int64_t ownSize;
    std::optional<std::string> verdict;  // nothing: hidden
  };
  // Versions compare as plain text, character by character. "10.0" beats "1.91" because "0" sorts
  // after ".", and "-not available-" loses because "-" sorts before "1". Size only matters for
  // equal versions, but both sizes must be known: a published size of 0 or less shows an empty
  // verdict, and an own size of 0 leaves it hidden.
  const Case cases[] = {
      {"same version and size", "1.91", 5000, 5000, kVerdictLatest},
      {"same version, other size", "1.91", 5001, 5000, kVerdictBeta},
      {"published version trimmed before comparing", " 1.91 ", 5000, 5000, kVerdictLatest},
      {"greater version", "2.0", 5000, 5000, kVerdictNewer},
      {"greater version whatever the size", "2.0", 1, 5000, kVerdictNewer},
      {"plain string order: 10.0 is not smaller", "10.0", 5000, 5000, kVerdictNewer},
      {"longer text with the same start is greater", "1.91a", 5000, 5000, kVerdictNewer},
      {"older version leaves the verdict hidden", "1.5", 5000, 5000, std::nullopt},
      {"a prefix of the own version is smaller", "1.9", 5000, 5000, std::nullopt},
      {"no published size: empty verdict shown", "2.0", 0, 5000, ""},
      {"negative published size: empty verdict shown", "1.5", -3, 5000, ""},
      {"own size unknown: hidden", "2.0", 5000, 0, std::nullopt},
      {"own size unknown, equal version: hidden", "1.91", 5000, 0, std::nullopt},
      {"version not published, size published: \"-\" sorts first", "-not available-", 5000, 5000, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const OwnCopy own{"1.91", c.ownSize};
    InfoView view = InitialView(own);
    ShowBulletin(view, Published(c.published, c.publishedSize), own);
    EXPECT_EQ(view.verdictVisible, c.verdict.has_value());
    // For a hidden verdict the text is left unchecked, as nobody sees it.
    if (c.verdict) {
      EXPECT_EQ(view.verdict, *c.verdict);
    }
  }
}

TEST(UpdateVerdict, LabelsDescribeBothCopies) {
  const OwnCopy own{"1.91", 4096};
  InfoView view = InitialView(own);
  EXPECT_EQ(view.ownCopy, "1.91, file size 4096 bytes.");
  EXPECT_EQ(view.productName, "-not available-");
  EXPECT_EQ(view.latest, "-not available-");
  EXPECT_EQ(view.lastVersion, "-not available-");

  Bulletin b = Published(" 2.0", 8192);
  b.lastVersion = "1.91";
  ShowBulletin(view, b, own);
  EXPECT_EQ(view.productName, "Corvina");
  // The blank before 2.0 is trimmed for the label too, and the second full stop comes after the
  // one in the size text.
  EXPECT_EQ(view.latest, "2.0, file size 8192 bytes..");
  EXPECT_EQ(view.lastVersion, "1.91");
  EXPECT_EQ(view.ownCopy, "1.91, file size 4096 bytes.");

  InfoView unknown = InitialView(OwnCopy{"1.91", 0});
  EXPECT_EQ(unknown.ownCopy, "1.91, file size not available.");
  // Only found is set, so version and size keep their defaults and the label has to use its
  // replacement words for both.
  ShowBulletin(unknown, Bulletin{.found = true}, OwnCopy{"1.91", 0});
  EXPECT_EQ(unknown.latest, "-not available-, file size not available.");
}

TEST(UpdateVerdict, TextsAreShownOnlyWhenNotBlank) {
  Bulletin b = Published("2.0", 10);
  b.title = "Title";
  b.date = "";
  b.news = "\r\n";
  b.sites = "https://example.invalid/\r\n";
  b.comments = "";
  InfoView view = InitialView({"1.91", 10});
  ShowBulletin(view, b, {"1.91", 10});
  EXPECT_TRUE(view.titleVisible);
  EXPECT_EQ(view.title, "Title");
  EXPECT_FALSE(view.dateVisible);
  EXPECT_FALSE(view.newsVisible) << "a box of line ends only stays hidden";
  EXPECT_TRUE(view.sitesVisible);
  EXPECT_EQ(view.sites, "https://example.invalid/\r\n");
  EXPECT_FALSE(view.commentsVisible);

  // Hiding clears the visible flags only, the verdict's included.
  HideResults(view);
  EXPECT_FALSE(view.titleVisible || view.sitesVisible || view.verdictVisible);
  EXPECT_EQ(view.title, "Title") << "hiding keeps the texts for the next exchange to replace";
}

TEST(UpdateVerdict, TheErrorTextFillsOnlyAHiddenVerdict) {
  InfoView hidden = InitialView({"1.91", 10});
  // 1.5 is older than 1.91, which leaves the verdict hidden and so open for the error text.
  ShowBulletin(hidden, Published("1.5", 10), {"1.91", 10});
  ShowErrorUnlessDecided(hidden);
  EXPECT_TRUE(hidden.verdictVisible);
  EXPECT_EQ(hidden.verdict, kVerdictError);

  InfoView empty = InitialView({"1.91", 10});
  // A size of 0 makes the verdict visible with no text. The error step must go by visibility:
  // testing for an empty text would overwrite this result.
  ShowBulletin(empty, Published("2.0", 0), {"1.91", 10});
  ShowErrorUnlessDecided(empty);
  EXPECT_TRUE(empty.verdictVisible);
  EXPECT_EQ(empty.verdict, "") << "a missing size block shows an empty verdict, not the error";
}

TEST(UpdateVerdict, OwnSizeComesFromTheExecutable) {
  TempDir dir;
  const std::string exe = dir.File("corvina");
  // The temporary stream closes at the end of the statement, so all 1234 bytes are in the file
  // before its size is read.
  std::ofstream(exe, std::ios::binary) << std::string(1234, 'x');
  EXPECT_EQ(ExecutableSize(exe), 1234);
  EXPECT_EQ(OwnCopyAt(exe), (OwnCopy{"1.91", 1234}));
  EXPECT_EQ(ExecutableSize(dir.File("missing")), std::nullopt);
  EXPECT_EQ(ExecutableSize(dir.Path()), std::nullopt) << "a folder is not an executable";
  EXPECT_EQ(ExecutableSize(""), std::nullopt);
  // A size that cannot be read becomes 0 in the own copy, the value for which the label says "not
  // available" and no verdict is reached.
  EXPECT_EQ(OwnCopyAt(dir.File("missing")), (OwnCopy{"1.91", 0}));
}
