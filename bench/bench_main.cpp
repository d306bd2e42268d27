// The benchmark program: runs every registered benchmark, then prints the
// figures the speed and size goals are stated in, each beside its reference
// from the same run and with the ratio the goal is about, and the peak
// working storage of each coder.
//
// Peak working storage is measured, not added up: operator new and delete
// are counted here, and each coder runs once on the corpus's first file
// from a read-only view to a sink, so that what is live at its peak is the
// frame's two buffers and the codec's own tables.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>

#include "bench/bench_support.h"
#include "compress/codec_frame.h"
#include "compress/stream.h"
#include "compress/tcompress.h"

namespace {

// Live and peak heap bytes; each block carries its size in front of it.
size_t g_live = 0, g_peak = 0;
constexpr size_t kHeader = alignof(std::max_align_t);

void* Allocate(size_t n) {
  auto* p = static_cast<unsigned char*>(std::malloc(n + kHeader));
  if (p == nullptr) throw std::bad_alloc();
  *reinterpret_cast<size_t*>(p) = n;
  g_live += n;
  if (g_live > g_peak) g_peak = g_live;
  return p + kHeader;
}
void Release(void* q) {
  if (q == nullptr) return;
  auto* p = static_cast<unsigned char*>(q) - kHeader;
  g_live -= *reinterpret_cast<size_t*>(p);
  std::free(p);
}

}  // namespace

void* operator new(size_t n) {
  return Allocate(n);
}
void* operator new[](size_t n) {
  return Allocate(n);
}
void operator delete(void* p) noexcept {
  Release(p);
}
void operator delete[](void* p) noexcept {
  Release(p);
}
void operator delete(void* p, size_t) noexcept {
  Release(p);
}
void operator delete[](void* p, size_t) noexcept {
  Release(p);
}

namespace {

// The peak of the heap above what was live before, over one run of a coder.
size_t PeakOf(uint8_t codec, TCompressionLevel level, TCProcessMode mode,
              const std::vector<uint8_t>& data) {
  TCompress comp;
  comp.CompressionLevel = level;
  const auto size = static_cast<int32_t>(data.size());
  std::vector<uint8_t> packed;
  if (mode == pmExpand) {
    TReadOnlyMemoryStream src(data.data(), size);
    TMemoryStream dst;
    int32_t sum = 0;
    RunCodec(comp, dst, src, kMaxInt32, 0, codec, sum, pmCompress, false);
    packed = dst.Data();
  }
  const std::vector<uint8_t>& in = mode == pmExpand ? packed : data;
  TReadOnlyMemoryStream src(in.data(), static_cast<int64_t>(in.size()));
  TNullStream sink;
  const size_t before = g_live;
  g_peak = g_live;
  int32_t sum = 0;
  RunCodec(comp, sink, src, mode == pmExpand ? static_cast<int32_t>(in.size()) : kMaxInt32, size,
           codec, sum, mode, false);
  return g_peak - before;
}

void PrintPeakStorage() {
  const auto& corpus = Corpus();
  if (corpus.empty()) return;
  const auto& data = corpus.front().data;
  std::printf(
      "\nPeak working storage (heap bytes live at the peak of one run, frame buffers included):\n");
  std::printf("  %-10s %-8s %12s %12s\n", "method", "level", "compress", "expand");
  for (uint8_t codec : {uint8_t{2}, uint8_t{4}})
    for (TCompressionLevel level : {clExact, clFast})
      std::printf("  %-10s %-8s %12zu %12zu\n", codec == 2 ? "LZH" : "LH5",
                  level == clExact ? "exact" : "fast", PeakOf(codec, level, pmCompress, data),
                  PeakOf(codec, level, pmExpand, data));
}

struct Figure {
  double mb_per_s = 0;  // decimal MB of uncompressed data per second
  double ratio = 0;     // stream size over input size, for compression
};

// Keeps the figure of every benchmark (the median when there are
// repetitions) while the console shows them as usual.
class GoalReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      const auto bps = run.counters.find("bytes_per_second");
      if (bps == run.counters.end()) continue;
      Figure& f = figures_[run.run_name.function_name];
      f.mb_per_s = bps->second.value / 1e6;
      const auto ratio = run.counters.find("ratio");
      if (ratio != run.counters.end()) f.ratio = ratio->second.value;
    }
  }

  void PrintGoals() const {
    struct Goal {
      const char* what;
      std::string ours, reference;
      double speed_goal;
      bool size_goal;  // also: ours' stream no larger than max_size times the reference's
      double max_size;
    };
    const Goal goals[] = {
        {"LH5 expansion, in-process, vs libdeflate's deflate expansion", "LH5/expand",
         "libdeflate/expand", 0.6, false, 0},
        {"LH5 expansion: tcompress t vs libdeflate-gzip -d, processes", "tcompress-lh5/t",
         "libdeflate-gzip-d/expand", 0.5, false, 0},
        {"LZH expansion, in-process, vs gzip -d", "LZH/expand", "gzip-d/expand", 0.5, false, 0},
        {"LZH expansion: tcompress t vs gzip -d, processes", "tcompress-lzh/t", "gzip-d/expand",
         0.5, false, 0},
        {"LH5 exact compression, in-process, vs gzip -6", "LH5/compress", "gzip-6/compress", 0.95,
         false, 0},
        {"LH5 exact compression, in-process, vs zlib -6 in-process", "LH5/compress",
         "zlib-6/compress", 0.95, false, 0},
        {"LH5 exact compression: tcompress a vs gzip -6, processes", "tcompress-lh5/a",
         "gzip-6/compress", 0.95, false, 0},
        {"LH5 fast compression vs gzip -6 (size vs the exact LH5 stream)", "LH5-fast/compress",
         "gzip-6/compress", 1.0, true, 1.02},
        {"LH5 fast: tcompress a --fast vs gzip -6, processes", "tcompress-lh5-fast/a",
         "gzip-6/compress", 1.0, false, 0},
        {"LZH fast compression vs the exact LZH (size vs the exact stream)", "LZH-fast/compress",
         "LZH/compress", 3.0, true, 1.0},
        {"LZH fast: tcompress a --fast vs tcompress a, processes", "tcompress-lzh-fast/a",
         "tcompress-lzh/a", 3.0, false, 0},
    };
    std::printf("\nGoals (MB/s of uncompressed data; ratio = ours / reference):\n");
    for (const Goal& g : goals) {
      std::printf("\n%s: goal ratio >= %.2f%s\n", g.what, g.speed_goal,
                  g.size_goal
                      ? (", size <= " + std::to_string(g.max_size).substr(0, 4) + "x exact").c_str()
                      : "");
      std::printf("  %-24s %10s %10s %7s %5s", "file", "ours", "reference", "ratio", "met");
      if (g.size_goal) std::printf(" %9s %9s %7s %5s", "size", "exact", "ratio", "met");
      std::printf("\n");
      for (const auto& [name, fig] : figures_) {
        if (name.rfind(g.ours + "/", 0) != 0) continue;
        const std::string file = name.substr(g.ours.size() + 1);
        const auto ref = figures_.find(g.reference + "/" + file);
        if (ref == figures_.end() || ref->second.mb_per_s <= 0) continue;
        const double ratio = fig.mb_per_s / ref->second.mb_per_s;
        std::printf("  %-24s %10.1f %10.1f %7.2f %5s", file.c_str(), fig.mb_per_s,
                    ref->second.mb_per_s, ratio, ratio >= g.speed_goal ? "yes" : "NO");
        if (g.size_goal) {
          // The exact stream of the same method: the label without "-fast".
          const std::string exact = g.ours.substr(0, g.ours.find("-fast")) + "/compress/" + file;
          const auto e = figures_.find(exact);
          if (e != figures_.end() && e->second.ratio > 0) {
            const double size = fig.ratio / e->second.ratio;
            std::printf(" %9.4f %9.4f %7.4f %5s", fig.ratio, e->second.ratio, size,
                        size <= g.max_size ? "yes" : "NO");
          }
        }
        std::printf("\n");
      }
    }
  }

 private:
  std::map<std::string, Figure> figures_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  GoalReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintGoals();
  PrintPeakStorage();
  RemoveBenchTemp();
  benchmark::Shutdown();
  return 0;
}
