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

int LzhMatchTree::RootOf(int p) const {
  const unsigned x = text[p + 1] ^ text[p + 2];
  return kFirstRoot + text[p] + 256 * ((x ^ (x >> 4)) & 15);
}

void LzhMatchTree::InitMatchTree() {
  for (uint16_t& root : roots_) root = kNoNode;
  for (int i = 0; i < kRingSize; ++i) parent_[i] = kNoNode;
}

void LzhMatchTree::InsertString(int r) {
  const uint8_t* const key = text + r;
  kids_[r][0] = kids_[r][1] = kNoNode;
  // The best match so far as one number: longer wins, then nearer, since the
  // distance - 1 (0 to 4095) enters as 4095 minus it. 0 is no match.
  unsigned best = 0;
  int node = RootOf(r);
  uint16_t* slot = &roots_[node - kFirstRoot];
  unsigned i = 1;         // where r's string first differs from node's
  unsigned go_right = 1;  // the side of node on which r belongs
  for (;;) {
    const unsigned next = *slot;
    if (next == kNoNode) {
      *slot = static_cast<uint16_t>(r);
      parent_[r] = static_cast<uint16_t>(node);
      shared_[r] = static_cast<uint8_t>(i);
      break;
    }
    // Going down to the child on side go_right. The child agrees with node
    // for f bytes and then lies on that side of it:
    // - f > i: at offset i the child has node's byte, so r and the child
    //   differ there too, and r belongs on the same side as before;
    // - f < i: at offset f r still has node's byte, so r and the child
    //   differ there, and r belongs on the other side;
    // - f = i: the bytes from i on decide. The first eight are compared in
    //   any case, so that the common steps take no branch.
    node = static_cast<int>(next);
    const uint8_t* const cand = text + node;
    const unsigned f = shared_[node];
    const uint64_t a = Load64(key + i);
    const uint64_t b = Load64(cand + i);
    const uint64_t x = a ^ b;
    // The offset of the first differing byte among the eight; 7 when none
    // differs, which the slow path below takes up again.
    const unsigned zeros = static_cast<unsigned>(__builtin_ctzll(x | (uint64_t{1} << 63)));
    const unsigned run = i + zeros / 8;
    const unsigned shift = zeros & 56;
    const unsigned run_right = ((a >> shift) & 0xFF) > ((b >> shift) & 0xFF);
    // Which case applies is unpredictable: select with masks, not branches.
    const unsigned compare = 0u - static_cast<unsigned>(f == i);
    const unsigned shorter = 0u - static_cast<unsigned>(f < i);
    go_right = (run_right & compare) | ((go_right ^ (shorter & 1)) & ~compare);
    i = (run & compare) | ((i ^ ((f ^ i) & shorter)) & ~compare);
    if ((compare & static_cast<unsigned>(x == 0)) != 0) [[unlikely]] {
      i = static_cast<unsigned>(FirstDifference(key, cand, static_cast<int>(i)));
      go_right = i >= kMaxMatch || key[i] > cand[i];
    }
    if (i >= kMaxMatch) [[unlikely]] {
      // All 60 bytes agree: r replaces the older copy of the same string.
      best = (kMaxMatch << 12) | (kRingMask - (((r - node) & kRingMask) - 1));
      shared_[r] = shared_[node];
      kids_[r][0] = kids_[node][0];
      kids_[r][1] = kids_[node][1];
      parent_[kids_[node][0]] = static_cast<uint16_t>(r);
      parent_[kids_[node][1]] = static_cast<uint16_t>(r);
      parent_[r] = parent_[node];
      ReplaceChild(parent_[node], node, r);
      parent_[node] = kNoNode;
      break;
    }
    const unsigned d = ((r - node) & kRingMask) - 1;
    const unsigned score =
        ((i << 12) | (kRingMask - d)) & (0u - static_cast<unsigned>(i > kThreshold));
    best = score > best ? score : best;
    slot = &kids_[node][go_right];
  }
  if (best != 0) {
    match_length = static_cast<int>(best >> 12);
    match_position = static_cast<int>(kRingMask - (best & kRingMask));
  } else {
    match_length = 0;
  }
}

void LzhMatchTree::ReplaceChild(int a, int b, int x) {
  if (a >= kFirstRoot)
    roots_[a - kFirstRoot] = static_cast<uint16_t>(x);
  else if (kids_[a][1] == b)
    kids_[a][1] = static_cast<uint16_t>(x);
  else
    kids_[a][0] = static_cast<uint16_t>(x);
}

void LzhMatchTree::RecountShared(int start, int q, int x) {
  if (q >= kNoNode)
    shared_[x] = 1;
  else
    shared_[x] = static_cast<uint8_t>(FirstDifference(text + q, text + x, start));
}

void LzhMatchTree::LiftShared(int a, int b, int x) {
  if (shared_[b] == shared_[x])
    RecountShared(shared_[b], a, x);
  else if (shared_[b] < shared_[x])
    shared_[x] = shared_[b];
}

void LzhMatchTree::RemoveString(int p) {
  const int pp = parent_[p];
  if (pp == kNoNode) return;
  const int pl = kids_[p][0];
  const int pr = kids_[p][1];
  int q;
  if (pr == kNoNode) {
    q = pl;
    if (q != kNoNode) LiftShared(pp, p, q);
  } else if (pl == kNoNode) {
    q = pr;
    LiftShared(pp, p, q);
  } else {
    q = pl;
    if (kids_[q][1] != kNoNode) {
      // The rightmost node of p's left subtree moves up into p's place.
      do q = kids_[q][1];
      while (kids_[q][1] != kNoNode);
      const int qp = parent_[q];
      const int ql = kids_[q][0];
      if (ql != kNoNode) LiftShared(qp, q, ql);
      RecountShared(1, q, pl);
      kids_[qp][1] = static_cast<uint16_t>(ql);
      parent_[ql] = static_cast<uint16_t>(qp);
      kids_[q][0] = static_cast<uint16_t>(pl);
      parent_[pl] = static_cast<uint16_t>(q);
    }
    RecountShared(1, pp, q);
    RecountShared(1, q, pr);
    kids_[q][1] = static_cast<uint16_t>(pr);
    parent_[pr] = static_cast<uint16_t>(q);
  }
  parent_[q] = static_cast<uint16_t>(pp);
  ReplaceChild(pp, p, q);
  parent_[p] = kNoNode;
}

}  // namespace lzh
