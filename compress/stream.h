// Streams: the byte sources and sinks the engine reads archives from and writes
// files to. Read and Write move what they can and return the count; ReadBuffer
// and WriteBuffer insist on the whole count and raise the stream errors.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/os_seam.h"

class TStream {
 public:
  TStream() = default;
  TStream(const TStream&) = delete;
  TStream& operator=(const TStream&) = delete;
  virtual ~TStream() = default;

  // Moves up to count bytes; returns how many. A failing system call raises.
  virtual int64_t Read(void* buffer, int64_t count) = 0;
  virtual int64_t Write(const void* buffer, int64_t count) = 0;
  virtual int64_t Seek(int64_t offset, SeekOrigin origin) = 0;
  virtual int64_t Size();

  int64_t Position() { return Seek(0, SeekOrigin::Current); }
  void SetPosition(int64_t pos) { Seek(pos, SeekOrigin::Begin); }
  // Exactly count bytes or EReadError "Stream read error".
  void ReadBuffer(void* buffer, int64_t count);
  // Exactly count bytes or EWriteError "Stream write error".
  void WriteBuffer(const void* buffer, int64_t count);
  // Copies exactly count bytes from source; a source that ends early raises
  // EReadError, so a cut-short copy never passes as a whole one.
  int64_t CopyFrom(TStream& source, int64_t count);
};

// Copies exactly count bytes from source to out through one buffer, handing
// each block to seen(data, size) on its way (a checksum kept as it passes).
template <class Seen>
void CopyThrough(TStream& out, TStream& source, int64_t count, Seen&& seen) {
  std::vector<uint8_t> buf(64 * 1024);
  for (int64_t left = count; left > 0;) {
    const int64_t n = std::min<int64_t>(left, static_cast<int64_t>(buf.size()));
    source.ReadBuffer(buf.data(), n);
    seen(buf.data(), static_cast<size_t>(n));
    out.WriteBuffer(buf.data(), n);
    left -= n;
  }
}

// A file on disk. Create truncates or makes the file (EFCreateError "Cannot
// create file %s" when it cannot); OpenRead opens an existing one (EFOpenError).
class TFileStream : public TStream {
 public:
  enum class Mode { Create, OpenRead };
  TFileStream(const std::string& path, Mode mode);
  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, SeekOrigin origin) override;
  // Sets the last-write time from a packed MS-DOS local date and time.
  bool SetDosDateTime(int32_t dos) { return file_.SetDosDateTime(dos).ok(); }
  bool Close() { return file_.Close().ok(); }
  const std::string& Path() const { return path_; }

 private:
  os::File file_;
  std::string path_;
};

// A growable stream in memory.
class TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;
  explicit TMemoryStream(std::vector<uint8_t> data) : data_(std::move(data)) {}
  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, SeekOrigin origin) override;
  int64_t Size() override { return static_cast<int64_t>(data_.size()); }
  const std::vector<uint8_t>& Data() const { return data_; }
  std::vector<uint8_t>& Data() { return data_; }
  void Clear() {
    data_.clear();
    pos_ = 0;
  }

 private:
  std::vector<uint8_t> data_;
  int64_t pos_ = 0;
};

// A read-only view of bytes someone else owns (a loaded resource, say).
class TReadOnlyMemoryStream : public TStream {
 public:
  TReadOnlyMemoryStream(const void* data, int64_t size)
      : data_(static_cast<const uint8_t*>(data)), size_(size) {}
  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;  // raises EWriteError
  int64_t Seek(int64_t offset, SeekOrigin origin) override;
  int64_t Size() override { return size_; }

 private:
  const uint8_t* data_;
  int64_t size_;
  int64_t pos_ = 0;
};

// Counts and drops what is written: expanding into nowhere, to test an archive.
class TNullStream : public TStream {
 public:
  int64_t Read(void*, int64_t) override { return 0; }
  int64_t Write(const void*, int64_t count) override;
  int64_t Seek(int64_t offset, SeekOrigin origin) override;
  int64_t Size() override { return size_; }

 private:
  int64_t pos_ = 0;
  int64_t size_ = 0;
};
