// LZH at the fast level: round trips of any bytes (fast_roundtrip.h).
#include "fuzz/fast_roundtrip.h"
#include "tests/support/lzh_reference.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FastRoundTrip(data, size, 2, [](const std::vector<uint8_t>& stream, size_t n) {
    return lzh_reference::Expand(stream, static_cast<int64_t>(n));
  });
  return 0;
}
