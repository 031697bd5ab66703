// The structure of a project read from its documents, and the unused- and missing-files
// reports built from it.

#include <gtest/gtest.h>

#include "core/FileIO.h"
#include "project/Structure.h"
#include "tests/project/SiteFixture.h"

using namespace corvina;
using namespace corvina::project;

namespace {

// The tests write a small site into a temporary folder, build the tree of its project from the
// files there and compare the node texts and icons with the expected ones. The tree is flattened
// into text and icon pairs so that a whole site fits in one list. The reports on unused and
// missing files start from the same structure, so members and files have to be in place before it
// is built. Smaller tables cover the helpers that read sizes, URLs and file names.
struct Shown {
  std::string text;
  int icon;
  bool operator==(const Shown&) const = default;
};
// Lets the test framework print readable nodes when two lists differ.
std::ostream& operator<<(std::ostream& os, const Shown& s) { return os << "{\"" << s.text << "\", " << s.icon << "}"; }

// Lists a node's descendants depth first, each parent directly before its children. The node
// itself is left out and the depth is lost, so the root's text and the number of documents are
// checked separately.
std::vector<Shown> Flatten(const StructureNode& node) {
  std::vector<Shown> out;
  for (const auto& child : node.Children) {
    out.push_back({child.Text, child.Icon});
    for (const auto& s : Flatten(child)) out.push_back(s);
  }
  return out;
}

TEST(Structure, TreeOfTheSmallSite) {
  corvina::testing::SiteFixture site;
  const Structure s = BuildStructure(site.project);
  EXPECT_EQ(s.Root.Text, "  Test Site");
  // Within a document the background or the form comes first, then the links, then pictures and
  // embedded objects. "#top" is found although the target is written "#TOP", so the case of a
  // target name does not matter.
  const std::vector<Shown> expected = {
      {"  Home ( index.htm )   [ index.cvd ]  : 2000 bytes.", IconDocumentPresent},
      {"  Background Image [ back.gif ] : 300 bytes.", IconImagePresent},
      {"  about.htm", IconLinkMissing},  // about.cvd has no page yet
      {"  #top", IconLinkFound},
      {"  #nowhere", IconLinkMissing},
      {"  http://example.com/", IconLinkFound},
      {"  gone.htm", IconLinkMissing},
      {"  Logo   [ logo.gif ] : 1000 bytes.", IconImagePresent},
      {"     [ missing.gif ] : 0 bytes.", IconImageMissing},
      {"  About ( NO HTML GENERATED )   [ about.cvd ] ", IconDocumentPresent},
      {"  Form : POST [mailto:me@example.com]", IconForm},
      {"  who=anon", IconEntry},
      {"  agree=yes", IconCheck},
      {"  index.htm", IconLinkFound},
      {"  Embedded Object [clip.wav] : 5000 bytes.", IconEmbedPresent},
  };
  EXPECT_EQ(Flatten(s.Root), expected);
  // Only referenced files that exist count: the missing picture adds 0, and the orphan and the
  // backup are left out.
  EXPECT_EQ(s.TotalSize, 2000 + 300 + 1000 + 5000);
  ASSERT_EQ(s.Root.Children.size(), 2u);
  // A page weighs its HTML plus what it loads: 2000 + 300 + 1000 = 3300. The second page has not
  // been generated, so only its sound of 5000 bytes counts.
  EXPECT_EQ(PageSize(s.Root.Children[0]), 3300);
  EXPECT_EQ(PageSize(s.Root.Children[1]), 5000);
}

TEST(Structure, UnreadableOrMissingDocumentsGetOnlyTheirNode) {
  corvina::testing::SiteFixture site;
  (void)core::WriteFileAtomic(site.Path("broken.cvd"), "not a document at all");
  // Covers both ways a document can fail: a file that does not exist and one that cannot be
  // decoded.
  site.project.Members = {{"gone.cvd", ""}, {"broken.cvd", ""}};
  const Structure s = BuildStructure(site.project);
  ASSERT_EQ(s.Root.Children.size(), 2u);
  EXPECT_EQ(s.Root.Children[0].Text, "  * file not available * ( NO HTML GENERATED )   [ gone.cvd ] ");
  for (const auto& doc : s.Root.Children) {
    EXPECT_EQ(doc.Icon, IconDocumentMissing) << doc.Text;
    EXPECT_TRUE(doc.Children.empty()) << doc.Text;
  }
}

TEST(Structure, PathsInSubFoldersAreShownRelativeToTheProjectFolder) {
  corvina::testing::SiteFixture site;
  // The folder must exist before the picture is written, because opening a file stream does not
  // create folders.
  std::filesystem::create_directories(site.Path("img"));
  site.WriteBytes("img/a.gif", 7);
  site.SaveDocument("sub.cvd", "Sub", [&](corvina::testing::DocumentBuilder& b, core::Document&) {
    b.Image({10, 10, 50, 50}, "img/a.gif|A");
    // Refers to a file of the project folder by its absolute path.
    b.Image({10, 60, 50, 90}, site.Path("logo.gif") + "|Absolute");
  });
  site.project.Members = {{"sub.cvd", "Sub"}};
  const auto shown = Flatten(BuildStructure(site.project).Root);
  // The first entry is the document itself, so its pictures start at index 1.
  ASSERT_EQ(shown.size(), 3u);
  // A file in a subfolder keeps its path with "./" in front, while the absolute path to a file
  // directly in the project folder is cut down to the bare name.
  EXPECT_EQ(shown[1], (Shown{"  A   [ ./img/a.gif ] : 7 bytes.", IconImagePresent}));
  EXPECT_EQ(shown[2], (Shown{"  Absolute   [ logo.gif ] : 1000 bytes.", IconImagePresent}));
}

TEST(Structure, LinksWithFragmentsFindTheirFile) {
  corvina::testing::SiteFixture site;
  site.SaveDocument("frag.cvd", "Frag", [](corvina::testing::DocumentBuilder& b, core::Document&) {
    const int t = b.Add(core::KindText, core::SubCustomHTML, {10, 10, 100, 100}, "abcdef");
    // The part from "#" on has to be dropped before looking for the file, since no file is called
    // "index.htm#part".
    b.Link(t, 0, 2, "index.htm#part");
    b.Link(t, 2, 4, "#TOP");
    b.Link(t, 4, 6, "mailto:me@example.com");
  });
  site.project.Members = {{"frag.cvd", "Frag"}};
  const auto shown = Flatten(BuildStructure(site.project).Root);
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[1].icon, IconLinkFound) << "the page exists";
  EXPECT_EQ(shown[2].icon, IconLinkMissing) << "no target on this page";
  EXPECT_EQ(shown[3].icon, IconLinkFound) << "external";
}

TEST(StructureSizes, NodeTextSizeAndDownloadTimes) {
  struct Case {
    const char* text;
    int64_t size;
  } cases[] = {
      {"  Logo   [ logo.gif ] : 1000 bytes.", 1000},
      {"  Home ( index.htm )   [ index.cvd ]  : 2000 bytes.", 2000},
      {"  Embedded Object [clip.wav] : 5000 bytes.", 5000},
      {"  about.htm", 0},
      {"  Form : POST [x]", 0},
      {"  About ( NO HTML GENERATED )   [ about.cvd ] ", 0},
  };
  // The size is read back from the label itself. A label without a byte count gives 0, even when
  // it contains a colon as the form does.
  for (const auto& c : cases) EXPECT_EQ(NodeTextSize(c.text), c.size) << c.text;

  // The first column fits 1638 bytes a second: 98280 / 1638 = 60.0, and 200000 / 1638 = 122.1,
  // shown as 2 min 2.1 secs. Minutes appear from 60.0 seconds on, so 57.5 is still written in
  // seconds alone.
  struct Time {
    int64_t bytes;
    const char* at144;
    const char* at288;
  } times[] = {
      {75000, "45.8 secs.", "21.6 secs."},
      {200000, "2 min 2.1 secs.", "57.5 secs."},
      {0, "0.0 secs.", "0.0 secs."},
      {98280, "1 min 0.0 secs.", "28.2 secs."},
  };
  for (const auto& t : times) {
    EXPECT_EQ(FormatDownloadTime(DownloadSeconds144(t.bytes)), t.at144) << t.bytes;
    EXPECT_EQ(FormatDownloadTime(DownloadSeconds288(t.bytes)), t.at288) << t.bytes;
  }
}

TEST(StructureUrls, ExternalSchemes) {
  struct Case {
    const char* url;
    bool external;
  } cases[] = {
      {"http://a", true},      {"HTTPS://a", true}, {" ftp://a", true},        {"mailto:x@y", true},
      {"javascript:go()", true}, {"telnet:h", true}, {"gopher:h", true},       {"news:g", true},
      {"wais:w", true},        {"file:/x", true},   {"prospero:p", true},      {"pnm://m", true},
      {"page.htm", false},     {"#top", false},     {"httpdocs/a.htm", false}, {"", false},
  };
  // Case and a leading blank are ignored, and a scheme does not need slashes after its colon.
  // "httpdocs/a.htm" guards against comparing only the first letters: it begins like a scheme but
  // is a local path.
  for (const auto& c : cases) EXPECT_EQ(IsExternalUrl(c.url), c.external) << c.url;
}

TEST(UnusedFiles, OrphanAndOptions) {
  corvina::testing::SiteFixture site;
  const Structure s = BuildStructure(site.project);
  struct Case {
    const char* name;
    // The first flag leaves backup files out of the list; with it off, index.bak shows up beside
    // the orphan. By default backups are left out.
    UnusedOptions options;
    std::vector<std::string> unused;
  } cases[] = {
      {"defaults", {}, {"orphan.gif"}},
      {"backups listed", {false, false}, {"index.bak", "orphan.gif"}},
  };
  // Saved after the structure was built but before the folder is searched, so the project file is
  // really there to be found and passed over.
  ASSERT_TRUE(project::SaveProjectFile(site.project)) << "the project file in its folder is not unused";
  for (const auto& c : cases) EXPECT_EQ(FindUnusedFiles(site.project, s, c.options).Unused, c.unused) << c.name;

  const UnusedReport report = FindUnusedFiles(site.project, s, {});
  const std::string rule(54, '_');
  EXPECT_EQ(report.Text, rule + "\n    Unused files in project directory  [" + site.project.Folder + "]\n" + rule +
                             "\n\n  orphan.gif\n" + rule + "\n     1 unused file(s).\n");
}

TEST(UnusedFiles, UnlinkedMemberPagesCountOnlyWhenAsked) {
  corvina::testing::SiteFixture site;
  // An empty document that no other page links to; its page written below is therefore a member's
  // output without any reference.
  site.SaveDocument("lonely.cvd", "Lonely", [](auto&, auto&) {});
  site.WriteBytes("lonely.htm", 5);
  site.WriteBytes("orphan.gif", 0);
  (void)core::RemoveFile(site.Path("orphan.gif"));
  // The member has to be added before the structure is built, as the report works from both.
  site.project.Members.push_back({"lonely.cvd", "Lonely"});
  const Structure s = BuildStructure(site.project);
  // With the second flag off, the unlinked page of a member counts as unused; with it on, as in
  // the next call, it is excused and the report shrinks to a single sentence.
  EXPECT_EQ(FindUnusedFiles(site.project, s, {true, false}).Unused, (std::vector<std::string>{"lonely.htm"}));
  const UnusedReport none = FindUnusedFiles(site.project, s, {true, true});
  EXPECT_TRUE(none.Unused.empty());
  EXPECT_EQ(none.Text, "No unused files in project directory.\n");
}

TEST(MissingFiles, EntriesByOptions) {
  corvina::testing::SiteFixture site;
  const Structure s = BuildStructure(site.project);
  struct Case {
    const char* name;
    // The first flag adds external links, the second adds a hint for each page that could be
    // generated from a member. That is why about.htm can appear twice, once as a broken link and
    // once as a hint.
    MissingOptions options;
    std::vector<std::string> entries;
  } cases[] = {
      {"defaults",
       {true, true},
       {"about.htm", "#nowhere", "http://example.com/", "gone.htm", "missing.gif",
        "about.htm  ** generate from about.cvd **"}},
      {"files only", {false, false}, {"about.htm", "#nowhere", "gone.htm", "missing.gif"}},
      {"no html lookup", {true, false}, {"about.htm", "#nowhere", "http://example.com/", "gone.htm", "missing.gif"}},
  };
  for (const auto& c : cases) {
    const MissingReport r = FindMissingFiles(s, c.options);
    EXPECT_EQ(r.Entries, c.entries) << c.name;
    // The count stays 4 whatever the options, because external links and hints are not missing
    // files: about.htm, #nowhere, gone.htm and missing.gif.
    EXPECT_EQ(r.MissingFiles, 4) << c.name;
  }
  const std::string rule(54, '_');
  EXPECT_EQ(FindMissingFiles(s, {false, false}).Text,
            rule + "\n    Missing files in project.\n" + rule + "\n\nabout.htm\n#nowhere\ngone.htm\nmissing.gif\n" + rule +
                "\n     4 missing file(s) \n");
  EXPECT_NE(FindMissingFiles(s, {}).Text.find("    Missing files or external links in project.\n"), std::string::npos);
  // The report's last line counts entries, not missing files: 4 missing, 1 external link and 1
  // hint make 6.
  EXPECT_NE(FindMissingFiles(s, {}).Text.find("     6 missing file(s) , or external references.\n"), std::string::npos);
}

TEST(MissingFiles, NothingMissing) {
  corvina::testing::SiteFixture site;
  // A project without members has nothing to refer to, so even the default options, which list
  // external links, give the short sentence.
  site.project.Members = {};
  EXPECT_EQ(FindMissingFiles(BuildStructure(site.project), {}).Text,
            "No files missing from project and no external references.\n");
}

TEST(NodeTargetOf, OpensTheFileANodeNamesByItsKind) {
  corvina::testing::SiteFixture site;
  struct Case {
    const char* name;
    std::string text;
    int icon;
    NodeOpening how;
    std::string file;  // in the project folder
  };
  // The file name is taken from the label, in brackets or as the link itself, and the icon decides
  // how it opens. A missing icon opens nothing, and neither does a bracket left open, although
  // logo.gif exists. A link to a place in a page loses its fragment.
  const Case cases[] = {
      {"document", "  Home ( index.htm )   [ index.cvd ]  : 2000 bytes.", IconDocumentPresent, NodeOpening::Document,
       "index.cvd"},
      {"image", "  Logo   [ logo.gif ] : 1000 bytes.", IconImagePresent, NodeOpening::Animation, "logo.gif"},
      {"background", "  Background Image [ back.gif ] : 300 bytes.", IconImagePresent, NodeOpening::Animation, "back.gif"},
      {"embedded object", "  Embedded Object [clip.wav] : 5000 bytes.", IconEmbedPresent, NodeOpening::Media, "clip.wav"},
      {"missing image", "  x   [ missing.gif ] : 0 bytes.", IconImageMissing, NodeOpening::Nothing, ""},
      {"link to a page", "  index.htm", IconLinkFound, NodeOpening::Page, "index.htm"},
      {"link to a place in a page", "  index.htm#top", IconLinkFound, NodeOpening::Page, "index.htm"},
      {"link to a page not generated", "  about.htm", IconLinkMissing, NodeOpening::Nothing, ""},
      {"link within the page", "  #top", IconLinkFound, NodeOpening::Nothing, ""},
      {"external link", "  http://example.com/", IconLinkFound, NodeOpening::Nothing, ""},
      {"root", "  Test Site", IconRoot, NodeOpening::Nothing, ""},
      {"form", "  Form : POST [mailto:me@example.com]", IconForm, NodeOpening::Nothing, ""},
      {"unclosed bracket", "  x [ logo.gif", IconImagePresent, NodeOpening::Nothing, ""},
  };
  for (const Case& c : cases) {
    const NodeTarget target = NodeTargetOf(site.project, c.text, c.icon);
    EXPECT_EQ(target.How, c.how) << c.name;
    // An empty name must be compared with an empty path, since asking the fixture for "" would not
    // express that there is no target.
    EXPECT_EQ(target.Path, c.file.empty() ? std::string() : site.Path(c.file)) << c.name;
  }
}

TEST(OpeningOfFile, PicturesAndMediaStayInTheWindowOtherFilesGoToTheDesktop) {
  // The kind follows from the last extension in any case: "archive.gif.zip" is a zip, "gif"
  // without a dot has no extension, and the dot in the folder "/site.gif" does not count. A png
  // goes to the desktop, unlike the other pictures listed.
  const struct {
    const char* path;
    NodeOpening how;
  } cases[] = {
      {"/site/index.cvd", NodeOpening::Document},
      {"/site/INDEX.CVD", NodeOpening::Document},
      {"/site/index.htm", NodeOpening::Page},
      {"/site/index.HTML", NodeOpening::Page},
      {"/site/anim.gif", NodeOpening::Animation},
      {"/site/ANIM.GIF", NodeOpening::Animation},
      {"/site/photo.jpg", NodeOpening::Picture},
      {"/site/photo.JPEG", NodeOpening::Picture},
      {"/site/shot.tga", NodeOpening::Picture},
      {"/site/scan.Pcx", NodeOpening::Picture},
      {"/site/icon.bmp", NodeOpening::Picture},
      {"/site/ding.wav", NodeOpening::Media},
      {"/site/tune.MID", NodeOpening::Media},
      {"/site/clip.avi", NodeOpening::Media},
      {"/site/notes.txt", NodeOpening::File},
      {"/site/picture.png", NodeOpening::File},
      {"/site/archive.gif.zip", NodeOpening::File},
      {"/site/gif", NodeOpening::File},
      {"/site.gif/readme", NodeOpening::File},
      {"", NodeOpening::Nothing},
  };
  for (const auto& c : cases) EXPECT_EQ(OpeningOfFile(c.path), c.how) << c.path;
}

}  // namespace
