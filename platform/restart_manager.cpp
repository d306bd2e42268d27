/*
 * Finds the programs that hold a file through the Restart Manager and asks them to close when all
 * of them run the given program. TSession loads the library, looks up its functions and keeps one
 * session open for its lifetime. CloseOwnProgramHolding registers the file, lists the holders,
 * compares their program paths and only then requests the shutdown. Each step that ends the work
 * early leaves its result, and the system's words for a failed call, in the outcome that
 * DescribeHolderClose turns into a sentence.
 */
#include "platform/restart_manager.h"

#include <windows.h>
// After windows.h, whose types it uses.
#include <restartmanager.h>

#include "base/os_status.h"
#include "base/win_path.h"
#include "platform/wide_text.h"

namespace {

using StartSession = DWORD(WINAPI*)(DWORD*, DWORD, WCHAR*);
using EndSession = DWORD(WINAPI*)(DWORD);
using RegisterResources = DWORD(WINAPI*)(DWORD, UINT, LPCWSTR*, UINT, RM_UNIQUE_PROCESS*, UINT,
                                         LPCWSTR*);
using GetList = DWORD(WINAPI*)(DWORD, UINT*, UINT*, RM_PROCESS_INFO*, DWORD*);
using Shutdown = DWORD(WINAPI*)(DWORD, ULONG, RM_WRITE_STATUS_CALLBACK);

// A function of the library, as its type.
template <class F>
F Function(HMODULE library, const char* name) {
  // A function the library lacks comes back as null, which the TSession constructor tests for.
  return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

std::string Words(DWORD code) {
  return os::Status::FromSystem(static_cast<int>(code)).message();
}

// The full path of a running process's program, or empty.
std::string ImageOf(DWORD pid) {
  // The limited right is enough for the path query and is granted for more processes than the full
  // query right.
  const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (!process) return {};
  wchar_t path[MAX_PATH * 4];
  // Goes in as the buffer's capacity in characters and comes back as the path's length without the
  // terminator, which is why the string is built from path and size.
  DWORD size = MAX_PATH * 4;
  const bool got = QueryFullProcessImageNameW(process, 0, path, &size);
  CloseHandle(process);
  return got ? NarrowText(std::wstring(path, size)) : std::string();
}

// The library and the session, released on every way out.
class TSession {
 public:
  TSession() : library_(LoadLibraryA("rstrtmgr.dll")) {
    if (!library_) return;
    start_ = Function<StartSession>(library_, "RmStartSession");
    end_ = Function<EndSession>(library_, "RmEndSession");
    register_ = Function<RegisterResources>(library_, "RmRegisterResources");
    list_ = Function<GetList>(library_, "RmGetList");
    shutdown_ = Function<Shutdown>(library_, "RmShutdown");
    // Checked before the session starts, so the other methods can call these pointers untested
    // once open() is true. Returning here keeps the initial ERROR_PROC_NOT_FOUND as the status to
    // report.
    if (!start_ || !end_ || !register_ || !list_ || !shutdown_) return;
    WCHAR key[CCH_RM_SESSION_KEY + 1] = {};
    status_ = start_(&handle_, 0, key);
    open_ = status_ == ERROR_SUCCESS;
  }
  ~TSession() {
    // The session ends before the library is freed, because end_ points into it.
    if (open_) end_(handle_);
    if (library_) FreeLibrary(library_);
  }
  TSession(const TSession&) = delete;
  TSession& operator=(const TSession&) = delete;

  bool open() const { return open_; }
  DWORD status() const { return status_; }
  DWORD Register(const std::wstring& file) {
    LPCWSTR files[] = {file.c_str()};
    return register_(handle_, 1, files, 0, nullptr, 0, nullptr);
  }
  DWORD List(std::vector<RM_PROCESS_INFO>& found) {
    // The size of found is the room offered. With room for 4 and 6 holders, the first call reports
    // ERROR_MORE_DATA and needed 6, and the second fills the enlarged list. More holders may
    // appear between calls, hence a third try before giving up.
    for (int tries = 0; tries < 3; ++tries) {
      UINT needed = 0, count = static_cast<UINT>(found.size());
      DWORD reasons = 0;
      const DWORD rc = list_(handle_, &needed, &count, found.data(), &reasons);
      if (rc == ERROR_MORE_DATA) {
        found.resize(needed);
        continue;
      }
      // Fewer entries than offered may be filled; the rest would be blank processes to the caller.
      found.resize(rc == ERROR_SUCCESS ? count : 0);
      return rc;
    }
    return ERROR_MORE_DATA;
  }
  // Flags of 0 leave out the forced shutdown. The call takes no process list: it acts on whatever
  // uses the files registered in the session.
  DWORD Close() { return shutdown_(handle_, 0, nullptr); }

 private:
  HMODULE library_;
  StartSession start_ = nullptr;
  EndSession end_ = nullptr;
  RegisterResources register_ = nullptr;
  GetList list_ = nullptr;
  Shutdown shutdown_ = nullptr;
  DWORD handle_ = 0;
  DWORD status_ = ERROR_PROC_NOT_FOUND;
  bool open_ = false;
};

}  // namespace

THolderCloseOutcome CloseOwnProgramHolding(const std::string& file, const std::string& program) {
  THolderCloseOutcome outcome;
  TSession session;
  if (!session.open()) {
    // The result stays at its default, kUnavailable; only the reason is added.
    outcome.reason = Words(session.status());
    return outcome;
  }
  std::vector<RM_PROCESS_INFO> found(4);
  DWORD rc = session.Register(WideText(file));
  if (rc == ERROR_SUCCESS) rc = session.List(found);
  if (rc != ERROR_SUCCESS) {
    outcome.reason = Words(rc);
    return outcome;
  }
  if (found.empty()) {
    outcome.result = THolderClose::kNoneFound;
    return outcome;
  }
  // One foreign holder rules out the shutdown, since it could not be limited to the others. All
  // names are still collected for the message.
  bool all_own = true;
  for (const RM_PROCESS_INFO& p : found) {
    outcome.holders.push_back(NarrowText(p.strAppName));
    all_own = all_own && SameFileName(ImageOf(p.Process.dwProcessId), program);
  }
  if (!all_own) {
    outcome.result = THolderClose::kOthersHold;
    return outcome;
  }
  rc = session.Close();
  outcome.result = rc == ERROR_SUCCESS ? THolderClose::kClosed : THolderClose::kNotClosed;
  if (rc != ERROR_SUCCESS) outcome.reason = Words(rc);
  return outcome;
}

std::string DescribeHolderClose(const THolderCloseOutcome& o, const std::string& file) {
  std::string names;
  for (const std::string& h : o.holders) names += (names.empty() ? "" : ", ") + h;
  switch (o.result) {
    case THolderClose::kUnavailable:
      return "The Restart Manager cannot tell which programs hold " + file +
             (o.reason.empty() ? "." : ": " + o.reason + ".");
    case THolderClose::kNoneFound:
      return "The Restart Manager finds no program that holds " + file + ".";
    case THolderClose::kOthersHold:
      return file + " is held by " + names + ", which Setup does not close.";
    case THolderClose::kClosed:
      return names + ", which held " + file + ", was asked to close and did.";
    case THolderClose::kNotClosed:
      return names + ", which holds " + file + ", was asked to close but did not: " + o.reason +
             ".";
  }
  // Reached only by a value outside the enumeration.
  return {};
}
