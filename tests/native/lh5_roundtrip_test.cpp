// LH5 round trips: every stream the compressor writes expands to its input,
// over the corpus, over sizes around the 8 KB window and buffer boundaries,
// and over data that drives the match finder's rarer paths.
#include <gtest/gtest.h>

#include <algorithm>

#include "compress/engine_errors.h"
#include "tests/native/lh5_test_util.h"

namespace {

void ExpectRoundTrip(const Bytes& in) {
  const Bytes coded = CompressUnbounded(in);
  const Bytes back = ExpandLH5Bytes(coded, in.size());
  ASSERT_EQ(back.size(), in.size());
  const auto diff = std::mismatch(back.begin(), back.end(), in.begin());
  ASSERT_TRUE(diff.first == back.end())
      << "first difference at " << (diff.first - back.begin()) << " of " << in.size();
}

// The corpus, cut to keep the run affordable under the sanitizers: 384 KB of
// each file moves the window about 47 times.
TEST(LH5RoundTrip, CorpusFiles) {
  const auto files = CorpusFiles();
  ASSERT_FALSE(files.empty()) << "the corpus is missing: build it first (see test.sh)";
  for (const auto& f : files) {
    SCOPED_TRACE(f.filename().string());
    Bytes in = ReadFileBytes(f);
    in.resize(std::min<size_t>(in.size(), 384 << 10));
    ExpectRoundTrip(in);
  }
}

// 7936 positions before the first move of the window, then one every 8192;
// 16192 bytes end so close to a move that the window moves once more after
// the input has ended.
TEST(LH5RoundTrip, SizesAroundTheBoundaries) {
  for (size_t n : {0, 1, 2, 3, 4, 255, 256, 257, 7935, 7936, 7937, 8191, 8192, 8193, 16383, 16384,
                   16385, 24577}) {
    SCOPED_TRACE(n);
    ExpectRoundTrip(TextLike(n, static_cast<uint32_t>(n) + 1));
    ExpectRoundTrip(Bytes(n, 0));
    ExpectRoundTrip(RandomBytes(n, 7));
  }
}

// Periods around the longest match and the window size exercise full-length
// matches (leaf replacement), splits deep in the tree and distances of 8192.
TEST(LH5RoundTrip, PeriodicData) {
  for (size_t period : {1, 2, 3, 7, 255, 256, 257, 300, 4095, 8191, 8192, 8193}) {
    SCOPED_TRACE(period);
    const Bytes unit = RandomBytes(period, static_cast<uint32_t>(period));
    Bytes in;
    while (in.size() < 70000) in.insert(in.end(), unit.begin(), unit.end());
    // A few changed bytes break long matches at odd places.
    for (size_t i = 777; i < in.size(); i += 5003) in[i] ^= 0x5A;
    ExpectRoundTrip(in);
  }
}

TEST(LH5RoundTrip, MixedRunsAndText) {
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    Bytes in = TextLike(100000, seed);
    for (size_t i = 0; i + 600 < in.size(); i += 1531 * seed)
      std::fill_n(in.begin() + i, (i * 7) % 600, in[i]);
    ExpectRoundTrip(in);
  }
}

TEST(LH5RoundTrip, CompressionIsDeterministic) {
  const Bytes in = TextLike(50000, 3);
  EXPECT_EQ(CompressUnbounded(in), CompressUnbounded(in));
}

TEST(LH5RoundTrip, IncompressibleDataRaisesUnableToCompress) {
  try {
    Compress(kLH5, RandomBytes(20000, 5));
    FAIL() << "no exception";
  } catch (const EUnableToCompress& e) {
    EXPECT_STREQ(e.what(), "Could not compress data");
  }
}

TEST(LH5RoundTrip, EmptyInputWritesNothing) {
  const CodecResult c = Compress(kLH5, {});
  EXPECT_TRUE(c.out.empty());
  EXPECT_EQ(c.written, 0);
}

}  // namespace
