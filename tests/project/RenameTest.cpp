// Renaming with references: every form of link the rename rewrites or leaves alone, and the
// whole operation over a project, which either completes or changes nothing.

#include <gtest/gtest.h>

#include "core/DocumentFile.h"
#include "core/FileIO.h"
#include "project/Rename.h"
#include "tests/project/SiteFixture.h"
#include "tests/support/CaseName.h"

using namespace corvina;
using namespace corvina::project;

namespace {

// The names are those of documents, while links point at pages: old.cvd to new.cvd therefore has
// to turn old.htm into new.htm.
RenameRequest RenameFile(bool external = false, ExtensionChange ext = ExtensionChange::None) {
  RenameRequest r;
  r.renameFile = true;
  r.oldName = "old.cvd";
  r.newName = "new.cvd";
  r.includeExternal = external;
  r.extension = ext;
  return r;
}
// Leaves the names empty and renames no file, so just the page extension changes. The arguments
// stand in the opposite order to RenameFile.
RenameRequest Extension(ExtensionChange ext, bool external = false) {
  RenameRequest r;
  r.extension = ext;
  r.includeExternal = external;
  return r;
}

struct LinkCase {
  // Written with blanks for reading; the suite passes it through CaseName because GoogleTest
  // accepts only letters, digits and underscores in a test name.
  const char* name;
  RenameRequest request;
  std::string link;
  std::string rewritten;
  // The page on disk whose extension has to change along with the link, or empty if there is none.
  std::string pageToRename;
};

class RewriteLinkTest : public ::testing::TestWithParam<LinkCase> {};

// Checks both results together, since a link rewritten without its page being reported, or the
// reverse, would leave the two apart.
TEST_P(RewriteLinkTest, Rewrites) {
  const LinkCase& c = GetParam();
  const LinkRewrite r = RewriteLink(c.link, c.request);
  EXPECT_EQ(r.text, c.rewritten);
  EXPECT_EQ(r.pageToRename, c.pageToRename);
}

// The file part of a link ends at "|" or "#" and the rest is copied. A name must match as a whole,
// so bold.htm stays. With a rename and an extension change together, old.htm becomes new.html, but
// the page to rename is new.htm, its name after the first step. A page to rename keeps its case,
// as in sub/A.HTM, because it has to be found on disk. External links change their text on
// request, yet never yield a page.
INSTANTIATE_TEST_SUITE_P(
    Forms, RewriteLinkTest,
    ::testing::Values(
        LinkCase{"page in the folder", RenameFile(), "old.htm", "new.htm", ""},
        LinkCase{"page in a sub folder", RenameFile(), "sub/old.htm", "sub/new.htm", ""},
        LinkCase{"windows sub folder", RenameFile(), "sub\\old.htm", "sub\\new.htm", ""},
        LinkCase{"other case", RenameFile(), "OLD.HTM", "new.htm", ""},
        LinkCase{"other fields kept", RenameFile(), "old.htm|onClick|_top", "new.htm|onClick|_top", ""},
        LinkCase{"fragment kept", RenameFile(), "old.htm#part", "new.htm#part", ""},
        LinkCase{"similar name untouched", RenameFile(), "bold.htm", "bold.htm", ""},
        LinkCase{"target untouched", RenameFile(), "#old", "#old", ""},
        LinkCase{"external untouched", RenameFile(), "http://x.org/old.htm", "http://x.org/old.htm", ""},
        LinkCase{"external when asked", RenameFile(true), "http://x.org/old.htm", "http://x.org/new.htm", ""},
        LinkCase{"rename and extension", RenameFile(false, ExtensionChange::HtmToHtml), "old.htm", "new.html",
                 "new.htm"},
        LinkCase{"htm to html", Extension(ExtensionChange::HtmToHtml), "a.htm|ev", "a.html|ev", "a.htm"},
        LinkCase{"htm to html upper case", Extension(ExtensionChange::HtmToHtml), "sub/A.HTM", "sub/A.html",
                 "sub/A.HTM"},
        LinkCase{"htm to html leaves html", Extension(ExtensionChange::HtmToHtml), "a.html", "a.html", ""},
        LinkCase{"htm to html leaves images", Extension(ExtensionChange::HtmToHtml), "a.gif", "a.gif", ""},
        LinkCase{"html to htm", Extension(ExtensionChange::HtmlToHtm), "a.html#x", "a.htm#x", "a.html"},
        LinkCase{"html to htm external untouched", Extension(ExtensionChange::HtmlToHtm), "ftp://h/a.html",
                 "ftp://h/a.html", ""},
        LinkCase{"html to htm external when asked", Extension(ExtensionChange::HtmlToHtm, true), "ftp://h/a.html",
                 "ftp://h/a.htm", ""},
        LinkCase{"external mailto when asked", Extension(ExtensionChange::HtmToHtml, true), "mailto:a@b.htm", "mailto:a@b.html",
                 ""}),
    [](const auto& info) { return corvina::testing::CaseName(info.param.name); });

// Meant for documents that exist and decode, as neither step is checked. Links come in the order
// in which the document stores them, which the tests that index the result rely on.
std::vector<std::string> LinksOf(const std::string& path) {
  auto data = core::DecodeDocument(*core::ReadFile(path));
  std::vector<std::string> links;
  for (const auto& l : data->Contents.Links) links.push_back(l.Text);
  return links;
}

TEST(RenameWithReferences, RenamingADocumentMovesItsPageAndEveryLink) {
  corvina::testing::SiteFixture site;
  RenameRequest r;
  r.renameFile = true;
  r.oldName = "index.cvd";
  r.newName = "home.cvd";
  // The numbers are positions in project.Members: 0 is index.cvd and 1 is about.cvd.
  auto result = RenameWithReferences(site.project, {0, 1}, r);
  ASSERT_TRUE(result) << result.error().Message();
  EXPECT_FALSE(core::FileExists(site.Path("index.cvd")));
  EXPECT_TRUE(core::FileExists(site.Path("home.cvd")));
  EXPECT_FALSE(core::FileExists(site.Path("index.htm")));
  EXPECT_TRUE(core::FileExists(site.Path("home.htm")));
  EXPECT_EQ(LinksOf(site.Path("about.cvd")), (std::vector<std::string>{"home.htm"}));
  EXPECT_EQ(site.project.Members[0].FileName, "home.cvd");
  EXPECT_TRUE(site.project.Changed);
  // The title is read from the file under its new name, which shows that the content moved along.
  EXPECT_EQ(project::DocumentTitle(site.Path("home.cvd")), "Home");
}

// The selection governs whose links are rewritten. about.cvd is member 1 and not selected, so its
// link keeps the old name.
TEST(RenameWithReferences, OnlySelectedDocumentsAreRewritten) {
  corvina::testing::SiteFixture site;
  RenameRequest r;
  r.renameFile = true;
  r.oldName = "index.cvd";
  r.newName = "home.cvd";
  ASSERT_TRUE(RenameWithReferences(site.project, {0}, r));
  EXPECT_EQ(LinksOf(site.Path("about.cvd")), (std::vector<std::string>{"index.htm"}));
}

TEST(RenameWithReferences, PageExtensionChangesPagesAndLinks) {
  corvina::testing::SiteFixture site;
  // The page of about.cvd has not been generated in this fixture. A page that is absent is no
  // error: there is nothing to rename, and the links to it change all the same.
  ASSERT_TRUE(RenameWithReferences(site.project, {0, 1}, Extension(ExtensionChange::HtmToHtml)));
  EXPECT_TRUE(core::FileExists(site.Path("index.html")));
  EXPECT_FALSE(core::FileExists(site.Path("index.htm")));
  EXPECT_EQ(LinksOf(site.Path("about.cvd")), (std::vector<std::string>{"index.html"}));
  const auto indexLinks = LinksOf(site.Path("index.cvd"));
  EXPECT_EQ(indexLinks[0], "about.html");
  EXPECT_EQ(indexLinks[3], "http://example.com/|");
  // Rewritten although no such page exists, as the form of the link decides and not the disk.
  EXPECT_EQ(indexLinks[4], "gone.html");
  // The way back starts from the result of the first change, so it also shows that pages and links
  // were left matching each other.
  ASSERT_TRUE(RenameWithReferences(site.project, {0, 1}, Extension(ExtensionChange::HtmlToHtm)));
  EXPECT_TRUE(core::FileExists(site.Path("index.htm")));
  EXPECT_EQ(LinksOf(site.Path("about.cvd")), (std::vector<std::string>{"index.htm"}));
}

// The unreadable document is last in the selection, after two that can be rewritten. A rename that
// saved each document as it went would already have changed those two.
TEST(RenameWithReferences, AnUnreadableDocumentChangesNothingAndIsNamed) {
  corvina::testing::SiteFixture site;
  (void)core::WriteFileAtomic(site.Path("broken.cvd"), "garbage");
  site.project.Members.push_back({"broken.cvd", ""});
  // The bytes are kept, not just the links, so that a document saved again with the same links
  // would be noticed as well.
  const std::string aboutBefore = *core::ReadFile(site.Path("about.cvd"));
  RenameRequest r;
  r.renameFile = true;
  r.oldName = "index.cvd";
  r.newName = "home.cvd";
  auto result = RenameWithReferences(site.project, {0, 1, 2}, r);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().file, site.Path("broken.cvd"));
  EXPECT_TRUE(core::FileExists(site.Path("index.cvd")));
  EXPECT_TRUE(core::FileExists(site.Path("index.htm")));
  EXPECT_FALSE(core::FileExists(site.Path("home.cvd")));
  EXPECT_EQ(*core::ReadFile(site.Path("about.cvd")), aboutBefore);
  EXPECT_EQ(site.project.Members[0].FileName, "index.cvd");
}

// The error names whichever file stands in the way: the existing target in the first call, the
// missing source in the second. The title shows that about.cvd was not overwritten.
TEST(RenameWithReferences, RefusesToReplaceAnExistingFile) {
  corvina::testing::SiteFixture site;
  RenameRequest r;
  r.renameFile = true;
  r.oldName = "index.cvd";
  r.newName = "about.cvd";
  auto result = RenameWithReferences(site.project, {0, 1}, r);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().file, site.Path("about.cvd"));
  EXPECT_EQ(project::DocumentTitle(site.Path("about.cvd")), "About");
  r.oldName = "none.cvd";
  r.newName = "x.cvd";
  auto missing = RenameWithReferences(site.project, {0}, r);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().file, site.Path("none.cvd"));
}

// The link starts with 10 + 240 = 250 characters. The new page name has 40 characters instead of
// 9, which makes 281, more than fits. The selected documents before it must stay unchanged too.
TEST(RenameWithReferences, ALinkGrownPastItsCapacityChangesNothing) {
  corvina::testing::SiteFixture site;
  // A link that the new name would make longer than a link record holds.
  site.SaveDocument("long.cvd", "Long", [](corvina::testing::DocumentBuilder& b, core::Document&) {
    const int t = b.Add(core::KindText, core::SubCustomHTML, {10, 10, 100, 100}, "abcdef");
    b.Link(t, 0, 2, "index.htm|" + std::string(240, 'e'));
  });
  site.project.Members.push_back({"long.cvd", "Long"});
  RenameRequest r;
  r.renameFile = true;
  r.oldName = "index.cvd";
  r.newName = "a-much-longer-name-for-the-home-page.cvd";
  auto result = RenameWithReferences(site.project, {0, 1, 2}, r);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().file, site.Path("long.cvd"));
  EXPECT_TRUE(core::FileExists(site.Path("index.cvd")));
  EXPECT_EQ(LinksOf(site.Path("about.cvd")), (std::vector<std::string>{"index.htm"}));
}

}  // namespace
