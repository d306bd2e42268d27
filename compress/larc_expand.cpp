// The expanders of LArc's lzs and lz5 methods (larc_format.h). Both keep the
// ring the format describes, since a match names a ring position rather than
// a distance; each byte goes to the ring and through WriteOutputByte.
#include <cstring>
#include <memory>

#include "compress/codec_frame.h"
#include "compress/codecs.h"
#include "compress/larc_format.h"

void ExpandLZS(CodecFrame& frame, int32_t expanded_size) {
  using namespace larc;
  if (expanded_size <= 0) return;
  const auto ring = std::make_unique<uint8_t[]>(kLzsRingSize);
  std::memset(ring.get(), ' ', kLzsRingSize);
  ByteIO io(frame);
  uint32_t bits = 0;  // the next `have` bits, first one on top of the low 24
  int have = 0;
  const auto take = [&](int n) __attribute__((always_inline)) {
    while (have < n) {
      bits = bits << 8 | io.ReadInputByte();
      have += 8;
    }
    have -= n;
    return (bits >> have) & ((1u << n) - 1);
  };
  uint32_t r = kLzsStart;
  int32_t written = 0;
  while (written < expanded_size) {
    if (take(1)) {
      const auto c = static_cast<uint8_t>(take(8));
      io.WriteOutputByte(c);
      ring[r] = c;
      r = (r + 1) & (kLzsRingSize - 1);
      ++written;
      continue;
    }
    uint32_t from = take(kLzsPositionBits);
    const int len = static_cast<int>(take(kLzsLengthBits)) + kLzsMinMatch;
    for (int k = 0; k < len; ++k) {
      const uint8_t c = ring[from];
      from = (from + 1) & (kLzsRingSize - 1);
      io.WriteOutputByte(c);
      ring[r] = c;
      r = (r + 1) & (kLzsRingSize - 1);
    }
    written += len;
  }
  io.Commit();
}

void ExpandLZ5(CodecFrame& frame, int32_t expanded_size) {
  using namespace larc;
  if (expanded_size <= 0) return;
  const auto ring = std::make_unique<uint8_t[]>(kLz5RingSize);
  FillLz5Ring(ring.get());
  ByteIO io(frame);
  uint32_t r = kLz5Start;
  int32_t written = 0;
  unsigned flags = 0;  // the flag byte's unused bits, with a marker bit above them
  while (written < expanded_size) {
    if (flags <= 1) flags = 0x100u | io.ReadInputByte();
    const bool literal = flags & 1;
    flags >>= 1;
    if (literal) {
      const uint8_t c = io.ReadInputByte();
      io.WriteOutputByte(c);
      ring[r] = c;
      r = (r + 1) & (kLz5RingSize - 1);
      ++written;
      continue;
    }
    const unsigned low = io.ReadInputByte();
    const unsigned high = io.ReadInputByte();
    uint32_t from = low | (high & 0xF0) << 4;
    const int len = static_cast<int>(high & 0x0F) + kLz5MinMatch;
    for (int k = 0; k < len; ++k) {
      const uint8_t c = ring[from];
      from = (from + 1) & (kLz5RingSize - 1);
      io.WriteOutputByte(c);
      ring[r] = c;
      r = (r + 1) & (kLz5RingSize - 1);
    }
    written += len;
  }
  io.Commit();
}
