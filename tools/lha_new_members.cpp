/*
 * Decides from the chosen format or the archive's name whether an LHA archive is written, and
 * collects from the file system what a new member's header keeps, where a lookup that fails leaves
 * its field at the default instead of raising an error.
 */
#include "tools/lha_new_members.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>

#include "base/win_path.h"
#include "tools/platform.h"
#include "tools/utf8_path.h"

bool WritesLhaArchive(const std::string& archive, ArchiveFormat format) {
  if (format != ArchiveFormat::kByName) return format == ArchiveFormat::kLha;
  const std::string upper = UpperAZ(archive);
  const auto ends_with = [&](const std::string& tail) {
    // The strict comparison asks for something before the ending, so a file called just ".lzh"
    // does not count.
    return upper.size() > tail.size() &&
           upper.compare(upper.size() - tail.size(), tail.size(), tail) == 0;
  };
  return ends_with(".LZH") || ends_with(".LHA");
}

TLhaWriter::FileSpec LhaFileSpec(const InputFile& f) {
  namespace fs = std::filesystem;
  TLhaWriter::FileSpec spec;
  spec.stored_name = f.stored_name;
  std::error_code ec;
  const fs::path path = PathOf(f.path);
  const auto written = fs::last_write_time(path, ec);
  if (!ec) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::file_clock::to_sys(written).time_since_epoch())
                             .count();
    // The field is an unsigned 32-bit count: a time before 1970 becomes 0 and one past 2106 the
    // largest value, where a plain cast would wrap to an unrelated date.
    spec.unix_time = static_cast<uint32_t>(std::clamp<int64_t>(seconds, 0, UINT32_MAX));
  }
#ifdef _WIN32
  spec.os_id = lha::kOsWindows;
#else
  spec.os_id = lha::kOsUnix;
  const fs::file_status st = fs::status(path, ec);
  if (!ec) {
    constexpr unsigned kRegular = 0100000, kDirectory = 0040000;
    spec.has_unix_mode = true;
    // An ordinary file with permissions 0644 gives 0100644, a directory with 0755 gives 040755.
    spec.unix_mode = static_cast<uint16_t>((f.directory ? kDirectory : kRegular) |
                                           (static_cast<unsigned>(st.permissions()) & 07777));
  }
  if (const sys::FileOwner owner = sys::OwnerOf(f.path); owner.known)
    spec.owner = {true, owner.uid, owner.gid, owner.user, owner.group};
#endif
  return spec;
}
