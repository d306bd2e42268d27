/*
 * Gives the tests repeatable input bytes, scratch files and in-memory ways into the codecs and the
 * archive format. The data generators depend only on length and seed, so a failing case can be run
 * again on the same bytes. Compress and Expand each build a new TCompress and pass memory streams
 * through RunCodec, so no such object is carried from one call to the next. BitWriter gathers bits
 * over several Put calls until Finish hands over the bytes, while BuildArchive joins encoded parts
 * without compressing anything.
 */
#include "tests/support/test_support.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>

#include "compress/codec_frame.h"
#include "compress/stream.h"
#include "compress/tcompress.h"

namespace fs = std::filesystem;

Bytes BytesOf(const std::string& s) {
  return Bytes(s.begin(), s.end());
}

// Characters that are not hex digits are skipped and do not end a pair, so "41 9 4" gives 0x41,
// 0x94. A single digit left over at the end adds no byte.
Bytes Hex(const std::string& hex) {
  Bytes out;
  // The high digit of the current pair, or -1 while none is waiting.
  int nib = -1;
  for (char c : hex) {
    int v;
    if (c >= '0' && c <= '9')
      v = c - '0';
    else if (c >= 'a' && c <= 'f')
      v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      v = c - 'A' + 10;
    else
      continue;
    if (nib < 0)
      nib = v;
    else {
      out.push_back(static_cast<uint8_t>(nib * 16 + v));
      nib = -1;
    }
  }
  return out;
}

std::string ToHex(const Bytes& b) {
  static const char* d = "0123456789ABCDEF";
  std::string s;
  for (size_t i = 0; i < b.size(); ++i) {
    if (i) s += ' ';
    s += d[b[i] >> 4];
    s += d[b[i] & 15];
  }
  return s;
}

// The standard fixes the mt19937 sequence, so a seed gives the same bytes on every platform.
Bytes RandomBytes(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes b(n);
  for (auto& x : b) x = static_cast<uint8_t>(rng());
  return b;
}

Bytes TextLike(size_t n, uint32_t seed) {
  static const char* words[] = {"the ", "archive ", "setup ",    "program ", "file ", "of ",
                                "and ", "data ",    "window ",   "expand ",  "\r\n",  "compress ",
                                "a ",   "to ",      "Tarnlink ", "ftp "};
  std::mt19937 rng(seed);
  Bytes b;
  b.reserve(n);
  while (b.size() < n) {
    const char* w = words[rng() % 16];
    // The size test in here cuts the last word short, so the result has exactly n bytes.
    for (const char* p = w; *p && b.size() < n; ++p) b.push_back(static_cast<uint8_t>(*p));
  }
  return b;
}

uint32_t ByteSum(const Bytes& b) {
  uint32_t s = 0;
  for (uint8_t x : b) s += x;
  return s;
}

Bytes ReadFileBytes(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  if (!f) throw std::runtime_error("cannot read " + p.string());
  return Bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

Bytes ReadFilePrefix(const fs::path& p, size_t max_bytes) {
  Bytes b = ReadFileBytes(p);
  if (b.size() > max_bytes) b.resize(max_bytes);
  return b;
}

void WriteFileBytes(const fs::path& p, const Bytes& b) {
  std::ofstream f(p, std::ios::binary);
  f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  // A failed open also leaves the stream in a failed state, so this one test covers opening and
  // writing.
  if (!f) throw std::runtime_error("cannot write " + p.string());
}

TempDir::TempDir() {
  static int counter = 0;
  std::random_device rd;
  for (;;) {
    path_ = fs::temp_directory_path() /
            ("tarn-test-" + std::to_string(rd()) + "-" + std::to_string(++counter));
    // False means the directory already exists; another name is tried, so a test never adopts a
    // directory it did not make.
    if (fs::create_directory(path_)) break;
  }
}

TempDir::~TempDir() {
  // With an error code the filesystem calls report failure through it instead of throwing out of
  // the destructor.
  std::error_code ec;
  // Read-only files made by a test must not stop the clean-up.
  for (auto it = fs::recursive_directory_iterator(path_, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

std::vector<fs::path> CorpusFiles() {
  std::vector<fs::path> files;
  const char* corpus = std::getenv("TARN_CORPUS_DIR");
  const char* source = std::getenv("TARN_SOURCE_DIR");
  if (!corpus && !source) return files;
  const fs::path dir = corpus ? fs::path(corpus) : fs::path(source) / "build" / "corpus" / "files";
  std::error_code ec;
  // With ec passed, a missing directory gives an empty range, not an exception.
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.is_regular_file()) files.push_back(e.path());
  // Directory order is unspecified; sorting makes it repeatable.
  std::sort(files.begin(), files.end());
  return files;
}

CodecResult Compress(uint8_t codec, const Bytes& in, int32_t key) {
  TCompress comp;
  comp.Key = key;
  TMemoryStream src(in), dst;
  CodecResult r;
  r.written = RunCodec(comp, dst, src, static_cast<int32_t>(in.size()),
                       static_cast<int32_t>(in.size()), codec, r.checksum, pmCompress, false);
  r.out = dst.Data();
  return r;
}

CodecResult Expand(uint8_t codec, const Bytes& in, int32_t expanded_size, int32_t key,
                   bool key_mixed, TShowProgressEvent progress) {
  TCompress comp;
  comp.Key = key;
  comp.OnShowProgress = std::move(progress);
  TMemoryStream src(in), dst;
  CodecResult r;
  r.written = RunCodec(comp, dst, src, static_cast<int32_t>(in.size()), expanded_size, codec,
                       r.checksum, pmExpand, key_mixed);
  r.out = dst.Data();
  return r;
}

void BitWriter::Put(uint32_t value, int nbits) {
  for (int i = nbits - 1; i >= 0; --i) {
    // Put(5, 3) shifts in 1, 0, 1 and leaves acc_ at 5 and count_ at 3; the next call continues
    // the same byte.
    acc_ = (acc_ << 1) | ((value >> i) & 1);
    if (++count_ == 8) {
      bytes_.push_back(static_cast<uint8_t>(acc_));
      acc_ = 0;
      count_ = 0;
    }
  }
}

Bytes BitWriter::Finish() {
  // Moves the waiting bits to the top of the byte: after Put(5, 3) alone, 5 << 5 gives 0xA0.
  if (count_ > 0) bytes_.push_back(static_cast<uint8_t>(acc_ << (8 - count_)));
  acc_ = 0;
  count_ = 0;
  Bytes out;
  out.swap(bytes_);
  return out;
}

Bytes BuildArchive(const std::string& method_id, int32_t total_size,
                   const std::vector<RawFile>& files, uint8_t archive_type) {
  TCompress comp;
  TArchiveHeader h;
  comp.InitArchiveHeader(h, method_id, archive_type, total_size);
  Bytes out;
  const auto hb = EncodeHeader(h);
  out.insert(out.end(), hb.begin(), hb.end());
  for (const RawFile& f : files) {
    // Only NameLength is replaced, in a copy; the other fields and total_size go in as the caller
    // gave them, even if they disagree with the data.
    TArchiveFileRecord r = f.record;
    r.NameLength = static_cast<int16_t>(f.name.size());
    const auto rb = EncodeRecord(r);
    out.insert(out.end(), rb.begin(), rb.end());
    out.insert(out.end(), f.name.begin(), f.name.end());
    out.insert(out.end(), f.data.begin(), f.data.end());
  }
  return out;
}
