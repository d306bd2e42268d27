// The LH5 expander's larger windows (lh6, lh7) over any bytes, against the
// plain reference: the first byte chooses the window, the next three give
// the expected size (up to 2^20), the rest is the stream. A run that ends
// without the engine's errors (a bad table, or more input needed than the
// frame's zero fill) must give the reference's bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "compress/codecs.h"
#include "compress/engine_errors.h"
#include "compress/lh5_format.h"
#include "fuzz/fuzz_assert.h"
#include "fuzz/lha_frame_run.h"
#include "tests/support/lh5_reference.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const bool lh7 = data[0] & 1;
  const lh5::Variant v = lh7 ? lh5::kLh7 : lh5::kLh6;
  const int32_t expanded = (data[1] | data[2] << 8 | data[3] << 16) & 0xFFFFF;
  std::vector<uint8_t> got;
  try {
    got = RunExpanderInFrame(lh7 ? ExpandLH7 : ExpandLH6, data + 4, size - 4, expanded);
  } catch (const ELZHBadDecodeTable&) {
    return 0;
  } catch (const EBadChecksum&) {
    return 0;
  }
  const std::vector<uint8_t> want = lh5_reference::Expand(
      std::vector<uint8_t>(data + 4, data + size), static_cast<size_t>(expanded), v);
  FUZZ_ASSERT_SAME_BYTES(got, want,
                         lh7 ? "lh7 against the reference" : "lh6 against the reference");
  return 0;
}
