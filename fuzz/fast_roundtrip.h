// The body of the fast compressors' round-trip fuzz targets: compression at
// the fast level and expansion of any bytes must give the bytes back,
// through the codec's expander and through a plain one of the tests; with
// the output bound, a stream that would pass the input's size must raise
// EUnableToCompress and nothing else, and any other must be the same stream.
// Any mismatch aborts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "compress/codec_frame.h"
#include "compress/engine_errors.h"
#include "compress/stream.h"
#include "compress/tcompress.h"
#include "fuzz/fuzz_assert.h"
#include "fuzz/fuzz_inputs.h"

// plain(stream, size) expands a stream with the tests' plain expander.
template <typename Plain>
void FastRoundTrip(const uint8_t* data, size_t size, uint8_t codec, Plain plain) {
  const std::vector<uint8_t> in = RoundTripInput(data, size);
  TCompress comp;
  comp.CompressionLevel = clFast;
  int32_t checksum = 0;
  TMemoryStream src(in), coded;
  // The larger input size lifts the output bound; the source ends with the data.
  RunCodec(comp, coded, src, kMaxInt32, 0, codec, checksum, pmCompress, false);
  const auto n = static_cast<int32_t>(in.size());
  TMemoryStream packed(coded.Data()), back;
  int32_t check = 0;
  RunCodec(comp, back, packed, static_cast<int32_t>(coded.Data().size()), n, codec, check, pmExpand,
           false);
  FUZZ_ASSERT_SAME_BYTES(back.Data(), in, "fast round trip: expanded differs from the input");
  FUZZ_ASSERT_MSG(check == checksum,
                  "fast round trip: checksums of compression and expansion differ");
  if (!in.empty())
    FUZZ_ASSERT_SAME_BYTES(plain(coded.Data(), in.size()), in,
                           "fast round trip: the plain expander reads another input");

  TMemoryStream bounded_src(in), bounded;
  try {
    RunCodec(comp, bounded, bounded_src, n, n, codec, checksum, pmCompress, false);
  } catch (const EUnableToCompress&) {
    FUZZ_ASSERT_MSG(coded.Data().size() > in.size(),
                    "fast round trip: a stream that fits the bound raised EUnableToCompress");
    return;
  }
  FUZZ_ASSERT_SAME_BYTES(bounded.Data(), coded.Data(),
                         "fast round trip: the bounded stream differs from the unbounded one");
}
