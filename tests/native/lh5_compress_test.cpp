// LH5 compression, bit for bit: small inputs whose blocks can be worked out
// by hand, each expanded again to its input.
#include <gtest/gtest.h>

#include "tests/native/lh5_test_util.h"

namespace {

struct CompressCase {
  const char* name;
  const char* input;
  void (*write)(LH5StreamWriter&);  // the expected stream
};

class LH5CompressExact : public ::testing::TestWithParam<CompressCase> {};

TEST_P(LH5CompressExact, WritesTheExpectedStream) {
  const Bytes in = BytesOf(GetParam().input);
  LH5StreamWriter s;
  GetParam().write(s);
  const Bytes expected = s.Finish();
  const Bytes coded = CompressUnbounded(in);
  EXPECT_EQ(ToHex(coded), ToHex(expected));
  EXPECT_EQ(ExpandLH5Bytes(coded, in.size()), in);
}

INSTANTIATE_TEST_SUITE_P(
    Worked, LH5CompressExact,
    ::testing::Values(CompressCase{"SingleSymbolBlock", "A",
                                   [](LH5StreamWriter& s) {
                                     s.Bits(1, 16);   // one code
                                     s.Bits(0, 5);    // length code: count 0,
                                     s.Bits(0, 5);    //   symbol 0
                                     s.Bits(0, 9);    // literal/length code: count 0,
                                     s.Bits('A', 9);  //   symbol 'A'
                                     s.Bits(0, 4);    // position code: count 0,
                                     s.Bits(0, 4);    //   class 0
                                     // 'A' itself takes no bits.
                                   }},
                      CompressCase{"BlockWithoutMatches", "AB",
                                   [](LH5StreamWriter& s) {
                                     s.Bits(2, 16);  // two codes; 'A' and 'B' get length 1
                                     s.Bits(4, 5);   // length-code lengths of symbols 0..3:
                                     s.Bits(0, 3);   //   0
                                     s.Bits(0, 3);   //   0
                                     s.Bits(1, 3);   //   1 (symbol 2, code 0)
                                     s.Bits(0, 2);   //   no zero run after the third
                                     s.Bits(1, 3);   //   1 (symbol 3, code 1)
                                     s.Bits(67, 9);  // literal lengths of symbols 0..66:
                                     s.Bits(0, 1);   //   symbol 2: 45 + 20 zero lengths
                                     s.Bits(45, 9);
                                     s.Bits(1, 1);  //   symbol 3: length 1 ('A')
                                     s.Bits(1, 1);  //   symbol 3: length 1 ('B')
                                     s.Bits(0, 4);  // position code: count 0,
                                     s.Bits(0, 4);  //   class 0
                                     s.Bits(0, 1);  // 'A'
                                     s.Bits(1, 1);  // 'B'
                                   }},
                      // Three equal frequencies: 'A' leaves the heap first, then 'C', which
                      // stays above its equal sibling 'B'; 'B' alone gets the short code.
                      CompressCase{"EqualFrequencies", "ABC",
                                   [](LH5StreamWriter& s) {
                                     s.Bits(3, 16);
                                     s.Bits(5, 5);  // length-code lengths of symbols 0..4:
                                     s.Bits(0, 3);
                                     s.Bits(0, 3);
                                     s.Bits(2, 3);  //   symbol 2: 2 (code 10)
                                     s.Bits(0, 2);  //   no zero run
                                     s.Bits(2, 3);  //   symbol 3: 2 (code 11)
                                     s.Bits(1, 3);  //   symbol 4: 1 (code 0)
                                     s.Bits(68, 9);
                                     s.Bits(0b10, 2);  //   65 zero lengths
                                     s.Bits(45, 9);
                                     s.Bits(0b0, 1);   //   'A': length 2
                                     s.Bits(0b11, 2);  //   'B': length 1
                                     s.Bits(0b0, 1);   //   'C': length 2
                                     s.Bits(0, 4);
                                     s.Bits(0, 4);
                                     s.Bits(0b10, 2);  // 'A'
                                     s.Bits(0b0, 1);   // 'B'
                                     s.Bits(0b11, 2);  // 'C'
                                   }},
                      CompressCase{"NineteenZeroLengths", "\x13\x14",
                                   [](LH5StreamWriter& s) {
                                     s.Bits(2, 16);
                                     s.Bits(4, 5);  // length-code lengths of symbols 0..3:
                                     s.Bits(2, 3);  //   symbol 0: 2 (code 10)
                                     s.Bits(2, 3);  //   symbol 1: 2 (code 11)
                                     s.Bits(0, 3);
                                     s.Bits(0, 2);
                                     s.Bits(1, 3);     //   symbol 3: 1 (code 0)
                                     s.Bits(21, 9);    // literal lengths of symbols 0..20:
                                     s.Bits(0b10, 2);  //   symbol 0: one zero length
                                     s.Bits(0b11, 2);  //   symbol 1: 15 + 3 zero lengths
                                     s.Bits(15, 4);
                                     s.Bits(0b0, 1);  //   length 1 (0x13)
                                     s.Bits(0b0, 1);  //   length 1 (0x14)
                                     s.Bits(0, 4);
                                     s.Bits(0, 4);
                                     s.Bits(0, 1);  // 0x13
                                     s.Bits(1, 1);  // 0x14
                                   }},
                      // 'A', then a match of 3 one byte back: the position code has the
                      // one class 0 and takes no bits.
                      CompressCase{"MatchAtDistanceOne", "AAAA",
                                   [](LH5StreamWriter& s) {
                                     s.Bits(2, 16);
                                     s.Bits(4, 5);
                                     s.Bits(0, 3);
                                     s.Bits(0, 3);
                                     s.Bits(1, 3);  //   symbol 2: 1 (code 0)
                                     s.Bits(0, 2);
                                     s.Bits(1, 3);    //   symbol 3: 1 (code 1)
                                     s.Bits(257, 9);  // literal lengths of symbols 0..256:
                                     s.Bits(0, 1);    //   65 zero lengths
                                     s.Bits(45, 9);
                                     s.Bits(1, 1);  //   'A': length 1
                                     s.Bits(0, 1);  //   190 zero lengths
                                     s.Bits(170, 9);
                                     s.Bits(1, 1);  //   256 (match of 3): length 1
                                     s.Bits(0, 4);  // position code: count 0,
                                     s.Bits(0, 4);  //   class 0
                                     s.Bits(0, 1);  // 'A'
                                     s.Bits(1, 1);  // match of 3, class 0 in no bits
                                   }}),
    [](const ::testing::TestParamInfo<CompressCase>& info) {
      return std::string(info.param.name);
    });

}  // namespace
