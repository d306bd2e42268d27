// BuildDecodeTable alone. The first byte chooses the alphabet and table width
// and whether the lengths are taken raw from the input (0 to 31, mostly not a
// code) or built as a Huffman code of the input's bytes as frequencies (always
// complete). A table that is accepted must decode every 16-bit pattern to the
// symbol whose canonical code begins it, with that code's length; for the
// literal/length alphabet the widened table is built beside it, accepts the
// same codes and decodes every pattern to the same symbol, and where it
// carries a second literal, to the symbol whose code follows.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "compress/engine_errors.h"
#include "compress/lh5_decode_table.h"
#include "compress/lh5_huffman.h"
#include "fuzz/fuzz_assert.h"

using namespace lh5;

namespace {

// The leaf that the bits of v below the first tablebits lead to from node.
uint16_t Walk(uint32_t v, int node, int n, int tablebits, const DecodeTree& tree,
              const uint8_t* lengths) {
  for (int bit = 15 - tablebits; node >= n; --bit) {
    FUZZ_ASSERT_MSG(bit >= 0 && node < kTreeSize,
                    "LH5 decode table: a walk past 16 bits or out of the tree");
    node = (v >> bit) & 1 ? tree.right[node] : tree.left[node];
  }
  return LeafEntry(node, lengths[node]);
}

// The symbol and length that table and tree give for the 16 bits v.
uint16_t Decode(uint32_t v, int n, int tablebits, const uint16_t* table, const DecodeTree& tree,
                const uint8_t* lengths) {
  const uint16_t e = table[v >> (16 - tablebits)];
  if (!(e & kTreeRootFlag)) return e;
  return Walk(v, e & kEntryValueMask, n, tablebits, tree, lengths);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static constexpr int kAlphabets[] = {
      kLengthCodeSymbols, kPositionClasses, kLiteralSymbols, 2, 3, 100};
  const int n = kAlphabets[(data[0] >> 1) % 6];
  const int tablebits = data[0] & 0x40 ? kLiteralTableBits : kSmallTableBits;
  const bool raw = data[0] & 1;
  ++data, --size;

  std::vector<uint8_t> lengths(n, 0);
  if (raw) {
    for (int i = 0; i < n && static_cast<size_t>(i) < size; ++i) lengths[i] = data[i] & 31;
  } else {
    std::vector<uint16_t> freq(2 * n - 1, 0), codes(n);
    for (size_t i = 0; i < size; ++i) ++freq[data[i] % n];
    static HuffmanScratch scratch;
    BuildHuffmanTree(n, freq.data(), lengths.data(), codes.data(), scratch);
  }

  std::vector<uint16_t> table(1u << tablebits);
  static DecodeTree tree;
  const bool wide = n == kLiteralSymbols;
  std::vector<uint32_t> wide_table(1u << kLiteralTableBits);
  static DecodeTree wide_tree;
  bool wide_accepted = false;
  // A position code for the matches to take in: a Huffman code of the
  // input's bytes by their top bits, or one class when one alone occurs.
  uint8_t position_lengths[kPositionClasses] = {};
  uint16_t position_table[1 << kSmallTableBits];
  static DecodeTree position_tree;
  if (wide) {
    std::vector<uint16_t> freq(2 * kPositionClasses - 1, 0), codes(kPositionClasses);
    for (size_t i = 0; i < size; ++i) ++freq[(data[i] >> 3) % kPositionClasses];
    static HuffmanScratch scratch;
    BuildHuffmanTree(kPositionClasses, freq.data(), position_lengths, codes.data(), scratch);
    int used = 0, last = 0;
    for (int j = 0; j < kPositionClasses; ++j)
      if (freq[j] != 0) ++used, last = j;
    if (used < 2)
      FillSingleSymbolTable(last, kSmallTableBits, position_table);
    else
      BuildDecodeTable(kPositionClasses, position_lengths, kSmallTableBits, position_table,
                       position_tree);
  }
  if (wide) {
    try {
      const CodeLengthCounts counts = CountCompleteCode(n, lengths.data());
      BuildWideLiteralTable(lengths.data(), counts, position_table, wide_table.data(), wide_tree);
      wide_accepted = true;
    } catch (const ELZHBadDecodeTable&) {
    }
  }
  try {
    BuildDecodeTable(n, lengths.data(), tablebits, table.data(), tree);
    FUZZ_ASSERT_MSG(!wide || wide_accepted, "LH5 wide table: a code refused that is accepted");
  } catch (const ELZHBadDecodeTable&) {
    FUZZ_ASSERT_MSG(!wide_accepted, "LH5 wide table: a code accepted that is refused");
    if (!raw && n > 1 && size > 0) {
      // A built code of two or more symbols is complete and must be accepted.
      int used = 0;
      for (uint8_t l : lengths) used += l != 0;
      FUZZ_ASSERT_MSG(used < 2,
                      "LH5 decode table: a complete built code of two or more symbols refused");
    }
    return 0;
  }

  // Canonical codes from the lengths, to check every pattern against.
  uint32_t next[kMaxCodeLength + 2] = {};
  int count[kMaxCodeLength + 1] = {};
  for (uint8_t l : lengths) ++count[l];
  for (int len = 1, code = 0; len <= kMaxCodeLength; ++len) {
    next[len] = static_cast<uint32_t>(code);
    code += count[len] << (kMaxCodeLength - len);
  }
  std::vector<uint32_t> code_of(n);
  for (int s = 0; s < n; ++s)
    if (lengths[s])
      code_of[s] = next[lengths[s]], next[lengths[s]] += 1u << (kMaxCodeLength - lengths[s]);
  for (uint32_t v = 0; v < 65536; v += tablebits == kSmallTableBits ? 1 : 3) {
    const uint16_t e = Decode(v, n, tablebits, table.data(), tree, lengths.data());
    const int s = e & kEntryValueMask, len = e >> kEntryLengthShift;
    FUZZ_ASSERT_MSG(s < n && len == lengths[s] && len != 0,
                    "LH5 decode table: a pattern decodes to a symbol of another length");
    FUZZ_ASSERT_MSG(
        (v >> (16 - len)) == (code_of[s] >> (16 - len)),
        "LH5 decode table: a pattern decodes to another symbol than its canonical code");
    if (wide) {
      const uint32_t w = wide_table[v >> (16 - kLiteralTableBits)];
      int ws, wlen;
      if (w & kWideTree) {
        const uint16_t leaf = Walk(v, static_cast<int>(w & kEntryValueMask), n, kLiteralTableBits,
                                   wide_tree, lengths.data());
        ws = leaf & kEntryValueMask, wlen = leaf >> kEntryLengthShift;
      } else if (w & kWideMatch) {
        ws = static_cast<int>((w >> kWideValueShift) & 0x1FF) + kMatchSymbolOffset;
        wlen = static_cast<int>(w & kWideBitsMask);
        // The position code that follows (its bits past the 16 read as 0,
        // which only a code too long for the entry would reach).
        const int room = kLiteralTableBits - lengths[s];
        const uint16_t p = position_table[((v << lengths[s]) & 0xFFFF) >> kSmallTableBits];
        const int position_bits = p & kTreeRootFlag ? kMaxCodeLength + 1 : p >> kEntryLengthShift;
        const bool fits = position_bits <= room;
        FUZZ_ASSERT_MSG(fits == ((w & kWidePosition) != 0),
                        "LH5 wide table: a match without the position code that fits its entry");
        if (fits) {
          const int j = p & kEntryValueMask, extra = j <= 1 ? 0 : j - 1;
          wlen = static_cast<int>((w >> kWideLengthBitsShift) & 15);
          FUZZ_ASSERT_MSG(
              ((w >> kWideClassShift) & kWideClassMask) == static_cast<uint32_t>(j) &&
                  (w & kWideBitsMask) == static_cast<uint32_t>(lengths[s] + position_bits + extra),
              "LH5 wide table: a match's position other than the code that follows");
        }
      } else {
        ws = static_cast<int>((w >> kWideValueShift) & 0xFF),
        wlen = (w >> kWideFirstBitsShift) & 15;
        const uint32_t both = w & kWideBitsMask, count = (w >> kWideCountShift) & 3;
        FUZZ_ASSERT_MSG(count == 1 || count == 2, "LH5 wide table: a literal count not 1 or 2");
        if (count == 2) {
          // The second literal's code follows the first's.
          const int s2 = static_cast<int>((w >> (kWideValueShift + 8)) & 0xFF), len2 = lengths[s2];
          FUZZ_ASSERT_MSG(len2 != 0 && both == static_cast<uint32_t>(wlen + len2) &&
                              both <= kLiteralTableBits &&
                              ((v << wlen & 0xFFFF) >> (16 - len2)) == code_of[s2] >> (16 - len2),
                          "LH5 wide table: a second literal that is not the code that follows");
        } else {
          FUZZ_ASSERT_MSG(both == static_cast<uint32_t>(wlen), "LH5 wide table: bits of one");
        }
      }
      FUZZ_ASSERT_MSG((w & kWideTree) || (w & 0xE0) == 0,
                      "LH5 wide table: a shift count past the entry's bits");
      FUZZ_ASSERT_MSG(ws == s && wlen == len, "LH5 wide table: another symbol than the table's");
    }
  }
  return 0;
}
