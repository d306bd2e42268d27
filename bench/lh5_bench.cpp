// LH5 in both directions over the corpus, exact and fast, in-process and as
// the archiver's processes; the references (frame_bench.cpp) run in the same
// binary.
#include "bench/bench_support.h"

namespace {

const int registered = [] {
  RegisterCodecBenchmarks(4, "LH5");
  RegisterCodecBenchmarks(4, "LH5-fast", clFast, /*compress_only=*/true);
  RegisterArchiverBenchmarks("lh5", false);
  RegisterArchiverBenchmarks("lh5", true);
  return 0;
}();

}  // namespace
