// Plain, slow expanders of LArc's lzs and lz5 for the tests, independent of
// the engine's: the bits and bytes taken one at a time from a byte string in
// memory, missing input read as zeros.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace larc_reference {

using Bytes = std::vector<uint8_t>;

// Expands both formats by copying from a ring that also receives each byte put out. A match names
// an absolute ring index, not a distance, so the ring's first contents and the starting write
// index must be exact. Output stops only between items, so a last match can run past size.
inline Bytes ExpandLzs(const Bytes& in, size_t size) {
  std::vector<uint8_t> ring(2048, ' ');
  size_t bit = 0;
  const auto read = [&](int n) {
    unsigned v = 0;
    for (int i = 0; i < n; ++i, ++bit) {
      const size_t byte = bit / 8;
      v = v << 1 | (byte < in.size() ? (in[byte] >> (7 - bit % 8)) & 1 : 0);
    }
    return v;
  };
  unsigned r = 2048 - 17;
  Bytes out;
  while (out.size() < size) {
    if (read(1)) {
      const auto c = static_cast<uint8_t>(read(8));
      out.push_back(c);
      ring[r++ % 2048] = c;
      continue;
    }
    const unsigned from = read(11);
    const unsigned len = read(4) + 2;
    // One byte at a time, so a match may read bytes it has just written.
    for (unsigned k = 0; k < len; ++k) {
      const uint8_t c = ring[(from + k) % 2048];
      out.push_back(c);
      ring[r++ % 2048] = c;
    }
  }
  return out;
}

inline Bytes ExpandLz5(const Bytes& in, size_t size) {
  // The runs add up to 3328 + 256 + 256 + 128 = 3968 bytes; spaces then fill up to 4078, where
  // writing starts, and zeros the last 18.
  std::vector<uint8_t> ring;
  for (int v = 0; v < 256; ++v) ring.insert(ring.end(), 13, static_cast<uint8_t>(v));
  for (int v = 0; v < 256; ++v) ring.push_back(static_cast<uint8_t>(v));
  for (int v = 255; v >= 0; --v) ring.push_back(static_cast<uint8_t>(v));
  ring.insert(ring.end(), 128, 0);
  ring.resize(4096 - 18, ' ');
  ring.resize(4096, 0);
  size_t at = 0;
  const auto next = [&]() -> unsigned { return at < in.size() ? in[at++] : (at++, 0); };
  unsigned r = 4096 - 18;
  Bytes out;
  while (out.size() < size) {
    // One flag byte serves eight items, lowest bit first; a set bit is a literal.
    const unsigned flags = next();
    for (int item = 0; item < 8 && out.size() < size; ++item) {
      if (flags >> item & 1) {
        const auto c = static_cast<uint8_t>(next());
        out.push_back(c);
        ring[r++ % 4096] = c;
        continue;
      }
      const unsigned low = next();
      const unsigned high = next();
      // With low 0x34 and high 0x12, from is 0x134 and the length 2 + 3 = 5.
      const unsigned from = low | (high & 0xF0) << 4;
      for (unsigned k = 0; k < (high & 0x0F) + 3; ++k) {
        const uint8_t c = ring[(from + k) % 4096];
        out.push_back(c);
        ring[r++ % 4096] = c;
      }
    }
  }
  return out;
}

}  // namespace larc_reference
