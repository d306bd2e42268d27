// The LZH compressor's match finder: 4096 ordered search trees over the strings
// of the ring, one tree per first byte and 4-bit mix of the next two bytes.
//
// Every ring position p stands for the 60-byte string that starts there. In a
// tree the strings are ordered by their bytes from the second on (the first is
// the same for the whole tree); a string equal to one already in the tree in
// all 60 bytes takes that one's place, so long runs of equal data do not build
// long chains. shared[p] is how many leading bytes p's string has in common
// with its parent's (1 under a root), which lets a descent skip comparing bytes
// that the parent already decides.
//
// Working storage: 8,193 + 4,097 + 4,097 16-bit entries, 4,096 shared lengths
// and the 4,156-byte ring: 40,970 bytes.
#pragma once

#include <cstdint>

#include "compress/lzh_model.h"

namespace lzh {

class LzhMatchTree {
 public:
  static constexpr uint16_t kNoNode = kRingSize;    // an empty child; a position in no tree
  static constexpr int kFirstRoot = kRingSize + 1;  // roots are 4097 to 8192
  static constexpr int kTextSize =
      kRingSize + kMaxMatch - 1;  // 4155: the ring and a copy of its first 59 bytes

  // The ring: positions 0 to 4095, then 4096 to 4154 repeating 0 to 58, so that
  // a 60-byte comparison from any position never wraps. Write it with Store.
  // Seven bytes more than a comparison reads, so that it may load eight bytes
  // at a time from any offset below 60.
  uint8_t text[kTextSize + 7];

  // Results of the last InsertString: the longest match (0 when shorter than
  // 3 bytes), and its distance - 1, the nearest of equally long matches.
  int match_length = 0;
  int match_position = 0;

  // Every root empty, every position in no tree.
  void InitMatchTree();
  // Puts the string at ring position r into its tree and sets the match.
  void InsertString(int r);
  // Takes the string at p out of its tree, if it is in one.
  void RemoveString(int p);

  void Store(int pos, uint8_t b) {
    text[pos] = b;
    if (pos < kMaxMatch - 1) text[pos + kRingSize] = b;
  }

  // Tree links, for tests that check the trees' shape. A root's only child is
  // its right one.
  uint16_t RightChildOf(int node) const {
    return node >= kFirstRoot ? roots_[node - kFirstRoot] : kids_[node][1];
  }
  uint16_t LeftChildOf(int node) const { return kids_[node][0]; }
  uint16_t ParentOf(int node) const { return parent_[node]; }
  uint8_t SharedLengthOf(int node) const { return shared_[node]; }
  int RootOf(int p) const;

 private:
  // shared_[x] = how far x's string agrees with q's from offset start on (1
  // when q is no node or a root).
  void RecountShared(int start, int q, int x);
  // b (child of a) leaves the tree and its child x moves up under a.
  void LiftShared(int a, int b, int x);
  // In a's slot that holds b, put x.
  void ReplaceChild(int a, int b, int x);

  // The children of each position, left then right, side by side so that a
  // descent picks one by index instead of by branch; and the roots' children.
  uint16_t kids_[kRingSize + 1][2];  // entry 4096 (no node) is never linked
  uint16_t roots_[kRingSize];
  uint16_t parent_[kRingSize + 1];  // entry 4096 absorbs writes for no node
  uint8_t shared_[kRingSize + 1];
};

}  // namespace lzh
