// Builds the canonical-code lookup tables of the LH5 expander. Only complete
// codes are accepted: with the Kraft sum exactly 2^16 every lookup and every
// tree walk ends at a symbol within the alphabet, whatever the input.
#include "compress/lh5_decode_table.h"

#include <algorithm>
#include <iterator>

#include "compress/engine_errors.h"

namespace lh5 {

namespace {

constexpr uint16_t kEmpty = 0xFFFF;

[[noreturn]] void RejectTable() {
  throw ELZHBadDecodeTable(msg::kBadDecodeTable);
}

// Places the codes longer than tablebits in the tree: the first tablebits
// bits of a code choose its root (made when the first code below it comes),
// the bits after them, most significant first, the way down.
class TreeBuilder {
 public:
  TreeBuilder(int n, int tablebits, DecodeTree& tree)
      : tree_(tree), next_node_(n), jut_(kMaxCodeLength - tablebits) {}

  // A new root, with both of its slots empty.
  uint16_t NewNode() {
    tree_.left[next_node_] = tree_.right[next_node_] = kEmpty;
    return static_cast<uint16_t>(next_node_++);
  }

  // Puts symbol s, whose code c (in the top of 16 bits) takes len bits, in
  // the tree below root.
  void Place(int root, int32_t c, int len, int s) {
    int node = root;
    // The last bit chooses the slot of the symbol itself.
    for (int bit = jut_ - 1; bit > kMaxCodeLength - len; --bit) {
      uint16_t& slot = (c >> bit) & 1 ? tree_.right[node] : tree_.left[node];
      if (slot == kEmpty) slot = NewNode();
      node = slot;
    }
    ((c >> (kMaxCodeLength - len)) & 1 ? tree_.right[node] : tree_.left[node]) =
        static_cast<uint16_t>(s);
  }

 private:
  DecodeTree& tree_;
  int next_node_;
  const int jut_;
};

// The codes of a position table of up to 8 bits, in code order: each with
// its first 8 bits (the code padded with 0 bits), its length and the fields
// it gives a match's entry. Codes longer than 8 bits are left out, and so
// would be any past the first 32 or of a class past the entry's field (a
// position code has at most 17 classes).
struct PositionCodes {
  struct Code {
    int prefix;
    int bits;
    uint32_t fields;  // kWidePosition and the class
    int extra;        // the count of its extra bits
  };
  Code codes[kWideClassMask + 1];
  int n = 0;

  explicit PositionCodes(const uint16_t* table) {
    for (int i = 0; i < 1 << kSmallTableBits && n <= static_cast<int>(kWideClassMask);) {
      const uint16_t p = table[i];
      const int j = p & kEntryValueMask;
      if (p & kTreeRootFlag || j > static_cast<int>(kWideClassMask)) {
        ++i;
        continue;
      }
      const int bits = p >> kEntryLengthShift;
      const int extra = j <= 1 ? 0 : j - 1;
      codes[n++] = {i, bits, kWidePosition | static_cast<uint32_t>(j) << kWideClassShift, extra};
      i += 1 << (kSmallTableBits - bits);
    }
  }
};

// Fills the run of 2^r entries of a match whose length code takes len bits
// (r = 12 - len): where the next r bits hold the whole code of a position
// class, the entry carries that class too.
void FillMatchRun(uint32_t* run, int len, uint32_t match, const PositionCodes& positions) {
  const int r = kLiteralTableBits - len;
  std::fill_n(run, 1 << r, match);
  const uint32_t base = (match & ~kWideBitsMask) | static_cast<uint32_t>(len)
                                                       << kWideLengthBitsShift;
  for (int i = 0; i < positions.n; ++i) {
    const PositionCodes::Code& c = positions.codes[i];
    if (c.bits > r) continue;
    const int at = r >= kSmallTableBits ? c.prefix << (r - kSmallTableBits)
                                        : c.prefix >> (kSmallTableBits - r);
    std::fill_n(run + at, 1 << (r - c.bits),
                base | c.fields | static_cast<uint32_t>(len + c.bits + c.extra));
  }
}

}  // namespace

CodeLengthCounts CountCompleteCode(int n, const uint8_t* lengths) {
  CodeLengthCounts c{};
  for (int s = 0; s < n; ++s) {
    if (lengths[s] > kMaxCodeLength) RejectTable();
    ++c.count[lengths[s]];
  }
  CheckCompleteCode(c);
  return c;
}

void CheckCompleteCode(const CodeLengthCounts& counts) {
  int32_t total = 0;
  for (int len = 1; len <= kMaxCodeLength; ++len)
    total += counts.count[len] << (kMaxCodeLength - len);
  if (total != 1 << kMaxCodeLength) RejectTable();
}

void FillSingleSymbolTable(int symbol, int tablebits, uint16_t* table) {
  std::fill_n(table, 1 << tablebits, LeafEntry(symbol, 0));
}

void FillSingleSymbolWideTable(int symbol, uint32_t* wide) {
  std::fill_n(wide, 1 << kLiteralTableBits, WideEntry(symbol, 0));
}

void BuildDecodeTable(int n, const uint8_t* lengths, int tablebits, uint16_t* table,
                      DecodeTree& tree) {
  const CodeLengthCounts counts = CountCompleteCode(n, lengths);
  const int* const count = counts.count;

  // next_code[len]: the next code of that length, in the top of 16 bits.
  int32_t next_code[kMaxCodeLength + 1];
  int32_t code = 0;
  for (int len = 1; len <= kMaxCodeLength; ++len) {
    next_code[len] = code;
    code += count[len] << (kMaxCodeLength - len);
  }

  const int jut = kMaxCodeLength - tablebits;
  // Entries past the short codes lead to trees; mark them empty first.
  const int32_t first_long =
      tablebits < kMaxCodeLength ? next_code[tablebits + 1] >> jut : 1 << tablebits;
  std::fill(table + first_long, table + (1 << tablebits), kEmpty);

  TreeBuilder trees(n, tablebits, tree);
  for (int s = 0; s < n; ++s) {
    const int len = lengths[s];
    if (len == 0) continue;
    const int32_t c = next_code[len];
    next_code[len] += 1 << (kMaxCodeLength - len);
    if (len <= tablebits) {
      std::fill_n(table + (c >> jut), 1 << (tablebits - len), LeafEntry(s, len));
      continue;
    }
    uint16_t& root = table[c >> jut];
    if (root == kEmpty) root = static_cast<uint16_t>(kTreeRootFlag | trees.NewNode());
    trees.Place(root & kEntryValueMask, c, len, s);
  }
}

void BuildWideLiteralTable(const uint8_t* lengths, const CodeLengthCounts& counts,
                           const uint16_t* position_table, uint32_t* wide, DecodeTree& tree) {
  constexpr int n = kLiteralSymbols;
  constexpr int kBits = kLiteralTableBits;
  constexpr int kJut = kMaxCodeLength - kBits;
  const int* const count = counts.count;
  const PositionCodes positions(position_table);

  // The symbols in code order, by length and within a length by symbol, so
  // that the literals of a length come before its matches. first[len] is
  // where that length starts.
  int first[kMaxCodeLength + 2];
  first[1] = 0;
  for (int len = 1; len <= kMaxCodeLength; ++len) first[len + 1] = first[len] + count[len];
  uint16_t sorted[kLiteralSymbols];
  int next[kMaxCodeLength + 1];
  std::copy_n(first, kMaxCodeLength + 1, next);
  for (int s = 0; s < n; ++s)
    if (lengths[s] != 0) sorted[next[lengths[s]]++] = static_cast<uint16_t>(s);

  // The codes of up to 12 bits, each filling a run of 2^(12 - len) entries.
  // Over the run of a literal, the bits after its code choose the second
  // literal; that choice depends on the length alone, so the first literal
  // of each length lays out its run and every later one (whose run follows
  // the one before, their codes being consecutive) copies the run before it
  // with its own symbol as the first.
  int32_t code = 0;  // in the top of 16 bits
  const int short_end = first[kBits + 1];
  for (int i = 0; i < short_end; ++i) {
    const int s = sorted[i];
    const int len = lengths[s];
    uint32_t* const run = wide + (code >> kJut);
    const uint32_t size = 1u << (kBits - len);
    code += 1 << (kMaxCodeLength - len);
    if (s >= 256) {
      // A match's run depends on its length only through the length field:
      // each after the first of a length copies the one before.
      if (i != first[len] && sorted[i - 1] >= 256) {
        constexpr uint32_t kLength = 0x1FFu << kWideValueShift;
        const uint32_t* const before = run - size;
        const uint32_t value = static_cast<uint32_t>(s - kMatchSymbolOffset) << kWideValueShift;
        for (uint32_t k = 0; k < size; ++k) run[k] = (before[k] & ~kLength) | value;
      } else {
        FillMatchRun(run, len, WideEntry(s, len), positions);
      }
    } else if (len == kBits) {
      std::fill_n(run, size, WideEntry(s, len));
    } else if (i != first[len]) {
      const uint32_t* const before = run - size;
      constexpr uint32_t kFirst = 0xFFu << kWideValueShift;
      for (uint32_t k = 0; k < size; ++k)
        run[k] = (before[k] & ~kFirst) | static_cast<uint32_t>(s) << kWideValueShift;
    } else {
      std::fill_n(run, size, WideEntry(s, len));
      // The second literals: the codes of up to 12 - len bits, in order.
      const uint32_t pair = static_cast<uint32_t>(s) << kWideValueShift | 2u << kWideCountShift |
                            static_cast<uint32_t>(len) << kWideFirstBitsShift;
      int32_t code2 = 0;
      for (int j = 0; j < first[kBits - len + 1]; ++j) {
        const int s2 = sorted[j];
        const int len2 = lengths[s2];
        const int32_t c2 = code2;
        code2 += 1 << (kMaxCodeLength - len2);
        if (s2 >= 256) continue;
        std::fill_n(run + (c2 >> (kJut + len)), 1u << (kBits - len - len2),
                    pair | static_cast<uint32_t>(s2) << (kWideValueShift + 8) |
                        static_cast<uint32_t>(len + len2));
      }
    }
  }

  // The longer codes: each new 12-bit prefix is the root of a tree.
  TreeBuilder trees(n, kBits, tree);
  int32_t root_prefix = -1;
  int root = 0;
  for (int i = short_end; i < first[kMaxCodeLength + 1]; ++i) {
    const int s = sorted[i];
    const int len = lengths[s];
    const int32_t c = code;
    code += 1 << (kMaxCodeLength - len);
    if (c >> kJut != root_prefix) {
      root_prefix = c >> kJut;
      root = trees.NewNode();
      wide[root_prefix] = kWideTree | static_cast<uint32_t>(root);
    }
    trees.Place(root, c, len, s);
  }
}

}  // namespace lh5
