// The constants of LArc's two LZSS methods, which LHA archives carry beside
// their own: lzs, a bit stream over a 2048-byte ring, and lz5, flag bytes over
// a 4096-byte ring. Both copy a match from an absolute ring position, not from
// a distance back.
#pragma once

#include <cstdint>

namespace larc {

// lzs: a 1 bit and 8 bits are a literal; a 0 bit, 11 bits of ring position
// and 4 bits of length - 2 are a match of 2 to 17 bytes. Bits are taken from
// each byte's top first. The ring starts as spaces and is first written 17
// bytes before its end.
inline constexpr int kLzsRingSize = 2048;
inline constexpr int kLzsPositionBits = 11;
inline constexpr int kLzsLengthBits = 4;
inline constexpr int kLzsMinMatch = 2;
inline constexpr int kLzsStart = kLzsRingSize - 17;

// lz5: a flag byte for the next eight items, its lowest bit first; a 1 flag is
// a literal byte, a 0 flag two bytes: the low 8 bits of the ring position,
// then its high 4 bits above 4 bits of length - 3 (3 to 18 bytes). The ring
// starts as 13 copies of each byte value in turn, the values 0 to 255 up and
// down once, 128 zeros and then spaces, and is first written 18 bytes before
// its end.
inline constexpr int kLz5RingSize = 4096;
inline constexpr int kLz5MinMatch = 3;
inline constexpr int kLz5Start = kLz5RingSize - 18;

// Fills ring (kLz5RingSize bytes) with its starting contents; the 18 bytes
// from kLz5Start on, which a sound stream writes before it reads them, are 0.
inline void FillLz5Ring(uint8_t* ring) {
  int i = 0;
  for (int value = 0; value < 256; ++value)
    for (int k = 0; k < 13; ++k) ring[i++] = static_cast<uint8_t>(value);
  for (int value = 0; value < 256; ++value) ring[i++] = static_cast<uint8_t>(value);
  for (int value = 255; value >= 0; --value) ring[i++] = static_cast<uint8_t>(value);
  for (int k = 0; k < 128; ++k) ring[i++] = 0;
  while (i < kLz5Start) ring[i++] = ' ';
  while (i < kLz5RingSize) ring[i++] = 0;
}

}  // namespace larc
