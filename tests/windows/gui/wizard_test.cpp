// The main window and the wizard with the product values of the build under
// test: start-up, every page step, every way of cancelling with the close
// question, the destination's directory question and creation, the backup
// question and the browse dialog.
#include "controls/browse_form.h"
#include "platform/files.h"
#include "tests/windows/gui/wizard_fixture.h"

namespace {

using Pages = std::vector<std::string>;

std::string ClassOf(HWND h) {
  char name[64] = {};
  GetClassNameA(h, name, sizeof name);
  return name;
}

TEST_F(WizardTest, StartShowsTheMaximisedMainWindowThenTheWizardOnItsWelcomePage) {
  EXPECT_TRUE(IsWindowVisible(frmMain->Handle()));
  EXPECT_TRUE(IsZoomed(frmMain->Handle()));
  EXPECT_EQ(ClassOf(frmMain->Handle()), "TfrmMain");
  EXPECT_EQ(frmMain->Caption(), "Tarnlink Setup");
  EXPECT_EQ(frmMain->lblTop.Caption(), "Tarnlink 2.51");
  EXPECT_EQ(frmMain->lblBottom.Caption(), "Tarnlink 2.51");
  EXPECT_EQ(frmMain->lblBottom.Left() - frmMain->lblTop.Left(), 4);
  EXPECT_EQ(frmMain->lblBottom.Top() - frmMain->lblTop.Top(), 4);
  const LONG_PTR main_style = GetWindowLongPtrA(frmMain->Handle(), GWL_STYLE);
  EXPECT_TRUE(main_style & WS_SYSMENU);
  EXPECT_FALSE(main_style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
  EXPECT_EQ(frmMain->Page, 0);
  EXPECT_EQ(WinDir.back(), '\\');
  char windows[MAX_PATH];
  GetWindowsDirectoryA(windows, MAX_PATH);
  EXPECT_EQ(WinDir, std::string(windows) + "\\");
  ASSERT_NE(FileList, nullptr);
  EXPECT_EQ(FileList->Count(), 0);

  // The progress window exists, hidden.
  ASSERT_NE(frmCopy, nullptr);
  EXPECT_FALSE(IsWindowVisible(frmCopy->Handle()));
  EXPECT_EQ(frmCopy->Caption(), "Setup");
  EXPECT_EQ(frmCopy->btnCancel.Caption(), "&Cancel");
  EXPECT_EQ(ClassOf(frmCopy->Handle()), "TfrmCopy");
  EXPECT_EQ(frmCopy->ClientWidth(), 249);
  EXPECT_EQ(frmCopy->ClientHeight(), 109);
  EXPECT_FALSE(GetWindowLongPtrA(frmCopy->Handle(), GWL_STYLE) & WS_SYSMENU);
  EXPECT_FALSE(GetWindowLongPtrA(frmCopy->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_EQ(frmCopy->Progress.Progress(), 0);
  EXPECT_EQ(frmCopy->Progress.Left(), 9);
  EXPECT_EQ(frmCopy->Progress.Width(), 231);

  TfrmSetup& w = Wizard();
  EXPECT_TRUE(IsWindowVisible(w.Handle()));
  EXPECT_EQ(ClassOf(w.Handle()), "TfrmSetup");
  EXPECT_EQ(w.Caption(), "Tarnlink");
  EXPECT_TRUE(GetWindowLongPtrA(w.Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_FALSE(GetWindowLongPtrA(w.Handle(), GWL_STYLE) & WS_SYSMENU);
  EXPECT_EQ(w.ClientWidth(), 471);
  EXPECT_EQ(w.ClientHeight(), 330);
  EXPECT_EQ(VisiblePages(), Pages{"start"});
  EXPECT_EQ(w.lblWelcome.Caption(),
            "Welcome to the Tarnlink Setup program.  This program will install Tarnlink on your "
            "computer.");
  EXPECT_EQ(w.lblFinish.Caption(),
            "Tarnlink has been successfully installed on your computer.  You can run it by "
            "double-clicking on its "
            "icon.");
  EXPECT_EQ(w.lblDestPath.DirName(), "C:\\Program Files\\Tarnlink");
  EXPECT_EQ(w.Browser.TargetFolder, "Tarnlink");
  EXPECT_EQ(w.btnNext.Caption(), "&Next >>");
  EXPECT_TRUE(w.btnNext.Enabled());
  // The pages share the area right of the gradient panel, above the buttons.
  EXPECT_EQ(w.pnlStart.Left(), 137);
  EXPECT_EQ(w.pnlStart.Width(), 334);
  EXPECT_EQ(w.pnlStart.Height(), 287);
  EXPECT_TRUE(exceptions.empty());
}

TEST_F(WizardTest, NextFromTheWelcomePageFollowsTheConfiguration) {
  Next();
  if (frmMain->SetupControl.Custom) {
    EXPECT_EQ(frmMain->Page, 1);
    EXPECT_EQ(VisiblePages(), Pages{"custom"});
    EXPECT_FALSE(Wizard().btnNext.Enabled());
    EXPECT_TRUE(Wizard().txtUser.Focused());
  } else {
    EXPECT_EQ(frmMain->Page, 2);
    EXPECT_EQ(VisiblePages(), Pages{"path"});
  }
}

TEST_F(WizardTest, EnterPressesNext) {
  gui_test::PostKey(VK_RETURN, Wizard().pnlStart.Handle());
  ASSERT_TRUE(gui_test::PumpUntil(app, [] { return frmMain->Page != 0; }));
}

TEST_F(WizardTest, CancelAsksTheCloseQuestionAndNoKeepsThePage) {
  for (int page : {0, 2}) {
    if (page == 2) ToDestinationPage();
    const Pages before = VisiblePages();
    dialogs.Answer("&No");
    gui_test::Click(Wizard().btnCancel.Handle());
    ASSERT_EQ(dialogs.messages.back(), "Are you sure you want to cancel Setup?");
    EXPECT_EQ(dialogs.captions.back(), "Confirm");
    EXPECT_EQ(frmMain->Page, page);
    EXPECT_EQ(VisiblePages(), before);
    EXPECT_TRUE(IsWindowVisible(Wizard().Handle()));
    EXPECT_TRUE(IsWindowVisible(frmMain->Handle()));
    app.ProcessMessages();
    EXPECT_FALSE(app.Terminated());
  }
}

TEST_F(WizardTest, CloseBoxAndProgressCancelAskTheSameQuestion) {
  dialogs.PressKey(VK_ESCAPE);  // Esc answers No
  SendMessageA(frmMain->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
  dialogs.Answer("&No");
  frmCopy->btnCancelClick();
  EXPECT_EQ(dialogs.messages,
            (std::vector<std::string>(2, "Are you sure you want to cancel Setup?")));
  EXPECT_TRUE(IsWindowVisible(frmMain->Handle()));
  app.ProcessMessages();
  EXPECT_FALSE(app.Terminated());
}

TEST_F(WizardTest, YesEndsTheProgram) {
  dialogs.Answer("&Yes");
  gui_test::Click(Wizard().btnCancel.Handle());
  EXPECT_TRUE(gui_test::PumpUntil(app, [&] { return app.Terminated(); }));
}

TEST_F(WizardTest, ExistingDestinationIsUsedWithoutQuestionThenTheBackupQuestion) {
  gui_test::TempTree tree;
  ToDestinationPage();
  Wizard().lblDestPath.SetDirName(tree.Path());
  dialogs.Answer("&No");
  Next();
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Do you want to backup replaced files ?"});
  EXPECT_FALSE(Wizard().BackupFiles);
  EXPECT_FALSE(DirectoryExists(tree.Path() + "\\Backup"));
  EXPECT_FALSE(IsWindowVisible(Wizard().Handle()));
  EXPECT_FALSE(IsWindowVisible(Wizard().pnlPath.Handle()));
  // Then the installation run takes over; this test program carries no
  // archive, so the run stops at its first look for one, the log just begun.
  EXPECT_EQ(exceptions, std::vector<std::string>{"Resource data not found"});
  EXPECT_EQ(Wizard().InstallDir, tree.Path() + "\\");
  EXPECT_TRUE(IsWindowVisible(frmCopy->Handle()));
}

TEST_F(WizardTest, BackupYesMakesTheBackupDirectory) {
  gui_test::TempTree tree;
  ToDestinationPage();
  Wizard().lblDestPath.SetDirName(tree.Path());
  dialogs.Answer("&Yes");
  Next();
  EXPECT_TRUE(Wizard().BackupFiles);
  EXPECT_TRUE(DirectoryExists(tree.Path() + "\\Backup"));
}

TEST_F(WizardTest, MissingDestinationAsksAndNoStaysOnThePage) {
  gui_test::TempTree tree;
  const std::string dest = tree.Path() + "\\Program Files\\Tarnlink";
  ToDestinationPage();
  Wizard().lblDestPath.SetDirName(dest);
  dialogs.Answer("&No");
  Next();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0],
            "The directory: \r\r" + dest + "\r\r does not exist.  Do you want to create it ? ");
  EXPECT_EQ(frmMain->Page, 2);
  EXPECT_EQ(VisiblePages(), Pages{"path"});
  EXPECT_TRUE(IsWindowVisible(Wizard().Handle()));
  EXPECT_FALSE(DirectoryExists(tree.Path() + "\\Program Files"));
  // Esc is No as well.
  dialogs.PressKey(VK_ESCAPE);
  Next();
  EXPECT_EQ(VisiblePages(), Pages{"path"});
  EXPECT_EQ(Wizard().lblDestPath.DirName(), dest);
}

TEST_F(WizardTest, MissingDestinationYesCreatesEveryLevel) {
  gui_test::TempTree tree;
  const std::string dest = tree.Path() + "\\One\\Two\\Three";
  ToDestinationPage();
  Wizard().lblDestPath.SetDirName(dest);
  dialogs.Answer("&Yes");
  dialogs.Answer("&No");
  Next();
  EXPECT_EQ(dialogs.messages.size(), 2u);
  EXPECT_TRUE(DirectoryExists(dest));
  EXPECT_FALSE(IsWindowVisible(Wizard().Handle()));
}

TEST_F(WizardTest, EmptyDestinationCannotBeCreated) {
  ToDestinationPage();
  Wizard().lblDestPath.SetDirName("");
  dialogs.Answer("&Yes");
  Next();
  EXPECT_EQ(exceptions, std::vector<std::string>{"Unable to create directory"});
  EXPECT_TRUE(IsWindowVisible(Wizard().Handle()));
  EXPECT_EQ(frmMain->Page, 2);
}

TEST_F(WizardTest, BrowseCancelLeavesTheDestinationAndOkReplacesIt) {
  ToDestinationPage();
  gui_test::TempTree tree;
  tree.Make("Apps");
  dialogs.Then([](TForm& f) { gui_test::Click(dynamic_cast<TfrmBrowse&>(f).btnCancel.Handle()); });
  gui_test::Click(Wizard().Button1.Handle());
  EXPECT_EQ(Wizard().lblDestPath.DirName(), "C:\\Program Files\\Tarnlink");

  Wizard().Browser.InitialDir = tree.Path() + "\\Apps";
  dialogs.Then([&](TForm& f) {
    auto& browse = dynamic_cast<TfrmBrowse&>(f);
    EXPECT_EQ(browse.lblText.Caption(), "Select Destination Directory");
    EXPECT_TRUE(browse.txtPath.ReadOnly());
    EXPECT_EQ(browse.txtPath.Text(), tree.Path() + "\\Apps\\Tarnlink");
    gui_test::Click(browse.btnOK.Handle());
  });
  gui_test::Click(Wizard().Button1.Handle());
  EXPECT_EQ(Wizard().lblDestPath.DirName(), tree.Path() + "\\Apps\\Tarnlink");
  EXPECT_EQ(frmMain->Page, 2);
}

TEST_F(WizardTest, FinishWithBothBoxesOffEndsAtOnceWithoutAQuestion) {
  Wizard().pnlStart.Hide();
  Wizard().pnlFinish.Show();
  frmMain->Page = 3;
  EXPECT_FALSE(Wizard().chkReadme.Checked());
  EXPECT_FALSE(Wizard().chkRunProgram.Checked());
  EXPECT_EQ(Wizard().chkRunProgram.Caption(), "Run Tarnlink now");
  EXPECT_EQ(Wizard().chkReadme.Caption(), "View the README file now");
  Next();
  EXPECT_TRUE(gui_test::PumpUntil(app, [&] { return app.Terminated(); }));
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(WizardTest, CancelOnTheFinishPageAsksAndStartsNothing) {
  Wizard().pnlStart.Hide();
  Wizard().pnlFinish.Show();
  frmMain->Page = 3;
  Wizard().chkRunProgram.SetChecked(true);
  dialogs.Answer("&No");
  gui_test::Click(Wizard().btnCancel.Handle());
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Are you sure you want to cancel Setup?"});
  EXPECT_EQ(frmMain->Page, 3);
  EXPECT_TRUE(Wizard().chkRunProgram.Checked());
  dialogs.Answer("&Yes");
  gui_test::Click(Wizard().btnCancel.Handle());
  EXPECT_TRUE(gui_test::PumpUntil(app, [&] { return app.Terminated(); }));
}

TEST_F(WizardTest, PageOutsideTheMachineDoesNothing) {
  frmMain->Page = 7;
  Next();
  EXPECT_EQ(frmMain->Page, 7);
  EXPECT_EQ(VisiblePages(), Pages{"start"});
}

}  // namespace
