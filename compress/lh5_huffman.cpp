// Huffman tree building with a binary heap over the symbols that occur, then
// depth limiting to 16 bits and canonical code assignment from the lengths.
#include "compress/lh5_huffman.h"

#include <algorithm>
#include <iterator>

namespace lh5 {
namespace {

class TreeBuilder {
 public:
  TreeBuilder(int n, uint16_t* freq, uint8_t* lengths, uint16_t* codes, HuffmanScratch& scratch)
      : n_(n), freq_(freq), lengths_(lengths), codes_(codes), s_(scratch) {}

  int Build() {
    std::fill_n(lengths_, n_, 0);
    uint16_t* heap = s_.heap;
    heap[1] = 0;
    m_ = 0;
    for (int i = 0; i < n_; ++i)
      if (freq_[i] != 0) heap[++m_] = static_cast<uint16_t>(i);
    if (m_ < 2) {
      codes_[heap[1]] = 0;
      return heap[1];
    }
    for (int i = m_ / 2; i >= 1; --i) SiftDown(i);

    // The codes array holds the sort list (symbols as they leave the heap,
    // lowest frequency first) until the codes are assigned.
    uint16_t* sorted = codes_;
    int k = n_;
    do {
      const int i = heap[1];
      if (i < n_) *sorted++ = static_cast<uint16_t>(i);
      heap[1] = heap[m_--];
      SiftDown(1);
      const int j = heap[1];
      if (j < n_) *sorted++ = static_cast<uint16_t>(j);
      k = next_node_++;
      freq_[k] = static_cast<uint16_t>(freq_[i] + freq_[j]);
      heap[1] = static_cast<uint16_t>(k);
      SiftDown(1);
      s_.tree_left[k] = static_cast<uint16_t>(i);
      s_.tree_right[k] = static_cast<uint16_t>(j);
    } while (m_ > 1);
    LimitCodeLengths(k);
    AssignCanonicalCodes();
    return k;
  }

 private:
  // Moves the entry at i down: the smaller child wins, the left one on a tie,
  // and the entry stays above a child of equal frequency.
  void SiftDown(int i) {
    uint16_t* heap = s_.heap;
    const uint16_t k = heap[i];
    for (int j = 2 * i; j <= m_; j = 2 * i) {
      if (j < m_ && freq_[heap[j]] > freq_[heap[j + 1]]) ++j;
      if (freq_[k] <= freq_[heap[j]]) break;
      heap[i] = heap[j];
      i = j;
    }
    heap[i] = k;
  }

  // Leaves per depth, left subtree first; deeper leaves count as depth 16.
  void CountDepths(int node, int depth) {
    if (node < n_) {
      ++depth_count_[std::min(depth, kMaxCodeLength)];
      return;
    }
    CountDepths(s_.tree_left[node], depth + 1);
    CountDepths(s_.tree_right[node], depth + 1);
  }

  // Brings the depths within 16 bits and hands them out: the least frequent
  // symbols get the longest codes.
  void LimitCodeLengths(int root) {
    std::fill(std::begin(depth_count_), std::end(depth_count_), 0);
    CountDepths(root, 0);
    uint32_t cum = 0;
    for (int d = 1; d <= kMaxCodeLength; ++d)
      cum += static_cast<uint32_t>(depth_count_[d]) << (kMaxCodeLength - d);
    cum &= 0xFFFF;
    if (cum != 0) {
      // Leaves clamped to depth 16 overfill the code by cum; take them out
      // and make room for them one at a time below the deepest shorter leaf.
      depth_count_[kMaxCodeLength] -= static_cast<int>(cum);
      for (; cum != 0; --cum) {
        for (int d = kMaxCodeLength - 1; d >= 1; --d) {
          if (depth_count_[d] != 0) {
            --depth_count_[d];
            depth_count_[d + 1] += 2;
            break;
          }
        }
      }
    }
    const uint16_t* sorted = codes_;
    for (int d = kMaxCodeLength; d >= 1; --d)
      for (int k = depth_count_[d]; k > 0; --k) lengths_[*sorted++] = static_cast<uint8_t>(d);
  }

  // Codes of length 1 first, then 2 and so on; consecutive codes within one
  // length in increasing symbol order.
  void AssignCanonicalCodes() {
    uint32_t next[kMaxCodeLength + 1];
    uint32_t code = 0;
    for (int d = 1; d <= kMaxCodeLength; ++d) {
      next[d] = code;
      code += static_cast<uint32_t>(depth_count_[d]) << (kMaxCodeLength - d);
    }
    for (int s = 0; s < n_; ++s) {
      const int len = lengths_[s];
      if (len == 0) {
        codes_[s] = 0;
        continue;
      }
      codes_[s] = static_cast<uint16_t>(next[len]);
      next[len] += 1u << (kMaxCodeLength - len);
    }
  }

  const int n_;
  uint16_t* const freq_;
  uint8_t* const lengths_;
  uint16_t* const codes_;
  HuffmanScratch& s_;
  int m_ = 0;  // entries in the heap
  int next_node_ = n_;
  int depth_count_[kMaxCodeLength + 1];
};

}  // namespace

int BuildHuffmanTree(int n, uint16_t* freq, uint8_t* lengths, uint16_t* codes,
                     HuffmanScratch& scratch) {
  return TreeBuilder(n, freq, lengths, codes, scratch).Build();
}

}  // namespace lh5
