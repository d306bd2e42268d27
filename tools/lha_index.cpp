#include "tools/lha_index.h"

#include <ctime>
#include <memory>

#include "compress/engine_errors.h"
#include "compress/lha_methods.h"
#include "compress/lha_names.h"
#include "tools/archive_index.h"
#include "tools/errors.h"

namespace {

inline constexpr uint64_t kLargestMember = 0x7FFFFFFF;
inline constexpr uint16_t kUnixTypeMask = 0xF000;
inline constexpr uint16_t kUnixLink = 0xA000;

// A packed MS-DOS date and time (local) as seconds since 1970 UTC.
int64_t UnixTimeOfDos(uint32_t dos) {
  std::tm t{};
  t.tm_year = static_cast<int>((dos >> 25) & 0x7F) + 80;
  t.tm_mon = static_cast<int>((dos >> 21) & 0x0F) - 1;
  t.tm_mday = static_cast<int>((dos >> 16) & 0x1F);
  t.tm_hour = static_cast<int>((dos >> 11) & 0x1F);
  t.tm_min = static_cast<int>((dos >> 5) & 0x3F);
  t.tm_sec = static_cast<int>(dos & 0x1F) * 2;
  t.tm_isdst = -1;
  return static_cast<int64_t>(std::mktime(&t));
}

ArchiveMember MemberOf(const lha::Header& h) {
  auto info = std::make_shared<LhaMemberInfo>();
  info->header = h;
  const bool lhd = lha::MethodOf(h.method) == lha::Method::kLhd;
  info->too_large = h.size > kLargestMember || h.stored_size > kLargestMember;
  info->unix_time = h.has_unix_time ? h.unix_time : UnixTimeOfDos(h.dos_time);
  std::string name = lha::NameToUtf8(h.directory + h.name, h.os_id);
  // A symbolic link is stored as "name|target", its mode saying so, or
  // (where there is no mode) as a directory entry.
  const bool link = h.has_unix_mode ? (h.unix_mode & kUnixTypeMask) == kUnixLink : lhd;
  if (const size_t bar = name.find('|'); link && bar != std::string::npos) {
    info->link_target = name.substr(bar + 1);
    name.resize(bar);
  }
  info->directory = lhd && info->link_target.empty();
  if (info->directory)
    while (!name.empty() && (name.back() == '/' || name.back() == '\\')) name.pop_back();
  ArchiveMember m;
  m.name = name;
  m.record_pos = h.header_pos;
  m.data_pos = h.data_pos;
  TArchiveFileRecord& r = m.record;
  r.ExpandedSize = info->too_large ? 0 : static_cast<int32_t>(h.size);
  r.CompressedSize = info->too_large ? 0 : static_cast<int32_t>(h.stored_size);
  r.FileDate = static_cast<int32_t>(h.dos_time);  // l and x take the Unix time in info
  r.Attributes = h.attributes;
  r.Checksum = h.data_crc;
  m.lha = std::move(info);
  return m;
}

}  // namespace

int64_t FindLhaArchive(TStream& archive) {
  return lha::FindArchiveStart(archive, archive.Size());
}

void ReadLhaIndex(TStream& archive, int64_t start, const std::string& display_name,
                  ArchiveIndex& index) {
  const int64_t size = archive.Size();
  index.lha = true;
  index.method_id = "LHA";
  try {
    lha::Header h;
    for (int64_t pos = start; lha::ReadHeader(archive, pos, size, h);) {
      if (h.stored_size > static_cast<uint64_t>(size - h.data_pos))
        throw EArchiveTruncated(msg::kTruncated);
      index.members.push_back(MemberOf(h));
      pos = h.data_pos + static_cast<int64_t>(h.stored_size);
    }
  } catch (const EArchiveTruncated&) {
    throw EArchiveTruncated(display_name + ": " + msg::kTruncated);
  } catch (const ELhaBadHeader& e) {
    throw ENotAnArchive(display_name + ": " + e.what());
  }
}
