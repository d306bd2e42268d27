// LH5 expansion against hand-built streams: the stream's worked cases, and
// hostile tables that must be refused with "Bad decode table in archive!".
#include <gtest/gtest.h>

#include <string>

#include "compress/engine_errors.h"
#include "tests/native/input_shapes.h"
#include "tests/native/lh5_test_util.h"
#include "tests/support/lh5_reference.h"

namespace {

std::string Str(const Bytes& b) {
  return std::string(b.begin(), b.end());
}

// Block header fields, by their widths.
constexpr int kCount = 16, kLengthCount = 5, kLiteralCount = 9, kPositionCount = 4;

TEST(LH5Expand, SingleSymbolBlockTakesNoCodeBits) {
  LH5StreamWriter s;
  s.Bits(5, kCount);                   // five codes
  s.SingleSymbol(kLengthCount, 0);     // length code: one symbol, never used
  s.SingleSymbol(kLiteralCount, 'x');  // literal/length code: only 'x'
  s.SingleSymbol(kPositionCount, 0);   // position code: only class 0
  const Bytes stream = s.Finish();     // 52 bits, no code bits after them
  ASSERT_EQ(stream.size(), 7u);
  EXPECT_EQ(Str(ExpandLH5Bytes(stream, 5)), "xxxxx");
}

TEST(LH5Expand, RingStartsAsSpaces) {
  LH5StreamWriter s;
  s.Bits(2, kCount);
  s.SingleSymbol(kLengthCount, 0);
  s.SingleSymbol(kLiteralCount, 256 + 4);  // only matches of 7 bytes
  s.SingleSymbol(kPositionCount, 13);      // class 13: 12 extra bits follow
  s.Bits(4095, 12);                        // position 8191: 8192 bytes back
  s.Bits(0, 12);                           // position 4096
  EXPECT_EQ(Str(ExpandLH5Bytes(s.Finish(), 14)), std::string(14, ' '));
}

TEST(LH5Expand, ExpandedSizeZeroReadsNothing) {
  EXPECT_TRUE(ExpandLH5Bytes(Hex("FF FF FF"), 0).empty());
}

// Input that ends early reads as the frame's zero fill: all-zero header
// fields are valid one-symbol tables (65536 codes of byte 0).
TEST(LH5Expand, MissingInputReadsAsZeroBits) {
  EXPECT_EQ(ExpandLH5Bytes({}, 5), Bytes(5, 0));
}

// But only the 64 bytes of the fill: a stream that needs more is damaged (its
// stored data was all there) and ends with the bad checksum error instead of
// zero-bit output up to its claimed size; a sound stream, as the compressor
// ends it, never needs them.
TEST(LH5Expand, StreamThatNeedsMoreThanTheFillIsABadChecksum) {
  const Bytes plain = TextLike(200000, 5);
  const Bytes coded = CompressUnbounded(plain);
  EXPECT_EQ(ExpandLH5Bytes(coded, static_cast<int32_t>(plain.size())), plain);
  const Bytes cut(coded.begin(), coded.begin() + static_cast<std::ptrdiff_t>(coded.size() / 2));
  EXPECT_THROW(ExpandLH5Bytes(cut, static_cast<int32_t>(plain.size())), EBadChecksum);
  EXPECT_THROW(ExpandLH5Bytes({}, 1 << 30), EBadChecksum);
}

// An abort from the progress handler ends the input: decoding goes on with
// zero bits to the expected size and ends, the result then failing its
// checksum.
TEST(LH5Expand, AbortedInputEndsWithTheExpectedSize) {
  const Bytes plain = TextLike(200000, 5);
  const Bytes coded = CompressUnbounded(plain);
  ASSERT_GT(coded.size(), 8192u);  // more than the first chunk
  const CodecResult r = Expand(kLH5, coded, static_cast<int32_t>(plain.size()), 0, false,
                               [](int32_t& percent) { percent = -1; });
  ASSERT_EQ(r.out.size(), plain.size());
  EXPECT_NE(r.out, plain);
}

// One block with every kind of field:
//   length code: symbols 2 and 4 of length 1, sent as count 5, lengths
//     0 0 1, a zero run of 1 (symbol 3), then 1;
//   literal/length code: 'A', 'B', 256 (match of 3) and 509 (match of 256),
//     each of length 2: codes 00, 01, 10, 11;
//   position code: classes 0..6 and 13 of lengths 1 2 3 4 5 6 7 7: codes
//     0, 10, 110, 1110, 11110, 111110, 1111110 (class 6), 1111111 (class 13).
class LH5ExpandBlock : public ::testing::Test {
 protected:
  void WriteHeader(uint32_t codes) {
    s.Bits(codes, kCount);
    s.Bits(5, kLengthCount);  // length-code lengths for symbols 0..4
    s.SmallLength(0);
    s.SmallLength(0);
    s.SmallLength(1);
    s.Bits(1, 2);  // zero run: symbol 3 is 0
    s.SmallLength(1);
    s.Bits(510, kLiteralCount);  // literal/length lengths for all symbols
    ZeroRun(65);                 // 0..64
    s.Bits(1, 1);                // 'A': symbol 4 (length 2), code 1
    s.Bits(1, 1);                // 'B'
    ZeroRun(189);                // 67..255
    s.Bits(1, 1);                // 256
    ZeroRun(252);                // 257..508
    s.Bits(1, 1);                // 509
    s.Bits(14, kPositionCount);  // position lengths for classes 0..13
    for (int len : {1, 2, 3, 4, 5, 6, 7}) s.SmallLength(len);  // 7 is 1110
    for (int i = 7; i < 13; ++i) s.SmallLength(0);
    s.SmallLength(7);
  }
  // A run of 20 or more zero lengths: symbol 2 (code 0) and 9 bits.
  void ZeroRun(uint32_t z) {
    s.Bits(0, 1);
    s.Bits(z - 20, 9);
  }
  LH5StreamWriter s;
};

TEST_F(LH5ExpandBlock, DecodesLiteralsMatchesAndPositionClasses) {
  WriteHeader(22);
  s.Bits(0b01, 2);  // 'B'
  s.Bits(0b00, 2);  // 'A'
  s.Bits(0b10, 2);  // match of 3
  s.Bits(0b10, 2);  //   class 1: position 1, two back: repeats what it writes
  for (int i = 0; i < 16; ++i) {
    s.Bits(0b11, 2);  // match of 256
    s.Bits(0b0, 1);   //   class 0: position 0, the byte before
  }
  s.Bits(0b10, 2);       // match of 3
  s.Bits(0b1111111, 7);  //   class 13
  s.Bits(4, 12);         //   position 4100: back to the start
  s.Bits(0b10, 2);       // match of 3
  s.Bits(0b1111110, 7);  //   class 6
  s.Bits(0, 5);          //   position 32
  s.Bits(0b10, 2);       // match of 3
  s.Bits(0b1111111, 7);  //   class 13
  s.Bits(4095, 12);      //   position 8191: 8192 back, still spaces
  const std::string expected = "BABAB" + std::string(4096, 'B') + "BAB" + "BBB" + "   ";
  EXPECT_EQ(Str(ExpandLH5Bytes(s.Finish(), expected.size())), expected);
}

// A match is copied whole even when it passes the expected size.
TEST_F(LH5ExpandBlock, MatchIsCopiedWholePastTheExpectedSize) {
  WriteHeader(2);
  s.Bits(0b00, 2);  // 'A'
  s.Bits(0b11, 2);  // match of 256
  s.Bits(0b0, 1);   //   class 0
  EXPECT_EQ(Str(ExpandLH5Bytes(s.Finish(), 2)), std::string(257, 'A'));
}

// A block's tables last exactly as many codes as its header says; the next
// code reads a new header (here after a full block of 65536).
TEST(LH5Expand, CodeCountZeroMeans65536Codes) {
  LH5StreamWriter s;
  s.Bits(0, kCount);  // 65536 codes
  s.SingleSymbol(kLengthCount, 0);
  s.SingleSymbol(kLiteralCount, 'Z');
  s.SingleSymbol(kPositionCount, 0);
  s.Bits(3, kCount);  // the next block: three codes
  s.SingleSymbol(kLengthCount, 0);
  s.SingleSymbol(kLiteralCount, 'Y');
  s.SingleSymbol(kPositionCount, 0);
  EXPECT_EQ(Str(ExpandLH5Bytes(s.Finish(), 65539)), std::string(65536, 'Z') + "YYY");
}

// The literal lengths of 'A' and 'B' (19 and 20 zero lengths before them)
// through a length code of symbols 0, 1 and 3 with lengths 1, 2, 2 (codes 0,
// 10, 11); the length table's zero-run field is 0 and inserts nothing.
TEST(LH5Expand, NineteenZeroLengthsAsSymbolsZeroOneAndFifteen) {
  LH5StreamWriter s;
  s.Bits(3, kCount);
  s.Bits(4, kLengthCount);  // length-code lengths of symbols 0..3
  s.SmallLength(1);
  s.SmallLength(2);
  s.SmallLength(0);
  s.Bits(0, 2);  // zero run of 0
  s.SmallLength(2);
  s.Bits(21, kLiteralCount);  // literal lengths of symbols 0..20
  s.Bits(0b0, 1);             // symbol 0: one zero length
  s.Bits(0b10, 2);            // symbol 1: 15 + 3 zero lengths
  s.Bits(15, 4);
  s.Bits(0b11, 2);  // symbol 3: length 1 (symbol 19)
  s.Bits(0b11, 2);  // symbol 3: length 1 (symbol 20)
  s.SingleSymbol(kPositionCount, 0);
  s.Bits(0b011, 3);  // 19, 20, 20
  EXPECT_EQ(ToHex(ExpandLH5Bytes(s.Finish(), 3)), "13 14 14");
}

// Hostile tables: each stream is refused before any table is used.
struct HostileCase {
  const char* name;
  void (*write)(LH5StreamWriter&);
};

class LH5HostileTables : public ::testing::TestWithParam<HostileCase> {};

TEST_P(LH5HostileTables, RaiseBadDecodeTable) {
  LH5StreamWriter s;
  GetParam().write(s);
  // Enough zero bits to finish any table after the hostile field.
  s.Bits(0, 32);
  s.Bits(0, 32);
  const Bytes stream = s.Finish();
  try {
    ExpandLH5Bytes(stream, 100);
    FAIL() << "accepted";
  } catch (const ELZHBadDecodeTable& e) {
    EXPECT_STREQ(e.what(), "Bad decode table in archive!");
  }
}

// A block with a valid length code (symbols 3 and 4, lengths 1: codes 0 and
// 1, so 0 sends length 1 and 1 sends length 2), for literal-lengths cases.
void ValidLengthCode(LH5StreamWriter& s) {
  s.Bits(1, kCount);
  s.Bits(5, kLengthCount);
  s.SmallLength(0);
  s.SmallLength(0);
  s.SmallLength(0);
  s.Bits(0, 2);
  s.SmallLength(1);
  s.SmallLength(1);
}

// A block whose literal/length code is one symbol, for position-table cases.
void SingleLiteral(LH5StreamWriter& s) {
  s.Bits(1, kCount);
  s.SingleSymbol(kLengthCount, 0);
  s.SingleSymbol(kLiteralCount, 'a');
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LH5HostileTables,
    ::testing::Values(
        HostileCase{"IncompleteCode",
                    [](LH5StreamWriter& s) {
                      SingleLiteral(s);
                      s.Bits(2, kPositionCount);  // lengths 1 and 2: 3/4 of the code space
                      s.SmallLength(1);
                      s.SmallLength(2);
                    }},
        HostileCase{"OversubscribedCode",
                    [](LH5StreamWriter& s) {
                      SingleLiteral(s);
                      s.Bits(3, kPositionCount);  // three lengths of 1
                      for (int i = 0; i < 3; ++i) s.SmallLength(1);
                    }},
        HostileCase{"AllLengthsZero",
                    [](LH5StreamWriter& s) {
                      SingleLiteral(s);
                      s.Bits(3, kPositionCount);  // a count of 3, every length 0: total 0
                      for (int i = 0; i < 3; ++i) s.SmallLength(0);
                    }},
        HostileCase{"TotalTwiceTheCodeSpace",
                    [](LH5StreamWriter& s) {
                      s.Bits(1, kCount);
                      s.Bits(4, kLengthCount);  // four lengths of 1: total 2 x 65536
                      s.SmallLength(1);
                      s.SmallLength(1);
                      s.SmallLength(1);
                      s.Bits(0, 2);
                      s.SmallLength(1);
                    }},
        HostileCase{"TotalFourTimesTheCodeSpaceInLiterals",
                    [](LH5StreamWriter& s) {
                      ValidLengthCode(s);
                      s.Bits(8, kLiteralCount);  // eight lengths of 1: total 4 x 65536
                      s.Bits(0, 8);
                    }},
        HostileCase{"LengthAbove16",
                    [](LH5StreamWriter& s) {
                      SingleLiteral(s);
                      s.Bits(2, kPositionCount);
                      s.SmallLength(1);
                      s.SmallLength(17);  // 111 and ten 1 bits
                    }},
        HostileCase{"LongRunOfOneBitsInALength",
                    [](LH5StreamWriter& s) {
                      SingleLiteral(s);
                      s.Bits(2, kPositionCount);
                      s.Bits(7, 3);
                      for (int i = 0; i < 40; ++i) s.Bits(1, 1);
                    }},
        HostileCase{"SingleLengthCodeSymbolOutside",
                    [](LH5StreamWriter& s) {
                      s.Bits(1, kCount);
                      s.SingleSymbol(kLengthCount, 19);  // symbols are 0..18
                    }},
        HostileCase{"SingleLiteralSymbolOutside",
                    [](LH5StreamWriter& s) {
                      s.Bits(1, kCount);
                      s.SingleSymbol(kLengthCount, 0);
                      s.SingleSymbol(kLiteralCount, 510);  // symbols are 0..509
                    }},
        HostileCase{"SinglePositionClassOutside",
                    [](LH5StreamWriter& s) {
                      SingleLiteral(s);
                      s.SingleSymbol(kPositionCount, 14);  // classes are 0..13
                    }},
        HostileCase{"LengthCodeCountPastAlphabet",
                    [](LH5StreamWriter& s) {
                      s.Bits(1, kCount);
                      s.Bits(20, kLengthCount);  // 20 lengths for 19 symbols
                      for (int i = 0; i < 3; ++i) s.SmallLength(0);
                      s.Bits(0, 2);
                      for (int i = 3; i < 20; ++i) s.SmallLength(i == 3 || i == 4 ? 1 : 0);
                    }},
        HostileCase{"PositionCountPastAlphabet",
                    [](LH5StreamWriter& s) {
                      SingleLiteral(s);
                      s.Bits(15, kPositionCount);  // 15 lengths for 14 classes
                      s.SmallLength(1);
                      s.SmallLength(1);
                      for (int i = 2; i < 15; ++i) s.SmallLength(0);
                    }},
        HostileCase{"LiteralCountPastAlphabet",
                    [](LH5StreamWriter& s) {
                      ValidLengthCode(s);
                      s.Bits(511, kLiteralCount);  // 511 lengths for 510 symbols
                    }},
        HostileCase{"LongZeroRunPastAlphabet",
                    [](LH5StreamWriter& s) {
                      s.Bits(1, kCount);
                      s.Bits(3, kLengthCount);  // symbols 0 and 2, codes 0 and 1
                      s.SmallLength(1);
                      s.SmallLength(0);
                      s.SmallLength(1);
                      s.Bits(0, 2);
                      s.Bits(510, kLiteralCount);
                      s.Bits(0, 1);  // one zero length
                      s.Bits(1, 1);  // symbol 2: 511 + 20 zero lengths from 1
                      s.Bits(511, 9);
                    }},
        HostileCase{"ShortZeroRunPastAlphabet",
                    [](LH5StreamWriter& s) {
                      s.Bits(1, kCount);
                      s.Bits(3, kLengthCount);  // symbols 1 and 2, codes 0 and 1
                      s.SmallLength(0);
                      s.SmallLength(1);
                      s.SmallLength(1);
                      s.Bits(0, 2);
                      s.Bits(510, kLiteralCount);
                      s.Bits(1, 1);  // symbol 2: 489 + 20 = 509 zero lengths
                      s.Bits(489, 9);
                      s.Bits(0, 1);  // symbol 1: 0 + 3 more, one past 510
                      s.Bits(0, 4);
                    }}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

// A table failure in a locked file means a wrong key.
TEST(LH5Expand, BadTableInLockedFileIsInvalidKey) {
  LH5StreamWriter s;
  s.Bits(1, kCount);
  s.SingleSymbol(kLengthCount, 25);
  const Bytes stream = s.Finish();
  for (int32_t lock : {0, 1, 2}) {
    SCOPED_TRACE(lock);
    TCompress comp;
    comp.Key = 0x1234;
    TMemoryStream archive(stream), out;
    const auto expand = [&] {
      comp.ExpandEntry(out, archive, static_cast<int32_t>(stream.size()), 10, 0, cmLH5, "LH5",
                       lock);
    };
    if (lock == 0) {
      EXPECT_THROW(expand(), ELZHBadDecodeTable);
    } else {
      try {
        expand();
        FAIL() << "accepted";
      } catch (const EInvalidKey& e) {
        EXPECT_STREQ(e.what(), "File locked -- valid key required");
      }
    }
  }
}

// The expander gives what a plain one, written from the stream format alone,
// gives for the compressor's streams of every shape: runs of one and two
// literals, short and long distances, matches that overlap their source.
TEST(LH5Expand, ExpandsLikeAPlainExpander) {
  for (const NamedInput& in : InputShapes()) {
    const Bytes coded = CompressUnbounded(in.data);
    EXPECT_EQ(ExpandLH5Bytes(coded, in.data.size()), lh5_reference::Expand(coded, in.data.size()))
        << in.name;
  }
}

}  // namespace
