// The match finder of the LH5 compressor and of its members with larger
// windows (lh6, lh7): a digital search tree over the strings of the last
// W = 1 << kWindowBits positions (8192 for LH5), with one root per first byte, inner
// nodes where strings part, and one leaf per position. Inserting a position
// finds its longest match (up to 256 bytes) on the way down; the search for
// the next position starts at the depth already known rather than at a root.
//
// Node numbers: 0 none, 1..W-1 inner nodes, W + b the root of byte b, and a
// leaf is its window position (W..2W-1). Roots use only the level, position
// and child count; leaves only the parent and the chain links; so roots and
// the leaves W..W+255 share numbers without meeting.
//
// Children are kept in doubly linked lists hanging from slot 2W + h(q, c)
// (parent q, next byte c, a multiplicative hash over 4W slots); pairs that
// share a slot share its list, so a search skips nodes of other parents. A
// node's recorded position is updated lazily: the top bit of the position
// marks one still to be brought up to date. LH5's numbers fit 16 bits; the
// larger windows take 32.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "compress/codec_frame.h"
#include "compress/lh5_format.h"

namespace lh5 {

// Where the dictionary keeps its strings and nodes; one allocation per run.
template <int kWindowBits>
struct DictionaryTables {
  static constexpr int kRing = 1 << kWindowBits;  // 8192 for LH5
  // The current position runs from W to 2W - 1 (from W + 256 in the first
  // window); the 256 bytes behind 2W - 1 hold the look-ahead.
  static constexpr int kFirstPos = kRing + kMaxMatch;  // 8448 for LH5
  static constexpr int kWindowEnd = 2 * kRing;         // 16384
  static constexpr int kWindowSize = kWindowEnd + kMaxMatch;
  static constexpr int kRootBase = kRing;  // W + byte
  static constexpr int kLeafBase = kRing;
  static constexpr int kNodes = kRootBase + 256 + 1;  // levels, positions, child counts
  static constexpr int kSlotBase = 2 * kRing;         // 16384
  // The child-list heads, one per hash value of (parent, next byte): more
  // than the parents and bytes that occur at once, so that most lists hold
  // one node. Slot numbers must fit the links.
  static constexpr int kSlotBits = kWindowBits + 2;
  static constexpr int kSlots = kSlotBase + (1 << kSlotBits);  // 49152
  // Node numbers, positions and links: 16 bits while they fit.
  using Index = std::conditional_t<kSlots <= (1 << 16), uint16_t, uint32_t>;
  static_assert(kSlotBits <= 24, "the hash takes its slot from the top bits of 32");

  uint8_t window[kWindowSize + 1];
  uint8_t level[kNodes];        // string length of an inner node or root
  uint8_t child_count[kNodes];  // children of an inner node or root (mod 256)
  Index position[kNodes];       // where the node's string occurs; kPending
  Index parent[kWindowEnd];     // of an inner node or leaf; 0 none
  Index chain_next[kSlots];     // child lists, free list, replaced leaves
  Index chain_prev[kWindowEnd];
};

// The search state lives in a local object of the compressor, so that its
// fields stay in registers: the tables' byte stores cannot reach it.
template <int kWindowBits>
class Dictionary {
 public:
  using Tables = DictionaryTables<kWindowBits>;
  explicit Dictionary(Tables& tables) : t_(tables) {}

  // InitDictionary, then the first window read from the input.
  [[gnu::always_inline]] void Start(ByteIO& io) {
    InitDictionary();
    current_pos_ = kFirstPos;
    bytes_ahead_ = 0;
    for (int i = kFirstPos; i < kWindowSize; ++i) {
      uint8_t b = ' ';
      if (!input_ended_) {
        const uint8_t got = io.ReadInputByte();
        if (io.EndOfInput())
          input_ended_ = true;
        else
          b = got, ++bytes_ahead_;
      }
      t_.window[i] = b;
    }
    found_pos_ = 0;
    found_len_ = 0;
  }

  int CurrentPos() const { return current_pos_; }
  int BytesAhead() const { return bytes_ahead_; }
  int FoundLen() const { return found_len_; }
  int FoundPos() const { return found_pos_; }
  void CapFoundLen() {
    if (found_len_ > bytes_ahead_) found_len_ = bytes_ahead_;
  }
  uint8_t ByteAt(int pos) const { return t_.window[pos]; }

  // Enters the leaf CurrentPos and finds its longest match.
  [[gnu::always_inline]] void InsertPosition() {
    int q, r;
    if (found_len_ >= 4) {
      // The string here matches the one at FoundPos + 1 for FoundLen - 1
      // bytes: start from that leaf (or the leaf that replaced it), at the
      // depth already known.
      --found_len_;
      r = (found_pos_ + 1) | kRing;
      while (t_.parent[r] == 0) r = t_.chain_next[r];
      q = t_.parent[r];
      while (t_.level[q] >= found_len_) {
        r = q;
        q = t_.parent[q];
      }
      int t = q;
      while (t_.position[t] & kPending) {
        t_.position[t] = static_cast<Index>(current_pos_);
        t = t_.parent[t];
      }
      if (t < kRootBase) t_.position[t] = static_cast<Index>(current_pos_ | kPending);
    } else {
      q = kRootBase + t_.window[current_pos_];
      const int c = t_.window[current_pos_ + 1];
      r = FindChild(q, c);
      if (r == 0) {
        AddChild(q, c, current_pos_);
        found_len_ = 1;
        return;
      }
      found_len_ = 2;
    }
    const uint8_t* const here = t_.window + current_pos_;
    for (;;) {
      int limit;
      if (r >= kLeafBase) {
        limit = kMaxMatch;
        found_pos_ = r;
      } else {
        limit = t_.level[r];
        found_pos_ = t_.position[r] & ~kPending;
        // The list of the child below r, should the string pass r.
        __builtin_prefetch(&t_.chain_next[Slot(r, here[limit])]);
      }
      if (found_pos_ >= current_pos_) found_pos_ -= kRing;  // before the last move
      const uint8_t* const there = t_.window + found_pos_;
      while (found_len_ < limit) {
        if (here[found_len_] != there[found_len_]) {
          SplitEdge(r);
          return;
        }
        ++found_len_;
      }
      if (found_len_ >= kMaxMatch) break;
      t_.position[r] = static_cast<Index>(current_pos_);
      q = r;
      const int c = here[found_len_];
      r = FindChild(q, c);
      if (r == 0) {
        AddChild(q, c, current_pos_);
        return;
      }
      ++found_len_;
    }
    // A full match: the new leaf replaces the old one, which keeps a link to it.
    ReplaceInList(r, current_pos_);
    t_.parent[current_pos_] = static_cast<Index>(q);
    t_.parent[r] = 0;
    t_.chain_next[r] = static_cast<Index>(current_pos_);
  }

  // Drops the leaf CurrentPos, which holds the string W positions back, and
  // an inner node left with a single child.
  [[gnu::always_inline]] void RemovePosition() {
    const int cp = current_pos_;
    if (t_.parent[cp] == 0) return;
    Unlink(cp);
    const int r = t_.parent[cp];
    t_.parent[cp] = 0;
    --t_.child_count[r];
    if (r >= kRootBase || t_.child_count[r] > 1) return;
    RemoveInnerNode(t_, r, current_pos_, free_node_);
    free_node_ = r;
  }

  // Moves on by one position: the window moves by W bytes when the current
  // position reaches 2W; then the leaf there is replaced.
  [[gnu::always_inline]] void AdvanceWindow(ByteIO& io) {
    --bytes_ahead_;
    if (++current_pos_ == kWindowEnd) [[unlikely]] {
      const int got = MoveWindow(t_, io, input_ended_);
      input_ended_ = got < kRing;
      bytes_ahead_ += got;
      current_pos_ = kRing;
    }
    RemovePosition();
    PrefetchNextRemoval();
    InsertPosition();
  }

  // The leaf the next position drops sits in a list and under a parent
  // that this position's search seldom touches: their cache lines are
  // fetched while the search runs.
  [[gnu::always_inline]] void PrefetchNextRemoval() const {
    const int next = current_pos_ + 1 < kWindowEnd ? current_pos_ + 1 : kRing;
    __builtin_prefetch(&t_.child_count[t_.parent[next]], 1);
    __builtin_prefetch(&t_.chain_next[t_.chain_prev[next]], 1);
    __builtin_prefetch(&t_.chain_prev[t_.chain_next[next]], 1);
  }

 private:
  using T = Tables;
  using Index = typename T::Index;
  static constexpr int kRing = T::kRing;
  static constexpr int kFirstPos = T::kFirstPos;
  static constexpr int kWindowEnd = T::kWindowEnd;
  static constexpr int kWindowSize = T::kWindowSize;
  static constexpr int kRootBase = T::kRootBase;
  static constexpr int kLeafBase = T::kLeafBase;
  static constexpr int kSlotBase = T::kSlotBase;
  static constexpr int kSlots = T::kSlots;
  static constexpr Index kPending = Index(1) << (8 * sizeof(Index) - 1);

  // A multiplicative hash of the parent (below 8448) and the byte.
  [[gnu::always_inline]] static int Slot(int q, int c) {
    const uint32_t key = static_cast<uint32_t>(q) << 8 | static_cast<uint32_t>(c);
    return kSlotBase + static_cast<int>((key * 0x9E3779B1u) >> (32 - T::kSlotBits));
  }

  void InitDictionary() {
    for (int i = kRootBase; i < kRootBase + 256; ++i) {
      t_.level[i] = 1;
      t_.position[i] = 0;
      t_.child_count[i] = 0;
    }
    std::memset(t_.parent + kLeafBase, 0, sizeof(Index) * kRing);
    free_node_ = 1;
    for (int i = 1; i < kRing - 1; ++i) t_.chain_next[i] = static_cast<Index>(i + 1);
    t_.chain_next[kRing - 1] = 0;
    std::memset(t_.chain_next + kSlotBase, 0, sizeof(Index) * (kSlots - kSlotBase));
  }

  // The child of q whose string continues with c, or 0.
  [[gnu::always_inline]] int FindChild(int q, int c) {
    // With more slots than pairs in use most lists hold one node, nearly all
    // two or fewer: the first two are taken without a branch per node (which
    // the varying list lengths would mispredict). Node 0 has parent 0 and
    // next 0, so the end of a list needs no test of its own.
    const int r1 = t_.chain_next[Slot(q, c)];
    const int r2 = t_.chain_next[r1];
    int r = static_cast<int>(t_.parent[r2]) == q ? r2 : 0;
    r = static_cast<int>(t_.parent[r1]) == q ? r1 : r;
    if (r == 0 && r2 != 0) [[unlikely]] {
      r = t_.chain_next[r2];
      while (r != 0 && static_cast<int>(t_.parent[r]) != q) r = t_.chain_next[r];
    }
    return r;
  }

  [[gnu::always_inline]] void AddChild(int q, int c, int r) {
    const int h = Slot(q, c);
    const int t = t_.chain_next[h];
    t_.chain_next[h] = static_cast<Index>(r);
    t_.chain_prev[t] = static_cast<Index>(r);
    t_.chain_prev[r] = static_cast<Index>(h);
    t_.chain_next[r] = static_cast<Index>(t);
    t_.parent[r] = static_cast<Index>(q);
    ++t_.child_count[q];
  }

  [[gnu::always_inline]] void Unlink(int x) {
    const int prev = t_.chain_prev[x];
    const int next = t_.chain_next[x];
    t_.chain_next[prev] = static_cast<Index>(next);
    t_.chain_prev[next] = static_cast<Index>(prev);
  }

  // Puts x in old's place in old's list.
  [[gnu::always_inline]] void ReplaceInList(int old, int x) {
    const int prev = t_.chain_prev[old];
    const int next = t_.chain_next[old];
    t_.chain_prev[x] = static_cast<Index>(prev);
    t_.chain_next[prev] = static_cast<Index>(x);
    t_.chain_next[x] = static_cast<Index>(next);
    t_.chain_prev[next] = static_cast<Index>(x);
  }

  // The current string leaves old's string after FoundLen bytes: a new inner
  // node takes old's place with old and the new leaf as its children.
  [[gnu::always_inline]] void SplitEdge(int old) {
    const int node = free_node_;
    free_node_ = t_.chain_next[node];
    t_.child_count[node] = 0;
    ReplaceInList(old, node);
    t_.parent[node] = t_.parent[old];
    t_.level[node] = static_cast<uint8_t>(found_len_);
    t_.position[node] = static_cast<Index>(current_pos_);
    AddChild(node, t_.window[found_pos_ + found_len_], old);
    AddChild(node, t_.window[current_pos_ + found_len_], current_pos_);
  }

  // The position p of a node or leaf number, in the current window.
  [[gnu::always_inline]] int InWindow(int p) const { return p >= current_pos_ ? p - kRing : p; }

  // Removes inner node r, which has one child left: the child takes its place,
  // r's recent position is passed up to the ancestors still pending, and r
  // goes to the head of the free list (whose head was free_node). On values,
  // so that the caller's object never escapes.
  [[gnu::always_inline]] static inline void RemoveInnerNode(Tables& t, int r, int current_pos,
                                                            int free_node);

  // Moves the window down by W bytes and reads up to W more (none once the
  // input has ended); returns how many were read.
  [[gnu::noinline]] static int MoveWindow(Tables& t, ByteIO& io, bool input_ended) {
    std::memmove(t.window, t.window + kRing, kWindowSize - kRing);
    uint8_t* const fresh = t.window + kFirstPos;
    if (input_ended) {
      fresh[0] = 0;  // what the call that finds the end again gives
      return 0;
    }
    return static_cast<int>(io.ReadInputBytes(fresh, kRing));
  }

  Tables& t_;
  int free_node_ = 0;
  int current_pos_ = 0;
  int bytes_ahead_ = 0;  // input bytes from CurrentPos on, including it
  int found_len_ = 0;
  int found_pos_ = 0;
  bool input_ended_ = false;
};

template <int kWindowBits>
inline void Dictionary<kWindowBits>::RemoveInnerNode(Tables& t, int r, int current_pos,
                                                     int free_node) {
  Dictionary d(t);
  d.current_pos_ = current_pos;
  const int pos = d.InWindow(t.position[r] & ~kPending);
  int s = pos;
  int q = t.parent[r];
  while (t.position[q] & kPending) {
    s = std::max(s, d.InWindow(t.position[q] & ~kPending));
    t.position[q] = static_cast<Index>(s | kRing);
    q = t.parent[q];
  }
  if (q < kRootBase) {
    s = std::max(s, d.InWindow(t.position[q]));
    t.position[q] = static_cast<Index>(s | kRing | kPending);
  }
  const int child = d.FindChild(r, t.window[pos + t.level[r]]);
  d.Unlink(child);
  d.ReplaceInList(r, child);
  t.parent[child] = t.parent[r];
  t.parent[r] = 0;
  t.chain_next[r] = static_cast<Index>(free_node);
}

}  // namespace lh5
