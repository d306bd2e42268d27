// Fast LH5-family streams made in pieces cut anywhere: each piece compressed
// after the window before it, the pieces joined at the bit level; the stream
// must expand to the input through our expander and the plain one of the
// tests. The first two bytes set the pieces' length (at most 32 pieces: each
// sets up a compressor's tables), the third the window.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "compress/codec_frame.h"
#include "compress/codecs.h"
#include "compress/lh5_pieces.h"
#include "compress/stream.h"
#include "fuzz/fuzz_assert.h"
#include "fuzz/fuzz_inputs.h"
#include "tests/support/lh5_reference.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const lh5::Variant* const variants[] = {&lh5::kLh5, &lh5::kLh6, &lh5::kLh7};
  const lh5::Variant& variant = *variants[data[2] % 3];
  void (*const expanders[])(CodecFrame&, int32_t) = {ExpandLH5, ExpandLH6, ExpandLH7};
  const std::vector<uint8_t> in = RoundTripInput(data + 3, size - 3, 70000);
  if (in.empty()) return 0;
  const size_t piece = std::max<size_t>(1 + (data[0] | data[1] << 8) % 20000, in.size() / 32 + 1);

  TMemoryStream joined;
  lh5::BitJoiner joiner(joined, INT64_MAX);
  for (size_t at = 0; at < in.size(); at += piece) {
    const size_t n = std::min(piece, in.size() - at);
    const size_t history = std::min(at, size_t{1} << variant.window_bits);
    TMemoryStream source(std::vector<uint8_t>(in.begin() + static_cast<long>(at),
                                              in.begin() + static_cast<long>(at + n))),
        out;
    CodecFrame::Settings settings;
    settings.output_budget = kMaxInt32;
    lh5::BitTail tail;
    int32_t sum = 0;
    RunInFrame(settings, out, source, static_cast<int32_t>(n), pmCompress, false, sum,
               [&](CodecFrame& frame) {
                 tail = lh5::CompressFastPiece(frame, variant, in.data() + at - history,
                                               static_cast<int>(history));
               });
    joiner.Append(out.Data().data(), out.Data().size(), tail);
  }
  joiner.Finish();

  FUZZ_ASSERT_SAME_BYTES(lh5_reference::Expand(joined.Data(), in.size(), variant), in,
                         "pieces: the plain expander reads another input");
  TMemoryStream stream(joined.Data()), back;
  int32_t sum = 0;
  RunInFrame(
      {0, {}, true}, back, stream, static_cast<int32_t>(joined.Data().size()), pmExpand, false, sum,
      [&](CodecFrame& frame) { expanders[data[2] % 3](frame, static_cast<int32_t>(in.size())); });
  FUZZ_ASSERT_SAME_BYTES(back.Data(), in, "pieces: our expander reads another input");
  return 0;
}
