// RLE: the worked examples of the coded stream in both directions, the output
// budget, and round trips.
#include <gtest/gtest.h>

#include "compress/engine_errors.h"
#include "tests/support/test_support.h"

namespace {

// Both fields are hex text for Hex(). Each row serves both directions, so the coded form must be
// exactly what Compress makes, not just something that Expand accepts.
struct RleCase {
  const char* input;
  const char* coded;
};

class RleExamples : public ::testing::TestWithParam<RleCase> {};

TEST_P(RleExamples, CompressesAndExpandsExactly) {
  const Bytes in = Hex(GetParam().input);
  const Bytes coded = Hex(GetParam().coded);
  EXPECT_EQ(ToHex(Compress(1, in).out), ToHex(coded));
  EXPECT_EQ(ToHex(Expand(1, coded, static_cast<int32_t>(in.size())).out), ToHex(in));
}

// The count after 94 includes the byte already written: "41 94 04" is one 41 and three more. A run
// of two stays as it is, since its token would take three bytes.
INSTANTIATE_TEST_SUITE_P(
    Worked, RleExamples,
    ::testing::Values(RleCase{"41 41 41 41", "41 94 04"}, RleCase{"41 41 41", "41 94 03"},
                      RleCase{"41 41", "41 41"}, RleCase{"41 42 41 42", "41 42 41 42"},
                      RleCase{"00 00 00", "00 94 03"}, RleCase{"41 41 41 41 42", "41 94 04 42"}));

// The count is one byte, so a run ends at FF. 300 is 255 + 45, and 45 is 2D; the second run starts
// with its own 41.
TEST(Rle, ThreeHundredEqualBytesSplitAt255) {
  const Bytes in(300, 0x41);
  EXPECT_EQ(ToHex(Compress(1, in).out), "41 94 FF 41 94 2D");
  EXPECT_EQ(Expand(1, Hex("41 94 FF 41 94 2D"), 300).out, in);
}

TEST(Rle, EscapeBytesNeverRunAndOverflowTheBudget) {
  // 94 94 94 41 41 would code as eight bytes: the sixth output byte raises.
  EXPECT_THROW(Compress(1, Hex("94 94 94 41 41")), EUnableToCompress);
  try {
    // A single 94 is coded as 94 00, two bytes where the input allows one.
    Compress(1, Hex("94"));
    FAIL();
  } catch (const EUnableToCompress& e) {
    EXPECT_STREQ(e.what(), "Could not compress data");
  }
  EXPECT_EQ(ToHex(Expand(1, Hex("94 00 94 00 94 00 41 41"), 5).out), "94 94 94 41 41");
}

// A count of 3 adds two bytes to the one before. The first token makes 41 41 41; the second
// repeats the 94 that began the first token, not the 41 last written, and adds 94 94.
TEST(Rle, RunTokenRepeatsFirstByteOfTokenBefore) {
  EXPECT_EQ(ToHex(Expand(1, Hex("41 94 03 94 03"), 0).out), "41 41 41 94 94");
}

// With no count after it, the 94 stands for itself.
TEST(Rle, LoneEscapeAtEndIsOne148) {
  EXPECT_EQ(ToHex(Expand(1, Hex("41 94"), 0).out), "41 94");
}

TEST(Rle, RoundTripsVariedData) {
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    for (size_t n :
         {size_t{0}, size_t{1}, size_t{8191}, size_t{8192}, size_t{8193}, size_t{70000}}) {
      Bytes in = TextLike(n, seed);
      // Sprinkle runs of every length around the 255 boundary.
      for (size_t i = 0; i + 300 < in.size(); i += 997)
        std::fill_n(in.begin() + i, (i / 997) % 290, in[i]);
      const CodecResult c = Compress(1, in);
      // The checksum is the byte sum of the plain data, not of the coded bytes, so Compress and
      // Expand must report the same number.
      EXPECT_EQ(c.checksum, static_cast<int32_t>(ByteSum(in)));
      EXPECT_EQ(c.written, static_cast<int32_t>(c.out.size()));
      const CodecResult e = Expand(1, c.out, static_cast<int32_t>(in.size()));
      ASSERT_EQ(e.out, in) << "seed " << seed << " size " << n;
      EXPECT_EQ(e.checksum, static_cast<int32_t>(ByteSum(in)));
    }
  }
}

}  // namespace
