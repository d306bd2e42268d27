#include "compress/lha_crc.h"

#include <array>
#include <bit>
#include <cstring>

#include "compress/crc16.h"

namespace lha {
namespace {

using Table = std::array<uint16_t, 256>;

// Table k holds the CRC of a byte followed by k zero bytes, so that eight
// bytes' contributions combine by XOR.
inline constexpr std::array<Table, 8> kSliced = [] {
  std::array<Table, 8> t{};
  t[0] = crc16::kTable;
  for (int k = 1; k < 8; ++k)
    for (int i = 0; i < 256; ++i)
      t[k][i] = static_cast<uint16_t>((t[k - 1][i] >> 8) ^ crc16::kTable[t[k - 1][i] & 0xFF]);
  return t;
}();

// Eight bytes, taken as one little-endian word.
[[gnu::always_inline]] inline uint16_t Step8(uint16_t crc, const uint8_t* p) {
  uint64_t w;
  std::memcpy(&w, p, sizeof w);
  if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
  w ^= crc;
  return kSliced[7][w & 0xFF] ^ kSliced[6][(w >> 8) & 0xFF] ^ kSliced[5][(w >> 16) & 0xFF] ^
         kSliced[4][(w >> 24) & 0xFF] ^ kSliced[3][(w >> 32) & 0xFF] ^
         kSliced[2][(w >> 40) & 0xFF] ^ kSliced[1][(w >> 48) & 0xFF] ^ kSliced[0][w >> 56];
}

inline constexpr size_t kLane = 2048;
inline constexpr int kLanes = 4;

// The CRC is linear in its state: the state after n zero bytes is a fixed
// linear map of the state before, here by the state's two bytes. The CRC
// of A then B from state s is Shift(|B|)(CRC of A from s) ^ (CRC of B from 0).
struct Shift {
  Table low, high;
  uint16_t operator()(uint16_t s) const { return low[s & 0xFF] ^ high[s >> 8]; }
};

Shift MakeShift(size_t zero_bytes) {
  uint16_t column[16];
  for (int b = 0; b < 16; ++b) {
    auto s = static_cast<uint16_t>(1u << b);
    for (size_t i = 0; i < zero_bytes; ++i) s = (s >> 8) ^ crc16::kTable[s & 0xFF];
    column[b] = s;
  }
  Shift t{};
  for (int v = 0; v < 256; ++v)
    for (int b = 0; b < 8; ++b)
      if (v >> b & 1) {
        t.low[v] ^= column[b];
        t.high[v] ^= column[b + 8];
      }
  return t;
}

}  // namespace

uint16_t UpdateCrc(uint16_t crc, const uint8_t* p, size_t n) {
  // By lanes still to come after a lane: 1, 2 and 3 lanes of zero bytes.
  static const std::array<Shift, kLanes - 1> shifts = {MakeShift(kLane), MakeShift(2 * kLane),
                                                       MakeShift(3 * kLane)};
  while (n >= kLanes * kLane) {
    uint16_t c0 = crc, c1 = 0, c2 = 0, c3 = 0;
    for (size_t i = 0; i < kLane; i += 8) {
      c0 = Step8(c0, p + i);
      c1 = Step8(c1, p + kLane + i);
      c2 = Step8(c2, p + 2 * kLane + i);
      c3 = Step8(c3, p + 3 * kLane + i);
    }
    crc = shifts[2](c0) ^ shifts[1](c1) ^ shifts[0](c2) ^ c3;
    p += kLanes * kLane;
    n -= kLanes * kLane;
  }
  while (n >= 8) {
    crc = Step8(crc, p);
    p += 8;
    n -= 8;
  }
  return crc16::Update(crc, p, n);
}

}  // namespace lha
