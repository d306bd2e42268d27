// A source as a codec reads it, with the CRC-16 of every byte read and their
// count.
#pragma once

#include <cstdint>

#include "compress/lha_crc.h"
#include "compress/stream.h"

namespace lha {

class CrcSource : public TStream {
 public:
  explicit CrcSource(TStream& source) : source_(source) {}
  int64_t Read(void* buffer, int64_t count) override {
    const int64_t got = source_.Read(buffer, count);
    if (got > 0) {
      crc_ = UpdateCrc(crc_, static_cast<const uint8_t*>(buffer), static_cast<size_t>(got));
      read_ += got;
    }
    return got;
  }
  int64_t Write(const void*, int64_t) override { return 0; }
  int64_t Seek(int64_t offset, SeekOrigin origin) override { return source_.Seek(offset, origin); }
  uint16_t Crc() const { return crc_; }
  int64_t BytesRead() const { return read_; }

 private:
  TStream& source_;
  uint16_t crc_ = 0;
  int64_t read_ = 0;
};

}  // namespace lha
