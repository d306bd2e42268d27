// LZH expansion of any bytes: the first two bytes give the expanded size (up to
// 65,535), the rest is the stream. Every stream must expand without a crash or
// a read or write outside the codec's storage, to at least the size asked and
// less than one longest match beyond it, and to the same bytes as the plain
// codec of the tests; or, when it needs more than the frame's zero fill past
// its end, end with the bad checksum error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "compress/codec_frame.h"
#include "compress/engine_errors.h"
#include "compress/stream.h"
#include "compress/tcompress.h"
#include "fuzz/fuzz_assert.h"
#include "tests/support/lzh_reference.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int32_t expanded_size = data[0] | (data[1] << 8);
  TCompress comp;
  TReadOnlyMemoryStream in(data + 2, static_cast<int64_t>(size - 2));
  TMemoryStream out;
  int32_t checksum = 0;
  try {
    RunCodec(comp, out, in, static_cast<int32_t>(size - 2), expanded_size, 2, checksum, pmExpand,
             false);
  } catch (const EBadChecksum&) {
    return 0;
  }
  const size_t got = out.Data().size();
  FUZZ_ASSERT_MSG(expanded_size == 0
                      ? got == 0
                      : got >= static_cast<size_t>(expanded_size) && got < expanded_size + 60u,
                  "LZH expansion: output size outside [expanded size, one match beyond]");
  const lzh_reference::Bytes stream(data + 2, data + size);
  FUZZ_ASSERT_SAME_BYTES(out.Data(), lzh_reference::Expand(stream, expanded_size),
                         "LZH expansion: output differs from the plain expander's");
  return 0;
}
