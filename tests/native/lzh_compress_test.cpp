// LZH compression: the stream bit for bit against the plain codec, the worked
// examples (one-byte inputs, long runs, equally long candidates), round trips
// over the corpus and over sizes around the ring's and the buffers' edges, and
// the output bound.
#include <gtest/gtest.h>

#include <algorithm>

#include "compress/engine_errors.h"
#include "compress/lzh_model.h"
#include "tests/support/lzh_reference.h"
#include "tests/support/test_support.h"

namespace {

using lzh_reference::Token;

Bytes CompressLzh(const Bytes& in) {
  return Compress(2, in).out;
}

// Short examples would not shrink on their own: 300 spaces before them, coded
// as a few matches into the initial ring, leave room for their literals.
Bytes AfterSpaces(const std::string& s) {
  Bytes b(300 + s.size(), ' ');
  std::copy(s.begin(), s.end(), b.begin() + 300);
  return b;
}

void ExpectRoundTrip(const Bytes& in, const std::string& what) {
  const CodecResult c = Compress(2, in);
  ASSERT_EQ(c.checksum, static_cast<int32_t>(ByteSum(in))) << what;
  ASSERT_EQ(c.written, static_cast<int32_t>(c.out.size())) << what;
  const CodecResult e = Expand(2, c.out, static_cast<int32_t>(in.size()));
  ASSERT_EQ(e.out, in) << what;
  ASSERT_EQ(e.checksum, c.checksum) << what;
}

TEST(LzhCompress, EmptyInputWritesNothing) {
  EXPECT_TRUE(CompressLzh({}).empty());
}

// In the initial model bytes 116 to 255 have 8-bit codes, 0 to 115 9-bit ones.
class LzhOneByte : public ::testing::TestWithParam<int> {};

TEST_P(LzhOneByte, FitsInOneByteFrom116) {
  const Bytes in{static_cast<uint8_t>(GetParam())};
  if (GetParam() >= 116) {
    const Bytes out = CompressLzh(in);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out, lzh_reference::Compress(in));
    EXPECT_EQ(Expand(2, out, 1).out, in);
  } else {
    try {
      CompressLzh(in);
      FAIL() << "a 9-bit code fits in one byte";
    } catch (const EUnableToCompress& e) {
      EXPECT_STREQ(e.what(), "Could not compress data");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllValues, LzhOneByte, ::testing::Range(0, 256));

TEST(LzhCompress, LongRunIsMatchesOfSixtyAtDistanceOne) {
  const Bytes in(1000, 'a');
  const Bytes out = CompressLzh(in);
  const std::vector<Token> tokens = lzh_reference::Tokens(out, 1000);
  ASSERT_GE(tokens.size(), 17u);
  EXPECT_EQ(tokens[0], (Token{'a', 0}));
  // 999 = 16 x 60 + 39.
  for (size_t i = 1; i < 17; ++i) EXPECT_EQ(tokens[i], (Token{lzh::MatchSymbol(60), 0})) << i;
  EXPECT_EQ(tokens[17], (Token{lzh::MatchSymbol(39), 0}));
  EXPECT_EQ(tokens.size(), 18u);
  EXPECT_EQ(Expand(2, out, 1000).out, in);
}

TEST(LzhCompress, EquallyLongCandidatesTakeTheNearer) {
  // "abcf" at the end matches "abcd" and "abce" for three bytes each; the
  // nearer, "abce", 14 bytes back, wins (position 13).
  const Bytes in = AfterSpaces("abcd0123456789abceKLMNOPQRSTabcf");
  const std::vector<Token> tokens =
      lzh_reference::Tokens(CompressLzh(in), static_cast<int64_t>(in.size()));
  bool found = false;
  for (const Token& t : tokens)
    if (t.symbol == lzh::MatchSymbol(3)) {
      EXPECT_EQ(t.position, 13);
      found = true;
    }
  EXPECT_TRUE(found);
}

TEST(LzhCompress, LongerCandidateWinsOverNearer) {
  const Bytes in = AfterSpaces("abcdefg#0123456789%abcdxyz&ABCDEFGHIJ=abcdefg");
  const std::vector<Token> tokens =
      lzh_reference::Tokens(CompressLzh(in), static_cast<int64_t>(in.size()));
  ASSERT_FALSE(tokens.empty());
  EXPECT_EQ(tokens.back(), (Token{lzh::MatchSymbol(7), 37}));  // "abcdefg", 38 back
}

TEST(LzhCompress, ShortInputsCutMatchesToWhatRemains) {
  // The initial ring is spaces: n spaces are one match of n bytes (n up to 60).
  for (size_t n = 3; n <= 61; ++n) {
    const Bytes in(n, ' ');
    const Bytes out = CompressLzh(in);
    EXPECT_EQ(out, lzh_reference::Compress(in)) << n;
    const std::vector<Token> tokens = lzh_reference::Tokens(out, static_cast<int64_t>(n));
    ASSERT_EQ(tokens.size(), n <= 60 ? 1u : 2u) << n;
    EXPECT_EQ(tokens[0].symbol, lzh::MatchSymbol(static_cast<int>(std::min<size_t>(n, 60)))) << n;
    EXPECT_EQ(Expand(2, out, static_cast<int32_t>(n)).out, in) << n;
  }
}

// The fast codec writes the same bits as the plain one on data of every kind.
TEST(LzhCompress, StreamMatchesPlainCodecBitForBit) {
  std::vector<std::pair<std::string, Bytes>> inputs;
  for (uint32_t seed = 1; seed <= 3; ++seed)
    inputs.push_back({"text", TextLike(50000 * seed, seed)});
  Bytes mixed = TextLike(40000, 9);
  const Bytes noise = RandomBytes(3000, 9);
  std::copy(noise.begin(), noise.end(), mixed.begin() + 20000);
  std::fill(mixed.begin() + 5000, mixed.begin() + 9000, 0);
  inputs.push_back({"mixed", mixed});
  Bytes table;  // ascending lines, which build long chains in the trees
  for (int i = 0; table.size() < 60000; ++i) {
    const std::string line =
        "<U" + std::to_string(10000 + i * 3) + "> /x" + std::to_string(i % 97) + "\n";
    table.insert(table.end(), line.begin(), line.end());
  }
  inputs.push_back({"table", table});
  for (const auto& file : CorpusFiles()) {
    inputs.push_back({file.filename().string(), ReadFilePrefix(file, 40000)});
  }
  for (const auto& [name, in] : inputs) {
    Bytes expect;
    try {
      expect = lzh_reference::Compress(in);
    } catch (...) {
      FAIL();
    }
    if (expect.size() > in.size()) {
      EXPECT_THROW(CompressLzh(in), EUnableToCompress) << name;
      continue;
    }
    const Bytes out = CompressLzh(in);
    ASSERT_EQ(out.size(), expect.size()) << name;
    ASSERT_TRUE(out == expect) << name;
    ASSERT_EQ(Expand(2, out, static_cast<int32_t>(in.size())).out, in) << name;
  }
}

TEST(LzhCompress, SameInputGivesSameStream) {
  const Bytes in = TextLike(100000, 5);
  EXPECT_EQ(CompressLzh(in), CompressLzh(in));
}

TEST(LzhCompress, IncompressibleInputRaisesOnceTheStreamPassesIt) {
  EXPECT_THROW(CompressLzh(RandomBytes(20000, 4)), EUnableToCompress);
}

// Sizes at the edges of the ring (4036, 4096) and of the frame's 8 KB buffers.
TEST(LzhCompress, RoundTripsAroundRingAndBufferEdges) {
  for (size_t n : {3u, 59u, 60u, 61u, 4035u, 4036u, 4037u, 4095u, 4096u, 4097u, 8191u, 8192u, 8193u,
                   12288u, 16384u, 16385u, 70001u}) {
    // Spaces first, so that the shortest inputs shrink too.
    Bytes text = TextLike(n, static_cast<uint32_t>(n));
    std::fill_n(text.begin(), std::min<size_t>(n, 64), ' ');
    ExpectRoundTrip(text, "text " + std::to_string(n));
    Bytes runs = text;
    for (size_t i = 0; i + 200 < n; i += 1500) std::fill_n(runs.begin() + i, 70 + i % 130, runs[i]);
    ExpectRoundTrip(runs, "runs " + std::to_string(n));
  }
}

// The corpus, the first 256 KB of each file (under the sanitizers a whole
// corpus takes minutes; these prefixes take seconds and still wrap the ring
// about 60 times and pass several rebuilds of the model).
TEST(LzhCompress, RoundTripsCorpus) {
  const auto files = CorpusFiles();
  ASSERT_FALSE(files.empty()) << "the corpus is missing: build it first (see test.sh)";
  for (const auto& file : files) {
    const Bytes b = ReadFilePrefix(file, 256u << 10);
    try {
      ExpectRoundTrip(b, file.filename().string());
    } catch (const EUnableToCompress&) {
      // Already compressed data does not shrink: stored by the archiver.
      EXPECT_NE(file.filename().string().find(".gz"), std::string::npos) << file;
    }
  }
}

}  // namespace
