// Helpers of the LH5 tests: compression without the output bound (so that
// tiny inputs, whose stream is longer than themselves, can be looked at), and
// a round trip through the real frame.
#pragma once

#include <gtest/gtest.h>

#include "compress/codec_frame.h"
#include "compress/stream.h"
#include "compress/tcompress.h"
#include "tests/support/test_support.h"

inline constexpr uint8_t kLH5 = 4;

// The source ends where the data ends; the larger input size only lifts the
// output bound, which is the input size.
inline Bytes CompressUnbounded(const Bytes& in) {
  TCompress comp;
  TMemoryStream src(in), dst;
  int32_t checksum = 0;
  RunCodec(comp, dst, src, kMaxInt32, 0, kLH5, checksum, pmCompress, false);
  EXPECT_EQ(checksum, static_cast<int32_t>(ByteSum(in)));
  return dst.Data();
}

inline Bytes ExpandLH5Bytes(const Bytes& stream, size_t size) {
  return Expand(kLH5, stream, static_cast<int32_t>(size)).out;
}

// Writes the fields of an LH5 stream for hand-built test streams.
class LH5StreamWriter {
 public:
  void Bits(uint32_t value, int nbits) { w_.Put(value, nbits); }
  // A small-table length: 0 to 6 in three bits, else 111, one 1 per length
  // above 7 and a closing 0.
  void SmallLength(int len) {
    if (len < 7) return Bits(static_cast<uint32_t>(len), 3);
    Bits(7, 3);
    for (int i = 7; i < len; ++i) Bits(1, 1);
    Bits(0, 1);
  }
  // A table whose count of count_bits is 0, followed by its one symbol.
  void SingleSymbol(int count_bits, uint32_t symbol) {
    Bits(0, count_bits);
    Bits(symbol, count_bits);
  }
  Bytes Finish() { return w_.Finish(); }

 private:
  BitWriter w_;
};
