/*
 * Checks through one table that a message mixing UTF-8 paths with cp1252 text comes out as UTF-8:
 * well-formed sequences pass unchanged, and other high bytes are converted one by one.
 */
#include "core/Cp1252.h"

#include <gtest/gtest.h>

using namespace corvina::core;

// "…/sp ace Ã© æ—¥æœ¬/pÃ ge 1.cvd": a path's UTF-8 bytes were shown as cp1252 characters.
TEST(Cp1252Test, MessagesShowPathsAsTheFileSystemWroteThem) {
  struct Case {
    const char* name;
    std::string message;
    std::string shown;
  };
  // The choice falls per sequence, not per message. The surrogate ED A0 80 is no valid UTF-8, so
  // its bytes become three characters: C3 AD, C2 A0 and E2 82 AC.
  const Case cases[] = {
      {"a path with accents and CJK", "/home/u/sp ace \xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC/p\xC3\xA0ge 1.cvd: No such file",
       "/home/u/sp ace \xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC/p\xC3\xA0ge 1.cvd: No such file"},
      {"a four-byte character", "x\xF0\x9F\x98\x80.cvd", "x\xF0\x9F\x98\x80.cvd"},
      {"cp1252 text of the program", "Caf\xE9 \x80 5", "Caf\xC3\xA9 \xE2\x82\xAC 5"},
      {"a cp1252 title beside a UTF-8 path", "\xABTitre\xBB in /t/\xC3\xA9t\xC3\xA9.cvd",
       "\xC2\xABTitre\xC2\xBB in /t/\xC3\xA9t\xC3\xA9.cvd"},
      {"a sequence cut short", "a\xC3", "a\xC3\x83"},
      {"an overlong form", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
      {"a surrogate", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
      {"plain ASCII", "page.cvd is not a Corvina document.", "page.cvd is not a Corvina document."},
  };
  for (const Case& c : cases) EXPECT_EQ(MessageToUtf8(c.message), c.shown) << c.name;
}
