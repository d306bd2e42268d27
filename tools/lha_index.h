// An LHA archive read as a whole for l, t, x and p: every header from the
// archive's start (past the program of a self-extracting one) to its end,
// each member's name as UTF-8, its place and its sizes in the record fields
// that the commands share with our own format.
#pragma once

#include <cstdint>
#include <string>

#include "compress/lha_header.h"
#include "compress/stream.h"

struct ArchiveIndex;
struct ArchiveMember;

// What an LHA header says beyond the shared record.
struct LhaMemberInfo {
  lha::Header header;
  std::string link_target;  // a symbolic link's ("name|target"), UTF-8; else empty
  bool directory = false;   // -lhd-
  // Sizes past 2 GiB, which the engine does not expand: the member's error.
  bool too_large = false;
  // Seconds since 1970 UTC, from the Unix time or else the MS-DOS time.
  int64_t unix_time = 0;
};

// Where the LHA archive in the stream starts, or -1 when it holds none.
int64_t FindLhaArchive(TStream& archive);

// Reads every member from start. display_name names the archive in the
// messages: ENotAnArchive for a header that is damaged, EArchiveTruncated
// for one, or data, cut short.
void ReadLhaIndex(TStream& archive, int64_t start, const std::string& display_name,
                  ArchiveIndex& index);
