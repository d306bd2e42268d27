#include "compress/lha_writer.h"

#include <algorithm>
#include <vector>

#include "base/os_seam.h"
#include "compress/codec_frame.h"
#include "compress/codecs.h"
#include "compress/engine_errors.h"
#include "compress/lha_crc.h"
#include "compress/tcompress.h"

namespace {

// The source as the codec reads it, with the CRC-16 of every byte read.
class CrcSource : public TStream {
 public:
  explicit CrcSource(TStream& source) : source_(source) {}
  int64_t Read(void* buffer, int64_t count) override {
    const int64_t got = source_.Read(buffer, count);
    if (got > 0)
      crc_ = lha::UpdateCrc(crc_, static_cast<const uint8_t*>(buffer), static_cast<size_t>(got));
    return got;
  }
  int64_t Write(const void*, int64_t) override { return 0; }
  int64_t Seek(int64_t offset, SeekOrigin origin) override { return source_.Seek(offset, origin); }
  uint16_t Crc() const { return crc_; }

 private:
  TStream& source_;
  uint16_t crc_ = 0;
};

// Compresses with the method's coder; returns the stream's size.
int32_t Compress(const TCompress& comp, TStream& out, CrcSource& source, int32_t size,
                 lha::Method method) {
  const bool fast = comp.CompressionLevel == clFast;
  int32_t sum = 0;
  return RunInFrame(CodecFrameSettings(comp, cmLH5), out, source, size, pmCompress, false, sum,
                    [&](CodecFrame& frame) {
                      switch (method) {
                        case lha::Method::kLh1:
                          fast ? CompressLZHFast(frame) : CompressLZH(frame);
                          break;
                        case lha::Method::kLh5:
                          fast ? CompressLH5Fast(frame) : CompressLH5(frame);
                          break;
                        case lha::Method::kLh6:
                          fast ? CompressLH6Fast(frame) : CompressLH6(frame);
                          break;
                        case lha::Method::kLh7:
                          fast ? CompressLH7Fast(frame) : CompressLH7(frame);
                          break;
                        default:
                          break;
                      }
                    });
}

// Copies size bytes unchanged and returns their CRC-16.
uint16_t StoreCopy(TStream& out, TStream& source, int32_t size) {
  std::vector<uint8_t> buf(64 * 1024);
  uint16_t crc = 0;
  for (int32_t left = size; left > 0;) {
    const int32_t n = std::min<int32_t>(left, static_cast<int32_t>(buf.size()));
    source.ReadBuffer(buf.data(), n);
    crc = lha::UpdateCrc(crc, buf.data(), static_cast<size_t>(n));
    out.WriteBuffer(buf.data(), n);
    left -= n;
  }
  return crc;
}

lha::MemberHeader HeaderOf(const TLhaWriter::FileSpec& file, lha::Method method) {
  if (!os::SystemTakesName(file.stored_name))
    throw EUnsupportedFileName(msg::NameNeedsUtf8(file.stored_name));
  lha::MemberHeader h;
  h.method = method;
  h.name = file.stored_name;
  h.unix_time = file.unix_time;
  h.os_id = file.os_id;
  h.has_unix_mode = file.has_unix_mode;
  h.unix_mode = file.unix_mode;
  return h;
}

}  // namespace

TLhaWriter::Written TLhaWriter::AddFile(const FileSpec& file, TStream& source, int32_t size,
                                        lha::Method method) {
  lha::MemberHeader h = HeaderOf(file, method);
  h.original_size = static_cast<uint32_t>(size);
  // The header's size does not depend on the sizes and the CRC it holds:
  // written first as a place holder, then again when they are known.
  const int64_t header_pos = out_.Position();
  auto bytes = lha::EncodeLevel2Header(h);
  out_.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  const int64_t data_pos = out_.Position();
  const int64_t source_pos = source.Position();

  bool stored = method == lha::Method::kLh0 || size == 0;
  if (!stored) {
    try {
      CrcSource counted(source);
      h.compressed_size = static_cast<uint32_t>(Compress(comp_, out_, counted, size, method));
      h.data_crc = counted.Crc();
      // The stream ends the member, not a byte after it: bsdtar takes data
      // left after the last code for damage. A stream no shorter than the
      // file is not kept.
      stored = h.compressed_size >= static_cast<uint32_t>(size);
    } catch (const EUnableToCompress&) {
      stored = true;
    }
  }
  if (stored) {
    h.method = lha::Method::kLh0;
    out_.SetPosition(data_pos);
    source.SetPosition(source_pos);
    h.compressed_size = static_cast<uint32_t>(size);
    h.data_crc = StoreCopy(out_, source, size);
  }
  const int64_t end_pos = data_pos + h.compressed_size;
  out_.SetPosition(header_pos);
  bytes = lha::EncodeLevel2Header(h);
  out_.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  out_.SetPosition(end_pos);
  return {h.method, h.original_size, h.compressed_size};
}

TLhaWriter::Written TLhaWriter::AddDirectory(const FileSpec& directory) {
  const auto bytes = lha::EncodeLevel2Header(HeaderOf(directory, lha::Method::kLhd));
  out_.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  return {lha::Method::kLhd, 0, 0};
}

void TLhaWriter::Finish() {
  const uint8_t end = lha::kEndOfArchive;
  out_.WriteBuffer(&end, 1);
}
