// The archive read and checked as a whole before any member is touched: the
// header, then every record with its name and the place of its data. A file
// too short for a header, a record cut short, data that runs past the end of
// the file, and records whose expanded sizes do not add up to the header's
// total size are all errors here, so that list, test and extract agree on
// what the archive holds.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "compress/archive_format.h"
#include "compress/stream.h"

struct LhaMemberInfo;

struct ArchiveMember {
  std::string name;  // as stored (an LHA member's: as UTF-8)
  TArchiveFileRecord record;
  int64_t record_pos = 0;  // of the record's first byte
  int64_t data_pos = 0;    // of the stored data
  // Record, name and data: the bytes that carry this member into another archive.
  int64_t EncodedSize() const { return data_pos - record_pos + record.CompressedSize; }
  // An LHA archive's member: what its header says (tools/lha_index.h).
  std::shared_ptr<const LhaMemberInfo> lha;
};

struct ArchiveIndex {
  bool lha = false;  // an LHA archive (its header stays empty)
  TArchiveHeader header;
  std::string method_id;
  std::vector<ArchiveMember> members;
};

// Reads the archive from the stream's start, an LHA archive (also one after
// a program) as lha_index.h reads it. display_name names it in the
// messages: ENotAnArchive for a file that is not one (or whose records hold
// more than its header's total), EArchiveTruncated ("Archive is truncated --
// files are missing") for one that ends early, and the engine's header errors.
ArchiveIndex ReadArchiveIndex(TStream& archive, const std::string& display_name);
