// lh6, the LH5 coder over a 32 KB window: round trips of any bytes
// (lh5_window_roundtrip.h).
#include "compress/codecs.h"
#include "fuzz/lh5_window_roundtrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WindowRoundTrip(data, size, lh5::kLh6, CompressLH6, CompressLH6Fast, ExpandLH6);
  return 0;
}
