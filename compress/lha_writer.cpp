/*
 * Writes the members of an LHA archive to an output stream, one after another. AddFile writes a
 * provisional header, tries to compress the data behind it, and has EndFile rewrite the header
 * once the size and CRC are known; if compression gains nothing, StoreFile puts the plain bytes in
 * the same place. Each member leaves the stream at its own end, where the next one starts. Finish
 * closes the archive after the last member. The output therefore has to allow going back and
 * overwriting.
 */
#include "compress/lha_writer.h"

#include <algorithm>
#include <vector>

#include "base/os_seam.h"
#include "compress/codec_frame.h"
#include "compress/codecs.h"
#include "compress/engine_errors.h"
#include "compress/lh5_pieces.h"
#include "compress/lha_crc.h"
#include "compress/lha_crc_source.h"
#include "compress/tcompress.h"

namespace {

// Compresses with the method's coder; returns the stream's size.
int32_t Compress(const TCompress& comp, TStream& out, lha::CrcSource& source, int32_t size,
                 lha::Method method) {
  const bool fast = comp.CompressionLevel == clFast;
  int32_t sum = 0;
  // The settings are those for cmLH5 whatever the method; the switch alone picks the coder. The
  // sum is not used, as the CRC comes from the CrcSource that the coder reads through.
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
  uint16_t crc = 0;
  CopyThrough(out, source, size,
              [&crc](const uint8_t* p, size_t n) { crc = lha::UpdateCrc(crc, p, n); });
  return crc;
}

lha::MemberHeader HeaderOf(const TLhaWriter::FileSpec& file, lha::Method method) {
  // Raised before any byte of the member is written, since both callers build the header first.
  if (!os::SystemTakesName(file.stored_name))
    throw EUnsupportedFileName(msg::NameNeedsUtf8(file.stored_name));
  lha::MemberHeader h;
  h.method = method;
  h.name = file.stored_name;
  h.unix_time = file.unix_time;
  h.os_id = file.os_id;
  h.has_unix_mode = file.has_unix_mode;
  h.unix_mode = file.unix_mode;
  h.owner = file.owner;
  return h;
}

}  // namespace

// Null means that the file goes through Compress as one stream. That holds for any level but
// clFast, for a size that makes a single piece, and for methods without a variant, such as lh1.
const lh5::Variant* TLhaWriter::PiecedVariant(const TCompress& comp, lha::Method method,
                                              int64_t size) {
  if (comp.CompressionLevel != clFast || lh5::PieceCount(size) == 1) return nullptr;
  switch (method) {
    case lha::Method::kLh5:
      return &lh5::kLh5;
    case lha::Method::kLh6:
      return &lh5::kLh6;
    case lha::Method::kLh7:
      return &lh5::kLh7;
    default:
      return nullptr;
  }
}

TLhaWriter::Begun TLhaWriter::BeginFile(const FileSpec& file, int32_t size, lha::Method method) {
  Begun m;
  m.header = HeaderOf(file, method);
  m.header.original_size = static_cast<uint32_t>(size);
  // The header's size does not depend on the sizes and the CRC it holds:
  // written first as a place holder, then again when they are known.
  m.header_pos = out_.Position();
  const auto bytes = lha::EncodeLevel2Header(m.header);
  out_.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  m.data_pos = out_.Position();
  return m;
}

int64_t TLhaWriter::StreamLimit(int32_t size) {
  // The stream ends the member, not a byte after it: bsdtar takes data left
  // after the last code for damage. A stream no shorter than the file is not
  // kept.
  return int64_t{size} - 1;
}

// The second header must be exactly as long as the first, or it would run into the data or leave a
// gap. The name, mode and owner must therefore stay as BeginFile set them; a change of method to
// lh0 is harmless, as the ids are all five bytes.
TLhaWriter::Written TLhaWriter::EndFile(Begun& m, int64_t compressed_size, uint16_t crc) {
  lha::MemberHeader& h = m.header;
  h.compressed_size = static_cast<uint32_t>(compressed_size);
  h.data_crc = crc;
  const int64_t end_pos = m.data_pos + compressed_size;
  out_.SetPosition(m.header_pos);
  const auto bytes = lha::EncodeLevel2Header(h);
  out_.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  // Back to the end of the member, so that the next header or the closing byte follows its data.
  out_.SetPosition(end_pos);
  return {h.method, h.original_size, h.compressed_size};
}

// Overwrites whatever a compression attempt left from data_pos on. The source must already stand
// at the file's first byte.
TLhaWriter::Written TLhaWriter::StoreFile(Begun& m, TStream& source) {
  m.header.method = lha::Method::kLh0;
  out_.SetPosition(m.data_pos);
  const auto size = static_cast<int32_t>(m.header.original_size);
  const uint16_t crc = StoreCopy(out_, source, size);
  return EndFile(m, size, crc);
}

TLhaWriter::Written TLhaWriter::AddFile(const FileSpec& file, TStream& source, int32_t size,
                                        lha::Method method) {
  Begun m = BeginFile(file, size, method);
  const int64_t source_pos = source.Position();
  // An empty file goes straight to storing, as does one for which lh0 was asked.
  if (method != lha::Method::kLh0 && size > 0) {
    try {
      int64_t compressed = 0;
      uint16_t crc = 0;
      if (const lh5::Variant* variant = PiecedVariant(comp_, method, size)) {
        lh5::PieceJoiner joined(out_, StreamLimit(size));
        lh5::CompressPieces(comp_, *variant, source, source_pos, size, joined);
        compressed = joined.Finish();
        crc = joined.Crc();
      } else {
        // Sums the bytes as the coder reads them, so the CRC is that of the original data and
        // needs no second pass over the source.
        lha::CrcSource counted(source);
        compressed = Compress(comp_, out_, counted, size, method);
        crc = counted.Crc();
      }
      // With a file of 1000 bytes, a stream of 999 is kept and one of 1000 is dropped in favour of
      // a plain copy.
      if (compressed <= StreamLimit(size)) return EndFile(m, compressed, crc);
    } catch (const EUnableToCompress&) {
    }
  }
  // The attempt has read some or all of the source, so it is rewound to where this file began,
  // which need not be 0.
  source.SetPosition(source_pos);
  return StoreFile(m, source);
}

TLhaWriter::Written TLhaWriter::AddDirectory(const FileSpec& directory) {
  // Written once, with no return to it: a directory has no data, so its sizes and CRC stay 0.
  const auto bytes = lha::EncodeLevel2Header(HeaderOf(directory, lha::Method::kLhd));
  out_.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  return {lha::Method::kLhd, 0, 0};
}

// To be called once, after the last member. ReadHeader takes this zero byte, where a header would
// start, as the end of the archive.
void TLhaWriter::Finish() {
  const uint8_t end = lha::kEndOfArchive;
  out_.WriteBuffer(&end, 1);
}
