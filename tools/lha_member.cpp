#include "tools/lha_member.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "base/messages.h"
#include "base/win_path.h"
#include "compress/engine_errors.h"
#include "compress/lha_methods.h"
#include "compress/lha_names.h"
#include "tools/archive_index.h"
#include "tools/archiver.h"
#include "tools/errors.h"
#include "tools/held_directories.h"
#include "tools/lha_index.h"
#include "tools/member_names.h"
#include "tools/progress_bar.h"
#include "tools/sys_file.h"
#include "tools/temp_file.h"

void ExpandLhaMember(const std::string& archive, const ArchiveMember& m, const ArchiverOptions&,
                     TStream& out, ProgressBar& bar) {
  const LhaMemberInfo& info = *m.lha;
  if (info.too_large)
    throw ETooLarge(DisplayName(m.name) + ": larger than 2 GiB, which tcompress does not expand");
  const std::string& method = info.header.method;
  if (lha::MethodOf(method) == lha::Method::kLh0 && info.header.stored_size != info.header.size)
    throw EBadChecksum(msg::kBadChecksum);
  SysFile in(archive, DisplayPath(archive));
  in.SetPosition(m.data_pos);
  FileProgress progress(bar, m.record.ExpandedSize);
  const uint16_t crc =
      lha::ExpandMember(method, out, in, m.record.CompressedSize, m.record.ExpandedSize,
                        [&](int32_t& percent) { progress.Percent(percent); });
  if (info.header.has_data_crc && crc != info.header.data_crc)
    throw EBadChecksum(msg::kBadChecksum);
}

bool IsMadeNotWritten(const ArchiveMember& m) {
  return m.lha && (m.lha->directory || !m.lha->link_target.empty());
}

namespace {
// The held directory of a name that ends in a separator is the directory itself.
std::shared_ptr<const os::Directory> HeldItself(HeldDirectories& dirs, const ArchiveMember& m) {
  return dirs.For(m.name + "/");
}

size_t Depth(const ArchiveMember& m) {
  size_t parts = 0;
  for (const std::string_view part : PathNames(m.name, kEitherSlash)) parts += part != ".";
  return parts;
}
}  // namespace

void MakeLhaDirectory(HeldDirectories& dirs, const ArchiveMember& m) {
  HeldItself(dirs, m);
}

void SetLhaDirectoryProperties(HeldDirectories& dirs, const ArchiveMember& m) {
  const auto dir = HeldItself(dirs, m);
  (void)dir->SetUnixTime(m.lha->unix_time);
  if (m.lha->header.has_unix_mode) (void)dir->SetUnixPermissions(m.lha->header.unix_mode);
}

void OrderDeepestFirst(std::vector<const ArchiveMember*>& directories) {
  std::stable_sort(
      directories.begin(), directories.end(),
      [](const ArchiveMember* a, const ArchiveMember* b) { return Depth(*a) > Depth(*b); });
}

bool MakeLhaLink(HeldDirectories& dirs, const ArchiveMember& m, const std::string& target_path,
                 bool replace, bool keep) {
  const auto dir = dirs.For(m.name);
  const std::string name = FileNamePart(m.name, kEitherSlash);
  const os::Result<os::PathKind> kind = dir->KindOf(name);
  if (!kind) throw ESystemError(msg::SystemFailure(DisplayPath(target_path), kind.status()));
  if (*kind == os::PathKind::kDirectory)
    throw EFileExists(DisplayPath(target_path) + ": is a directory");
  if (*kind != os::PathKind::kMissing) {
    if (keep) return false;
    if (!replace)
      throw EFileExists(DisplayPath(target_path) +
                        ": exists; not replaced (-f replaces, -k skips)");
  }
  TempFile::PlaceLink(*dir, name, m.lha->link_target, replace, DisplayPath(target_path));
  return true;
}

void SetLhaFileProperties(SysFile& file, const ArchiveMember& m) {
  file.SetUnixTime(m.lha->unix_time);
  if (m.lha->header.has_unix_mode) file.SetUnixPermissions(m.lha->header.unix_mode);
}

namespace {
std::string OwnerColumn(const lha::Header& h) {
  const auto part = [&](const std::string& name, uint16_t id) {
    if (!name.empty()) return Printable(lha::NameToUtf8(name, h.os_id));
    return h.has_unix_owner ? std::to_string(id) : std::string("-");
  };
  if (!h.has_unix_owner && h.user.empty() && h.group.empty()) return "-";
  return part(h.user, h.uid) + "/" + part(h.group, h.gid);
}
}  // namespace

LhaColumns LhaColumnsOf(const ArchiveMember& m) {
  const LhaMemberInfo& info = *m.lha;
  LhaColumns c;
  c.method = lha::MethodName(info.header.method);
  const auto t = static_cast<std::time_t>(info.unix_time);
  std::tm local{};
#ifdef _WIN32
  const bool known = localtime_s(&local, &t) == 0;
#else
  const bool known = localtime_r(&t, &local) != nullptr;
#endif
  char buf[32] = "-";
  if (known) std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
  c.date = buf;
  std::snprintf(buf, sizeof buf, info.header.has_data_crc ? "%04X" : "-",
                static_cast<unsigned>(info.header.data_crc));
  c.checksum = buf;
  // assign, not = "/": GCC 12 warns, falsely, of an overlapping copy there.
  if (info.directory) c.name_suffix.assign(1, '/');
  if (!info.link_target.empty()) c.name_suffix = " -> " + Printable(info.link_target);
  c.owner = OwnerColumn(info.header);
  return c;
}
