// The installation run with a recording stand-in for its windows, expanding
// the product's own archive (embedded in this test program as resource DATA)
// into a temporary destination and Windows directory: the fresh install with
// its fifteen log lines, a reinstall that keeps sites.ini, a reinstall with
// backups, and the failures that stop the run.
#include "setup/installation_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <vector>

#include "compress/exceptions.h"
#include "platform/registry.h"
#include "setup/registration.h"
#include "tests/support/test_support.h"
#include "tests/windows/install/link_reader.h"
#include "tests/windows/install/registry_sandbox.h"
#include "tests/windows/install/user_locale_formats.h"

namespace {

namespace fs = std::filesystem;

const char kShellFolders[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
const char* const kArchiveOrder[] = {"Tarnlink.exe", "Tarnlink.hlp", "README.TXT",
                                     "SITES.INI",    "untarn.exe",   "WHATSNEW.TXT"};

// Records what the run does to its windows, one entry per call; progress
// reports and message processing are counted instead, but a file's gauge
// reaching 100 is recorded (once: a file whose last chunk is shorter than a
// hundredth of it reports 100 twice).
class RecordingView : public InstallView {
 public:
  void SetStatusText(const std::string& text) override { events.push_back("status " + text); }
  void SetFileNameText(const std::string& text) override {
    events.push_back("file " + text);
    last_progress = -1;
  }
  void SetProgress(int32_t percent) override {
    ++progress_reports;
    if (percent == 100 && last_progress != 100) events.push_back("progress 100");
    last_progress = percent;
  }
  void ShowProgressWindow() override { events.push_back("show progress"); }
  void HideProgressWindow() override { events.push_back("hide progress"); }
  void ProcessMessages() override { ++messages_processed; }
  void ShowFinishPage() override { events.push_back("finish page"); }

  std::vector<std::string> events;
  int progress_reports = 0;
  int last_progress = -1;
  int messages_processed = 0;
};

Bytes Payload(const std::string& name) {
  return ReadFileBytes(fs::path(TARN_PAYLOAD_DIR) / name);
}

std::vector<std::string> Lines(const fs::path& file) {
  const Bytes b = ReadFileBytes(file);
  const std::string text(b.begin(), b.end());
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  EXPECT_EQ(start, text.size()) << "the log does not end in CR LF";
  return lines;
}

// A destination, a Windows directory, and registry roots of the test's own:
// shell folders in the temporary directory, the ftp keys as a fresh system
// has them (the open command only), empty machine keys.
class InstallationRunTest : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dest_);
    fs::create_directories(win_dir_);
    for (const char* folder : {"Start Menu", "SendTo", "Desktop"})
      user_.SetString(kShellFolders, folder, (dir_.path() / "profile" / folder).string());
    classes_.SetString("ftp\\shell\\open\\command", "", "winebrowser \"%1\"");
    SetUpArchiveComponent(
        comp_,
        [this](std::string& path, TCProcessMode) {
          CompCheckFile(view_, log_, win_dir_str_, path);
        },
        [this](int32_t& percent) { CompShowProgress(view_, percent); });
    shortcut_.Options = kShortcutOptions;
  }
  void Install(bool backup_files, const std::string& module = "") {
    const InstallationRun run{view_, settings_,    comp_,      shortcut_, file_list_,
                              log_,  win_dir_str_, user_text_, password_, module};
    InstallFiles(run, dest_.string(), backup_files, install_dir_);
  }
  std::string Dest(const std::string& name) const { return dest_.string() + "\\" + name; }
  std::string Link(const char* folder) const {
    return (dir_.path() / "profile" / folder).string() + "\\Tarnlink.lnk";
  }
  std::vector<std::string> ExpectedLog(const std::vector<std::string>& copied) const {
    std::vector<std::string> lines{"started", "AppName: Tarnlink"};
    for (const std::string& name : copied) lines.push_back("Copy: " + Dest(name));
    lines.push_back("RegKey: ftp\\shell\\open\\command");
    for (const char* folder : {"Start Menu\\Programs", "SendTo", "Desktop"})
      lines.push_back("CreateFile: " + Link(folder));
    for (const char* own : {"tarnlink.ini", "tarnlink.log", "sites.ini"})
      lines.push_back("CreateFile: " + Dest(own));
    lines.push_back("completed");
    return lines;
  }
  // The log with its two timestamped lines checked by pattern and replaced by
  // "started" and "completed".
  std::vector<std::string> LogWithTimestampsChecked() {
    std::vector<std::string> lines = Lines(dest_ / "install.log");
    const std::string stamp = "\\d{4}-\\d\\d-\\d\\d( \\d\\d:\\d\\d:\\d\\d)?";
    if (lines.size() >= 2) {
      EXPECT_TRUE(
          std::regex_match(lines.front(), std::regex("\\*\\*\\* Install started: " + stamp)))
          << lines.front();
      EXPECT_TRUE(
          std::regex_match(lines.back(), std::regex("\\*\\*\\* Install Completed: " + stamp)))
          << lines.back();
      lines.front() = "started";
      lines.back() = "completed";
    }
    return lines;
  }

  UserLocaleFormats formats_{"yyyy-MM-dd", "HH:mm:ss"};
  TempDir dir_;
  fs::path dest_ = dir_.path() / "Program Files" / "Tarnlink";
  fs::path win_dir_ = dir_.path() / "windows";
  std::string win_dir_str_ = win_dir_.string() + "\\";
  RegistryRootSandbox user_{HKEY_CURRENT_USER};
  RegistryRootSandbox machine_{HKEY_LOCAL_MACHINE};
  RegistryRootSandbox classes_{HKEY_CLASSES_ROOT};
  RecordingView view_;
  TSetupControl settings_ = BuildSetupControl();
  TCompress comp_;
  TShortcut shortcut_;
  TStringList file_list_;
  TTextFile log_;
  std::string user_text_, password_;
  std::string install_dir_;
};

TEST_F(InstallationRunTest, FreshInstall) {
  Install(false);
  EXPECT_EQ(install_dir_, dest_.string() + "\\");
  for (const char* name : kArchiveOrder) {
    const bool uninstaller = std::string(name) == "untarn.exe";
    EXPECT_EQ(fs::exists(dest_ / name), !uninstaller) << name;
    EXPECT_EQ(ReadFileBytes(uninstaller ? win_dir_ / name : dest_ / name), Payload(name)) << name;
  }
  EXPECT_EQ(LogWithTimestampsChecked(), ExpectedLog({"Tarnlink.exe", "Tarnlink.hlp", "README.TXT",
                                                     "SITES.INI", "WHATSNEW.TXT"}));
  EXPECT_EQ(Lines(dest_ / "install.log").size(), 15u);
  EXPECT_FALSE(log_.IsOpen());

  const std::vector<std::string> expected_events{"status Copying Files",
                                                 "show progress",
                                                 "file Tarnlink.exe",
                                                 "progress 100",
                                                 "file Tarnlink.hlp",
                                                 "progress 100",
                                                 "file README.TXT",
                                                 "progress 100",
                                                 "file SITES.INI",
                                                 "progress 100",
                                                 "file untarn.exe",
                                                 "progress 100",
                                                 "file WHATSNEW.TXT",
                                                 "progress 100",
                                                 "file ",
                                                 "status Creating Registry Entries...",
                                                 "hide progress",
                                                 "finish page"};
  EXPECT_EQ(view_.events, expected_events);
  EXPECT_GT(view_.progress_reports, 6);
  // Once before the expansion, once per progress report, once for the registry phase.
  EXPECT_EQ(view_.messages_processed, view_.progress_reports + 2);

  const RegValue uninstall = ReadRegValue(
      HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnlink",
      "UninstallString");
  EXPECT_EQ(uninstall.data, win_dir_str_ + "untarn.exe " + install_dir_ + "install.log");
  EXPECT_EQ(ReadRegValue(HKEY_CLASSES_ROOT, "ftp\\shell\\open\\command", "").data,
            "\"" + install_dir_ + "Tarnlink.exe\" \"%1\"");
  for (const char* folder : {"Start Menu\\Programs", "SendTo", "Desktop"})
    EXPECT_EQ(ReadLink(Link(folder)).target, install_dir_ + "Tarnlink.exe") << folder;
}

TEST_F(InstallationRunTest, InstallsFromTheSetupProgramsOwnArchive) {
  Install(false, TARN_SETUP_PROGRAM);
  for (const char* name : kArchiveOrder) {
    const bool uninstaller = std::string(name) == "untarn.exe";
    EXPECT_EQ(ReadFileBytes(uninstaller ? win_dir_ / name : dest_ / name), Payload(name)) << name;
  }
  EXPECT_EQ(Lines(dest_ / "install.log").size(), 15u);
}

TEST_F(InstallationRunTest, ReinstallKeepsAnExistingSitesIni) {
  WriteFileBytes(dest_ / "sites.ini", BytesOf("[Sites]\r\nCount=7\r\n"));
  WriteFileBytes(dest_ / "README.TXT", BytesOf("an older readme"));
  WriteFileBytes(dest_ / "install.log", BytesOf(std::string(5000, 'x')));
  Install(false);
  EXPECT_EQ(ReadFileBytes(dest_ / "sites.ini"), BytesOf("[Sites]\r\nCount=7\r\n"));
  EXPECT_EQ(ReadFileBytes(dest_ / "README.TXT"), Payload("README.TXT"));
  EXPECT_EQ(LogWithTimestampsChecked(),
            ExpectedLog({"Tarnlink.exe", "Tarnlink.hlp", "README.TXT", "WHATSNEW.TXT"}));
  EXPECT_FALSE(fs::exists(dest_ / "Backup"));
}

TEST_F(InstallationRunTest, BackupsMoveReplacedFilesAndReplaceAnEarlierBackup) {
  fs::create_directories(dest_ / "Backup");  // made by the wizard when backups are asked for
  WriteFileBytes(dest_ / "README.TXT", BytesOf("the readme being replaced"));
  WriteFileBytes(dest_ / "sites.ini", BytesOf("my sites"));
  WriteFileBytes(dest_ / "Backup" / "README.TXT", BytesOf("an earlier backup"));
  WriteFileBytes(dest_ / "notes.txt", BytesOf("not in the archive"));
  Install(true);
  EXPECT_EQ(ReadFileBytes(dest_ / "Backup" / "README.TXT"), BytesOf("the readme being replaced"));
  EXPECT_EQ(ReadFileBytes(dest_ / "Backup" / "sites.ini"), BytesOf("my sites"));
  EXPECT_FALSE(fs::exists(dest_ / "Backup" / "Tarnlink.exe"));  // was not there before
  EXPECT_FALSE(fs::exists(dest_ / "Backup" / "notes.txt"));
  EXPECT_EQ(ReadFileBytes(dest_ / "README.TXT"), Payload("README.TXT"));
  EXPECT_EQ(ReadFileBytes(dest_ / "SITES.INI"), Payload("SITES.INI"));
  EXPECT_EQ(LogWithTimestampsChecked(), ExpectedLog({"Tarnlink.exe", "Tarnlink.hlp", "README.TXT",
                                                     "SITES.INI", "WHATSNEW.TXT"}));
}

TEST_F(InstallationRunTest, AMissingDestinationStopsBeforeAnythingIsInstalled) {
  fs::remove(dest_);
  try {
    Install(false);
    FAIL() << "no exception";
  } catch (const EInOutError& e) {
    EXPECT_STREQ(e.what(), "Invalid filename");
  }
  EXPECT_FALSE(fs::exists(dest_));
  EXPECT_TRUE(fs::is_empty(win_dir_));
  const std::vector<std::string> expected{"status Copying Files", "show progress"};
  EXPECT_EQ(view_.events, expected);
}

TEST_F(InstallationRunTest, AMissingArchiveStopsBeforeTheLog) {
  try {
    Install(false, "kernel32.dll");
    FAIL() << "no exception";
  } catch (const EResNotFound& e) {
    EXPECT_STREQ(e.what(), "Resource data not found");
  }
  EXPECT_TRUE(fs::is_empty(dest_));
}

// A copy of the setup program whose archive has one byte flipped in the
// middle of the first file's stored data.
std::string DamagedSetupProgram(const fs::path& where) {
  Bytes exe = ReadFileBytes(TARN_SETUP_PROGRAM);
  const Bytes magic = BytesOf("SPIS\x1aLZH");  // the header, not the signature constant in the code
  const auto at = std::search(exe.begin(), exe.end(), magic.begin(), magic.end());
  EXPECT_NE(at, exe.end());
  at[21 + 25 + 11 + 5000] ^= 0x10;
  const fs::path copy = where / "DamagedSetup.exe";
  WriteFileBytes(copy, exe);
  return copy.string();
}

TEST_F(InstallationRunTest, ADamagedArchiveStopsBeforeAnythingIsWritten) {
  const std::string damaged = DamagedSetupProgram(dir_.path());
  WriteFileBytes(dest_ / "README.TXT", BytesOf("mine"));
  try {
    Install(true, damaged);
    FAIL() << "no exception";
  } catch (const EBadChecksum& e) {
    EXPECT_STREQ(e.what(), "Bad checksum during expansion -- data may be invalid");
  }
  EXPECT_FALSE(fs::exists(dest_ / "install.log"));
  EXPECT_EQ(ReadFileBytes(dest_ / "README.TXT"), BytesOf("mine"));  // not even moved to Backup
  EXPECT_EQ(std::distance(fs::directory_iterator(dest_), fs::directory_iterator()), 1);
  EXPECT_TRUE(fs::is_empty(win_dir_));
  const std::vector<std::string> expected{"status Copying Files", "show progress"};
  EXPECT_EQ(view_.events, expected);
}

TEST(ProductArchive, HoldsTheSixFilesInOrderEachPackedWithLzh) {
  TCompress comp;
  TStringList list;
  comp.ReadFileList(*comp.OpenArchiveResource("DATA", ""), list);
  ASSERT_EQ(list.Count(), 6);
  for (int i = 0; i < list.Count(); ++i) {
    EXPECT_EQ(list[i], kArchiveOrder[i]);
    EXPECT_EQ(list.Info(i)->Method, cmLZH) << list[i];
  }
}

TEST(CompCheckFile, SendsTheUninstallerToTheWindowsDirectoryWithoutALogLine) {
  TempDir dir;
  TTextFile log;
  log.Rewrite(dir.str() + "\\install.log");
  RecordingView view;
  for (const char* name : {"untarn.exe", "UnTarn.EXE", "Tarnlink.exe"}) {
    std::string path = std::string("C:\\Program Files\\Tarnlink\\") + name;
    CompCheckFile(view, log, "C:\\WINDOWS\\", path);
    EXPECT_EQ(path, std::string(name) == "Tarnlink.exe"
                        ? "C:\\Program Files\\Tarnlink\\Tarnlink.exe"
                        : std::string("C:\\WINDOWS\\") + name);
  }
  log.Close();
  EXPECT_EQ(Lines(dir.path() / "install.log"),
            std::vector<std::string>{"Copy: C:\\Program Files\\Tarnlink\\Tarnlink.exe"});
  const std::vector<std::string> shown{"file untarn.exe", "file UnTarn.EXE", "file Tarnlink.exe"};
  EXPECT_EQ(view.events, shown);
}

TEST(CompShowProgress, MovesTheGaugeAndLetsMessagesRun) {
  RecordingView view;
  int32_t percent = 42;
  CompShowProgress(view, percent);
  EXPECT_EQ(percent, 42);
  EXPECT_EQ(view.last_progress, 42);
  EXPECT_EQ(view.messages_processed, 1);
}

}  // namespace
