// The fast level of the LZ compressors: its streams are valid streams of
// their method, read back by the codec's expanders and by the plain
// expanders of the tests, on inputs of many shapes and on the corpus; the
// component starts at the exact level; archives written fast test clean.
#include <gtest/gtest.h>

#include <algorithm>

#include "compress/archive_writer.h"
#include "compress/codec_frame.h"
#include "compress/engine_errors.h"
#include "compress/stream.h"
#include "compress/tcompress.h"
#include "tests/native/input_shapes.h"
#include "tests/support/lh5_reference.h"
#include "tests/support/lzh_reference.h"
#include "tests/support/test_support.h"

namespace {

constexpr uint8_t kLZH = 2, kLH5 = 4;

// The fast stream without the output bound, so that every input has one.
Bytes CompressFast(uint8_t codec, const Bytes& in) {
  TCompress comp;
  comp.CompressionLevel = clFast;
  TMemoryStream src(in), dst;
  int32_t checksum = 0;
  RunCodec(comp, dst, src, kMaxInt32, 0, codec, checksum, pmCompress, false);
  EXPECT_EQ(checksum, static_cast<int32_t>(ByteSum(in)));
  return dst.Data();
}

void ExpectSame(const Bytes& got, const Bytes& want, const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  const auto diff = std::mismatch(got.begin(), got.end(), want.begin());
  ASSERT_TRUE(diff.first == got.end())
      << what << ": first difference at " << (diff.first - got.begin());
}

void ExpectFastRoundTrip(const std::string& name, const Bytes& in) {
  for (uint8_t codec : {kLZH, kLH5}) {
    const std::string what = name + (codec == kLZH ? " (LZH)" : " (LH5)");
    const Bytes coded = CompressFast(codec, in);
    if (in.empty()) {
      EXPECT_TRUE(coded.empty()) << what;
      continue;
    }
    const CodecResult back = Expand(codec, coded, static_cast<int32_t>(in.size()));
    ExpectSame(back.out, in, what);
    EXPECT_EQ(back.checksum, static_cast<int32_t>(ByteSum(in))) << what;
    const Bytes plain = codec == kLZH
                            ? lzh_reference::Expand(coded, static_cast<int64_t>(in.size()))
                            : lh5_reference::Expand(coded, in.size());
    ExpectSame(plain, in, what + ", plain expander");
  }
}

TEST(FastLevel, InputsOfManyShapesRoundTrip) {
  for (const NamedInput& in : InputShapes()) ExpectFastRoundTrip(in.name, in.data);
}

// The corpus files' first 256 KB, as for the exact streams.
TEST(FastLevel, CorpusPrefixesRoundTrip) {
  const auto files = CorpusFiles();
  ASSERT_FALSE(files.empty()) << "the corpus is missing: build it first (see test.sh)";
  for (const auto& file : files) {
    ExpectFastRoundTrip(file.filename().string(), ReadFilePrefix(file, 256u << 10));
  }
}

TEST(FastLevel, SameInputGivesSameStream) {
  const Bytes in = TextLike(100000, 8);
  for (uint8_t codec : {kLZH, kLH5}) EXPECT_EQ(CompressFast(codec, in), CompressFast(codec, in));
}

// The output bound holds at the fast level too.
TEST(FastLevel, IncompressibleInputRaisesUnableToCompress) {
  TCompress comp;
  comp.CompressionLevel = clFast;
  const Bytes noise = RandomBytes(20000, 4);
  for (uint8_t codec : {kLZH, kLH5}) {
    TMemoryStream src(noise), dst;
    int32_t checksum = 0;
    EXPECT_THROW(RunCodec(comp, dst, src, static_cast<int32_t>(noise.size()), 0, codec, checksum,
                          pmCompress, false),
                 EUnableToCompress);
  }
}

TEST(FastLevel, ComponentStartsExact) {
  EXPECT_EQ(TCompress().CompressionLevel, clExact);
}

// An archive written at the fast level keeps its methods and tests clean.
TEST(FastLevel, ArchiveWrittenFastTestsAndExpands) {
  const Bytes text = TextLike(90000, 3);
  TCompress comp;
  comp.CompressionLevel = clFast;
  TMemoryStream archive;
  TArchiveWriter writer(comp, archive, cmLZH, 2 * static_cast<int32_t>(text.size()));
  for (TCompressMethod method : {cmLZH, cmLH5}) {
    TMemoryStream src(text);
    const TArchiveFileRecord r = writer.AddFile({method == cmLZH ? "a.txt" : "b.txt"}, src,
                                                static_cast<int32_t>(text.size()), method);
    EXPECT_EQ(r.Method, method);
    EXPECT_LT(r.CompressedSize, static_cast<int32_t>(text.size()) / 2);
  }
  archive.SetPosition(0);
  TCompress reader;
  reader.TestArchive(archive);
  TempDir dir;
  reader.SetTargetPath(dir.str());
  archive.SetPosition(0);
  reader.ExpandFileList(archive, nullptr);
  EXPECT_EQ(ReadFileBytes(dir.path() / "a.txt"), text);
  EXPECT_EQ(ReadFileBytes(dir.path() / "b.txt"), text);
}

}  // namespace
