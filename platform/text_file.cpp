/*
 * Writes a text file line by line through one owned handle, which also serves as the open or
 * closed state. Rewrite or Attach supplies the handle, WriteLine needs it open, and Close gives it
 * up and reports a failure.
 */
#include "platform/text_file.h"

#include <utility>

#include "base/exceptions.h"

void TTextFile::Rewrite(const std::string& path) {
  if (IsOpen()) Close();
  path_ = path;
  handle_ = OpenFileHandle(path, GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS);
  if (!handle_.valid()) throw EInOutError(static_cast<int>(GetLastError()));
}

void TTextFile::Attach(THandle handle, const std::string& path) {
  // Closing first lets a failed close raise before the old path and handle are replaced.
  if (IsOpen()) Close();
  path_ = path;
  handle_ = std::move(handle);
}

void TTextFile::WriteLine(const std::string& text) {
  if (!IsOpen()) throw EInOutError(kFileNotOpenErrorCode);
  const std::string line = text + "\r\n";
  DWORD written = 0;
  if (!WriteFile(handle_.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr)) {
    const DWORD e = GetLastError();
    throw EInOutError(e == ERROR_DISK_FULL || e == ERROR_HANDLE_DISK_FULL ? kDiskFullErrorCode
                                                                          : static_cast<int>(e));
  }
  // WriteFile can succeed with fewer bytes than asked; that counts as a full disk.
  if (written != line.size()) throw EInOutError(kDiskFullErrorCode);
}

void TTextFile::Close() {
  if (!IsOpen()) throw EInOutError(kFileNotOpenErrorCode);
  if (const os::Status closed = handle_.Close(); !closed) throw EInOutError(closed.code());
}
