// LZH round trip of any bytes: what compresses must give exactly the plain
// codec's stream and expand back to the input; what does not shrink must raise
// EUnableToCompress and nothing else. Any mismatch aborts.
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
  const lzh_reference::Bytes input(data, data + size);
  const lzh_reference::Bytes expect = lzh_reference::Compress(input);
  TCompress comp;
  TReadOnlyMemoryStream src(data, static_cast<int64_t>(size));
  TMemoryStream packed;
  int32_t sum = 0;
  const auto n = static_cast<int32_t>(size);
  try {
    RunCodec(comp, packed, src, n, n, 2, sum, pmCompress, false);
  } catch (const EUnableToCompress&) {
    FUZZ_ASSERT_MSG(expect.size() > size,
                    "LZH round trip: EUnableToCompress for a stream that shrinks");
    return 0;
  }
  FUZZ_ASSERT_SAME_BYTES(packed.Data(), expect,
                         "LZH round trip: stream differs from the plain codec's");
  TReadOnlyMemoryStream in(packed.Data().data(), static_cast<int64_t>(packed.Data().size()));
  TMemoryStream out;
  int32_t check = 0;
  RunCodec(comp, out, in, static_cast<int32_t>(packed.Data().size()), n, 2, check, pmExpand, false);
  FUZZ_ASSERT_SAME_BYTES(out.Data(), input, "LZH round trip: expanded differs from the input");
  FUZZ_ASSERT_MSG(check == sum, "LZH round trip: checksums of compression and expansion differ");
  return 0;
}
