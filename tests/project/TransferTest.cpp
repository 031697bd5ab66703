// The SFTP batch, the FTPS script and what the two clients' output says, without a server.

#include <gtest/gtest.h>

#include "project/Transfer.h"

using namespace corvina;
using namespace corvina::project;

namespace {

using Lines = std::vector<std::string>;

// The port sits inside the host text, so code given these options has to split it off itself. The
// password holds a double quote, so a script that fails to escape it ends its quoted word too
// early.
UploadOptions Options(Protocol protocol, std::string base = {}) {
  UploadOptions o;
  o.protocol = protocol;
  o.host = "127.0.0.1 2222";
  o.user = "web";
  o.password = "pw\"x";
  o.baseDirectory = std::move(base);
  return o;
}

// Port 0 means the text named no usable port. A tail that is not a valid port stays part of the
// name instead of being dropped.
TEST(Transfer, HostAndPort) {
  struct Case {
    const char* host;
    std::string name;
    int port;
  };
  // "::1" must survive whole although it has colons, so a colon alone does not mark a port. 99999
  // is above 65535, so "host 99999" comes back unsplit with port 0.
  const Case cases[] = {
      {" example.com ", "example.com", 0}, {"example.com 2222", "example.com", 2222},
      {"example.com:2121", "example.com", 2121}, {"::1", "::1", 0}, {"host:notaport", "host:notaport", 0},
      {"host 99999", "host 99999", 0},
  };
  for (const auto& c : cases) {
    const HostPort hp = SplitHost(c.host);
    EXPECT_EQ(hp.name, c.name) << c.host;
    EXPECT_EQ(hp.port, c.port) << c.host;
  }
}

// Whole batches are compared, so the order of commands counts: a folder must exist before a put
// into it. In an sftp batch the leading dash lets a command fail without ending the run, which a
// mkdir of an existing folder would otherwise do.
TEST(Transfer, SftpBatch) {
  struct Case {
    const char* name;
    UploadOptions options;
    Lines list;
    std::string batch;
  };
  // The trailing slash must not double up: the base gives "www", then "www/site", and the file
  // lands at "www/site/a.gif".
  UploadOptions created = Options(Protocol::Sftp, "www/site/");
  created.createBaseDirectory = true;
  UploadOptions renamed = Options(Protocol::Sftp);
  renamed.renameHtm = true;
  // List lines that name a file start with a space; "a remark" does not and gives no put.
  // Backslashes stay in the local name, doubled for sftp's quoting, but become slashes in the
  // remote one. A remote "-x.gif" gets "./" in front so that it cannot be read as an option.
  const Case cases[] = {
      {"folders first, each put may fail alone, a closing echo", Options(Protocol::Sftp),
       {" index.htm", "a remark", " img\\icons\\b.gif"},
       "-mkdir \"img\"\n-mkdir \"img/icons\"\n-put \"./index.htm\" \"index.htm\"\n"
       "-put \"./img\\\\icons\\\\b.gif\" \"img/icons/b.gif\"\n-pwd\n"},
      {"base directory made with its parents", created, {" a.gif"},
       "-mkdir \"www\"\n-mkdir \"www/site\"\n-put \"./a.gif\" \"www/site/a.gif\"\n-pwd\n"},
      {"pages renamed, quotes escaped, a dash name stays a name", renamed, {" index.htm", " say \"hi\".gif", " -x.gif"},
       "-put \"./index.htm\" \"index.html\"\n-put \"./say \\\"hi\\\".gif\" \"say \\\"hi\\\".gif\"\n"
       "-put \"./-x.gif\" \"./-x.gif\"\n-pwd\n"},
  };
  for (const auto& c : cases) {
    auto batch = SftpBatchText(c.list, c.options);
    ASSERT_TRUE(batch) << c.name;
    EXPECT_EQ(*batch, c.batch) << c.name;
    EXPECT_EQ(batch->find(c.options.password), std::string::npos) << c.name;
  }
  struct Bad {
    const char* name;
    Lines list;
    std::string base;
  };
  // sftp's put expands patterns, so "*" or "[" could match other files than the one listed. A line
  // break would start a command of its own: " a.gif\n-rm x" would add a delete. One such name
  // refuses the whole batch, and the base directory is held to the same rule.
  const Bad bad[] = {{"pattern", {" *.gif"}, {}}, {"bracket", {" a[1].gif"}, {}}, {"line break", {" a.gif\n-rm x"}, {}},
                     {"line break in the base", {" a.gif"}, "www\nrm x"}};
  for (const auto& b : bad) EXPECT_FALSE(SftpBatchText(b.list, Options(Protocol::Sftp, b.base))) << b.name;
}

TEST(Transfer, SftpArgumentsHoldNoSecretAndCheckHostKeys) {
  UploadOptions o = Options(Protocol::Sftp);
  o.identityFile = "/k/id";
  o.knownHostsFile = "/k/known";
  const Lines args = SftpArguments("sftp", o);
  // The order matters: ssh keeps the first value it gets for an option, so BatchMode=no has to
  // come before -b, which turns batch mode on and with it password prompts off. "-b -" reads the
  // batch from standard input.
  EXPECT_EQ(args, (Lines{"sftp", "-o", "BatchMode=no", "-o", "NumberOfPasswordPrompts=1", "-o",
                         "StrictHostKeyChecking=accept-new", "-o", "ConnectTimeout=20", "-o", "UserKnownHostsFile=/k/known",
                         "-o", "IdentitiesOnly=yes", "-i", "/k/id", "-P", "2222", "-b", "-", "--", "web@127.0.0.1"}));
  o.password.clear();
  o.identityFile.clear();
  o.knownHostsFile.clear();
  // A host that looks like an option stays harmless text, because it follows "--" and is joined to
  // the user name. It names no port, so -P is missing too.
  o.host = "-oProxyCommand=x";
  EXPECT_EQ(SftpArguments("sftp", o), (Lines{"sftp", "-o", "StrictHostKeyChecking=accept-new", "-o", "ConnectTimeout=20",
                                             "-b", "-", "--", "web@-oProxyCommand=x"}));
}

TEST(Transfer, LftpScript) {
  UploadOptions o = Options(Protocol::Ftps, "www");
  auto text = LftpScriptText({" index.htm", " img/a.gif"}, o);
  ASSERT_TRUE(text);
  EXPECT_NE(text->find("set ftp:ssl-force true\n"), std::string::npos);
  EXPECT_NE(text->find("set ftp:ssl-protect-data true\n"), std::string::npos);
  // Checking stays on globally; the slash form looked for next is lftp's setting for a single host
  // and must be absent until the user accepts the certificate.
  EXPECT_NE(text->find("set ssl:verify-certificate true\n"), std::string::npos);
  EXPECT_EQ(text->find("verify-certificate/"), std::string::npos);
  EXPECT_NE(text->find("open -p 2222 \"ftp://127.0.0.1\"\nuser \"web\" \"pw\\\"x\"\n"), std::string::npos) << *text;
  // lftp puts off connecting until a command needs the server, so NOOP forces the login here. A
  // failure ends the script before any put is tried.
  EXPECT_NE(text->find("quote NOOP >/dev/null && echo \"[logged in]\" || exit 1\n"), std::string::npos);
  EXPECT_NE(text->find("mkdir -p -f \"www/img\"\n"), std::string::npos);
  // The echoed markers are what ReadTransferLog later takes as proof for each file, so their
  // wording must change in both places together.
  EXPECT_NE(text->find("put \"./img/a.gif\" -o \"www/img/a.gif\" && echo \"[sent] ./img/a.gif\" || echo \"[not sent] ./img/a.gif\"\n"),
            std::string::npos)
      << *text;
  EXPECT_TRUE(text->ends_with("quit\n"));
  // Only the server the user accepted skips the check.
  o.acceptSelfSigned = true;
  EXPECT_NE(LftpScriptText({" a.gif"}, o)->find("set ssl:verify-certificate/127.0.0.1 no\n"), std::string::npos);
  // The quote would close the quoted address, and lftp would run what follows "!" in a shell. No
  // script is made at all.
  o.host = "evil\"; !rm";
  EXPECT_FALSE(LftpScriptText({" a.gif"}, o));
  EXPECT_FALSE(LftpScriptText({" a.gif\nquit"}, Options(Protocol::Ftps)));
}

TEST(Transfer, WhatTheClientsSay) {
  struct Case {
    const char* name;
    Protocol protocol;
    std::string log;
    bool connected, loggedIn;
    Lines sent, failed;
    // Only a part of the refusal is looked for, so the rest of its wording may change.
    std::string refusalPart;
  };
  // sftp prints no success line, so a put counts as sent once another prompt follows without an
  // error between. index.htm is followed directly by the next prompt and is sent; nope.gif is
  // followed by a stat error and fails; a put with no later prompt fails as well. The failed mkdir
  // shows up in neither list. Names are the local ones, unescaped and without "./".
  const Case cases[] = {
      {"sftp: mixed run", Protocol::Sftp,
       "Warning: Permanently added '[127.0.0.1]:2222' (ED25519) to the list of known hosts.\n"
       "sftp> -mkdir \"img\"\nRemote \"/img\": Failure\n"
       "sftp> -put \"./index.htm\" \"index.htm\"\n"
       "sftp> -put \"./nope.gif\" \"nope.gif\"\nstat ./nope.gif: No such file or directory\n"
       "sftp> -put \"./say \\\"hi\\\".gif\" \"x\"\n"
       "sftp> -put \"./img/a.gif\" \"missing/a.gif\"\ndest open \"/missing/a.gif\": No such file or directory\n"
       "sftp> -pwd\nRemote working directory: /home/web\n",
       true, true, {"index.htm", "say \"hi\".gif"}, {"nope.gif", "img/a.gif"}, "No such file"},
      {"sftp: cut off during the last put", Protocol::Sftp, "sftp> -put \"./a.gif\" \"a.gif\"\n", true, true, {}, {"a.gif"},
       "connection ended"},
      {"sftp: wrong password", Protocol::Sftp, "web@127.0.0.1: Permission denied (publickey,password).\nConnection closed\n",
       true, false, {}, {}, "Permission denied"},
      {"sftp: nobody listening", Protocol::Sftp,
       "ssh: connect to host 127.0.0.1 port 1: Connection refused\nConnection closed\n", false, false, {}, {},
       "Connection refused"},
      {"sftp: changed host key", Protocol::Sftp,
       "@    WARNING: REMOTE HOST IDENTIFICATION HAS CHANGED!     @\nHost key verification failed.\nConnection closed\n",
       false, false, {}, {}, "host key"},
      {"ftps: mixed run", Protocol::Ftps,
       "[logged in]\n[sent] ./index.htm\nput: Access failed: 550 No such file or directory. (x/a.gif)\n"
       "[not sent] ./img/a.gif\n",
       true, true, {"index.htm"}, {"img/a.gif"}, "550"},
      {"ftps: wrong password", Protocol::Ftps, "quote: NOOP: Login failed: 530 Authentication failed.\n", true, false, {},
       {}, "530"},
      {"ftps: unknown certificate", Protocol::Ftps,
       "quote: NOOP: Fatal error: Certificate verification: The certificate is NOT trusted. (91:C4)\n", false, false, {},
       {}, "certificate is not trusted"},
      {"ftps: a certificate complaint after the login is not what refused", Protocol::Ftps,
       "[logged in]\n[sent] ./a.gif\nls: Certificate verification: odd\n", true, true, {"a.gif"}, {}, ""},
      {"ftps: nobody listening", Protocol::Ftps, "quote: NOOP: Fatal error: max-retries exceeded (Connection refused)\n",
       false, false, {}, {}, "Connection refused"},
      {"ftp through the same door", Protocol::Ftp, "220 r\n230 in\nlocal: a remote: a\n226 ok\n", true, true, {"a"}, {}, ""},
  };
  for (const auto& c : cases) {
    const ClientOutcome o = ReadTransferLog(c.protocol, c.log);
    EXPECT_EQ(o.connected, c.connected) << c.name;
    EXPECT_EQ(o.loggedIn, c.loggedIn) << c.name;
    EXPECT_EQ(o.sent, c.sent) << c.name;
    EXPECT_EQ(o.failed, c.failed) << c.name;
    EXPECT_NE(o.refusal.find(c.refusalPart), std::string::npos) << c.name << ": " << o.refusal;
  }
}

// The log goes through ReadTransferLog and then CheckOutcome, which compares it with the files
// that were due. Refused login, failed connection and unsent file each get their own opening
// words.
TEST(Transfer, FailuresReadAsClearMessages) {
  struct Case {
    const char* name;
    Protocol protocol;
    std::string log;
    std::string message;
  };
  // In the half sent case "a" has its marker, so the message names "b" and adds the server's line
  // that came before "[not sent]".
  const Case cases[] = {
      {"refused key", Protocol::Sftp, "web@h: Permission denied (publickey).\n",
       "the server refused the login: web@h: Permission denied (publickey)."},
      {"changed key", Protocol::Sftp, "Host key verification failed.\n", "could not connect: the server's host key is not"},
      {"certificate", Protocol::Ftps, "ls: Fatal error: Certificate verification: Not trusted\n",
       "could not connect: the server's certificate is not trusted (Certificate verification: Not trusted); accept"},
      {"half sent", Protocol::Ftps, "[logged in]\n[sent] ./a\nput: Access failed: 553 no\n[not sent] ./b\n",
       "b: not sent: put: Access failed: 553 no"},
  };
  for (const auto& c : cases) {
    auto status = CheckOutcome(ReadTransferLog(c.protocol, c.log), {"a", "b"});
    ASSERT_FALSE(status) << c.name;
    EXPECT_TRUE(status.error().Message().starts_with(c.message)) << c.name << ": " << status.error().Message();
  }
  EXPECT_TRUE(CheckOutcome(ReadTransferLog(Protocol::Ftps, "[logged in]\n[sent] ./a\n[sent] ./b\n"), {"a", "b"}));
  // The closing -pwd matters here: its prompt is what confirms "b", the last put.
  EXPECT_TRUE(CheckOutcome(ReadTransferLog(Protocol::Sftp, "sftp> -put \"./a\" \"a\"\nsftp> -put \"./b\" \"b\"\nsftp> -pwd\n"),
                           {"a", "b"}));
}

TEST(Transfer, DestinationsDifferByProtocol) {
  EXPECT_EQ(DestinationKey(Options(Protocol::Sftp, "www")), "sftp://web@127.0.0.1:2222/www");
  EXPECT_EQ(DestinationKey(Options(Protocol::Ftps, "www")), "ftps://web@127.0.0.1:2222/www");
  EXPECT_EQ(DestinationKey(Options(Protocol::Ftp, "www")), "ftp://web@127.0.0.1:2222/www");
}

}  // namespace
