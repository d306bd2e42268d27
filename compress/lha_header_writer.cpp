#include "compress/lha_header_writer.h"

#include "compress/crc16.h"
#include "compress/engine_errors.h"

namespace lha {
namespace {

constexpr size_t kFixedSize = 26;  // up to and with the first extended header's size
constexpr size_t kHeaderCrcOffset = kFixedSize + 1;

enum ExtendedType : uint8_t {
  kHeaderCrc = 0x00,
  kFileName = 0x01,
  kDirectoryName = 0x02,
  kUnixPermissions = 0x50,
  kUnixOwnerIds = 0x51,
  kUnixGroupName = 0x52,
  kUnixUserName = 0x53,
};
constexpr uint8_t kDirectorySeparator = 0xFF;
constexpr uint8_t kReservedAttribute = 0x20;  // the MS-DOS "archive" bit, as every writer sets
constexpr uint8_t kLevel = 2;

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
void Set16(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  out[at] = static_cast<uint8_t>(v);
  out[at + 1] = static_cast<uint8_t>(v >> 8);
}

std::string Bytes16(uint32_t v) {
  return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}

// Appends one extended header: the size field before it (already written by
// the one before) is set to its size, and its own next-size field is left 0.
void AddExtended(std::vector<uint8_t>& out, uint8_t type, const std::string& data) {
  const size_t size = 1 + data.size() + 2;
  Set16(out, out.size() - 2, static_cast<uint32_t>(size));
  out.push_back(type);
  out.insert(out.end(), data.begin(), data.end());
  Put16(out, 0);
}

}  // namespace

std::vector<uint8_t> EncodeLevel2Header(const MemberHeader& h) {
  // The path's last part is the file name, the rest the directory; a
  // directory member is all directory.
  std::string directory, file_name;
  const size_t cut = h.method == Method::kLhd ? h.name.size() : h.name.rfind('\\');
  if (cut == std::string::npos) {
    file_name = h.name;
  } else {
    directory = h.name.substr(0, cut);
    file_name = cut < h.name.size() ? h.name.substr(cut + 1) : std::string();
  }
  for (char& c : directory)
    if (c == '\\') c = static_cast<char>(kDirectorySeparator);
  if (!directory.empty()) directory.push_back(static_cast<char>(kDirectorySeparator));
  // The fixed part, the extended headers and a byte of padding at most.
  constexpr size_t kMaxHeader = 0xFFFF;
  const size_t owner_size = 7 + (3 + h.owner.group.size()) + (3 + h.owner.user.size());
  if (kFixedSize + 5 + (3 + directory.size()) + (3 + file_name.size()) + 5 + owner_size + 1 >
      kMaxHeader)
    throw EFileNameTooLong(msg::FileNameTooLong(h.name));

  std::vector<uint8_t> out;
  out.reserve(64 + h.name.size());
  Put16(out, 0);  // the header's size, set below
  const char* id = MethodId(h.method);
  out.insert(out.end(), id, id + 5);
  Put32(out, h.compressed_size);
  Put32(out, h.original_size);
  Put32(out, h.unix_time);
  out.push_back(kReservedAttribute);
  out.push_back(kLevel);
  Put16(out, h.data_crc);
  out.push_back(static_cast<uint8_t>(h.os_id));
  Put16(out, 0);
  AddExtended(out, kHeaderCrc, std::string(2, '\0'));
  if (h.method != Method::kLhd) AddExtended(out, kFileName, file_name);
  if (!directory.empty()) AddExtended(out, kDirectoryName, directory);
  if (h.has_unix_mode) AddExtended(out, kUnixPermissions, Bytes16(h.unix_mode));
  const UnixOwner& owner = h.owner;
  if (owner.has_ids && owner.uid <= 0xFFFF && owner.gid <= 0xFFFF)
    AddExtended(out, kUnixOwnerIds, Bytes16(owner.gid) + Bytes16(owner.uid));
  if (!owner.group.empty()) AddExtended(out, kUnixGroupName, owner.group);
  if (!owner.user.empty()) AddExtended(out, kUnixUserName, owner.user);
  // A header whose size has a zero low byte would read as the end of the
  // archive to a reader that looks at that byte first: one byte of padding.
  if ((out.size() & 0xFF) == 0) out.push_back(0);
  Set16(out, 0, static_cast<uint32_t>(out.size()));
  Set16(out, kHeaderCrcOffset, crc16::Update(0, out.data(), out.size()));
  return out;
}

}  // namespace lha
