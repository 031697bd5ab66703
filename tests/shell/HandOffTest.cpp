/*
 * Checks the message by which a second start passes its document to a running instance, and the
 * name under which the two meet. The sender makes the path full and encodes it; the receiver
 * decodes whatever bytes it has so far and learns whether to wait, accept or refuse.
 */
#include "shell/HandOff.h"

#include <gtest/gtest.h>

using namespace corvina;
using namespace corvina::shell;
using State = HandOffMessage::State;

namespace {

TEST(HandOff, PathsRoundTripAndArriveInPieces) {
  const std::string path = "/home/ann/My Site/page ü.cvd";
  const std::string wire = shell::EncodeHandOff(path);
  // Each shorter piece, even the empty one, must ask for more bytes instead of being refused.
  for (size_t cut = 0; cut < wire.size(); ++cut)
    EXPECT_EQ(shell::DecodeHandOff(wire.substr(0, cut)).state, State::Incomplete) << cut;
  // Bytes after the message are left alone; consumed tells where they begin.
  const auto m = shell::DecodeHandOff(wire + "next");
  EXPECT_EQ(m.state, State::Complete);
  EXPECT_EQ(m.path, path);
  EXPECT_EQ(m.consumed, wire.size());
  EXPECT_EQ(shell::DecodeHandOff(shell::EncodeHandOff("")).path, "") << "a start without argument";
}

TEST(HandOff, ForeignOrHostileMessagesAreRefused) {
  EXPECT_EQ(shell::DecodeHandOff("GET / HTTP/1.0").state, State::Invalid);
  EXPECT_EQ(shell::DecodeHandOff("X").state, State::Invalid);
  std::string huge = "VQ";
  // Read low byte first, these are 2147483647, a length refused although none of the announced
  // bytes has arrived.
  huge += std::string("\xff\xff\xff\x7f", 4);
  EXPECT_EQ(shell::DecodeHandOff(huge).state, State::Invalid) << "no 2 GB allocation for a peer";
  EXPECT_EQ(shell::DecodeHandOff(shell::EncodeHandOff(std::string("a\0b", 3))).state, State::Invalid);
}

TEST(HandOff, RelativeArgumentsAreTakenFromTheSendersFolder) {
  EXPECT_EQ(shell::HandOffPath("page.cvd", "/home/ann/site"), "/home/ann/site/page.cvd");
  EXPECT_EQ(shell::HandOffPath("../b/./c.cvd", "/home/ann/site"), "/home/ann/b/c.cvd");
  EXPECT_EQ(shell::HandOffPath("/abs/x.cvd", "/elsewhere"), "/abs/x.cvd");
  // No argument stays empty and does not turn into the sender's folder.
  EXPECT_EQ(shell::HandOffPath("", "/elsewhere"), "");
}

TEST(HandOff, ServerNameIsPerUserAndPerProgramFolder) {
  EXPECT_EQ(shell::InstanceServerName(1000, ""), "corvina-1000");
  EXPECT_NE(shell::InstanceServerName(1000, ""), shell::InstanceServerName(1001, ""));
  EXPECT_NE(shell::InstanceServerName(1000, "/tmp/a"), shell::InstanceServerName(1000, "/tmp/b"));
  // Both starts work out the name separately, so equal input must give an equal name.
  EXPECT_EQ(shell::InstanceServerName(1000, "/tmp/a"), shell::InstanceServerName(1000, "/tmp/a"));
}

}  // namespace
