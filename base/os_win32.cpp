// Win32 side of the OS seam (with os_directory_win32.cpp and nt_relative.*,
// the only files of base/ that include windows.h).
// A failure carries GetLastError(), read where the call returned.
#include <windows.h>

#include <cerrno>
#include <utility>

#include "base/nt_relative.h"
#include "base/os_seam.h"

namespace os {
namespace {
// Carries out the seam's calls through the Win32 API. Its error codes are already the ones the
// engine uses, so a Status holds the same number twice. A File owns one HANDLE, with null for
// none: the open functions pass CreateFileA's result through Opened, which turns
// INVALID_HANDLE_VALUE into a failure, so that IsOpen and Close need only test for null. Reads and
// writes share the Transfer loop, and a Module frees its handle only if it loaded the library
// itself.
HANDLE H(void* h) {
  return static_cast<HANDLE>(h);
}

Result<File> Opened(HANDLE h) {
  if (h == INVALID_HANDLE_VALUE) return LastError();
  return File::Adopt(reinterpret_cast<intptr_t>(h));
}
}  // namespace

Status Status::FromSystem(int native_code) {
  return Status(native_code, native_code);
}

Status LastError() {
  return Status::FromSystem(static_cast<int>(::GetLastError()));
}

Status StreamError() {
  // A short write sets errno alone; a failed one maps the system's code to it.
  const int runtime = errno;
  // Tested before LastError(), whose code may be left over from an earlier call in this case.
  if (runtime == ENOSPC) return Status::FromSystem(ERROR_DISK_FULL);
  if (const Status system = LastError(); !system.ok()) return system;
  // With no system code to give, errno chooses one, so that a failed stream call does not come
  // back as code 0, which is success.
  return Status::FromSystem(runtime == EPIPE ? ERROR_BROKEN_PIPE : ERROR_WRITE_FAULT);
}

File::File(File&& other) noexcept : handle_(other.handle_) {
  // Leaves the source closed, so that its destructor does not close the handle a second time.
  other.handle_ = nullptr;
}
File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    // The result of closing the old file is dropped; call Close() first where a failed write must
    // be noticed.
    Close();
    handle_ = other.handle_;
    other.handle_ = nullptr;
  }
  return *this;
}
File::~File() {
  Close();
}

Result<File> File::Create(const std::string& path) {
  // CREATE_ALWAYS fails with access denied on an existing file that is hidden or system, because
  // those attributes are not asked for here.
  return Opened(::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
}

Result<File> File::CreateNew(const std::string& path) {
  return Opened(::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_DELETE,
                              nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
}

File File::Adopt(intptr_t native) {
  File f;
  f.handle_ = reinterpret_cast<void*>(native);
  return f;
}

Result<File> File::OpenRead(const std::string& path) {
  // Sharing for writing lets a file be read while another program has it open for writing; without
  // it the open would end in a sharing violation.
  return Opened(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

bool File::IsOpen() const {
  return handle_ != nullptr;
}

namespace {
// Moves up to count bytes through ReadFile or WriteFile, in pieces a DWORD
// can count. A failure after some bytes have moved ends a read with what it
// got; a write fails.
template <bool kPartialIsDone, typename Call>
Result<int64_t> Transfer(Call call, int64_t count) {
  int64_t done = 0;
  while (done < count) {
    // The count passed to the system is a 32-bit DWORD, so larger requests are split: 3 GiB take
    // at least three calls of 1 GiB.
    const DWORD chunk = static_cast<DWORD>(count - done > (1 << 30) ? (1 << 30) : count - done);
    DWORD moved = 0;
    if (!call(done, chunk, &moved)) {
      // A read that fails in its second piece still returns the first; a write returns the
      // failure, although the earlier pieces are already written.
      if (done == 0 || !kPartialIsDone) return LastError();
      return done;
    }
    // A read that succeeds with zero bytes has reached the end of the file, and the count so far
    // is returned.
    if (moved == 0) {
      // Nothing taken and no error: the device is full.
      if (!kPartialIsDone) return Status::FromSystem(ERROR_DISK_FULL);
      break;
    }
    done += moved;
  }
  return done;
}
}  // namespace

Result<int64_t> File::Read(void* buffer, int64_t count) {
  auto* p = static_cast<char*>(buffer);
  // With a null OVERLAPPED pointer the call works from the file's own position and moves it on, so
  // the offset applies to the buffer alone.
  return Transfer<true>([&](int64_t at, DWORD n,
                            DWORD* got) { return ::ReadFile(H(handle_), p + at, n, got, nullptr); },
                        count);
}

Result<int64_t> File::Write(const void* buffer, int64_t count) {
  const auto* p = static_cast<const char*>(buffer);
  return Transfer<false>(
      [&](int64_t at, DWORD n, DWORD* put) {
        return ::WriteFile(H(handle_), p + at, n, put, nullptr);
      },
      count);
}

Result<int64_t> File::Seek(int64_t offset, SeekOrigin origin) {
  LARGE_INTEGER dist, pos;
  dist.QuadPart = offset;
  const DWORD method = origin == SeekOrigin::Begin     ? FILE_BEGIN
                       : origin == SeekOrigin::Current ? FILE_CURRENT
                                                       : FILE_END;
  // A position past the end is accepted; the file grows only with a later write or SetEnd.
  if (!::SetFilePointerEx(H(handle_), dist, &pos, method)) return LastError();
  return static_cast<int64_t>(pos.QuadPart);
}

Status File::SetDosDateTime(int32_t dos) {
  FILETIME local, utc;
  const auto d = static_cast<uint32_t>(dos);
  // The high word is the date and the low word the time: 0x58CF63C5 splits into 0x58CF, 15 June
  // 2024, and 0x63C5, 12:30:10. LocalFileTimeToFileTime applies the daylight saving in force now,
  // not the one of that date.
  if (!::DosDateTimeToFileTime(static_cast<WORD>(d >> 16), static_cast<WORD>(d & 0xFFFF), &local) ||
      !::LocalFileTimeToFileTime(&local, &utc))
    return LastError();
  // The null pointers leave the creation and last-access times as they are.
  return Checked(::SetFileTime(H(handle_), nullptr, nullptr, &utc));
}

Status File::SetUnixTime(int64_t seconds) {
  // File times count 100 ns from 1601.
  constexpr int64_t kFrom1601 = 11644473600;
  // 0 seconds, the start of 1970, gives 116444736000000000 ticks; seconds before 1970 are negative
  // and work back to 1601. FILETIME takes the result as two 32-bit halves.
  const auto ticks = static_cast<uint64_t>((seconds + kFrom1601) * 10000000);
  FILETIME utc;
  utc.dwLowDateTime = static_cast<DWORD>(ticks);
  utc.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  return Checked(::SetFileTime(H(handle_), nullptr, nullptr, &utc));
}

Status File::SetUnixPermissions(unsigned mode) {
  // With the owner's write bit, as in 0644, nothing is done, so a read-only attribute already
  // there stays; 0444 goes on to set it.
  if (mode & 0200) return {};
  return SetAttributes(FILE_ATTRIBUTE_READONLY);
}

Status File::SetEnd() {
  return Checked(::SetEndOfFile(H(handle_)));
}

Status File::SetAttributes(int attributes) {
  // Times left at zero tell the system to keep the file's own, so that only the attributes change.
  FILE_BASIC_INFO info{};
  // Zero would leave the attributes as they are.
  info.FileAttributes =
      attributes & 0xFFFF ? static_cast<DWORD>(attributes & 0xFFFF) : FILE_ATTRIBUTE_NORMAL;
  return Checked(::SetFileInformationByHandle(H(handle_), FileBasicInfo, &info, sizeof info));
}

Status File::Close() {
  if (!handle_) return {};
  // The handle is cleared before CloseHandle runs, so that even after a failure the destructor
  // does not close it again.
  return Checked(::CloseHandle(H(std::exchange(handle_, nullptr))));
}

std::string SystemErrorText(unsigned long error_code) {
  if (const char* own = OwnFailureText(error_code)) return own;
  char* text = nullptr;
  // The system allocates the text and stores its address through the cast pointer, so it must be
  // released with LocalFree. IGNORE_INSERTS leaves marks such as %1 as they stand, since there are
  // no arguments to fill them.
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

std::string NativePath(const std::string& path) {
  return path;
}

// Here rather than beside the held directories, so that a program that asks
// only this does not link them.
Result<PathKind> KindOf(const std::string& path) {
  const DWORD a = ::GetFileAttributesA(path.c_str());
  if (a == INVALID_FILE_ATTRIBUTES) {
    const Status failure = LastError();
    // Only codes 2 and 3 show that nothing is there. After any other, such as access denied,
    // something may exist, so the caller gets the failure.
    if (failure.not_found()) return PathKind::kMissing;
    return failure;
  }
  return nt::KindOfAttributes(a);
}

bool DirectoryExists(const std::string& path) {
  DWORD a = ::GetFileAttributesA(path.c_str());
  // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing path would pass
  // for a directory.
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool FileExists(const std::string& path) {
  DWORD a = ::GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

Status MakeDirectory(const std::string& path) {
  return Checked(::CreateDirectoryA(path.c_str(), nullptr));
}

Status RemoveFile(const std::string& path) {
  return Checked(::DeleteFileA(path.c_str()));
}

Status SetAttributes(const std::string& path, int attributes) {
  return Checked(::SetFileAttributesA(path.c_str(), static_cast<DWORD>(attributes & 0xFFFF)));
}

Result<int64_t> FreeBytes(int drive, const std::string& /*path*/) {
  ULARGE_INTEGER avail;
  BOOL ok;
  if (drive == 0) {
    // A null root asks about the disk of the current directory.
    ok = ::GetDiskFreeSpaceExA(nullptr, &avail, nullptr, nullptr);
  } else {
    char root[4] = {static_cast<char>('A' + drive - 1), ':', '\\', 0};
    ok = ::GetDiskFreeSpaceExA(root, &avail, nullptr, nullptr);
  }
  if (!ok) return LastError();
  // A figure too large for int64_t is cut to the largest value instead of turning negative.
  return avail.QuadPart > static_cast<ULONGLONG>(INT64_MAX) ? INT64_MAX
                                                            : static_cast<int64_t>(avail.QuadPart);
}

Result<FileStamp> ReadFileStamp(const std::string& path) {
  FileStamp stamp;
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return LastError();
  FILETIME local;
  WORD date = 0, time = 0;
  // A time that the DOS format cannot hold, such as one before 1980, makes the whole call fail.
  if (!::FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) ||
      !::FileTimeToDosDateTime(&local, &date, &time))
    return LastError();
  stamp.dos_date_time = static_cast<int32_t>((static_cast<uint32_t>(date) << 16) | time);
  // Keeps the read-only, hidden, system and archive bits and drops the others, among them the
  // directory bit.
  stamp.attributes = static_cast<int>(data.dwFileAttributes & 0x27);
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
  // GetModuleHandleA does not raise the module's reference count, so the handle is not owned and
  // must not be freed.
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
  // Set before the lookups, so that each early return leaves a size of 0 beside the nullptr.
  size = 0;
  HMODULE m = static_cast<HMODULE>(handle_);
  HRSRC res = ::FindResourceA(m, name.c_str(), type.c_str());
  if (!res) return nullptr;
  HGLOBAL g = ::LoadResource(m, res);
  if (!g) return nullptr;
  size = ::SizeofResource(m, res);
  // The bytes lie in the loaded module itself: the caller does not free them, and they must not be
  // used once a library from Load has been freed with its Module.
  return ::LockResource(g);
}
}  // namespace os
