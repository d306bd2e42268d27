// Runs one of the LHA family's expanders over bytes through the real codec
// frame, as an archive member's data is run: the result, or the engine's
// error.
#pragma once

#include <cstdint>
#include <vector>

#include "compress/codec_frame.h"
#include "compress/stream.h"

template <typename Expander>
std::vector<uint8_t> RunExpanderInFrame(Expander expand, const uint8_t* data, size_t size,
                                        int32_t expanded) {
  TMemoryStream src(std::vector<uint8_t>(data, data + size)), dst;
  int32_t unused = 0;
  RunInFrame({0, {}, true}, dst, src, static_cast<int32_t>(size), pmExpand, false, unused,
             [&](CodecFrame& frame) { expand(frame, expanded); });
  return dst.Data();
}
