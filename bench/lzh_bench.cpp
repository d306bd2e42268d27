// LZH in both directions over the corpus, beside gzip -6 and gzip -d (which
// frame_bench.cpp registers for the same run).
#include "bench/bench_support.h"

namespace {

const int registered = [] {
  RegisterCodecBenchmarks(2, "LZH");
  return 0;
}();

}  // namespace
