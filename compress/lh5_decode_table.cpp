// Builds the canonical-code lookup tables of the LH5 expander. Only complete
// codes are accepted: with the Kraft sum exactly 2^16 every lookup and every
// tree walk ends at a symbol within the alphabet, whatever the input.
#include "compress/lh5_decode_table.h"

#include <algorithm>
#include <iterator>

#include "compress/engine_errors.h"

namespace lh5 {

namespace {

[[noreturn]] void RejectTable() {
  throw ELZHBadDecodeTable(msg::kBadDecodeTable);
}

// Counts the symbols of each length; raises unless the code is complete.
void CountCompleteCode(int n, const uint8_t* lengths, int (&count)[kMaxCodeLength + 1]) {
  std::fill(std::begin(count), std::end(count), 0);
  for (int s = 0; s < n; ++s) {
    if (lengths[s] > kMaxCodeLength) RejectTable();
    ++count[lengths[s]];
  }
  int32_t total = 0;
  for (int len = 1; len <= kMaxCodeLength; ++len) total += count[len] << (kMaxCodeLength - len);
  if (total != 1 << kMaxCodeLength) RejectTable();
}

}  // namespace

void FillSingleSymbolTable(int symbol, int tablebits, uint16_t* table) {
  std::fill_n(table, 1 << tablebits, LeafEntry(symbol, 0));
}

void BuildDecodeTable(int n, const uint8_t* lengths, int tablebits, uint16_t* table,
                      DecodeTree& tree) {
  int count[kMaxCodeLength + 1];
  CountCompleteCode(n, lengths, count);

  // next_code[len]: the next code of that length, in the top of 16 bits.
  int32_t next_code[kMaxCodeLength + 1];
  int32_t code = 0;
  for (int len = 1; len <= kMaxCodeLength; ++len) {
    next_code[len] = code;
    code += count[len] << (kMaxCodeLength - len);
  }

  const int jut = kMaxCodeLength - tablebits;
  constexpr uint16_t kEmpty = 0xFFFF;
  // Entries past the short codes lead to trees; mark them empty first.
  const int32_t first_long =
      tablebits < kMaxCodeLength ? next_code[tablebits + 1] >> jut : 1 << tablebits;
  std::fill(table + first_long, table + (1 << tablebits), kEmpty);

  int next_node = n;
  auto new_node = [&] {
    tree.left[next_node] = tree.right[next_node] = kEmpty;
    return next_node++;
  };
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
    if (root == kEmpty) root = static_cast<uint16_t>(kTreeRootFlag | new_node());
    int node = root & kEntryValueMask;
    // The bits below the first tablebits, most significant first; the last
    // one chooses the slot of the symbol itself.
    for (int bit = jut - 1; bit > kMaxCodeLength - len; --bit) {
      uint16_t& slot = (c >> bit) & 1 ? tree.right[node] : tree.left[node];
      if (slot == kEmpty) slot = static_cast<uint16_t>(new_node());
      node = slot;
    }
    ((c >> (kMaxCodeLength - len)) & 1 ? tree.right[node] : tree.left[node]) =
        static_cast<uint16_t>(s);
  }
}

}  // namespace lh5
