// One harness for every codec benchmark: each codec is an engine run through
// the same loop over the corpus of make_corpus.sh, and the references
// (libdeflate in-process; gzip and libdeflate-gzip as whole processes) are
// measured in the same run, beside the archiver itself as a whole process.
// Figures are MB/s of uncompressed data (bytes_per_second); compression also
// reports the stream's size over the input's (ratio).
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "compress/stream.h"
#include "compress/tcompress.h"

struct CorpusFile {
  std::string name;
  std::string path;
  std::vector<uint8_t> data;
};

// The corpus files and corpus.tar (TARN_CORPUS_DIR, else build/corpus/files).
const std::vector<CorpusFile>& Corpus();

// Registers "<label>/compress/<file>" and, unless compress_only,
// "<label>/expand/<file>" for a codec number run through RunCodec.
void RegisterCodecBenchmarks(uint8_t codec, const std::string& label,
                             TCompressionLevel level = clExact, bool compress_only = false);
// The timed loop of an expansion benchmark: expand(out, in) over the stream
// packed (made once from f), each run's sum checked against sum.
template <class Expand>
void TimeExpansion(benchmark::State& state, const CorpusFile& f, const TMemoryStream& packed,
                   int32_t sum, Expand expand) {
  TMemoryStream out;
  out.Data().reserve(f.data.size() + 256);
  for (auto _ : state) {
    TReadOnlyMemoryStream in(packed.Data().data(), static_cast<int64_t>(packed.Data().size()));
    out.Clear();
    if (expand(out, in) != sum) state.SkipWithError("checksum mismatch");
    benchmark::DoNotOptimize(out.Data().data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.data.size()));
}

// Registers the references over each corpus file: "libdeflate-6/compress"
// and "libdeflate/expand" in-process; "gzip-6/compress", "gzip-d/expand",
// "libdeflate-gzip-6/compress" and "libdeflate-gzip-d/expand" as processes.
void RegisterReferenceBenchmarks();
// Registers "tcompress-<method>[-fast]/a", ".../t" and ".../x" over each
// corpus file: the archiver creating, testing and extracting an archive of
// that one file, as whole processes.
void RegisterArchiverBenchmarks(const std::string& method, bool fast);
// Removes the files the process benchmarks made.
void RemoveBenchTemp();
