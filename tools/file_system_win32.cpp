// Win32 side of the archiver's file system seam: every name relative to a
// held directory handle through the NT calls (NtCreateFile with a root
// directory, FileRenameInformation, FileDispositionInformation), the entry
// itself opened, never what a reparse point there leads to.
#include <windows.h>
#include <winternl.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "base/os_seam.h"
#include "tools/file_system.h"

namespace sys {

namespace {
bool Fail(std::string& why) {
  why = os::LastErrorText();
  return false;
}

// The status codes met here (ntstatus.h does not go with windows.h).
constexpr NTSTATUS kNameNotFound = static_cast<NTSTATUS>(0xC0000034);
constexpr NTSTATUS kPathNotFound = static_cast<NTSTATUS>(0xC000003A);
constexpr NTSTATUS kNameCollision = static_cast<NTSTATUS>(0xC0000035);
constexpr NTSTATUS kNameInvalid = static_cast<NTSTATUS>(0xC0000033);

HANDLE H(intptr_t h) {
  return reinterpret_cast<HANDLE>(h);
}

bool Failed(NTSTATUS status, std::string& why) {
  const ULONG error = ::RtlNtStatusToDosError(status);
  ::SetLastError(error);
  why = os::SystemErrorText(error);
  return false;
}

// The name in the system's own characters: the narrow strings are in the
// process's code page, as every A function takes them.
std::wstring Wide(const std::string& name) {
  if (name.empty()) return std::wstring();
  const int n =
      ::MultiByteToWideChar(CP_ACP, 0, name.data(), static_cast<int>(name.size()), nullptr, 0);
  std::wstring w(static_cast<size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_ACP, 0, name.data(), static_cast<int>(name.size()), w.data(), n);
  return w;
}

// Opens the entry name of the directory dir itself, never what a reparse
// point there leads to.
NTSTATUS OpenAt(intptr_t dir, const std::string& name, ACCESS_MASK access, ULONG share,
                ULONG disposition, ULONG options, HANDLE& out) {
  std::wstring w = Wide(name);
  if (w.size() > 32767) return kNameInvalid;
  UNICODE_STRING u;
  u.Buffer = w.data();
  u.Length = static_cast<USHORT>(w.size() * sizeof(wchar_t));
  u.MaximumLength = u.Length;
  OBJECT_ATTRIBUTES attributes;
  InitializeObjectAttributes(&attributes, &u, OBJ_CASE_INSENSITIVE, H(dir), nullptr);
  IO_STATUS_BLOCK io;
  const NTSTATUS status = ::NtCreateFile(
      &out, access | SYNCHRONIZE, &attributes, &io, nullptr, FILE_ATTRIBUTE_NORMAL, share,
      disposition, options | FILE_SYNCHRONOUS_IO_NONALERT | FILE_OPEN_REPARSE_POINT, nullptr, 0);
  if (!NT_SUCCESS(status)) out = nullptr;
  return status;
}

constexpr ULONG kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A handle closed when it goes.
struct Held {
  HANDLE h = nullptr;
  ~Held() {
    if (h) ::CloseHandle(h);
  }
};

NTSTATUS AttributesOf(HANDLE h, ULONG& attributes) {
  FILE_BASIC_INFORMATION info{};
  IO_STATUS_BLOCK io;
  const NTSTATUS status =
      ::NtQueryInformationFile(h, &io, &info, sizeof info, FileBasicInformation);
  attributes = info.FileAttributes;
  return status;
}

// A read-only file cannot be replaced nor removed: the bit goes first.
void ClearReadOnly(HANDLE h) {
  ULONG a = 0;
  if (!NT_SUCCESS(AttributesOf(h, a)) || !(a & FILE_ATTRIBUTE_READONLY) ||
      (a & FILE_ATTRIBUTE_DIRECTORY))
    return;
  FILE_BASIC_INFORMATION info{};
  info.FileAttributes =
      (a & ~FILE_ATTRIBUTE_READONLY) ? (a & ~FILE_ATTRIBUTE_READONLY) : FILE_ATTRIBUTE_NORMAL;
  IO_STATUS_BLOCK io;
  ::NtSetInformationFile(h, &io, &info, sizeof info, FileBasicInformation);
}

constexpr const char* kMovedMeanwhile =
    "made outside its directory: the directory was moved or replaced meanwhile";

// The file goes when its last handle is closed.
NTSTATUS MarkForDeletion(HANDLE h) {
  FILE_DISPOSITION_INFORMATION info{};
  info.DoDeleteFile = TRUE;  // DeleteFile in the system's own headers
  IO_STATUS_BLOCK io;
  return ::NtSetInformationFile(h, &io, &info, sizeof info, FileDispositionInformation);
}

// The path the system gives for an open file, without a trailing backslash;
// empty when it gives none.
std::wstring FinalPathOf(HANDLE h) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetFinalPathNameByHandleW(h, path.data(), static_cast<DWORD>(path.size()), 0);
    if (n == 0) return std::wstring();
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(n);
  }
  while (!path.empty() && path.back() == L'\\') path.pop_back();
  return path;
}

// Wine opens the directory that a Unix link leads to as if it were the entry
// itself, reparse point or not: the directory opened must still lie in the
// one it was opened from. True when the system cannot tell.
bool LiesIn(HANDLE child, intptr_t dir) {
  const std::wstring inner = FinalPathOf(child), outer = FinalPathOf(H(dir));
  const size_t cut = inner.rfind(L'\\');
  if (inner.empty() || outer.empty() || cut == std::wstring::npos) return true;
  return ::CompareStringOrdinal(inner.data(), static_cast<int>(cut), outer.data(),
                                static_cast<int>(outer.size()), TRUE) == CSTR_EQUAL;
}

PathKind KindOfAttributes(DWORD a) {
  return (a & FILE_ATTRIBUTE_REPARSE_POINT) ? PathKind::kLink
         : (a & FILE_ATTRIBUTE_DIRECTORY)   ? PathKind::kDirectory
         : (a & FILE_ATTRIBUTE_DEVICE)      ? PathKind::kOther
                                            : PathKind::kFile;
}
}  // namespace

bool KindOf(const std::string& path, PathKind& kind, std::string& why) {
  const DWORD a = ::GetFileAttributesA(path.c_str());
  if (a == INVALID_FILE_ATTRIBUTES) {
    const DWORD e = ::GetLastError();
    if (e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND) {
      kind = PathKind::kMissing;
      return true;
    }
    return Fail(why);
  }
  kind = KindOfAttributes(a);
  return true;
}

bool Directory::Open(const std::string& path, Directory& dir, std::string& why) {
  std::string p = path.empty() ? "." : path;
  if (p.size() == 2 && p[1] == ':') p += '.';  // "C:" alone is a file name to the system
  const HANDLE h =
      ::CreateFileA(p.c_str(), FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES,
                    kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return Fail(why);
  BY_HANDLE_FILE_INFORMATION info;
  if (!::GetFileInformationByHandle(h, &info) ||
      !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    ::CloseHandle(h);
    ::SetLastError(ERROR_DIRECTORY);
    return Fail(why);
  }
  dir = Directory();
  dir.handle_ = reinterpret_cast<intptr_t>(h);
  dir.path_ = path;
  return true;
}

Directory::~Directory() {
  if (handle_ != -1) ::CloseHandle(H(handle_));
}

std::string Directory::PathOf(const std::string& name) const {
  if (path_.empty()) return name;
  return path_.back() == '\\' || path_.back() == '/' ? path_ + name : path_ + '\\' + name;
}

bool Directory::KindOf(const std::string& name, PathKind& kind, std::string& why) const {
  Held f;
  const NTSTATUS status = OpenAt(handle_, name, FILE_READ_ATTRIBUTES, kShareAll, FILE_OPEN, 0, f.h);
  if (status == kNameNotFound || status == kPathNotFound) {
    kind = PathKind::kMissing;
    return true;
  }
  if (!NT_SUCCESS(status)) return Failed(status, why);
  ULONG a = 0;
  if (const NTSTATUS s = AttributesOf(f.h, a); !NT_SUCCESS(s)) return Failed(s, why);
  kind = KindOfAttributes(a);
  return true;
}

Directory::Child Directory::OpenChild(const std::string& name, Directory& child,
                                      std::string& why) const {
  // Held without delete sharing: no one renames it or swaps it for a link
  // through the system while it is held. What is there may change between
  // one look and the next (another thread making it): a few more looks.
  for (int look = 0; look < 8; ++look) {
    HANDLE h = nullptr;
    NTSTATUS status =
        OpenAt(handle_, name, FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES,
               FILE_SHARE_READ | FILE_SHARE_WRITE, FILE_OPEN, FILE_DIRECTORY_FILE, h);
    if (NT_SUCCESS(status)) {
      ULONG a = 0;
      status = AttributesOf(h, a);
      if (NT_SUCCESS(status) && !(a & FILE_ATTRIBUTE_REPARSE_POINT) && LiesIn(h, handle_)) {
        child = Directory();
        child.handle_ = reinterpret_cast<intptr_t>(h);
        child.path_ = PathOf(name);
        return Child::kOpened;
      }
      ::CloseHandle(h);
      if (NT_SUCCESS(status)) return Child::kLink;
      Failed(status, why);
      return Child::kFailed;
    }
    if (status == kNameNotFound) {
      status = OpenAt(handle_, name, FILE_LIST_DIRECTORY, kShareAll, FILE_CREATE,
                      FILE_DIRECTORY_FILE, h);
      if (NT_SUCCESS(status)) ::CloseHandle(h);
      if (NT_SUCCESS(status) || status == kNameCollision) continue;
      Failed(status, why);
      return Child::kNotMade;
    }
    PathKind kind = PathKind::kMissing;
    if (!KindOf(name, kind, why)) return Child::kFailed;
    if (kind == PathKind::kLink) return Child::kLink;
    if (kind == PathKind::kFile || kind == PathKind::kOther) return Child::kNotDirectory;
    if (kind == PathKind::kDirectory) {
      // A directory that cannot be opened as one: the system's cause.
      Failed(status, why);
      return Child::kFailed;
    }
  }
  why = "changed again and again while it was opened";
  return Child::kFailed;
}

bool Directory::CreateNew(const std::string& name, os::File& file, std::string& why) const {
  HANDLE h = nullptr;
  // Shared for deletion, so that it can be removed while still open (the
  // clean-up on an interrupt).
  const NTSTATUS status = OpenAt(handle_, name, GENERIC_READ | GENERIC_WRITE | DELETE,
                                 FILE_SHARE_DELETE, FILE_CREATE, FILE_NON_DIRECTORY_FILE, h);
  if (!NT_SUCCESS(status)) return Failed(status, why);
  if (!LiesIn(h, handle_)) {
    // Wine looks the name up below the Unix path the directory had when it
    // was opened, which a Unix link may have taken over since.
    MarkForDeletion(h);
    ::CloseHandle(h);
    why = kMovedMeanwhile;
    return false;
  }
  file = os::File::Adopt(reinterpret_cast<intptr_t>(h));
  return true;
}

bool Directory::Rename(const std::string& from, const std::string& to, bool replace,
                       std::string& why) const {
  Held source;
  NTSTATUS status = OpenAt(handle_, from, DELETE, kShareAll, FILE_OPEN, 0, source.h);
  if (!NT_SUCCESS(status)) return Failed(status, why);
  if (replace) {
    // A read-only file in the way is replaced too, as asked.
    Held target;
    if (NT_SUCCESS(OpenAt(handle_, to, FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, kShareAll,
                          FILE_OPEN, 0, target.h)))
      ClearReadOnly(target.h);
  }
  const std::wstring w = Wide(to);
  std::vector<char> buffer(offsetof(FILE_RENAME_INFORMATION, FileName) +
                           (w.size() + 1) * sizeof(wchar_t));
  auto* info = reinterpret_cast<FILE_RENAME_INFORMATION*>(buffer.data());
  info->ReplaceIfExists = replace;
  info->RootDirectory = H(handle_);
  info->FileNameLength = static_cast<ULONG>(w.size() * sizeof(wchar_t));
  std::memcpy(info->FileName, w.data(), w.size() * sizeof(wchar_t));
  IO_STATUS_BLOCK io;
  status = ::NtSetInformationFile(source.h, &io, info, static_cast<ULONG>(buffer.size()),
                                  FileRenameInformation);
  if (!NT_SUCCESS(status)) return Failed(status, why);
  if (!LiesIn(source.h, handle_)) {
    // Wine renames by the Unix paths, which a Unix link may have taken over
    // meanwhile: what landed elsewhere goes again.
    MarkForDeletion(source.h);
    why = kMovedMeanwhile;
    return false;
  }
  return true;
}

bool Directory::MakeLink(const std::string&, const std::string&, std::string& why) const {
  // Symbolic links need a privilege that programs rarely hold here.
  why = "symbolic links are not made on Windows";
  return false;
}

bool Directory::Remove(const std::string& name, std::string& why) const {
  Held f;
  NTSTATUS status = OpenAt(handle_, name, DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                           kShareAll, FILE_OPEN, FILE_NON_DIRECTORY_FILE, f.h);
  if (!NT_SUCCESS(status)) return Failed(status, why);
  ClearReadOnly(f.h);
  status = MarkForDeletion(f.h);
  return NT_SUCCESS(status) || Failed(status, why);
}

bool PathFits(const std::string& path, std::string& why) {
  // The programs are not marked as aware of long paths: no path of MAX_PATH
  // characters or more, in full, can be opened by its name.
  const std::wstring w = Wide(path);
  if (w.size() < MAX_PATH && ::GetFullPathNameW(w.c_str(), 0, nullptr, nullptr) <= MAX_PATH)
    return true;
  why = os::SystemErrorText(ERROR_FILENAME_EXCED_RANGE);
  return false;
}

}  // namespace sys
