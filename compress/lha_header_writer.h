// The member headers of LHA archives as this archiver writes them: level 2,
// whose fixed part holds the sizes, the Unix time, the data's CRC-16 and the
// system's id, followed by extended headers, each led by its type and ended
// by the size of the next one (0 after the last): the header's own CRC-16
// (computed over the whole header with that field zero), the file name, the
// directory part (its names separated by 0xFF), the Unix permissions, and
// the owner: its ids (group first) and the group's and the user's names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "compress/lha_methods.h"

namespace lha {

// The system ids of the header: the archiver writes the one it runs on.
inline constexpr char kOsUnix = 'U';
inline constexpr char kOsWindows = 'W';

inline constexpr uint8_t kEndOfArchive = 0;  // one zero byte after the last member

// Who owns a file on a Unix system: ids that do not fit the header's 16
// bits are not stored, nor an empty name.
struct UnixOwner {
  bool has_ids = false;
  uint32_t uid = 0, gid = 0;
  std::string user, group;
};

struct MemberHeader {
  Method method = Method::kLh0;
  uint32_t compressed_size = 0;
  uint32_t original_size = 0;
  uint32_t unix_time = 0;  // last write, seconds since 1970 UTC
  uint16_t data_crc = 0;   // CRC-16 of the original bytes
  char os_id = kOsUnix;
  // The stored path, its parts separated by backslashes; for a directory
  // (kLhd) the whole path is the directory part.
  std::string name;
  bool has_unix_mode = false;
  uint16_t unix_mode = 0;  // file type and permission bits (S_IFREG | 0644 ...)
  UnixOwner owner;
};

// The header's bytes; a header that cannot hold the name (its size field is
// 16 bits) raises EFileNameTooLong.
std::vector<uint8_t> EncodeLevel2Header(const MemberHeader& h);

}  // namespace lha
