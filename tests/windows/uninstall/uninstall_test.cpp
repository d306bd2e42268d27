// The uninstaller against Wine's real file system and registry: reading the
// install log, removing what it records, and leaving alone what is not ours.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/registry.h"
#include "product/uninstall/install_record.h"
#include "product/uninstall/uninstaller.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {

const char kUninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\TarnTest";
const char kAppPathsKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\TarnTest.exe";
const char kCredentialsKey[] = "Software\\TarnTestCredentials";

std::string Lines(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\r\n";
  return s;
}

TEST(InstallLog, ParsesEveryLineKind) {
  const InstallRecord r = ParseInstallLog(Lines({"*** Install started: 12/22/2026 10:00:00", "AppName: Tarnlink",
                                                 "Copy: C:\\P\\a.exe", "Copy: C:\\P\\b.txt",
                                                 "RegKey: ftp\\shell\\open\\command", "CreateFile: C:\\S\\a.lnk",
                                                 "CreateFile: C:\\P\\sites.ini", "*** Install Completed: 12/22/2026"}));
  EXPECT_EQ(r.app_name, "Tarnlink");
  EXPECT_EQ(r.copied, (std::vector<std::string>{"C:\\P\\a.exe", "C:\\P\\b.txt"}));
  EXPECT_EQ(r.created, (std::vector<std::string>{"C:\\S\\a.lnk", "C:\\P\\sites.ini"}));
  EXPECT_EQ(r.reg_key, "ftp\\shell\\open\\command");
  EXPECT_TRUE(r.completed);
}

TEST(InstallLog, ALogOfAnInterruptedRunStillReads) {
  const InstallRecord r = ParseInstallLog(Lines({"*** Install started: x", "AppName: T", "Copy: C:\\P\\a.exe"}));
  EXPECT_FALSE(r.completed);
  EXPECT_EQ(r.copied.size(), 1u);
}

TEST(InstallLog, DamagedLogsAreRefused) {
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
  for (const std::string& text : damaged) EXPECT_THROW(ParseInstallLog(text), EDamagedInstallLog) << text;
  EXPECT_THROW(ReadInstallLog("C:\\no\\such\\install.log"), EDamagedInstallLog);
}

TEST(PathRules, AbsoluteInsideAndPlain) {
  EXPECT_TRUE(IsPlainAbsolutePath("C:\\Program Files\\T\\a.exe"));
  EXPECT_FALSE(IsPlainAbsolutePath("C:\\P\\..\\Windows\\x"));
  EXPECT_FALSE(IsPlainAbsolutePath("\\\\server\\share\\x"));
  EXPECT_FALSE(IsPlainAbsolutePath("a.exe"));
  EXPECT_TRUE(IsInside("c:\\program files\\t\\A.EXE", "C:\\Program Files\\T\\"));
  EXPECT_FALSE(IsInside("C:\\Program Files\\Tx\\a", "C:\\Program Files\\T\\"));
}

// An installation in a temporary destination, with its registry entries.
class Installed : public ::testing::Test {
 protected:
  void SetUp() override {
    dest_ = root_.str() + "\\Tarn Test";
    fs::create_directories(dest_ + "\\docs");
    program_ = dest_ + "\\TarnTest.exe";
    for (const std::string& f : {program_, dest_ + "\\readme.txt", dest_ + "\\docs\\help.hlp"})
      WriteFileBytes(f, BytesOf("x"));
    links_ = root_.str() + "\\Links";
    fs::create_directories(links_);
    WriteFileBytes(links_ + "\\TarnTest.lnk", BytesOf("L"));
    log_ = dest_ + "\\install.log";
    WriteLog({});

    TRegistry hklm(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(hklm.OpenKey(kUninstallKey, true));
    hklm.WriteString("DisplayName", "TarnTest");
    ASSERT_TRUE(hklm.OpenKey(std::string("\\") + kAppPathsKey, true));
    hklm.WriteString("", program_);
    TRegistry hkcr(HKEY_CLASSES_ROOT);
    ASSERT_TRUE(hkcr.OpenKey("ftp\\DefaultIcon", true));
    hkcr.WriteString("", program_ + ",0");
    ASSERT_TRUE(hkcr.OpenKey("\\ftp\\shell\\open\\command", true));
    hkcr.WriteString("", "\"" + program_ + "\" %1");
    TRegistry hkcu(HKEY_CURRENT_USER);
    ASSERT_TRUE(hkcu.OpenKey(kCredentialsKey, true));
    hkcu.WriteString("User", "u");
  }
  void TearDown() override {
    TRegistry(HKEY_LOCAL_MACHINE).DeleteKey(kUninstallKey);
    TRegistry(HKEY_LOCAL_MACHINE).DeleteKey(kAppPathsKey);
    TRegistry(HKEY_CURRENT_USER).DeleteKey(kCredentialsKey);
  }
  void WriteLog(const std::vector<std::string>& extra_copies) {
    std::vector<std::string> lines = {"*** Install started: now", "AppName: TarnTest", "Copy: " + program_,
                                      "Copy: " + dest_ + "\\readme.txt", "Copy: " + dest_ + "\\docs\\help.hlp"};
    for (const auto& e : extra_copies) lines.push_back("Copy: " + e);
    lines.push_back(std::string("RegKey: ") + kCredentialsKey);
    lines.push_back("CreateFile: " + links_ + "\\TarnTest.lnk");
    lines.push_back("CreateFile: " + dest_ + "\\tarnlink.ini");  // never made: skipped
    lines.push_back("*** Install Completed: now");
    WriteFileBytes(log_, BytesOf(Lines(lines)));
  }
  UninstallReport Run() {
    return Uninstall(ReadInstallLog(log_), {log_, /*self_path=*/"", kCredentialsKey});
  }
  std::string DefaultOf(HKEY root, const std::string& key) {
    TRegistry reg(root);
    reg.SetAccess(KEY_READ);
    if (!reg.OpenKey(key, false)) return "<no key>";
    return reg.ValueExists("") ? reg.ReadString("") : "<no value>";
  }

  TempDir root_;
  std::string dest_, program_, links_, log_;
};

TEST_F(Installed, RemovesEverythingItRecorded) {
  const UninstallReport report = Run();
  EXPECT_TRUE(report.Complete()) << FormatReport("TarnTest", report);
  EXPECT_FALSE(fs::exists(dest_));  // files, docs\ and the destination itself
  EXPECT_FALSE(fs::exists(links_ + "\\TarnTest.lnk"));
  EXPECT_TRUE(fs::exists(links_));  // a shortcut folder is not ours to remove
  EXPECT_FALSE(TRegistry(HKEY_LOCAL_MACHINE).KeyExists(kUninstallKey));
  EXPECT_FALSE(TRegistry(HKEY_LOCAL_MACHINE).KeyExists(kAppPathsKey));
  EXPECT_FALSE(TRegistry(HKEY_CURRENT_USER).KeyExists(kCredentialsKey));
  EXPECT_EQ(DefaultOf(HKEY_CLASSES_ROOT, "ftp\\DefaultIcon"), "<no value>");
  EXPECT_EQ(DefaultOf(HKEY_CLASSES_ROOT, "ftp\\shell\\open\\command"), "<no value>");
  EXPECT_NE(FormatReport("TarnTest", report).find("TarnTest and all of its components were removed."),
            std::string::npos);
}

TEST_F(Installed, LeavesValuesThatNoLongerPointAtTheProgram) {
  TRegistry hkcr(HKEY_CLASSES_ROOT);
  ASSERT_TRUE(hkcr.OpenKey("ftp\\shell\\open\\command", false));
  hkcr.WriteString("", "\"C:\\Other\\client.exe\" %1");
  TRegistry hklm(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(hklm.OpenKey(kAppPathsKey, false));
  hklm.WriteString("", "D:\\Elsewhere\\TarnTest.exe");  // a later installation elsewhere
  Run();
  EXPECT_EQ(DefaultOf(HKEY_CLASSES_ROOT, "ftp\\shell\\open\\command"), "\"C:\\Other\\client.exe\" %1");
  EXPECT_TRUE(TRegistry(HKEY_LOCAL_MACHINE).KeyExists(kAppPathsKey));
  EXPECT_EQ(DefaultOf(HKEY_CLASSES_ROOT, "ftp\\DefaultIcon"), "<no value>");
}

TEST_F(Installed, FileInUseIsReportedAndTheRestRemoved) {
  HANDLE busy = CreateFileA((dest_ + "\\readme.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(busy, INVALID_HANDLE_VALUE);
  const UninstallReport report = Run();
  CloseHandle(busy);
  ASSERT_EQ(report.not_removed.size(), 1u) << FormatReport("TarnTest", report);
  EXPECT_NE(report.not_removed[0].find("readme.txt"), std::string::npos);
  EXPECT_TRUE(fs::exists(dest_ + "\\readme.txt"));
  EXPECT_FALSE(fs::exists(program_));
  EXPECT_FALSE(fs::exists(dest_ + "\\docs"));
  EXPECT_NE(FormatReport("TarnTest", report).find("Could not be removed:"), std::string::npos);
  // What is needed to run the uninstaller again stays.
  EXPECT_TRUE(report.kept_for_another_run);
  EXPECT_TRUE(fs::exists(log_));
  EXPECT_TRUE(TRegistry(HKEY_LOCAL_MACHINE).KeyExists(kUninstallKey));
  EXPECT_FALSE(TRegistry(HKEY_LOCAL_MACHINE).KeyExists(kAppPathsKey));
  // The second run, with the file free again, finishes the removal.
  const UninstallReport second = Run();
  EXPECT_TRUE(second.Complete()) << FormatReport("TarnTest", second);
  EXPECT_FALSE(fs::exists(dest_));
  EXPECT_FALSE(TRegistry(HKEY_LOCAL_MACHINE).KeyExists(kUninstallKey));
}

TEST_F(Installed, FilesOutsideTheDestinationAreNotTouched) {
  const std::string outside = root_.str() + "\\precious.txt";
  WriteFileBytes(outside, BytesOf("keep"));
  WriteLog({outside, dest_ + "\\..\\precious.txt"});
  const UninstallReport report = Run();
  EXPECT_TRUE(fs::exists(outside));
  EXPECT_EQ(report.not_removed.size(), 2u);
}

}  // namespace
