#include "platform/text_file.h"

#include "compress/exceptions.h"

TTextFile::~TTextFile() {
  if (IsOpen()) CloseHandle(handle_);
}

void TTextFile::Rewrite(const std::string& path) {
  if (IsOpen()) Close();
  path_ = path;
  handle_ = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                        nullptr);
  if (handle_ == INVALID_HANDLE_VALUE) throw EInOutError(static_cast<int>(GetLastError()));
}

void TTextFile::WriteLine(const std::string& text) {
  if (!IsOpen()) throw EInOutError(kFileNotOpenErrorCode);
  const std::string line = text + "\r\n";
  DWORD written = 0;
  if (!WriteFile(handle_, line.data(), static_cast<DWORD>(line.size()), &written, nullptr)) {
    const DWORD e = GetLastError();
    throw EInOutError(e == ERROR_DISK_FULL || e == ERROR_HANDLE_DISK_FULL ? kDiskFullErrorCode : static_cast<int>(e));
  }
  if (written != line.size()) throw EInOutError(kDiskFullErrorCode);
}

void TTextFile::Close() {
  if (!IsOpen()) throw EInOutError(kFileNotOpenErrorCode);
  const BOOL ok = CloseHandle(handle_);
  handle_ = INVALID_HANDLE_VALUE;
  if (!ok) throw EInOutError(static_cast<int>(GetLastError()));
}
