// The compression side: writes a multi-file archive record by record. The
// header is written first with the total size the caller announces; each file
// is compressed with the method asked for, and stored (NON) instead when that
// method raises EUnableToCompress, as a file that does not shrink is kept as it is.
#pragma once

#include <cstdint>
#include <string>

#include "compress/archive_format.h"
#include "compress/stream.h"

class TCompress;

class TArchiveWriter {
 public:
  // Writes the header at the stream's position; out must be seekable.
  TArchiveWriter(TCompress& comp, TStream& out, TCompressMethod header_method, int32_t total_size);
  // Appends records only, after a header written elsewhere (or none: records
  // made in memory, to be copied into an archive later).
  TArchiveWriter(TCompress& comp, TStream& out) : comp_(comp), out_(out) {}

  struct FileSpec {
    std::string stored_name;
    int32_t dos_date_time = 0;
    int16_t attributes = 0x20;
  };
  // Reads size bytes of source from its position and appends the record, the
  // name and the stored data. Returns the record as written.
  TArchiveFileRecord AddFile(const FileSpec& file, TStream& source, int32_t size,
                             TCompressMethod method);

  // Whether comp makes the stream of a file of size bytes with method in
  // pieces (lh5_pieces.h): LH5 at the fast level, past one piece.
  static bool InPieces(const TCompress& comp, TCompressMethod method, int64_t size);

  // A record in three steps, for a stream made elsewhere: BeginFile writes
  // the record and the name with the place of the sizes and sum held; the
  // caller writes the stream after them; EndFile completes the record, or
  // StoreFile writes the file as it is instead (a stream longer than the
  // file is not kept).
  struct Begun {
    TArchiveFileRecord record;
    int64_t record_pos = 0;
    int64_t data_pos = 0;
  };
  Begun BeginFile(const FileSpec& file, int32_t size, TCompressMethod method);
  TArchiveFileRecord EndFile(Begun& member, int64_t compressed_size, uint32_t checksum);
  // Copies the file's size bytes from source's position.
  TArchiveFileRecord StoreFile(Begun& member, TStream& source);

 private:
  TCompress& comp_;
  TStream& out_;
};
