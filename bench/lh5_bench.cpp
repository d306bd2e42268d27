// LH5 in both directions over the corpus, exact and fast, in-process and as
// the archiver's processes; lh6 and lh7 expansion in-process (their streams
// from the fast compressor); the references (frame_bench.cpp) run in the
// same binary.
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "compress/codec_frame.h"
#include "compress/codecs.h"
#include "compress/stream.h"

namespace {

using Compressor = void (*)(CodecFrame&);
using Expander = void (*)(CodecFrame&, int32_t);

// "<label>/expand/<file>": expander over each corpus file's stream from
// compress, through the frame as an archive member's data is run.
void RegisterVariantExpansion(const std::string& label, Compressor compress, Expander expand) {
  for (const CorpusFile& file : Corpus()) {
    const CorpusFile* f = &file;
    benchmark::RegisterBenchmark(
        (label + "/expand/" + f->name).c_str(),
        [f, compress, expand](benchmark::State& state) {
          const auto size = static_cast<int32_t>(f->data.size());
          TReadOnlyMemoryStream src(f->data.data(), size);
          TMemoryStream packed;
          int32_t sum = 0;
          // The bound above the input's size, so that every file has a stream.
          CodecFrame::Settings compressing;
          compressing.output_budget = kMaxInt32;
          RunInFrame(compressing, packed, src, size, pmCompress, false, sum, compress);
          CodecFrame::Settings expanding;
          expanding.zero_fill_after_end = true;
          const auto packed_size = static_cast<int32_t>(packed.Size());
          TimeExpansion(state, *f, packed, sum, [&](TStream& out, TStream& in) {
            int32_t check = 0;
            RunInFrame(expanding, out, in, packed_size, pmExpand, false, check,
                       [&](CodecFrame& frame) { expand(frame, size); });
            return check;
          });
        })
        ->Unit(benchmark::kMillisecond)
        ->MinTime(0.5);
  }
}

const int registered = [] {
  RegisterCodecBenchmarks(4, "LH5");
  RegisterCodecBenchmarks(4, "LH5-fast", clFast, /*compress_only=*/true);
  RegisterVariantExpansion("LH6", CompressLH6Fast, ExpandLH6);
  RegisterVariantExpansion("LH7", CompressLH7Fast, ExpandLH7);
  RegisterArchiverBenchmarks("lh5", false);
  RegisterArchiverBenchmarks("lh5", true);
  return 0;
}();

}  // namespace
