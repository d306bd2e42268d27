/*
 * Writes an archive front to back: the constructor emits the header, then each AddFile appends a
 * record, the name and the data. The record precedes data whose packed size is not yet known, so
 * EndFile goes back to rewrite it, and the output must be seekable. Begun carries the record and
 * both positions between these steps. Data that does not shrink is stored unchanged.
 */
#include "compress/archive_writer.h"

#include <vector>

#include "base/os_seam.h"
#include "compress/codec_frame.h"
#include "compress/engine_errors.h"
#include "compress/lh5_pieces.h"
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
  // Unsigned, so a long file's sum wraps modulo 2^32 instead of overflowing.
  uint32_t sum = 0;
  CopyThrough(out, source, size, [&sum](const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i) sum += p[i];
  });
  return static_cast<int32_t>(sum);
}
}  // namespace

bool TArchiveWriter::InPieces(const TCompress& comp, TCompressMethod method, int64_t size) {
  return method == cmLH5 && comp.CompressionLevel == clFast && lh5::PieceCount(size) > 1;
}

TArchiveWriter::Begun TArchiveWriter::BeginFile(const FileSpec& file, int32_t size,
                                                TCompressMethod method) {
  // NameLength is a signed 16-bit field, hence 32767. Both name checks come before the first
  // write, so a refused name leaves the output untouched.
  if (file.stored_name.size() > 32767)
    throw EFileNameTooLong(msg::FileNameTooLong(file.stored_name));
  if (!os::SystemTakesName(file.stored_name))
    throw EUnsupportedFileName(msg::NameNeedsUtf8(file.stored_name));
  Begun m;
  TArchiveFileRecord& record = m.record;
  record.NameLength = static_cast<int16_t>(file.stored_name.size());
  record.FileDate = file.dos_date_time;
  record.Attributes = file.attributes;
  record.ExpandedSize = size;
  record.Method = method;
  record.Lock = 0;
  m.record_pos = out_.Position();
  // CompressedSize and Checksum are still 0 here. The record has a fixed size, so EndFile can
  // overwrite it in place.
  const auto bytes = EncodeRecord(record);
  out_.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  out_.WriteBuffer(file.stored_name.data(), static_cast<int64_t>(file.stored_name.size()));
  m.data_pos = out_.Position();
  return m;
}

TArchiveFileRecord TArchiveWriter::EndFile(Begun& m, int64_t compressed_size, uint32_t checksum) {
  m.record.CompressedSize = static_cast<int32_t>(compressed_size);
  m.record.Checksum = static_cast<int32_t>(checksum);
  // Counted from data_pos, not from where the stream stands: a record at 21 with a 5-byte name has
  // its data at 51, and 100 packed bytes put the next record at 151.
  const int64_t end_pos = m.data_pos + compressed_size;
  out_.SetPosition(m.record_pos);
  const auto bytes = EncodeRecord(m.record);
  out_.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  out_.SetPosition(end_pos);
  return m.record;
}

TArchiveFileRecord TArchiveWriter::StoreFile(Begun& m, TStream& source) {
  // Replaces the method asked for, and the data then goes over whatever a failed attempt wrote.
  // The source must already stand at the file's first byte.
  m.record.Method = cmStored;
  out_.SetPosition(m.data_pos);
  const int32_t size = m.record.ExpandedSize;
  const int32_t sum = StoreCopy(out_, source, size);
  return EndFile(m, size, static_cast<uint32_t>(sum));
}

TArchiveFileRecord TArchiveWriter::AddFile(const FileSpec& file, TStream& source, int32_t size,
                                           TCompressMethod method) {
  Begun m = BeginFile(file, size, method);
  const int64_t source_pos = source.Position();
  // Stored, custom and empty files skip compression, and StoreFile records them all as cmStored.
  if (method != cmStored && method != cmCustom && size > 0) {
    try {
      if (InPieces(comp_, method, size)) {
        lh5::PieceJoiner joined(out_, size);
        lh5::CompressPieces(comp_, lh5::kLh5, source, source_pos, size, joined);
        const int64_t compressed = joined.Finish();
        return EndFile(m, compressed, joined.Sum());
      }
      int32_t checksum = 0;
      const int32_t compressed =
          RunCompressor(comp_, out_, source, size, static_cast<uint8_t>(method), checksum, false);
      return EndFile(m, compressed, static_cast<uint32_t>(checksum));
    } catch (const EUnableToCompress&) {
    }
  }
  // A failed attempt may have read part of the source, so the copy has to start again from the
  // saved position.
  source.SetPosition(source_pos);
  return StoreFile(m, source);
}
