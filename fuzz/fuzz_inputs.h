// Inputs of the round-trip fuzz targets: when the first byte is odd the rest
// is repeated, lightly changed, to about 40 KB (or `target` bytes, for the
// larger windows), so that long matches, long chains and moves of the window
// are reached from a small input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

inline std::vector<uint8_t> RoundTripInput(const uint8_t* data, size_t size,
                                           size_t target = 40000) {
  std::vector<uint8_t> in(data, data + size);
  if (size > 1 && (data[0] & 1)) {
    for (uint32_t round = 1; in.size() < target; ++round)
      for (size_t i = 1; i < size; ++i)
        in.push_back(static_cast<uint8_t>(data[i] + (i % 97 == round % 97)));
  }
  return in;
}
