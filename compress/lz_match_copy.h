// The match copy of the LZ expanders, which decode into a linear buffer
// behind their history: a match is one forward copy of whole words that may
// write up to kMatchCopyOvershoot bytes past its end, where nothing has been
// decoded yet, so the buffer keeps that much room behind its limit.
#pragma once

#include <cstdint>
#include <cstring>

namespace lz {

inline constexpr uint32_t kMatchCopyOvershoot = 16;

// Sixteen bytes moved by one load and one store.
struct Bytes16 {
  uint8_t b[16];
};

template <typename Word>
[[gnu::always_inline]] inline Word LoadWord(const uint8_t* p) {
  Word w;
  std::memcpy(&w, p, sizeof w);
  return w;
}
template <typename Word>
[[gnu::always_inline]] inline void StoreWord(uint8_t* p, Word w) {
  std::memcpy(p, &w, sizeof w);
}

// Copies a match of len bytes (1 or more) from distance bytes back (1 or
// more), with the result of a byte-by-byte copy, which repeats the bytes it
// has just written when the match is longer than its distance.
// Words move when every byte they read is final: the source is at least a
// word behind. A shorter distance is widened to a multiple of itself of 8
// or more, over which the bytes repeat, after 8 bytes taken one by one.
[[gnu::always_inline]] inline void CopyMatch(uint8_t* to, uint32_t distance, uint32_t len) {
  const uint8_t* from = to - distance;
  uint8_t* const end = to + len;
  if (distance >= 16) [[likely]] {
    // Most matches are short: the first 16 bytes without a loop test.
    StoreWord(to, LoadWord<Bytes16>(from));
    if (len <= 16) return;
    to += 16;
    from += 16;
    do {
      StoreWord(to, LoadWord<Bytes16>(from));
      to += 16;
      from += 16;
    } while (to < end);
    return;
  }
  if (distance < 8) {
    for (int k = 0; k < 8; ++k) to[k] = from[k];
    if (len <= 8) return;
    // 8, 8, 9, 8, 10, 12, 14 for distances 1 to 7.
    const uint32_t period = distance * ((7 + distance) / distance);
    from = to + 8 - period;
    to += 8;
  }
  do {
    StoreWord(to, LoadWord<uint64_t>(from));
    to += 8;
    from += 8;
  } while (to < end);
}

}  // namespace lz
