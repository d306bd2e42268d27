// The LZH codec's shared pieces: its constants, the adaptive Huffman model over
// the 314 symbols (256 literals and 58 match lengths), and the fixed prefix code
// of a match position's upper six bits.
//
// The model is a code tree kept in sibling order: node weights never decrease
// with the index, so a node whose weight grows past its right neighbour's is
// swapped with the last node of its old weight, and the tree stays a Huffman
// tree of the weights after every symbol. Both directions run the same
// UpdateModel after every symbol, so they always agree on the code.
//
// Working storage: the model is 2,196 16-bit entries (4,392 bytes); the
// position code is two constant 256-entry tables.
#pragma once

#include <array>
#include <cstdint>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace lzh {

inline constexpr int kRingSize = 4096;  // bytes of history
inline constexpr int kRingMask = kRingSize - 1;
inline constexpr int kMaxMatch = 60;  // longest match
inline constexpr int kThreshold = 2;  // a match is never shorter than kThreshold + 1
inline constexpr int kRingStart = kRingSize - kMaxMatch;  // 4036: first ring position written
inline constexpr uint8_t kRingFill = 0x20;                // the ring starts as spaces
inline constexpr int kSymbolCount = 256 + kMaxMatch - kThreshold;  // 314
inline constexpr int kNodeCount = 2 * kSymbolCount - 1;            // 627
inline constexpr int kRootNode = kNodeCount - 1;                   // 626
inline constexpr uint16_t kWeightLimit = 0x8000;  // root weight at which the model is rebuilt

// Symbol of a match of length n (3 to 60), and back.
constexpr int MatchSymbol(int length) {
  return length + 253;
}
constexpr int MatchLengthOf(int symbol) {
  return symbol - 253;
}

// The adaptive code. Node i's weight is weight[i]; weight[627] is a sentinel
// larger than any weight, so the swap search always stops. child[i] of an inner
// node is its first child (the second is child[i] + 1, and the first is always
// at an even index); a leaf has child[i] = 627 + its symbol, so any value of 627
// or more marks a leaf. parent[0..626] are the nodes' parents (the root's is 0,
// and node 0 is always a leaf, so 0 never names a real parent); parent[627 + s]
// is the node that is the leaf of symbol s.
struct LzhModel {
  uint16_t weight[kNodeCount + 1];
  uint16_t child[kNodeCount];
  uint16_t parent[kNodeCount + kSymbolCount];

  // Every symbol weighs 1; leaves 0 to 313 hold the symbols in order.
  void InitModel();

  // Halves every leaf weight (rounding up, so none becomes 0) and builds the
  // inner nodes again, in sibling order, from the leaves in their old order.
  [[gnu::noinline]] void RebuildModel();

  // Counts one occurrence of symbol: climbs from its leaf to the root, adding 1
  // to each node on the way and swapping a node that outgrows its right
  // neighbour with the last node of its old weight. Rebuilds first when the
  // root has reached the weight limit.
  [[gnu::always_inline]] inline void UpdateModel(int symbol);

  // The same, for a symbol whose path from the root is known: path[0] is a
  // child of the root, path[depth - 1] the symbol's leaf. Until the first
  // swap the climb goes down that list instead of following the parent links
  // one load after another; the result is the same. Returns the highest
  // node whose child has changed (a swap's upper node; every node for a
  // rebuild), or 0 when the tree's shape is as it was, so that a decoder
  // can tell whether a lookup over the top of the tree still holds.
  [[gnu::always_inline]] inline unsigned UpdateModelAlong(int symbol, const uint16_t* path,
                                                          int depth);

 private:
  // The climb from node c (which is not yet counted) to the root; returns
  // the upper node of its last swap, or 0 when it makes none.
  [[gnu::always_inline]] inline unsigned Climb(unsigned c);
  // c has just grown to weight k, past its right neighbour: swaps it with the
  // last node of its old weight and returns that node's index.
  [[gnu::always_inline]] inline unsigned SwapWithLastLighter(unsigned c, unsigned k);
};

// The working storage stated at the top of this file.
static_assert(sizeof(LzhModel) == 2196 * sizeof(uint16_t) && sizeof(LzhModel) == 4392);

// The last node from l on that weighs less than k, given that node l does.
// Eight weights at a time: the runs of equal weight are short but of every
// length, so one compare of a group costs less than a search's branches.
[[gnu::always_inline]] inline unsigned LastLighter(const uint16_t* w, unsigned l, unsigned k) {
#ifdef __SSE2__
  const __m128i heavy_from = _mm_set1_epi16(static_cast<short>(k));
  while (l + 8 <= kNodeCount) {
    // The lanes of w[l + 1..l + 8] that weigh k or more: k - w saturates to 0.
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + l + 1));
    const auto heavy = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_subs_epu16(heavy_from, next), _mm_setzero_si128())));
    if (heavy != 0) return l + static_cast<unsigned>(__builtin_ctz(heavy)) / 2;
    l += 8;
  }
#endif
  // Near the top of the array, step by step: the sentinel stops the scan.
  while (w[l + 1] < k) ++l;
  return l;
}

inline unsigned LzhModel::SwapWithLastLighter(unsigned c, unsigned k) {
  uint16_t* const w = weight;
  uint16_t* const ch = child;
  uint16_t* const par = parent;
  // The nodes from c + 1 up to l weigh k - 1 (the weights are sorted and c's
  // old weight was k - 1); l is the last of them.
  const unsigned l = LastLighter(w, c + 1, k);
  w[c] = w[l];
  w[l] = static_cast<uint16_t>(k);
  // An inner node's two children take their new parent; a leaf's one entry
  // is written twice, which spares a branch on whether the child is a leaf.
  const unsigned i = ch[c];
  par[i] = static_cast<uint16_t>(l);
  par[i + (i < kNodeCount)] = static_cast<uint16_t>(l);
  const unsigned j = ch[l];
  ch[l] = static_cast<uint16_t>(i);
  par[j] = static_cast<uint16_t>(c);
  par[j + (j < kNodeCount)] = static_cast<uint16_t>(c);
  ch[c] = static_cast<uint16_t>(j);
  return l;
}

inline unsigned LzhModel::Climb(unsigned c) {
  unsigned moved = 0;
  do {
    const unsigned k = ++weight[c];
    if (k > weight[c + 1]) [[unlikely]]
      moved = c = SwapWithLastLighter(c, k);
    c = parent[c];
  } while (c != 0);
  return moved;
}

inline void LzhModel::UpdateModel(int symbol) {
  if (weight[kRootNode] == kWeightLimit) [[unlikely]]
    RebuildModel();
  Climb(parent[symbol + kNodeCount]);
}

inline unsigned LzhModel::UpdateModelAlong(int symbol, const uint16_t* path, int depth) {
  if (weight[kRootNode] == kWeightLimit) [[unlikely]] {
    UpdateModel(symbol);  // the rebuild changes the path
    return kNodeCount;
  }
  for (int k = depth - 1; k >= 0; --k) {
    const unsigned c = path[k];
    const unsigned n = ++weight[c];
    if (n > weight[c + 1]) [[unlikely]] {
      const unsigned l = SwapWithLastLighter(c, n);
      // Nodes climbed later are above l, and so is any later swap.
      const unsigned later = parent[l] != 0 ? Climb(parent[l]) : 0;
      return later != 0 ? later : l;
    }
  }
  ++weight[kRootNode];  // the root never outgrows the sentinel above it
  return 0;
}

// The position code: a position (0 to 4095) is its upper six bits u with the
// prefix code below, then its lower six bits as they are. Code lengths grow
// with u (3 bits for u = 0 up to 8 bits for u = 48..63), and the codes are
// assigned in increasing order of u.
constexpr int PositionCodeLength(int u) {
  return u < 1 ? 3 : u < 4 ? 4 : u < 12 ? 5 : u < 24 ? 6 : u < 48 ? 7 : 8;
}

struct PositionCode {
  // Encoding, by u: the code in the top bits of an 8-bit value, and its length.
  std::array<uint8_t, 64> code{};
  std::array<uint8_t, 64> length{};
  // Decoding, by the next eight bits b of the stream: the u whose code is a
  // prefix of b, and that code's length.
  std::array<uint8_t, 256> upper{};
  std::array<uint8_t, 256> upper_length{};
};

constexpr PositionCode MakePositionCode() {
  PositionCode t;
  int next = 0;
  for (int u = 0; u < 64; ++u) {
    const int len = PositionCodeLength(u);
    t.code[u] = static_cast<uint8_t>(next);
    t.length[u] = static_cast<uint8_t>(len);
    for (int b = next; b < next + (1 << (8 - len)); ++b) {
      t.upper[b] = static_cast<uint8_t>(u);
      t.upper_length[b] = static_cast<uint8_t>(len);
    }
    next += 1 << (8 - len);
  }
  return t;
}

inline constexpr PositionCode kPositionCode = MakePositionCode();
static_assert(kPositionCode.code[63] == 0xFF && kPositionCode.upper[255] == 63,
              "the position code fills all 256 eight-bit prefixes");
static_assert(kPositionCode.code[1] == 0x20 && kPositionCode.code[4] == 0x50 &&
              kPositionCode.code[12] == 0x90 && kPositionCode.code[24] == 0xC0 &&
              kPositionCode.code[48] == 0xF0);

}  // namespace lzh
