// LZH expansion over hand-built streams: literals and matches at the ends of
// the position code's groups, the nearest and farthest positions, the initial
// ring, a stream that ends early, and the expanded size of 0.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "compress/engine_errors.h"
#include "compress/lzh_model.h"
#include "tests/support/lzh_reference.h"
#include "tests/support/test_support.h"

namespace {

using lzh_reference::StreamBuilder;

Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Bytes ExpandLzh(const Bytes& stream, int32_t size) {
  return Expand(2, stream, size).out;
}

TEST(LzhExpand, SizeZeroReadsAndWritesNothing) {
  int reports = 0;
  const CodecResult r = Expand(2, Hex("FF FF FF"), 0, 0, false, [&](int32_t&) { ++reports; });
  EXPECT_TRUE(r.out.empty());
  EXPECT_EQ(reports, 0);  // no chunk was read from the source
}

TEST(LzhExpand, LiteralsInTheInitialCode) {
  // 'A' (65) has a 9-bit code, 'z' (122) an 8-bit one in the initial model.
  const Bytes stream = StreamBuilder().Literal('A').Literal('z').Literal('A').Finish();
  EXPECT_EQ(ExpandLzh(stream, 3), BytesOf("AzA"));
}

// A match of upper position value u (lower bits 37), then one of position 0,
// which repeats the last byte.
class LzhPositionGroups : public ::testing::TestWithParam<int> {};

TEST_P(LzhPositionGroups, DecodeWithTheirCodeLengths) {
  const int u = GetParam();
  const int position = u * 64 + 37;
  const Bytes stream =
      StreamBuilder().Literal('x').Literal('y').Match(5, position).Match(4, 0).Finish();
  const Bytes out = ExpandLzh(stream, 11);
  EXPECT_EQ(out, lzh_reference::Expand(stream, 11));
  EXPECT_EQ(lzh_reference::Tokens(stream, 11)[2],
            (lzh_reference::Token{lzh::MatchSymbol(5), position}));
  // Up to 4001 back from the third byte lie the initial spaces; further back,
  // ring positions not yet written, which start as zero bytes.
  EXPECT_EQ(out, position <= 4001 ? BytesOf("xy         ") : BytesOf("xy") + Bytes(9, 0));
}

INSTANTIATE_TEST_SUITE_P(Ends, LzhPositionGroups,
                         ::testing::Values(0, 3, 4, 11, 12, 23, 24, 47, 48, 63));

TEST(LzhExpand, PositionZeroRepeatsAndPosition4094ReachesBack4095Bytes) {
  StreamBuilder b;
  Bytes expect;
  for (int i = 0; i < 4095; ++i) {
    const auto v = static_cast<uint8_t>((i * 7 + i / 251) & 0xFF);
    b.Literal(v);
    expect.push_back(v);
  }
  b.Match(3, 4094);  // the bytes 4095 back: the first three written
  for (int i = 0; i < 3; ++i) expect.push_back(expect[i]);
  b.Match(60, 0);  // distance 1: the last byte 60 times
  for (int i = 0; i < 60; ++i) expect.push_back(expect.back());
  const Bytes stream = b.Finish();
  EXPECT_EQ(ExpandLzh(stream, static_cast<int32_t>(expect.size())), expect);
}

TEST(LzhExpand, CodesLongerThanSixteenBits) {
  // Literal counts in the Fibonacci sequence, the most frequent first, make
  // the code tree as deep as its weights allow: the last ones have codes of
  // more than 16 bits.
  std::vector<int> counts = {1, 1};
  while (counts.size() < 21)
    counts.push_back(counts[counts.size() - 1] + counts[counts.size() - 2]);
  StreamBuilder b;
  Bytes expect;
  for (int k = 20; k >= 0; --k) {
    for (int n = 0; n < counts[k]; ++n) {
      b.Literal(static_cast<uint8_t>(k + 100));
      expect.push_back(static_cast<uint8_t>(k + 100));
    }
  }
  for (int v : {7, 250, 3}) {  // never seen before: among the deepest leaves
    b.Literal(static_cast<uint8_t>(v));
    expect.push_back(static_cast<uint8_t>(v));
  }
  ASSERT_GT(b.LongestCode(), 16u);
  EXPECT_EQ(ExpandLzh(b.Finish(), static_cast<int32_t>(expect.size())), expect);
}

TEST(LzhExpand, LastMatchIsCopiedWhole) {
  const Bytes stream = StreamBuilder().Literal('q').Match(10, 0).Finish();
  EXPECT_EQ(ExpandLzh(stream, 5), Bytes(11, 'q'));
}

TEST(LzhExpand, StreamThatEndsEarlyReadsZeroBitsWithinTheMargin) {
  // Three literals and a match, and nothing after them: the rest of the 20
  // bytes asked for decode from the frame's zero fill (whose code changes as
  // the model learns), as if zero bytes followed.
  lzh_reference::Model model;  // gives each symbol's code as it adapts
  model.Init();
  BitWriter bits;
  const auto symbol = [&](int s) {
    for (int bit : model.Code(s)) bits.Put(static_cast<uint32_t>(bit), 1);
    model.Update(s);
  };
  symbol('a');  // 9-bit codes in the initial model
  symbol('b');
  symbol('c');
  symbol(lzh::MatchSymbol(3));
  bits.Put(0b000, 3);                  // position 2: upper six bits 0, code 000,
  bits.Put(0b000010, 6);               // lower six bits 2: three bytes back
  const Bytes stream = bits.Finish();  // zero bits to the end of the byte
  const Bytes out = ExpandLzh(stream, 20);
  ASSERT_GE(out.size(), 20u);
  ASSERT_LT(out.size(), 20u + 60);  // but a last match is copied whole
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 6), BytesOf("abcabc"));
  EXPECT_EQ(out, ExpandLzh(stream + Bytes(40, 0), 20));
  EXPECT_EQ(out, lzh_reference::Expand(stream, 20));
}

TEST(LzhExpand, StreamThatNeedsMoreThanTheFillIsABadChecksum) {
  // The first half of a real stream, as all the stored data there is, needs
  // far more than the zero fill: the data is damaged, an error, not 1,500
  // bytes decoded from zero bits. The same bytes followed by zeros of their
  // own are data, and the text up to the cut comes out right.
  const Bytes text = TextLike(3000, 7);
  const Bytes full = lzh_reference::Compress(text);
  const Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(full.size() / 2));
  try {
    ExpandLzh(cut, 3000);
    FAIL() << "a stream cut in half expanded";
  } catch (const EBadChecksum& e) {
    EXPECT_STREQ(e.what(), "Bad checksum during expansion -- data may be invalid");
  }
  const Bytes half = ExpandLzh(cut + Bytes(4000, 0), 3000);
  ASSERT_GE(half.size(), 3000u);
  EXPECT_EQ(Bytes(half.begin(), half.begin() + 100), Bytes(text.begin(), text.begin() + 100));
  // A sound stream, as the compressor ends it, never reaches into the fill.
  EXPECT_EQ(ExpandLzh(full, 3000), text);
}

TEST(LzhExpand, EmptyInputGivesTheCodeOfZeroBitsUpToTheMargin) {
  for (int32_t size : {1, 100}) {
    const Bytes out = ExpandLzh({}, size);
    ASSERT_EQ(out, lzh_reference::Expand({}, size)) << size;
  }
  EXPECT_EQ(ExpandLzh({}, 1), BytesOf("t"));  // eight zero bits: 116, the first 8-bit code
  EXPECT_THROW(ExpandLzh({}, 8193), EBadChecksum);
}

// Every bit sequence decodes; a damaged stream gives output of the right length.
TEST(LzhExpand, AnyBytesExpandLikeTheReference) {
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    const Bytes noise = RandomBytes(700 * seed, seed);
    const int32_t size = static_cast<int32_t>(900 * seed);
    const Bytes out = ExpandLzh(noise, size);
    ASSERT_GE(out.size(), static_cast<size_t>(size));
    ASSERT_LT(out.size(), static_cast<size_t>(size) + 60);
    ASSERT_EQ(out, lzh_reference::Expand(noise, size)) << "seed " << seed;
  }
}

// A stream made by the compressor on another machine (the committed seeds of
// the fuzz targets), expanded here: natively and under Wine alike.
TEST(LzhExpand, StreamMadeElsewhereExpandsToItsInput) {
  const char* source = std::getenv("TARN_SOURCE_DIR");
  ASSERT_NE(source, nullptr) << "TARN_SOURCE_DIR is not set (ctest sets it)";
  const std::filesystem::path fuzz = std::filesystem::path(source) / "fuzz" / "corpus";
  const Bytes text = ReadFileBytes(fuzz / "lzh_roundtrip_fuzz" / "licence");
  const Bytes seed = ReadFileBytes(fuzz / "lzh_expand_fuzz" / "licence");  // size, then the stream
  ASSERT_EQ(seed[0] | seed[1] << 8, static_cast<int>(text.size()));
  const Bytes stream(seed.begin() + 2, seed.end());
  EXPECT_EQ(ExpandLzh(stream, static_cast<int32_t>(text.size())), text);
  EXPECT_EQ(Compress(2, text).out, stream);
}

TEST(LzhExpand, ChecksumIsTheSumOfTheBytesWritten) {
  const Bytes text = TextLike(20000, 3);
  const CodecResult r = Expand(2, lzh_reference::Compress(text), 20000);
  EXPECT_EQ(r.out, text);
  EXPECT_EQ(r.checksum, static_cast<int32_t>(ByteSum(text)));
}

}  // namespace
