// lh7, the LH5 coder over a 64 KB window: round trips of any bytes
// (lh5_window_roundtrip.h).
#include "compress/codecs.h"
#include "fuzz/lh5_window_roundtrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WindowRoundTrip(data, size, lh5::kLh7, CompressLH7, CompressLH7Fast, ExpandLH7);
  return 0;
}
