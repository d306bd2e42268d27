// Decoding tables of the LH5 expander: one lookup by the next tablebits bits
// of the stream gives a symbol and its code length; codes longer than
// tablebits continue in a binary tree whose root the lookup gives instead.
//
// Entry layout of a table (16 bits):
//   bit 15 clear: a symbol (bits 0..9) and its code length (bits 10..14),
//                 the length being at most tablebits; length 0 is the code of
//                 a one-symbol alphabet, which takes no bits.
//   bit 15 set:   the root of a tree (bits 0..9, a node number >= n).
// Tree slots (TreeLeft for a 0 bit, TreeRight for a 1 bit) hold a symbol
// (below n) or a further node (n or above).
#pragma once

#include <cstdint>

#include "compress/lh5_format.h"

namespace lh5 {

inline constexpr uint16_t kTreeRootFlag = 0x8000;
inline constexpr int kEntryLengthShift = 10;
inline constexpr uint16_t kEntryValueMask = (1 << kEntryLengthShift) - 1;
static_assert(kTreeSize <= kEntryValueMask + 1, "node numbers fit an entry");
static_assert(kLiteralTableBits < (kTreeRootFlag >> kEntryLengthShift), "lengths fit an entry");

[[gnu::always_inline]] inline uint16_t LeafEntry(int symbol, int length) {
  return static_cast<uint16_t>(symbol | (length << kEntryLengthShift));
}

// The tree nodes shared by the three codes of a block. Node numbers of each
// tree start at its alphabet size, and at most n - 1 nodes are made for an
// alphabet of n, so the position tree (14 to 26) and the literal/length tree
// (510 to 1018) never meet; the length-code tree (19 to 36) is done with
// before the position tree is built.
struct DecodeTree {
  uint16_t left[kTreeSize];
  uint16_t right[kTreeSize];
};

// Builds the table of 2^tablebits entries (and the tree nodes for longer
// codes) of the canonical code with the given lengths for symbols 0..n-1.
// Raises ELZHBadDecodeTable unless the lengths (each 0 to 16) form a complete
// code, so that every entry and every tree slot reached is filled.
void BuildDecodeTable(int n, const uint8_t* lengths, int tablebits, uint16_t* table,
                      DecodeTree& tree);

// The table of a one-symbol code: every entry is the symbol, taking no bits.
void FillSingleSymbolTable(int symbol, int tablebits, uint16_t* table);

// The widened literal/length table of the hot loop, 2^12 entries of 32 bits
// by the next 12 bits of the stream. Bits 0..4 hold the bits its codes take
// and bits 5..7 are 0, so that the entry itself is the count of a shift that
// drops them (a shift takes its count's low six bits).
//   literals: one or two literals in bits 8..23, the first in bits 8..15
//             (the second byte is 0 for one), how many in bits 24..25, and
//             the first code's bits alone in bits 26..29;
//   kWideMatch: a match of the length in bits 8..16; with kWidePosition
//             also its position, whose code follows within the 12 bits: its
//             class in bits 17..21 (kDistanceOfClass gives the rest), whose
//             extra bits the entry's bits include; the length code's bits
//             alone in bits 22..25;
//   kWideTree:  the root of a tree for a longer code, in bits 0..9.
// Two literals share an entry where the first one's code leaves room in the
// 12 bits for the whole code of the second, a match and its position where
// the length code leaves room for the whole position code.
inline constexpr uint32_t kWideMatch = 1u << 30;
inline constexpr uint32_t kWideTree = 1u << 31;
inline constexpr uint32_t kWidePosition = 1u << 29;
inline constexpr uint32_t kWideBitsMask = 31;
inline constexpr int kWideValueShift = 8;
inline constexpr int kWideCountShift = 24;
inline constexpr int kWideFirstBitsShift = 26;
inline constexpr int kWideClassShift = 17;
inline constexpr uint32_t kWideClassMask = 31;
inline constexpr int kWideLengthBitsShift = 22;
static_assert(2 * kLiteralTableBits <= kWideBitsMask && kLiteralTableBits < 16 && kMaxMatch < 512,
              "the fields fit their bits");
static_assert(kLiteralTableBits + 15 <= kWideBitsMask &&
                  kLh7.position_classes <= kWideClassMask + 1,
              "a match, its position and 15 extra bits; every class");

// The distance (position + 1) of a position class j, from its extra bits
// (the j - 1 bits after its code; none for classes 0 and 1): the extra bits
// under mask, plus base.
struct ClassDistance {
  uint32_t mask;
  uint32_t base;
};
inline constexpr struct ClassDistances {
  ClassDistance of[kWideClassMask + 1];
  constexpr ClassDistances() : of{} {
    for (uint32_t j = 0; j <= kWideClassMask; ++j)
      of[j] = j <= 1 ? ClassDistance{0, j + 1}
                     : ClassDistance{(1u << (j - 1)) - 1, (1u << (j - 1)) + 1};
  }
} kDistanceOfClass;

// The wide entry of one literal/length symbol whose code takes `bits` bits.
[[gnu::always_inline]] inline uint32_t WideEntry(int symbol, int bits) {
  const auto b = static_cast<uint32_t>(bits);
  return symbol < 256 ? static_cast<uint32_t>(symbol) << kWideValueShift | b |
                            1u << kWideCountShift | b << kWideFirstBitsShift
                      : static_cast<uint32_t>(symbol - kMatchSymbolOffset) << kWideValueShift |
                            kWideMatch | b;
}

// The counts of a code's lengths 1 to 16 (count[0] is left to the counter).
struct CodeLengthCounts {
  int count[kMaxCodeLength + 1];
};

// Counts the lengths (each 0 to 16) of symbols 0..n-1; raises
// ELZHBadDecodeTable unless they form a complete code.
CodeLengthCounts CountCompleteCode(int n, const uint8_t* lengths);
// Raises ELZHBadDecodeTable unless the counts of lengths 1 to 16 are those
// of a complete code.
void CheckCompleteCode(const CodeLengthCounts& counts);

// Builds the widened literal/length table (and the tree nodes for codes
// longer than 12 bits) in one pass from the 510 code lengths, whose counts
// have been checked complete. position_table is the block's 8-bit table of
// the position code (of BuildDecodeTable or FillSingleSymbolTable): where a
// position code fits behind a length code, its class joins the match's
// entries.
void BuildWideLiteralTable(const uint8_t* lengths, const CodeLengthCounts& counts,
                           const uint16_t* position_table, uint32_t* wide, DecodeTree& tree);

// The widened table of a one-symbol literal/length code.
void FillSingleSymbolWideTable(int symbol, uint32_t* wide);

}  // namespace lh5
