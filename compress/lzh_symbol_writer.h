// The output half of the LZH compressors: each literal or match length in
// the adaptive code (then counted in the model), each position in the fixed
// position code, and the bits out through the frame a byte at a time.
//
// The bits not yet written sit at the top of a 64-bit accumulator. Whole
// bytes leave it four at a time and the rest at the end, which gives the same
// bytes in the same order as writing each byte as soon as it is complete.
// The writer lives in the compressor's locals and every member inlines, so
// that the accumulator stays in a register.
#pragma once

#include <cstdint>

#include "compress/codec_frame.h"
#include "compress/lzh_model.h"

namespace lzh {

class SymbolWriter {
 public:
  explicit SymbolWriter(LzhModel& model) : model_(model) {}

  // EncodeSymbol: the code is the path from the root to the symbol's leaf, 1
  // for each second child. Collected from the leaf up, it comes out
  // right-aligned with the root's branch as its top bit. The tree is a
  // Huffman tree of weights of at least 1 under a root of at most 0x8000, and
  // a leaf at depth d needs a root of at least the Fibonacci number F(d + 2),
  // so no code is longer than 21 bits; codes over 16 bits are written whole.
  [[gnu::always_inline]] void EncodeSymbol(int symbol, ByteIO& io) {
    const uint16_t* const parent = model_.parent;
    uint64_t code = 0;
    int length = 0;
    for (unsigned k = parent[symbol + kNodeCount]; k != kRootNode; k = parent[k]) {
      code |= static_cast<uint64_t>(k & 1) << length;
      ++length;
    }
    if (length > 32) [[unlikely]] {
      Emit(code >> 32, length - 32, io);
      Emit(code & 0xFFFFFFFFu, 32, io);
    } else {
      Emit(code, length, io);
    }
    model_.UpdateModel(symbol);
  }

  // WriteMatchPosition: the upper six bits' prefix code, then the lower six.
  [[gnu::always_inline]] void WriteMatchPosition(int position, ByteIO& io) {
    const int u = position >> 6;
    const int length = kPositionCode.length[u];
    Emit((static_cast<uint64_t>(kPositionCode.code[u] >> (8 - length)) << 6) | (position & 63),
         length + 6, io);
  }

  // FlushCode: the held bits, the last byte padded with zero bits.
  void FlushCode(ByteIO& io) {
    while (bit_count_ > 0) {
      io.WriteOutputByte(static_cast<uint8_t>(bits_ >> 56));
      bits_ <<= 8;
      bit_count_ -= 8;
    }
  }

 private:
  // EmitBits for up to 32 bits, right-aligned in value.
  [[gnu::always_inline]] void Emit(uint64_t value, int n, ByteIO& io) {
    bits_ |= value << (64 - bit_count_ - n);
    bit_count_ += n;
    if (bit_count_ >= 32) {
      for (int k = 0; k < 4; ++k) {
        io.WriteOutputByte(static_cast<uint8_t>(bits_ >> 56));
        bits_ <<= 8;
      }
      bit_count_ -= 32;
    }
  }

  LzhModel& model_;
  uint64_t bits_ = 0;  // bit_count_ bits not yet written, the oldest at the top
  int bit_count_ = 0;
};

}  // namespace lzh
