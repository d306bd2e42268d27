/*
 * Registers benchmark cases over an in-memory corpus: codecs run through RunCodec, libdeflate and
 * zlib called in-process, and gzip, libdeflate-gzip and the archiver run as shell commands.
 * Registration only stores lambdas; the benchmark library calls them later, so they capture
 * strings and pointers by value, and the pointers lead into the vector that Corpus keeps for the
 * whole process. Each case prepares its input and buffers before its loop, where nothing is timed.
 * Files made by the process cases share one temporary directory, so RemoveBenchTemp belongs after
 * the last case has run.
 */
#include "bench/bench_support.h"

#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "compress/codec_frame.h"
#include "compress/engine_errors.h"
#include "compress/stream.h"
#include "compress/tcompress.h"

namespace fs = std::filesystem;

// Loaded on the first call and kept from then on. That call can come during static initialization,
// since the bench programs register their cases from global initializers; a function-local static
// is ready whenever it is asked for.
const std::vector<CorpusFile>& Corpus() {
  static const std::vector<CorpusFile> files = [] {
    std::vector<CorpusFile> out;
    const char* env = std::getenv("TARN_CORPUS_DIR");
    fs::path dir = env ? fs::path(env) : fs::path("build/corpus/files");
    std::vector<fs::path> paths;
    std::error_code ec;
    // With an error_code, a directory that cannot be opened gives an empty range instead of an
    // exception, so a missing corpus means no cases for its files.
    for (const auto& e : fs::directory_iterator(dir, ec))
      if (e.is_regular_file()) paths.push_back(e.path());
    // Directory order is unspecified; sorting keeps the order of the cases the same from run to
    // run.
    std::sort(paths.begin(), paths.end());
    // The tar is looked for beside the directory, not in it: build/corpus/files leads to
    // build/corpus/corpus.tar. Added after the sort, it always comes last.
    if (fs::exists(dir.parent_path() / "corpus.tar"))
      paths.push_back(dir.parent_path() / "corpus.tar");
    for (const auto& p : paths) {
      std::ifstream f(p, std::ios::binary);
      out.push_back({p.filename().string(), p.string(),
                     std::vector<uint8_t>((std::istreambuf_iterator<char>(f)),
                                          std::istreambuf_iterator<char>())});
    }
    return out;
  }();
  return files;
}

void RegisterCodecBenchmarks(uint8_t codec, const std::string& label, TCompressionLevel level,
                             bool compress_only) {
  for (const CorpusFile& file : Corpus()) {
    // Points into the static vector, which no longer changes once built, so the pointer still
    // holds when the lambda runs.
    const CorpusFile* f = &file;
    const auto size = static_cast<int32_t>(f->data.size());
    // Streams made once and read in place, so that neither page faults of
    // fresh memory nor copies of the input are measured.
    benchmark::RegisterBenchmark(
        (label + "/compress/" + f->name).c_str(),
        [f, codec, level, size](benchmark::State& state) {
          TCompress comp;
          comp.CompressionLevel = level;
          TMemoryStream dst;
          dst.Data().reserve(f->data.size());
          for (auto _ : state) {
            // A new stream object per iteration starts reading at the first byte again, while the
            // data itself stays where it is.
            TReadOnlyMemoryStream src(f->data.data(), size);
            dst.Clear();
            int32_t sum = 0;
            // Caught inside the loop, so an input that does not shrink still has its attempts
            // timed and is labelled, not reported as an error.
            try {
              // The size goes in twice because no packed size exists yet; the expansion below
              // passes the packed size and then the original one.
              RunCodec(comp, dst, src, size, size, codec, sum, pmCompress, false);
            } catch (const EUnableToCompress&) {
              state.SetLabel("does not shrink");
            }
            benchmark::DoNotOptimize(dst.Data().data());
          }
          // Comes from the output of the last iteration: 1000 bytes packed into 400 give 0.4. An
          // empty input gives 0 instead of a division by zero.
          state.counters["ratio"] =
              f->data.empty() ? 0.0 : static_cast<double>(dst.Size()) / f->data.size();
          state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f->data.size()));
        })
        ->Unit(benchmark::kMillisecond)
        ->MinTime(0.5);
    if (compress_only) continue;

    benchmark::RegisterBenchmark(
        (label + "/expand/" + f->name).c_str(),
        [f, codec, size](benchmark::State& state) {
          TCompress comp;
          TReadOnlyMemoryStream src(f->data.data(), size);
          TMemoryStream packed;
          int32_t sum = 0;
          // The stream is made once, outside the timing, and at the default level of TCompress, as
          // level is not used here. The sum it yields is what TimeExpansion compares with the
          // result of each run.
          try {
            RunCodec(comp, packed, src, size, size, codec, sum, pmCompress, false);
          } catch (const EUnableToCompress&) {
            // Unlike the compression case, this one cannot go on: without a complete stream there
            // is nothing to time.
            state.SkipWithError("does not shrink: nothing to expand");
            return;
          }
          const auto packed_size = static_cast<int32_t>(packed.Size());
          TimeExpansion(state, *f, packed, sum, [&](TStream& out, TStream& in) {
            int32_t check = 0;
            RunCodec(comp, out, in, packed_size, size, codec, check, pmExpand, false);
            return check;
          });
        })
        ->Unit(benchmark::kMillisecond)
        ->MinTime(0.5);
  }
}

namespace {

// Returns the wall time in seconds, the start of the shell included, or -1 when the command's
// status is not zero. The clock is monotonic, so a measured time cannot be negative and be taken
// for a failure.
double TimeCommand(const std::string& cmd) {
  const auto t0 = std::chrono::steady_clock::now();
  if (std::system(cmd.c_str()) != 0) return -1;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Within single quotes the shell neither splits a path at spaces nor expands characters such as $
// and *.
std::string Quoted(const std::string& s) {
  return "'" + s + "'";
}

// A whole process run three times per repetition; its wall time is the figure.
void RegisterProcess(const std::string& name, const CorpusFile* f,
                     std::function<std::string()> prepare,
                     std::function<std::string(const std::string&)> command) {
  benchmark::RegisterBenchmark(
      name.c_str(),
      [f, prepare, command](benchmark::State& state) {
        // Runs before the loop and so stays out of the figure. A null prepare is allowed and hands
        // command an empty string; an empty string from a prepare that was given means that it
        // failed.
        const std::string prepared = prepare ? prepare() : std::string();
        if (prepare && prepared.empty()) {
          state.SkipWithError("preparation failed");
          return;
        }
        const std::string cmd = command(prepared);
        for (auto _ : state) {
          const double t = TimeCommand(cmd);
          if (t < 0) {
            state.SkipWithError(("failed: " + cmd).c_str());
            return;
          }
          // Under UseManualTime the library counts only what is set here, in seconds, so every
          // completed iteration has to set it.
          state.SetIterationTime(t);
        }
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f->data.size()));
      })
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(3);
}

// The process id keeps runs at the same time apart. The directory is created on the first call,
// which already happens while cases are registered, and later calls return the same path without
// creating it again, even after RemoveBenchTemp.
fs::path BenchTemp() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("tarn-bench-" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

// Makes a file with a command once; returns its path, or "" when it failed.
std::string Made(const std::string& path, const std::string& cmd) {
  // An existing file skips the command, so repetitions of a case, and different cases that use the
  // same path, pay for it once.
  if (!fs::exists(path) && std::system(cmd.c_str()) != 0) return "";
  return path;
}

}  // namespace

void RegisterReferenceBenchmarks() {
  for (const CorpusFile& file : Corpus()) {
    const CorpusFile* f = &file;
    benchmark::RegisterBenchmark(
        ("libdeflate-6/compress/" + f->name).c_str(),
        [f](benchmark::State& state) {
          libdeflate_compressor* c = libdeflate_alloc_compressor(6);
          // The bound covers the worst case for any input of this size, so the calls in the loop
          // cannot run out of room.
          std::vector<uint8_t> out(libdeflate_deflate_compress_bound(c, f->data.size()));
          size_t n = 0;
          for (auto _ : state) {
            n = libdeflate_deflate_compress(c, f->data.data(), f->data.size(), out.data(),
                                            out.size());
            benchmark::DoNotOptimize(out.data());
          }
          libdeflate_free_compressor(c);
          state.counters["ratio"] = f->data.empty() ? 0.0 : static_cast<double>(n) / f->data.size();
          state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f->data.size()));
        })
        ->Unit(benchmark::kMillisecond)
        ->MinTime(0.5);
    benchmark::RegisterBenchmark(
        ("libdeflate/expand/" + f->name).c_str(),
        [f](benchmark::State& state) {
          libdeflate_compressor* c = libdeflate_alloc_compressor(6);
          std::vector<uint8_t> packed(libdeflate_deflate_compress_bound(c, f->data.size()));
          // The compression runs first, as the argument, into the buffer of worst-case size;
          // resize then cuts it to the bytes written, because the loop passes packed.size() as the
          // length of the stream.
          packed.resize(libdeflate_deflate_compress(c, f->data.data(), f->data.size(),
                                                    packed.data(), packed.size()));
          libdeflate_free_compressor(c);
          libdeflate_decompressor* d = libdeflate_alloc_decompressor();
          std::vector<uint8_t> out(f->data.size());
          for (auto _ : state) {
            size_t got = 0;
            // Given a place for the count, libdeflate accepts output shorter than the buffer as
            // success, so the count has to be compared as well.
            if (libdeflate_deflate_decompress(d, packed.data(), packed.size(), out.data(),
                                              out.size(), &got) != LIBDEFLATE_SUCCESS ||
                got != f->data.size())
              state.SkipWithError("libdeflate failed");
            benchmark::DoNotOptimize(out.data());
          }
          libdeflate_free_decompressor(d);
          state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f->data.size()));
        })
        ->Unit(benchmark::kMillisecond)
        ->MinTime(0.5);
    // compress2 writes the zlib format, so its time and ratio include a small header and an
    // Adler-32 checksum that the raw deflate of the libdeflate cases lacks.
    benchmark::RegisterBenchmark(
        ("zlib-6/compress/" + f->name).c_str(),
        [f](benchmark::State& state) {
          std::vector<uint8_t> out(compressBound(static_cast<uLong>(f->data.size())));
          uLongf n = 0;
          for (auto _ : state) {
            // n is the room available on entry and the size written on return. Without this reset
            // the second iteration would be offered only as much room as the first one used.
            n = static_cast<uLongf>(out.size());
            if (compress2(out.data(), &n, f->data.data(), static_cast<uLong>(f->data.size()), 6) !=
                Z_OK)
              state.SkipWithError("zlib failed");
            benchmark::DoNotOptimize(out.data());
          }
          state.counters["ratio"] = f->data.empty() ? 0.0 : static_cast<double>(n) / f->data.size();
          state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f->data.size()));
        })
        ->Unit(benchmark::kMillisecond)
        ->MinTime(0.5);

    for (const std::string tool : {"gzip", "libdeflate-gzip"}) {
      // The tool is part of the name, so the two tools do not pick up each other's file: a.txt
      // gives a.txt.gzip.gz and a.txt.libdeflate-gzip.gz.
      const std::string gz = (BenchTemp() / (f->name + "." + tool + ".gz")).string();
      RegisterProcess(tool + "-6/compress/" + f->name, f, nullptr, [tool, f](const std::string&) {
        // Sending the output to /dev/null keeps disk writes out of the time.
        return tool + " -6 -n -c " + Quoted(f->path) + " >/dev/null";
      });
      RegisterProcess(
          tool + "-d/expand/" + f->name, f,
          [tool, f, gz] {
            return Made(gz, tool + " -6 -n -c " + Quoted(f->path) + " >" + Quoted(gz));
          },
          [tool](const std::string& packed) {
            return tool + " -d -c " + Quoted(packed) + " >/dev/null";
          });
    }
  }
}

void RegisterArchiverBenchmarks(const std::string& method, bool fast) {
  const std::string label = "tcompress-" + method + (fast ? "-fast" : "");
  const std::string tc = Quoted(TARN_TCOMPRESS);
  for (const CorpusFile& file : Corpus()) {
    const CorpusFile* f = &file;
    const fs::path p(f->path);
    const std::string arc = (BenchTemp() / (f->name + "." + label + ".arc")).string();
    const std::string create = tc + " a -q -m " + method + (fast ? " --fast" : "") + " -C " +
                               Quoted(p.parent_path().string()) + " " + Quoted(arc) + " " +
                               Quoted(f->name);
    // The three cases share one archive path. Cases t and x use what a left there, or create it
    // themselves when a was filtered out.
    const auto made = [arc, create] { return Made(arc, create); };
    // After its first run, a replaces the archive's one member: the same
    // work as creating it, but for reading one record's header.
    RegisterProcess(label + "/a/" + f->name, f, nullptr,
                    [create](const std::string&) { return create; });
    RegisterProcess(label + "/t/" + f->name, f, made, [tc](const std::string& a) {
      return tc + " t -q " + Quoted(a) + " >/dev/null";
    });
    // One directory serves every corpus file under this label and all iterations, so runs after
    // the first extract to a path already used.
    const std::string out_dir = (BenchTemp() / (label + "-x")).string();
    RegisterProcess(label + "/x/" + f->name, f, made, [tc, out_dir](const std::string& a) {
      return tc + " x -q -f -C " + Quoted(out_dir) + " " + Quoted(a) + " >/dev/null";
    });
  }
}

void RemoveBenchTemp() {
  // A failed removal is ignored, as the results are already complete by then.
  std::error_code ec;
  fs::remove_all(BenchTemp(), ec);
}
