// The main window and the wizard with the product values of the build under
// test: start-up, every page step, every way of cancelling with the close
// question, the destination's directory question and creation, the backup
// question and the browse dialog.
#include <filesystem>
#include <fstream>
#include <functional>

#include "controls/browse_form.h"
#include "platform/files.h"
#include "tests/windows/gui/wizard_fixture.h"

namespace {

using Pages = std::vector<std::string>;

// The buffer starts zeroed, so a failed call gives an empty string, which no expected class name
// matches. Names longer than 63 characters would be cut.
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
  // The two labels hold the same text, the bottom one shifted 4 pixels right and 4 down from the
  // top one.
  EXPECT_EQ(frmMain->lblBottom.Left() - frmMain->lblTop.Left(), 4);
  EXPECT_EQ(frmMain->lblBottom.Top() - frmMain->lblTop.Top(), 4);
  const LONG_PTR main_style = GetWindowLongPtrA(frmMain->Handle(), GWL_STYLE);
  EXPECT_TRUE(main_style & WS_SYSMENU);
  // The mask joins three style bits, and the check fails if even one of them is set.
  EXPECT_FALSE(main_style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
  EXPECT_EQ(frmMain->Page, 0);
  EXPECT_EQ(WinDir.back(), '\\');
  char windows[MAX_PATH];
  GetWindowsDirectoryA(windows, MAX_PATH);
  // GetWindowsDirectoryA gives a path such as C:\windows without a final backslash, while WinDir
  // carries one so that a file name can be appended directly.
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
  // VisiblePages asks the windows themselves, so this also proves that the other three panels are
  // hidden.
  EXPECT_EQ(VisiblePages(), Pages{"start"});
  EXPECT_EQ(w.lblWelcome.Caption(),
            "Welcome to the Tarnlink Setup program.  "
            "This program will install Tarnlink on your computer.");
  EXPECT_EQ(w.lblFinish.Caption(),
            "Tarnlink has been successfully installed on your computer.  "
            "You can run it by double-clicking on its icon.");
  EXPECT_EQ(w.lblDestPath.DirName(), "C:\\Program Files\\Tarnlink");
  EXPECT_EQ(w.Browser.TargetFolder, "Tarnlink");
  EXPECT_EQ(w.btnNext.Caption(), "&Next >>");
  EXPECT_TRUE(w.btnNext.Enabled());
  // The pages share the area right of the gradient panel, above the buttons.
  EXPECT_EQ(w.pnlStart.Left(), 137);
  // The page starts at 137 and is 334 wide, which ends it at 471, the client width checked above.
  // Its height of 287 leaves 43 of the 330 pixels.
  EXPECT_EQ(w.pnlStart.Width(), 334);
  EXPECT_EQ(w.pnlStart.Height(), 287);
  // The fixture's OnException handler collects errors instead of letting them end the program, so
  // an error during start-up would show up in this list.
  EXPECT_TRUE(exceptions.empty());
}

// One test serves both builds: the page number jumps from 0 to 2 when Custom is not set, so page 2
// is the destination page in either build.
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
  // The key is posted, not sent, so nothing happens until the message loop runs. The wait accepts
  // any page but 0 because the next page is 1 or 2 depending on the build.
  gui_test::PostKey(VK_RETURN, Wizard().pnlStart.Handle());
  ASSERT_TRUE(gui_test::PumpUntil(app, [] { return frmMain->Page != 0; }));
}

TEST_F(WizardTest, CancelAsksTheCloseQuestionAndNoKeepsThePage) {
  // Both rounds use the same wizard: after No on page 0, the walk to page 2 also shows that the
  // refused cancel left Next working.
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
    // A wrongly requested end could still be waiting in the queue, so the messages are processed
    // before Terminated is looked at.
    app.ProcessMessages();
    EXPECT_FALSE(app.Terminated());
  }
}

TEST_F(WizardTest, CloseBoxAndProgressCancelAskTheSameQuestion) {
  dialogs.PressKey(VK_ESCAPE);  // Esc answers No
  // SendMessage returns after the close request has been handled, question included, so the Esc
  // key is scripted before it.
  SendMessageA(frmMain->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
  dialogs.Answer("&No");
  frmCopy->btnCancelClick();
  // The parentheses build a list of two equal strings: one question from the close box and one
  // from the progress window's button, with no further box in between.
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

// Answers the backup question, and has the close question asked at the run's
// first message point: during_run looks at the run's state then, and Yes
// stops the run, which puts back what it changed.
namespace fs = std::filesystem;

// Queues two dialog handlers, used up in order, so a test that expects an earlier question must
// queue that answer before calling this. The close request is posted and not sent: it waits in the
// queue until the run processes messages, and then brings up the close question for the second
// handler. Both arguments are copied into the handlers, which run after this function has
// returned.
void AnswerBackupThenCancelTheRun(gui_test::DialogScript& dialogs, const std::string& backup_answer,
                                  std::function<void()> during_run) {
  dialogs.Then([backup_answer](TForm& form) {
    // The cast to a reference throws if another kind of form comes up, so a dialog out of order
    // does not pass unnoticed.
    gui_test::Click(dynamic_cast<TMessageForm&>(form).FindButton(backup_answer)->Handle());
    PostMessageA(frmMain->Handle(), WM_CLOSE, 0, 0);
  });
  dialogs.Then([during_run](TForm& form) {
    during_run();
    gui_test::Click(dynamic_cast<TMessageForm&>(form).FindButton("&Yes")->Handle());
  });
}

TEST_F(WizardTest, ExistingDestinationIsUsedWithoutQuestionThenTheBackupQuestion) {
  gui_test::TempTree tree;
  ToDestinationPage();
  Wizard().lblDestPath.SetDirName(tree.Path());
  bool run_began = false;
  AnswerBackupThenCancelTheRun(dialogs, "&No", [&] {
    // This state has to be sampled while the run is going on: when Next returns, the run has been
    // cancelled and the progress window is hidden again.
    run_began = IsWindowVisible(frmCopy->Handle()) && !IsWindowVisible(Wizard().Handle()) &&
                !IsWindowVisible(Wizard().pnlPath.Handle());
  });
  Next();
  EXPECT_EQ(dialogs.messages, (std::vector<std::string>{"Do you want to backup replaced files ?",
                                                        "Are you sure you want to cancel Setup?"}));
  EXPECT_FALSE(Wizard().BackupFiles);
  EXPECT_TRUE(run_began);
  // InstallDir gets a final backslash that the destination shown on the page does not have.
  EXPECT_EQ(Wizard().InstallDir, tree.Path() + "\\");
  // Cancelled: nothing is left in the destination, the program ends.
  EXPECT_TRUE(exceptions.empty());
  // The directory existed before the run, so it must stay, but empty. Directories the wizard makes
  // itself are removed, as a later test checks.
  EXPECT_TRUE(fs::is_empty(tree.Path()));
  EXPECT_FALSE(IsWindowVisible(frmCopy->Handle()));
  EXPECT_TRUE(app.Terminated());
  EXPECT_EQ(ExitStatus, kExitCancelled);
}

TEST_F(WizardTest, BackupYesMakesTheBackupDirectory) {
  gui_test::TempTree tree;
  ToDestinationPage();
  Wizard().lblDestPath.SetDirName(tree.Path());
  bool made = false;
  // The handler looks for the directory during the run, because the cancel that follows takes it
  // away again.
  AnswerBackupThenCancelTheRun(dialogs, "&Yes",
                               [&] { made = DirectoryExists(tree.Path() + "\\Backup"); });
  Next();
  EXPECT_TRUE(Wizard().BackupFiles);
  EXPECT_TRUE(made);
  EXPECT_FALSE(DirectoryExists(tree.Path() + "\\Backup"));  // the run was cancelled
}

TEST_F(WizardTest, MissingDestinationAsksAndNoStaysOnThePage) {
  gui_test::TempTree tree;
  // Two levels are missing here, so the check after No can look at the upper one and prove that
  // not even part of the path was made.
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
  // Refusing twice must leave the typed destination as it was, so that the user can correct it.
  EXPECT_EQ(Wizard().lblDestPath.DirName(), dest);
}

TEST_F(WizardTest, MissingDestinationYesCreatesEveryLevel) {
  gui_test::TempTree tree;
  const std::string dest = tree.Path() + "\\One\\Two\\Three";
  ToDestinationPage();
  Wizard().lblDestPath.SetDirName(dest);
  // Queued ahead of the helper's two handlers because the create question comes first. With the
  // backup and the close question that makes the three messages counted below.
  dialogs.Answer("&Yes");
  bool made = false;
  AnswerBackupThenCancelTheRun(dialogs, "&No", [&] { made = DirectoryExists(dest); });
  Next();
  EXPECT_EQ(dialogs.messages.size(), 3u);
  EXPECT_TRUE(made);
  // The run was cancelled: the directories the wizard made went with it.
  EXPECT_FALSE(DirectoryExists(tree.Path() + "\\One"));
}

// A directory that cannot be made is reported at once, with the system's
// reason, and the wizard stays on its page; so is a destination that is a
// file or too long, before any question.
TEST_F(WizardTest, ADestinationThatCannotBeUsedIsReportedOnThePage) {
  gui_test::TempTree tree;
  ToDestinationPage();
  const std::string file = tree.Path() + "\\a file";
  std::ofstream(file) << "x";
  // The destination lies below a plain file, so creating it must fail. The message names the file
  // that blocks the path, not the full destination.
  const std::string blocked = file + "\\Tarnlink";
  Wizard().lblDestPath.SetDirName(blocked);
  dialogs.Answer("&Yes");
  dialogs.Answer("OK");
  Next();
  ASSERT_EQ(dialogs.messages.size(), 2u) << dialogs.messages[0];
  EXPECT_EQ(dialogs.captions[1], "Error");
  EXPECT_EQ(dialogs.messages[1],
            "Setup cannot create the directory " + file + ": a file of that name is in the way.");
  EXPECT_EQ(VisiblePages(), Pages{"path"});
  EXPECT_TRUE(IsWindowVisible(Wizard().Handle()));

  Wizard().lblDestPath.SetDirName(file);
  // One answer is enough here: a destination that is itself a file is refused before the create
  // question, whereas the blocked path above needed a Yes first.
  dialogs.Answer("OK");
  Next();
  EXPECT_EQ(dialogs.messages.back(),
            file + " is a file, not a directory. Choose another destination.");
  // The filler brings the path to 251 characters whatever the length of the temporary directory:
  // with 40, it is 40 + 1 + 210. That is below 259 and still refused, so the limit is not applied
  // to the bare directory name alone. The subtraction is unsigned and needs a temporary path of at
  // most 250 characters.
  const std::string too_long = tree.Path() + "\\" + std::string(250 - tree.Path().size(), 'x');
  Wizard().lblDestPath.SetDirName(too_long);
  dialogs.Answer("OK");
  Next();
  EXPECT_NE(dialogs.messages.back().find("Windows allows at most 259"), std::string::npos)
      << dialogs.messages.back();
  EXPECT_FALSE(DirectoryExists(too_long));
  EXPECT_EQ(frmMain->Page, 2);
}

TEST_F(WizardTest, EmptyDestinationCannotBeCreated) {
  ToDestinationPage();
  Wizard().lblDestPath.SetDirName("");
  dialogs.Answer("&Yes");
  Next();
  // The failure is an exception, not a message box. It reaches the application's handler, which
  // the fixture has set to record it, and the wizard stays usable.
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

  // The browser adds its TargetFolder to the directory picked, so starting in Apps gives
  // Apps\Tarnlink, although the test made only Apps.
  Wizard().Browser.InitialDir = tree.Path() + "\\Apps";
  dialogs.Then([&](TForm& f) {
    auto& browse = dynamic_cast<TfrmBrowse&>(f);
    EXPECT_EQ(browse.lblText.Caption(), "Select Destination Directory");
    EXPECT_TRUE(browse.txtPath.ReadOnly());
    EXPECT_EQ(browse.txtPath.Text(), tree.Path() + "\\Apps\\Tarnlink");
    gui_test::Click(browse.btnOK.Handle());
  });
  gui_test::Click(Wizard().Button1.Handle());
  // OK hands the path in the dialog's text field over to the page, and browsing does not move the
  // wizard to another page.
  EXPECT_EQ(Wizard().lblDestPath.DirName(), tree.Path() + "\\Apps\\Tarnlink");
  EXPECT_EQ(frmMain->Page, 2);
}

TEST_F(WizardTest, FinishWithBothBoxesOffEndsAtOnceWithoutAQuestion) {
  // The finish page is set up by hand to avoid a real installation. The panels and Page are
  // separate state, and Next goes by Page, so both must be changed together.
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
  // The box is ticked so that a cancel which wrongly acted on it would have something to start.
  Wizard().chkRunProgram.SetChecked(true);
  dialogs.Answer("&No");
  gui_test::Click(Wizard().btnCancel.Handle());
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Are you sure you want to cancel Setup?"});
  EXPECT_EQ(frmMain->Page, 3);
  EXPECT_TRUE(Wizard().chkRunProgram.Checked());
  // The second cancel shows that the earlier No did not use up the question: it is asked again,
  // and Yes ends the program.
  dialogs.Answer("&Yes");
  gui_test::Click(Wizard().btnCancel.Handle());
  EXPECT_TRUE(gui_test::PumpUntil(app, [&] { return app.Terminated(); }));
}

TEST_F(WizardTest, PageOutsideTheMachineDoesNothing) {
  // The wizard's pages run from 0 to 3. With any other value Next must neither change the number
  // nor switch panels.
  frmMain->Page = 7;
  Next();
  EXPECT_EQ(frmMain->Page, 7);
  EXPECT_EQ(VisiblePages(), Pages{"start"});
}

}  // namespace
