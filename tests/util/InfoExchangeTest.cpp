/*
 * Drives the exchange with an information host without a socket: the tests call Open, Connected,
 * Received, Closed and Failed in the order a connection would, then read the resulting screen.
 * Open starts a run, Connected returns the request to send, and Received gathers text until Closed
 * evaluates it or Failed ends the run with an error. Received also answers whether more text is
 * wanted, which is how the size limit stops a sender. The last test covers where the host, port,
 * user and timeout come from.
 */
#include "util/InfoExchange.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "tests/support/TempDir.h"

using namespace corvina::util;
using corvina::testing::TempDir;
using Phase = InfoExchange::Phase;

namespace {

// The running copy that replies are measured against: the same version with size 5000 counts as
// the latest, and a different size gives the beta verdict.
const OwnCopy kOwn{"1.91", 5000};

// Host, port, user and timeout in seconds; the error texts below quote the host, the port 79 and
// the 30 seconds.
InfoServer Server() { return {"info.test", 79, "corvina", 30}; }

// Builds a whole reply: some lines ahead of the first marker, then blocks of a "***" marker line
// followed by its value, closed by the ENDPRODUCT marker. Only version and size vary, since the
// verdict depends on these two.
std::string Reply(const char* version, const char* size) {
  return std::string("Login: corvina\r\nPlan:\r\n*** PRODUCT\r\nCorvina\r\n*** TITLE\r\nNews of the day\r\n"
                     "*** VERSION\r\n") +
         version + "\r\n*** FILESIZE\r\n" + size + "\r\n*** ENDPRODUCT\r\n";
}

// An exchange that has connected and sent its request.
InfoExchange Connected() {
  InfoExchange x(kOwn);
  x.Open(Server());
  // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros return without a value and
  // cannot be used in a function that returns an object.
  EXPECT_EQ(x.Connected(), "corvina\r\n");
  return x;
}

}  // namespace

TEST(InfoExchange, StatusFollowsTheConnection) {
  InfoExchange x(kOwn);
  // The label of the running copy is filled at construction, before any connection is opened.
  EXPECT_EQ(x.Screen().view.ownCopy, "1.91, file size 5000 bytes.");
  x.Open(Server());
  EXPECT_EQ(x.Screen().status, "Looking up lumora information host...");
  EXPECT_FALSE(x.Screen().statusIsError);
  EXPECT_EQ(x.Connected(), "corvina\r\n") << "the request is the user name and CR LF";
  EXPECT_EQ(x.Screen().status, "Connect: Host contacted, waiting for reply...");
  ASSERT_TRUE(x.Received("Login: "));
  EXPECT_EQ(x.Screen().status, "Connect: Transferring data from host ...");
  x.Closed();
  EXPECT_TRUE(x.Finished());
  EXPECT_EQ(x.CurrentPhase(), Phase::Done);
}

TEST(InfoExchange, VerdictsAtTheEndOfTheReply) {
  struct Case {
    const char* name;
    std::string reply;
    std::string status;
    bool statusIsError;
    std::string verdict;
  };
  // A reply that was read gives "Info: Done." even when the verdict is the error text: an older
  // version decides nothing, so the error text fills the gap. Without a size block the verdict is
  // shown but empty, and that counts as decided. Only a reply with no product block turns the
  // status itself into an error.
  const Case cases[] = {
      {"current version", Reply("1.91", "5000"), "Info: Done.", false, kVerdictLatest},
      {"same version, other size", Reply("1.91", "4999"), "Info: Done.", false, kVerdictBeta},
      {"newer version", Reply("2.0", "7000"), "Info: Done.", false, kVerdictNewer},
      {"older version: the error text", Reply("1.5", "4000"), "Info: Done.", false, kVerdictError},
      {"no size block: empty verdict", "*** PRODUCT\r\nCorvina\r\n*** VERSION\r\n2.0\r\n", "Info: Done.", false, ""},
      {"no block for the program", "Login: corvina\r\nNo Plan.\r\n",
       "ERROR: The reply of the information host \"info.test\" holds no product information for Corvina.", true,
       kVerdictError},
      {"empty reply",
       "", "ERROR: The reply of the information host \"info.test\" holds no product information for Corvina.", true,
       kVerdictError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InfoExchange x = Connected();
    // The empty reply is tested as a close with no Received call at all, as when a host accepts
    // and hangs up.
    if (!c.reply.empty()) {
      ASSERT_TRUE(x.Received(c.reply));
    }
    x.Closed();
    EXPECT_EQ(x.Screen().status, c.status);
    EXPECT_EQ(x.Screen().statusIsError, c.statusIsError);
    EXPECT_TRUE(x.Screen().view.verdictVisible);
    EXPECT_EQ(x.Screen().view.verdict, c.verdict);
  }
}

TEST(InfoExchange, ChunksJoinWithoutBreakingLines) {
  // The host's text may arrive cut anywhere, even inside a marker or a value.
  const std::string reply = Reply("2.0", "7000");
  // Tries each split into two non-empty parts, so cuts between CR and LF, inside "*** VERSION" and
  // inside "7000" all occur. Evaluating the chunks one by one would fail here; they have to be
  // joined first.
  for (size_t cut = 1; cut < reply.size(); ++cut) {
    SCOPED_TRACE(cut);
    InfoExchange x = Connected();
    ASSERT_TRUE(x.Received(reply.substr(0, cut)));
    ASSERT_TRUE(x.Received(reply.substr(cut)));
    x.Closed();
    EXPECT_EQ(x.Screen().view.verdict, kVerdictNewer);
    // Two full stops are expected: one belongs to the size text "7000 bytes.", the other to the
    // label around it.
    EXPECT_EQ(x.Screen().view.latest, "2.0, file size 7000 bytes..");
    EXPECT_EQ(x.Screen().view.title, "News of the day");
  }
}

TEST(InfoExchange, FailuresSayWhatWentWrong) {
  struct Case {
    const char* name;
    bool connect;
    SocketFailure failure;
    const char* detail;
    std::string status;
  };
  // The same TimedOut gives two texts, depending on whether the connection had been made. For
  // Other the socket's own message is shown if there is one, and a general sentence if it is
  // empty.
  const Case cases[] = {
      {"host not found", false, SocketFailure::HostNotFound, "",
       "ERROR: The information host \"info.test\" was not found. Check the network connection and the host name."},
      {"no network", false, SocketFailure::NetworkDown, "",
       "ERROR: No network: the information host \"info.test\" cannot be reached."},
      {"refused", false, SocketFailure::Refused, "",
       "ERROR: The information host \"info.test\" refused the connection on port 79."},
      {"no connection in time", false, SocketFailure::TimedOut, "",
       "ERROR: No connection to the information host \"info.test\" within 30 seconds."},
      {"no reply in time", true, SocketFailure::TimedOut, "",
       "ERROR: The information host \"info.test\" did not finish its reply within 30 seconds."},
      {"other failure: the socket's message", true, SocketFailure::Other, "Network unreachable",
       "ERROR: Network unreachable"},
      {"other failure without a message", true, SocketFailure::Other, "",
       "ERROR: The connection to the information host \"info.test\" failed."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InfoExchange x(kOwn);
    x.Open(Server());
    // The request text is of no interest here; the call only moves the exchange into the phase in
    // which it waits for a reply.
    if (c.connect) (void)x.Connected();
    x.Failed(c.failure, c.detail);
    EXPECT_EQ(x.Screen().status, c.status);
    EXPECT_TRUE(x.Screen().statusIsError);
    EXPECT_EQ(x.Screen().view.verdict, kVerdictError);
    EXPECT_TRUE(x.Finished());
    // The close that a socket reports after its error changes nothing.
    x.Closed();
    EXPECT_EQ(x.Screen().status, c.status);
    EXPECT_FALSE(x.Received(Reply("2.0", "1"))) << "nothing more is read after a failure";
    EXPECT_EQ(x.Screen().view.verdict, kVerdictError);
  }
}

TEST(InfoExchange, AnEndlessReplyIsCutOffAtTheLimit) {
  InfoExchange x = Connected();
  const std::string block(4096, 'x');
  size_t sent = 0;
  bool more = true;
  // The 10 MiB bound only makes the loop end, and the test fail, if Received never refuses.
  while (more && sent < 10 * 1024 * 1024) {
    more = x.Received(block);
    sent += block.size();
  }
  EXPECT_FALSE(more);
  // With 64 KiB and blocks of 4096 bytes, 16 blocks fit exactly and are accepted. The 17th is
  // refused, so sent ends at 69632 while the stored reply stays at 65536.
  EXPECT_EQ(sent, kReplyLimit + block.size()) << "stops at the first block past the limit";
  EXPECT_EQ(x.Reply().size(), kReplyLimit);
  EXPECT_EQ(x.Screen().status, "ERROR: The information host \"info.test\" sent more than 64 KiB; the reply was cut off there.");
  EXPECT_EQ(x.Screen().view.verdict, kVerdictError);
  EXPECT_FALSE(x.Received("more"));
  EXPECT_EQ(x.Reply().size(), kReplyLimit);
}

TEST(InfoExchange, AReplyOfExactlyTheLimitIsRead) {
  InfoExchange x = Connected();
  std::string reply = Reply("2.0", "7000");
  // Pads with spaces after the end marker up to the limit. Reaching the limit is still fine; only
  // going past it is an error.
  reply.resize(kReplyLimit, ' ');
  ASSERT_TRUE(x.Received(reply));
  x.Closed();
  EXPECT_EQ(x.Screen().view.verdict, kVerdictNewer);
}

TEST(InfoExchange, RetryStartsAfreshAndKeepsTheLabels) {
  InfoExchange x = Connected();
  ASSERT_TRUE(x.Received(Reply("2.0", "7000")));
  x.Closed();
  // Makes sure the title was visible, so that finding it hidden after the second Open means
  // something.
  ASSERT_TRUE(x.Screen().view.titleVisible);

  x.Open(Server());
  EXPECT_EQ(x.Screen().status, "Looking up lumora information host...");
  EXPECT_FALSE(x.Screen().view.verdictVisible);
  EXPECT_FALSE(x.Screen().view.titleVisible);
  EXPECT_EQ(x.Screen().view.latest, "2.0, file size 7000 bytes..") << "labels keep their texts";
  // Text left from the first run would be evaluated together with the second reply.
  EXPECT_TRUE(x.Reply().empty());

  // Failed is called straight after Open, so this retry follows an error, unlike the first, which
  // followed a finished exchange.
  x.Failed(SocketFailure::Refused, "");
  x.Open(Server());
  EXPECT_FALSE(x.Screen().statusIsError) << "a retry after an error starts in black";
  (void)x.Connected();
  ASSERT_TRUE(x.Received(Reply("1.91", "5000")));
  x.Closed();
  EXPECT_EQ(x.Screen().view.verdict, kVerdictLatest);
}

TEST(InfoExchange, ACloseWithoutConnectionIsAFailure) {
  InfoExchange x(kOwn);
  x.Closed();
  EXPECT_FALSE(x.Finished()) << "nothing was opened";
  x.Open(Server());
  // Closed right after Open, with no Connected between, must end as an error and not wait for a
  // reply.
  x.Closed();
  EXPECT_TRUE(x.Screen().statusIsError);
  EXPECT_EQ(x.Screen().view.verdict, kVerdictError);
}

TEST(InfoExchange, ServerComesFromTheSettings) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> values;
    InfoServer expected;
  };
  // Values out of range fall back to the default and are not clamped: port 65536 becomes 79, not
  // 65535, and a timeout of 601 becomes 30, not 600. Text that is blank after trimming counts as
  // not set.
  const Case cases[] = {
      {"defaults", {}, {kDefaultInfoHost, 79, kDefaultInfoUser, 30}},
      {"host trimmed, all set",
       {{"LIC Server", "  info.example.org \t"}, {"LIC Port", "7979"}, {"LIC User", "news"}, {"LIC Timeout", "5"}},
       {"info.example.org", 7979, "news", 5}},
      {"blank host and user use the defaults", {{"LIC Server", "   "}, {"LIC User", " "}},
       {kDefaultInfoHost, 79, kDefaultInfoUser, 30}},
      {"port out of range", {{"LIC Port", "0"}}, {kDefaultInfoHost, 79, kDefaultInfoUser, 30}},
      {"port too large", {{"LIC Port", "65536"}}, {kDefaultInfoHost, 79, kDefaultInfoUser, 30}},
      {"port not a number", {{"LIC Port", "finger"}}, {kDefaultInfoHost, 79, kDefaultInfoUser, 30}},
      {"no zero timeout", {{"LIC Timeout", "0"}}, {kDefaultInfoHost, 79, kDefaultInfoUser, 30}},
      {"timeout of ten minutes at most", {{"LIC Timeout", "601"}}, {kDefaultInfoHost, 79, kDefaultInfoUser, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, so that no value written by an earlier case is still in the
    // file.
    TempDir dir;
    corvina::core::SettingsStore store(dir.File("corvina.ini"));
    for (const auto& [key, value] : c.values) ASSERT_TRUE(store.WriteSetting("Config", key, value));
    const corvina::core::Settings settings(store);
    EXPECT_EQ(InfoServerFrom(settings), c.expected);
  }
}
