/*
 * Wraps the NT calls that act on an entry relative to a directory handle. Narrow names go through
 * Wide, then into the counted form each call expects. RenameAt and MarkForDeletion work on a
 * handle the caller already holds and leave it open. Results stay raw NTSTATUS values, so callers
 * can compare them before FromNtStatus turns them into a Status.
 */
#include "base/nt_relative.h"

#include <cstddef>
#include <cstring>
#include <vector>

namespace os::nt {

Status FromNtStatus(NTSTATUS status) {
  if (NT_SUCCESS(status)) return {};
  return Status::FromSystem(static_cast<int>(::RtlNtStatusToDosError(status)));
}

std::wstring Wide(const std::string& name) {
  if (name.empty()) return std::wstring();
  // The first call only measures; with an explicit length, no terminator is counted.
  const int n =
      ::MultiByteToWideChar(CP_ACP, 0, name.data(), static_cast<int>(name.size()), nullptr, 0);
  std::wstring w(static_cast<size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_ACP, 0, name.data(), static_cast<int>(name.size()), w.data(), n);
  return w;
}

NTSTATUS OpenAt(HANDLE dir, const std::string& name, ACCESS_MASK access, ULONG share,
                ULONG disposition, ULONG options, HANDLE& out) {
  out = nullptr;
  std::wstring w = Wide(name);
  // A counted name holds at most 65535 bytes.
  if (w.size() > 32767) return kNameInvalid;
  UNICODE_STRING u;
  u.Buffer = w.data();
  // Lengths are in bytes: 32767 characters make 65534, while 32768 would make 65536 and wrap to 0
  // here, an empty name.
  u.Length = static_cast<USHORT>(w.size() * sizeof(wchar_t));
  u.MaximumLength = u.Length;
  OBJECT_ATTRIBUTES attributes;
  // The attributes point to u, and u to w's characters, so both must outlive the NtCreateFile
  // call.
  InitializeObjectAttributes(&attributes, &u, OBJ_CASE_INSENSITIVE, dir, nullptr);
  IO_STATUS_BLOCK io;
  const NTSTATUS status = ::NtCreateFile(
      &out, access | SYNCHRONIZE, &attributes, &io, nullptr, FILE_ATTRIBUTE_NORMAL, share,
      disposition, options | FILE_SYNCHRONOUS_IO_NONALERT | FILE_OPEN_REPARSE_POINT, nullptr, 0);
  if (!NT_SUCCESS(status)) out = nullptr;
  return status;
}

NTSTATUS RenameAt(HANDLE file, HANDLE dir, const std::string& name, bool replace) {
  const std::wstring w = Wide(name);
  // The name follows the structure's header in one block. For "a.txt" 12 bytes are reserved, but
  // FileNameLength is 10: the terminator is not counted.
  std::vector<char> buffer(offsetof(FILE_RENAME_INFORMATION, FileName) +
                           (w.size() + 1) * sizeof(wchar_t));
  auto* info = reinterpret_cast<FILE_RENAME_INFORMATION*>(buffer.data());
  info->ReplaceIfExists = replace;
  info->RootDirectory = dir;
  info->FileNameLength = static_cast<ULONG>(w.size() * sizeof(wchar_t));
  std::memcpy(info->FileName, w.data(), w.size() * sizeof(wchar_t));
  IO_STATUS_BLOCK io;
  return ::NtSetInformationFile(file, &io, info, static_cast<ULONG>(buffer.size()),
                                FileRenameInformation);
}

NTSTATUS MarkForDeletion(HANDLE file) {
  FILE_DISPOSITION_INFORMATION info{};
  info.DoDeleteFile = TRUE;  // DeleteFile in the system's own headers
  IO_STATUS_BLOCK io;
  return ::NtSetInformationFile(file, &io, &info, sizeof info, FileDispositionInformation);
}

}  // namespace os::nt
