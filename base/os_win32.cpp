// Win32 side of the OS seam: the only file in base/ that includes windows.h.
#include <windows.h>

#include "base/os_seam.h"

namespace os {
namespace {
HANDLE H(void* h) {
  return static_cast<HANDLE>(h);
}
}  // namespace

File::File(File&& other) noexcept : handle_(other.handle_) {
  other.handle_ = nullptr;
}
File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    Close();
    handle_ = other.handle_;
    other.handle_ = nullptr;
  }
  return *this;
}
File::~File() {
  Close();
}

File File::Create(const std::string& path) {
  File f;
  HANDLE h = ::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h != INVALID_HANDLE_VALUE) f.handle_ = h;
  return f;
}

File File::CreateNew(const std::string& path) {
  File f;
  HANDLE h = ::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_DELETE, nullptr,
                           CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h != INVALID_HANDLE_VALUE) f.handle_ = h;
  return f;
}

File File::Adopt(intptr_t native) {
  File f;
  f.handle_ = reinterpret_cast<void*>(native);
  return f;
}

File File::OpenRead(const std::string& path) {
  File f;
  HANDLE h = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h != INVALID_HANDLE_VALUE) f.handle_ = h;
  return f;
}

bool File::IsOpen() const {
  return handle_ != nullptr;
}

namespace {
// Moves up to count bytes through ReadFile or WriteFile, in pieces a DWORD
// can count; -1 when the first call fails.
template <typename Call>
int64_t Transfer(Call call, int64_t count) {
  int64_t done = 0;
  while (done < count) {
    const DWORD chunk = static_cast<DWORD>(count - done > (1 << 30) ? (1 << 30) : count - done);
    DWORD moved = 0;
    if (!call(done, chunk, &moved)) return done > 0 ? done : -1;
    if (moved == 0) break;
    done += moved;
  }
  return done;
}
}  // namespace

int64_t File::Read(void* buffer, int64_t count) {
  auto* p = static_cast<char*>(buffer);
  return Transfer([&](int64_t at, DWORD n,
                      DWORD* got) { return ::ReadFile(H(handle_), p + at, n, got, nullptr); },
                  count);
}

int64_t File::Write(const void* buffer, int64_t count) {
  const auto* p = static_cast<const char*>(buffer);
  return Transfer([&](int64_t at, DWORD n,
                      DWORD* put) { return ::WriteFile(H(handle_), p + at, n, put, nullptr); },
                  count);
}

int64_t File::Seek(int64_t offset, SeekOrigin origin) {
  LARGE_INTEGER dist, pos;
  dist.QuadPart = offset;
  const DWORD method = origin == SeekOrigin::Begin     ? FILE_BEGIN
                       : origin == SeekOrigin::Current ? FILE_CURRENT
                                                       : FILE_END;
  if (!::SetFilePointerEx(H(handle_), dist, &pos, method)) return -1;
  return pos.QuadPart;
}

bool File::SetDosDateTime(int32_t dos) {
  FILETIME local, utc;
  const auto d = static_cast<uint32_t>(dos);
  if (!::DosDateTimeToFileTime(static_cast<WORD>(d >> 16), static_cast<WORD>(d & 0xFFFF), &local))
    return false;
  if (!::LocalFileTimeToFileTime(&local, &utc)) return false;
  return ::SetFileTime(H(handle_), nullptr, nullptr, &utc) != 0;
}

bool File::SetUnixTime(int64_t seconds) {
  // File times count 100 ns from 1601.
  constexpr int64_t kFrom1601 = 11644473600;
  const auto ticks = static_cast<uint64_t>((seconds + kFrom1601) * 10000000);
  FILETIME utc;
  utc.dwLowDateTime = static_cast<DWORD>(ticks);
  utc.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  return ::SetFileTime(H(handle_), nullptr, nullptr, &utc) != 0;
}

bool File::SetUnixPermissions(unsigned mode) {
  if (mode & 0200) return true;
  return SetAttributes(FILE_ATTRIBUTE_READONLY);
}

bool File::SetEnd() {
  return ::SetEndOfFile(H(handle_)) != 0;
}

bool File::SetAttributes(int attributes) {
  FILE_BASIC_INFO info{};
  // Zero would leave the attributes as they are.
  info.FileAttributes =
      attributes & 0xFFFF ? static_cast<DWORD>(attributes & 0xFFFF) : FILE_ATTRIBUTE_NORMAL;
  return ::SetFileInformationByHandle(H(handle_), FileBasicInfo, &info, sizeof info) != 0;
}

bool File::Close() {
  if (!handle_) return true;
  BOOL ok = ::CloseHandle(H(handle_));
  handle_ = nullptr;
  return ok != 0;
}

int LastErrorCode() {
  return static_cast<int>(::GetLastError());
}

std::string SystemErrorText(unsigned long error_code) {
  char* text = nullptr;
  const DWORD n = ::FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error_code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string s = n ? std::string(text, n) : std::string();
  if (text) ::LocalFree(text);
  // Without the line end and the full stop the system puts after its words.
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ' || s.back() == '.'))
    s.pop_back();
  return s.empty() ? "system error " + std::to_string(error_code) : s;
}

std::string LastErrorText() {
  return SystemErrorText(::GetLastError());
}

std::string NativePath(const std::string& path) {
  return path;
}

bool DirectoryExists(const std::string& path) {
  DWORD a = ::GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool FileExists(const std::string& path) {
  DWORD a = ::GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool MakeDirectory(const std::string& path) {
  return ::CreateDirectoryA(path.c_str(), nullptr) != 0;
}

bool RemoveFile(const std::string& path) {
  return ::DeleteFileA(path.c_str()) != 0;
}

bool SetAttributes(const std::string& path, int attributes) {
  return ::SetFileAttributesA(path.c_str(), static_cast<DWORD>(attributes & 0xFFFF)) != 0;
}

int64_t FreeBytes(int drive, const std::string& /*path*/) {
  ULARGE_INTEGER avail;
  BOOL ok;
  if (drive == 0) {
    ok = ::GetDiskFreeSpaceExA(nullptr, &avail, nullptr, nullptr);
  } else {
    char root[4] = {static_cast<char>('A' + drive - 1), ':', '\\', 0};
    ok = ::GetDiskFreeSpaceExA(root, &avail, nullptr, nullptr);
  }
  if (!ok) return -1;
  return avail.QuadPart > static_cast<ULONGLONG>(INT64_MAX) ? INT64_MAX
                                                            : static_cast<int64_t>(avail.QuadPart);
}

FileStamp ReadFileStamp(const std::string& path) {
  FileStamp stamp;
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return stamp;
  FILETIME local;
  WORD date = 0, time = 0;
  if (!::FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) ||
      !::FileTimeToDosDateTime(&local, &date, &time))
    return stamp;
  stamp.dos_date_time = static_cast<int32_t>((static_cast<uint32_t>(date) << 16) | time);
  stamp.attributes = static_cast<int>(data.dwFileAttributes & 0x27);
  stamp.ok = true;
  return stamp;
}

bool SystemTakesName(const std::string& name) {
  for (const char c : name)
    if (static_cast<unsigned char>(c) >= 0x80) return ::GetACP() == CP_UTF8;
  return true;
}

void YieldTimeSlice() {
  ::Sleep(0);
}

}  // namespace os

namespace os {
Module Module::Self() {
  return Module(::GetModuleHandleA(nullptr), false);
}
Module Module::Load(const std::string& name) {
  return Module(::LoadLibraryA(name.c_str()), true);
}
Module::Module(Module&& other) noexcept : handle_(other.handle_), owned_(other.owned_) {
  other.handle_ = nullptr;
}
Module::~Module() {
  if (handle_ && owned_) ::FreeLibrary(static_cast<HMODULE>(handle_));
}
const void* Module::FindResourceBytes(const std::string& name, const std::string& type,
                                      int64_t& size) const {
  size = 0;
  HMODULE m = static_cast<HMODULE>(handle_);
  HRSRC res = ::FindResourceA(m, name.c_str(), type.c_str());
  if (!res) return nullptr;
  HGLOBAL g = ::LoadResource(m, res);
  if (!g) return nullptr;
  size = ::SizeofResource(m, res);
  return ::LockResource(g);
}
}  // namespace os
