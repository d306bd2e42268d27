// The match finder of the fast compressors: hash chains over the last
// kWindow positions, with lazy evaluation. It writes a valid stream of its
// method, not the exact one: the match it reports is the longest found on a
// bounded walk down the chain of earlier positions whose first three bytes
// hash alike, and a match is put off by one position when the next one
// matches longer.
//
// Positions are offsets in the input (negative for preset history). head
// holds, per hash of three bytes, the last position entered; prev holds, per
// position modulo kChainSize, the one entered before it with the same hash.
// A walk stops at the first position more than kWindow back: the entries of
// the positions still in reach are never overwritten, since kChainSize is at
// least kWindow and only positions before the current one are entered.
//
// The text is read a buffer at a time into a linear buffer that keeps the
// last kWindow bytes before the current position when it moves down.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "compress/codec_frame.h"

namespace lz {

// How hard the lazy parse looks for matches.
struct ChainLimits {
  int max_chain;    // chain positions looked at per search
  int good_length;  // a put-off match this long quarters the next search
  int nice_length;  // a match this long ends a search
  int max_lazy;     // a match this long is taken without looking one on
};

template <int kWindow, int kMinMatch, int kMaxMatch>
class HashChainMatcher {
 public:
  static constexpr int kHashBits = 15;
  static constexpr int kChainSize = std::bit_ceil(static_cast<unsigned>(kWindow));
  // The buffer moves when fewer than kMaxMatch + kMinMatch bytes are left
  // behind the current position and more input may come.
  static constexpr int kBufferSize = 8 * kChainSize;
  static constexpr int kSlack = 8;  // comparisons load 8 bytes at a time

  struct Tables {
    int32_t head[1 << kHashBits];
    int32_t prev[kChainSize];
    uint8_t buffer[kBufferSize + kSlack];
  };

  explicit HashChainMatcher(Tables& t) : t_(t) {}

  // Fills `history` bytes of preset history with `fill` (the text a stream
  // starts from), enters them, and reads the first buffer of input.
  void Start(ByteIO& io, uint8_t fill, int history) {
    std::memset(t_.buffer, fill, static_cast<size_t>(history));
    EnterHistory(io, history);
  }
  // The same with the given bytes as history (at most kWindow of them): the
  // text before a piece of a longer input, which matches may reach back into.
  void Start(ByteIO& io, const uint8_t* history, int size) {
    if (size > 0) std::memcpy(t_.buffer, history, static_cast<size_t>(size));
    EnterHistory(io, size);
  }

  // Bytes from pos to the end of the data read so far; reads more first when
  // few are left.
  [[gnu::always_inline]] int Lookahead(ByteIO& io, int32_t pos) {
    if (end_ - pos < kMaxMatch + kMinMatch && !ended_) [[unlikely]]
      Refill(io, pos);
    return end_ - pos;
  }

  uint8_t ByteAt(int32_t pos) const { return t_.buffer[pos - base_]; }

  // Enters pos (whose first three bytes are in the buffer) into its chain.
  [[gnu::always_inline]] void Insert(int32_t pos) {
    const uint32_t h = Hash(pos);
    t_.prev[pos & (kChainSize - 1)] = t_.head[h];
    t_.head[h] = pos;
  }

  // The longest match for pos longer than `longer_than`, of at most max_len
  // bytes, found within the limits; its length (or longer_than when there is
  // none) and distance. pos must not be entered yet.
  [[gnu::always_inline]] int Search(int32_t pos, int longer_than, int max_len, int chain, int nice,
                                    int& distance) const {
    const uint8_t* const here = t_.buffer + (pos - base_);
    int best = longer_than;
    if (best >= max_len) return best;
    int32_t cand = t_.head[Hash(pos)];
    const int32_t oldest = pos - kWindow;
    while (cand >= oldest) {
      const uint8_t* const there = t_.buffer + (cand - base_);
      // The byte that would make the match longer than the best first.
      if (there[best] == here[best] && there[0] == here[0]) {
        const int len = MatchLength(here, there, max_len);
        if (len > best) {
          best = len;
          distance = pos - cand;
          if (len >= nice) break;
        }
      }
      if (--chain == 0) break;
      const int32_t next = t_.prev[cand & (kChainSize - 1)];
      if (next >= cand) break;  // an entry of a position entered again later
      cand = next;
    }
    return best;
  }

  // The lazy parse: calls literal(byte) and match(length, distance) in order
  // for the whole input.
  template <typename Literal, typename Match>
  [[gnu::always_inline]] void Parse(ByteIO& io, const ChainLimits& limits, Literal literal,
                                    Match match) {
    int32_t pos = 0;
    int prev_len = kMinMatch - 1;  // the match found at pos - 1, put off
    int prev_distance = 0;
    bool prev_pending = false;  // the byte at pos - 1 is not yet coded
    for (;;) {
      const int ahead = Lookahead(io, pos);
      if (ahead == 0) break;
      int len = kMinMatch - 1;
      int distance = 0;
      if (ahead >= kMinMatch) {
        if (prev_len < limits.max_lazy) {
          const int chain =
              prev_len >= limits.good_length ? (limits.max_chain + 3) / 4 : limits.max_chain;
          const int max_len = std::min(ahead, kMaxMatch);
          len = Search(pos, prev_len, max_len, chain, std::min(limits.nice_length, max_len),
                       distance);
          if (len == prev_len) len = kMinMatch - 1;  // nothing longer
        }
        Insert(pos);
      }
      if (prev_len >= kMinMatch && len <= prev_len) {
        // The match at pos - 1 stands: code it and enter the positions it
        // covers (pos is entered already).
        match(prev_len, prev_distance);
        const int32_t match_end = pos - 1 + prev_len;
        for (int32_t p = pos + 1; p < match_end; ++p)
          if (p + kMinMatch <= end_) Insert(p);
        pos = match_end;
        prev_pending = false;
        prev_len = kMinMatch - 1;
        continue;
      }
      if (prev_pending) literal(ByteAt(pos - 1));
      prev_pending = true;
      prev_len = len;
      prev_distance = distance;
      ++pos;
    }
    if (prev_pending) literal(ByteAt(pos - 1));
  }

 private:
  static constexpr int32_t kNone = INT32_MIN / 2;  // older than any window

  // The history is in the buffer's first `history` bytes.
  void EnterHistory(ByteIO& io, int history) {
    std::fill(std::begin(t_.head), std::end(t_.head), kNone);
    base_ = -history;
    end_ = 0;
    Fill(io);
    for (int32_t p = -history; p < 0; ++p)
      if (p + kMinMatch <= end_) Insert(p);
  }

  [[gnu::always_inline]] uint32_t Hash(int32_t pos) const {
    uint32_t v;
    std::memcpy(&v, t_.buffer + (pos - base_), sizeof v);
    return ((v & 0xFFFFFF) * 0x9E3779B1u) >> (32 - kHashBits);
  }

  // How far the two strings agree, up to max_len bytes.
  [[gnu::always_inline]] static int MatchLength(const uint8_t* a, const uint8_t* b, int max_len) {
    int n = 0;
    while (n < max_len) {
      uint64_t x, y;
      std::memcpy(&x, a + n, 8);
      std::memcpy(&y, b + n, 8);
      const uint64_t diff = x ^ y;
      if (diff != 0) return std::min(max_len, n + (__builtin_ctzll(diff) >> 3));
      n += 8;
    }
    return max_len;
  }

  // Moves the buffer down (keeping kWindow bytes before pos) when it is
  // full, then reads what fits.
  [[gnu::noinline]] void Refill(ByteIO& io, int32_t pos) {
    if (end_ - base_ >= kBufferSize - kMaxMatch - kMinMatch) {
      const int32_t keep = pos - kWindow;
      if (keep > base_) {
        std::memmove(t_.buffer, t_.buffer + (keep - base_), static_cast<size_t>(end_ - keep));
        base_ = keep;
      }
    }
    Fill(io);
  }

  void Fill(ByteIO& io) {
    const auto room = static_cast<size_t>(kBufferSize - (end_ - base_));
    const size_t got = io.ReadInputBytes(t_.buffer + (end_ - base_), room);
    end_ += static_cast<int32_t>(got);
    if (got < room) ended_ = true;
    // Comparisons and hashes past the end load these; they never count.
    std::memset(t_.buffer + (end_ - base_), 0, kSlack);
  }

  Tables& t_;
  int32_t base_ = 0;  // the position of buffer[0]
  int32_t end_ = 0;   // the position after the last byte read
  bool ended_ = false;
};

}  // namespace lz
