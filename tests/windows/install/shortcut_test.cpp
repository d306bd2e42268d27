// The shortcut component against Wine's real registry and shell link object:
// where each LinkFolder puts the link, which fields reach the file, and the
// two errors of the shell folder lookup.
#include "shell/shortcut.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <thread>

#include "platform/registry.h"
#include "shell/shell_folder.h"
#include "shell/shell_link.h"
#include "tests/support/test_support.h"
#include "tests/windows/install/link_reader.h"
#include "tests/windows/support/registry_sandbox.h"

namespace {

namespace fs = std::filesystem;

// Relative to its root, so the same path serves both the real HKEY_CURRENT_USER and the sandboxed
// one.
const char kShellFolders[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
const TLinkDataOptions kProductOptions{ldoUseDesc, ldoUseIcon, ldoUseWorkDir};

// Reads the value straight from the registry instead of through GetShellFolder, so that the
// expected paths don't depend on the lookup under test.
std::string RealShellFolder(const std::string& name) {
  return ReadRegValue(HKEY_CURRENT_USER, kShellFolders, name).data;
}

// A target file that exists, as the installed program does.
std::string MakeTarget(const TempDir& dir, const std::string& name) {
  // Succeeds when the directory is already there, so a test may make several targets in one
  // TempDir.
  fs::create_directories(dir.path() / "Tarnlink");
  const fs::path target = dir.path() / "Tarnlink" / name;
  // Two bytes are enough: the target has to exist but is never run.
  WriteFileBytes(target, BytesOf("MZ"));
  return target.string();
}

// The description does double duty: CreateLink also names the link file after it, so "Tarnlink"
// gives Tarnlink.lnk.
TShortcut Shortcut(const std::string& folder, const std::string& description,
                   const std::string& file_name, TLinkDataOptions options = kProductOptions) {
  TShortcut sc;
  sc.Options = options;
  sc.LinkFolder = folder;
  sc.Description = description;
  sc.FileName = file_name;
  return sc;
}

// Works on the user's real desktop, which is why the expected folder comes from RealShellFolder.
TEST(CreateLink, OnTheDesktopWithDescriptionIconAndWorkingDirectory) {
  TempDir dir;
  // A name of its own, so that no other test's link on the real desktop is met.
  TShortcut sc = Shortcut("Desktop", "Tarnlink desktop test", MakeTarget(dir, "Tarnlink.exe"));

  const std::string link = sc.CreateLink();
  EXPECT_EQ(link, RealShellFolder("Desktop") + "\\Tarnlink desktop test.lnk");
  ASSERT_TRUE(fs::exists(link));
  const LinkFields f = ReadLink(link);
  EXPECT_EQ(f.target, sc.FileName);
  EXPECT_EQ(f.description, "Tarnlink desktop test");
  // The working directory is the target's directory with its trailing backslash kept.
  EXPECT_EQ(f.work_dir, dir.str() + "\\Tarnlink\\");
  // ldoUseIcon is set, but the test gives no icon path, so the link's own stays empty.
  EXPECT_EQ(f.icon_path, "");
  EXPECT_EQ(f.icon_index, 0);
  // The link lies outside the TempDir, so the test has to delete it itself.
  fs::remove(link);
}

// Both calls share folder and description, hence the link path; only the target changes. A link
// that was not replaced would still name first.exe.
TEST(CreateLink, OverwritesAnExistingLink) {
  TempDir dir;
  TShortcut sc = Shortcut("SendTo", "Tarnlink test overwrite", MakeTarget(dir, "first.exe"));
  sc.CreateLink();
  sc.FileName = MakeTarget(dir, "second.exe");
  const std::string link = sc.CreateLink();
  EXPECT_EQ(ReadLink(link).target, sc.FileName);
  fs::remove(link);
}

// A HKEY_CURRENT_USER of the test's own whose shell folders lie in a
// temporary directory that does not exist yet.
class ShellFoldersSandbox : public testing::Test {
 protected:
  void SetUp() override {
    // Only named here, not created: tests can then tell whether CreateLink made directories below
    // it.
    root_ = dir_.path() / "profile";
    sandbox_.SetString(kShellFolders, "Start Menu", (root_ / "Start Menu").string());
    sandbox_.SetString(kShellFolders, "SendTo", (root_ / "SendTo").string());
    // "Empty" and "Number" serve the lookup error cases; "Desktop" is left out on purpose, as
    // those cases need a missing value.
    sandbox_.SetString(kShellFolders, "Empty", "");
    sandbox_.SetDword(kShellFolders, "Number", 7);
  }
  TempDir dir_;
  fs::path root_;
  RegistryRootSandbox sandbox_{HKEY_CURRENT_USER};
};

// The part of link_folder before the first backslash names a registry value, the rest is a path
// below that folder. "Start Menu\Programs" looks up "Start Menu" and appends "\Programs".
struct FolderCase {
  const char* link_folder;
  const char* directory;  // below the profile
};

class LinkFolderRules : public ShellFoldersSandbox,
                        public testing::WithParamInterface<FolderCase> {};

TEST_P(LinkFolderRules, PlaceTheLinkAndCreateMissingDirectories) {
  TShortcut sc = Shortcut(GetParam().link_folder, "Tarnlink", MakeTarget(dir_, "Tarnlink.exe"));
  const std::string expected_dir = (root_ / GetParam().directory).string() + "\\";
  EXPECT_EQ(sc.CreateLink(), expected_dir + "Tarnlink.lnk");
  EXPECT_TRUE(fs::is_directory(expected_dir));
  EXPECT_EQ(ReadLink(expected_dir + "Tarnlink.lnk").target, sc.FileName);
}

// No subfolder, one level and two levels, so that creating nested directories is covered too.
INSTANTIATE_TEST_SUITE_P(Folders, LinkFolderRules,
                         testing::Values(FolderCase{"SendTo", "SendTo"},
                                         FolderCase{"Start Menu\\Programs", "Start Menu\\Programs"},
                                         FolderCase{"Start Menu\\Programs\\Tools",
                                                    "Start Menu\\Programs\\Tools"}));

// The options decide what is stored in the link, not its name: the description still names the
// file but reads back empty.
TEST_F(ShellFoldersSandbox, EmptyOptionsWriteOnlyTheTarget) {
  TShortcut sc = Shortcut("SendTo", "Tarnlink", MakeTarget(dir_, "Tarnlink.exe"), {});
  const LinkFields f = ReadLink(sc.CreateLink());
  EXPECT_EQ(f.target, sc.FileName);
  EXPECT_EQ(f.description, "");
  EXPECT_EQ(f.work_dir, "");
}

// An empty description gets no substitute name; only the extension is left.
TEST_F(ShellFoldersSandbox, EmptyDescriptionGivesDotLnk) {
  TShortcut sc = Shortcut("SendTo", "", MakeTarget(dir_, "Tarnlink.exe"));
  EXPECT_EQ(sc.CreateLink(), (root_ / "SendTo").string() + "\\.lnk");
  EXPECT_TRUE(fs::exists(root_ / "SendTo" / ".lnk"));
}

// ldoUseWorkDir is set here, yet "notepad.exe" has no directory part to take, so the field is
// empty.
TEST_F(ShellFoldersSandbox, FileNameWithoutDirectoryGivesEmptyWorkingDirectory) {
  TShortcut sc = Shortcut("SendTo", "Bare", "notepad.exe");
  const LinkFields f = ReadLink(sc.CreateLink());
  EXPECT_EQ(f.work_dir, "");
  EXPECT_EQ(f.description, "Bare");
}

// 300 characters alone exceed the shell's MAX_PATH of 260. CreateLink raises nothing and returns
// the path it meant to use, so a returned path does not prove that a link exists.
TEST_F(ShellFoldersSandbox, ALinkPathTooLongForTheShellIsNotSaved) {
  TShortcut sc = Shortcut("SendTo", std::string(300, 'x'), MakeTarget(dir_, "Tarnlink.exe"), {});
  const std::string link = sc.CreateLink();
  EXPECT_EQ(link, (root_ / "SendTo").string() + "\\" + sc.Description + ".lnk");
  // Also shows that the folder was created before saving failed, since is_empty throws for a
  // missing directory.
  EXPECT_TRUE(fs::is_empty(root_ / "SendTo"));
}

struct LookupError {
  const char* name;
  const char* message;
};

class ShellFolderLookupErrors : public ShellFoldersSandbox,
                                public testing::WithParamInterface<LookupError> {};

TEST_P(ShellFolderLookupErrors, RaiseTheRegistryError) {
  try {
    GetShellFolder(GetParam().name);
    // FAIL returns from the test instead of throwing, so the handler below does not swallow it.
    FAIL() << "no exception";
  } catch (const ERegistryException& e) {
    EXPECT_STREQ(e.what(), GetParam().message);
  }
}

// A missing value, an empty one and the unset default value (empty name) give the same message;
// only a value of another type, the DWORD 7, is told apart.
INSTANTIATE_TEST_SUITE_P(
    Values, ShellFolderLookupErrors,
    testing::Values(LookupError{"Desktop", "\"Desktop\" item not found in registry"},
                    LookupError{"Empty", "\"Empty\" item not found in registry"},
                    LookupError{"", "\"\" item not found in registry"},
                    LookupError{"Number", "Invalid data type for 'Number'"}));

// Both spellings have nothing before the first backslash, so both look up the empty name.
TEST_F(ShellFoldersSandbox, LinkFolderOfEmptyNameCreatesNothing) {
  TShortcut sc = Shortcut("", "Nowhere", MakeTarget(dir_, "Tarnlink.exe"), {});
  for (const char* folder : {"", "\\Programs"}) {
    sc.LinkFolder = folder;
    try {
      sc.CreateLink();
      FAIL() << "no exception for '" << folder << "'";
    } catch (const ERegistryException& e) {
      EXPECT_STREQ(e.what(), "\"\" item not found in registry");
    }
  }
  // The lookup fails before any directory is made.
  EXPECT_FALSE(fs::exists(root_));
}

// A fresh sandbox lacks the whole key, which has a message of its own, distinct from that of a
// missing value.
TEST(GetShellFolder, MissingShellFoldersKey) {
  RegistryRootSandbox empty_user(HKEY_CURRENT_USER);
  try {
    GetShellFolder("Desktop");
    FAIL() << "no exception";
  } catch (const ERegistryException& e) {
    EXPECT_STREQ(
        e.what(),
        "Folder key "
        "\"\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders\" not found");
  }
}

TEST(GetShellFolder, ReadsTheRealKey) {
  const std::string desktop = GetShellFolder("Desktop");
  EXPECT_EQ(desktop, RealShellFolder("Desktop"));
  EXPECT_TRUE(fs::is_directory(desktop)) << desktop;
}

TEST(WriteShellLink, WithoutComFailsAndCreateLinkStillReturnsThePath) {
  TempDir dir;
  TShortcut sc = Shortcut("SendTo", "Tarnlink without COM", MakeTarget(dir, "Tarnlink.exe"), {});
  HRESULT status = S_OK;
  std::string link;
  // COM is initialised per thread, so a new thread is without it whatever the test's main thread
  // has done. The join comes before the checks because the lambda writes to locals of this test.
  std::thread([&] {  // a thread where COM was never initialised
    TLinkData data;
    data.Path = sc.FileName;
    status = WriteShellLink(dir.str() + "\\direct.lnk", data);
    link = sc.CreateLink();
  })
      .join();
  EXPECT_EQ(status, CO_E_NOTINITIALIZED);
  // CreateLink does not pass the failure on: the path comes back although no file was written.
  EXPECT_EQ(link, RealShellFolder("SendTo") + "\\Tarnlink without COM.lnk");
  EXPECT_FALSE(fs::exists(link));
  EXPECT_FALSE(fs::exists(dir.path() / "direct.lnk"));
}

TEST(WriteShellLink, WritesArgumentsHotKeyAndShowCommandWhenAsked) {
  TempDir dir;
  TLinkData data;
  data.Path = MakeTarget(dir, "Tarnlink.exe");
  data.Options = {ldoUseArgs, ldoUseShowCmd, ldoUseHotKey, ldoUseIcon};
  data.Args = "ftp://example.org";
  data.ShowCmd = SW_SHOWMAXIMIZED;
  // Low byte the key, high byte the modifiers: 'T' is 0x54 and 0x02 | 0x04 is 0x06, giving 0x0654.
  data.HotKey = MAKEWORD('T', 0x02 | 0x04);  // Ctrl+Alt+T
  data.IconPath = data.Path;
  // Not 0, so that it differs from the index read back when no icon is set.
  data.IconIndex = 2;
  const std::string lnk = dir.str() + "\\all.lnk";
  ASSERT_EQ(WriteShellLink(lnk, data), S_OK);
  const LinkFields f = ReadLink(lnk);
  EXPECT_EQ(f.icon_path, data.Path);
  EXPECT_EQ(f.icon_index, 2);
  EXPECT_EQ(f.arguments, data.Args);
  EXPECT_EQ(f.hot_key, data.HotKey);
  // Wine's loader does not give the show command back: read the file's
  // header, where it is the 32-bit field at offset 0x3C.
  const Bytes bytes = ReadFileBytes(lnk);
  // The field's four bytes end at 0x3C + 4 = 0x40, the least size that holds it.
  ASSERT_GE(bytes.size(), 0x40u);
  // The field is little-endian and the value is 3, so its first byte carries all of it.
  EXPECT_EQ(bytes[0x3C], SW_SHOWMAXIMIZED);
  EXPECT_EQ(f.description, "");  // not selected
}

}  // namespace
