// The installation run with a recording stand-in for its windows, expanding
// the product's own archive (embedded in this test program as resource DATA)
// into a temporary destination and Windows directory: the fresh install with
// its fifteen log lines, a reinstall that keeps sites.ini, a reinstall with
// backups, and the failures that stop the run.
#include "setup/installation_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <vector>

#include "base/exceptions.h"
#include "platform/boot_renames.h"
#include "platform/files.h"
#include "platform/path_guard.h"
#include "platform/registry.h"
#include "product/install_layout.h"
#include "product/journal/stopped_run.h"
#include "product/uninstall/stopped_setup.h"
#include "setup/archive_check.h"
#include "setup/file_placer.h"
#include "setup/registration.h"
#include "setup/unfinished_run.h"
#include "tests/support/test_support.h"
#include "tests/windows/install/link_reader.h"
#include "tests/windows/install/recording_view.h"
#include "tests/windows/install/user_locale_formats.h"
#include "tests/windows/support/links.h"
#include "tests/windows/support/registry_sandbox.h"

namespace {

namespace fs = std::filesystem;

const char kShellFolders[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
const char* const kArchiveOrder[] = {"Tarnlink.exe", "Tarnlink.hlp", "README.TXT",
                                     "SITES.INI",    "untarn.exe",   "WHATSNEW.TXT"};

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
          CompCheckFile(view_, log_, win_dir_str_, "untarn.exe", journal_, pending_, path);
        },
        [this](int32_t& percent) { CompShowProgress(view_, percent); });
    shortcut_.Options = kShortcutOptions;
  }
  TRunOutcome Install(bool backup_files, const std::string& module = "") {
    const InstallationRun run{view_,        settings_,  comp_,     shortcut_, file_list_, log_,
                              win_dir_str_, user_text_, password_, journal_,  pending_,   module};
    return InstallFiles(run, dest_.string(), backup_files, install_dir_);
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
  // The password is protected through the crypto providers registered there.
  RegistryRootSandbox machine_{HKEY_LOCAL_MACHINE, false, {"Software\\Microsoft\\Cryptography"}};
  RegistryRootSandbox classes_{HKEY_CLASSES_ROOT};
  RecordingView view_;
  TSetupControl settings_ = BuildSetupControl();
  TCompress comp_;
  TShortcut shortcut_;
  TStringList file_list_;
  TTextFile log_;
  std::string user_text_, password_;
  std::string install_dir_;
  TInstallJournal journal_;
  std::vector<TPendingFile> pending_;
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
  EXPECT_EQ(uninstall.data, "\"" + win_dir_str_ + "untarn.exe\" " + install_dir_ + "install.log");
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
  } catch (const ECannotCreateDir& e) {
    EXPECT_NE(std::string(e.what()).find("Setup cannot create the directory " + Dest("~Setup.tmp")),
              std::string::npos)
        << e.what();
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
  } catch (const EDamagedSetup& e) {
    EXPECT_STREQ(e.what(),
                 "This setup program is damaged: the files it installs are missing from it. "
                 "Obtain a new copy of it and run that.");
  }
  EXPECT_TRUE(fs::is_empty(dest_));
}

// A snapshot of a directory tree: every file with its contents.
std::map<std::string, Bytes> TreeOf(const fs::path& root) {
  std::map<std::string, Bytes> tree;
  for (const auto& e : fs::recursive_directory_iterator(root))
    tree[fs::relative(e.path(), root).string()] =
        e.is_directory() ? BytesOf("<dir>") : ReadFileBytes(e.path());
  return tree;
}

// What a stopped run must leave: the destination and the Windows directory as
// they were, nothing of the product in the registry.
class StoppedRun : public InstallationRunTest {
 protected:
  void SetUp() override {
    InstallationRunTest::SetUp();
    WriteFileBytes(dest_ / "Tarnlink.exe", BytesOf("the earlier program"));
    WriteFileBytes(dest_ / "README.TXT", BytesOf("the earlier readme"));
    WriteFileBytes(dest_ / "install.log",
                   BytesOf("*** Install started: earlier\r\nAppName: Tarnlink\r\n"));
    WriteFileBytes(win_dir_ / "untarn.exe", BytesOf("the earlier uninstaller"));
    dest_before_ = TreeOf(dest_);
    win_before_ = TreeOf(win_dir_);
  }
  // Runs the installation, which must stop with E, then puts everything back.
  template <class E>
  void InstallAndRollBack(bool backup_files) {
    EXPECT_THROW(Install(backup_files), E);
    EXPECT_EQ(RollBackInstallation(view_, journal_, log_), std::vector<std::string>{});
  }
  void ExpectAsBefore() {
    EXPECT_EQ(TreeOf(dest_), dest_before_);
    EXPECT_EQ(TreeOf(win_dir_), win_before_);
    EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE,
                              "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnlink"));
    EXPECT_FALSE(
        RegKeyExists(HKEY_LOCAL_MACHINE,
                     "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Tarnlink.exe"));
    EXPECT_EQ(ReadRegValue(HKEY_CLASSES_ROOT, "ftp\\shell\\open\\command", "").data,
              "winebrowser \"%1\"");
    for (const char* folder : {"Start Menu\\Programs", "SendTo", "Desktop"})
      EXPECT_FALSE(fs::exists(Link(folder))) << folder;
  }
  std::map<std::string, Bytes> dest_before_, win_before_;
};

// Yes to the close question while the files are expanded: the run stops at
// its next message point and everything goes back.
TEST_F(StoppedRun, CancelDuringTheExpansion) {
  int points = 0;
  view_.on_messages = [&] { view_.cancel_requested = ++points == 3; };
  InstallAndRollBack<ESetupCancelled>(false);
  ExpectAsBefore();
}

// A failure in the registry phase, after the uninstall entry, the
// application path and the ftp values were written: those go back too.
TEST_F(StoppedRun, AFailureInTheRegistryPhase) {
  settings_.Custom = true;
  user_text_ = "anne";
  password_ = "pw";
  {
    RegistryRootSandbox refusing(HKEY_CURRENT_USER, /*is_volatile=*/true);
    InstallAndRollBack<ERegistryException>(false);
  }
  ExpectAsBefore();
}

// A shell folder that cannot be found fails the run after the files, the
// registry entries and a shortcut: all of it goes back, the earlier files too.
TEST_F(StoppedRun, AFailureAfterTheShortcutsBegan) {
  user_.SetString(kShellFolders, "SendTo", "");
  InstallAndRollBack<ERegistryException>(false);
  ExpectAsBefore();
}

// A file held open without sharing: the user is asked; Retry after it is
// free installs it; Cancel puts everything back.
TEST_F(StoppedRun, AFileInUseIsAskedAboutAndRetried) {
  HANDLE busy =
      CreateFileA(Dest("README.TXT").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(busy, INVALID_HANDLE_VALUE);
  view_.retry_answers = {true, true};
  int retries = 0;
  view_.on_retry = [&] {
    if (++retries == 2) CloseHandle(busy);
  };
  Install(false);
  EXPECT_EQ(ReadFileBytes(dest_ / "README.TXT"), Payload("README.TXT"));
  const auto asked =
      std::count_if(view_.events.begin(), view_.events.end(), [&](const std::string& e) {
        return e == "ask " + InUseQuestion(Dest("README.TXT"), "Sharing violation");
      });
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(fs::exists(dest_ / "~Setup.tmp"));
}

TEST_F(StoppedRun, AFileInUseAndCancelPutsEverythingBack) {
  HANDLE busy =
      CreateFileA(Dest("README.TXT").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(busy, INVALID_HANDLE_VALUE);
  InstallAndRollBack<ESetupCancelled>(false);
  CloseHandle(busy);
  ExpectAsBefore();
}

bool Scheduled(const std::string& pending, const std::string& target) {
  const std::vector<TBootRename> renames = ScheduledBootRenames();
  return std::find(renames.begin(), renames.end(), TBootRename{pending, target, true}) !=
         renames.end();
}

// A file in use left to the next start of Windows: the run completes and
// says so, the log names the file as the product's, the earlier file stays
// until then with the new one beside it.
TEST_F(StoppedRun, AFileInUseIsReplacedAtTheNextStart) {
  const std::string readme = Dest("README.TXT"), pending = readme + ".~Setup";
  HANDLE busy = CreateFileA(readme.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(busy, INVALID_HANDLE_VALUE);
  view_.in_use_answers = {TInUseAnswer::kReplaceAtRestart};
  const TRunOutcome outcome = Install(false);
  CloseHandle(busy);
  EXPECT_EQ(outcome.replaced_at_restart, std::vector<std::string>{readme});
  EXPECT_EQ(ReadFileBytes(readme), BytesOf("the earlier readme"));
  EXPECT_EQ(ReadFileBytes(pending), Payload("README.TXT"));
  EXPECT_TRUE(Scheduled(pending, readme));
  EXPECT_EQ(ReadFileBytes(dest_ / "Tarnlink.exe"), Payload("Tarnlink.exe"));
  const std::vector<std::string> log = Lines(dest_ / "install.log");
  EXPECT_NE(std::find(log.begin(), log.end(), "Copy: " + readme), log.end());
  EXPECT_FALSE(fs::exists(dest_ / "~Setup.tmp"));
  CancelBootRenames(pending);
}

// The same, and then a failure later in the run: the new file and its
// schedule go with everything else.
TEST_F(StoppedRun, AReplacementAtTheNextStartIsPutBackToo) {
  const std::string readme = Dest("README.TXT"), pending = readme + ".~Setup";
  HANDLE busy = CreateFileA(readme.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(busy, INVALID_HANDLE_VALUE);
  view_.in_use_answers = {TInUseAnswer::kReplaceAtRestart};
  user_.SetString(kShellFolders, "SendTo", "");
  EXPECT_THROW(Install(false), ERegistryException);
  CloseHandle(busy);
  EXPECT_EQ(RollBackInstallation(view_, journal_, log_), std::vector<std::string>{});
  EXPECT_FALSE(Scheduled(pending, readme));
  ExpectAsBefore();
}

// Backups asked for where Backup is a file: the question, and nothing
// overwritten.
TEST_F(StoppedRun, ABackupThatCannotBeMadeIsAskedAbout) {
  WriteFileBytes(dest_ / "Backup", BytesOf("not a directory"));
  dest_before_ = TreeOf(dest_);
  InstallAndRollBack<ESetupCancelled>(true);
  ASSERT_FALSE(view_.events.empty());
  EXPECT_NE(std::find_if(view_.events.begin(), view_.events.end(),
                         [](const std::string& e) {
                           return e.find("ask Setup cannot create the directory") == 0;
                         }),
            view_.events.end());
  ExpectAsBefore();
}

// A link planted in the destination in the place of an installed file: the
// link goes, the file it pointed at stays, the new file is written anew.
TEST_F(InstallationRunTest, ALinkInTheDestinationIsReplacedNotFollowed) {
  const fs::path outside = dir_.path() / "outside.txt";
  WriteFileBytes(outside, BytesOf("not the product's"));
  const ScopedLink link(Dest("README.TXT"), "..\\..\\outside.txt", false);
  Install(false);
  EXPECT_EQ(ReadFileBytes(outside), BytesOf("not the product's"));
  EXPECT_EQ(ReadFileBytes(dest_ / "README.TXT"), Payload("README.TXT"));
}

// An upgrade over an earlier installation here: the files and shortcuts only
// the earlier log names are carried into the new one (each once), so that one
// removal takes away what every version installed.
TEST_F(InstallationRunTest, AnUpgradeKeepsTheEarlierLogsEntries) {
  WriteFileBytes(
      dest_ / "install.log",
      BytesOf("*** Install started: earlier\r\nAppName: Tarnlink\r\nCopy: " + Dest("OLDHELP.HLP") +
              "\r\nCopy: " + Dest("Tarnlink.exe") + "\r\nRegKey: ftp\\shell\\open\\command\r\n" +
              "CreateFile: " + Dest("old.lnk") + "\r\nCreateFile: " + Dest("TARNLINK.INI") +
              "\r\n*** Install Completed: earlier\r\n"));
  Install(false);
  std::vector<std::string> expected =
      ExpectedLog({"Tarnlink.exe", "Tarnlink.hlp", "README.TXT", "SITES.INI", "WHATSNEW.TXT"});
  expected.insert(expected.begin() + 7, "Copy: " + Dest("OLDHELP.HLP"));
  expected.insert(expected.end() - 1, "CreateFile: " + Dest("old.lnk"));
  EXPECT_EQ(LogWithTimestampsChecked(), expected);
}

// Another product's log, or a damaged one, is not carried over.
TEST_F(InstallationRunTest, AnotherProductsEarlierLogIsNotCarriedOver) {
  WriteFileBytes(
      dest_ / "install.log",
      BytesOf("*** Install started: x\r\nAppName: Other\r\nCopy: " + Dest("OTHER.EXE") + "\r\n"));
  Install(false);
  EXPECT_EQ(Lines(dest_ / "install.log").size(), 15u);
}

// The earlier log stays until the run completes: a run that stops leaves it,
// and so an uninstaller that knows the earlier installation.
TEST_F(StoppedRun, TheEarlierLogStaysUntilTheRunCompletes) {
  view_.on_messages = [&] {
    EXPECT_EQ(ReadFileBytes(dest_ / "install.log"), dest_before_["install.log"]);
  };
  Install(false);
  EXPECT_EQ(Lines(dest_ / "install.log").size(), 15u);
}

// A copy of the setup program with one byte of its archive changed at an
// offset from the archive's header.
std::string DamagedSetupProgram(const fs::path& where, size_t offset, const std::string& name) {
  Bytes exe = ReadFileBytes(TARN_SETUP_PROGRAM);
  const Bytes magic = BytesOf("SPIS\x1aLZH");  // the header, not the signature constant in the code
  const auto at = std::search(exe.begin(), exe.end(), magic.begin(), magic.end());
  EXPECT_NE(at, exe.end());
  at[offset] ^= 0x10;
  const fs::path copy = where / name;
  WriteFileBytes(copy, exe);
  return copy.string();
}

// The whole archive is checked against its digest: a byte changed in a
// stored name, in a date (which no checksum covers) or in compressed data.
TEST(SetupArchive, EveryChangedByteIsFound) {
  TempDir dir;
  TCompress comp;
  // A sound archive passes, and its files are listed from the same open.
  const TStringList files = CheckSetupArchive(comp, TARN_SETUP_PROGRAM);
  ASSERT_EQ(files.Count(), static_cast<int>(std::size(kArchiveOrder)));
  for (int i = 0; i < files.Count(); ++i) EXPECT_EQ(files[i], kArchiveOrder[i]);
  const struct {
    const char* what;
    size_t offset;  // from the archive's header
  } rows[] = {{"name", 21 + 25 + 3}, {"date", 21 + 4}, {"data", 21 + 25 + 12 + 5000}};
  for (const auto& row : rows) {
    const std::string damaged =
        DamagedSetupProgram(dir.path(), row.offset, std::string(row.what) + ".exe");
    try {
      CheckSetupArchive(comp, damaged);
      ADD_FAILURE() << "a changed " << row.what << " was not found";
    } catch (const EDamagedSetup& e) {
      EXPECT_EQ(std::string(e.what()).find("This setup program is damaged"), 0u) << e.what();
    }
  }
}

TEST(SetupArchive, TheDigestIsOfTheArchiveAsBuilt) {
  const Bytes archive = ReadFileBytes(TARN_PRODUCT_ARCHIVE);
  const Bytes digest = ReadFileBytes(std::string(TARN_PRODUCT_ARCHIVE) + ".sha256");
  EXPECT_EQ(Sha256Hex(archive.data(), archive.size()), std::string(digest.begin(), digest.end()));
  EXPECT_EQ(Sha256Hex("abc", 3),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

// Why a destination cannot be used, before anything is written.
TEST(DestinationProblem, TooLongOrAFile) {
  TStringList files;
  files.Add("Tarnlink.exe");
  files.Add("WHATSNEW.TXT");
  TempDir dir;
  EXPECT_EQ(DestinationProblem(files, dir.str()), "");
  const std::string longest_allowed =
      "C:\\" + std::string(259 - 3 - 20, 'd');  // + "\\Backup\\WHATSNEW.TXT"
  EXPECT_EQ(DestinationProblem(files, longest_allowed), "");
  const std::string problem = DestinationProblem(files, longest_allowed + "x");
  EXPECT_NE(problem.find("a path of 260 characters, and Windows allows at most 259"),
            std::string::npos)
      << problem;
  WriteFileBytes(dir.path() / "a file", BytesOf("x"));
  EXPECT_EQ(DestinationProblem(files, dir.str() + "\\a file"),
            dir.str() + "\\a file is a file, not a directory. Choose another destination.");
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
  TInstallJournal journal;
  const std::string work = journal.WorkDirectory(dir.str());
  std::vector<TPendingFile> pending;
  for (const char* name : {"untarn.exe", "UnTarn.EXE", "Tarnlink.exe"}) {
    std::string path = std::string("C:\\Program Files\\Tarnlink\\") + name;
    CompCheckFile(view, log, "C:\\WINDOWS\\", "untarn.exe", journal, pending, path);
    EXPECT_EQ(pending.back().target, std::string(name) == "Tarnlink.exe"
                                         ? "C:\\Program Files\\Tarnlink\\Tarnlink.exe"
                                         : std::string("C:\\WINDOWS\\") + name);
    // Made in the work directory, empty, for the component to write.
    EXPECT_EQ(path, pending.back().made);
    EXPECT_EQ(path.rfind(work + "\\", 0), 0u) << path;
    EXPECT_TRUE(fs::exists(path) && fs::file_size(path) == 0);
  }
  log.Close();
  EXPECT_EQ(Lines(dir.path() / "install.log"),
            std::vector<std::string>{"Copy: C:\\Program Files\\Tarnlink\\Tarnlink.exe"});
  const std::vector<std::string> shown{"file untarn.exe", "file UnTarn.EXE", "file Tarnlink.exe"};
  EXPECT_EQ(view.events, shown);
  journal.Undo();
  EXPECT_FALSE(fs::exists(work));
}

TEST(CompShowProgress, MovesTheGaugeAndLetsMessagesRun) {
  RecordingView view;
  int32_t percent = 42;
  CompShowProgress(view, percent);
  EXPECT_EQ(percent, 42);
  EXPECT_EQ(view.last_progress, 42);
  EXPECT_EQ(view.messages_processed, 1);
  view.cancel_requested = true;
  EXPECT_THROW(CompShowProgress(view, percent), ESetupCancelled);
}

// A kill: thrown at a chosen point of what the run shows, it stops the run
// there, and the run's journal is dropped without Undo, as a killed process
// drops it (the system closes its file, nothing else happens).
struct Killed {};

class KillingView : public RecordingView {
 public:
  KillingView(size_t at, std::string on) : at_(at), on_(std::move(on)) {}
  void SetStatusText(const std::string& text) override {
    RecordingView::SetStatusText(text);
    Point();
  }
  void SetFileNameText(const std::string& text) override {
    RecordingView::SetFileNameText(text);
    Point();
  }
  void ShowProgressWindow() override {
    RecordingView::ShowProgressWindow();
    Point();
  }
  void HideProgressWindow() override {
    RecordingView::HideProgressWindow();
    Point();
  }

 private:
  void Point() {
    if (++points_ == at_ || events.back() == on_) throw Killed();
  }
  size_t points_ = 0;
  size_t at_;
  std::string on_;
};

// "hide progress": after the registry entries and the shortcuts.
constexpr char kAfterTheShortcuts[] = "hide progress";

template <class Fixture>
class Killable : public Fixture {
 protected:
  // Installs with a view and a journal of the run's own, killed at the
  // at-th status, file name or progress window shown, or at the event on;
  // false when the run completed first.
  bool InstallKilled(size_t at, const std::string& on = "") {
    KillingView view(at, on);
    auto journal = std::make_unique<TInstallJournal>();
    std::vector<TPendingFile> pending;
    TCompress comp;
    SetUpArchiveComponent(
        comp,
        [&](std::string& path, TCProcessMode) {
          CompCheckFile(view, this->log_, this->win_dir_str_, "untarn.exe", *journal, pending,
                        path);
        },
        [&](int32_t& percent) { CompShowProgress(view, percent); });
    TStringList files;
    const InstallationRun run{view,
                              this->settings_,
                              comp,
                              this->shortcut_,
                              files,
                              this->log_,
                              this->win_dir_str_,
                              this->user_text_,
                              this->password_,
                              *journal,
                              pending,
                              ""};
    try {
      std::string install_dir;
      InstallFiles(run, this->dest_.string(), false, install_dir);
      return false;
    } catch (const Killed&) {
      if (this->log_.IsOpen()) this->log_.Close();
      return true;
    }
  }
  std::string WindowsDir() const { return this->win_dir_.string(); }
  std::string Canonical(const fs::path& p) const { return CanonicalPath(p.string()); }
  void ExpectNothingOfTheProduct() {
    const std::string uninstall = std::string(install_layout::kUninstallKeyRoot) + "Tarnlink";
    EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, uninstall));
    EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE,
                              std::string(install_layout::kAppPathsKeyRoot) + "Tarnlink.exe"));
    EXPECT_EQ(ReadRegValue(HKEY_CLASSES_ROOT, "ftp\\shell\\open\\command", "").data,
              "winebrowser \"%1\"");
    for (const char* folder : {"Start Menu\\Programs", "SendTo", "Desktop"})
      EXPECT_FALSE(fs::exists(this->Link(folder))) << folder;
  }
};

using KilledFirstInstall = Killable<InstallationRunTest>;
using KilledReinstall = Killable<StoppedRun>;

// A first installation killed at each point of its run, and then only the
// uninstaller run, as the list of installed programs starts it: nothing of
// the product is left, and no uninstall entry either.
TEST_F(KilledFirstInstall, OnlyTheUninstallerAfterwardsLeavesNothing) {
  bool after_the_shortcuts = false;
  for (size_t at = 1; InstallKilled(at); ++at) {
    SCOPED_TRACE("killed at event " + std::to_string(at));
    after_the_shortcuts |= fs::exists(Link("Desktop"));
    Installation installation{Canonical(dest_), Canonical(dest_) + "\\install.log"};
    const TStoppedSetup stopped = PutBackStoppedSetup(settings_, installation, {"", WindowsDir()});
    EXPECT_FALSE(stopped.entry_left &&
                 RegKeyExists(HKEY_LOCAL_MACHINE,
                              std::string(install_layout::kUninstallKeyRoot) + "Tarnlink"));
    EXPECT_EQ(stopped.report.not_removed, std::vector<std::string>{});
    EXPECT_EQ(stopped.report.left_alone, std::vector<std::string>{});
    EXPECT_TRUE(fs::is_empty(dest_));
    EXPECT_TRUE(fs::is_empty(win_dir_));
    ExpectNothingOfTheProduct();
  }
  EXPECT_TRUE(after_the_shortcuts) << "no kill came after the shortcuts";
}

// The same with a file association and values of the packager's own: the
// journal's records of them are the product's, put back at every point, the
// extension's earlier class with them.
TEST_F(KilledFirstInstall, ThePackagersAssociationAndValuesArePutBackToo) {
  settings_.Associations = {{".qnote", "quillnote.qnote", "Quillnote note", "Tarnlink.exe,0",
                             "\"{app}\\Tarnlink.exe\" \"%1\""}};
  settings_.RegistryValues = {
      {TValueRoot::kUser, "Software\\Halyard\\Tarnlink", "Sites", TValueType::kString, "{app}"},
      {TValueRoot::kMachine, "Software\\Halyard", "Tips", TValueType::kNumber, "7"}};
  machine_.SetString("Software\\Classes\\.qnote", "", "Notepad.Note");
  bool after_the_values = false;
  for (size_t at = 1; InstallKilled(at); ++at) {
    SCOPED_TRACE("killed at event " + std::to_string(at));
    after_the_values |= RegKeyExists(HKEY_CURRENT_USER, "Software\\Halyard\\Tarnlink");
    Installation installation{Canonical(dest_), Canonical(dest_) + "\\install.log"};
    const TStoppedSetup stopped = PutBackStoppedSetup(settings_, installation, {"", WindowsDir()});
    EXPECT_EQ(stopped.report.not_removed, std::vector<std::string>{});
    EXPECT_EQ(stopped.report.left_alone, std::vector<std::string>{});
    EXPECT_EQ(ReadRegValue(HKEY_LOCAL_MACHINE, "Software\\Classes\\.qnote", "").data,
              "Notepad.Note");
    EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, "Software\\Classes\\quillnote.qnote"));
    EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, "Software\\Halyard\\Tarnlink"));
    EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, "Software\\Halyard"));
    ExpectNothingOfTheProduct();
  }
  EXPECT_TRUE(after_the_values) << "no kill came after the values were written";
}

// The same for a per-user installation: its entry and application path
// below HKEY_CURRENT_USER and its ftp command in the user's own classes go
// with the rest, and nothing of the machine's is there at any point.
TEST_F(KilledFirstInstall, APerUserOneLeavesNothingEither) {
  settings_.Scope = ProductScope::kUser;
  const std::string uninstall = std::string(install_layout::kUninstallKeyRoot) + "Tarnlink";
  const std::string app_path = std::string(install_layout::kAppPathsKeyRoot) + "Tarnlink.exe";
  for (size_t at = 1; InstallKilled(at); ++at) {
    SCOPED_TRACE("killed at event " + std::to_string(at));
    EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, uninstall));
    Installation installation{Canonical(dest_), Canonical(dest_) + "\\install.log",
                              ProductScope::kUser};
    const TStoppedSetup stopped = PutBackStoppedSetup(settings_, installation, {"", WindowsDir()});
    EXPECT_EQ(stopped.report.not_removed, std::vector<std::string>{});
    EXPECT_EQ(stopped.report.left_alone, std::vector<std::string>{});
    EXPECT_TRUE(fs::is_empty(dest_));
    EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, uninstall));
    EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, app_path));
    EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, "Software\\Classes\\ftp"));
    ExpectNothingOfTheProduct();
  }
}

// A reinstallation killed at each point, and then the next setup: before it
// installs, everything is as before the killed run, but for the product's
// uninstaller in the Windows directory, which is never put there from a
// copy in the work directory (the new one stays).
TEST_F(KilledReinstall, TheNextSetupPutsItBackFirst) {
  for (size_t at = 1; InstallKilled(at); ++at) {
    SCOPED_TRACE("killed at event " + std::to_string(at));
    RecordingView next;
    TInstallJournal journal;
    PutBackUnfinishedRuns(next, settings_, win_dir_str_, dest_.string(), journal);
    const bool uninstaller_replaced =
        ReadFileBytes(win_dir_ / "untarn.exe") == Payload("untarn.exe");
    for (const std::string& e : next.events) {
      const bool kept_uninstaller =
          e.rfind("status Left alone " + WindowsDir() + "\\untarn.exe: a copy", 0) == 0;
      EXPECT_TRUE(e.find("status Putting back") == 0 || (uninstaller_replaced && kept_uninstaller))
          << e;
    }
    if (uninstaller_replaced)
      WriteFileBytes(win_dir_ / "untarn.exe", BytesOf("the earlier uninstaller"));
    EXPECT_TRUE(journal.Empty());
    ExpectAsBefore();
  }
}

// The next setup after a first installation killed after its shortcuts:
// it puts that run back, then installs as on a fresh system.
TEST_F(KilledFirstInstall, TheNextSetupInstallsAsOnAFreshSystem) {
  ASSERT_TRUE(InstallKilled(0, kAfterTheShortcuts));
  ASSERT_TRUE(fs::exists(dest_ / "~Setup.tmp" / "journal"));
  Install(false);
  EXPECT_EQ(LogWithTimestampsChecked(), ExpectedLog({"Tarnlink.exe", "Tarnlink.hlp", "README.TXT",
                                                     "SITES.INI", "WHATSNEW.TXT"}));
  EXPECT_FALSE(fs::exists(dest_ / "~Setup.tmp"));
  EXPECT_EQ(
      view_.events.at(2).rfind("status Putting back what an earlier Setup left unfinished", 0), 0u);
}

// A journal still held is the one of a run that goes on: nobody puts it back.
TEST_F(InstallationRunTest, AJournalStillHeldIsNotPutBack) {
  TInstallJournal running;
  running.WorkDirectory(dest_.string());
  EXPECT_THROW(PutBackStoppedRun(settings_, CanonicalPath(dest_.string()), win_dir_.string(), ""),
               ESetupStillRunning);
  running.Undo();
  EXPECT_TRUE(fs::is_empty(dest_));
}

// A journal that others edited: every record that names something that is
// not the product's, or an earlier value of a shape the setup never writes
// there, is refused and reported, and nothing it names is touched.
TEST_F(InstallationRunTest, ATamperedJournalTouchesNothingOutside) {
  const std::string program = Dest("Tarnlink.exe");
  const fs::path work = dest_ / "~Setup.tmp";
  const std::string entry = std::string(install_layout::kUninstallKeyRoot) + "Tarnlink";
  const std::string app_path = std::string(install_layout::kAppPathsKeyRoot) + "Tarnlink.exe";
  const std::string uninstall_string = "\"" + win_dir_str_ + "untarn.exe\" " + Dest("install.log");
  fs::create_directories(work);
  fs::create_directories(dir_.path() / "elsewhere");
  fs::create_directories(dir_.path() / "profile" / "Desktop");
  WriteFileBytes(dir_.path() / "outside.txt", BytesOf("not the product's"));
  WriteFileBytes(dir_.path() / "evil.exe", BytesOf("evil"));
  WriteFileBytes(work / "1.old", BytesOf("an evil uninstaller"));
  WriteFileBytes(win_dir_ / "untarn.exe", BytesOf("the product's uninstaller"));
  WriteFileBytes(win_dir_ / "other.exe", BytesOf("another program"));
  const ScopedLink saved_link((work / "2.old").string(), "..\\..\\..\\outside.txt", false);
  WriteFileBytes(Link("Desktop"), BytesOf("not a shortcut"));
  machine_.SetString("Software\\Victim", "v", "keep");
  machine_.SetString(entry, install_layout::kUninstallStringValue, uninstall_string);
  machine_.SetString(entry, "DisplayName", "Tarnlink");
  machine_.SetString(entry, "Evil", "keep");
  machine_.SetString(app_path, "", program);
  user_.SetString("Software\\Other", "v", "keep");
  classes_.SetString("ftp\\shell\\open\\command", "", install_layout::FtpOpenData(program));

  auto text = [](const std::string& t) {
    return TRegistryValue{REG_SZ, std::vector<uint8_t>(t.begin(), t.end())};
  };
  const std::string evil = "cmd.exe /c evil & %1";
  auto entry_value = [&](const char* name, std::optional<TRegistryValue> previous) {
    return TValueWritten{HKEY_LOCAL_MACHINE, entry, name, previous};
  };
  const struct {
    TJournalEntry record;
    std::string why;
  } rows[] = {
      {TFileMade{(dir_.path() / "outside.txt").string()}, "not part of the installation"},
      {TFileMade{win_dir_str_ + "other.exe"}, "not part of the installation"},
      {TDirectoryMade{(dir_.path() / "elsewhere").string()}, "not a directory of the installation"},
      {TWorkDirectoryMade{(dir_.path() / "elsewhere").string()}, "not the work directory"},
      {TFileSaved{program, (dir_.path() / "evil.exe").string()}, "is not in the work directory"},
      {TFileSaved{win_dir_str_ + "untarn.exe", (work / "1.old").string()},
       "is not put into the Windows directory"},
      {TFileMade{Link("Desktop")}, "it is not a shortcut to " + program},
      {TFileSaved{Dest("README.TXT"), (work / "2.old").string()}, "is not a plain file"},
      {TKeyMade{HKEY_LOCAL_MACHINE, "Software\\Victim"}, "not a key of Tarnlink"},
      {TKeyMade{HKEY_CURRENT_USER, "Software\\Other"}, "not a key of Tarnlink"},
      {TValueWritten{HKEY_LOCAL_MACHINE, "Software\\Victim", "v", std::nullopt},
       "not a value of Tarnlink"},
      {entry_value("Evil", std::nullopt), "not a value of Tarnlink"},
      {entry_value("UninstallString", text("cmd.exe /c evil")),
       "it does not start the product's uninstaller"},
      {entry_value("UninstallString", TRegistryValue{REG_EXPAND_SZ, text(uninstall_string).data}),
       "not a text of the setup's"},
      {entry_value("DisplayName", text("Other")), "not the product's name"},
      {entry_value("InstallLocation", text("C:\\")), "not a directory"},
      {entry_value("EstimatedSize", text("12")), "not a number of the setup's"},
      {TValueWritten{HKEY_LOCAL_MACHINE, app_path, "", text("C:\\evil\\evil.exe")},
       "not the product's program"},
      {TValueWritten{HKEY_CLASSES_ROOT, "ftp\\shell\\open\\command", "", text(evil)},
       "not the value the uninstall entry kept"},
      {TReplacedAtRestart{(dir_.path() / "outside.txt").string(),
                          (dir_.path() / "outside.txt.~Setup").string()},
       "replaced by the setup's new file beside it"},
      {TReplacedAtRestart{program, (dir_.path() / "evil.exe").string()},
       "replaced by the setup's new file beside it"},
  };
  {
    TJournalWriter journal;
    journal.Create(work.string());
    for (const auto& row : rows) journal.Append(row.record);
  }
  const auto report =
      PutBackStoppedRun(settings_, CanonicalPath(dest_.string()), win_dir_.string(), "");
  ASSERT_TRUE(report);
  EXPECT_EQ(report->put_back, std::vector<std::string>{});
  EXPECT_EQ(report->failed, std::vector<std::string>{});
  ASSERT_EQ(report->refused.size(), std::size(rows));
  // Refused in the order they are put back: the last record first.
  for (size_t i = 0; i < std::size(rows); ++i)
    EXPECT_NE(report->refused[std::size(rows) - 1 - i].find(rows[i].why), std::string::npos)
        << report->refused[std::size(rows) - 1 - i];

  EXPECT_EQ(ReadFileBytes(dir_.path() / "outside.txt"), BytesOf("not the product's"));
  EXPECT_FALSE(fs::exists(dest_ / "README.TXT"));
  EXPECT_EQ(ReadFileBytes(dir_.path() / "evil.exe"), BytesOf("evil"));
  EXPECT_FALSE(fs::exists(program));
  EXPECT_EQ(ReadFileBytes(win_dir_ / "untarn.exe"), BytesOf("the product's uninstaller"));
  EXPECT_TRUE(fs::exists(win_dir_ / "other.exe"));
  EXPECT_TRUE(fs::is_directory(dir_.path() / "elsewhere"));
  EXPECT_EQ(ReadFileBytes(Link("Desktop")), BytesOf("not a shortcut"));
  EXPECT_EQ(ReadRegValue(HKEY_LOCAL_MACHINE, "Software\\Victim", "v").data, "keep");
  EXPECT_EQ(ReadRegValue(HKEY_CURRENT_USER, "Software\\Other", "v").data, "keep");
  EXPECT_EQ(ReadRegValue(HKEY_LOCAL_MACHINE, entry, "UninstallString").data, uninstall_string);
  EXPECT_EQ(ReadRegValue(HKEY_LOCAL_MACHINE, entry, "DisplayName").data, "Tarnlink");
  EXPECT_EQ(ReadRegValue(HKEY_LOCAL_MACHINE, entry, "Evil").data, "keep");
  EXPECT_EQ(ReadRegValue(HKEY_LOCAL_MACHINE, app_path, "").data, program);
  EXPECT_EQ(ReadRegValue(HKEY_CLASSES_ROOT, "ftp\\shell\\open\\command", "").data,
            install_layout::FtpOpenData(program));
  // The journal and the work directory are the setup's own: they go.
  EXPECT_FALSE(fs::exists(work));
}

// A damaged journal is refused as a whole: nothing it names is touched, and
// it goes, so that it stops nobody.
// A run killed after it left a file in use to the next start of Windows:
// the new file beside it and its schedule go, the file in use stays.
TEST_F(InstallationRunTest, AKilledRunsReplacementAtRestartIsPutBack) {
  const std::string readme = Dest("README.TXT"), pending = readme + ".~Setup";
  const fs::path work = dest_ / "~Setup.tmp";
  fs::create_directories(work);
  WriteFileBytes(readme, BytesOf("the earlier readme"));
  WriteFileBytes(pending, BytesOf("the new readme"));
  ASSERT_TRUE(ScheduleReplacement(pending, readme).ok());
  {
    TJournalWriter journal;
    journal.Create(work.string());
    journal.Append(TReplacedAtRestart{readme, pending});
  }
  const auto report =
      PutBackStoppedRun(settings_, CanonicalPath(dest_.string()), win_dir_.string(), "");
  ASSERT_TRUE(report);
  EXPECT_EQ(report->failed, std::vector<std::string>{});
  EXPECT_EQ(report->refused, std::vector<std::string>{});
  EXPECT_EQ(report->put_back.size(), 1u);
  EXPECT_FALSE(fs::exists(pending));
  EXPECT_FALSE(Scheduled(pending, readme));
  EXPECT_EQ(ReadFileBytes(readme), BytesOf("the earlier readme"));
}

TEST_F(InstallationRunTest, ADamagedJournalIsRefusedAndGoes) {
  const fs::path work = dest_ / "~Setup.tmp";
  fs::create_directories(work);
  WriteFileBytes(dest_ / "README.TXT", BytesOf("kept"));
  const std::string record = JournalRecord(TFileMade{Dest("README.TXT")});
  WriteFileBytes(work / "journal", BytesOf(JournalHeader() + "x" + record + record));
  const auto report =
      PutBackStoppedRun(settings_, CanonicalPath(dest_.string()), win_dir_.string(), "");
  ASSERT_TRUE(report);
  EXPECT_EQ(report->refused, std::vector<std::string>{CanonicalPath((work / "journal").string()) +
                                                      ": not used, "
                                                      "line 2 of the journal is damaged"});
  EXPECT_EQ(ReadFileBytes(dest_ / "README.TXT"), BytesOf("kept"));
  EXPECT_FALSE(fs::exists(work / "journal"));
}

// A link planted at the work directory's name: the name is the setup's own,
// so the link is removed itself, never followed, and the run goes on; what
// it pointed at stays as it was. Wine follows a link to a directory on every
// open and rename (a rename of the link moves the directory it points at),
// so there that link stays, and the run stops before it writes anything.
TEST_F(InstallationRunTest, ALinkAtTheWorkDirectorysNameGoesItself) {
  const fs::path victim = dir_.path() / "victim";
  fs::create_directories(victim);
  WriteFileBytes(victim / "keep.txt", BytesOf("keep"));
  const std::map<std::string, Bytes> before = TreeOf(victim);
  {
    const ScopedLink to_a_file(Dest("~Setup.tmp"), "..\\..\\victim\\keep.txt", false);
    Install(false);
    EXPECT_FALSE(fs::exists(fs::symlink_status(dest_ / "~Setup.tmp")));
    EXPECT_EQ(ReadFileBytes(dest_ / "README.TXT"), Payload("README.TXT"));
    EXPECT_EQ(TreeOf(victim), before);
  }
  fs::remove_all(dest_);
  fs::create_directories(dest_);
  const ScopedLink to_a_directory(Dest("~Setup.tmp"), "..\\..\\victim", true);
  try {
    Install(false);
    FAIL() << "no exception";
  } catch (const ECannotCreateDir& e) {
    EXPECT_EQ(std::string(e.what()),
              "Setup cannot use the directory " + CanonicalPath(Dest("~Setup.tmp")) +
                  ": it is a link to " + CanonicalPath(victim.string()) +
                  ", and Setup cannot remove it. Remove it, then run Setup again.");
  }
  EXPECT_EQ(TreeOf(victim), before);
}

// Each record is on the disk before its change is tried: a directory that a
// file is in the way of, a key that the registry refuses, are recorded all
// the same (and putting them back then finds nothing to do).
TEST_F(InstallationRunTest, RecordsReachTheDiskBeforeTheirChange) {
  auto journal = std::make_unique<TInstallJournal>();
  const std::string work = journal->WorkDirectory(dest_.string());
  WriteFileBytes(dest_ / "in the way", BytesOf("a file"));
  EXPECT_TRUE(journal->MakeDirectories(Dest("in the way\\sub")));
  {
    RegistryRootSandbox refusing(HKEY_CURRENT_USER, /*is_volatile=*/true);
    TJournaledRegistry reg(HKEY_CURRENT_USER, *journal);
    EXPECT_FALSE(reg.OpenKey("Software\\Firm\\Tarnlink", true));
  }
  journal.reset();  // killed
  const Bytes text = ReadFileBytes(fs::path(work) / "journal");
  const std::vector<TJournalEntry> expected{TWorkDirectoryMade{work},
                                            TDirectoryMade{Dest("in the way")},
                                            TKeyMade{HKEY_CURRENT_USER, "Software"}};
  EXPECT_EQ(ParseJournal(std::string(text.begin(), text.end())), expected);
  const auto report =
      PutBackStoppedRun(settings_, CanonicalPath(dest_.string()), win_dir_.string(), "");
  ASSERT_TRUE(report);
  EXPECT_EQ(report->failed, std::vector<std::string>{});
  EXPECT_EQ(ReadFileBytes(dest_ / "in the way"), BytesOf("a file"));
  EXPECT_FALSE(fs::exists(work));
}

}  // namespace
