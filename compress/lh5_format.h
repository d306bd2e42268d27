// The constants of the LH5 stream, shared by the expander and the compressor.
//
// LH5 is an LZ77 coder over the last 8192 bytes with matches of 3 to 256
// bytes. Its symbols are sent in blocks, each with three static canonical
// Huffman codes of at most 16 bits: literal/length (510 symbols), position
// class (14) and the small code that carries the literal/length lengths (19).
#pragma once

#include <cstdint>

namespace lh5 {

inline constexpr int kRingSize = 8192;  // also the largest distance
inline constexpr int kRingMask = kRingSize - 1;
inline constexpr int kMinMatch = 3;
inline constexpr int kMaxMatch = 256;

// Literal/length symbols: 0..255 are bytes, 256..509 matches of symbol - 253.
inline constexpr int kLiteralSymbols = 510;
inline constexpr int kMatchSymbolOffset = 253;  // symbol = length + 253
inline constexpr int kPositionClasses = 14;     // class j: j - 1 extra bits
inline constexpr int kLengthCodeSymbols = 19;

inline constexpr int kMaxCodeLength = 16;
inline constexpr int kLiteralTableBits = 12;
inline constexpr int kSmallTableBits = 8;

// Node numbers of a tree start at the alphabet size; a full binary tree over
// n leaves has n - 1 inner nodes, so 2n - 1 entries cover every alphabet.
inline constexpr int kTreeSize = 2 * kLiteralSymbols - 1;  // 1019

// Field widths of a block header.
inline constexpr int kCodeCountBits = 16;
inline constexpr int kLengthCodeCountBits = 5;
inline constexpr int kLiteralCountBits = 9;
inline constexpr int kPositionCountBits = 4;
// The length code's zero-run field follows its third length.
inline constexpr int kLengthCodeZeroRunAfter = 3;

// The members of the family that share LH5's blocks and codes and differ only
// in their window: the position classes cover it, and the field that counts
// them is wide enough to hold their number.
struct Variant {
  int window_bits;          // the window is 1 << window_bits bytes
  int position_classes;     // class j: j - 1 extra bits
  int position_count_bits;  // width of the block header's position count
};
inline constexpr Variant kLh4{12, 14, 4};
inline constexpr Variant kLh5{13, 14, 4};
inline constexpr Variant kLh6{15, 16, 5};
inline constexpr Variant kLh7{16, 17, 5};

static_assert(kMaxMatch + kMatchSymbolOffset == kLiteralSymbols - 1);
static_assert(kMinMatch + kMatchSymbolOffset == 256);
static_assert((1 << (kPositionClasses - 2)) * 2 == kRingSize);

}  // namespace lh5
