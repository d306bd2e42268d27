// The match copy of the LZ expanders, which decode into a linear buffer
// behind their history: a match is one forward copy of whole words that may
// write up to kMatchCopyOvershoot bytes past its end, where nothing has been
// decoded yet, so the buffer keeps that much room behind its limit.
#pragma once

#include <bit>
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

static_assert(std::endian::native == std::endian::little, "a word's first byte is its lowest");

// The repeating pattern of a distance below 8, one word of it: the
// distance's bytes (masked) times the multiplier that repeats them across the
// word, stored every `step` bytes (the largest multiple of the distance up to 8).
struct ShortPeriod {
  uint64_t mask;
  uint64_t repeat;
  uint32_t step;
};
inline constexpr ShortPeriod kShortPeriods[8] = {
    {0, 0, 8},
#define TARN_SHORT_PERIOD(d, r) \
  { (uint64_t{1} << (8 * d)) - 1, r, d*(8 / d) }
    TARN_SHORT_PERIOD(1, 0x0101010101010101),
    TARN_SHORT_PERIOD(2, 0x0001000100010001),
    TARN_SHORT_PERIOD(3, 0x0001000001000001),
    TARN_SHORT_PERIOD(4, 0x0000000100000001),
    TARN_SHORT_PERIOD(5, 0x0000010000000001),
    TARN_SHORT_PERIOD(6, 0x0001000000000001),
    TARN_SHORT_PERIOD(7, 0x0100000000000001),
#undef TARN_SHORT_PERIOD
};

// Copies a match of len bytes (1 or more) from distance bytes back (1 or
// more), with the result of a byte-by-byte copy, which repeats the bytes it
// has just written when the match is longer than its distance.
// Words move when every byte they read is final: the source is at least a
// word behind. A shorter distance repeats its bytes, read once: below 8 as
// a word made of them, stored a multiple of the distance apart; from 8 to
// 15 as 16 bytes of which the first distance are right, stored distance
// apart, each store putting the bytes right that the one before left wrong.
// No load waits on a store of the copy.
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
  if (distance >= 8) {
    const Bytes16 pattern = LoadWord<Bytes16>(from);
    do {
      StoreWord(to, pattern);
      to += distance;
    } while (to < end);
    return;
  }
  const ShortPeriod& period = kShortPeriods[distance];
  const uint64_t word = (LoadWord<uint64_t>(from) & period.mask) * period.repeat;
  if (period.step == 8) {
    // The word repeats itself: two of it at once.
    Bytes16 pair;
    std::memcpy(pair.b, &word, 8);
    std::memcpy(pair.b + 8, &word, 8);
    do {
      StoreWord(to, pair);
      to += 16;
    } while (to < end);
    return;
  }
  do {
    StoreWord(to, word);
    to += period.step;
  } while (to < end);
}

}  // namespace lz
