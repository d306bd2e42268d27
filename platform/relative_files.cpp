#include "platform/relative_files.h"

#include <winternl.h>

#include <cstring>
#include <vector>

#include "platform/wide_text.h"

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
    o.error = GetLastError();
    o.handle = THandle();
    return false;
  }
  o.attributes = info.dwFileAttributes;
  o.id = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  o.volume = info.dwVolumeSerialNumber;
  o.resolved = ResolvedPathOf(o.handle.get());
  return true;
}

// A name as the system's native calls take it; text must outlive it.
UNICODE_STRING Counted(std::wstring& text) {
  UNICODE_STRING u;
  u.Buffer = text.data();
  u.Length = static_cast<USHORT>(text.size() * sizeof(wchar_t));
  u.MaximumLength = u.Length;
  return u;
}

}  // namespace

TOpened OpenWithoutFollowing(const std::string& path, DWORD access, DWORD share) {
  TOpened o;
  o.handle = OpenFileHandle(path, access | FILE_READ_ATTRIBUTES | SYNCHRONIZE, share, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT);
  if (!o.handle.valid()) {
    o.error = GetLastError();
    return o;
  }
  if (!Describe(o)) return o;
  // The handle does not always carry the reparse bit where the name does
  // (Wine marks links to directories in the name's attributes only).
  const DWORD by_name = GetFileAttributesA(path.c_str());
  if (by_name != INVALID_FILE_ATTRIBUTES) o.attributes |= by_name & FILE_ATTRIBUTE_REPARSE_POINT;
  return o;
}

DWORD RenameRelative(HANDLE file, HANDLE parent, const std::string& name) {
  const std::wstring wide = WideText(name);
  std::vector<unsigned char> info(sizeof(FILE_RENAME_INFORMATION) + wide.size() * sizeof(wchar_t));
  auto* rename = reinterpret_cast<FILE_RENAME_INFORMATION*>(info.data());
  rename->ReplaceIfExists = TRUE;
  rename->RootDirectory = parent;
  rename->FileNameLength = static_cast<ULONG>(wide.size() * sizeof(wchar_t));
  std::memcpy(rename->FileName, wide.data(), rename->FileNameLength);
  IO_STATUS_BLOCK io{};
  const NTSTATUS status = NtSetInformationFile(file, &io, rename, static_cast<ULONG>(info.size()),
                                               FileRenameInformation);
  return NT_SUCCESS(status) ? ERROR_SUCCESS : RtlNtStatusToDosError(status);
}

TOpened OpenRelative(HANDLE parent, const std::string& name, DWORD access, DWORD share, bool create,
                     bool directory) {
  TOpened o;
  std::wstring wide = WideText(name);
  UNICODE_STRING text = Counted(wide);
  OBJECT_ATTRIBUTES attributes;
  InitializeObjectAttributes(&attributes, &text, OBJ_CASE_INSENSITIVE, parent, nullptr);
  IO_STATUS_BLOCK io{};
  HANDLE h = nullptr;
  const ULONG options = FILE_OPEN_REPARSE_POINT | FILE_OPEN_FOR_BACKUP_INTENT |
                        FILE_SYNCHRONOUS_IO_NONALERT |
                        (create ? (directory ? FILE_DIRECTORY_FILE : FILE_NON_DIRECTORY_FILE) : 0);
  const NTSTATUS status = NtCreateFile(&h, access | FILE_READ_ATTRIBUTES | SYNCHRONIZE, &attributes,
                                       &io, nullptr, FILE_ATTRIBUTE_NORMAL, share,
                                       create ? FILE_CREATE : FILE_OPEN, options, nullptr, 0);
  if (!NT_SUCCESS(status)) {
    o.error = RtlNtStatusToDosError(status);
    return o;
  }
  o.handle = THandle(h);
  Describe(o);
  return o;
}

bool IsMissing(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}
