// LH5 compression at the fast level and expansion of any bytes must give
// the bytes back, through the codec's expander and through the plain one of
// the tests; with the output bound, a stream that would pass the input's size
// must raise EUnableToCompress and nothing else. When the first byte is odd
// the input is repeated, lightly changed, to about 40 KB, so that long
// matches, long chains and moves of the window are reached. Any mismatch
// aborts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "compress/codec_frame.h"
#include "compress/exceptions.h"
#include "compress/stream.h"
#include "compress/tcompress.h"
#include "tests/native/lh5_reference.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> in(data, data + size);
  if (size > 1 && (data[0] & 1)) {
    for (uint32_t round = 1; in.size() < 40000; ++round)
      for (size_t i = 1; i < size; ++i)
        in.push_back(static_cast<uint8_t>(data[i] + (i % 97 == round % 97)));
  }
  TCompress comp;
  comp.CompressionLevel = clFast;
  int32_t checksum = 0;
  TMemoryStream src(in), coded;
  // The larger input size lifts the output bound; the source ends with the data.
  RunCodec(comp, coded, src, kMaxInt32, 0, 4, checksum, pmCompress, false);
  const auto n = static_cast<int32_t>(in.size());
  TMemoryStream packed(coded.Data()), back;
  int32_t check = 0;
  RunCodec(comp, back, packed, static_cast<int32_t>(coded.Data().size()), n, 4, check, pmExpand, false);
  if (back.Data() != in || check != checksum) std::abort();
  if (!in.empty() && lh5_reference::Expand(coded.Data(), in.size()) != in) std::abort();

  TMemoryStream bounded_src(in), bounded;
  try {
    RunCodec(comp, bounded, bounded_src, n, n, 4, checksum, pmCompress, false);
  } catch (const EUnableToCompress&) {
    if (coded.Data().size() <= in.size()) std::abort();
    return 0;
  }
  if (bounded.Data() != coded.Data()) std::abort();
  return 0;
}
