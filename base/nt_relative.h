// Windows only, part of the OS seam's Win32 half: the NT calls that open,
// rename and delete one name relative to a directory handle, the entry
// itself and never what a reparse point there leads to. The held
// directories (os_directory_win32.cpp) and the path guard's relative files
// (platform/relative_files.cpp) both stand on these.
#pragma once

#include <windows.h>
#include <winternl.h>

#include <string>

#include "base/os_seam.h"

namespace os::nt {

// The status codes met here (ntstatus.h does not go with windows.h).
constexpr NTSTATUS kNameNotFound = static_cast<NTSTATUS>(0xC0000034);
constexpr NTSTATUS kPathNotFound = static_cast<NTSTATUS>(0xC000003A);
constexpr NTSTATUS kNameCollision = static_cast<NTSTATUS>(0xC0000035);
constexpr NTSTATUS kNameInvalid = static_cast<NTSTATUS>(0xC0000033);

// What attribute bits say an entry is: any reparse point is a link.
inline PathKind KindOfAttributes(DWORD a) {
  return (a & FILE_ATTRIBUTE_REPARSE_POINT) ? PathKind::kLink
         : (a & FILE_ATTRIBUTE_DIRECTORY)   ? PathKind::kDirectory
         : (a & FILE_ATTRIBUTE_DEVICE)      ? PathKind::kOther
                                            : PathKind::kFile;
}

// The failure an NT status stands for, as a Win32 error code; success for
// a success status.
Status FromNtStatus(NTSTATUS status);

// A name in the system's own characters: the narrow strings are in the
// process's code page, as every A function takes them.
std::wstring Wide(const std::string& name);

// Opens the entry name of the directory held by dir, relative to that
// handle, without following a reparse point at it (SYNCHRONIZE and
// synchronous I/O added); out is null when the status is a failure.
NTSTATUS OpenAt(HANDLE dir, const std::string& name, ACCESS_MASK access, ULONG share,
                ULONG disposition, ULONG options, HANDLE& out);

// Renames the file held open (with DELETE access) to name in the directory
// held by dir; replace takes the place of what is there, the entry itself.
NTSTATUS RenameAt(HANDLE file, HANDLE dir, const std::string& name, bool replace);

// Marks the file held open (with DELETE access) to go when its last handle
// is closed.
NTSTATUS MarkForDeletion(HANDLE file);

}  // namespace os::nt
