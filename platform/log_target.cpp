/*
 * Opens or creates a log file and hands back a handle to it, or a reason in words. A first look by
 * name gives early refusals; the decisive checks then run on the open handle, so they concern the
 * very file that will be written. Truncation comes last, since it destroys what the earlier checks
 * read.
 */
#include "platform/log_target.h"

#include <windows.h>

#include "base/os_seam.h"
#include "platform/canonical_path.h"
#include "platform/relative_files.h"

namespace {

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

TLogTarget OpenLogTarget(const std::string& path, const std::string& signature,
                         size_t signature_after) {
  const DWORD by_name = GetFileAttributesA(path.c_str());
  // INVALID_FILE_ATTRIBUTES has every bit set, so without this comparison a missing file would
  // pass for a directory.
  if (by_name != INVALID_FILE_ATTRIBUTES && (by_name & FILE_ATTRIBUTE_DIRECTORY))
    return Refused("it is a directory");
  if (by_name != INVALID_FILE_ATTRIBUTES && (by_name & FILE_ATTRIBUTE_REPARSE_POINT))
    return Refused("it is a link");
  const DWORD access = GENERIC_READ | GENERIC_WRITE;
  THandle h = OpenFileHandle(path, access, FILE_SHARE_READ, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT);
  // Decides whether a refusal deletes the file; only the creating open below asks for the DELETE
  // access this needs.
  bool made = false;
  if (!h.valid() && GetLastError() == ERROR_FILE_NOT_FOUND) {
    // CREATE_NEW makes no file through a link that leads nowhere: the name
    // then exists, and the open fails.
    h = OpenFileHandle(path, access | DELETE, FILE_SHARE_READ, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT);
    made = h.valid();
  }
  if (!h.valid()) {
    const os::Status refused = os::LastError();
    const int error = refused.code();
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)
      return Refused("it is a link that leads nowhere, or it appeared while it was opened");
    if (error == ERROR_PATH_NOT_FOUND) return Refused("its directory does not exist");
    return Refused(refused.message());
  }
  // A file this call made goes again when it is refused.
  const auto refuse = [&](std::string problem) {
    if (made) {
      // The deletion takes effect when the last handle to the file closes.
      FILE_DISPOSITION_INFO disposition{TRUE};
      SetFileInformationByHandle(h.get(), FileDispositionInfo, &disposition, sizeof disposition);
    }
    return Refused(std::move(problem));
  };
  if (GetFileType(h.get()) != FILE_TYPE_DISK) return refuse("it is a device, not a file");
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(h.get(), &info)) return refuse(os::LastError().message());
  if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return refuse("it is a directory");
  if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) return refuse("it is a link");
  // The open flag covers only the last name in the path; comparing the resolved path also catches
  // a link among the directories above it.
  const std::string resolved = ResolvedPathOf(h.get());
  if (resolved.empty() || !SameFileName(resolved, LongPathName(FullPathName(path))))
    return refuse("it is reached through a link" +
                  (resolved.empty() ? std::string() : " (it is " + resolved + ")"));
  if (!made) {
    const std::string first = FirstBytes(h.get(), signature_after + signature.size());
    // With signature_after 10 and a 4-byte signature, up to 14 bytes are read, and bytes 10 to 13
    // must equal it. The size test keeps compare from throwing on a shorter file.
    const bool earlier_log = first.compare(0, signature.size(), signature) == 0 ||
                             (first.size() > signature_after &&
                              first.compare(signature_after, std::string::npos, signature) == 0);
    if (!first.empty() && !earlier_log)
      return Refused("it is a file that is not an earlier log of this program");
  }
  // Reading moved the file pointer, and SetEndOfFile cuts at that pointer, so without the rewind
  // the bytes read would stay.
  if (SetFilePointer(h.get(), 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER ||
      !SetEndOfFile(h.get()))
    return refuse(os::LastError().message());
  return {std::move(h), std::string()};
}
