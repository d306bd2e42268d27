/*
 * Wraps the ANSI Win32 file calls so that callers work with paths and results instead of raw
 * handles and BOOLs. Opening goes through OpenFileHandle, whose THandle closes itself, and
 * ReadFileUpTo builds on it; the copy, move and delete calls turn their outcome into an
 * os::Status. Both directory listings share EntriesOf and differ only in the test they pass it.
 * The functions keep no state between calls.
 */
#include "platform/files.h"

#include "base/os_seam.h"
#include "base/win_path.h"

THandle OpenFileHandle(const std::string& path, DWORD access, DWORD share, DWORD disposition,
                       DWORD flags) {
  return THandle(CreateFileA(path.c_str(), access, share, nullptr, disposition, flags, nullptr));
}

TFileRead ReadFileUpTo(const std::string& path, size_t max_bytes, DWORD share) {
  TFileRead r;
  THandle h = OpenFileHandle(path, GENERIC_READ, share, OPEN_EXISTING);
  if (!h.valid()) {
    r.status = os::LastError();
    return r;
  }
  r.opened = true;
  char buf[4096];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(h.get(), buf, sizeof buf, &got, nullptr)) {
      // The code is taken before the handle's destructor runs, because CloseHandle could replace
      // it. Bytes read before the failure stay in the result.
      r.status = os::LastError();
      break;
    }
    if (got == 0) break;
    r.bytes.append(buf, got);
    // A caller detects a file that is too large by bytes.size() > max_bytes. The excess is at most
    // one buffer: with a limit of 5000, two full reads give 8192 bytes and the loop stops.
    if (r.bytes.size() > max_bytes) break;
  }
  return r;
}

std::string NotMadeReason(const os::Status& status) {
  return status.code() == ERROR_FILE_EXISTS || status.code() == ERROR_ALREADY_EXISTS
             ? msg::kFileInTheWay
             : status.message();
}

bool ForceDirectories(const std::string& path) {
  if (path.empty()) throw ECannotCreateDir(msg::kCannotCreateDir);
  for (const std::string& dir :
       MissingDirectories(path, TDirectoryWalk::kWin32Path, DirectoryExists))
    MakeDirectory(dir);
  // The final state decides, so a level that something else created in the meantime does not count
  // as a failure.
  return DirectoryExists(WithoutTrailingSeparators(path, kBackslash));
}

os::Status CopyFileTo(const std::string& from, const std::string& to, bool fail_if_exists) {
  return os::Checked(CopyFileA(from.c_str(), to.c_str(), fail_if_exists ? TRUE : FALSE));
}

os::Status MoveFileTo(const std::string& from, const std::string& to, DWORD flags) {
  return os::Checked(MoveFileExA(from.c_str(), to.c_str(), flags));
}

os::Status DeleteFileAt(const std::string& path) {
  return os::Checked(DeleteFileA(path.c_str()));
}

os::Status DeleteWhenWindowsStarts(const std::string& path) {
  return os::Checked(MoveFileExA(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT));
}

void ClearReadOnly(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  // INVALID_FILE_ATTRIBUTES has all its bits set, so without the first test a missing file would
  // look read-only.
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
    SetFileAttributesA(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
}

os::Result<int64_t> FreeDiskBytes(const std::string& dir) {
  ULARGE_INTEGER bytes{};
  // The first output is what the calling user may still use, which under a disk quota can be less
  // than the free space of the volume.
  if (!GetDiskFreeSpaceExA(dir.c_str(), &bytes, nullptr, nullptr)) return os::LastError();
  return static_cast<int64_t>(bytes.QuadPart);
}

namespace {

// The names of the entries of a directory that pass the test; nothing when
// it cannot be listed.
template <typename Keep>
std::optional<std::vector<std::string>> EntriesOf(const std::string& directory, Keep keep) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA(JoinPath(directory, "*").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return std::nullopt;
  // FindFirstFileA has already delivered the first entry, so it is tested before the search
  // advances.
  do {
    if (keep(fd)) names.push_back(fd.cFileName);
  } while (FindNextFileA(h, &fd));
  FindClose(h);
  return names;
}

}  // namespace

std::vector<std::string> SubdirectoryNames(const std::string& directory) {
  return EntriesOf(directory,
                   [](const WIN32_FIND_DATAA& fd) {
                     // "." and ".." carry the directory attribute too, so only their names can
                     // exclude them.
                     const std::string name = fd.cFileName;
                     return (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name != "." &&
                            name != "..";
                   })
      .value_or(std::vector<std::string>());
}

std::optional<std::vector<std::string>> FilesIn(const std::string& directory) {
  auto files = EntriesOf(directory, [](const WIN32_FIND_DATAA& fd) {
    return !(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
  });
  if (files)
    for (std::string& f : *files) f = JoinPath(directory, f);
  return files;
}

std::string WindowsDirectoryWithBackslash() {
  char buffer[260] = {};
  GetWindowsDirectoryA(buffer, sizeof buffer);
  buffer[256] = '\0';  // at most 256 characters
  return WithTrailingBackslash(buffer);
}

std::string WindowsDirectory() {
  char buf[MAX_PATH];
  const UINT n = GetWindowsDirectoryA(buf, sizeof buf);
  // When the buffer is too small, the call returns the size it needs, so a length not below the
  // buffer's means there is no usable text.
  return n > 0 && n < sizeof buf ? std::string(buf, n) : std::string();
}

std::string ProgramFilePath() {
  char buf[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, buf, sizeof buf);
  // A truncated path is reported with a length equal to the buffer size, hence the strict
  // comparison.
  return n > 0 && n < sizeof buf ? std::string(buf, n) : std::string();
}

void StartProgram(const std::string& command_line) {
  WinExec(command_line.c_str(), SW_SHOWNORMAL);
}
