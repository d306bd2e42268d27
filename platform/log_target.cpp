#include "platform/log_target.h"

#include <windows.h>

#include "compress/os_seam.h"

namespace {

std::string FullPathName(const std::string& path) {
  DWORD n = GetFullPathNameA(path.c_str(), 0, nullptr, nullptr);
  if (n == 0) return {};
  std::string full(n, '\0');
  n = GetFullPathNameA(path.c_str(), n, full.data(), nullptr);
  if (n == 0 || n >= full.size()) return {};
  full.resize(n);
  return full;
}

std::string LongPathName(const std::string& path) {
  DWORD n = GetLongPathNameA(path.c_str(), nullptr, 0);
  if (n == 0) return path;
  std::string long_name(n, '\0');
  n = GetLongPathNameA(path.c_str(), long_name.data(), n);
  if (n == 0 || n >= long_name.size()) return path;
  long_name.resize(n);
  return long_name;
}

// Where the system finds the open file, as a drive or share path.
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
    s.assign(n, '\0');
  }
  return {};
}

// The file's first bytes, as many as the signature has.
std::string FirstBytes(HANDLE h, size_t count) {
  std::string bytes(count, '\0');
  DWORD got = 0;
  if (!ReadFile(h, bytes.data(), static_cast<DWORD>(count), &got, nullptr)) return {};
  bytes.resize(got);
  return bytes;
}

TLogTarget Refused(std::string problem) {
  return {THandle(), std::move(problem)};
}

}  // namespace

TLogTarget OpenLogTarget(const std::string& path, const std::string& signature) {
  const DWORD by_name = GetFileAttributesA(path.c_str());
  if (by_name != INVALID_FILE_ATTRIBUTES && (by_name & FILE_ATTRIBUTE_DIRECTORY))
    return Refused("it is a directory");
  if (by_name != INVALID_FILE_ATTRIBUTES && (by_name & FILE_ATTRIBUTE_REPARSE_POINT))
    return Refused("it is a link");
  const DWORD access = GENERIC_READ | GENERIC_WRITE;
  THandle h = OpenFileHandle(path, access, FILE_SHARE_READ, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT);
  bool made = false;
  if (!h.valid() && GetLastError() == ERROR_FILE_NOT_FOUND) {
    // CREATE_NEW makes no file through a link that leads nowhere: the name
    // then exists, and the open fails.
    h = OpenFileHandle(path, access | DELETE, FILE_SHARE_READ, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT);
    made = h.valid();
  }
  if (!h.valid()) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)
      return Refused("it is a link that leads nowhere, or it appeared while it was opened");
    if (error == ERROR_PATH_NOT_FOUND) return Refused("its directory does not exist");
    return Refused(os::SystemErrorText(error));
  }
  // A file this call made goes again when it is refused.
  const auto refuse = [&](std::string problem) {
    if (made) {
      FILE_DISPOSITION_INFO disposition{TRUE};
      SetFileInformationByHandle(h.get(), FileDispositionInfo, &disposition, sizeof disposition);
    }
    return Refused(std::move(problem));
  };
  if (GetFileType(h.get()) != FILE_TYPE_DISK) return refuse("it is a device, not a file");
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(h.get(), &info)) return refuse(os::LastErrorText());
  if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return refuse("it is a directory");
  if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) return refuse("it is a link");
  const std::string resolved = ResolvedPathOf(h.get());
  if (resolved.empty() || !SameFileName(resolved, LongPathName(FullPathName(path))))
    return refuse("it is reached through a link" +
                  (resolved.empty() ? std::string() : " (it is " + resolved + ")"));
  if (!made) {
    const std::string first = FirstBytes(h.get(), signature.size());
    if (!first.empty() && first != signature)
      return Refused("it is a file that is not an earlier log of this program");
  }
  if (SetFilePointer(h.get(), 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER ||
      !SetEndOfFile(h.get()))
    return refuse(os::LastErrorText());
  return {std::move(h), std::string()};
}
