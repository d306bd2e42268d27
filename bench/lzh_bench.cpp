// LZH in both directions over the corpus, exact and fast, in-process and as
// the archiver's processes; the references (frame_bench.cpp) run in the same
// binary.
#include "bench/bench_support.h"

namespace {

const int registered = [] {
  RegisterCodecBenchmarks(2, "LZH");
  RegisterCodecBenchmarks(2, "LZH-fast", clFast, /*compress_only=*/true);
  RegisterArchiverBenchmarks("lzh", false);
  RegisterArchiverBenchmarks("lzh", true);
  return 0;
}();

}  // namespace
