#include "platform/relative_files.h"

#include "base/nt_relative.h"
#include "base/os_seam.h"

std::string ResolvedPathOf(HANDLE h) {
  // Asked with a buffer: Wine's answer to a size query without one is 0.
  std::string s(MAX_PATH, '\0');
  for (int tries = 0; tries < 2; ++tries) {
    const DWORD n = GetFinalPathNameByHandleA(h, s.data(), static_cast<DWORD>(s.size()),
                                              FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (n == 0) return {};
    if (n < s.size()) {
      s.resize(n);
      if (s.rfind("\\\\?\\UNC\\", 0) == 0) return "\\\\" + s.substr(8);
      if (s.rfind("\\\\?\\", 0) == 0) return s.substr(4);
      return s;
    }
    s.assign(n, '\0');  // n counts the terminating zero too
  }
  return {};
}

namespace {

// Fills in what the handle says of the file it holds; false (and the error)
// when it cannot tell.
bool Describe(TOpened& o) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(o.handle.get(), &info)) {
    o.status = os::LastError();
    o.handle = THandle();
    return false;
  }
  o.attributes = info.dwFileAttributes;
  o.id = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  o.volume = info.dwVolumeSerialNumber;
  o.resolved = ResolvedPathOf(o.handle.get());
  return true;
}

}  // namespace

TOpened OpenWithoutFollowing(const std::string& path, DWORD access, DWORD share) {
  TOpened o;
  o.handle = OpenFileHandle(path, access | FILE_READ_ATTRIBUTES | SYNCHRONIZE, share, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT);
  if (!o.handle.valid()) {
    o.status = os::LastError();
    return o;
  }
  if (!Describe(o)) return o;
  // The handle does not always carry the reparse bit where the name does
  // (Wine marks links to directories in the name's attributes only).
  if (const os::Result<os::PathKind> by_name = os::KindOf(path);
      by_name && *by_name == os::PathKind::kLink)
    o.attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
  return o;
}

os::Status RenameRelative(HANDLE file, HANDLE parent, const std::string& name) {
  return os::nt::FromNtStatus(os::nt::RenameAt(file, parent, name, true));
}

TOpened OpenRelative(HANDLE parent, const std::string& name, DWORD access, DWORD share, bool create,
                     bool directory) {
  TOpened o;
  HANDLE h = nullptr;
  const ULONG options = FILE_OPEN_FOR_BACKUP_INTENT |
                        (create ? (directory ? FILE_DIRECTORY_FILE : FILE_NON_DIRECTORY_FILE) : 0);
  const NTSTATUS status = os::nt::OpenAt(parent, name, access | FILE_READ_ATTRIBUTES, share,
                                         create ? FILE_CREATE : FILE_OPEN, options, h);
  if (!NT_SUCCESS(status)) {
    o.status = os::nt::FromNtStatus(status);
    return o;
  }
  o.handle = THandle(h);
  Describe(o);
  return o;
}
