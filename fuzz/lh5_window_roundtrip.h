// The body of the round-trip fuzz targets of the LH5 coder with the larger
// windows of lh6 (32 KB) and lh7 (64 KB): the streams of any bytes from the
// exact and from the fast compressor must expand to the bytes through the
// engine's expander of that variant and through the tests' plain expander
// with that window and position code; with the output
// bound, a stream that would pass the input's size must raise
// EUnableToCompress and nothing else, and any other must be the same
// stream. Inputs repeat to about 2.3 windows, so that the window moves twice.
// Any mismatch aborts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "compress/codec_frame.h"
#include "compress/engine_errors.h"
#include "compress/lh5_format.h"
#include "compress/stream.h"
#include "fuzz/fuzz_assert.h"
#include "fuzz/fuzz_inputs.h"
#include "fuzz/lha_frame_run.h"
#include "tests/support/lh5_reference.h"

using Compressor = void (*)(CodecFrame&);
using Expander = void (*)(CodecFrame&, int32_t);

// The stream of `in` with the output bound of input_size.
inline std::vector<uint8_t> CompressInMemory(Compressor compress, const std::vector<uint8_t>& in,
                                             int32_t input_size) {
  TMemoryStream src(in), coded;
  int32_t checksum = 0;
  RunInFrame(CodecFrame::Settings{}, coded, src, input_size, pmCompress, false, checksum, compress);
  return coded.Data();
}

inline void WindowRoundTrip(const uint8_t* data, size_t size, const lh5::Variant& variant,
                            Compressor exact, Compressor fast, Expander expand) {
  const std::vector<uint8_t> in =
      RoundTripInput(data, size, (size_t{23} << variant.window_bits) / 10);
  const auto n = static_cast<int32_t>(in.size());
  for (Compressor compress : {exact, fast}) {
    // The larger input size lifts the output bound; the source ends with the data.
    const std::vector<uint8_t> coded = CompressInMemory(compress, in, kMaxInt32);
    FUZZ_ASSERT_SAME_BYTES(lh5_reference::Expand(coded, in.size(), variant), in,
                           "window round trip: the plain expander reads another input");
    FUZZ_ASSERT_SAME_BYTES(RunExpanderInFrame(expand, coded.data(), coded.size(), n), in,
                           "window round trip: the engine's expander reads another input");
    try {
      FUZZ_ASSERT_SAME_BYTES(
          CompressInMemory(compress, in, n), coded,
          "window round trip: the bounded stream differs from the unbounded one");
    } catch (const EUnableToCompress&) {
      FUZZ_ASSERT_MSG(coded.size() > in.size(),
                      "window round trip: a stream that fits the bound raised EUnableToCompress");
    }
  }
}
