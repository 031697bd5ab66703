/*
 * Checks how a file becomes text for an area: the extension picks the kind of import,
 * LoadImportFile reads the file, and CustomHtmlImport reduces a text to plain formatting. RTF
 * arrives formatted, while HTML and text files keep their source characters and take the default
 * format. Word files and missing files give an error instead of a text.
 */
#include "text/TextImport.h"

#include <gtest/gtest.h>

#include "core/FileIO.h"
#include "tests/support/TempDir.h"
#include "tests/text/RichTextDescribe.h"

using namespace corvina;
using namespace corvina::text;
using corvina::testing::Plain;

TEST(TextImport, TheExtensionChoosesTheImport) {
  EXPECT_EQ(ImportKindOf("/a/b.rtf"), ImportKind::Rtf);
  EXPECT_EQ(ImportKindOf("B.RTF"), ImportKind::Rtf);
  EXPECT_EQ(ImportKindOf("x.htm"), ImportKind::Html);
  EXPECT_EQ(ImportKindOf("x.HTML"), ImportKind::Html);
  EXPECT_EQ(ImportKindOf("x.Doc"), ImportKind::Word);
  EXPECT_EQ(ImportKindOf("letter.docx"), ImportKind::Word);
  EXPECT_EQ(ImportKindOf("letter.ODT"), ImportKind::Word);
  // An extension that is not listed counts as plain text, as does a name without one.
  EXPECT_EQ(ImportKindOf("sheet.ods"), ImportKind::Text);
  EXPECT_EQ(ImportKindOf("x.txt"), ImportKind::Text);
  EXPECT_EQ(ImportKindOf("README"), ImportKind::Text);
}

TEST(TextImport, FilesArriveFormattedOrAsPlainText) {
  corvina::testing::TempDir dir;
  CharFormat defaults;
  defaults.FontName = "Arial";
  ASSERT_TRUE(core::WriteFileAtomic(dir.File("a.rtf"), "{\\rtf1 {\\b bold}}").ok());
  // Has the extension but not the opening of an RTF file, so it is expected back as plain text,
  // braces included.
  ASSERT_TRUE(core::WriteFileAtomic(dir.File("fake.rtf"), "not rtf {\\b x}").ok());
  ASSERT_TRUE(core::WriteFileAtomic(dir.File("a.htm"), "<B>tag</B>\r\nline").ok());
  // UTF-8 with a byte order mark. Loading drops the mark and turns the two bytes of the accented
  // letter into the single byte E9.
  ASSERT_TRUE(core::WriteFileAtomic(dir.File("u.txt"), "\xEF\xBB\xBF" "caf\xC3\xA9").ok());
  ASSERT_TRUE(core::WriteFileAtomic(dir.File("r.txt"), "{\\rtf1 stays source}").ok());

  auto rtf = LoadImportFile(dir.File("a.rtf"), defaults);
  ASSERT_TRUE(rtf.ok());
  EXPECT_EQ(Plain(*rtf), "bold");
  EXPECT_TRUE(rtf->Format(0).Has(StyleBold));
  EXPECT_EQ(Plain(LoadImportFile(dir.File("fake.rtf"), defaults).value()), "not rtf {\\b x}");
  auto html = LoadImportFile(dir.File("a.htm"), defaults);
  EXPECT_EQ(Plain(html.value()), "<B>tag</B>/line") << "the HTML import converts it afterwards";
  EXPECT_EQ(html->Format(0).FontName, "Arial");
  EXPECT_EQ(Plain(LoadImportFile(dir.File("u.txt"), defaults).value()), "caf\xe9");
  EXPECT_EQ(Plain(LoadImportFile(dir.File("r.txt"), defaults).value()), "{\\rtf1 stays source}");
}

TEST(TextImport, WordAndMissingFilesFail) {
  corvina::testing::TempDir dir;
  // This file was never created, yet the error is Unsupported: the extension settles the matter
  // before a missing file could.
  auto word = LoadImportFile(dir.File("x.doc"), {});
  ASSERT_FALSE(word.ok());
  EXPECT_EQ(word.error().code, core::ErrorCode::Unsupported);
  EXPECT_EQ(word.error().detail, kWordImportFailed);
  auto missing = LoadImportFile(dir.File("gone.txt"), {});
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.error().Message().find("gone.txt"), std::string::npos);
}

TEST(TextImport, CustomHtmlAreasTakeTheTextPlain) {
  RichText t;
  CharFormat f;
  f.FontName = "Arial";
  f.PointSize = 30;
  f.Style = StyleBold;
  f.TextColor = 0xFF;
  t.Append("<B>x</B>\r\ny", f);
  t.MutableParagraph(1) = {AlignCenter, NumberingBullet, 40};
  const RichText plain = CustomHtmlImport(t);
  EXPECT_EQ(plain.Text(), t.Text());
  // Compares formats and paragraph settings as well as characters, so the bullet and the centring
  // must be gone.
  EXPECT_EQ(plain, PlainRichText(t.Text()));
  EXPECT_EQ(plain.Format(0), (CharFormat{"Times New Roman", 12, 0, 0}));
}
