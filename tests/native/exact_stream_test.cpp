// The exact streams stay exact: the LZH and LH5 compressors' output on inputs
// of many shapes and on the corpus is compared with digests taken from the
// compressors as they were before any speed work (exact_stream_digests.inc).
// A difference in one bit of one stream changes its digest.
//
// A mismatch prints the entry the table would need, so a deliberate change
// of a stream (there should be none) shows what to write.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>

#include "compress/codec_frame.h"
#include "compress/stream.h"
#include "compress/tcompress.h"
#include "tests/native/input_shapes.h"
#include "tests/support/test_support.h"

namespace {

struct Golden {
  const char* name;
  uint8_t codec;
  uint64_t input_digest;
  uint32_t output_size;
  uint64_t output_digest;
};

const Golden kGolden[] = {
#include "tests/native/exact_stream_digests.inc"
};

// 64-bit FNV-1a.
uint64_t Digest(const Bytes& b) {
  uint64_t h = 0xcbf29ce484222325u;
  for (uint8_t x : b) h = (h ^ x) * 0x100000001b3u;
  return h;
}

// The exact stream, without the output bound, so that every input has one.
Bytes CompressExact(uint8_t codec, const Bytes& in) {
  TCompress comp;
  TMemoryStream src(in), dst;
  int32_t checksum = 0;
  RunCodec(comp, dst, src, kMaxInt32, 0, codec, checksum, pmCompress, false);
  return dst.Data();
}

const Golden* Find(const std::string& name, uint8_t codec) {
  for (const Golden& g : kGolden)
    if (name == g.name && codec == g.codec) return &g;
  return nullptr;
}

void ExpectExact(const std::string& name, const Bytes& in) {
  for (uint8_t codec : {uint8_t{2}, uint8_t{4}}) {
    const Bytes out = CompressExact(codec, in);
    char entry[160];
    std::snprintf(entry, sizeof entry, "{\"%s\", %d, 0x%016" PRIx64 "u, %zu, 0x%016" PRIx64 "u},",
                  name.c_str(), codec, Digest(in), out.size(), Digest(out));
    const Golden* g = Find(name, codec);
    if (g == nullptr) {
      ADD_FAILURE() << "no digest for this input; the entry would be\n" << entry;
      continue;
    }
    ASSERT_EQ(g->input_digest, Digest(in))
        << name << ": the input is not the one the digest was taken from";
    EXPECT_TRUE(g->output_size == out.size() && g->output_digest == Digest(out))
        << "the stream differs from the exact one; now\n"
        << entry;
  }
}

TEST(ExactStreams, InputsOfManyShapes) {
  for (const NamedInput& in : InputShapes()) ExpectExact(in.name, in.data);
}

// The corpus files, each cut to its first 256 KB so that the run stays short
// under the sanitizers; the window still moves 32 times (LH5) and the ring
// wraps 64 times (LZH) in each.
TEST(ExactStreams, CorpusPrefixes) {
  const auto files = CorpusFiles();
  ASSERT_FALSE(files.empty()) << "the corpus is missing: build it first (see test.sh)";
  for (const auto& file : files) {
    ExpectExact("corpus-256k/" + file.filename().string(), ReadFilePrefix(file, 256u << 10));
  }
}

// The whole corpus, every file whole: too slow under the sanitizers, so it
// is disabled there and test.sh runs it from the optimised build.
TEST(ExactStreams, DISABLED_WholeCorpus) {
  const auto files = CorpusFiles();
  ASSERT_FALSE(files.empty()) << "the corpus is missing: build it first (see test.sh)";
  for (const auto& file : files)
    ExpectExact("corpus/" + file.filename().string(), ReadFileBytes(file));
}

}  // namespace
