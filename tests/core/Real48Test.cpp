/*
 * Checks the six-byte Real48 in both directions against a table of byte patterns, then its use as
 * the Effects field of an area. There one number holds a border colour times 256 plus an effect
 * code, so exact conversion matters down to the last unit.
 */
#include "core/Real48.h"

#include <gtest/gtest.h>

#include "core/Area.h"

using namespace corvina::core;

struct RealCase {
  const char* name;
  std::array<uint8_t, 6> bytes;
  double value;
};
inline void PrintTo(const RealCase& c, std::ostream* os) { *os << c.name; }


class Real48Values : public ::testing::TestWithParam<RealCase> {};

// The value may differ by rounding, but the encoded bytes must match exactly, so each row has to
// be the one canonical form of its number. In the table, exponent byte 129 stands for a factor of
// 1, so three is 130 (times 2) with the top fraction bit set: 1.5 * 2.
TEST_P(Real48Values, BytesAndValueAgree) {
  const auto& c = GetParam();
  EXPECT_DOUBLE_EQ(Real48{c.bytes}.Value(), c.value);
  EXPECT_EQ(Real48::FromDouble(c.value).bytes, c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Real48Values,
    ::testing::Values(RealCase{"zero", {0, 0, 0, 0, 0, 0}, 0.0}, RealCase{"one", {129, 0, 0, 0, 0, 0}, 1.0},
                      RealCase{"minus_one", {129, 0, 0, 0, 0, 128}, -1.0},
                      RealCase{"two", {130, 0, 0, 0, 0, 0}, 2.0}, RealCase{"half", {128, 0, 0, 0, 0, 0}, 0.5},
                      RealCase{"three", {130, 0, 0, 0, 0, 0x40}, 3.0},
                      // red border (0x0000FF) with a thick border and shadow: 255 * 256 + 6
                      RealCase{"border_effect", {144, 0, 0, 0, 0x06, 0x7F}, 65286.0}),
    [](const auto& info) { return std::string(info.param.name); });

// Copying an area must copy the raw bytes: a trip through double would turn this value into six
// zero bytes.
TEST(Real48, NonCanonicalBytesSurviveAsBytes) {
  // A zero exponent with a fraction is still zero, and its bytes are kept as they are.
  Real48 odd{{0, 1, 2, 3, 4, 5}};
  EXPECT_EQ(odd.Value(), 0.0);
  area a;
  a.Effects = odd;
  area b = a;
  EXPECT_EQ(b.Effects.bytes, odd.bytes);
}

TEST(Real48, EffectFieldsSplitIntoColourAndCode) {
  area a;
  a.SetEffects(0x123456, EffectThickBorderShadow);
  EXPECT_EQ(a.EffectCodeValue(), EffectThickBorderShadow);
  EXPECT_EQ(a.BorderColor(), 0x123456u);
  EXPECT_TRUE(a.HasShadowRoom());
  a.Effects = Real48{};
  EXPECT_EQ(a.EffectCodeValue(), EffectNone) << "0 counts as 1";
  a.Effects = kReal48One;
  EXPECT_FALSE(a.HasShadowRoom());
  a.SetEffects(0, EffectThinBorder);
  EXPECT_FALSE(a.HasShadowRoom()) << "only values above 2 leave room for a shadow";
}
