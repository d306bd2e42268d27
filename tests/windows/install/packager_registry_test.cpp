// The product's file associations and the packager's own registry values
// against Wine's registry: written with what they replace kept in the
// uninstall entry, put back by a failed run's journal, and removed by the
// uninstaller only while they hold what the setup wrote, with what was there
// before put back.
#include "setup/packager_registry.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "product/packager_keys.h"
#include "product/uninstall/packager_removal.h"
#include "setup/license_text.h"
#include "tests/support/test_support.h"
#include "tests/windows/support/registry_sandbox.h"

namespace {

const char kEntry[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnlink";
const char kExtension[] = "Software\\Classes\\.qnote";
const char kProgID[] = "Software\\Classes\\quillnote.qnote";
const char kOwnKey[] = "Software\\Harrow Lane\\Quillnote";
const char kVendorKey[] = "Software\\Harrow Lane";

std::string Text(HKEY root, const std::string& key, const std::string& name) {
  const RegValue v = ReadRegValue(root, key, name);
  return v.found ? v.data : "<none>";
}

// Each test writes the same association and three values, then looks at the registry directly. The
// association goes to the machine's classes; the values cover both roots, all three types used
// here, a named value and a key's default one.
class PackagerRegistry : public testing::Test {
 protected:
  PackagerRegistry() {
    settings_.Associations = {{".qnote", "quillnote.qnote", "Quillnote note", "Quillnote.exe,0",
                               "\"{app}\\Quillnote.exe\" \"%1\""}};
    settings_.RegistryValues = {
        {TValueRoot::kUser, kOwnKey, "NotesFolder", TValueType::kString, "{app}\\notes"},
        {TValueRoot::kMachine, kOwnKey, "FirstRunTips", TValueType::kNumber, "4294967295"},
        {TValueRoot::kMachine, kOwnKey, "", TValueType::kExpandString, "%SystemRoot%;{app}"}};
  }
  // The directory ends in a backslash here and has none in Remove, so the tests also show that
  // both forms count as the same installation.
  void Write(const std::string& dir = "C:\\Apps\\Quillnote\\") {
    WritePackagerRegistry(settings_, dir, "", HKEY_LOCAL_MACHINE, journal_);
  }
  TPackagerRemoval Remove(const std::string& dir = "C:\\Apps\\Quillnote") {
    return RemovePackagerRegistry(settings_, dir, ProductScope::kMachine);
  }

  // Members are destroyed in reverse order: the two sandboxes go first, then the journal. Both
  // sandboxes already stand when the constructor body and the tests run.
  TSetupControl settings_ = BuildSetupControl();
  TInstallJournal journal_;
  RegistryRootSandbox user_{HKEY_CURRENT_USER};
  RegistryRootSandbox machine_{HKEY_LOCAL_MACHINE};
};

TEST_F(PackagerRegistry, WritesTheClassAndValuesAndKeepsWhatTheyReplace) {
  // One value in each root exists beforehand; the other places are empty, so both cases of keeping
  // are met in one run.
  machine_.SetString(kExtension, "", "Notepad.Note");
  user_.SetString(kOwnKey, "NotesFolder", "D:\\old notes");
  Write();
  EXPECT_EQ(Text(HKEY_LOCAL_MACHINE, kExtension, ""), "quillnote.qnote");
  EXPECT_EQ(Text(HKEY_LOCAL_MACHINE, kProgID, ""), "Quillnote note");
  EXPECT_EQ(Text(HKEY_LOCAL_MACHINE, std::string(kProgID) + "\\DefaultIcon", ""),
            "C:\\Apps\\Quillnote\\Quillnote.exe,0");
  EXPECT_EQ(Text(HKEY_LOCAL_MACHINE, std::string(kProgID) + "\\shell\\open\\command", ""),
            "\"C:\\Apps\\Quillnote\\Quillnote.exe\" \"%1\"");
  // {app} became the directory without its closing backslash, so "{app}\notes" has one separator
  // and not two.
  EXPECT_EQ(Text(HKEY_CURRENT_USER, kOwnKey, "NotesFolder"), "C:\\Apps\\Quillnote\\notes");
  const RegValue number = ReadRegValue(HKEY_LOCAL_MACHINE, kOwnKey, "FirstRunTips");
  EXPECT_EQ(number.type, static_cast<DWORD>(REG_DWORD));
  // 4294967295 is 0xffffffff, the largest number a REG_DWORD holds: four bytes of 0xff. It would
  // not fit a signed 32-bit integer.
  EXPECT_EQ(number.data, std::string(4, '\xff'));
  EXPECT_EQ(ReadRegValue(HKEY_LOCAL_MACHINE, kOwnKey, "").type, static_cast<DWORD>(REG_EXPAND_SZ));
  // Just {app} is filled in; %SystemRoot% stays as written, for whoever reads the REG_EXPAND_SZ
  // value to expand.
  EXPECT_EQ(Text(HKEY_LOCAL_MACHINE, kOwnKey, ""), "%SystemRoot%;C:\\Apps\\Quillnote");
  // What was there before, kept for the uninstaller; nothing where there was nothing.
  EXPECT_EQ(Text(HKEY_LOCAL_MACHINE, kEntry, "PreviousClass .qnote"), "Notepad.Note");
  // The name of a kept value is the word PreviousValue, a blank, then the short root name, key and
  // value name joined by backslashes.
  EXPECT_EQ(Text(HKEY_LOCAL_MACHINE, kEntry,
                 "PreviousValue HKCU\\Software\\Harrow Lane\\Quillnote\\NotesFolder"),
            "D:\\old notes");
  EXPECT_EQ(Text(HKEY_LOCAL_MACHINE, kEntry,
                 "PreviousValue HKLM\\Software\\Harrow Lane\\Quillnote\\FirstRunTips"),
            "<none>");
}

TEST_F(PackagerRegistry, RemovalPutsBackWhatWasThereAndDeletesWhatWasNot) {
  machine_.SetString(kExtension, "", "Notepad.Note");
  user_.SetString(kOwnKey, "NotesFolder", "D:\\old notes");
  Write();
  const TPackagerRemoval removal = Remove();
  // Both lists must be empty: nothing failed to go, and nothing was taken for somebody else's
  // change.
  EXPECT_TRUE(removal.not_removed.empty());
  EXPECT_TRUE(removal.left_alone.empty());
  EXPECT_EQ(Text(HKEY_LOCAL_MACHINE, kExtension, ""), "Notepad.Note");
  EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, kProgID));
  EXPECT_EQ(Text(HKEY_CURRENT_USER, kOwnKey, "NotesFolder"), "D:\\old notes");
  // The machine's values had none before: they go, and the keys they left empty.
  EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, kVendorKey));
  // Clearing away empty keys stops at the shared ones and does not climb past them.
  EXPECT_TRUE(RegKeyExists(HKEY_LOCAL_MACHINE, "Software\\Classes"));
}

TEST_F(PackagerRegistry, RemovalOfAFreshInstallLeavesNoKeyBehind) {
  Write();
  Remove();
  // With nothing kept, the extension's key goes as well, where the test before had its old text
  // put back.
  EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, kExtension));
  EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, kProgID));
  EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, kVendorKey));
  EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, kVendorKey));
  EXPECT_TRUE(RegKeyExists(HKEY_CURRENT_USER, "Software"));
}

TEST_F(PackagerRegistry, WhatWasChangedAfterTheInstallationStays) {
  machine_.SetString(kExtension, "", "Notepad.Note");
  // The extension now has three texts in its history: Notepad.Note kept, quillnote.qnote written,
  // and next Other.Note. Removal must leave the last and not put back the first.
  Write();
  // Another program took the extension over, and the user chose another folder.
  machine_.SetString(kExtension, "", "Other.Note");
  user_.SetString(kOwnKey, "NotesFolder", "E:\\mine");
  const TPackagerRemoval removal = Remove();
  EXPECT_EQ(Text(HKEY_LOCAL_MACHINE, kExtension, ""), "Other.Note");
  EXPECT_EQ(Text(HKEY_CURRENT_USER, kOwnKey, "NotesFolder"), "E:\\mine");
  // The extension and the notes folder. Asserted, since the next line indexes the list.
  ASSERT_EQ(removal.left_alone.size(), 2u);
  EXPECT_EQ(removal.left_alone[0],
            "HKEY_LOCAL_MACHINE\\Software\\Classes\\.qnote (default value): it was changed after "
            "the installation");
  // The class is still the product's own, and goes.
  EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, kProgID));
}

TEST_F(PackagerRegistry, AnotherInstallationsValuesAreNotRemoved) {
  Write();
  // For this directory the notes folder would be D:\Elsewhere\notes, which is not what the
  // registry holds. The extension's text names no directory and is the same for both
  // installations, so its staying shows that this text alone does not decide.
  Remove("D:\\Elsewhere");
  EXPECT_EQ(Text(HKEY_LOCAL_MACHINE, kExtension, ""), "quillnote.qnote");
  EXPECT_EQ(Text(HKEY_CURRENT_USER, kOwnKey, "NotesFolder"), "C:\\Apps\\Quillnote\\notes");
}

TEST_F(PackagerRegistry, AReinstallationKeepsWhatTheFirstOneKept) {
  machine_.SetString(kExtension, "", "Notepad.Note");
  Write();
  // Closes the first run, so the second Write stands for a later setup and not for more of the
  // same one.
  journal_.Commit();
  // This time the extension already holds quillnote.qnote. Keeping that as the previous class
  // would overwrite Notepad.Note, and removal could no longer bring it back.
  Write();
  EXPECT_EQ(Text(HKEY_LOCAL_MACHINE, kEntry, "PreviousClass .qnote"), "Notepad.Note");
  Remove();
  EXPECT_EQ(Text(HKEY_LOCAL_MACHINE, kExtension, ""), "Notepad.Note");
}

TEST_F(PackagerRegistry, AFailedRunPutsEverythingBack) {
  machine_.SetString(kExtension, "", "Notepad.Note");
  user_.SetString(kOwnKey, "NotesFolder", "D:\\old notes");
  Write();
  // An empty result: no step of the undoing is reported.
  EXPECT_TRUE(journal_.Undo().empty());
  EXPECT_EQ(Text(HKEY_LOCAL_MACHINE, kExtension, ""), "Notepad.Note");
  EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, kProgID));
  EXPECT_EQ(Text(HKEY_CURRENT_USER, kOwnKey, "NotesFolder"), "D:\\old notes");
  EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, kVendorKey));
  // The entry did not exist before Write, so undoing takes away the whole key and not just the
  // kept values.
  EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, kEntry));
}

// An earlier value that is no plain text or number is not kept, so nothing
// the uninstall entry holds can turn into data of another kind.
TEST_F(PackagerRegistry, OnlyTextAndNumbersAreKept) {
  // Type and shape both count: a REG_DWORD of two bytes is refused though its type is right, and
  // so is a string with a line break in it.
  const struct {
    TRegistryValue value;
    bool kept;
  } rows[] = {
      {StringValue("text"), true},           {{REG_EXPAND_SZ, {'%', 'A', '%', 0}}, true},
      {{REG_DWORD, {1, 0, 0, 0}}, true},     {{REG_DWORD, {1, 0}}, false},
      {{REG_BINARY, {1, 2}}, false},         {{REG_MULTI_SZ, {'a', 0, 0}}, false},
      {StringValue("line\r\nbreak"), false},
  };
  for (const auto& row : rows) EXPECT_EQ(KeepableValue(row.value).has_value(), row.kept);
}

TEST(PackagerValues, AppDirectoryReplacedWhereverItStands) {
  using packager_values::WithAppDirectory;
  // The quotes and %1 pass through untouched, as the shell needs them in an open command.
  EXPECT_EQ(WithAppDirectory("\"{app}\\Q.exe\" \"%1\"", "C:\\Q"), "\"C:\\Q\\Q.exe\" \"%1\"");
  // Each occurrence is replaced, and the directory goes in just as given, with no backslash added.
  EXPECT_EQ(WithAppDirectory("{app};{app}", "D:"), "D:;D:");
  EXPECT_EQ(WithAppDirectory("none {ap}", "D:"), "none {ap}");
  EXPECT_EQ(WithAppDirectory("", "D:"), "");
}

TEST(LicenseText, Utf8WithOrWithoutMarkBecomesUtf16) {
  // The literal is split because a hex escape takes in as many hex digits as follow: \x9F with an
  // e directly behind it would be read as \x9Fe.
  EXPECT_EQ(LicenseTextForDisplay("\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F"
                                  "e\r\n"),
            L"Gr\u00fc\u00dfe\r\n");
  EXPECT_EQ(LicenseTextForDisplay("\xE6\x97\xA5\xE6\x9C\xAC"), L"\u65e5\u672c");
  // The length is given because the constructor would otherwise stop at the NUL. The NUL becomes a
  // blank, so the text after it is still shown.
  EXPECT_EQ(LicenseTextForDisplay(std::string("a\0b", 3)), L"a b");
  // E9 opens a three-byte sequence in UTF-8, but the text ends there; the incomplete sequence
  // becomes one replacement character.
  EXPECT_EQ(LicenseTextForDisplay("caf\xE9"), L"caf\ufffd");
  EXPECT_EQ(LicenseTextForDisplay("\xEF\xBB\xBF"), L"");
}

}  // namespace
