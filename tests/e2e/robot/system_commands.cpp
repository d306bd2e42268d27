// What a scenario checks or sets up beside the windows: the registry read
// through the registry API, shell links read back through the shell's own
// link object (IShellLinkW), file attributes, a file held open so that it
// cannot be deleted, a program started from a command line held in the
// registry (as the system starts an uninstaller) and its exit status, and a
// stopwatch whose figures are printed as "figure: LABEL: SECONDS s".
#include "tests/e2e/robot/system_commands.h"

#include <shlobj.h>
#include <windows.h>
// tlhelp32.h needs windows.h before it.
#include <tlhelp32.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

#include "tests/e2e/robot/text.h"

namespace robot {
namespace {

using Words = std::vector<std::string>;

// The process started by start-reg, the files held open, and the stopwatch's
// mark: they last as long as the robot.
HANDLE started_process = nullptr;
std::map<std::string, HANDLE> held_files;
std::vector<HANDLE> held_mutexes;
LARGE_INTEGER stopwatch_mark{};

// "HKLM\Software\X" into the root and the path below it.
std::pair<HKEY, std::wstring> SplitKey(const std::string& key) {
  static const std::map<std::string, HKEY> roots = {
      {"HKLM", HKEY_LOCAL_MACHINE}, {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
      {"HKCU", HKEY_CURRENT_USER},  {"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
      {"HKCR", HKEY_CLASSES_ROOT},  {"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
  };
  size_t slash = key.find('\\');
  auto root = roots.find(key.substr(0, slash));
  if (root == roots.end() || slash == std::string::npos)
    throw UsageError("a key begins with HKLM, HKCU or HKCR and a backslash, not " + Quoted(key));
  return {root->second, Widen(key.substr(slash + 1))};
}

struct RegValue {
  bool present = false;
  DWORD type = 0;
  std::string bytes;
};

RegValue ReadValue(const std::string& key, const std::string& name) {
  auto [root, path] = SplitKey(key);
  RegValue v;
  HKEY h;
  if (RegOpenKeyExW(root, path.c_str(), 0, KEY_QUERY_VALUE, &h) != ERROR_SUCCESS) return v;
  std::wstring wname = Widen(name);
  DWORD size = 0;
  if (RegQueryValueExW(h, wname.c_str(), nullptr, &v.type, nullptr, &size) == ERROR_SUCCESS) {
    v.bytes.resize(size);
    v.present = RegQueryValueExW(h, wname.c_str(), nullptr, &v.type,
                                 reinterpret_cast<BYTE*>(v.bytes.data()), &size) == ERROR_SUCCESS;
    v.bytes.resize(size);
  }
  RegCloseKey(h);
  return v;
}

// A string value's text without its terminator, as UTF-8.
std::string StringOf(const RegValue& v) {
  std::wstring wide(reinterpret_cast<const wchar_t*>(v.bytes.data()), v.bytes.size() / 2);
  while (!wide.empty() && wide.back() == L'\0') wide.pop_back();
  return Narrow(wide);
}

std::string Hex(const std::string& bytes) {
  std::string out;
  char buf[4];
  for (unsigned char c : bytes) {
    std::snprintf(buf, sizeof buf, "%02x", c);
    out += buf;
  }
  return out;
}

std::string Describe(const RegValue& v) {
  if (!v.present) return "missing";
  switch (v.type) {
    case REG_SZ:
      return "sz " + Quoted(StringOf(v));
    case REG_EXPAND_SZ:
      return "expand_sz " + Quoted(StringOf(v));
    case REG_DWORD:
      return "dword " + std::to_string(*reinterpret_cast<const DWORD*>(v.bytes.data()));
    case REG_BINARY:
      return "binary " + Hex(v.bytes);
  }
  return "of type " + std::to_string(v.type);
}

// expect-reg KEY NAME sz|dword|binary|missing [DATA]: "" names the default
// value; DATA is the text, the number or the bytes in hex.
void ExpectReg(Session& s, const Words& w) {
  const std::string& type = w[3];
  static const std::map<std::string, DWORD> types = {
      {"sz", REG_SZ}, {"dword", REG_DWORD}, {"binary", REG_BINARY}};
  if (type != "missing" && !types.count(type))
    throw UsageError("expect-reg wants sz, dword, binary or missing, not " + type);
  RegValue v;
  auto fits = [&] {
    v = ReadValue(w[1], w[2]);
    if (type == "missing") return !v.present;
    if (!v.present || v.type != types.at(type)) return false;
    if (w.size() < 5) return true;
    return Describe(v) == type + " " + (type == "sz" ? Quoted(w[4]) : w[4]);
  };
  if (!WaitUntil(s, fits))
    throw StepFailed("the value " + Quoted(w[2]) + " of " + w[1] + " is " + Describe(v) +
                     ", expected " + type + (w.size() > 4 ? " " + Quoted(w[4]) : ""));
}

// set-reg KEY NAME sz TEXT: a string value written, the key made when missing
// (a name outside ASCII too, whatever the locale of the shell around Wine).
void SetReg(Session&, const Words& w) {
  if (w[3] != "sz") throw UsageError("set-reg writes sz values, not " + w[3]);
  auto [root, path] = SplitKey(w[1]);
  HKEY h;
  if (RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &h, nullptr) !=
      ERROR_SUCCESS)
    throw StepFailed("could not open or make " + w[1]);
  const std::wstring data = Widen(w[4]);
  const LONG status =
      RegSetValueExW(h, Widen(w[2]).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                     DWORD((data.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(h);
  if (status != ERROR_SUCCESS) throw StepFailed("could not write " + Quoted(w[2]) + " of " + w[1]);
}

// press KEYS...: real key presses, typed on the display by the program
// outside that run.sh starts (xdotool): the keys are left in a file in the
// directory TARN_ROBOT_KEYS names, which that program removes once typed.
void Press(Session& s, const Words& w) {
  wchar_t dir[MAX_PATH];
  const DWORD n = GetEnvironmentVariableW(L"TARN_ROBOT_KEYS", dir, MAX_PATH);
  if (n == 0 || n >= MAX_PATH)
    throw UsageError("press needs TARN_ROBOT_KEYS, the directory of the key typist");
  static int count = 0;
  const std::wstring base = std::wstring(dir) + L"\\" + std::to_wstring(GetCurrentProcessId()) +
                            L"-" + std::to_wstring(++count);
  std::string keys;
  for (size_t i = 1; i < w.size(); ++i) keys += (i > 1 ? " " : "") + w[i];
  HANDLE h = CreateFileW((base + L".tmp").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD written = 0;
  const bool ok = h != INVALID_HANDLE_VALUE &&
                  ::WriteFile(h, keys.data(), DWORD(keys.size()), &written, nullptr);
  if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  // Renamed once complete, so the typist never reads half a line.
  if (!ok || !MoveFileW((base + L".tmp").c_str(), (base + L".keys").c_str()))
    throw StepFailed("could not hand the keys to the typist in " + Narrow(dir));
  const std::wstring request = base + L".keys";
  if (!WaitUntil(s, [&] { return GetFileAttributesW(request.c_str()) == INVALID_FILE_ATTRIBUTES; }))
    throw StepFailed("the keys " + Quoted(keys) + " were not typed (is the typist running?)");
}

// expect-reg-lacks KEY NAME TEXT: the value's bytes hold TEXT neither as
// 8-bit nor as UTF-16 characters.
void ExpectRegLacks(Session&, const Words& w) {
  RegValue v = ReadValue(w[1], w[2]);
  if (!v.present) throw StepFailed("the value " + Quoted(w[2]) + " of " + w[1] + " is missing");
  std::wstring wide = Widen(w[3]);
  std::string utf16(reinterpret_cast<const char*>(wide.data()), wide.size() * 2);
  if (v.bytes.find(w[3]) != std::string::npos || v.bytes.find(utf16) != std::string::npos)
    throw StepFailed("the value " + Quoted(w[2]) + " of " + w[1] + " holds " + Quoted(w[3]) +
                     " in the clear: " + Describe(v));
}

void ExpectKey(Session& s, const Words& w) {
  if (w[2] != "present" && w[2] != "missing")
    throw UsageError("expect-key wants present or missing, not " + w[2]);
  auto [root, path] = SplitKey(w[1]);
  auto fits = [&] {
    HKEY h;
    bool present = RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &h) == ERROR_SUCCESS;
    if (present) RegCloseKey(h);
    return present == (w[2] == "present");
  };
  if (!WaitUntil(s, fits)) throw StepFailed("the key " + w[1] + " is not " + w[2]);
}

// delete-reg KEY [NAME]: the value, or without NAME the key with everything
// below it; one that is not there is no failure.
void DeleteReg(Session&, const Words& w) {
  auto [root, path] = SplitKey(w[1]);
  LONG rc;
  if (w.size() > 2) {
    HKEY h;
    rc = RegOpenKeyExW(root, path.c_str(), 0, KEY_SET_VALUE, &h);
    if (rc == ERROR_SUCCESS) {
      rc = RegDeleteValueW(h, Widen(w[2]).c_str());
      RegCloseKey(h);
    }
  } else {
    rc = RegDeleteTreeW(root, path.c_str());
    if (rc == ERROR_SUCCESS) rc = RegDeleteKeyW(root, path.c_str());
  }
  if (rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND)
    throw StepFailed("could not delete " + w[1] + (w.size() > 2 ? " " + Quoted(w[2]) : "") +
                     " (error " + std::to_string(rc) + ")");
}

// make-volatile-key KEY: the key and everything below it replaced by an empty
// volatile key, under which no lasting key can be created.
void MakeVolatileKey(Session&, const Words& w) {
  auto [root, path] = SplitKey(w[1]);
  RegDeleteTreeW(root, path.c_str());
  RegDeleteKeyW(root, path.c_str());
  HKEY h;
  DWORD disposition = 0;
  LONG rc = RegCreateKeyExW(root, path.c_str(), 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS,
                            nullptr, &h, &disposition);
  if (rc != ERROR_SUCCESS || disposition != REG_CREATED_NEW_KEY)
    throw StepFailed("could not make " + w[1] + " a new volatile key (error " + std::to_string(rc) +
                     ")");
  RegCloseKey(h);
}

// The directory of a shell folder such as "Start Menu\Programs": the first
// part names a value of the user's "Shell Folders" key (the machine's for
// the folders of all users, "Common ..."), the rest lies below.
std::string ShellFolder(const std::string& folder) {
  size_t slash = folder.find('\\');
  const char* root = folder.rfind("Common ", 0) == 0 ? "HKLM" : "HKCU";
  RegValue v = ReadValue(
      std::string(root) + "\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
      folder.substr(0, slash));
  if (!v.present || v.type != REG_SZ)
    throw StepFailed("the shell folder " + Quoted(folder.substr(0, slash)) + " is not registered");
  return StringOf(v) + (slash == std::string::npos ? "" : folder.substr(slash));
}

struct LinkFields {
  std::string target, description, work_dir, icon;
};

LinkFields ReadLink(const std::string& path) {
  if (FAILED(CoInitialize(nullptr))) throw StepFailed("COM could not be started");
  IShellLinkW* link = nullptr;
  IPersistFile* file = nullptr;
  LinkFields f;
  HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link));
  if (SUCCEEDED(hr)) hr = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
  if (SUCCEEDED(hr)) hr = file->Load(Widen(path).c_str(), STGM_READ);
  if (SUCCEEDED(hr)) {
    wchar_t buf[MAX_PATH * 2];
    int icon_index = 0;
    buf[0] = 0;
    link->GetPath(buf, MAX_PATH * 2, nullptr, SLGP_RAWPATH);
    f.target = Narrow(buf);
    buf[0] = 0;
    link->GetDescription(buf, MAX_PATH * 2);
    f.description = Narrow(buf);
    buf[0] = 0;
    link->GetWorkingDirectory(buf, MAX_PATH * 2);
    f.work_dir = Narrow(buf);
    buf[0] = 0;
    link->GetIconLocation(buf, MAX_PATH * 2, &icon_index);
    f.icon = Narrow(buf) + "," + std::to_string(icon_index);
  }
  if (file) file->Release();
  if (link) link->Release();
  CoUninitialize();
  if (FAILED(hr)) {
    char code[16];
    std::snprintf(code, sizeof code, "%08lx", static_cast<unsigned long>(hr));
    throw StepFailed("the shell link " + Quoted(path) + " cannot be read (HRESULT " + code + ")");
  }
  return f;
}

// expect-link FOLDER NAME TARGET DESCRIPTION WORKDIR ICONFILE,INDEX
void ExpectLink(Session&, const Words& w) {
  std::string path = ShellFolder(w[1]) + "\\" + w[2];
  LinkFields f = ReadLink(path);
  LinkFields want{w[3], w[4], w[5], w[6]};
  auto field = [&](const char* name, const std::string& seen, const std::string& wanted) {
    if (seen != wanted)
      throw StepFailed("the " + std::string(name) + " of " + Quoted(path) + " is " + Quoted(seen) +
                       ", expected " + Quoted(wanted));
  };
  field("target", f.target, want.target);
  field("description", f.description, want.description);
  field("working directory", f.work_dir, want.work_dir);
  field("icon location", f.icon, want.icon);
}

const std::map<std::string, DWORD>& AttributeNames() {
  static const std::map<std::string, DWORD> names = {
      {"readonly", FILE_ATTRIBUTE_READONLY}, {"hidden", FILE_ATTRIBUTE_HIDDEN},
      {"system", FILE_ATTRIBUTE_SYSTEM},     {"directory", FILE_ATTRIBUTE_DIRECTORY},
      {"archive", FILE_ATTRIBUTE_ARCHIVE},   {"normal", FILE_ATTRIBUTE_NORMAL}};
  return names;
}

// "readonly,archive" into its bits.
DWORD ParseAttributes(const std::string& list) {
  DWORD bits = 0;
  size_t start = 0;
  while (start <= list.size()) {
    size_t comma = list.find(',', start);
    std::string name = list.substr(start, comma - start);
    auto found = AttributeNames().find(name);
    if (found == AttributeNames().end())
      throw UsageError("unknown attribute " + Quoted(name) +
                       " (readonly hidden system directory archive normal, joined by commas)");
    bits |= found->second;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return bits;
}

std::string AttributeList(DWORD bits) {
  std::string out;
  for (const auto& [name, bit] : AttributeNames())
    if (bits & bit) out += (out.empty() ? "" : ",") + name;
  return out.empty() ? "none" : out;
}

void ExpectAttributes(Session&, const Words& w) {
  DWORD mask = 0;
  for (const auto& entry : AttributeNames()) mask |= entry.second;
  DWORD seen = GetFileAttributesW(Widen(w[1]).c_str());
  if (seen == INVALID_FILE_ATTRIBUTES) throw StepFailed(Quoted(w[1]) + " does not exist");
  if ((seen & mask) != ParseAttributes(w[2]))
    throw StepFailed("the attributes of " + Quoted(w[1]) + " are " + AttributeList(seen & mask) +
                     ", expected " + w[2]);
}

void SetAttributes(Session&, const Words& w) {
  if (!SetFileAttributesW(Widen(w[1]).c_str(), ParseAttributes(w[2])))
    throw StepFailed("could not set the attributes of " + Quoted(w[1]) + " (error " +
                     std::to_string(GetLastError()) + ")");
}

// write-file PATH TEXT: the file made anew with exactly TEXT (UTF-8 bytes).
void WriteFile(Session&, const Words& w) {
  HANDLE h = CreateFileW(Widen(w[1]).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD written = 0;
  bool ok = h != INVALID_HANDLE_VALUE &&
            ::WriteFile(h, w[2].data(), DWORD(w[2].size()), &written, nullptr) &&
            written == w[2].size();
  DWORD error = GetLastError();
  if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  if (!ok)
    throw StepFailed("could not write " + Quoted(w[1]) + " (error " + std::to_string(error) + ")");
}

// hold-open PATH: the file opened without sharing until the robot ends, as a
// running program holds it.
void HoldOpen(Session&, const Words& w) {
  HANDLE h = CreateFileW(Widen(w[1]).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE)
    throw StepFailed("could not open " + Quoted(w[1]) + " (error " +
                     std::to_string(GetLastError()) + ")");
  if (held_files.count(w[1])) CloseHandle(held_files[w[1]]);
  held_files[w[1]] = h;
}

// release PATH: a file held by hold-open is let go.
void Release(Session&, const Words& w) {
  auto held = held_files.find(w[1]);
  if (held == held_files.end()) throw UsageError(Quoted(w[1]) + " is not held");
  CloseHandle(held->second);
  held_files.erase(held);
}

// hold-mutex NAME: a mutex of that name made and held until the robot ends,
// as any other program may make one (no security of its own).
void HoldMutex(Session&, const Words& w) {
  HANDLE h = CreateMutexW(nullptr, TRUE, Widen(w[1]).c_str());
  if (!h)
    throw StepFailed("could not make the mutex " + Quoted(w[1]) + " (error " +
                     std::to_string(GetLastError()) + ")");
  const bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
  held_mutexes.push_back(h);
  if (existed) throw StepFailed("the mutex " + Quoted(w[1]) + " exists already");
}

// Starts a command line as the system starts one; the started program is the
// one expect-exit waits for.
void StartCommandLine(std::wstring command, const std::string& shown) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process))
    throw StepFailed("could not start " + Quoted(shown) + " (error " +
                     std::to_string(GetLastError()) + ")");
  CloseHandle(process.hThread);
  if (started_process) CloseHandle(started_process);
  started_process = process.hProcess;
  std::printf("robot: started %s\n", Quoted(shown).c_str());
}

// start COMMANDLINE: %NAME% parts replaced by the environment's values.
void Start(Session&, const Words& w) {
  const std::wstring given = Widen(w[1]);
  std::wstring expanded(ExpandEnvironmentStringsW(given.c_str(), nullptr, 0), L'\0');
  ExpandEnvironmentStringsW(given.c_str(), expanded.data(), static_cast<DWORD>(expanded.size()));
  expanded.resize(expanded.find(L'\0'));
  StartCommandLine(expanded, w[1]);
}

// The ids of the running processes of a program file name.
std::vector<DWORD> ProcessesNamed(const std::string& name) {
  std::vector<DWORD> ids;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return ids;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
    if (_wcsicmp(entry.szExeFile, Widen(name).c_str()) == 0) ids.push_back(entry.th32ProcessID);
  CloseHandle(snapshot);
  return ids;
}

struct WindowSearch {
  const std::vector<DWORD>* processes;
  HWND found = nullptr;
};

BOOL CALLBACK FindVisibleWindowOf(HWND h, LPARAM p) {
  auto* search = reinterpret_cast<WindowSearch*>(p);
  DWORD pid = 0;
  GetWindowThreadProcessId(h, &pid);
  for (DWORD id : *search->processes)
    if (id == pid && IsWindowVisible(h)) {
      search->found = h;
      return FALSE;
    }
  return TRUE;
}

// The processes of that program file name that have not ended: Wine still
// lists a process that has ended while a handle to it is open.
std::vector<DWORD> RunningProcessesNamed(const std::string& name) {
  std::vector<DWORD> running;
  for (DWORD id : ProcessesNamed(name)) {
    HANDLE p = OpenProcess(SYNCHRONIZE, FALSE, id);
    if (!p) continue;
    if (WaitForSingleObject(p, 0) == WAIT_TIMEOUT) running.push_back(id);
    CloseHandle(p);
  }
  return running;
}

// no-windows-until-exit NAME: watches the program until it ends and fails as
// soon as one of its windows is visible. A program that has ended already
// when the robot first looks (a silent run that refuses its command line
// ends within a fraction of a second, before the robot has started) showed
// nothing since; the scenario's expected exit status shows that it ran.
void NoWindowsUntilExit(Session& s, const Words& w) {
  const DWORD deadline = GetTickCount() + s.timeout_ms;
  for (;;) {
    const std::vector<DWORD> ids = RunningProcessesNamed(w[1]);
    if (ids.empty()) return;
    WindowSearch search{&ids};
    EnumWindows(FindVisibleWindowOf, reinterpret_cast<LPARAM>(&search));
    if (search.found) {
      wchar_t caption[256] = {};
      GetWindowTextW(search.found, caption, 256);
      throw StepFailed(Quoted(w[1]) + " showed a window: " + Quoted(Narrow(caption)));
    }
    if (GetTickCount() > deadline) throw StepFailed(Quoted(w[1]) + " still runs");
    Sleep(5);
  }
}

// The visible top-level windows of those processes.
BOOL CALLBACK CollectVisibleWindowsOf(HWND h, LPARAM p) {
  auto* found = reinterpret_cast<std::pair<const std::vector<DWORD>*, std::vector<HWND>>*>(p);
  DWORD pid = 0;
  GetWindowThreadProcessId(h, &pid);
  for (DWORD id : *found->first)
    if (id == pid && IsWindowVisible(h)) found->second.push_back(h);
  return TRUE;
}

// only-window-until-exit NAME CAPTION: the program runs, shows a window of
// that caption and no other, and ends.
void OnlyWindowUntilExit(Session& s, const Words& w) {
  const DWORD deadline = GetTickCount() + s.timeout_ms;
  bool seen = false;
  for (;;) {
    const std::vector<DWORD> ids = RunningProcessesNamed(w[1]);
    if (ids.empty()) break;
    std::pair<const std::vector<DWORD>*, std::vector<HWND>> found{&ids, {}};
    EnumWindows(CollectVisibleWindowsOf, reinterpret_cast<LPARAM>(&found));
    for (HWND h : found.second) {
      wchar_t caption[256] = {};
      GetWindowTextW(h, caption, 256);
      if (Narrow(caption) != w[2])
        throw StepFailed(Quoted(w[1]) + " showed another window: " + Quoted(Narrow(caption)));
      seen = true;
    }
    if (GetTickCount() > deadline) throw StepFailed(Quoted(w[1]) + " still runs");
    Sleep(5);
  }
  if (!seen) throw StepFailed(Quoted(w[1]) + " ended without showing " + Quoted(w[2]));
}

// kill NAME: every process of that program file name ends at once, with
// status 9, as a process killed from outside does.
void Kill(Session&, const Words& w) {
  int killed = 0;
  for (DWORD id : ProcessesNamed(w[1])) {
    if (HANDLE p = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id)) {
      if (TerminateProcess(p, 9)) ++killed;
      WaitForSingleObject(p, 5000);
      CloseHandle(p);
    }
  }
  if (killed == 0) throw StepFailed("no process " + Quoted(w[1]) + " to kill");
}

// start-reg KEY NAME: the command line held in a string value, started as
// the system starts it: CreateProcess with no separate program name.
void StartReg(Session&, const Words& w) {
  RegValue v = ReadValue(w[1], w[2]);
  if (!v.present || v.type != REG_SZ)
    throw StepFailed("the value " + Quoted(w[2]) + " of " + w[1] + " is " + Describe(v) +
                     ", not a command line");
  StartCommandLine(Widen(StringOf(v)), StringOf(v));
}

void ExpectExit(Session& s, const Words& w) {
  if (!started_process) throw UsageError("expect-exit follows start-reg or start");
  if (WaitForSingleObject(started_process, s.timeout_ms) != WAIT_OBJECT_0)
    throw StepFailed("the started program still runs");
  DWORD code = 0;
  GetExitCodeProcess(started_process, &code);
  if (std::to_string(code) != w[1])
    throw StepFailed("the started program ended with status " + std::to_string(code) +
                     ", expected " + w[1]);
}

void Mark(Session&, const Words&) {
  QueryPerformanceCounter(&stopwatch_mark);
}

void Elapsed(Session&, const Words& w) {
  LARGE_INTEGER now, frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  double seconds = double(now.QuadPart - stopwatch_mark.QuadPart) / double(frequency.QuadPart);
  std::printf("figure: %s: %.2f s\n", w[1].c_str(), seconds);
}

}  // namespace

const std::map<std::string, Command>& SystemCommands() {
  static const std::map<std::string, Command> commands = {
      {"expect-reg",
       {4, 5, ExpectReg,
        "expect-reg KEY NAME sz|dword|binary|missing [DATA]   "
        "a registry value (\"\" the default one; "
        "KEY begins with HKLM, HKCU or HKCR; binary DATA in hex)"}},
      {"expect-reg-lacks",
       {4, 4, ExpectRegLacks,
        "expect-reg-lacks KEY NAME TEXT   "
        "the value holds TEXT neither as 8-bit nor as UTF-16 text"}},
      {"expect-key", {3, 3, ExpectKey, "expect-key KEY present|missing"}},
      {"set-reg", {5, 5, SetReg, "set-reg KEY NAME sz TEXT   write a string value"}},
      {"press",
       {2, 99, Press,
        "press KEYS...   real key presses on the display, in xdotool's names (alt+p Tab Return)"}},
      {"delete-reg",
       {2, 3, DeleteReg,
        "delete-reg KEY [NAME]   delete a value, or a key with everything below it"}},
      {"make-volatile-key",
       {2, 2, MakeVolatileKey,
        "make-volatile-key KEY   replace the key and its subkeys by an empty volatile key"}},
      {"expect-link",
       {7, 7, ExpectLink,
        "expect-link FOLDER NAME TARGET DESCRIPTION WORKDIR ICONFILE,INDEX   "
        "a shell link in a shell folder (\"Desktop\", \"Start Menu\\Programs\"), "
        "read through the shell"}},
      {"expect-attributes",
       {3, 3, ExpectAttributes,
        "expect-attributes PATH LIST   "
        "exactly these of readonly,hidden,system,directory,archive,normal"}},
      {"set-attributes",
       {3, 3, SetAttributes, "set-attributes PATH LIST   as for expect-attributes"}},
      {"write-file",
       {3, 3, WriteFile, "write-file PATH TEXT   make the file anew, holding exactly TEXT"}},
      {"hold-open",
       {2, 2, HoldOpen,
        "hold-open PATH   keep the file open without sharing until the robot ends"}},
      {"release", {2, 2, Release, "release PATH   let go of a file that hold-open holds"}},
      {"hold-mutex",
       {2, 2, HoldMutex, "hold-mutex NAME   make a mutex and hold it until the robot ends"}},
      {"start",
       {2, 2, Start,
        "start COMMANDLINE   "
        "start a program (%NAME% taken from the environment), for expect-exit"}},
      {"no-windows-until-exit",
       {2, 2, NoWindowsUntilExit,
        "no-windows-until-exit NAME   the program runs and ends without showing a window"}},
      {"only-window-until-exit",
       {3, 3, OnlyWindowUntilExit,
        "only-window-until-exit NAME CAPTION   the program shows that window alone, then ends"}},
      {"kill", {2, 2, Kill, "kill NAME   end every process of that program at once (status 9)"}},
      {"start-reg",
       {3, 3, StartReg,
        "start-reg KEY NAME   "
        "start the command line held in a registry value, as the system does"}},
      {"expect-exit",
       {2, 2, ExpectExit, "expect-exit STATUS   the program of start-reg ends with STATUS"}},
      {"mark", {1, 1, Mark, "mark   start the stopwatch"}},
      {"elapsed",
       {2, 2, Elapsed, "elapsed LABEL   print \"figure: LABEL: SECONDS s\" since the mark"}},
  };
  return commands;
}

}  // namespace robot
