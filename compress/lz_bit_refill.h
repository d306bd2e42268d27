// The eight-byte refill of the LZ expanders' bit windows: the stream's next
// bits in a 64-bit register, first bit on top, `count` of them valid.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace lz {

// Tops the window up to at least 56 valid bits from the bytes at in, of
// which eight must be readable, without a branch on the count (0 to 63): as
// many whole bytes are taken as fit below the valid bits, none when 56 or
// more are there already. Returns how many. The bits left below the valid
// ones are the first bits of the next byte not taken, so that adding that
// byte later, by ORing it in at its place, gives the same window.
[[gnu::always_inline]] inline size_t RefillWindow(uint64_t& window, int& count, const uint8_t* in) {
  uint64_t next;
  std::memcpy(&next, in, sizeof next);
  window |= __builtin_bswap64(next) >> count;
  // 32 bits, which widen for free (count is at most 63).
  const uint32_t taken = static_cast<uint32_t>(63 - count) >> 3;
  count |= 56;
  return taken;
}

}  // namespace lz
