// The product's two programs, started for real as separate processes: what
// their windows say, read from outside as a user would see it.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>

#include "platform/registry.h"
#include "product/tarnlink/stored_credentials.h"

// clang-format off
#include <wincrypt.h>
// clang-format on

namespace {

namespace fs = std::filesystem;

// A program started with a command line; killed at the end if still running.
class RunningProgram {
 public:
  RunningProgram(const std::string& exe, const std::string& args) {
    // The program's path is quoted, the arguments are passed as they are. The string is a local,
    // writable copy because CreateProcessA takes a non-const buffer.
    std::string command = "\"" + exe + "\" " + args;
    STARTUPINFOA si{};
    si.cb = sizeof si;
    started_ = CreateProcessA(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                              nullptr, &si, &pi_);
  }
  ~RunningProgram() {
    // If the start failed, pi_ holds no handles to wait for or close.
    if (!started_) return;
    // A wait of zero just asks whether the process has ended. This runs too when an assertion
    // leaves a test early, so no program outlives its test.
    if (WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(pi_.hProcess, 99);
    CloseHandle(pi_.hThread);
    CloseHandle(pi_.hProcess);
  }
  bool started() const { return started_; }
  DWORD id() const { return pi_.dwProcessId; }
  // The exit code, or STILL_ACTIVE when it did not end within the time.
  DWORD WaitForExit(DWORD ms) {
    WaitForSingleObject(pi_.hProcess, ms);
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(pi_.hProcess, &code);
    return code;
  }

 private:
  PROCESS_INFORMATION pi_{};
  bool started_ = false;
};

// The visible top-level window of that process with the given class, waited for.
HWND WaitForWindow(DWORD process_id, const char* window_class) {
  // 200 tries with 50 ms between them: about ten seconds before giving up.
  for (int tries = 0; tries < 200; ++tries) {
    // Another process may have a window of the same class, so the search goes through all of them
    // and compares process ids. A window that exists but is not yet shown is left for a later try.
    for (HWND w = FindWindowExA(nullptr, nullptr, window_class, nullptr); w;
         w = FindWindowExA(nullptr, w, window_class, nullptr)) {
      DWORD pid = 0;
      GetWindowThreadProcessId(w, &pid);
      if (pid == process_id && IsWindowVisible(w)) return w;
    }
    Sleep(50);
  }
  return nullptr;
}

std::string TextOf(HWND w) {
  char buf[4096] = {};
  // GetWindowText does not fetch the text of a control in another process; WM_GETTEXT does, as the
  // system carries the buffer across. Longer text is cut at 4095 characters.
  SendMessageA(w, WM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf));
  return buf;
}

// All the static texts of a dialog, one after another.
std::string StaticTexts(HWND dialog) {
  std::string all;
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    char cls[32] = {};
    GetClassNameA(c, cls, sizeof cls);
    // The texts are joined with nothing between them, so a search should stay within the text of
    // one control.
    if (lstrcmpiA(cls, "Static") == 0) all += TextOf(c);
  }
  return all;
}

std::string Program(const char* name) {
  return (fs::path(TARN_PAYLOAD_DIR) / name).string();
}

// Starts Tarnlink, reads the text of its window and closes it again.
std::string TarnlinkWindowText(const std::string& args) {
  // Destroyed on return, which also ends the program if no window came up.
  RunningProgram tarnlink(Program("Tarnlink.exe"), args);
  EXPECT_TRUE(tarnlink.started());
  HWND window = WaitForWindow(tarnlink.id(), "TarnlinkMainWindow");
  if (!window) {
    ADD_FAILURE() << "no Tarnlink window";
    return "";
  }
  EXPECT_EQ(TextOf(window), "Tarnlink 2.51");
  // Control 100 of the main window holds the text the tests look into.
  const std::string text = TextOf(GetDlgItem(window, 100));
  // Posted and not sent, so the test does not wait inside the other program's handler; the wait on
  // the next line has a time limit.
  PostMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(tarnlink.WaitForExit(10000), 0u);
  return text;
}

class ProductPrograms : public testing::Test {
 protected:
  // The started programs read the user's actual registry, so what a test stored there must go
  // afterwards, even when an assertion ended it early. The next test relies on finding no
  // credentials.
  void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, tarnlink::kCredentialsKey); }
};

TEST_F(ProductPrograms, TarnlinkShowsItsVersionCommandLineAndTheStoredCredentials) {
  // Credentials as the setup program stores them: the password protected.
  const std::string password = "do not show me";
  // DATA_BLOB has a non-const pointer, but CryptProtectData just reads its input, so the cast
  // changes nothing.
  DATA_BLOB in{static_cast<DWORD>(password.size()),
               reinterpret_cast<BYTE*>(const_cast<char*>(password.data()))};
  DATA_BLOB out{};
  ASSERT_TRUE(CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, 0, &out));
  TRegistry reg(HKEY_CURRENT_USER);
  reg.OpenKey(tarnlink::kCredentialsKey, true);
  reg.WriteString("User", "anne");
  reg.WriteBinaryData("Pass", std::vector<uint8_t>(out.pbData, out.pbData + out.cbData));
  reg.CloseKey();
  // CryptProtectData allocates the output and the caller frees it with LocalFree; by now the bytes
  // have been copied into the registry.
  LocalFree(out.pbData);

  const std::string text = TarnlinkWindowText("ftp://ftp.example.org/pub");
  // rfind with position 0 can match at the very start alone, so this means "begins with".
  EXPECT_EQ(text.rfind("Tarnlink 2.51\r\n", 0), 0u) << text;
  EXPECT_NE(
      text.find("Command line: \"" + Program("Tarnlink.exe") + "\" ftp://ftp.example.org/pub"),
      std::string::npos)
      << text;
  EXPECT_NE(text.find("FTP user name: stored\r\nFTP password: stored, protected for this user"),
            std::string::npos)
      << text;
  // The window may say that a password is stored, but must not show it.
  EXPECT_EQ(text.find(password), std::string::npos);
}

TEST_F(ProductPrograms, TarnlinkWithoutCredentialsSaysSo) {
  const std::string text = TarnlinkWindowText("");
  EXPECT_NE(text.find("FTP user name: not stored\r\nFTP password: not stored"), std::string::npos)
      << text;
}

// The product's uninstall entry, naming dir as its installation, for one test.
class RegisteredInstallation {
 public:
  explicit RegisteredInstallation(const fs::path& dir) {
    HKEY key = nullptr;
    RegCreateKeyExA(HKEY_LOCAL_MACHINE, kEntry, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                    nullptr);
    const std::string location = dir.string();
    // The length includes the closing NUL, as REG_SZ data should.
    RegSetValueExA(key, "InstallLocation", 0, REG_SZ,
                   reinterpret_cast<const BYTE*>(location.c_str()),
                   static_cast<DWORD>(location.size() + 1));
    RegCloseKey(key);
  }
  ~RegisteredInstallation() { RegDeleteTreeA(HKEY_LOCAL_MACHINE, kEntry); }

 private:
  static constexpr char kEntry[] =
      "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnlink";
};

// The uninstaller's own dialogs are forms of class TMessageForm.
TEST_F(ProductPrograms, TheUninstallerRefusesADamagedLogAndRemovesNothing) {
  const fs::path dir = fs::temp_directory_path() / "tarn-untarn-damaged";
  fs::create_directories(dir);
  // Declared before the program, so it is destroyed after it: the entry stays until the
  // uninstaller has ended or been killed.
  const RegisteredInstallation entry(dir);
  const fs::path log = dir / "install.log";
  const fs::path keep = dir / "keep.txt";
  {
    FILE* f = fopen(keep.string().c_str(), "wb");
    fputs("keep", f);
    fclose(f);
  }
  {
    FILE* f = fopen(log.string().c_str(), "wb");
    // A Copy line with no start line before it. It names a real file, so an uninstaller that acted
    // on the line would be caught by keep.txt missing.
    fputs(("Copy: " + keep.string() + "\r\n").c_str(), f);
    fclose(f);
  }
  RunningProgram untarn(Program("untarn.exe"), log.string());
  // The box must come from this process; its class is shared by both dialogs, so the caption tells
  // an error from a question.
  HWND box = WaitForWindow(untarn.id(), "TMessageForm");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(TextOf(box), "Error");
  const std::string text = StaticTexts(box);
  EXPECT_NE(text.find("does not begin with its start line"), std::string::npos) << text;
  EXPECT_NE(text.find("Nothing has been removed."), std::string::npos) << text;
  PostMessageA(box, WM_KEYDOWN, VK_RETURN, 0);
  PostMessageA(box, WM_CLOSE, 0, 0);
  // The refusal has exit code 2, apart from the 1602 of an answered No in the next test.
  EXPECT_EQ(untarn.WaitForExit(10000), 2u);
  EXPECT_TRUE(fs::exists(keep));
  EXPECT_TRUE(fs::exists(log));
  fs::remove_all(dir);
}

TEST_F(ProductPrograms, TheUninstallerAsksOnceAndNoRemovesNothing) {
  const fs::path dir =
      fs::temp_directory_path() / "tarn untarn no";  // blanks in the path, unquoted
  fs::create_directories(dir);
  const RegisteredInstallation entry(dir);
  const fs::path log = dir / "install.log";
  const fs::path file = dir / "Tarnlink.exe";
  {
    FILE* f = fopen(file.string().c_str(), "wb");
    fputs("x", f);
    fclose(f);
  }
  {
    FILE* f = fopen(log.string().c_str(), "wb");
    // This log does begin with its start line, so the program gets as far as asking. The name in
    // the question is the one on the AppName line.
    fputs(("*** Install started: now\r\nAppName: Tarnlink\r\nCopy: " + file.string() + "\r\n")
              .c_str(),
          f);
    fclose(f);
  }
  // The path goes unquoted and with blanks in it, so the uninstaller must put it together again
  // from the whole command line.
  RunningProgram untarn(Program("untarn.exe"), log.string());
  HWND box = WaitForWindow(untarn.id(), "TMessageForm");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(TextOf(box), "Confirm");
  EXPECT_NE(
      StaticTexts(box).find("Are you sure you want to remove Tarnlink and all of its components?"),
      std::string::npos)
      << StaticTexts(box);
  PostMessageA(box, WM_CLOSE, 0, 0);  // the close box answers as No does
  EXPECT_EQ(untarn.WaitForExit(10000), 1602u);
  // The file named by the Copy line and the log itself both survive the refusal.
  EXPECT_TRUE(fs::exists(file));
  EXPECT_TRUE(fs::exists(log));
  fs::remove_all(dir);
}

}  // namespace
