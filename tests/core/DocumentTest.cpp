/*
 * Exercises a Document through its editing calls and checks the resulting areas, links, paragraph
 * records, page data and observer events. Each test builds its own Document, directly or with
 * DocumentBuilder, and then reads the state back through the accessors. Areas, links and paragraph
 * records are numbered from 1, while used fonts are indexed from 0. A scripted prompter stands in
 * for the user where naming a target may raise a message.
 */
#include "core/Document.h"

#include <gtest/gtest.h>

#include "core/ScriptedPrompter.h"
#include "tests/support/DocumentBuilder.h"

using namespace corvina::core;
using corvina::testing::DocumentBuilder;

namespace {

// Records the observer calls as short words, in order.
class EventLog : public DocumentObserver {
 public:
  std::vector<std::string> events;
  void DocumentReset() override { events.push_back("reset"); }
  void DocumentLoaded() override { events.push_back("loaded"); }
  void AreaAdded(int n) override { events.push_back("add " + std::to_string(n)); }
  void AreaRemoved(int n) override { events.push_back("remove " + std::to_string(n)); }
  // The second argument is dropped, so tests can tell which area changed but not what kind of
  // change it was.
  void AreaChanged(int n, unsigned) override { events.push_back("change " + std::to_string(n)); }
  // Compares whole strings, so "change 2" does not match "change 20". It ignores order and
  // repeats.
  bool Has(const std::string& e) const { return std::find(events.begin(), events.end(), e) != events.end(); }
};

}  // namespace



// One row of the creation table: the kind and subkind to create, then the KindFlag1 value expected
// and whether the area should own a character format table.
struct CreateCase {
  const char* name;
  uint8_t kind, subKind;
  uint8_t flag1;
  bool formatTable;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case name in failure
// messages instead of the raw bytes of the struct.
inline void PrintTo(const CreateCase& c, std::ostream* os) { *os << c.name; }


class AreaCreation : public ::testing::TestWithParam<CreateCase> {};

TEST_P(AreaCreation, NewAreaTakesTheCreationDefaults) {
  const auto& c = GetParam();
  Document doc;
  // Must come before AddArea, because the area picks up the page colour when it is created. An
  // unusual value shows that the colour was really taken over.
  doc.SetBackgroundColor(0x123456);
  auto n = doc.AddArea({10, 20, 110, 70}, c.kind, c.subKind);
  // Stops the test here on a refusal, since the next line dereferences the result.
  ASSERT_TRUE(n);
  const area& a = doc.Area(*n);
  EXPECT_EQ(a.Bounds(), (Rect{10, 20, 110, 70}));
  EXPECT_EQ(a.BackColor, 0x123456u) << "a new area takes the page colour";
  EXPECT_EQ(a.Kind, c.kind);
  EXPECT_EQ(a.SubKind, c.subKind);
  EXPECT_TRUE(a.Payload.empty());
  EXPECT_EQ(a.KindFlag1, c.flag1);
  EXPECT_EQ(a.KindFlag2, 0);
  EXPECT_EQ(a.EditLock, kReal48One);
  EXPECT_EQ(a.Effects, kReal48One);
  EXPECT_EQ(doc.Runtime(*n).CharFormats.has_value(), c.formatTable);
  EXPECT_TRUE(doc.Runtime(*n).FormatStale);
  EXPECT_TRUE(doc.DocumentChanged());
}

// Custom HTML is a text kind but expects no format table, unlike the other text rows. It shares a
// KindFlag1 of 1 with the rule. The row names become test name suffixes, where GoogleTest accepts
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, AreaCreation,
    ::testing::Values(CreateCase{"text", KindText, SubFormatted, 0, true},
                      CreateCase{"bulleted", KindText, SubBulleted, 0, true},
                      CreateCase{"numbered", KindText, SubNumbered, 0, true},
                      CreateCase{"custom_html", KindText, SubCustomHTML, 1, false},
                      CreateCase{"image", KindImage, 0, 0, false}, CreateCase{"rule", KindRule, 0, 1, false},
                      CreateCase{"embed", KindEmbed, 0, 0, false},
                      CreateCase{"radio", KindForm, FormRadio, 0, false},
                      CreateCase{"target", KindTarget, 0, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Deleting area 2 must also drop its link and paragraph record, then shift what belonged to area
// 3. Link 3 becomes link 2 and points at area 2, and the second paragraph record becomes the
// first.
TEST(Document, DeletingRenumbersLaterAreasWithTheirLinksAndParagraphs) {
  Document doc;
  DocumentBuilder b(doc);
  b.Text({10, 20, 100, 100});
  b.Text({110, 20, 200, 100});
  b.Text({210, 20, 300, 100});
  b.Link(1, 0, 4, "one.htm");
  b.Link(2, 0, 4, "two.htm");
  b.Link(3, 2, 6, "three.htm");
  b.Para(2, 0, 10, NumLowerRoman);
  b.Para(3, 0, 10, NumUpperAlpha);
  EventLog log;
  // Registered after the areas are built, so the log holds events from the deletion only.
  doc.AddObserver(&log);
  doc.DeleteArea(2);
  EXPECT_EQ(doc.AreaCount(), 2);
  EXPECT_EQ(doc.Area(2).Left, 210) << "area 3 became area 2";
  ASSERT_EQ(doc.LinkCount(), 2);
  EXPECT_EQ(doc.Link(1).Text, "one.htm");
  EXPECT_EQ(doc.Link(2).Text, "three.htm");
  EXPECT_EQ(doc.Link(2).Area, 2);
  ASSERT_EQ(doc.ParaInfoCount(), 1);
  EXPECT_EQ(doc.ParaInfo(1).Area, 2);
  EXPECT_EQ(doc.ParaInfo(1).Style, NumUpperAlpha);
  EXPECT_TRUE(log.Has("remove 2"));
  // Slot 3 now lies past AreaCount. It is read on purpose to see that the old contents did not
  // stay behind.
  EXPECT_EQ(doc.Area(3).Kind, KindText) << "the vacated slot is cleared";
  EXPECT_TRUE(doc.Area(3).Payload.empty());
}


TEST(Document, FullTablesRefuseAndChangeNothing) {
  Document doc;
  // Each rule is one unit high and starts one unit below the previous one, so no two rectangles
  // are equal.
  for (int i = 0; i < MaxAreas; ++i) ASSERT_TRUE(doc.AddArea({10, 20 + i, 20, 21 + i}, KindRule, 0));
  auto refused = doc.AddArea({10, 500, 20, 510}, KindRule, 0);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().code, ErrorCode::Capacity);
  EXPECT_FALSE(refused.error().detail.empty());
  EXPECT_EQ(doc.AreaCount(), MaxAreas);

  // The same link is added over and over to area 1. Duplicates are accepted, so only the capacity
  // ends the run.
  for (int i = 0; i < MaxLinks; ++i) ASSERT_TRUE(doc.AddLink(1, 0, 0, "u", "", "", 0, 0));
  EXPECT_FALSE(doc.AddLink(1, 0, 0, "u", "", "", 0, 0));
  EXPECT_EQ(doc.LinkCount(), MaxLinks);

  for (int i = 0; i < MaxParaInfo; ++i) ASSERT_TRUE(doc.AppendParaInfo({1, 0, 1, NumArabic}));
  EXPECT_FALSE(doc.AppendParaInfo({1, 0, 1, NumArabic}));
  EXPECT_EQ(doc.ParaInfoCount(), MaxParaInfo);
}

// A target named while the link table was full used to take the new name in its payload and
// only then refuse for want of a link record.
TEST(Document, TargetNameWithAFullLinkTableChangesNothing) {
  Document doc;
  ScriptedPrompter prompter;
  const int target = *doc.AddArea({10, 20, 200, 40}, KindTarget, 0);
  const int other = *doc.AddArea({10, 60, 200, 80}, KindTarget, 0);
  // Named before the table fills up, so this target already owns a link record when the rename at
  // the end needs one.
  ASSERT_TRUE(doc.SetTargetName(other, "kept", prompter).ok());
  const std::string before = doc.Area(target).Payload;
  // The filler links hang on an image, so the first target still has no record of its own when it
  // is named.
  const int image = *doc.AddArea({10, 100, 200, 140}, KindImage, 0);
  while (doc.LinkCount() < MaxLinks) ASSERT_TRUE(doc.AddLink(image, 0, 0, "u", "", "", 0, 0));
  const auto refused = doc.SetTargetName(target, "top", prompter);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().code, ErrorCode::Capacity);
  EXPECT_EQ(doc.Area(target).Payload, before) << "the payload keeps its old name";
  EXPECT_EQ(doc.LinkCount(), MaxLinks);
  // An area that has its record already is renamed in place, full table or not.
  ASSERT_TRUE(doc.SetTargetName(other, "renamed", prompter).ok());
  EXPECT_EQ(doc.Area(other).Payload, "#RENAMED");
}

// The title gets 79 characters less the length of the path. With a 20-character path that is 59,
// so 100 letters are cut to 56 plus three dots. Title, separator and path then make 59 + 1 + 20 =
// 80.
TEST(Document, TitleRuleLeavesRoomForTheBackgroundPath) {
  Document doc;
  doc.SetBackgroundImage(std::string(20, 'b'));
  doc.SetTitle(std::string(100, 't'));
  EXPECT_EQ(doc.Page().Title, std::string(56, 't') + "...");
  EXPECT_LE(doc.TitleString().size(), 80u);
  EXPECT_EQ(doc.TitleString(), std::string(56, 't') + "...|" + std::string(20, 'b'));
  // Exactly at the limit, so the title stays whole and gains no dots.
  doc.SetTitle(std::string(59, 'x'));
  EXPECT_EQ(doc.Page().Title, std::string(59, 'x')) << "79 - 20 characters fit";
}

TEST(Document, MetaInformationPacksIntoThePageRecord) {
  Document doc;
  doc.SetMeta({"Ann", "web, pages", "robots=none", "30", "next.htm", "About us"});
  // The refresh time is padded to three digits and the address follows it without a separator. The
  // fixed width is what lets Meta split "030next.htm" again.
  EXPECT_EQ(doc.PageRecord().Payload, "Ann|web, pages|robots=none|030next.htm|About us");
  EXPECT_EQ(doc.PageRecord().Kind, KindPageRecord);
  MetaInfo m = doc.Meta();
  EXPECT_EQ(m.RefreshSeconds, "030");
  EXPECT_EQ(m.RefreshUrl, "next.htm");
  doc.SetMeta({"", "", "", "abc", "", ""});
  EXPECT_EQ(doc.Meta().RefreshSeconds, "999") << "not a number";
  doc.SetMeta({"", "", "", "1000", "", ""});
  EXPECT_EQ(doc.Meta().RefreshSeconds, "999") << "above 999";
  // Works on a copy of the page record, which takes effect only through SetPageRecord.
  area empty = doc.PageRecord();
  empty.Payload.clear();
  doc.SetPageRecord(empty);
  EXPECT_EQ(doc.Meta().RefreshSeconds, "999") << "an empty refresh time shows as 999";
}

// SetErrorControl reports whether the switch was accepted. It refuses while Level 2 is disabled
// and accepts again once Level 2 is back.
TEST(Document, GenerationSwitchesExcludeEachOther) {
  Document doc;
  EXPECT_TRUE(doc.SetErrorControl(true));
  doc.SetDisableLevel2(true);
  EXPECT_FALSE(doc.ErrorControl()) << "disabling Level 2 clears error control";
  EXPECT_FALSE(doc.SetErrorControl(true));
  doc.SetDisableLevel2(false);
  EXPECT_TRUE(doc.SetErrorControl(true));
}

TEST(Document, TargetNamesAreUpperCaseAndUnique) {
  Document doc;
  DocumentBuilder b(doc);
  ScriptedPrompter prompter;
  int t1 = b.Target({10, 20, 50, 40}, "");
  int t2 = b.Target({60, 20, 100, 40}, "");
  ASSERT_TRUE(doc.SetTargetName(t1, "top", prompter));
  EXPECT_EQ(doc.Area(t1).Payload, "#TOP");
  // A free name is accepted without a message. The prompter is used only for the clash below.
  EXPECT_TRUE(prompter.Requests().empty());
  ASSERT_TRUE(doc.SetTargetName(t2, "top", prompter));
  // The second "top" still succeeds, with a 2 appended to keep the names apart.
  EXPECT_EQ(doc.Area(t2).Payload, "#TOP2");
  ASSERT_EQ(prompter.Requests().size(), 1u);
  EXPECT_EQ(prompter.Requests()[0].text, "Target by that name already exists.");
  ASSERT_EQ(doc.LinkCount(), 2) << "each target owns one name record";
  // A leading # in the input is not doubled: "#Start" is stored as "#START".
  ASSERT_TRUE(doc.SetTargetName(t1, "#Start", prompter));
  EXPECT_EQ(doc.LinkCount(), 2) << "renaming updates the target's own record";
  EXPECT_EQ(doc.Link(1).Text, "#START");
}

// FindLink returns the link number, or 0 for none. In text the range 5 to 10 covers positions 6 to
// 10. The image link has the empty range 0 to 0, which could match no position, yet it is found at
// 0 and at 99.
TEST(Document, FindLinkUsesTheRangeForTextAndTheWholeAreaOtherwise) {
  Document doc;
  DocumentBuilder b(doc);
  int text = b.Text({10, 20, 100, 100});
  int image = b.Image({110, 20, 200, 100}, "a.gif");
  b.Link(text, 5, 10, "a.htm");
  b.Link(image, 0, 0, "b.htm");
  EXPECT_EQ(doc.FindLink(text, 5), 0) << "start < position";
  EXPECT_EQ(doc.FindLink(text, 6), 1);
  EXPECT_EQ(doc.FindLink(text, 10), 1) << "position <= end";
  EXPECT_EQ(doc.FindLink(text, 11), 0);
  EXPECT_EQ(doc.FindLink(image, 0), 2);
  EXPECT_EQ(doc.FindLink(image, 99), 2);
}

TEST(Document, UndoRestoresRectanglesOrColoursOnce) {
  Document doc;
  DocumentBuilder b(doc);
  int n = b.Text({10, 20, 100, 100});
  // The snapshot has to be taken before the move, because Undo puts back the rectangles stored
  // here.
  doc.TakeUndoRects("Undo Move");
  doc.SetAreaRect(n, {50, 60, 140, 140});
  EXPECT_TRUE(doc.CanUndo());
  EXPECT_EQ(doc.UndoCaption(), "Undo Move");
  // Cleared so that the later DocumentChanged check proves that Undo itself marks the document as
  // changed.
  doc.ClearChanged();
  doc.Undo();
  EXPECT_EQ(doc.Area(n).Bounds(), (Rect{10, 20, 100, 100}));
  EXPECT_EQ(doc.UndoCaption(), "[Nothing to Undo]");
  EXPECT_TRUE(doc.DocumentChanged());
  doc.Undo();  // nothing left: no effect
  EXPECT_EQ(doc.Area(n).Bounds(), (Rect{10, 20, 100, 100}));

  // A colour snapshot covers the page and its areas together, so the single Undo below takes back
  // both changes.
  doc.TakeUndoColors("Undo Document Background Color Change");
  doc.SetBackgroundColor(0x00FF00);
  doc.ModifyArea(n, [](area& a) { a.BackColor = 0xFF; }, ChangeColor);
  doc.Undo();
  EXPECT_EQ(doc.Page().BackgroundColor, 0xC0C0C0u);
  EXPECT_EQ(doc.Area(n).BackColor, 0xC0C0C0u);
}

TEST(Document, ObserversHearOfEveryStructuralChange) {
  Document doc;
  EventLog log;
  doc.AddObserver(&log);
  DocumentBuilder b(doc);
  b.Text({10, 20, 100, 100});
  b.Rule({10, 120, 100, 130});
  // The rule is resized while it is still area 2. After the deletion below it would be area 1.
  doc.SetAreaRect(2, {10, 140, 100, 150});
  doc.DeleteArea(1);
  doc.ResetDocument();
  EXPECT_TRUE(log.Has("add 1"));
  EXPECT_TRUE(log.Has("add 2"));
  EXPECT_TRUE(log.Has("change 2"));
  EXPECT_TRUE(log.Has("remove 1"));
  EXPECT_TRUE(log.Has("reset"));
  doc.RemoveObserver(&log);
  // Emptied after the observer is removed, so any entry found later would have to come from the
  // new area.
  log.events.clear();
  b.Text({10, 20, 100, 100});
  EXPECT_TRUE(log.events.empty());
}


// Looking up an unknown name adds it and returns its new index, so a lookup can grow the table.
TEST(Document, UsedFontTableLooksUpWithAHint) {
  Document doc;
  EXPECT_EQ(doc.UsedFontIndex("Times New Roman"), 0);
  EXPECT_EQ(doc.UsedFontIndex("Arial"), 1);
  EXPECT_EQ(doc.UsedFontIndex("Arial", 1), 1);
  // Only indexes 0 and 1 are filled at this point, so hint 7 lies past the end.
  EXPECT_EQ(doc.UsedFontIndex("Arial", 7), 1) << "a bad hint falls back to a search";
  // Starts at 2 because two fonts are already stored, which fills the table exactly to
  // MaxUsedFonts.
  for (int i = 2; i < MaxUsedFonts; ++i) doc.UsedFontIndex("Font" + std::to_string(i));
  EXPECT_EQ(doc.UsedFonts().size(), static_cast<size_t>(MaxUsedFonts));
  // The 0 returned here is also the index of "Times New Roman", so a caller cannot tell a full
  // table from a match on that font.
  EXPECT_EQ(doc.UsedFontIndex("One Too Many"), 0) << "a full table gives the default font";
  EXPECT_EQ(doc.UsedFonts().size(), static_cast<size_t>(MaxUsedFonts));
}
