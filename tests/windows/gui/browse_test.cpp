// The directory browse dialog, driven inside its own modal loop: the path edit
// follows the list (with the target folder), OK returns the edit, Cancel and
// the close box return nothing, and a drive that cannot be read is reported
// with Cancel putting the previous drive back and Retry switching to it.
#include <gtest/gtest.h>

#include "controls/browse_dlg.h"
#include "controls/browse_form.h"
#include "platform/files.h"
#include "tests/windows/gui/gui_test_support.h"

namespace {

using gui_test::DialogScript;

// What the list would send its parent for a double-click on an entry.
void DoubleClickEntry(TfrmBrowse& form, const std::string& name) {
  TDirectoryListBox& list = form.DirectoryBox;
  for (int i = 0; i < list.Count(); ++i) {
    if (!SameFileName(list.EntryText(i), name)) continue;
    SendMessageA(list.Handle(), LB_SETCURSEL, i, 0);
    SendMessageA(form.Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list.Handle()), LBN_DBLCLK),
                 reinterpret_cast<LPARAM>(list.Handle()));
    return;
  }
  ADD_FAILURE() << "no entry " << name;
}

// What the drive box sends when the user picks a drive.
void PickDrive(TfrmBrowse& form, char letter) {
  const auto& drives = form.DriveBox.Drives();
  const auto it = std::find(drives.begin(), drives.end(), letter);
  ASSERT_NE(it, drives.end()) << "drive " << letter << " not listed";
  HWND box = form.DriveBox.Handle();
  SendMessageA(box, CB_SETCURSEL, static_cast<WPARAM>(it - drives.begin()), 0);
  SendMessageA(form.Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(box), CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(box));
}

TfrmBrowse& Browse(TForm& form) {
  return dynamic_cast<TfrmBrowse&>(form);
}

class BrowseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tree.Make("Parent\\Child");
    browser.TargetFolder = "Tarnlink";
    browser.CaptionText = "Select Destination Directory";
    browser.ReadOnly = true;
    browser.InitialDir = tree.Path() + "\\Parent\\";
  }
  std::string Parent() const { return tree.Path() + "\\Parent"; }

  TApplication app;
  DialogScript dialogs{app};
  gui_test::TempTree tree;
  TTarnBrowseDir browser;
};

TEST_F(BrowseTest, PathEditFollowsTheListAndOkReturnsIt) {
  dialogs.Then([&](TForm& f) {
    TfrmBrowse& form = Browse(f);
    EXPECT_EQ(frmBrowse, &form);
    EXPECT_EQ(form.Caption(), "Browse");
    EXPECT_EQ(form.ClientWidth(), 271);
    EXPECT_EQ(form.ClientHeight(), 268);
    EXPECT_EQ(form.lblText.Caption(), "Select Destination Directory");
    EXPECT_EQ(form.DirectoryBox.Directory(), Parent());
    EXPECT_EQ(form.txtPath.Text(), Parent() + "\\Tarnlink");
    EXPECT_TRUE(form.txtPath.ReadOnly());
    DoubleClickEntry(form, "Child");
    EXPECT_EQ(form.DirectoryBox.Directory(), Parent() + "\\Child");
    EXPECT_EQ(form.txtPath.Text(), Parent() + "\\Child\\Tarnlink");
    // Up again through the path's own entry.
    DoubleClickEntry(form, "Parent");
    EXPECT_EQ(form.txtPath.Text(), Parent() + "\\Tarnlink");
    gui_test::Click(form.btnOK.Handle());
  });
  EXPECT_TRUE(browser.Execute());
  EXPECT_EQ(browser.Directory, Parent() + "\\Tarnlink");
  EXPECT_EQ(frmBrowse, nullptr);
}

TEST_F(BrowseTest, OkReturnsWhatAnEditableEditHolds) {
  browser.ReadOnly = false;
  dialogs.Then([&](TForm& f) {
    TfrmBrowse& form = Browse(f);
    EXPECT_FALSE(form.txtPath.ReadOnly());
    form.txtPath.SetText("D:\\Typed\\By Hand");
    gui_test::Click(form.btnOK.Handle());
  });
  EXPECT_TRUE(browser.Execute());
  EXPECT_EQ(browser.Directory, "D:\\Typed\\By Hand");
}

TEST_F(BrowseTest, CancelAndTheCloseBoxReturnNothing) {
  browser.Directory = "left from before";
  dialogs.Then([](TForm& f) { gui_test::Click(Browse(f).btnCancel.Handle()); });
  EXPECT_FALSE(browser.Execute());
  EXPECT_EQ(browser.Directory, "");
  dialogs.Then([](TForm& f) { PostMessageA(f.Handle(), WM_CLOSE, 0, 0); });
  EXPECT_FALSE(browser.Execute());
  EXPECT_EQ(browser.Directory, "");
  // Neither Enter nor Esc closes the form: the dialog stays until a button.
  dialogs.Then([](TForm& f) {
    TfrmBrowse& form = Browse(f);
    gui_test::PostKey(VK_ESCAPE, form.txtPath.Handle());
    gui_test::PostKey(VK_RETURN, form.txtPath.Handle());
    PostMessageA(form.btnCancel.Handle(), BM_CLICK, 0, 0);
  });
  EXPECT_FALSE(browser.Execute());
}

TEST_F(BrowseTest, WithoutTargetFolderTheListsDirectoryIsReturned) {
  browser.TargetFolder = "";
  browser.InitialDir = "C:\\";
  dialogs.Then([](TForm& f) {
    EXPECT_EQ(Browse(f).txtPath.Text(), "C:\\");
    gui_test::Click(Browse(f).btnOK.Handle());
  });
  EXPECT_TRUE(browser.Execute());
  EXPECT_EQ(browser.Directory, "C:\\");
  // A drive root with a target folder: one backslash between them.
  browser.TargetFolder = "Tarnlink";
  dialogs.Then([](TForm& f) {
    EXPECT_EQ(Browse(f).txtPath.Text(), "C:\\Tarnlink");
    gui_test::Click(Browse(f).btnCancel.Handle());
  });
  EXPECT_FALSE(browser.Execute());
}

TEST_F(BrowseTest, MissingInitialDirStartsInTheProgramsDirectory) {
  browser.InitialDir = tree.Path() + "\\Nowhere\\";
  char exe[MAX_PATH];
  GetModuleFileNameA(nullptr, exe, MAX_PATH);
  const std::string program_dir = ExtractFileDir(exe);
  dialogs.Then([&](TForm& f) {
    EXPECT_TRUE(SameFileName(Browse(f).DirectoryBox.Directory(), program_dir));
    EXPECT_TRUE(SameFileName(Browse(f).txtPath.Text(), program_dir + "\\Tarnlink"));
    gui_test::Click(Browse(f).btnCancel.Handle());
  });
  EXPECT_FALSE(browser.Execute());
}

// A drive letter that is listed but cannot be read (a drive without its
// medium): defined in the system's device namespace, which Wine lists but does
// not resolve. Inserting the medium links the letter, in the Wine prefix, to a
// directory; Wine then resolves the drive through that link.
class UnreadableDrive {
 public:
  UnreadableDrive() {
    const DWORD used = GetLogicalDrives();
    for (char c = 'k'; c <= 'y' && !letter_; ++c)
      if (!(used & (1u << (c - 'a')))) letter_ = c;
    if (letter_) DefineDosDeviceA(0, Device().c_str(), "C:\\gui-test-no-medium-here");
  }
  ~UnreadableDrive() {
    if (!letter_) return;
    if (medium_) {
      Shell("rm -f \"$WINEPREFIX/dosdevices/" + std::string{letter_} + ":\"");
      // Every Wine process keeps its drives' roots (device and inode) for up
      // to a second: the medium's directory, which goes right after, must
      // not leave its inode to a new directory of another test while a
      // process still names that inode by this letter.
      Sleep(1100);
    }
    DefineDosDeviceA(DDD_REMOVE_DEFINITION, Device().c_str(), nullptr);
  }
  char Letter() const { return letter_; }
  std::string Root() const { return std::string{letter_, ':', '\\'}; }

  // Links the drive to a directory on C: and waits until it can be read.
  bool InsertMedium(const std::string& dir) {
    std::string unix_path = "../drive_c" + dir.substr(2);
    for (char& c : unix_path)
      if (c == '\\') c = '/';
    medium_ = true;
    Shell("ln -sfn '" + unix_path + "' \"$WINEPREFIX/dosdevices/" + std::string{letter_} + ":\"");
    for (int i = 0; i < 300 && !DirectoryExists(Root()); ++i) Sleep(10);
    return DirectoryExists(Root());
  }
  static bool UnderWine() { return GetEnvironmentVariableA("WINEPREFIX", nullptr, 0) > 0; }

 private:
  std::string Device() const { return std::string{static_cast<char>(letter_ - 'a' + 'A'), ':'}; }
  // Runs a command of the machine Wine runs on.
  static void Shell(const std::string& command) {
    std::string line = "/bin/sh -c \"";
    for (char c : command) line += c == '"' ? std::string("\\\"") : std::string(1, c);
    line += "\"";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi;
    if (!CreateProcessA("Z:\\bin\\sh", line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &si, &pi))
      return;
    WaitForSingleObject(pi.hProcess, 5000);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
  }
  char letter_ = '\0';
  bool medium_ = false;
};

TEST_F(BrowseTest, UnreadableDriveCancelPutsThePreviousDriveBack) {
  UnreadableDrive drive;
  ASSERT_NE(drive.Letter(), '\0');
  dialogs.Then([&](TForm& f) {
    TfrmBrowse& form = Browse(f);
    const char before = form.DriveBox.Drive();
    const std::string dir = form.DirectoryBox.Directory(), path = form.txtPath.Text();
    dialogs.Then([&](TForm& error) {
      // While the message is up, the box shows the new drive, the rest the old directory.
      EXPECT_EQ(form.DriveBox.Drive(), drive.Letter());
      EXPECT_EQ(form.DirectoryBox.Directory(), dir);
      EXPECT_EQ(form.txtPath.Text(), path);
      gui_test::PostKey(VK_ESCAPE, error.Handle());
    });
    PickDrive(form, drive.Letter());
    EXPECT_EQ(LastDrive, before);
    EXPECT_EQ(form.DriveBox.Drive(), before);
    EXPECT_EQ(form.DirectoryBox.Directory(), dir);
    EXPECT_EQ(form.txtPath.Text(), path);
    gui_test::Click(form.btnCancel.Handle());
  });
  EXPECT_FALSE(browser.Execute());
  EXPECT_EQ(dialogs.captions, std::vector<std::string>{"Error"});
  EXPECT_EQ(dialogs.messages,
            std::vector<std::string>{std::string("Unable to access ") + drive.Letter() + ":\\"});
}

TEST_F(BrowseTest, UnreadableDriveRetryAsksAgainThenSwitchesOnceReadable) {
  if (!UnreadableDrive::UnderWine()) GTEST_SKIP() << "needs a Wine prefix to link a drive in";
  UnreadableDrive drive;
  ASSERT_NE(drive.Letter(), '\0');
  const std::string medium = tree.Make("Medium");
  dialogs.Then([&](TForm& f) {
    TfrmBrowse& form = Browse(f);
    dialogs.PressKey(VK_RETURN);  // Retry, still no medium: asked again
    dialogs.Then([&](TForm& error) {
      ASSERT_TRUE(drive.InsertMedium(medium));
      gui_test::Click(dynamic_cast<TMessageForm&>(error).FindButton("&Retry")->Handle());
    });
    PickDrive(form, drive.Letter());
    EXPECT_EQ(form.DriveBox.Drive(), drive.Letter());
    EXPECT_EQ(form.DirectoryBox.Drive(), drive.Letter());
    EXPECT_TRUE(
        SameFileName(form.txtPath.Text(), std::string{drive.Letter(), ':', '\\'} + "Tarnlink"));
    gui_test::Click(form.btnOK.Handle());
  });
  EXPECT_TRUE(browser.Execute());
  EXPECT_EQ(dialogs.messages.size(), 2u);
  EXPECT_TRUE(SameFileName(browser.Directory, std::string{drive.Letter(), ':', '\\'} + "Tarnlink"));
}

}  // namespace
