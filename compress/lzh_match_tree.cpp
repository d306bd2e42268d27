// Insertion and removal in the match trees. InsertString runs once per input
// byte, so its descent is one loop without calls: the shared lengths decide
// most steps without touching the text, and the comparisons that remain go
// eight bytes at a time.
#include "compress/lzh_match_tree.h"

#include <bit>
#include <cstring>

namespace lzh {

namespace {

// Byte i of a loaded word is bits 8i to 8i + 7.
static_assert(std::endian::native == std::endian::little);

[[gnu::always_inline]] inline uint64_t Load64(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Offset of the first difference between a and b from offset i on, or 60.
// Reads no byte at offset 60 or beyond.
[[gnu::always_inline]] inline int FirstDifference(const uint8_t* a, const uint8_t* b, int i) {
  for (; i + 8 <= kMaxMatch; i += 8) {
    const uint64_t x = Load64(a + i) ^ Load64(b + i);
    if (x != 0) return i + std::countr_zero(x) / 8;
  }
  while (i < kMaxMatch && a[i] == b[i]) ++i;
  return i;
}

}  // namespace

void LzhMatchTree::InitMatchTree() {
  for (uint16_t& root : roots_) root = kNoNode;
  for (int i = 0; i < kRingSize; ++i) parent_[i] = kNoNode;
}

// One insertion's descent, advanced a step at a time so that two descents in
// different trees can be interleaved.
struct LzhMatchTree::Descent {
  int r;
  const uint8_t* key;
  unsigned node;
  unsigned i;         // where r's string first differs from node's parent's
  unsigned go_right;  // the side of node's parent on which r belongs
  // The best match so far as one number: longer wins, then nearer, since the
  // distance - 1 (0 to 4095) enters as 4095 minus it. 0 is no match.
  unsigned best;
};

// Starts at r's root; true when the tree was empty and r is in it now.
[[gnu::always_inline]] inline bool LzhMatchTree::BeginDescent(Descent& d, int r, int root) {
  d.r = r;
  d.key = text + r;
  d.node = roots_[root - kFirstRoot];
  d.i = 1;
  d.go_right = 1;
  d.best = 0;
  if (d.node != kNoNode) return false;
  roots_[root - kFirstRoot] = static_cast<uint16_t>(r);
  parent_[r] = static_cast<uint16_t>(root);
  links_[r] = Links(r, kNoNode, kNoNode, 1);
  return true;
}

// One step down to d.node; true when r has been attached or has replaced an
// equal string. d.node is the child on side go_right of its parent. It agrees
// with its parent for f bytes and then lies on that side of it:
// - f > i: at offset i node has its parent's byte, so r and node differ there
//   too, and r belongs on the same side as before;
// - f < i: at offset f r still has the parent's byte, so r and node differ
//   there, and r belongs on the other side;
// - f = i: the bytes from i on decide, eight at a time.
template <bool kFindMatch>
[[gnu::always_inline]] inline bool LzhMatchTree::StepDescent(Descent& d) {
  const unsigned node = d.node;
  const uint32_t node_links = links_[node];
  const uint8_t* const cand = text + node;
  const unsigned f = node_links >> kSharedShift;
  const int r = d.r;
  unsigned i = d.i;
  unsigned go_right = d.go_right;
  if (f != i) {
    if (f < i) {
      i = f;
      go_right ^= 1;
    }
  } else {
    const uint64_t a0 = Load64(d.key + i);
    const uint64_t b0 = Load64(cand + i);
    const uint64_t x0 = a0 ^ b0;
    if (x0 != 0) {
      const unsigned zeros = static_cast<unsigned>(__builtin_ctzll(x0));
      i += zeros / 8;
      go_right = ((a0 >> (zeros & 56)) & 0xFF) > ((b0 >> (zeros & 56)) & 0xFF);
    } else {
      i = static_cast<unsigned>(FirstDifference(d.key, cand, static_cast<int>(i) + 8));
      go_right = i >= kMaxMatch || d.key[i] > cand[i];
    }
    // Only here can i reach 60: a skip leaves it no larger than it was.
    if (i >= kMaxMatch) [[unlikely]] {
      // All 60 bytes agree: r replaces the older copy of the same string.
      d.best = (kMaxMatch << 12) | (kRingMask - (((r - node) & kRingMask) - 1));
      const int n = static_cast<int>(node);
      const int left = Child(n, 0);
      const int right = Child(n, 1);
      links_[r] = Links(r, left, right, static_cast<int>(f));
      parent_[left] = static_cast<uint16_t>(r);
      parent_[right] = static_cast<uint16_t>(r);
      parent_[r] = parent_[n];
      ReplaceChild(parent_[n], n, r);
      parent_[n] = kNoNode;
      return true;
    }
  }
  if constexpr (kFindMatch) {
    const unsigned dist = ((r - node) & kRingMask) - 1;
    const unsigned score =
        ((i << 12) | (kRingMask - dist)) & (0u - static_cast<unsigned>(i > kThreshold));
    d.best = score > d.best ? score : d.best;
  }
  d.i = i;
  d.go_right = go_right;
  const unsigned side_shift = go_right * kRightShift;
  const unsigned next = (node_links >> side_shift) & kChildMask;
  if (next == node) {
    links_[node] = (node_links & ~(kChildMask << side_shift)) | static_cast<uint32_t>(r)
                                                                    << side_shift;
    parent_[r] = static_cast<uint16_t>(node);
    links_[r] = Links(r, kNoNode, kNoNode, static_cast<int>(i));
    return true;
  }
  d.node = next;
  return false;
}

void LzhMatchTree::FinishDescent(const Descent& d) {
  if (d.best != 0) {
    match_length = static_cast<int>(d.best >> 12);
    match_position = static_cast<int>(kRingMask - (d.best & kRingMask));
  } else {
    match_length = 0;
  }
}

template <bool kFindMatch>
void LzhMatchTree::InsertString(int r, int root) {
  Descent d;
  if (!BeginDescent(d, r, root))
    while (!StepDescent<kFindMatch>(d)) {
    }
  if constexpr (kFindMatch) FinishDescent(d);
}

// r1's match is never read, so its descent keeps no score.
template <bool kFindMatch>
void LzhMatchTree::InsertTwoStrings(int r1, int r2, int root1, int root2) {
  Descent d1, d2;
  bool done1 = BeginDescent(d1, r1, root1);
  bool done2 = BeginDescent(d2, r2, root2);
  while (!done1 && !done2) {
    done1 = StepDescent<false>(d1);
    done2 = StepDescent<kFindMatch>(d2);
  }
  while (!done1) done1 = StepDescent<false>(d1);
  while (!done2) done2 = StepDescent<kFindMatch>(d2);
  if constexpr (kFindMatch) FinishDescent(d2);
}

template void LzhMatchTree::InsertString<false>(int r, int root);
template void LzhMatchTree::InsertString<true>(int r, int root);
template void LzhMatchTree::InsertTwoStrings<false>(int r1, int r2, int root1, int root2);
template void LzhMatchTree::InsertTwoStrings<true>(int r1, int r2, int root1, int root2);

void LzhMatchTree::ReplaceChild(int a, int b, int x) {
  if (a >= kFirstRoot)
    roots_[a - kFirstRoot] = static_cast<uint16_t>(x);
  else
    SetChild(a, Child(a, 1) == b ? 1 : 0, x);
}

void LzhMatchTree::RecountShared(int start, int q, int x) {
  SetShared(x, q >= kNoNode ? 1 : FirstDifference(text + q, text + x, start));
}

void LzhMatchTree::LiftShared(int a, int b, int x) {
  const int shared_b = SharedLengthOf(b);
  const int shared_x = SharedLengthOf(x);
  if (shared_b == shared_x)
    RecountShared(shared_b, a, x);
  else if (shared_b < shared_x)
    SetShared(x, shared_b);
}

void LzhMatchTree::RemoveString(int p) {
  const int pp = parent_[p];
  if (pp == kNoNode) return;
  const int pl = Child(p, 0);
  const int pr = Child(p, 1);
  int q;
  if (pr == kNoNode) {
    q = pl;
    if (q != kNoNode) LiftShared(pp, p, q);
  } else if (pl == kNoNode) {
    q = pr;
    LiftShared(pp, p, q);
  } else {
    q = pl;
    if (Child(q, 1) != kNoNode) {
      // The rightmost node of p's left subtree moves up into p's place.
      do q = Child(q, 1);
      while (Child(q, 1) != kNoNode);
      const int qp = parent_[q];
      const int ql = Child(q, 0);
      if (ql != kNoNode) LiftShared(qp, q, ql);
      RecountShared(1, q, pl);
      SetChild(qp, 1, ql);
      parent_[ql] = static_cast<uint16_t>(qp);
      SetChild(q, 0, pl);
      parent_[pl] = static_cast<uint16_t>(q);
    }
    RecountShared(1, pp, q);
    RecountShared(1, q, pr);
    SetChild(q, 1, pr);
    parent_[pr] = static_cast<uint16_t>(q);
  }
  parent_[q] = static_cast<uint16_t>(pp);
  ReplaceChild(pp, p, q);
  parent_[p] = kNoNode;
}

}  // namespace lzh
