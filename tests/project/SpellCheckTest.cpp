// The project spell check over document files: which areas are checked, how a correction moves
// the area's links, what is written back and what is reported.

#include <gtest/gtest.h>


#include <map>
#include <memory>

#include "core/Document.h"
#include "core/DocumentFile.h"
#include "core/FileIO.h"
#include "project/SpellCheck.h"
#include "tests/support/DocumentBuilder.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDir.h"
#include "text/RichText.h"
#include "text/Rtf.h"

namespace corvina::project {
namespace {

using testing::DocumentBuilder;

// A dictionary knowing every word but the listed misspellings.
class FakeChecker final : public text::SpellChecker {
 public:
  explicit FakeChecker(std::map<std::string, std::string> fixes) : m_fixes(std::move(fixes)) {}
  // The comparison is exact, so "Teh" would count as known.
  bool Knows(std::string_view word) const override { return !m_fixes.count(std::string(word)); }
  // Gives one suggestion for a listed word and none for any other, which makes taking the first
  // one predictable.
  std::vector<std::string> Suggest(std::string_view word) const override {
    const auto it = m_fixes.find(std::string(word));
    return it == m_fixes.end() ? std::vector<std::string>{} : std::vector<std::string>{it->second};
  }
  // Accepting has no effect, so a listed word stays unknown for the whole run.
  void Accept(std::string_view) override {}

 private:
  std::map<std::string, std::string> m_fixes;
};

// The three pairs cover a correction of the same length, one that grows by a character and one
// that shrinks by a character.
const std::map<std::string, std::string> kFixes = {{"teh", "the"}, {"speling", "spelling"}, {"wrongg", "wrong"}};

// Takes the first suggestion of every unknown word, as pressing Change does; counts the areas seen.
struct ChangeEverything {
  FakeChecker checker{kFixes};
  // Holds each area's text as it was before any correction; its size is also the count that
  // `stopAfter` is compared with.
  std::vector<std::string> seen;
  // The number of areas after which to ask for a stop; a negative value never stops.
  int stopAfter = -1;
  // Called by the file check once for each area. Corrections go into `text` and the document's
  // links together, and the result tells the caller whether anything changed and whether to end
  // the run.
  AreaSpellResult operator()(core::Document& doc, int n, text::RichText& text) {
    seen.push_back(text.Text());
    text::SpellRun run(text.Text(), 0, doc.Area(n).IsCustomHTML());
    AreaSpellResult result;
    while (run.Next(checker))
      if (auto change = run.Replace(checker.Suggest(run.CheckedWord()).front())) {
        ApplySpellChange(doc, n, text, *change);
        result.changed = true;
      }
    // Decided after the corrections, so the area that triggers the stop is still corrected. With
    // `stopAfter` 1, the first area makes the size 1 and ends the run there.
    result.stop = stopAfter >= 0 && static_cast<int>(seen.size()) >= stopAfter;
    return result;
  }
};

std::string Rtf(const std::string& plain) { return text::WriteRtf(text::PlainRichText(plain)); }

// One correction and its expected outcome. The change names a position, the length of the old word
// and the new word: {2, 7, "spelling"} replaces the seven characters of "speling" at offset 2.
struct ChangeCase {
  const char* name;
  std::string before;
  text::SpellRun::Change change;
  std::string after;
  int linkStart, linkEnd;  // a link on "link" at the end of the text, after the change
};

class ApplySpellChangeTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(ApplySpellChangeTest, ReplacesTheWordAndMovesTheLinksBehindIt) {
  const ChangeCase& c = GetParam();
  core::Document doc;
  DocumentBuilder b(doc);
  const int n = b.Text({10, 10, 200, 100}, Rtf(c.before));
  // The link is placed by searching the text before the change. In "a speling link" it covers 10
  // to 14, and the longer word must push it to 11 to 15; in "a wrongg link" it goes from 9 to 13
  // back to 8 to 12.
  const int start = static_cast<int>(c.before.find("link"));
  b.Link(n, start, start + 4, "x.htm");
  const int before = b.Link(n, 0, 1, "first.htm");  // ahead of every change: stays
  text::RichText text = text::LoadRichText(doc.Area(n).Payload);
  // Marks the first letter of the misspelt word with a font of its own, to show that the
  // replacement takes over the old word's format.
  text.MutableFormat(c.change.Position).FontName = "Arial";
  ApplySpellChange(doc, n, text, c.change);
  EXPECT_EQ(text.Text(), c.after);
  EXPECT_EQ(text.Format(c.change.Position).FontName, "Arial");
  // Links are numbered from 1 in the order they were added, so this is the one on "link", behind
  // the change.
  EXPECT_EQ(doc.Link(1).Start, c.linkStart);
  EXPECT_EQ(doc.Link(1).End, c.linkEnd);
  EXPECT_EQ(doc.Link(before).Start, 0);
  EXPECT_EQ(doc.Link(before).End, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Corrections, ApplySpellChangeTest,
    ::testing::Values(ChangeCase{"SameLength", "a teh link", {2, 3, "the"}, "a the link", 6, 10},
                      ChangeCase{"Longer", "a speling link", {2, 7, "spelling"}, "a spelling link", 11, 15},
                      ChangeCase{"Shorter", "a wrongg link", {2, 6, "wrong"}, "a wrong link", 8, 12}),
    [](const auto& info) { return std::string(info.param.name); });

// A temporary folder of document files. The tests go through real files because the check takes
// paths and its results must be read back from disk.
struct Site {
  testing::TempDir dir;
  // Saving under a name already used replaces the file, which lets a test restore a document
  // between runs.
  std::string Save(const std::string& name, const std::function<void(DocumentBuilder&)>& fill) {
    core::Document doc;
    DocumentBuilder b(doc);
    fill(b);
    const std::string path = dir.File(name);
    EXPECT_TRUE(core::WriteFileAtomic(path, core::EncodeDocument(doc.Contents())));
    return path;
  }
  static std::unique_ptr<core::Document> Load(const std::string& path) {
    auto contents = core::ReadWholeDocument(path);
    EXPECT_TRUE(contents) << path;
    auto doc = std::make_unique<core::Document>();
    // An unreadable file has already been recorded as a failure; the caller then gets an empty
    // document instead of a null pointer and the test can finish.
    if (contents) doc->ReplaceContents(std::move(*contents));
    return doc;
  }
};

// The tests compare only the beginning of this text after a correction, so anything that follows
// the written words does not matter to them.
std::string PlainOf(const core::Document& doc, int n) { return text::LoadRichText(doc.Area(n).Payload).Text(); }

TEST(SpellCheckFiles, CorrectsTextAreasOnlyAndWritesBackTheChangedDocuments) {
  Site site;
  const std::string first = site.Save("first.cvd", [](DocumentBuilder& b) {
    b.Text({10, 10, 200, 100}, Rtf("teh speling is wrongg"));
    // The HTML area and the image below both contain "teh" as bait: a check that looked at them
    // would change their payload.
    b.Add(core::KindText, core::SubCustomHTML, {10, 110, 200, 200}, "<b>teh</b>");
    b.Image({10, 210, 50, 250}, "teh.gif|teh");
    b.Text({10, 260, 200, 300});  // an empty area: checked as one blank
  });
  const std::string clean = site.Save("clean.cvd", [](DocumentBuilder& b) { b.Text({10, 10, 200, 100}, Rtf("all good")); });
  const auto cleanBytes = core::ReadFile(clean);
  ChangeEverything check;
  // `std::ref` matters: a copy of `check` would collect the seen texts and leave this one empty.
  // The options are no backup files and no progress callback.
  const SpellRunReport report = SpellCheckFiles({first, clean}, std::ref(check), {false, {}});
  EXPECT_TRUE(report.failed.empty());
  EXPECT_EQ(report.changed, std::vector<std::string>{first});
  EXPECT_EQ(check.seen, (std::vector<std::string>{"teh speling is wrongg", " ", "all good"}));
  const auto doc = Site::Load(first);
  EXPECT_EQ(PlainOf(*doc, 1).substr(0, 21), "the spelling is wrong");
  EXPECT_EQ(doc->Area(2).Payload, "<b>teh</b>");
  EXPECT_EQ(doc->Area(3).Payload, "teh.gif|teh");
  // The two fallbacks differ on purpose, so that two failed reads do not pass as equal contents.
  EXPECT_EQ(core::ReadFile(clean).value_or(""), cleanBytes.value_or("-")) << "a document without corrections stays as it was";
  EXPECT_FALSE(core::FileExists(site.dir.File("first.bak")));
}

TEST(SpellCheckFiles, ADamagedDocumentIsReportedByNameAndTheOthersGoOn) {
  Site site;
  const std::string good = site.Save("good.cvd", [](DocumentBuilder& b) { b.Text({10, 10, 200, 100}, Rtf("teh end")); });
  const std::string broken = site.dir.File("broken.cvd");
  ASSERT_TRUE(core::WriteFileAtomic(broken, "this is no document at all"));
  const std::string missing = site.dir.File("missing.cvd");
  const std::string last = site.Save("last.cvd", [](DocumentBuilder& b) { b.Text({10, 10, 200, 100}, Rtf("speling")); });
  ChangeEverything check;
  // A file that cannot be decoded and one that does not exist stand between two good ones, so
  // `last` is corrected only if the run continues past both kinds of failure. This run also asks
  // for backups.
  const SpellRunReport report = SpellCheckFiles({good, broken, missing, last}, std::ref(check), {true, {}});
  EXPECT_EQ(report.changed, (std::vector<std::string>{good, last}));
  // Has to be an ASSERT, since the next lines index into the list.
  ASSERT_EQ(report.failed.size(), 2u);
  EXPECT_EQ(report.failed[0].file, broken);
  EXPECT_EQ(report.failed[1].file, missing);
  const std::string message = SpellRunFailureText(report);
  EXPECT_NE(message.find("broken.cvd"), std::string::npos);
  EXPECT_NE(message.find("missing.cvd"), std::string::npos);
  EXPECT_EQ(core::ReadFile(broken).value_or(""), "this is no document at all");
  EXPECT_EQ(PlainOf(*Site::Load(last), 1).substr(0, 8), "spelling");
  EXPECT_TRUE(core::FileExists(site.dir.File("good.bak"))) << "the previous file is kept when asked";
}

// The locked document is too large for the file size limit of the run, the free one is not:
// its write fails whatever the rights of the user running the test.
TEST(SpellCheckFiles, ADocumentThatCannotBeWrittenIsReportedByName) {
  Site site;
  std::string words = "teh";
  while (words.size() < 40000) words += " more words of a long page";
  const std::string locked = site.Save("locked.cvd", [&](DocumentBuilder& b) { b.Text({10, 10, 200, 100}, Rtf(words)); });
  const auto before = core::ReadFile(locked);
  // Together with the check on the free document below, this proves the setup: one file lies above
  // the limit of 20000 bytes and the other well under it. Otherwise the write might fail or
  // succeed for the wrong reason.
  ASSERT_GT(before.value_or("").size(), 20000u);
  for (const bool backup : {false, true}) {
    // Written anew in each round, because the previous round corrected it; without a misspelling
    // it would not appear among the changed files.
    const std::string free = site.Save("free.cvd", [](DocumentBuilder& b) { b.Text({10, 10, 200, 100}, Rtf("teh")); });
    ASSERT_LT(core::ReadFile(free).value_or("").size(), 16000u);
    ChangeEverything check;
    // The lambda confines the limit to the check itself, so it is gone before the asserts and
    // before the next round saves its document.
    const SpellRunReport report = [&] {
      const testing::FileSizeLimit limit(20000);
      return SpellCheckFiles({locked, free}, std::ref(check), {backup, {}});
    }();
    ASSERT_EQ(report.failed.size(), 1u) << backup;
    EXPECT_EQ(report.failed[0].file, locked) << backup;
    EXPECT_EQ(report.changed, std::vector<std::string>{free}) << backup;
  }
  // After two failed attempts the original must still be complete, neither cut short nor half
  // replaced.
  EXPECT_EQ(core::ReadFile(locked).value_or(""), before.value_or("-"));
}

TEST(SpellCheckFiles, StoppingKeepsTheCorrectionsMadeAndLeavesTheRest) {
  Site site;
  const std::string first = site.Save("first.cvd", [](DocumentBuilder& b) {
    b.Text({10, 10, 200, 100}, Rtf("teh one"));
    b.Text({10, 110, 200, 200}, Rtf("teh two"));
  });
  const std::string second = site.Save("second.cvd", [](DocumentBuilder& b) { b.Text({10, 10, 200, 100}, Rtf("teh three")); });
  const auto secondBytes = core::ReadFile(second);
  ChangeEverything check;
  // The run ends after the first of three areas, in the middle of the first document.
  check.stopAfter = 1;
  // Collects the path given to the progress callback, which shows the files the run has started
  // on.
  std::vector<std::string> told;
  const SpellRunReport report =
      SpellCheckFiles({first, second}, std::ref(check), {false, [&](int, int, const std::string& p) { told.push_back(p); }});
  EXPECT_TRUE(report.stopped);
  // Stopping is not cancelling: the document in progress is still written with the correction
  // already made.
  EXPECT_EQ(report.changed, std::vector<std::string>{first});
  EXPECT_EQ(told, std::vector<std::string>{first});
  const auto doc = Site::Load(first);
  EXPECT_EQ(PlainOf(*doc, 1).substr(0, 7), "the one");
  // The second area of the same document was never offered for checking and keeps its misspelling.
  EXPECT_EQ(PlainOf(*doc, 2).substr(0, 7), "teh two");
  EXPECT_EQ(core::ReadFile(second).value_or(""), secondBytes.value_or("-"));
}

}  // namespace
}  // namespace corvina::project
