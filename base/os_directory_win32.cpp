// Win32 side of the directories held open: every name relative to a
// held directory handle through the NT calls (NtCreateFile with a root
// directory, FileRenameInformation, FileDispositionInformation), the entry
// itself opened, never what a reparse point there leads to.
#include <windows.h>
#include <winternl.h>

#include "base/nt_relative.h"
#include "base/os_directory.h"

namespace os {

namespace {

using nt::kNameCollision;
using nt::kNameNotFound;
using nt::kPathNotFound;
using nt::MarkForDeletion;

HANDLE H(intptr_t h) {
  return reinterpret_cast<HANDLE>(h);
}

Status Failed(NTSTATUS status) {
  return nt::FromNtStatus(status);
}

// Opens the entry name of the held directory dir itself.
NTSTATUS OpenAt(intptr_t dir, const std::string& name, ACCESS_MASK access, ULONG share,
                ULONG disposition, ULONG options, HANDLE& out) {
  return nt::OpenAt(H(dir), name, access, share, disposition, options, out);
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

using nt::KindOfAttributes;
}  // namespace

Result<Directory> Directory::Open(const std::string& path) {
  std::string p = path.empty() ? "." : path;
  if (p.size() == 2 && p[1] == ':') p += '.';  // "C:" alone is a file name to the system
  const HANDLE h =
      ::CreateFileA(p.c_str(), FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES,
                    kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return LastError();
  Directory dir;
  dir.handle_ = reinterpret_cast<intptr_t>(h);
  dir.path_ = path;
  BY_HANDLE_FILE_INFORMATION info;
  if (!::GetFileInformationByHandle(h, &info) ||
      !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return Status::FromSystem(ERROR_DIRECTORY);
  return dir;
}

Directory::~Directory() {
  if (handle_ != -1) ::CloseHandle(H(handle_));
}

std::string Directory::PathOf(const std::string& name) const {
  if (path_.empty()) return name;
  return path_.back() == '\\' || path_.back() == '/' ? path_ + name : path_ + '\\' + name;
}

Result<PathKind> Directory::KindOf(const std::string& name) const {
  Held f;
  const NTSTATUS status = OpenAt(handle_, name, FILE_READ_ATTRIBUTES, kShareAll, FILE_OPEN, 0, f.h);
  if (status == kNameNotFound || status == kPathNotFound) return PathKind::kMissing;
  if (!NT_SUCCESS(status)) return Failed(status);
  ULONG a = 0;
  if (const NTSTATUS s = AttributesOf(f.h, a); !NT_SUCCESS(s)) return Failed(s);
  return KindOfAttributes(a);
}

OpenedChild Directory::OpenChild(const std::string& name) const {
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
        OpenedChild child;
        child.result = Child::kOpened;
        child.dir.handle_ = reinterpret_cast<intptr_t>(h);
        child.dir.path_ = PathOf(name);
        return child;
      }
      ::CloseHandle(h);
      if (NT_SUCCESS(status)) return {Child::kLink, Directory(), Status()};
      return {Child::kFailed, Directory(), Failed(status)};
    }
    if (status == kNameNotFound) {
      status = OpenAt(handle_, name, FILE_LIST_DIRECTORY, kShareAll, FILE_CREATE,
                      FILE_DIRECTORY_FILE, h);
      if (NT_SUCCESS(status)) ::CloseHandle(h);
      if (NT_SUCCESS(status) || status == kNameCollision) continue;
      return {Child::kNotMade, Directory(), Failed(status)};
    }
    const Result<PathKind> kind = KindOf(name);
    if (!kind) return {Child::kFailed, Directory(), kind.status()};
    if (*kind == PathKind::kLink) return {Child::kLink, Directory(), Status()};
    if (*kind == PathKind::kFile || *kind == PathKind::kOther)
      return {Child::kNotDirectory, Directory(), Status()};
    // A directory that cannot be opened as one: the system's cause.
    if (*kind == PathKind::kDirectory) return {Child::kFailed, Directory(), Failed(status)};
  }
  return {Child::kFailed, Directory(), Status::Own(OwnFailure::kChangedWhileOpened)};
}

Result<File> Directory::CreateNew(const std::string& name) const {
  HANDLE h = nullptr;
  // Shared for deletion, so that it can be removed while still open (the
  // clean-up on an interrupt).
  const NTSTATUS status = OpenAt(handle_, name, GENERIC_READ | GENERIC_WRITE | DELETE,
                                 FILE_SHARE_DELETE, FILE_CREATE, FILE_NON_DIRECTORY_FILE, h);
  if (!NT_SUCCESS(status)) return Failed(status);
  if (!LiesIn(h, handle_)) {
    // Wine looks the name up below the Unix path the directory had when it
    // was opened, which a Unix link may have taken over since.
    MarkForDeletion(h);
    ::CloseHandle(h);
    return Status::Own(OwnFailure::kMovedMeanwhile);
  }
  return File::Adopt(reinterpret_cast<intptr_t>(h));
}

Status Directory::Rename(const std::string& from, const std::string& to, bool replace) const {
  Held source;
  NTSTATUS status = OpenAt(handle_, from, DELETE, kShareAll, FILE_OPEN, 0, source.h);
  if (!NT_SUCCESS(status)) return Failed(status);
  if (replace) {
    // A read-only file in the way is replaced too, as asked.
    Held target;
    if (NT_SUCCESS(OpenAt(handle_, to, FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, kShareAll,
                          FILE_OPEN, 0, target.h)))
      ClearReadOnly(target.h);
  }
  status = nt::RenameAt(source.h, H(handle_), to, replace);
  if (!NT_SUCCESS(status)) return Failed(status);
  if (!LiesIn(source.h, handle_)) {
    // Wine renames by the Unix paths, which a Unix link may have taken over
    // meanwhile: what landed elsewhere goes again.
    MarkForDeletion(source.h);
    return Status::Own(OwnFailure::kMovedMeanwhile);
  }
  return {};
}

Status Directory::MakeLink(const std::string&, const std::string&) const {
  // Symbolic links need a privilege that programs rarely hold here.
  return Status::Own(OwnFailure::kLinksNotMade);
}

Status Directory::Remove(const std::string& name) const {
  Held f;
  const NTSTATUS status =
      OpenAt(handle_, name, DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, kShareAll,
             FILE_OPEN, FILE_NON_DIRECTORY_FILE, f.h);
  if (!NT_SUCCESS(status)) return Failed(status);
  ClearReadOnly(f.h);
  return nt::FromNtStatus(MarkForDeletion(f.h));
}

Result<File> Directory::Itself() const {
  // The empty name, relative to the held handle, is the directory itself.
  HANDLE h = nullptr;
  const NTSTATUS status = OpenAt(handle_, std::string(), FILE_WRITE_ATTRIBUTES, kShareAll,
                                 FILE_OPEN, FILE_DIRECTORY_FILE, h);
  if (!NT_SUCCESS(status)) return Failed(status);
  return File::Adopt(reinterpret_cast<intptr_t>(h));
}

Status Directory::SetUnixPermissions(unsigned) const {
  return {};
}

Status PathFits(const std::string& path) {
  // The programs are not marked as aware of long paths: no path of MAX_PATH
  // characters or more, in full, can be opened by its name.
  const std::wstring w = nt::Wide(path);
  if (w.size() < MAX_PATH && ::GetFullPathNameW(w.c_str(), 0, nullptr, nullptr) <= MAX_PATH)
    return {};
  return Status::FromSystem(ERROR_FILENAME_EXCED_RANGE);
}

}  // namespace os
