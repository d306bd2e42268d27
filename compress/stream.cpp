/*
 * Moves bytes between files, memory and a counting sink behind one interface. The calls that
 * insist on a whole count, and the default Size, are built on the virtual Read, Write and Seek, so
 * a new kind of stream gets them by supplying those three. The memory-like streams keep their own
 * position and share one rule for seeking, which permits a position past the end.
 */
#include "compress/stream.h"

#include <algorithm>
#include <cstring>

#include "compress/engine_errors.h"

// Finds the length by seeking to the end and then back, so the stream must be seekable; Position
// is the same afterwards.
int64_t TStream::Size() {
  const int64_t pos = Seek(0, SeekOrigin::Current);
  const int64_t end = Seek(0, SeekOrigin::End);
  Seek(pos, SeekOrigin::Begin);
  return end;
}

void TStream::ReadBuffer(void* buffer, int64_t count) {
  if (count != 0 && Read(buffer, count) != count) throw EReadError(msg::kStreamRead);
}

void TStream::WriteBuffer(const void* buffer, int64_t count) {
  if (count != 0 && Write(buffer, count) != count) throw EWriteError(msg::kStreamWrite);
}

int64_t TStream::CopyFrom(TStream& source, int64_t count) {
  constexpr int64_t kChunk = 64 * 1024;
  // The buffer is no larger than the copy needs: 100 bytes for a count of 100, 64 KB for anything
  // above that. A count of 0 still gets one byte, and the loop then does not run.
  std::vector<uint8_t> buf(static_cast<size_t>(std::min(std::max<int64_t>(count, 1), kChunk)));
  int64_t left = count;
  while (left > 0) {
    const int64_t n = std::min<int64_t>(left, static_cast<int64_t>(buf.size()));
    source.ReadBuffer(buf.data(), n);
    WriteBuffer(buf.data(), n);
    left -= n;
  }
  return count;
}

TFileStream::TFileStream(const std::string& path, Mode mode) : path_(path) {
  if (mode == Mode::Create) {
    os::Result<os::File> made = os::File::Create(path);
    if (!made) throw EFCreateError(msg::CannotCreateFile(path));
    file_ = std::move(*made);
  } else {
    os::Result<os::File> opened = os::File::OpenRead(path);
    if (!opened) throw EFOpenError(msg::CannotOpenFile(path));
    file_ = std::move(*opened);
  }
}

int64_t TFileStream::Read(void* buffer, int64_t count) {
  const os::Result<int64_t> n = file_.Read(buffer, count);
  if (!n) throw EReadError(msg::kStreamRead);
  return *n;
}

int64_t TFileStream::Write(const void* buffer, int64_t count) {
  // A failed write counts as 0 bytes written, which WriteBuffer turns into EWriteError.
  return file_.Write(buffer, count).value_or(0);
}

int64_t TFileStream::Seek(int64_t offset, SeekOrigin origin) {
  const os::Result<int64_t> r = file_.Seek(offset, origin);
  if (!r) throw EStreamError(msg::kStreamSeek);
  return *r;
}

namespace {
// Clamps at 0 but not at the size: with 10 bytes, End and -15 gives 0, while Begin and 20 gives
// 20.
int64_t NewPosition(int64_t pos, int64_t size, int64_t offset, SeekOrigin origin) {
  switch (origin) {
    case SeekOrigin::Begin:
      return std::max<int64_t>(0, offset);
    case SeekOrigin::Current:
      return std::max<int64_t>(0, pos + offset);
    case SeekOrigin::End:
      return std::max<int64_t>(0, size + offset);
  }
  return pos;
}
}  // namespace

int64_t TMemoryStream::Read(void* buffer, int64_t count) {
  const int64_t size = static_cast<int64_t>(data_.size());
  // A position past the end makes size - pos_ negative; the outer max turns that into a read of 0
  // bytes.
  const int64_t n = std::max<int64_t>(0, std::min(count, size - pos_));
  if (n > 0) std::memcpy(buffer, data_.data() + pos_, static_cast<size_t>(n));
  pos_ += n;
  return n;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count) {
  if (count <= 0) return 0;
  // Growing from a position past the end fills the gap with zeros: 10 bytes, position 15 and a
  // write of 5 give 20 bytes, of which 10 to 14 are zero.
  if (pos_ + count > static_cast<int64_t>(data_.size()))
    data_.resize(static_cast<size_t>(pos_ + count));
  std::memcpy(data_.data() + pos_, buffer, static_cast<size_t>(count));
  pos_ += count;
  return count;
}

int64_t TMemoryStream::Seek(int64_t offset, SeekOrigin origin) {
  pos_ = NewPosition(pos_, static_cast<int64_t>(data_.size()), offset, origin);
  return pos_;
}

int64_t TReadOnlyMemoryStream::Read(void* buffer, int64_t count) {
  const int64_t n = std::max<int64_t>(0, std::min(count, size_ - pos_));
  if (n > 0) std::memcpy(buffer, data_ + pos_, static_cast<size_t>(n));
  pos_ += n;
  return n;
}

int64_t TReadOnlyMemoryStream::Write(const void*, int64_t) {
  throw EWriteError(msg::kReadOnlyStream);
}

int64_t TReadOnlyMemoryStream::Seek(int64_t offset, SeekOrigin origin) {
  pos_ = NewPosition(pos_, size_, offset, origin);
  return pos_;
}

int64_t TNullStream::Write(const void*, int64_t count) {
  if (count <= 0) return 0;
  pos_ += count;
  // The size is the furthest point written, so writing again over an earlier part does not raise
  // it.
  size_ = std::max(size_, pos_);
  return count;
}

int64_t TNullStream::Seek(int64_t offset, SeekOrigin origin) {
  pos_ = NewPosition(pos_, size_, offset, origin);
  return pos_;
}
