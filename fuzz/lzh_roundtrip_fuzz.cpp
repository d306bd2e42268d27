// LZH round trip of any bytes: what compresses must give exactly the plain
// codec's stream and expand back to the input; what does not shrink must raise
// EUnableToCompress and nothing else. Any mismatch aborts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "compress/codec_frame.h"
#include "compress/exceptions.h"
#include "compress/stream.h"
#include "compress/tcompress.h"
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
    if (expect.size() <= size) std::abort();
    return 0;
  }
  if (packed.Data() != expect) std::abort();
  TReadOnlyMemoryStream in(packed.Data().data(), static_cast<int64_t>(packed.Data().size()));
  TMemoryStream out;
  int32_t check = 0;
  RunCodec(comp, out, in, static_cast<int32_t>(packed.Data().size()), n, 2, check, pmExpand, false);
  if (out.Data() != input || check != sum) std::abort();
  return 0;
}
