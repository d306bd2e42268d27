#include "compress/archive_writer.h"

#include <vector>

#include "base/os_seam.h"
#include "compress/codec_frame.h"
#include "compress/engine_errors.h"
#include "compress/tcompress.h"

TArchiveWriter::TArchiveWriter(TCompress& comp, TStream& out, TCompressMethod header_method,
                               int32_t total_size)
    : comp_(comp), out_(out) {
  TArchiveHeader header;
  comp_.InitArchiveHeader(header, MethodName(header_method), caMulti, total_size);
  const auto bytes = EncodeHeader(header);
  out_.WriteBuffer(bytes.data(), bytes.size());
}

namespace {
// Copies size bytes unchanged and returns their byte sum.
int32_t StoreCopy(TStream& out, TStream& source, int32_t size) {
  std::vector<uint8_t> buf(64 * 1024);
  uint32_t sum = 0;
  for (int32_t left = size; left > 0;) {
    const int32_t n = std::min<int32_t>(left, static_cast<int32_t>(buf.size()));
    source.ReadBuffer(buf.data(), n);
    for (int32_t i = 0; i < n; ++i) sum += buf[static_cast<size_t>(i)];
    out.WriteBuffer(buf.data(), n);
    left -= n;
  }
  return static_cast<int32_t>(sum);
}
}  // namespace

TArchiveFileRecord TArchiveWriter::AddFile(const FileSpec& file, TStream& source, int32_t size,
                                           TCompressMethod method) {
  if (file.stored_name.size() > 32767)
    throw EFileNameTooLong(msg::FileNameTooLong(file.stored_name));
  if (!os::SystemTakesName(file.stored_name))
    throw EUnsupportedFileName(msg::NameNeedsUtf8(file.stored_name));
  TArchiveFileRecord record;
  record.NameLength = static_cast<int16_t>(file.stored_name.size());
  record.FileDate = file.dos_date_time;
  record.Attributes = file.attributes;
  record.ExpandedSize = size;
  record.Method = method;
  record.Lock = 0;

  const int64_t record_pos = out_.Position();
  auto bytes = EncodeRecord(record);
  out_.WriteBuffer(bytes.data(), bytes.size());
  out_.WriteBuffer(file.stored_name.data(), static_cast<int64_t>(file.stored_name.size()));
  const int64_t data_pos = out_.Position();
  const int64_t source_pos = source.Position();

  bool stored = method == cmStored || method == cmCustom || size == 0;
  if (!stored) {
    try {
      int32_t checksum = 0;
      record.CompressedSize =
          RunCompressor(comp_, out_, source, size, static_cast<uint8_t>(method), checksum, false);
      record.Checksum = checksum;
    } catch (const EUnableToCompress&) {
      stored = true;
    }
  }
  if (stored) {
    record.Method = cmStored;
    out_.SetPosition(data_pos);
    source.SetPosition(source_pos);
    record.CompressedSize = size;
    record.Checksum = StoreCopy(out_, source, size);
  }
  const int64_t end_pos = data_pos + record.CompressedSize;
  out_.SetPosition(record_pos);
  bytes = EncodeRecord(record);
  out_.WriteBuffer(bytes.data(), bytes.size());
  out_.SetPosition(end_pos);
  return record;
}
