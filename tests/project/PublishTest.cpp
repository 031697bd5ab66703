// The file list of a site, the upload script, publishing into a folder, the record of what was
// sent where and what the FTP client's output says.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "core/FileIO.h"
#include "project/FtpClient.h"
#include "project/Publish.h"
#include "project/Sha256.h"
#include "project/Structure.h"
#include "tests/project/SiteFixture.h"

using namespace corvina;
using namespace corvina::project;

namespace {

using Lines = std::vector<std::string>;

// Each digest is compared as lower-case hex text. The inputs sit on the edges of the 64-byte block
// SHA-256 works in, because that is where padding tends to go wrong.
TEST(Sha256, KnownDigests) {
  struct Case {
    const char* name;
    std::string input;
    const char* digest;
  };
  // Padding adds one marker byte and an eight-byte length. 55 bytes give 55 + 1 + 8 = 64 and still
  // fit one block, while 56 need a second. One million bytes are exactly 15625 blocks, so there
  // the padding takes a block of its own.
  const Case cases[] = {
      {"empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"two blocks", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"55 bytes: padding fits", std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
      {"56 bytes: padding spills", std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
      {"one million a", std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  // The name is streamed into the message because the loop shares one source line, which alone
  // would not tell which row failed.
  for (const auto& c : cases) EXPECT_EQ(Sha256Hex(c.input), c.digest) << c.name;
}

// The order of the list is checked too: names come out in the order in which the structure tree is
// walked, each with one leading blank. That blank is what later marks a line as a file name for
// the script and for publishing.
TEST(FileList, FromStructureSkipsExternalAndStandsPagesForDocuments) {
  corvina::testing::SiteFixture site;
  const Structure s = BuildStructure(site.project);
  const Lines lines = FileListFromStructure(s);
  // index.cvd -> its page, its background, the images (missing ones too); about.cvd's page
  // even though it was not generated yet, the sound; links carry no brackets, the form's
  // mailto: action is external.
  EXPECT_EQ(lines, (Lines{" index.htm", " back.gif", " logo.gif", " missing.gif", " about.htm", " clip.wav"}));
  EXPECT_EQ(FileCountText(lines.size()), "6 file(s).");
}

// Builds the tree by hand, so that the result depends on nothing but the texts of the nodes. A
// name is taken from the square brackets, with or without blanks inside them, and a repeated one
// keeps its first place.
TEST(FileList, EachNameOnce) {
  Structure s;
  auto node = [](std::string text) {
    StructureNode n;
    n.Text = std::move(text);
    return n;
  };
  // The node of a document yields its page: a.cvd is listed as a.htm. For B.CVD below the
  // extension is recognised in upper case as well and becomes a lower-case .htm, while the rest of
  // the name keeps its case.
  StructureNode doc = node("  A ( a.htm )   [ a.cvd ]  : 1 bytes.");
  doc.Children = {node("  L   [ img/l.gif ] : 3 bytes."), node("  Form : POST [cgi/post.pl]"),
                  node("  http://x/"), node("  Embedded Object [HTTP://x/y.wav] : 0 bytes."),
                  node("  Again   [ img/l.gif ] : 3 bytes."), node("  Upper [ B.CVD ]")};
  // This copies doc into the root, so its children have to be in place before.
  s.Root.Children = {doc};
  EXPECT_EQ(FileListFromStructure(s), (Lines{" a.htm", " img/l.gif", " cgi/post.pl", " B.htm"}));
}

// The host has a blank on both sides on purpose: the expected scripts say "open ftp.example.com",
// so the tests that build a script from these options also check the trimming. The type is left at
// its default, for which the expectations want forward slashes.
UploadOptions Unix(std::string base = {}) {
  UploadOptions o;
  o.host = " ftp.example.com ";
  o.user = "webmaster";
  o.password = "s3cret";
  o.baseDirectory = std::move(base);
  return o;
}

// The fixed order is open, user, password, base directory, bin, folders, files, quit. User and
// password are bare lines that answer the client's prompts, so nothing may come between them and
// the open line.
TEST(Script, LinesInTheirOrderAndForms) {
  struct Case {
    const char* name;
    UploadOptions options;
    Lines list;
    Lines script;
  };
  // The trailing separator is dropped and the others are turned, so this base directory becomes
  // www/site in both the mkdir and the cd line.
  UploadOptions created = Unix("www\\site\\");
  created.createBaseDirectory = true;
  UploadOptions renamed = Unix();
  renamed.renameHtm = true;
  UploadOptions other = Unix("www\\");
  other.type = HostType::Other;
  // A list line counts as a file only if it begins with a blank, which drops headings, empty lines
  // and the log remark. In a send line the local name keeps its separators and just the remote one
  // is converted. Two blanks part the names; a renamed page brings a blank of its own, hence three
  // before index.html.
  const Case cases[] = {
      {"folders shortest first, slashes for Unix",
       Unix(),
       {" images\\icons\\b.gif", " images\\a.gif", " index.htm"},
       {"open ftp.example.com", "webmaster", "s3cret", "bin", "mkdir images", "mkdir images/icons",
        "send images\\icons\\b.gif  images/icons/b.gif", "send images\\a.gif  images/a.gif", "send index.htm  index.htm",
        "quit"}},
      {"remarks removed, empty base directory writes nothing for it",
       Unix("   "),
       {"Files used:", " a.gif", "", "* Log in ftp0.log in the project directory *"},
       {"open ftp.example.com", "webmaster", "s3cret", "bin", "send a.gif  a.gif", "quit"}},
      {"base directory created and entered, one trailing separator dropped",
       created,
       {" a.gif"},
       {"open ftp.example.com", "webmaster", "s3cret", "mkdir www/site", "cd www/site", "bin", "send a.gif  a.gif",
        "quit"}},
      {"pages renamed to .html with a leading blank, any case",
       renamed,
       {" index.htm", " OLD.HTM", " page.html", " a.htmx"},
       {"open ftp.example.com", "webmaster", "s3cret", "bin", "send index.htm   index.html", "send OLD.HTM   OLD.html",
        "send page.html  page.html", "send a.htmx  a.htmx", "quit"}},
      {"other hosts keep back slashes",
       other,
       {" img\\a.gif"},
       {"open ftp.example.com", "webmaster", "s3cret", "cd www", "bin", "mkdir img", "send img\\a.gif  img\\a.gif",
        "quit"}},
      {"parents of deep folders come first",
       Unix(),
       {" a/b/c/d.gif"},
       {"open ftp.example.com", "webmaster", "s3cret", "bin", "mkdir a", "mkdir a/b", "mkdir a/b/c",
        "send a/b/c/d.gif  a/b/c/d.gif", "quit"}},
  };
  for (const auto& c : cases) EXPECT_EQ(ScriptLines(c.list, c.options), c.script) << c.name;
}

// Forty files in forty different folders go in, so the result can reach the limit only by being
// cut. Should kMaxFolders ever be raised above 40, this loop has to make more folders too.
TEST(Script, AtMostThirtyTwoFolders) {
  Lines list;
  for (int i = 0; i < 40; ++i) list.push_back(" f" + std::to_string(i) + "/x.gif");
  EXPECT_EQ(FoldersOf(list, true).size(), kMaxFolders);
}

// A field of nothing but blanks counts as empty, in line with the trimming done when the script is
// written.
TEST(Script, CreateNeedsHostAndUser) {
  struct Case {
    const char* name;
    const char* host;
    const char* user;
    bool enabled;
  };
  const Case cases[] = {{"both", "h", "u", true}, {"blank host", "  ", "u", false}, {"blank user", "h", " ", false},
                        {"neither", "", "", false}};
  for (const auto& c : cases) EXPECT_EQ(CanCreateScript(c.host, c.user), c.enabled) << c.name;
}

// This form differs from ScriptLines: user and password share one line, and there is no cd, so the
// base directory is put before each remote name. Quotes appear just where a word needs them, so
// img/a.gif stays bare while "my page.htm" is quoted. A renamed page gets no extra blank here.
TEST(Script, ClientFormQuotesNamesAndLogsInInOneCommand) {
  UploadOptions o = Unix("my site");
  // The value is pa ss"w\d. The blank calls for quotes around the word, and within them the quote
  // and the backslash each get a backslash in front, giving "pa ss\"w\\d".
  o.password = "pa ss\"w\\d";
  o.renameHtm = true;
  auto text = ClientScriptText({" my page.htm", " img/a.gif"}, o);
  ASSERT_TRUE(text);
  EXPECT_EQ(*text,
            "open ftp.example.com\n"
            "user webmaster \"pa ss\\\"w\\\\d\"\n"
            "bin\n"
            "mkdir \"my site/img\"\n"
            "send \"my page.htm\" \"my site/my page.html\"\n"
            "send img/a.gif \"my site/img/a.gif\"\n"
            "quit\n");
}

// Where ScriptLines makes www/site with a single mkdir, this form makes www first and then
// www/site, since a server may refuse to create a folder whose parent does not exist. Both come
// before bin.
TEST(Script, ClientFormCreatesEachParentOfTheBaseDirectory) {
  UploadOptions o = Unix("www\\site\\");
  o.createBaseDirectory = true;
  auto text = ClientScriptText({" a.gif"}, o);
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "open ftp.example.com\nuser webmaster s3cret\nmkdir www\nmkdir www/site\nbin\nsend a.gif www/site/a.gif\nquit\n");
}

// The script holds one command per line, so a line break inside a value would start a second
// command. Such a value is not cleaned up: the whole script is refused, even though b.gif in the
// same list is fine.
TEST(Script, LineBreaksCannotAddCommands) {
  UploadOptions o = Unix();
  o.password = "x\ndelete index.htm";
  EXPECT_FALSE(ClientScriptText({" a.gif"}, o));
  auto named = ClientScriptText({" a.gif\nrmdir /", " b.gif"}, Unix());
  ASSERT_FALSE(named);
  // The error carries the name without the leading blank of the list line.
  EXPECT_EQ(named.error().file, "a.gif\nrmdir /");
}

// Blanks around the project name are trimmed, the one inside is kept, and a folder that ends in a
// slash does not get a second one.
TEST(Script, FileNamesOfTheProject) {
  Project p;
  p.Name = "  My Site ";
  p.Folder = "/srv/site/";
  EXPECT_EQ(ScriptFileName(p), "/srv/site/My Site.ftp");
  EXPECT_EQ(ManifestFileName(p), "/srv/site/My Site.sent");
}

// The file exists beforehand with mode 0644, so the test also covers replacing a file that others
// could read. The explicit chmod makes the starting mode independent of the umask.
TEST(Script, PrivateFileIsOwnerOnly) {
  corvina::testing::TempDir dir;
  const std::string path = dir.File("s.ftp");
  (void)core::WriteFileAtomic(path, "old");
  ::chmod(path.c_str(), 0644);
  ASSERT_TRUE(WritePrivateFile(path, "open h\n"));
  struct stat st{};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // The mask removes the file type bits that st_mode also holds.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(*core::ReadFile(path), "open h\n");
}

// Choosing a log has a side effect: an old file under the chosen name is deleted, so that the
// returned name is free. The number goes up only when the deletion fails.
TEST(LogFile, FirstFreeOrDeletableNumber) {
  corvina::testing::TempDir dir;
  EXPECT_EQ(ChooseLogFile(dir.Path()), dir.File("ftp0.log"));
  (void)core::WriteFileAtomic(dir.File("ftp0.log"), "old run");
  // A log that can be deleted is reused, so two runs in a row both log to ftp0.log.
  EXPECT_EQ(ChooseLogFile(dir.Path()), dir.File("ftp0.log"));
  EXPECT_FALSE(core::FileExists(dir.File("ftp0.log")));
  std::filesystem::create_directories(dir.File("ftp0.log"));  // cannot be deleted as a file
  EXPECT_EQ(ChooseLogFile(dir.Path()), dir.File("ftp1.log"));
}

// dir has to be declared before site and target, because members are initialised in order of
// declaration and both paths come from it. The constructor leaves target uncreated, so publishing
// must create it.
struct PublishFixture {
  corvina::testing::TempDir dir;
  std::string site = dir.File("site"), target = dir.File("out");
  PublishFixture() {
    std::filesystem::create_directories(site + "/img/icons");
    (void)core::WriteFileAtomic(site + "/index.htm", "<html>index</html>");
    (void)core::WriteFileAtomic(site + "/index.cvd", "document");
    (void)core::WriteFileAtomic(site + "/img/a.gif", std::string("GIF\0\x01\xff", 6));
    (void)core::WriteFileAtomic(site + "/img/icons/b.gif", "b");
  }
  // Lists the published files relative to target. The sort is needed because directory iteration
  // has no fixed order. Folders without files do not show up, and a target that does not exist
  // makes the iterator throw.
  Lines Tree() const {
    Lines out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(target))
      if (e.is_regular_file()) out.push_back(std::filesystem::relative(e.path(), target).string());
    std::sort(out.begin(), out.end());
    return out;
  }
};

// The first option adds the document beside its page: index.cvd is published although the list
// names just index.htm. The second changes the page's name in the target, so index.html appears
// instead of index.htm.
TEST(PublishToDisk, CopiesTheListWithItsOptions) {
  struct Case {
    const char* name;
    PublishOptions options;
    Lines tree;
  };
  const Case cases[] = {
      {"as listed", {}, {"img/a.gif", "img/icons/b.gif", "index.htm"}},
      {"with sources", {true, false}, {"img/a.gif", "img/icons/b.gif", "index.cvd", "index.htm"}},
      {"renamed pages", {false, true}, {"img/a.gif", "img/icons/b.gif", "index.html"}},
  };
  for (const auto& c : cases) {
    // A new fixture for each case, since files published by an earlier one would otherwise turn up
    // in Tree.
    PublishFixture f;
    const PublishReport r =
        PublishToDisk(f.site, {"Files:", " index.htm", " img/a.gif", " img/icons/b.gif"}, f.target, c.options);
    EXPECT_EQ(f.Tree(), c.tree) << c.name;
    EXPECT_TRUE(r.skipped.empty()) << c.name;
    EXPECT_EQ(r.message, "The project was successfully published in the " + f.target + "/ directory.") << c.name;
  }
  PublishFixture f;
  (void)PublishToDisk(f.site, {" img/a.gif"}, f.target, {});
  // The length 6 is needed on both sides: without it the string would end at the zero byte after
  // "GIF", and a copy cut short there would go unnoticed.
  EXPECT_EQ(*core::ReadFile(f.target + "/img/a.gif"), std::string("GIF\0\x01\xff", 6));
}

// secret.txt really exists one level above the site, so it is skipped because of where it lies and
// not because it is missing. A skipped file does not stop the run: index.htm comes last and is
// still published.
TEST(PublishToDisk, MissingAndEscapingFilesAreSkippedAndNamed) {
  PublishFixture f;
  (void)core::WriteFileAtomic(f.dir.File("secret.txt"), "outside");
  const PublishReport r = PublishToDisk(f.site, {" gone.gif", " ../secret.txt", " index.htm"}, f.target, {});
  EXPECT_EQ(f.Tree(), (Lines{"index.htm"}));
  ASSERT_EQ(r.skipped.size(), 2u);
  EXPECT_NE(r.skipped[0].find("gone.gif"), std::string::npos);
  EXPECT_NE(r.skipped[1].find("../secret.txt"), std::string::npos);
}

TEST(Manifest, RoundTripAndBrokenLines) {
  Manifest m;
  RecordSent(m, "ftp://u@h/www", {{"index.htm", 12, std::string(64, 'a')}, {"my page.htm", 3, std::string(64, 'b')}});
  RecordSent(m, "ftp://u@other/", {{"a.gif", 1, std::string(64, 'c')}});
  RecordSent(m, "ftp://u@h/www", {{"index.htm", 13, std::string(64, 'd')}});
  ASSERT_EQ(m.destinations.size(), 2u);
  EXPECT_EQ(m.destinations[0].files.size(), 2u);
  EXPECT_EQ(DecodeManifest(EncodeManifest(m)), m);
  // Lines are dropped one by one, not the whole record. Here fail a line without fields, one with
  // a short digest ahead of any destination, a size that is no number, and a size of twenty nines,
  // which does not fit into 64 bits. Just ok.gif is left.
  const Manifest broken = DecodeManifest("junk\n1\tshort\tx\n[d]\nabc\t" + std::string(64, 'e') + "\tx\n5\t" +
                                         std::string(64, 'f') + "\tok.gif\n99999999999999999999\t" +
                                         std::string(64, 'f') + "\thuge\n");
  ASSERT_EQ(broken.destinations.size(), 1u);
  EXPECT_EQ(broken.destinations[0].files, (std::vector<SentFile>{{"ok.gif", 5, std::string(64, 'f')}}));
}

TEST(Manifest, OnlyChangedFilesAreSentToTheSameDestination) {
  PublishFixture f;
  const Lines files{" index.htm", " img/a.gif", " img/icons/b.gif"};
  Manifest m;
  std::vector<SentFile> sent;
  // The state is recorded before the files are changed below; taken afterwards, it would match
  // them and nothing would count as changed.
  for (const auto& line : files) sent.push_back(CurrentState(f.site, line));
  RecordSent(m, "ftp://u@h/www", sent);
  (void)core::WriteFileAtomic(f.site + "/index.htm", "<html>changed</html>");
  // Same size, other content: the hash tells.
  (void)core::WriteFileAtomic(f.site + "/img/icons/b.gif", "c");
  struct Case {
    const char* name;
    std::string destination;
    bool everything;
    Lines send, skipped;
  };
  const Case cases[] = {
      {"changed ones", "ftp://u@h/www", false, {" index.htm", " img/icons/b.gif"}, {" img/a.gif"}},
      {"send everything", "ftp://u@h/www", true, files, {}},
      {"another folder has nothing yet", "ftp://u@h/other", false, files, {}},
  };
  for (const auto& c : cases) {
    const ChangeSet changes = ChangedFiles(f.site, files, m, c.destination, c.everything);
    EXPECT_EQ(changes.send, c.send) << c.name;
    EXPECT_EQ(changes.skipped, c.skipped) << c.name;
  }
  std::filesystem::remove(f.site + "/img/a.gif");
  // A file that is gone cannot be compared with its record, so it stays in the send list rather
  // than passing as unchanged.
  EXPECT_EQ(ChangedFiles(f.site, {" img/a.gif"}, m, "ftp://u@h/www", false).send, (Lines{" img/a.gif"}));
}

// The port follows the host after a blank and is joined with a colon. Separators are turned and
// the trailing one dropped, so different spellings of one folder share a key; without a base
// directory the path is a single slash. The password is not part of the key.
TEST(Manifest, DestinationKeys) {
  UploadOptions o = Unix("www\\site\\");
  o.host = " 127.0.0.1 2121";
  EXPECT_EQ(DestinationKey(o), "ftp://webmaster@127.0.0.1:2121/www/site");
  EXPECT_EQ(DestinationKey(Unix()), "ftp://webmaster@ftp.example.com/");
}

TEST(ClientLog, WhatTheOutputSays) {
  // A "local:" line opens a transfer and the replies after it decide it. The 550 for an existing
  // folder comes before the first one and so counts against no file. index.htm is sent because of
  // its 226; last.gif has a 150 but no 226 before the log ends, so it failed.
  const std::string good =
      "Connected to 127.0.0.1.\n220 ready.\n331 Username ok, send password.\n230 Login successful.\n"
      "257 \"/img\" directory created.\n550 File exists.\n"
      "local: index.htm remote: index.html\n229 Entering extended passive mode (|||1|).\n150 ok.\n226 Transfer complete.\n"
      "local: img/a.gif remote: img/a.gif\n150 ok.\n553 Disk full.\n"
      "local: nope.gif remote: nope.gif\nftp: Can't open `nope.gif': No such file or directory\n"
      "local: last.gif remote: last.gif\n150 ok.\n";
  struct Case {
    const char* name;
    std::string log;
    bool connected, loggedIn;
    Lines sent, failed;
  };
  // Files are reported under their local name: index.htm, not index.html. In the second row the
  // server answered, so connected is true although the login was refused.
  const Case cases[] = {
      {"mixed run", good, true, true, {"index.htm"}, {"img/a.gif", "nope.gif", "last.gif"}},
      {"wrong password",
       "Connected to h.\n220 ready.\n331 send password.\n530 Authentication failed.\nLogin failed.\n"
       "local: a.gif remote: a.gif\n530 Log in with USER and PASS first.\n",
       true, false, {}, {"a.gif"}},
      {"refused connection, named by the client", "tnftp: Can't connect to `127.0.0.1:1': Connection refused\n",
       false, false, {}, {}},
      {"refused connection", "ftp: Can't connect to `127.0.0.1:1': Connection refused\nNot connected.\n", false, false,
       {}, {}},
  };
  for (const auto& c : cases) {
    const ClientOutcome o = ReadClientLog(c.log);
    EXPECT_EQ(o.connected, c.connected) << c.name;
    EXPECT_EQ(o.loggedIn, c.loggedIn) << c.name;
    EXPECT_EQ(o.sent, c.sent) << c.name;
    EXPECT_EQ(o.failed, c.failed) << c.name;
  }
}

// The second argument lists the files that had to go. The error names the first one that did not
// and repeats the server's reply, so the user sees the reason.
TEST(ClientLog, SuccessOnlyWhenEveryFileWent) {
  const ClientOutcome all = ReadClientLog("220 r\n230 in\nlocal: a remote: a\n226 ok\nlocal: b remote: b\n226 ok\n");
  EXPECT_TRUE(CheckOutcome(all, {"a", "b"}));
  const ClientOutcome part = ReadClientLog("220 r\n230 in\nlocal: a remote: a\n226 ok\nlocal: b remote: b\n552 full\n");
  auto failed = CheckOutcome(part, {"a", "b"});
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().file, "b");
  EXPECT_NE(failed.error().Message().find("552 full"), std::string::npos);
  EXPECT_FALSE(CheckOutcome(ReadClientLog("220 r\n530 Login incorrect.\n"), {"a"}));
  // No file is missing here, as none was asked for, yet a log without a login is still a failure.
  EXPECT_FALSE(CheckOutcome(ReadClientLog(""), {}));
  auto refused = CheckOutcome(ReadClientLog("tnftp: Can't connect to `h:1': Connection refused\n"), {"a"});
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.error().Message().find("Connection refused"), std::string::npos);
}

}  // namespace
