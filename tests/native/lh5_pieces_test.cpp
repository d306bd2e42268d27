// Fast LH5-family streams made in pieces: the bit-level join, and members of
// both archive formats whose sizes lie around the cuts, expanded by our
// expanders and by the plain one of the tests to the file, with the sum and
// the CRC-16 of the whole file; matches that reach back across a cut; a
// file whose streams do not shrink stored, and one with a piece that does
// not shrink still compressed.
#include "compress/lh5_pieces.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "compress/archive_format.h"
#include "compress/archive_writer.h"
#include "compress/codecs.h"
#include "compress/crc16.h"
#include "compress/engine_errors.h"
#include "compress/lha_header.h"
#include "compress/lha_methods.h"
#include "compress/lha_writer.h"
#include "compress/stream.h"
#include "compress/tcompress.h"
#include "tests/support/lh5_reference.h"
#include "tests/support/test_support.h"

namespace {

constexpr size_t kPiece = static_cast<size_t>(lh5::kPieceSize);

// The fast LH5 stream of in made in one run.
Bytes OneRun(const Bytes& in) {
  TMemoryStream source(in), out;
  int32_t sum = 0;
  RunInFrame({}, out, source, static_cast<int32_t>(in.size()), pmCompress, false, sum,
             [](CodecFrame& f) { CompressLH5Fast(f); });
  return out.Data();
}

// A bit string, its bits one per byte.
using Bits = std::vector<uint8_t>;

Bits RandomBits(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  Bits b(n);
  for (auto& x : b) x = rng() & 1;
  return b;
}

// bits packed most significant first, padded with zero bits.
Bytes Packed(const Bits& bits) {
  BitWriter w;
  for (uint8_t b : bits) w.Put(b, 1);
  return w.Finish();
}

TEST(LH5Pieces, JoinerPutsEachStreamRightAfterTheLastBitOfTheOneBefore) {
  // Lengths in bits of the streams joined, one after the other: byte
  // boundaries met and missed from every offset, long runs that take the
  // eight-byte path, empty ones.
  const std::vector<size_t> lengths = {0,   1, 7,  8,    9, 3,  5,  64, 65, 1000, 13, 0, 127, 128,
                                       129, 6, 70, 4000, 2, 11, 17, 71, 72, 73,   0,  1, 3,   9999};
  TMemoryStream out;
  lh5::BitJoiner joiner(out, INT64_MAX);
  Bits all;
  uint32_t seed = 1;
  for (size_t n : lengths) {
    const Bits bits = RandomBits(n, seed++);
    all.insert(all.end(), bits.begin(), bits.end());
    Bytes whole = Packed(Bits(bits.begin(), bits.end() - static_cast<long>(n % 8)));
    lh5::BitTail tail;
    for (size_t i = n - n % 8; i < n; ++i) tail.bits = tail.bits << 1 | bits[i];
    tail.count = static_cast<int>(n % 8);
    joiner.Append(whole.data(), whole.size(), tail);
  }
  const Bytes want = Packed(all);
  EXPECT_EQ(joiner.Finish(), static_cast<int64_t>(want.size()));
  EXPECT_EQ(out.Data(), want);
}

TEST(LH5Pieces, JoinerRaisesUnableToCompressBeforeItPassesItsLimit) {
  const Bytes five(5, 0xAB);
  TMemoryStream out;
  lh5::BitJoiner joiner(out, 10);
  joiner.Append(five.data(), 5, {0x5, 3});
  joiner.Append(five.data(), 4, {0x1, 4});  // 9 bytes and 7 bits
  joiner.Append(five.data(), 0, {0x1, 2});  // 10 bytes and 1 bit
  EXPECT_THROW(joiner.Append(five.data(), 1, {}), EUnableToCompress);
  EXPECT_THROW(joiner.Finish(), EUnableToCompress);  // the bit would take an 11th byte
  EXPECT_EQ(out.Data().size(), 10u);

  TMemoryStream out2;
  lh5::BitJoiner exact(out2, 6);
  exact.Append(five.data(), 5, {0x1, 1});
  EXPECT_EQ(exact.Finish(), 6);
}

// Text from a few words, and random stretches repeated: matches everywhere,
// across every cut too.
Bytes PiecedInput(size_t n, uint32_t seed) {
  Bytes b = TextLike(n, seed);
  const Bytes block = RandomBytes(3000, seed + 1);
  for (size_t at = 0; at + block.size() <= n; at += 200000)
    std::copy(block.begin(), block.end(), b.begin() + static_cast<long>(at));
  return b;
}

TCompress FastEngine() {
  TCompress comp;
  comp.CompressionLevel = clFast;
  return comp;
}

// Our format's member of in: its record and data.
struct OwnMember {
  TArchiveFileRecord record;
  Bytes data;
};
OwnMember WriteOwn(const Bytes& in) {
  TCompress comp = FastEngine();
  TMemoryStream source(in), out;
  TArchiveWriter writer(comp, out);
  OwnMember m;
  m.record = writer.AddFile({"f", 0, 0x20}, source, static_cast<int32_t>(in.size()), cmLH5);
  m.data.assign(out.Data().end() - m.record.CompressedSize, out.Data().end());
  EXPECT_EQ(source.Position(), static_cast<int64_t>(in.size()));
  return m;
}

// An LHA member of in: its header as the reader reads it, and its data.
struct LhaMember {
  lha::Header header;
  Bytes data;
};
LhaMember WriteLha(const Bytes& in, lha::Method method) {
  TCompress comp = FastEngine();
  TMemoryStream source(in), out;
  TLhaWriter writer(comp, out);
  TLhaWriter::FileSpec spec;
  spec.stored_name = "f";
  writer.AddFile(spec, source, static_cast<int32_t>(in.size()), method);
  writer.Finish();
  LhaMember m;
  EXPECT_TRUE(lha::ReadHeader(out, 0, out.Size(), m.header));
  const auto at = out.Data().begin() + m.header.data_pos;
  m.data.assign(at, at + static_cast<long>(m.header.stored_size));
  return m;
}

TEST(LH5Pieces, MembersAroundTheCutsExpandToTheFile) {
  const size_t kSizes[] = {0, 1, kPiece - 1, kPiece, kPiece + 1, 2 * kPiece, 3 * kPiece + 12345};
  for (size_t size : kSizes) {
    SCOPED_TRACE("size " + std::to_string(size));
    const Bytes in = PiecedInput(size, static_cast<uint32_t>(size));
    const OwnMember own = WriteOwn(in);
    if (size < 2) continue;  // stored
    ASSERT_EQ(own.record.Method, cmLH5);
    EXPECT_EQ(own.record.Checksum, static_cast<int32_t>(ByteSum(in)));
    const CodecResult back = Expand(cmLH5, own.data, static_cast<int32_t>(size));
    EXPECT_TRUE(back.out == in);
    EXPECT_TRUE(lh5_reference::Expand(own.data, size) == in);
    // A file of one piece has the stream of one run.
    if (lh5::PieceCount(static_cast<int64_t>(size)) == 1) {
      EXPECT_EQ(own.data, OneRun(in));
    }

    const LhaMember lha = WriteLha(in, lha::Method::kLh5);
    ASSERT_EQ(lha.header.method, "-lh5-");
    EXPECT_EQ(lha.header.data_crc, crc16::Update(0, in.data(), in.size()));
    EXPECT_EQ(lha.data, own.data);  // the same stream in either format
  }
}

TEST(LH5Pieces, LargerWindowsJoinToo) {
  const Bytes in = PiecedInput(2 * kPiece + 777, 9);
  const struct {
    lha::Method method;
    const lh5::Variant& variant;
    void (*expand)(CodecFrame&, int32_t);
  } kCases[] = {{lha::Method::kLh6, lh5::kLh6, ExpandLH6},
                {lha::Method::kLh7, lh5::kLh7, ExpandLH7}};
  for (const auto& c : kCases) {
    const LhaMember m = WriteLha(in, c.method);
    EXPECT_EQ(m.header.data_crc, crc16::Update(0, in.data(), in.size()));
    EXPECT_TRUE(lh5_reference::Expand(m.data, in.size(), c.variant) == in) << m.header.method;
    TMemoryStream source(m.data), out;
    int32_t sum = 0;
    RunInFrame({0, {}, true}, out, source, static_cast<int32_t>(m.data.size()), pmExpand, false,
               sum, [&](CodecFrame& f) { c.expand(f, static_cast<int32_t>(in.size())); });
    EXPECT_TRUE(out.Data() == in) << m.header.method;
  }
}

// Random bytes with a short period: nothing but the bytes one period back
// shrinks them, so a piece that could not reach back before its cut would
// start with a period of literals, kilobytes more per piece.
TEST(LH5Pieces, MatchesReachBackAcrossTheCuts) {
  const Bytes period = RandomBytes(5000, 4);
  Bytes in;
  while (in.size() < 4 * kPiece) in.insert(in.end(), period.begin(), period.end());
  const OwnMember pieced = WriteOwn(in);
  ASSERT_EQ(lh5::PieceCount(static_cast<int64_t>(in.size())), 5);
  EXPECT_TRUE(lh5_reference::Expand(pieced.data, in.size()) == in);
  // Each cut costs a few hundred bytes at most (a block ended early), not
  // the 5000 of a period coded again.
  EXPECT_LT(pieced.data.size(), OneRun(in).size() + 4 * 500);
}

TEST(LH5Pieces, StreamsThatDoNotShrinkAreStoredAndAPieceThatDoesNotIsKept) {
  const Bytes noise = RandomBytes(2 * kPiece + 5, 6);
  EXPECT_EQ(WriteOwn(noise).record.Method, cmStored);
  EXPECT_EQ(WriteOwn(noise).data, noise);
  EXPECT_EQ(WriteLha(noise, lha::Method::kLh5).header.method, "-lh0-");
  EXPECT_EQ(WriteLha(noise, lha::Method::kLh5).data, noise);

  // A whole piece of noise, then text.
  Bytes mixed = RandomBytes(kPiece, 7);
  const Bytes text = TextLike(kPiece + 100, 8);
  mixed.insert(mixed.end(), text.begin(), text.end());
  const OwnMember m = WriteOwn(mixed);
  ASSERT_EQ(m.record.Method, cmLH5);
  EXPECT_TRUE(lh5_reference::Expand(m.data, mixed.size()) == mixed);
}

}  // namespace
