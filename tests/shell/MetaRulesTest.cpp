/*
 * Checks the values a dialog for page information starts with and how its author and refresh
 * fields are corrected. MetaForDialog prefers what the document stores and falls back on the
 * configured author, fixed keywords, the title and "999" for empty values.
 */
#include "shell/MetaRules.h"

#include <gtest/gtest.h>

#include "tests/shell/ShellFixture.h"

using namespace corvina;
using namespace corvina::core;
using namespace corvina::shell;
using corvina::testing::ShellFixture;

namespace {

TEST(MetaForDialog, FillsWhatThePageLacks) {
  ShellFixture f;
  ASSERT_TRUE(f.settings.SetAuthorName("Ann"));
  f.doc.SetTitle("Holiday");
  MetaInfo m = shell::MetaForDialog(f.doc, f.settings);
  EXPECT_EQ(m.Author, "Ann");
  EXPECT_EQ(m.Keywords, "Corvina Document");
  EXPECT_EQ(m.Description, "Holiday") << "an empty description comes from the title";
  EXPECT_EQ(m.RefreshSeconds, "999") << "an empty refresh time";

  MetaInfo stored;
  stored.Author = "Bob";
  stored.Keywords = "boats";
  stored.Description = "About boats";
  stored.RefreshSeconds = "30";
  f.doc.SetMeta(stored);
  m = shell::MetaForDialog(f.doc, f.settings);
  EXPECT_EQ(m.Author, "Bob");
  EXPECT_EQ(m.Keywords, "boats");
  EXPECT_EQ(m.Description, "About boats");
  // Short refresh times are filled with zeros to three digits; RefreshFieldText cuts long ones to
  // three.
  EXPECT_EQ(m.RefreshSeconds, "030");
}

TEST(AuthorAfterLeaving, PutsTheConfiguredNameBackUnlessTheFieldHoldsIt) {
  EXPECT_EQ(shell::AuthorAfterLeaving("Bob", "Ann"), "Ann");
  // The configured name only has to occur somewhere in the field for the typed text to stay.
  EXPECT_EQ(shell::AuthorAfterLeaving("Ann and Bob", "Ann"), "Ann and Bob");
  EXPECT_EQ(shell::AuthorAfterLeaving("Bob", ""), "Bob") << "no configured author";
  EXPECT_EQ(shell::RefreshFieldText("12345"), "123");
}

}  // namespace
