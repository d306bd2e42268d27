// LH5 compression and expansion of any bytes must give the bytes back. When
// the first byte is odd the input is repeated, lightly changed, to about
// 40 KB, so that long matches and moves of the window are reached.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "compress/codec_frame.h"
#include "compress/stream.h"
#include "compress/tcompress.h"
#include "fuzz/fuzz_assert.h"
#include "fuzz/fuzz_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> in = RoundTripInput(data, size);
  TCompress comp;
  int32_t checksum = 0;
  TMemoryStream src(in), coded;
  // The larger input size lifts the output bound; the source ends with the data.
  RunCodec(comp, coded, src, kMaxInt32, 0, 4, checksum, pmCompress, false);
  TMemoryStream packed(coded.Data()), back;
  RunCodec(comp, back, packed, static_cast<int32_t>(coded.Data().size()),
           static_cast<int32_t>(in.size()), 4, checksum, pmExpand, false);
  FUZZ_ASSERT_SAME_BYTES(back.Data(), in, "LH5 round trip: expanded differs from the input");
  return 0;
}
