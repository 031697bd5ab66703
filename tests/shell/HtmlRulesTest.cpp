/*
 * Checks that the titles shown around page generation name the file without its folders.
 */
#include "shell/HtmlRules.h"

#include <gtest/gtest.h>

using namespace corvina::shell;

namespace {

TEST(HtmlCommands, TitlesNameThePageAndTheDocument) {
  EXPECT_EQ(GeneratingTitle("/site/my page.htm"), "Corvina - Generating my page.htm...");
  EXPECT_EQ(GeneratedCaption("/site/my page.cvd"), " - my page.cvd");
}

}  // namespace
