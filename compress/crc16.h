// The 16-bit CRC of LHA headers and members: polynomial 0x8005 taken bit by
// bit from the low end (0xA001 reflected), starting at zero, no final XOR.
// Check value: Crc16("123456789") == 0xBB3D.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace crc16 {

inline constexpr std::array<uint16_t, 256> kTable = [] {
  std::array<uint16_t, 256> table{};
  for (unsigned i = 0; i < 256; ++i) {
    uint16_t crc = static_cast<uint16_t>(i);
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    table[i] = crc;
  }
  return table;
}();

// Continues `crc` over `size` bytes at `data`.
inline uint16_t Update(uint16_t crc, const uint8_t* data, size_t size) {
  for (size_t i = 0; i < size; ++i) crc = (crc >> 8) ^ kTable[(crc ^ data[i]) & 0xFF];
  return crc;
}

}  // namespace crc16
