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
// Working storage: the children and shared length of each position in one
// 32-bit word (16,388 bytes), 4096 roots and 4097 parents of 16 bits (16,386)
// and the ring (4,162): 36,948 bytes with the match result, 41,340 with the
// model, which is less than separate child, parent and shared-length arrays
// would take.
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
  // Puts the string at ring position r into its tree and, with kFindMatch,
  // sets the match. Without it the trees come out the same and the match is
  // left as it was, for insertions whose match nobody reads.
  template <bool kFindMatch = true>
  void InsertString(int r) {
    InsertString<kFindMatch>(r, RootOf(r));
  }
  // The same, for a caller that knows r's tree, RootOf(r).
  template <bool kFindMatch = true>
  void InsertString(int r, int root);
  // InsertString(r1), then InsertString<kFindMatch>(r2), for strings in
  // different trees: the two descents run side by side.
  template <bool kFindMatch = true>
  void InsertTwoStrings(int r1, int r2) {
    InsertTwoStrings<kFindMatch>(r1, r2, RootOf(r1), RootOf(r2));
  }
  // The same, for a caller that knows their trees.
  template <bool kFindMatch = true>
  void InsertTwoStrings(int r1, int r2, int root1, int root2);
  // Takes the string at p out of its tree, if it is in one.
  void RemoveString(int p);
  // The tree that p's string is in, or 0 when it is in none; valid while the
  // first three bytes of p's string are still in the ring.
  int TreeOf(int p) const { return parent_[p] == kNoNode ? 0 : RootOf(p); }

  void Store(int pos, uint8_t b) {
    text[pos] = b;
    if (pos < kMaxMatch - 1) text[pos + kRingSize] = b;
  }

  // Tree links, with kNoNode for an empty child. A root's only child is its
  // right one.
  int LeftChildOf(int p) const { return Child(p, 0); }
  int RightChildOf(int node) const {
    return node >= kFirstRoot ? roots_[node - kFirstRoot] : Child(node, 1);
  }
  int ParentOf(int p) const { return parent_[p]; }
  int SharedLengthOf(int p) const { return static_cast<int>(links_[p] >> kSharedShift); }
  int RootOf(int p) const {
    const unsigned x = text[p + 1] ^ text[p + 2];
    return kFirstRoot + text[p] + 256 * static_cast<int>((x ^ (x >> 4)) & 15);
  }

 private:
  struct Descent;
  bool BeginDescent(Descent& d, int r, int root);
  template <bool kFindMatch>
  bool StepDescent(Descent& d);
  void FinishDescent(const Descent& d);

  // links_[p] holds p's two children and its shared length in one word, so
  // that a step of a descent needs one load for them. An empty child is
  // written as p itself, which no node can be its own child, so that a child
  // fits in 12 bits.
  static constexpr int kRightShift = 12;
  static constexpr int kSharedShift = 24;
  static constexpr uint32_t kChildMask = 0xFFF;
  static uint32_t Links(int p, int left, int right, int shared) {
    return static_cast<uint32_t>(left == kNoNode ? p : left) |
           static_cast<uint32_t>(right == kNoNode ? p : right) << kRightShift |
           static_cast<uint32_t>(shared) << kSharedShift;
  }
  int Child(int p, int side) const {
    const int c = static_cast<int>((links_[p] >> (side * kRightShift)) & kChildMask);
    return c == p ? kNoNode : c;
  }
  void SetChild(int p, int side, int c) {
    const uint32_t mask = kChildMask << (side * kRightShift);
    links_[p] = (links_[p] & ~mask) | static_cast<uint32_t>(c == kNoNode ? p : c)
                                          << (side * kRightShift);
  }
  void SetShared(int p, int shared) {
    links_[p] = (links_[p] & ((1u << kSharedShift) - 1)) | static_cast<uint32_t>(shared)
                                                               << kSharedShift;
  }
  // The shared length of x = how far x's string agrees with q's from offset
  // start on (1 when q is no node or a root).
  void RecountShared(int start, int q, int x);
  // b (child of a) leaves the tree and its child x moves up under a.
  void LiftShared(int a, int b, int x);
  // In a's slot that holds b, put x.
  void ReplaceChild(int a, int b, int x);

  uint32_t links_[kRingSize + 1];   // entry 4096 stands for no node and is never linked
  uint16_t roots_[kRingSize];       // the child of root 4097 + k is roots_[k]
  uint16_t parent_[kRingSize + 1];  // entry 4096 absorbs writes for no node

  // The working storage the comment at the top of this file states.
  static_assert(sizeof(links_) == 16388);
  static_assert(sizeof(roots_) + sizeof(parent_) == 16386);
  static_assert(sizeof(text) == 4162);
};

static_assert(sizeof(LzhMatchTree) == 36948, "the match finder's storage as stated above");
static_assert(sizeof(LzhMatchTree) + sizeof(LzhModel) == 41340, "with the model, as stated above");

}  // namespace lzh
