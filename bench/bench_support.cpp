#include "bench/bench_support.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "compress/codec_frame.h"
#include "compress/exceptions.h"
#include "compress/stream.h"
#include "compress/tcompress.h"

namespace fs = std::filesystem;

const std::vector<CorpusFile>& Corpus() {
  static const std::vector<CorpusFile> files = [] {
    std::vector<CorpusFile> out;
    const char* env = std::getenv("TARN_CORPUS_DIR");
    fs::path dir = env ? fs::path(env) : fs::path("build/corpus/files");
    std::vector<fs::path> paths;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
      if (e.is_regular_file()) paths.push_back(e.path());
    std::sort(paths.begin(), paths.end());
    if (fs::exists(dir.parent_path() / "corpus.tar")) paths.push_back(dir.parent_path() / "corpus.tar");
    for (const auto& p : paths) {
      std::ifstream f(p, std::ios::binary);
      out.push_back({p.filename().string(), p.string(),
                     std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>())});
    }
    return out;
  }();
  return files;
}

void RegisterCodecBenchmarks(uint8_t codec, const std::string& label) {
  for (const CorpusFile& file : Corpus()) {
    const CorpusFile* f = &file;
    benchmark::RegisterBenchmark((label + "/compress/" + f->name).c_str(), [f, codec](benchmark::State& state) {
      TCompress comp;
      for (auto _ : state) {
        TMemoryStream src(f->data), dst;
        dst.Data().reserve(f->data.size());
        int32_t sum = 0;
        try {
          RunCodec(comp, dst, src, static_cast<int32_t>(f->data.size()), static_cast<int32_t>(f->data.size()),
                   codec, sum, pmCompress, false);
        } catch (const EUnableToCompress&) {
          state.SetLabel("does not shrink");
        }
        benchmark::DoNotOptimize(dst.Data().data());
        state.counters["ratio"] = f->data.empty() ? 0.0 : static_cast<double>(dst.Size()) / f->data.size();
      }
      state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f->data.size()));
    })->Unit(benchmark::kMillisecond)->MinTime(0.5);

    benchmark::RegisterBenchmark((label + "/expand/" + f->name).c_str(), [f, codec](benchmark::State& state) {
      TCompress comp;
      TMemoryStream src(f->data), packed;
      int32_t sum = 0;
      try {
        RunCodec(comp, packed, src, static_cast<int32_t>(f->data.size()), static_cast<int32_t>(f->data.size()),
                 codec, sum, pmCompress, false);
      } catch (const EUnableToCompress&) {
        state.SkipWithError("does not shrink: nothing to expand");
        return;
      }
      for (auto _ : state) {
        TMemoryStream in(packed.Data()), out;
        out.Data().reserve(f->data.size());
        int32_t check = 0;
        RunCodec(comp, out, in, static_cast<int32_t>(packed.Size()), static_cast<int32_t>(f->data.size()), codec,
                 check, pmExpand, false);
        if (check != sum) state.SkipWithError("checksum mismatch");
        benchmark::DoNotOptimize(out.Data().data());
      }
      state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f->data.size()));
    })->Unit(benchmark::kMillisecond)->MinTime(0.5);
  }
}

namespace {
double TimeCommand(const std::string& cmd) {
  const auto t0 = std::chrono::steady_clock::now();
  if (std::system(cmd.c_str()) != 0) return -1;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}
}  // namespace

void RegisterGzipBenchmarks() {
  for (const CorpusFile& file : Corpus()) {
    const CorpusFile* f = &file;
    benchmark::RegisterBenchmark(("gzip-6/compress/" + f->name).c_str(), [f](benchmark::State& state) {
      for (auto _ : state) state.SetIterationTime(TimeCommand("gzip -6 -n -c '" + f->path + "' >/dev/null"));
      state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f->data.size()));
    })->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark(("gzip-d/expand/" + f->name).c_str(), [f](benchmark::State& state) {
      const std::string gz = (fs::temp_directory_path() / ("tarn-bench-" + f->name + ".gz")).string();
      if (std::system(("gzip -6 -n -c '" + f->path + "' >'" + gz + "'").c_str()) != 0) {
        state.SkipWithError("gzip failed");
        return;
      }
      for (auto _ : state) state.SetIterationTime(TimeCommand("gzip -d -c '" + gz + "' >/dev/null"));
      fs::remove(gz);
      state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f->data.size()));
    })->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
  }
}
