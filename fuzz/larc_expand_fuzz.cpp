// LArc's lzs and lz5 expanders over any bytes, against the plain reference:
// the first byte chooses the method, the next three give the expected size
// (up to 2^20), the rest is the stream. A run that ends without needing more
// input than the frame's zero fill must give the reference's bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "compress/codecs.h"
#include "compress/engine_errors.h"
#include "fuzz/fuzz_assert.h"
#include "fuzz/lha_frame_run.h"
#include "tests/support/larc_reference.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const bool lz5 = data[0] & 1;
  const int32_t expanded = (data[1] | data[2] << 8 | data[3] << 16) & 0xFFFFF;
  std::vector<uint8_t> got;
  try {
    got = RunExpanderInFrame(lz5 ? ExpandLZ5 : ExpandLZS, data + 4, size - 4, expanded);
  } catch (const EBadChecksum&) {
    return 0;
  }
  const std::vector<uint8_t> stream(data + 4, data + size);
  const auto n = static_cast<size_t>(expanded);
  const std::vector<uint8_t> want =
      lz5 ? larc_reference::ExpandLz5(stream, n) : larc_reference::ExpandLzs(stream, n);
  FUZZ_ASSERT_SAME_BYTES(got, want,
                         lz5 ? "lz5 against the reference" : "lzs against the reference");
  return 0;
}
