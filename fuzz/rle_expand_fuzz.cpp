// RLE expansion of any bytes, against a plain transcription of the format
// (compress/rle.cpp): the expander must give exactly its bytes, and what it
// gives must compress and expand back to itself. Any mismatch aborts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "compress/codec_frame.h"
#include "compress/engine_errors.h"
#include "compress/stream.h"
#include "compress/tcompress.h"
#include "fuzz/fuzz_assert.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr uint8_t kEscape = 148;

// Token by token: a byte other than 148 stands for itself; 148, 0 for 148;
// 148, n for n - 1 more copies of the first byte of the token before; a
// stream that ends right after 148 reads its count as 0.
Bytes PlainExpand(const uint8_t* data, size_t size) {
  Bytes out;
  uint8_t last = 0;
  for (size_t i = 0; i < size; ++i) {
    const uint8_t b = data[i];
    if (b != kEscape) {
      out.push_back(b);
    } else {
      const uint8_t n = i + 1 < size ? data[++i] : 0;
      if (n == 0)
        out.push_back(kEscape);
      else
        out.insert(out.end(), n - 1u, last);
    }
    last = b;
  }
  return out;
}

Bytes Run(const Bytes& in, TCProcessMode mode, bool& shrank) {
  TCompress comp;
  TReadOnlyMemoryStream src(in.data(), static_cast<int64_t>(in.size()));
  TMemoryStream out;
  int32_t checksum = 0;
  const auto n = static_cast<int32_t>(in.size());
  shrank = true;
  try {
    RunCodec(comp, out, src, n, n, cmRLE, checksum, mode, false);
  } catch (const EUnableToCompress&) {
    shrank = false;
  }
  return out.Data();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Bytes stream(data, data + size);
  bool shrank = false;
  const Bytes expanded = Run(stream, pmExpand, shrank);
  FUZZ_ASSERT_SAME_BYTES(expanded, PlainExpand(data, size),
                         "RLE expansion: output differs from the plain expander's");
  const Bytes packed = Run(expanded, pmCompress, shrank);
  if (!shrank) return 0;  // does not shrink: stored as it is
  FUZZ_ASSERT_SAME_BYTES(Run(packed, pmExpand, shrank), expanded,
                         "RLE round trip: expanded differs from the input");
  return 0;
}
