// LH5 in both directions over the corpus; gzip -6 and gzip -d, registered with
// the frame's benchmarks, run in the same binary for scale.
#include "bench/bench_support.h"

namespace {

const int registered = [] {
  RegisterCodecBenchmarks(4, "LH5");
  return 0;
}();

}  // namespace
