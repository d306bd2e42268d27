// The archive read and checked as a whole before any member is touched: the
// header, then every record with its name and the place of its data. A file
// too short for a header, a record cut short, data that runs past the end of
// the file, and records whose expanded sizes do not add up to the header's
// total size are all errors here, so that list, test and extract agree on
// what the archive holds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "compress/archive_format.h"
#include "compress/stream.h"

struct ArchiveMember {
  std::string name;  // as stored
  TArchiveFileRecord record;
  int64_t record_pos = 0;  // of the record's first byte
  int64_t data_pos = 0;    // of the stored data
  // Record, name and data: the bytes that carry this member into another archive.
  int64_t EncodedSize() const { return data_pos - record_pos + record.CompressedSize; }
};

struct ArchiveIndex {
  TArchiveHeader header;
  std::string method_id;
  std::vector<ArchiveMember> members;
};

// Reads the archive from the stream's start. display_name names it in the
// messages: ENotAnArchive for a file that is not one (or whose records hold
// more than its header's total), EArchiveTruncated ("Archive is truncated --
// files are missing") for one that ends early, and the engine's header errors.
ArchiveIndex ReadArchiveIndex(TStream& archive, const std::string& display_name);
