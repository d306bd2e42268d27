// The uninstaller against Wine's real file system, registry and shell: reading
// the install log, finding the installation it belongs to, removing what it
// records, and leaving alone what is not the product's.
#include <gtest/gtest.h>
#include <objbase.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>

#include "platform/application.h"
#include "platform/boot_renames.h"
#include "platform/files.h"
#include "platform/path_guard.h"
#include "platform/registry.h"
#include "product/install_layout.h"
#include "product/install_record.h"
#include "product/uninstall/progress_window.h"
#include "product/uninstall/uninstaller.h"
#include "shell/shell_link.h"
#include "shell/shortcut.h"
#include "tests/support/test_support.h"
#include "tests/windows/support/links.h"

namespace fs = std::filesystem;
using namespace install_layout;

namespace {

// Checks the uninstaller from both ends: log text is parsed in memory with no installation behind
// it, and a fixture builds an installation on disk, in the registry and on the desktop for
// complete runs. A fixture test usually changes one thing after SetUp, calls Run, then compares
// the report with what is left in the system. Run goes the uninstaller's way: locate the
// installation from its log path, read the log, check that it is this product's, remove. The
// registry keys and the desktop link have fixed names outside the temporary directory, so two of
// these tests must not run at once on one system.
const char kUninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\TarnTest";
const char kAppPathsKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\TarnTest.exe";
const char kCredentialsKey[] = "Software\\TarnTestCredentials";

// Ends each line with CR LF, the last one too, so a log made here has no unfinished last line.
std::string Lines(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\r\n";
  return s;
}

// ProgramName has to agree with the last part of kUninstallKey and with the AppName line that
// WriteLog writes. If one changes alone, LocateInstallation or CheckRecordIsOf refuses the
// fixture's installation before anything is removed.
ProductFacts TarnTest() {
  ProductFacts p;
  p.ProgramName = "TarnTest";
  p.ExeName = "TarnTest.exe";
  p.Uninstaller = "tarntest-uninstall.exe";
  p.SettingsFile = "sites.ini";
  p.CredentialsKey = kCredentialsKey;
  p.ShortcutStartMenu = p.ShortcutDesktop = true;
  p.RegisterExt = true;
  return p;
}

TEST(InstallLog, ParsesEveryLineKind) {
  // Copy and CreateFile lines go to separate lists, each in log order. The .ini stands among the
  // created files although it lies beside the copied ones: the kind of line decides, not the path.
  const InstallRecord r = ParseInstallLog(
      Lines({"*** Install started: 12/22/2026 10:00:00", "AppName: Tarnlink", "Copy: C:\\P\\a.exe",
             "Copy: C:\\P\\b.txt", "RegKey: ftp\\shell\\open\\command", "CreateFile: C:\\S\\a.lnk",
             "CreateFile: C:\\P\\sites.ini", "*** Install Completed: 12/22/2026"}));
  EXPECT_EQ(r.app_name, "Tarnlink");
  EXPECT_EQ(r.copied, (std::vector<std::string>{"C:\\P\\a.exe", "C:\\P\\b.txt"}));
  EXPECT_EQ(r.created, (std::vector<std::string>{"C:\\S\\a.lnk", "C:\\P\\sites.ini"}));
  EXPECT_EQ(r.reg_key, "ftp\\shell\\open\\command");
  EXPECT_TRUE(r.completed);
}

TEST(InstallLog, ALogOfAnInterruptedRunStillReads) {
  // Without the closing line the record is still returned, only with completed false, so what an
  // interrupted setup had already copied can be removed.
  const InstallRecord r =
      ParseInstallLog(Lines({"*** Install started: x", "AppName: T", "Copy: C:\\P\\a.exe"}));
  EXPECT_FALSE(r.completed);
  EXPECT_EQ(r.copied.size(), 1u);
}

TEST(InstallLog, DamagedLogsAreRefused) {
  // The rows in turn: no text, no starting line, no application name, an empty name, a name with
  // path parts in it, an unknown kind of line, a line after the closing one, and a byte order mark
  // before the first line.
  const std::vector<std::string> damaged = {
      "",
      "AppName: T\r\n",
      Lines({"*** Install started: x"}),
      Lines({"*** Install started: x", "AppName: "}),
      Lines({"*** Install started: x", "AppName: ..\\..\\Run"}),
      Lines({"*** Install started: x", "AppName: T", "Delete: C:\\Windows"}),
      Lines({"*** Install started: x", "AppName: T", "*** Install Completed: y", "Copy: C:\\x"}),
      std::string("\xEF\xBB\xBF") + Lines({"*** Install started: x", "AppName: T"}),
  };
  for (const std::string& text : damaged)
    EXPECT_THROW(ParseInstallLog(text), EDamagedInstallLog) << text;
  // A log that can't be opened raises the same exception type as a damaged one, so a caller needs
  // one handler for both.
  EXPECT_THROW(ReadInstallLog("C:\\no\\such\\install.log"), EDamagedInstallLog);
}

// A log longer than any installation writes is refused at once, before any
// of its lines is acted on: by its number of lines, and by its size.
TEST(InstallLog, OversizedLogsAreRefused) {
  std::string many = Lines({"*** Install started: x", "AppName: T"});
  // Makes 100,002 lines with the two above. Each Copy line is 13 characters and its number, which
  // gives 1,788,926 bytes in all, enough for the line limit here and for the size limit below.
  for (int i = 0; i < 100000; ++i) many += "Copy: C:\\P\\" + std::to_string(i) + "\r\n";
  EXPECT_THROW(ParseInstallLog(many), EDamagedInstallLog);
  TempDir dir;
  const std::string big = dir.str() + "\\install.log";
  WriteFileBytes(big, BytesOf(many));
  // The message is examined, not just the type, because too many lines raise EDamagedInstallLog as
  // well. Only the text shows that the size was what stopped the reading.
  try {
    ReadInstallLog(big);
    FAIL() << "a log of " << many.size() << " bytes was read";
  } catch (const EDamagedInstallLog& e) {
    EXPECT_NE(std::string(e.what()).find("larger than any installation writes"), std::string::npos)
        << e.what();
  }
}

// An installation in a temporary destination, with its uninstall entry and
// the other registry entries and a shortcut, as the setup makes them.
class Installed : public ::testing::Test {
 protected:
  void SetUp() override {
    // Shell links are written through COM, so this has to come before MakeShortcut. TearDown holds
    // the matching CoUninitialize.
    CoInitialize(nullptr);
    // The tests compare paths from reports and from LocateInstallation with these strings letter
    // for letter, so the root is brought to its canonical form before any other path is built on
    // it.
    root_ = CanonicalPath(temp_.str());
    dest_ = root_ + "\\Tarn Test";
    fs::create_directories(dest_ + "\\docs");
    program_ = dest_ + "\\TarnTest.exe";
    for (const std::string& f : {program_, dest_ + "\\readme.txt", dest_ + "\\docs\\help.hlp"})
      WriteFileBytes(f, BytesOf("x"));
    log_ = dest_ + "\\install.log";
    desktop_link_ = ShortcutFilePath(kDesktopFolder, "TarnTest");
    MakeShortcut(desktop_link_, program_);
    // Has to follow the assignments above, as the log's lines are put together from program_,
    // dest_ and desktop_link_.
    WriteLog({});

    TRegistry hklm(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(hklm.OpenKey(kUninstallKey, true));
    hklm.WriteString("DisplayName", "TarnTest");
    hklm.WriteString(kInstallLocationValue, dest_);
    // Only the icon gets an earlier value. The open command has none, so one ordinary run covers
    // both outcomes: a value put back and a value merely taken away.
    hklm.WriteString(kPreviousFtpIconValue, "C:\\Other\\client.exe,3");
    // The leading backslash makes the path start at the root key. Without it the path would be
    // taken from the uninstall key that is still open in this object.
    ASSERT_TRUE(hklm.OpenKey(std::string("\\") + kAppPathsKey, true));
    hklm.WriteString("", program_);
    TRegistry hkcr(HKEY_CLASSES_ROOT);
    ASSERT_TRUE(hkcr.OpenKey(kFtpIconKey, true));
    // Written with the same function that gives the product's own icon data for this program. The
    // uninstaller takes back only values that still point at the program, so any other text here
    // would be left standing.
    hkcr.WriteString("", FtpIconData(program_));
    ASSERT_TRUE(hkcr.OpenKey(std::string("\\") + kFtpOpenKey, true));
    hkcr.WriteString("", FtpOpenData(program_));
    TRegistry hkcu(HKEY_CURRENT_USER);
    ASSERT_TRUE(hkcu.OpenKey(kCredentialsKey, true));
    hkcu.WriteString("User", "u");
    hkcu.WriteString("Pass", "p");
  }
  // Also runs after a complete removal, when the keys and the link are already gone, so none of
  // the results is looked at. The ftp values stay; the next SetUp writes their defaults afresh.
  void TearDown() override {
    TRegistry(HKEY_LOCAL_MACHINE).DeleteKey(kUninstallKey);
    TRegistry(HKEY_LOCAL_MACHINE).DeleteKey(kAppPathsKey);
    TRegistry(HKEY_CURRENT_USER).DeleteKey(kCredentialsKey);
    DeleteFileA(desktop_link_.c_str());
    CoUninitialize();
  }
  // A failed ASSERT_EQ leaves only this helper, which must therefore return void. The calling test
  // goes on, with the failure recorded.
  static void MakeShortcut(const std::string& file, const std::string& target) {
    TLinkData data;
    data.Path = target;
    ASSERT_EQ(WriteShellLink(file, data), S_OK) << file;
  }
  // Replaces the whole log. The fixture's own lines are always there, with extra copies after the
  // three installed files and extra created files after the desktop link, so a test names only
  // what it adds.
  void WriteLog(const std::vector<std::string>& extra_copies,
                const std::vector<std::string>& extra_created = {}) {
    std::vector<std::string> lines = {"*** Install started: now", "AppName: TarnTest",
                                      "Copy: " + program_, "Copy: " + dest_ + "\\readme.txt",
                                      "Copy: " + dest_ + "\\docs\\help.hlp"};
    for (const auto& e : extra_copies) lines.push_back("Copy: " + e);
    lines.push_back(std::string("RegKey: ") + kCredentialsKey);
    lines.push_back("CreateFile: " + desktop_link_);
    for (const auto& e : extra_created) lines.push_back("CreateFile: " + e);
    lines.push_back("CreateFile: " + dest_ + "\\tarnlink.ini");  // never made: skipped
    lines.push_back("*** Install Completed: now");
    WriteFileBytes(log_, BytesOf(Lines(lines)));
  }
  // Locates the installation and reads the log anew at each call, so a test may rewrite the log
  // first or run twice. An exception from locating, reading or checking comes out before Uninstall
  // has touched anything.
  UninstallReport Run() {
    const Installation installation = LocateInstallation(TarnTest(), log_);
    const InstallRecord record = ReadInstallLog(installation.log_path);
    CheckRecordIsOf(TarnTest(), record);
    return Uninstall(TarnTest(), installation, record, {/*self_path=*/"", "C:\\windows"});
  }
  // Tells a missing key from a key without a default value, since some tests expect the one and
  // some the other. It opens for reading and never creates, so looking doesn't change what is
  // being tested.
  std::string DefaultOf(HKEY root, const std::string& key) {
    TRegistry reg(root);
    reg.SetAccess(KEY_READ);
    if (!reg.OpenKey(key, false)) return "<no key>";
    return reg.ValueExists("") ? reg.ReadString("") : "<no value>";
  }
  void Unregister() { TRegistry(HKEY_LOCAL_MACHINE).DeleteKey(kUninstallKey); }

  TempDir temp_;
  // dest_ lies one level below root_. Tests put what is foreign to the installation directly in
  // root_, where it is near enough to be reached by ".." but outside the destination.
  std::string root_, dest_, program_, log_, desktop_link_;
};

TEST_F(Installed, RemovesEverythingItRecorded) {
  const UninstallReport report = Run();
  // Complete() alone would not do: other tests get a complete report that still lists paths left
  // alone or directories kept. Here both lists of leftovers matter, so left_alone is checked
  // separately.
  EXPECT_TRUE(report.Complete()) << FormatReport("TarnTest", report);
  EXPECT_TRUE(report.left_alone.empty()) << FormatReport("TarnTest", report);
  EXPECT_FALSE(fs::exists(dest_));  // files, docs\ and the destination itself
  EXPECT_FALSE(fs::exists(desktop_link_));
  EXPECT_FALSE(TRegistry(HKEY_LOCAL_MACHINE).KeyExists(kUninstallKey));
  EXPECT_FALSE(TRegistry(HKEY_LOCAL_MACHINE).KeyExists(kAppPathsKey));
  EXPECT_FALSE(TRegistry(HKEY_CURRENT_USER).KeyExists(kCredentialsKey));
  // The icon's earlier value was kept by the setup and is back; the open
  // command had none, so the setup's value is gone.
  EXPECT_EQ(DefaultOf(HKEY_CLASSES_ROOT, kFtpIconKey), "C:\\Other\\client.exe,3");
  // The expected answer is "<no value>" and not "<no key>": in a machine installation the ftp
  // command key itself stays, and only its default value goes.
  EXPECT_EQ(DefaultOf(HKEY_CLASSES_ROOT, kFtpOpenKey), "<no value>");
  EXPECT_NE(
      FormatReport("TarnTest", report).find("TarnTest and all of its components were removed."),
      std::string::npos);
}

TEST_F(Installed, LeavesValuesThatNoLongerPointAtTheProgram) {
  TRegistry hkcr(HKEY_CLASSES_ROOT);
  ASSERT_TRUE(hkcr.OpenKey(kFtpOpenKey, false));
  hkcr.WriteString("", "\"C:\\Other\\client.exe\" %1");
  TRegistry hklm(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(hklm.OpenKey(kAppPathsKey, false));
  // The file name is the same and only the directory differs, so the entry must be compared by its
  // whole path to be recognized as another installation's.
  hklm.WriteString("", "D:\\Elsewhere\\TarnTest.exe");  // a later installation elsewhere
  Run();
  EXPECT_EQ(DefaultOf(HKEY_CLASSES_ROOT, kFtpOpenKey), "\"C:\\Other\\client.exe\" %1");
  EXPECT_TRUE(TRegistry(HKEY_LOCAL_MACHINE).KeyExists(kAppPathsKey));
  // The icon was not changed by this test and is still restored, which shows that each value is
  // judged by itself.
  EXPECT_EQ(DefaultOf(HKEY_CLASSES_ROOT, kFtpIconKey), "C:\\Other\\client.exe,3");
}

// What the uninstall entry keeps of the ftp values is put back only as plain
// text of at most 2,048 characters; anything else is not written back, the
// setup's value goes, and the report says so.
TEST_F(Installed, OnlyPlainTextIsPutBackAsTheFtpValueOfBefore) {
  // Two rows stand on either side of the limit, 2,048 characters put back and 2,049 refused. The
  // other refused rows fail by their registry type or by a line break, and the first row shows
  // that quotes and %1 are acceptable in a REG_SZ value.
  const struct {
    DWORD type;
    std::string data;  // without the terminating zero
    bool put_back;
  } rows[] = {
      {REG_SZ, "\"C:\\Other\\client.exe\" %1", true},
      {REG_SZ, std::string(2048, 'a'), true},
      {REG_EXPAND_SZ, "cmd.exe /c calc & %1", false},
      {REG_SZ, std::string(2049, 'a'), false},
      {REG_MULTI_SZ, "a", false},
      {REG_SZ, "a\r\nb", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.data.substr(0, 40) + " of type " + std::to_string(row.type));
    // The run for the row before removed the installation, so each row builds it again. Calling
    // the two in this order keeps them paired with the SetUp before the test and the TearDown
    // after it.
    TearDown();
    SetUp();
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kUninstallKey, 0, KEY_ALL_ACCESS, &key),
              ERROR_SUCCESS);
    // The direct call lets the row choose the type. The size counts the ending zero, so the row of
    // 2,048 characters is stored as 2,049 bytes.
    RegSetValueExA(key, kPreviousFtpOpenValue, 0, row.type,
                   reinterpret_cast<const BYTE*>(row.data.c_str()),
                   static_cast<DWORD>(row.data.size() + 1));
    RegCloseKey(key);
    const UninstallReport report = Run();
    const std::string text = FormatReport("TarnTest", report);
    EXPECT_TRUE(report.Complete()) << text;
    EXPECT_EQ(DefaultOf(HKEY_CLASSES_ROOT, kFtpOpenKey), row.put_back ? row.data : "<no value>");
    if (row.put_back) continue;
    HKEY open = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, kFtpOpenKey, 0, KEY_READ, &open), ERROR_SUCCESS);
    DWORD type = 0;
    // Asks Windows directly whether a default value of any type is left, so the check doesn't
    // depend on how TRegistry sees types other than REG_SZ.
    EXPECT_NE(RegQueryValueExA(open, "", nullptr, &type, nullptr, nullptr), ERROR_SUCCESS);
    RegCloseKey(open);
    EXPECT_NE(text.find("the value it held before is not put back, "
                        "as it is not plain text of at most 2048 characters"),
              std::string::npos)
        << text;
  }
}

TEST_F(Installed, FileInUseIsReportedAndTheRestRemoved) {
  // A share mode of 0 makes Windows refuse every other opening, deletion included, until the
  // handle is closed. It is closed straight after the first run, so the second finds the file
  // free.
  HANDLE busy = CreateFileA((dest_ + "\\readme.txt").c_str(), GENERIC_READ, 0, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(busy, INVALID_HANDLE_VALUE);
  const UninstallReport report = Run();
  CloseHandle(busy);
  // Just one entry: the log, the uninstall entry and the destination stay as well, but as a
  // consequence of the file in use and not as failures of their own.
  ASSERT_EQ(report.not_removed.size(), 1u) << FormatReport("TarnTest", report);
  EXPECT_EQ(report.not_removed[0], dest_ + "\\readme.txt: Sharing violation");
  EXPECT_TRUE(fs::exists(dest_ + "\\readme.txt"));
  EXPECT_FALSE(fs::exists(program_));
  EXPECT_FALSE(fs::exists(dest_ + "\\docs"));
  EXPECT_NE(FormatReport("TarnTest", report).find("Could not be removed:"), std::string::npos);
  // What is needed to run the uninstaller again stays.
  EXPECT_TRUE(report.kept_for_another_run);
  EXPECT_TRUE(report.kept_directories.empty());
  EXPECT_TRUE(fs::exists(log_));
  EXPECT_TRUE(TRegistry(HKEY_LOCAL_MACHINE).KeyExists(kUninstallKey));
  EXPECT_FALSE(TRegistry(HKEY_LOCAL_MACHINE).KeyExists(kAppPathsKey));
  // The second run, with the file free again, finishes the removal.
  const UninstallReport second = Run();
  EXPECT_TRUE(second.Complete()) << FormatReport("TarnTest", second);
  EXPECT_FALSE(fs::exists(dest_));
  EXPECT_FALSE(TRegistry(HKEY_LOCAL_MACHINE).KeyExists(kUninstallKey));
  // After two runs the icon still has its earlier value, so the second doesn't clear what was
  // already put back.
  EXPECT_EQ(DefaultOf(HKEY_CLASSES_ROOT, kFtpIconKey), "C:\\Other\\client.exe,3");
}

TEST_F(Installed, WhatTheLogNamesOutsideTheInstallationIsLeftAlone) {
  const std::string outside = root_ + "\\precious.txt";
  const std::string foreign_link = ShortcutFilePath(kDesktopFolder, "Other");
  const std::string other_folder_link = root_ + "\\TarnTest.lnk";
  WriteFileBytes(outside, BytesOf("keep"));
  // This link and the next both lead to the program, yet neither is the product's: one has another
  // name on the desktop, the other has the right name in another folder. Target, name and folder
  // must all agree.
  MakeShortcut(foreign_link, program_);
  MakeShortcut(other_folder_link, program_);
  WriteLog({outside, dest_ + "\\..\\precious.txt", "relative.txt",
            "C:\\windows\\system32\\..\\notepad.exe"},
           {foreign_link, other_folder_link, outside});
  const UninstallReport report = Run();
  EXPECT_TRUE(fs::exists(outside));
  EXPECT_TRUE(fs::exists(foreign_link));
  EXPECT_TRUE(fs::exists(other_folder_link));
  // TearDown deletes only desktop_link_, so this link on the real desktop has to be removed here,
  // after the check that it survived.
  DeleteFileA(foreign_link.c_str());
  EXPECT_TRUE(report.Complete()) << FormatReport("TarnTest", report);
  // Seven added lines give five entries. The file outside is named three times, plainly, through
  // ".." and as a created file, and counts once; relative.txt, notepad.exe and the two links make
  // the other four.
  EXPECT_EQ(report.left_alone.size(), 5u) << FormatReport("TarnTest", report);  // outside once
  EXPECT_NE(FormatReport("TarnTest", report)
                .find("Left alone, as they are not part of this installation:"),
            std::string::npos);
}

TEST_F(Installed, OnlyAShortcutToTheProgramIsRemoved) {
  DeleteFileA(desktop_link_.c_str());
  // Name and folder are now the recorded ones and only the target differs, so the target alone
  // must save the link.
  MakeShortcut(desktop_link_, "C:\\windows\\notepad.exe");
  const UninstallReport report = Run();
  EXPECT_TRUE(fs::exists(desktop_link_));
  ASSERT_EQ(report.left_alone.size(), 1u) << FormatReport("TarnTest", report);
  EXPECT_NE(report.left_alone[0].find("it is not a shortcut to " + program_), std::string::npos)
      << report.left_alone[0];
}

TEST_F(Installed, LinksPlantedInsideAreNotFollowed) {
  const std::string outside = root_ + "\\outside";
  fs::create_directories(outside);
  WriteFileBytes(outside + "\\victim.txt", BytesOf("keep"));
  WriteFileBytes(outside + "\\readme.txt", BytesOf("keep"));
  const ScopedLink evil(dest_ + "\\evil", "..\\outside", true);
  // The real file has to go before a link can take its name. The fixture's log already records
  // readme.txt, so only the path through evil is added below.
  fs::remove(dest_ + "\\readme.txt");
  MakeSymbolicLink(dest_ + "\\readme.txt", "..\\outside\\readme.txt", false);
  WriteLog({dest_ + "\\evil\\victim.txt"});
  const UninstallReport report = Run();
  EXPECT_EQ(ReadFileBytes(outside + "\\victim.txt"), BytesOf("keep"));
  EXPECT_EQ(ReadFileBytes(outside + "\\readme.txt"), BytesOf("keep"));
  EXPECT_EQ(GetFileAttributesA((dest_ + "\\readme.txt").c_str()),
            INVALID_FILE_ATTRIBUTES);  // the link went
  // The two links end differently. A recorded name that is itself a link is removed as a link,
  // while a file reached through a linked directory is reported as not removed, which also keeps
  // the log for another run.
  ASSERT_EQ(report.not_removed.size(), 1u) << FormatReport("TarnTest", report);
  EXPECT_NE(report.not_removed[0].find("victim.txt: not removed, it is reached through the link"),
            std::string::npos);
  EXPECT_TRUE(report.kept_for_another_run);
}

TEST_F(Installed, OnlyTheSetupsCredentialValuesAreRemoved) {
  TRegistry hkcu(HKEY_CURRENT_USER);
  ASSERT_TRUE(hkcu.OpenKey(kCredentialsKey, false));
  hkcu.WriteString("Other", "another program's");
  // A foreign value and a foreign subkey are both added, since either must be enough to keep the
  // key from being deleted with the product's values.
  ASSERT_TRUE(hkcu.OpenKey(std::string("\\") + kCredentialsKey + "\\Other Program", true));
  Run();
  // A fresh object, as hkcu now stands on the subkey and would look for the values there.
  TRegistry check(HKEY_CURRENT_USER);
  ASSERT_TRUE(check.OpenKey(kCredentialsKey, false));
  EXPECT_FALSE(check.ValueExists("User"));
  EXPECT_FALSE(check.ValueExists("Pass"));
  EXPECT_EQ(check.ReadString("Other"), "another program's");
  EXPECT_TRUE(check.KeyExists(std::string(kCredentialsKey) + "\\Other Program"));
}

TEST_F(Installed, EmptyBackupGoesAndADestinationWithTheUsersFilesStays) {
  fs::create_directories(dest_ + "\\Backup");
  WriteFileBytes(dest_ + "\\notes.txt", BytesOf("mine"));
  const UninstallReport report = Run();
  EXPECT_TRUE(report.Complete());
  EXPECT_FALSE(fs::exists(dest_ + "\\Backup"));
  EXPECT_TRUE(fs::exists(dest_ + "\\notes.txt"));
  // Neither Backup nor notes.txt is in the log. The empty directory goes, while the unrecorded
  // file keeps the destination, which is reported with a closing backslash and doesn't make the
  // run incomplete.
  EXPECT_EQ(report.kept_directories, (std::vector<std::string>{dest_ + "\\"}));
  EXPECT_NE(
      FormatReport("TarnTest", report)
          .find("Kept, as they hold files that Setup did not install:\r\n    " + dest_ + "\\"),
      std::string::npos);
}

// A reinstallation that was killed left its work directory: it goes too.
// A file that a setup left to be replaced when Windows next starts: the new
// file beside it and its schedule go with the installation, and a rename
// of another program's stays scheduled.
TEST_F(Installed, AReplacementWaitingForTheNextStartGoesWithTheInstallation) {
  const std::string pending = dest_ + "\\readme.txt.~Setup";
  const std::string other = root_ + "\\other.new";
  WriteFileBytes(pending, BytesOf("new"));
  WriteFileBytes(other, BytesOf("other"));
  ASSERT_TRUE(ScheduleReplacement(pending, dest_ + "\\readme.txt").ok());
  // This file lies in root_, outside the installation, so its schedule stands for another
  // program's.
  ASSERT_TRUE(ScheduleReplacement(other, root_ + "\\other.txt").ok());
  const UninstallReport report = Run();
  EXPECT_TRUE(report.Complete()) << FormatReport("TarnTest", report);
  EXPECT_FALSE(fs::exists(dest_));
  const std::vector<TBootRename> renames = ScheduledBootRenames();
  auto scheduled = [&](const std::string& source) {
    // Compares through SameFileName, as the list may spell a path differently from the string it
    // was scheduled with.
    return std::any_of(renames.begin(), renames.end(),
                       [&](const TBootRename& r) { return SameFileName(r.source, source); });
  };
  EXPECT_FALSE(scheduled(pending));
  EXPECT_TRUE(scheduled(other));
  // Scheduled renames belong to the whole system and outlast the test, so the one that was meant
  // to survive is withdrawn here.
  CancelBootRenames(other);
}

TEST_F(Installed, TheWorkDirectoryOfAStoppedSetupGoes) {
  const std::string work = dest_ + "\\" + kSetupWorkDirName;
  fs::create_directories(work);
  // None of these files is in the log, and unlike a user's unrecorded file they go, because the
  // work directory is known by its name. The install.log among them must not be taken for the
  // installation's own.
  for (const char* f : {"\\1.new", "\\2.old", "\\install.log"})
    WriteFileBytes(work + f, BytesOf("left"));
  const UninstallReport report = Run();
  EXPECT_TRUE(report.Complete()) << FormatReport("TarnTest", report);
  EXPECT_FALSE(fs::exists(dest_));
}

// Lines naming the log itself or the work directory, in any spelling the
// system reads as theirs, remove nothing early: the log goes last, as the
// log, and the run is complete.
TEST_F(Installed, LinesNamingTheSetupsOwnFilesAreNotActedOn) {
  const std::string work = dest_ + "\\" + kSetupWorkDirName;
  fs::create_directories(work);
  WriteFileBytes(work + "\\1.new", BytesOf("left"));
  // Windows drops the trailing dot and space and ignores case, so the second spelling opens the
  // log just as the first does; the third reaches it through docs. Deleting it at any of these
  // lines would take away what a later run needs.
  WriteLog(
      {log_, dest_ + "\\INSTALL.LOG. ", dest_ + "\\docs\\..\\install.log", work, work + "\\1.new"},
      {log_});
  const UninstallReport report = Run();
  EXPECT_TRUE(report.Complete()) << FormatReport("TarnTest", report);
  EXPECT_TRUE(report.left_alone.empty()) << FormatReport("TarnTest", report);
  EXPECT_FALSE(fs::exists(dest_));
  EXPECT_FALSE(TRegistry(HKEY_LOCAL_MACHINE).KeyExists(kUninstallKey));
}

// A link planted at the work directory's name is the setup's to remove: it
// goes itself (where the system lets it: Wine will not, see path_guard),
// what it leads to stays, and the removal goes on to its end.
TEST_F(Installed, ALinkAtTheWorkDirectorysNameNeitherLeadsNorBlocks) {
  const std::string outside = root_ + "\\outside";
  const std::string work = dest_ + "\\" + kSetupWorkDirName;
  fs::create_directories(outside);
  WriteFileBytes(outside + "\\victim.txt", BytesOf("keep"));
  MakeSymbolicLink(work, "..\\outside", true);
  const UninstallReport report = Run();
  EXPECT_EQ(ReadFileBytes(outside + "\\victim.txt"), BytesOf("keep"));
  EXPECT_TRUE(report.Complete()) << FormatReport("TarnTest", report);
  EXPECT_FALSE(fs::exists(log_));
  EXPECT_FALSE(TRegistry(HKEY_LOCAL_MACHINE).KeyExists(kUninstallKey));
  const bool link_stayed = GetFileAttributesA(work.c_str()) != INVALID_FILE_ATTRIBUTES;
  // Accepts both outcomes but ties them to the report: a link that went leaves left_alone empty,
  // and one that stayed is its only entry. The destination isn't checked, since a remaining link
  // keeps it in place.
  EXPECT_EQ(link_stayed, report.left_alone.size() == 1) << FormatReport("TarnTest", report);
}

TEST_F(Installed, TheInstallationIsTheOneTheUninstallEntryNames) {
  const ProductFacts product = TarnTest();
  EXPECT_EQ(LocateInstallation(product, log_).directory, dest_);
  EXPECT_EQ(LocateInstallation(product, log_ + ". ").log_path, log_);  // as the system reads it
  // Three near misses: the right file name one level too high, the right name one level too deep,
  // and the right directory with another file name. The log must lie directly in the recorded
  // location under its own name.
  EXPECT_THROW(LocateInstallation(product, root_ + "\\install.log"), EDamagedInstallLog);
  EXPECT_THROW(LocateInstallation(product, dest_ + "\\docs\\install.log"), EDamagedInstallLog);
  EXPECT_THROW(LocateInstallation(product, dest_ + "\\other.log"), EDamagedInstallLog);
  ProductFacts other = product;
  other.ProgramName = "TarnTest Other";
  EXPECT_THROW(LocateInstallation(other, log_), ENotInstalled);
  TRegistry hklm(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(hklm.OpenKey(kUninstallKey, false));
  hklm.DeleteValue(kInstallLocationValue);
  // An entry without a location counts as not installed, not as a damaged log. The value is
  // deleted last because the checks above need it.
  EXPECT_THROW(LocateInstallation(product, log_), ENotInstalled);
}

// A per-user installation: its entry, its application path and its ftp
// command below HKEY_CURRENT_USER go (the keys made for the command too);
// the machine's keys, even where they name the same program, are not its
// to touch. An entry whose recorded scope is not its root's is refused.
TEST_F(Installed, APerUserInstallationIsRemovedBelowTheCurrentUserOnly) {
  const std::string user_ftp = std::string(kUserClassesKey) + kFtpOpenKey;
  TRegistry hkcu(HKEY_CURRENT_USER);
  ASSERT_TRUE(hkcu.OpenKey(kUninstallKey, true));
  hkcu.WriteString("DisplayName", "TarnTest");
  hkcu.WriteString(kInstallLocationValue, dest_);
  hkcu.WriteString(kInstallScopeValue, "machine");
  // The entry lies below the current user but claims the machine's scope, and is refused although
  // the machine's own entry from SetUp names the same directory correctly.
  EXPECT_THROW(LocateInstallation(TarnTest(), log_), EDamagedInstallLog);
  hkcu.WriteString(kInstallScopeValue, "user");
  ASSERT_TRUE(hkcu.OpenKey(std::string("\\") + kAppPathsKey, true));
  hkcu.WriteString("", program_);
  ASSERT_TRUE(hkcu.OpenKey(std::string("\\") + user_ftp, true));
  hkcu.WriteString("", FtpOpenData(program_));
  // The object still holds open the ftp command key that Run is about to delete, so its handle is
  // let go first.
  hkcu.CloseKey();
  // Both entries name dest_ at this point, so this also fixes the order between them: the user's
  // entry wins over the machine's.
  EXPECT_EQ(LocateInstallation(TarnTest(), log_).scope, ProductScope::kUser);

  const UninstallReport report = Run();
  EXPECT_TRUE(report.Complete()) << FormatReport("TarnTest", report);
  EXPECT_FALSE(fs::exists(dest_));
  EXPECT_FALSE(TRegistry(HKEY_CURRENT_USER).KeyExists(kUninstallKey));
  EXPECT_FALSE(TRegistry(HKEY_CURRENT_USER).KeyExists(kAppPathsKey));
  EXPECT_FALSE(TRegistry(HKEY_CURRENT_USER).KeyExists(std::string(kUserClassesKey) + "ftp"));
  EXPECT_TRUE(TRegistry(HKEY_LOCAL_MACHINE).KeyExists(kUninstallKey));
  EXPECT_EQ(DefaultOf(HKEY_LOCAL_MACHINE, kAppPathsKey), program_);
  // HKEY_CLASSES_ROOT shows the user's classes laid over the machine's. With the user's ftp key
  // gone, these two reads reach the machine's values, which must still be the setup's and not the
  // earlier ones.
  EXPECT_EQ(DefaultOf(HKEY_CLASSES_ROOT, kFtpIconKey), FtpIconData(program_));
  EXPECT_EQ(DefaultOf(HKEY_CLASSES_ROOT, kFtpOpenKey), FtpOpenData(program_));
  EXPECT_NE(
      FormatReport("TarnTest", report)
          .find("HKEY_CURRENT_USER\\Software\\Classes\\ftp\\shell\\open\\command (default value)"),
      std::string::npos)
      << FormatReport("TarnTest", report);
}

TEST_F(Installed, AnInstallationDirectoryThatIsALinkIsRefused) {
  // The link leads to the real installation, so the log can be read through it, and the entry is
  // changed to name the same path. Being a link is then the only ground left for refusing.
  const ScopedLink link3(root_ + "\\Linked", "Tarn Test", true);
  TRegistry hklm(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(hklm.OpenKey(kUninstallKey, false));
  hklm.WriteString(kInstallLocationValue, root_ + "\\Linked");
  EXPECT_THROW(LocateInstallation(TarnTest(), root_ + "\\Linked\\install.log"), EDamagedInstallLog);
}

TEST_F(Installed, AnotherProductsLogIsRefused) {
  InstallRecord record = ReadInstallLog(log_);
  // Passes without an exception first, so the refusal below can come only from the changed name.
  CheckRecordIsOf(TarnTest(), record);
  record.app_name = "Other Product";
  EXPECT_THROW(CheckRecordIsOf(TarnTest(), record), EDamagedInstallLog);
}

TEST_F(Installed, ASettingsFileKeptByAReinstallationIsTold) {
  // Located once for all three logs: WriteLog changes the log's contents but not its place or the
  // uninstall entry.
  const Installation installation = LocateInstallation(TarnTest(), log_);
  WriteLog({}, {dest_ + "\\sites.ini"});
  EXPECT_FALSE(KeptSettingsFile(TarnTest(), installation, ReadInstallLog(log_)));  // not there
  WriteFileBytes(dest_ + "\\sites.ini", BytesOf("[Sites]"));
  EXPECT_TRUE(KeptSettingsFile(TarnTest(), installation, ReadInstallLog(log_)));
  // Now the file is recorded as copied too, in capitals. A Copy line means that this setup
  // installed it, so it no longer counts as kept, and the two spellings must be taken as one file.
  WriteLog({dest_ + "\\SITES.INI"}, {dest_ + "\\sites.ini"});
  EXPECT_FALSE(KeptSettingsFile(TarnTest(), installation, ReadInstallLog(log_)));  // installed anew
}

// A removal shows its progress only once it has taken more than a second.
TEST(UninstallProgress, TheWindowComesAfterASecond) {
  TApplication app;
  app.Initialize();
  // Looks the window up by its title each time, so it notices a window that was never made, one
  // that is hidden and one already destroyed.
  auto shown = [] {
    const HWND w = FindWindowA(nullptr, "Uninstall");
    return w != nullptr && IsWindowVisible(w);
  };
  {
    TUninstallProgressWindow progress(app, "TarnTest");
    progress(1, 10);
    EXPECT_FALSE(shown());
    // Goes 100 ms past the second, so the next call is the first one made after the limit.
    Sleep(1100);
    progress(5, 10);
    EXPECT_TRUE(shown());
  }
  // The inner block has ended, so the window must go with the progress object and not wait for the
  // application to close.
  EXPECT_FALSE(shown());
}

}  // namespace
