// The CRC-16 of a member's expanded bytes (crc16.h's), fast: the bytes of
// each 8 KB block go in four lanes of 2 KB whose CRCs are taken side by side,
// eight bytes per step each, and then joined, so that the four chains of
// table lookups overlap instead of waiting for each other.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lha {

// Continues crc over n bytes at p; the same as crc16::Update.
uint16_t UpdateCrc(uint16_t crc, const uint8_t* p, size_t n);

}  // namespace lha
