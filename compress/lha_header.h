// The member headers of an LHA archive: levels 0 to 3, with their extended
// headers, read and checked (the 8-bit sum of levels 0 and 1, the CRC-16 of
// levels 2 and 3).
//
// Every member starts with a header; a 0 byte where the next header would
// start, or the end of the file, ends the archive. The layouts, by level
// (offsets in bytes, little-endian):
//   0:  size of the header minus 2 (1), sum of those bytes (1), method (5),
//       stored size (4), size (4), MS-DOS time (4), attribute (1), level (1),
//       name length (1), name, CRC-16 of the data (2), and on Unix an
//       extension: 'U', its version (1), Unix time (4), mode, uid, gid (2 each).
//   1:  as 0 up to the CRC, then the OS id (1) and, as the base header's last
//       two bytes, the size of the first extended header; the stored size
//       counts the extended headers too.
//   2:  size of the whole header (2), method, stored size, size, Unix time
//       (4), a byte, level, CRC-16 of the data, OS id, first extended
//       header's size (2).
//   3:  the word size 4 (2), method ... OS id as in 2, size of the whole
//       header (4), first extended header's size (4).
// An extended header is its type (1), its data and the next one's size (2,
// or 4 for level 3); a size of 0 ends them. Type 0 holds the header's CRC-16
// (levels 2 and 3; computed with those two bytes as zeros), 1 the file
// name, 2 the directory name (parts ended by 0xFF), 0x40 the MS-DOS
// attribute, 0x41 Windows file times, 0x42 64-bit sizes, 0x50 the Unix mode,
// 0x51 gid and uid, 0x52 the group's name, 0x53 the user's, 0x54 the Unix
// time. Others are skipped by their size.
#pragma once

#include <cstdint>
#include <string>

#include "base/exceptions.h"

class TStream;

// A header that is damaged, cut short or not one at all.
TARN_EXCEPTION_CLASS(ELhaBadHeader, Exception);

namespace lha {

inline constexpr int kMethodIdSize = 5;
// A header is never longer than this (level 2's size field is 16 bits; the
// others are held to it too, against headers that claim gigabytes).
inline constexpr int64_t kMaxHeaderSize = 65535;

struct Header {
  int level = 0;
  std::string method;        // the five bytes as stored: "-lh5-"
  uint64_t stored_size = 0;  // of the data after the header and its extensions
  uint64_t size = 0;         // expanded
  uint32_t dos_time = 0;     // packed MS-DOS date and time, local; 0 when none
  bool has_unix_time = false;
  int64_t unix_time = 0;   // seconds since 1970, UTC
  uint8_t attributes = 0;  // MS-DOS attribute bits
  uint8_t os_id = 0;       // the system that wrote it ('M', 'U', 'w' ...); 0 when none
  std::string name;        // bytes as stored; 0xFF between parts becomes '/'
  std::string directory;   // the same, from the directory header, ending in '/'
  bool has_data_crc = false;
  uint16_t data_crc = 0;
  bool has_unix_mode = false;
  uint16_t unix_mode = 0;
  bool has_unix_owner = false;
  uint16_t uid = 0, gid = 0;
  std::string user, group;
  bool header_checked = false;  // its sum or CRC was there and matched
  int64_t header_pos = 0;       // of the header's first byte
  int64_t data_pos = 0;         // of the stored data
};

// Reads the header at pos of archive, a stream of size bytes. False when
// the archive ends there (a 0 byte, or the end of the stream); ELhaBadHeader
// naming the offset when the bytes there are no sound header or the data
// runs past the end.
bool ReadHeader(TStream& archive, int64_t pos, int64_t size, Header& header);

// Where the first header is: 0 for an archive, past the program for a
// self-extracting one (a file starting "MZ", searched for the first spot
// that holds a sound header); -1 when the stream holds no LHA archive.
int64_t FindArchiveStart(TStream& archive, int64_t size);

}  // namespace lha
