// The credentials page, which only the build with Custom set shows.
#include "tests/windows/gui/wizard_fixture.h"

namespace {

// Each field is emptied in turn while the other holds text, so a wizard that looked at just one of
// them would fail here.
TEST_F(WizardTest, CredentialsPageEnablesNextOnlyWhileBothHoldText) {
  // Without Custom the first Next goes straight to page 2, and the checks below would have no page
  // to look at.
  ASSERT_TRUE(frmMain->SetupControl.Custom);
  Next();
  TfrmSetup& w = Wizard();
  ASSERT_EQ(frmMain->Page, 1);
  EXPECT_EQ(w.Label10.Caption(), "Enter your username and password for the Corvane FTP server");
  EXPECT_FALSE(w.btnNext.Enabled());
  w.txtUser.SetText("anna");
  EXPECT_FALSE(w.btnNext.Enabled());
  w.txtPass.SetText("p");
  EXPECT_TRUE(w.btnNext.Enabled());
  w.txtUser.SetText("");
  EXPECT_FALSE(w.btnNext.Enabled());
  w.txtUser.SetText("anna");
  EXPECT_TRUE(w.btnNext.Enabled());
  // A disabled Next cannot be pressed.
  w.txtPass.SetText("");
  Next();
  EXPECT_EQ(frmMain->Page, 1);
  w.txtPass.SetText("pw");
  // The password is shown as stars.
  EXPECT_EQ(SendMessageA(w.txtPass.Handle(), EM_GETPASSWORDCHAR, 0, 0), '*');
  Next();
  EXPECT_EQ(frmMain->Page, 2);
  EXPECT_TRUE(IsWindowVisible(w.pnlPath.Handle()));
  EXPECT_FALSE(IsWindowVisible(w.pnlCustom.Handle()));
  // Leaving the page hides its panel, but the two fields must keep what was typed.
  EXPECT_EQ(w.txtUser.Text(), "anna");
  EXPECT_EQ(w.txtPass.Text(), "pw");
}

TEST_F(WizardTest, CancelOnTheCredentialsPageKeepsTheInputs) {
  Next();
  Wizard().txtUser.SetText("anna");
  Wizard().txtPass.SetText("pw");
  // The question is asked and answered inside the click below, so the answer has to be queued
  // first.
  dialogs.Answer("&No");
  gui_test::Click(Wizard().btnCancel.Handle());
  EXPECT_EQ(frmMain->Page, 1);
  EXPECT_TRUE(IsWindowVisible(Wizard().pnlCustom.Handle()));
  EXPECT_EQ(Wizard().txtUser.Text(), "anna");
  EXPECT_EQ(Wizard().txtPass.Text(), "pw");
  EXPECT_TRUE(Wizard().btnNext.Enabled());
}

}  // namespace
