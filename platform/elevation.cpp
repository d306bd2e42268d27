/*
 * Answers two questions about the rights of the running process and starts a second copy of the
 * program with more. Both questions go through TokenInformation, which reads one class of data
 * from the process token into a buffer owned by the caller. RunElevatedCopy blocks until the copy
 * ends and turns a refused or failed start into separate exceptions.
 */
#include "platform/elevation.h"

#include <windows.h>
// shellapi.h needs windows.h before it.
#include <shellapi.h>

#include <optional>
#include <vector>

#include "base/messages.h"
#include "base/os_status.h"
#include "platform/files.h"
#include "platform/wide_text.h"

namespace {

// The program's token's information of one class, held in buffer.
template <typename T>
const T* TokenInformation(TOKEN_INFORMATION_CLASS kind, std::vector<BYTE>& buffer) {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return nullptr;
  const THandle owned(token);
  DWORD size = 0;
  // This call has no buffer and is expected to fail; it is made for the size it reports.
  GetTokenInformation(token, kind, nullptr, 0, &size);
  // At least a whole T, even if no size was reported.
  buffer.assign(size > sizeof(T) ? size : sizeof(T), 0);
  if (!GetTokenInformation(token, kind, buffer.data(), static_cast<DWORD>(buffer.size()), &size))
    return nullptr;
  // The result points into buffer, so it is valid only as long as buffer is left alone.
  return reinterpret_cast<const T*>(buffer.data());
}

}  // namespace

bool RunningAsLocalSystem() {
  std::vector<BYTE> buffer;
  const TOKEN_USER* user = TokenInformation<TOKEN_USER>(TokenUser, buffer);
  return user && IsWellKnownSid(user->User.Sid, WinLocalSystemSid);
}

bool RunningElevated() {
  std::vector<BYTE> buffer;
  const TOKEN_ELEVATION* elevation = TokenInformation<TOKEN_ELEVATION>(TokenElevation, buffer);
  // If the token cannot be read the program counts as elevated.
  return !elevation || elevation->TokenIsElevated != 0;
}

int RunElevatedCopy(const std::string& tail, const std::string& declined_text,
                    const std::string& failed_text) {
  // Both strings are named variables because info keeps bare pointers into them.
  const std::wstring program = WideText(ProgramFilePath());
  const std::wstring parameters = WideText(tail);
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof(info);
  // NOCLOSEPROCESS returns the process handle needed for the wait below, and FLAG_NO_UI keeps the
  // system's error box away, as failures are raised here instead.
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
  info.lpVerb = L"runas";
  info.lpFile = program.c_str();
  info.lpParameters = parameters.c_str();
  info.nShow = SW_SHOWNORMAL;
  if (!ShellExecuteExW(&info) || info.hProcess == nullptr) {
    // Read first, before another call can overwrite it.
    const DWORD error = GetLastError();
    if (error == ERROR_CANCELLED) throw EElevationDeclined(declined_text);
    throw EElevationFailed(
        msg::SystemFailure(failed_text, os::Status::FromSystem(static_cast<int>(error))));
  }
  const THandle process(info.hProcess);
  WaitForSingleObject(info.hProcess, INFINITE);
  DWORD status = 0;
  if (!GetExitCodeProcess(info.hProcess, &status))
    throw EElevationFailed(
        msg::SystemFailure(failed_text, os::Status::FromSystem(static_cast<int>(GetLastError()))));
  return static_cast<int>(status);
}
