// The failure convention at the Windows edge, against Wine's real registry
// and files: each call that fails returns the system's code with it, which
// stays what it was whatever fails afterwards, and its words are
// SystemErrorText's.
#include <gtest/gtest.h>

#include <string>

#include "platform/files.h"
#include "platform/registry.h"
#include "tests/windows/gui/gui_test_support.h"
#include "tests/windows/support/registry_sandbox.h"

namespace {

void ExpectFailure(const os::Status& s, int code, const char* what) {
  EXPECT_FALSE(s) << what;
  EXPECT_EQ(s.code(), code) << what << ": " << s.message();
  EXPECT_EQ(s.message(), os::SystemErrorText(static_cast<unsigned long>(code))) << what;
}

TEST(RegistryStatus, CarriesTheRegistrysCode) {
  RegistryRootSandbox sandbox(HKEY_CURRENT_USER);
  TRegistry reg(HKEY_CURRENT_USER);
  ExpectFailure(reg.OpenKey("Software\\Missing", false), ERROR_FILE_NOT_FOUND, "open missing");
  EXPECT_FALSE(reg.HasOpenKey());
  ExpectFailure(reg.DeleteValue("v"), ERROR_INVALID_HANDLE, "delete with no key open");
  ExpectFailure(reg.DeleteKey("Software\\Missing"), ERROR_FILE_NOT_FOUND, "delete missing key");

  EXPECT_TRUE(reg.OpenKey("Software\\Made", true).ok());
  reg.WriteString("v", "text");
  EXPECT_TRUE(reg.DeleteValue("v").ok());
  ExpectFailure(reg.DeleteValue("v"), ERROR_FILE_NOT_FOUND, "delete missing value");
  reg.CloseKey();
  EXPECT_TRUE(reg.DeleteKey("Software\\Made").ok());
}

TEST(RegistryStatus, AKeyTheRegistryRefusesIsNotOpened) {
  RegistryRootSandbox refusing(HKEY_CURRENT_USER, /*is_volatile=*/true);
  TRegistry reg(HKEY_CURRENT_USER);
  const os::Status refused = reg.OpenKey("Software\\Firm", true);
  EXPECT_FALSE(refused);
  EXPECT_FALSE(refused.message().empty());
  EXPECT_FALSE(reg.HasOpenKey());
}

TEST(FileStatus, EachCallKeepsItsOwnFailure) {
  gui_test::TempTree tree;
  const std::string missing = tree.Path() + "\\missing.txt";
  const os::Status deleted = DeleteFileAt(missing);
  // Another call that fails differently in between changes nothing.
  ExpectFailure(MakeDirectory(tree.Path()), ERROR_ALREADY_EXISTS, "make existing directory");
  ExpectFailure(deleted, ERROR_FILE_NOT_FOUND, "delete missing file");
  ExpectFailure(MoveFileTo(missing, tree.Path() + "\\b.txt", 0), ERROR_FILE_NOT_FOUND,
                "move missing file");
  ExpectFailure(CopyFileTo(missing, tree.Path() + "\\b.txt", true), ERROR_FILE_NOT_FOUND,
                "copy missing file");
}

}  // namespace
