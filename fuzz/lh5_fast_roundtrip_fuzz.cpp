// LH5 at the fast level: round trips of any bytes (fast_roundtrip.h).
#include "fuzz/fast_roundtrip.h"
#include "tests/support/lh5_reference.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FastRoundTrip(data, size, 4, [](const std::vector<uint8_t>& stream, size_t n) {
    return lh5_reference::Expand(stream, n);
  });
  return 0;
}
