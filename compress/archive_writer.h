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

 private:
  TCompress& comp_;
  TStream& out_;
};
