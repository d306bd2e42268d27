// Helpers shared by the tests: byte strings, temporary directories, the corpus,
// running a codec through the frame in memory, and a test-side bit writer.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "compress/archive_format.h"
#include "compress/events.h"

using Bytes = std::vector<uint8_t>;

Bytes BytesOf(const std::string& s);
Bytes Hex(const std::string& hex);  // "41 94 04" -> {0x41, 0x94, 0x04}
std::string ToHex(const Bytes& b);
Bytes RandomBytes(size_t n, uint32_t seed);
// Text-like data with repeats, for round trips.
Bytes TextLike(size_t n, uint32_t seed);
uint32_t ByteSum(const Bytes& b);

Bytes ReadFileBytes(const std::filesystem::path& p);
// The file's first max_bytes bytes, or all of it when it is shorter.
Bytes ReadFilePrefix(const std::filesystem::path& p, size_t max_bytes);
void WriteFileBytes(const std::filesystem::path& p, const Bytes& b);

// A fresh directory under the system's temporary directory, removed at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

// The corpus files of make_corpus.sh (TARN_CORPUS_DIR, else build/corpus/files
// below TARN_SOURCE_DIR), or empty when the corpus has not been made.
std::vector<std::filesystem::path> CorpusFiles();

// Runs a codec on data in memory. Compression returns the stream (or throws
// EUnableToCompress); expansion returns the output.
struct CodecResult {
  Bytes out;
  int32_t checksum = 0;
  int32_t written = 0;
};
CodecResult Compress(uint8_t codec, const Bytes& in, int32_t key = 0);
CodecResult Expand(uint8_t codec, const Bytes& in, int32_t expanded_size, int32_t key = 0,
                   bool key_mixed = false, TShowProgressEvent progress = {});

// Writes bits most significant first, for hand-built streams.
class BitWriter {
 public:
  void Put(uint32_t value, int nbits);  // the low nbits of value
  Bytes Finish();                       // pads with zero bits to a byte

 private:
  Bytes bytes_;
  uint32_t acc_ = 0;
  int count_ = 0;
};

// Builds an archive in memory: header, then records with their data as given.
struct RawFile {
  std::string name;
  TArchiveFileRecord record;  // NameLength is taken from name
  Bytes data;
};
Bytes BuildArchive(const std::string& method_id, int32_t total_size,
                   const std::vector<RawFile>& files, uint8_t archive_type = caMulti);
