// The match finder of the LH5 compressor: a digital search tree over the
// strings of the last 8192 positions, with one root per first byte, inner
// nodes where strings part, and one leaf per position. Inserting a position
// finds its longest match (up to 256 bytes) on the way down; the search for
// the next position starts at the depth already known rather than at a root.
//
// Node numbers: 0 none, 1..8191 inner nodes, 8192 + b the root of byte b, and
// a leaf is its window position (8192..16383). Roots use only the level,
// position and child count; leaves only the parent and the chain links; so
// roots and the leaves 8192..8447 share numbers without meeting.
//
// Children are kept in doubly linked lists hanging from slot 16384 + q + 16c
// (parent q, next byte c); pairs that share a slot share its list, so a
// search skips nodes of other parents. A node's recorded position is updated
// lazily: bit 15 marks a position still to be brought up to date.
#pragma once

#include <cstdint>
#include <cstring>

#include "compress/codec_frame.h"
#include "compress/lh5_format.h"

namespace lh5 {

class Dictionary {
 public:
  // The current position runs from 8192 to 16383 (from 8448 in the first
  // window); the 256 bytes behind 16383 hold the look-ahead.
  static constexpr int kFirstPos = kRingSize + kMaxMatch;  // 8448
  static constexpr int kWindowEnd = 2 * kRingSize;         // 16384
  static constexpr int kWindowSize = kWindowEnd + kMaxMatch;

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
      window_[i] = b;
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
  uint8_t ByteAt(int pos) const { return window_[pos]; }

  // Enters the leaf CurrentPos and finds its longest match.
  [[gnu::always_inline]] void InsertPosition() {
    int q, r;
    if (found_len_ >= 4) {
      // The string here matches the one at FoundPos + 1 for FoundLen - 1
      // bytes: start from that leaf (or the leaf that replaced it), at the
      // depth already known.
      --found_len_;
      r = (found_pos_ + 1) | kRingSize;
      while (parent_[r] == 0) r = chain_next_[r];
      q = parent_[r];
      while (level_[q] >= found_len_) {
        r = q;
        q = parent_[q];
      }
      int t = q;
      while (position_[t] & kPending) {
        position_[t] = static_cast<uint16_t>(current_pos_);
        t = parent_[t];
      }
      if (t < kRootBase) position_[t] = static_cast<uint16_t>(current_pos_ | kPending);
    } else {
      q = kRootBase + window_[current_pos_];
      const int c = window_[current_pos_ + 1];
      r = FindChild(q, c);
      if (r == 0) {
        AddChild(q, c, current_pos_);
        found_len_ = 1;
        return;
      }
      found_len_ = 2;
    }
    const uint8_t* const here = window_ + current_pos_;
    for (;;) {
      int limit;
      if (r >= kLeafBase) {
        limit = kMaxMatch;
        found_pos_ = r;
      } else {
        limit = level_[r];
        found_pos_ = position_[r] & ~kPending;
      }
      if (found_pos_ >= current_pos_) found_pos_ -= kRingSize;  // before the last move
      const uint8_t* const there = window_ + found_pos_;
      while (found_len_ < limit) {
        if (here[found_len_] != there[found_len_]) {
          SplitEdge(r);
          return;
        }
        ++found_len_;
      }
      if (found_len_ >= kMaxMatch) break;
      position_[r] = static_cast<uint16_t>(current_pos_);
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
    parent_[current_pos_] = static_cast<uint16_t>(q);
    parent_[r] = 0;
    chain_next_[r] = static_cast<uint16_t>(current_pos_);
  }

  // Drops the leaf CurrentPos, which holds the string 8192 positions back, and
  // an inner node left with a single child.
  [[gnu::always_inline]] void RemovePosition() {
    const int cp = current_pos_;
    if (parent_[cp] == 0) return;
    Unlink(cp);
    const int r = parent_[cp];
    parent_[cp] = 0;
    --child_count_[r];
    if (r >= kRootBase || child_count_[r] > 1) return;
    RemoveInnerNode(r);
  }

  // Moves on by one position: the window moves by 8192 bytes when the current
  // position reaches 16384; then the leaf there is replaced.
  [[gnu::always_inline]] void AdvanceWindow(ByteIO& io) {
    --bytes_ahead_;
    if (++current_pos_ == kWindowEnd) [[unlikely]]
      MoveWindow(io);
    RemovePosition();
    InsertPosition();
  }

 private:
  static constexpr int kRootBase = kRingSize;  // 8192 + byte
  static constexpr int kLeafBase = kRingSize;
  static constexpr int kNodes = kRootBase + 256 + 1;  // levels, positions, child counts
  static constexpr int kSlotBase = 2 * kRingSize;     // 16384
  static constexpr int kSlots = kSlotBase + kRootBase + 255 + 16 * 255 + 1;  // 28912
  static constexpr uint16_t kPending = 0x8000;

  [[gnu::always_inline]] static int Slot(int q, int c) { return kSlotBase + q + 16 * c; }

  void InitDictionary() {
    for (int i = kRootBase; i < kRootBase + 256; ++i) {
      level_[i] = 1;
      position_[i] = 0;
      child_count_[i] = 0;
    }
    std::memset(parent_ + kLeafBase, 0, sizeof(uint16_t) * kRingSize);
    free_node_ = 1;
    for (int i = 1; i < kRingSize - 1; ++i) chain_next_[i] = static_cast<uint16_t>(i + 1);
    chain_next_[kRingSize - 1] = 0;
    std::memset(chain_next_ + kSlotBase, 0, sizeof(uint16_t) * (kSlots - kSlotBase));
  }

  // The child of q whose string continues with c, or 0.
  [[gnu::always_inline]] int FindChild(int q, int c) {
    int r = chain_next_[Slot(q, c)];
    parent_[0] = static_cast<uint16_t>(q);  // stops the walk at the list's end
    while (parent_[r] != q) r = chain_next_[r];
    return r;
  }

  [[gnu::always_inline]] void AddChild(int q, int c, int r) {
    const int h = Slot(q, c);
    const int t = chain_next_[h];
    chain_next_[h] = static_cast<uint16_t>(r);
    chain_prev_[t] = static_cast<uint16_t>(r);
    chain_prev_[r] = static_cast<uint16_t>(h);
    chain_next_[r] = static_cast<uint16_t>(t);
    parent_[r] = static_cast<uint16_t>(q);
    ++child_count_[q];
  }

  [[gnu::always_inline]] void Unlink(int x) {
    const int prev = chain_prev_[x];
    const int next = chain_next_[x];
    chain_next_[prev] = static_cast<uint16_t>(next);
    chain_prev_[next] = static_cast<uint16_t>(prev);
  }

  // Puts x in old's place in old's list.
  [[gnu::always_inline]] void ReplaceInList(int old, int x) {
    const int prev = chain_prev_[old];
    const int next = chain_next_[old];
    chain_prev_[x] = static_cast<uint16_t>(prev);
    chain_next_[prev] = static_cast<uint16_t>(x);
    chain_next_[x] = static_cast<uint16_t>(next);
    chain_prev_[next] = static_cast<uint16_t>(x);
  }

  // The current string leaves old's string after FoundLen bytes: a new inner
  // node takes old's place with old and the new leaf as its children.
  [[gnu::always_inline]] void SplitEdge(int old) {
    const int node = free_node_;
    free_node_ = chain_next_[node];
    child_count_[node] = 0;
    ReplaceInList(old, node);
    parent_[node] = parent_[old];
    level_[node] = static_cast<uint8_t>(found_len_);
    position_[node] = static_cast<uint16_t>(current_pos_);
    AddChild(node, window_[found_pos_ + found_len_], old);
    AddChild(node, window_[current_pos_ + found_len_], current_pos_);
  }

  // The position p of a node or leaf number, in the current window.
  [[gnu::always_inline]] int InWindow(int p) const { return p >= current_pos_ ? p - kRingSize : p; }

  // Removes inner node r, which has one child left: the child takes its place,
  // and r's recent position is passed up to the ancestors still pending.
  [[gnu::noinline]] void RemoveInnerNode(int r);

  [[gnu::noinline]] void MoveWindow(ByteIO& io);

  uint8_t window_[kWindowSize + 1];
  uint8_t level_[kNodes];        // string length of an inner node or root
  uint8_t child_count_[kNodes];  // children of an inner node or root (mod 256)
  uint16_t position_[kNodes];    // where the node's string occurs; kPending
  uint16_t parent_[kWindowEnd];  // of an inner node or leaf; 0 none
  uint16_t chain_next_[kSlots];  // child lists, free list, replaced leaves
  uint16_t chain_prev_[kWindowEnd];
  int free_node_ = 0;
  int current_pos_ = 0;
  int bytes_ahead_ = 0;  // input bytes from CurrentPos on, including it
  int found_len_ = 0;
  int found_pos_ = 0;
  bool input_ended_ = false;
};

}  // namespace lh5
