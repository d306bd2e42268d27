// One harness for every codec benchmark: each codec is an engine run through
// the same loop over the corpus of make_corpus.sh, and gzip is measured in the
// same run for scale. Figures are MB/s of uncompressed data (bytes_per_second).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CorpusFile {
  std::string name;
  std::string path;
  std::vector<uint8_t> data;
};

// The corpus files and corpus.tar (TARN_CORPUS_DIR, else build/corpus/files).
const std::vector<CorpusFile>& Corpus();

// Registers "<label>/compress/<file>" and "<label>/expand/<file>" for a codec
// number run through RunCodec.
void RegisterCodecBenchmarks(uint8_t codec, const std::string& label);
// Registers gzip -6 and gzip -d over each corpus file, timed as whole processes.
void RegisterGzipBenchmarks();
