// The CRC-16 of a member's expanded bytes (crc16.h's), fast: with the
// processor's carry-less multiplication where it has one (x86-64 with
// PCLMULQDQ), 16 bytes folded into those 64 bytes on, four registers at a
// time (four times that with AVX-512); else eight bytes at a time through
// eight tables.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lha {

// Continues crc over n bytes at p; the same as crc16::Update.
uint16_t UpdateCrc(uint16_t crc, const uint8_t* p, size_t n);

// The ways UpdateCrc can take, each with the same result: eight tables;
// 128-bit carry-less multiplication (PCLMULQDQ); four of them at once in a
// 512-bit register (AVX-512 with VPCLMULQDQ, not on Windows). UpdateCrc
// takes the fastest this processor supports; the tests take each.
enum class CrcKernel { kTables, kClmul, kWideClmul };
bool Supported(CrcKernel k);
uint16_t UpdateCrcWith(CrcKernel k, uint16_t crc, const uint8_t* p, size_t n);

}  // namespace lha
