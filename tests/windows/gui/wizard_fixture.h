// The setup program's windows in-process: the main window and the progress
// window created as the entry creates them, the main window shown, and the
// message loop run until the start message has created the wizard.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/application.h"
#include "setup/copy_form.h"
#include "setup/main_form.h"
#include "setup/setup_form.h"
#include "tests/windows/gui/gui_test_support.h"
#include "tests/windows/support/registry_sandbox.h"

class WizardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.OnException = [this](const std::exception& e) { exceptions.push_back(e.what()); };
    app.CreateForm<TfrmMain>();
    app.CreateForm<TfrmCopy>();
    frmMain->Show();
    ASSERT_TRUE(gui_test::PumpUntil(app, [] { return frmSetup != nullptr; }));
  }
  // A quit message a test asked for but did not take must not end the next
  // test's dialogs.
  void TearDown() override {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    ExitStatus = kExitInstalled;
  }

  TfrmSetup& Wizard() { return *frmSetup; }
  void Next() { gui_test::Click(Wizard().btnNext.Handle()); }
  // The page panels in view.
  std::vector<std::string> VisiblePages() {
    std::vector<std::string> v;
    if (IsWindowVisible(Wizard().pnlStart.Handle())) v.push_back("start");
    if (IsWindowVisible(Wizard().pnlCustom.Handle())) v.push_back("custom");
    if (IsWindowVisible(Wizard().pnlPath.Handle())) v.push_back("path");
    if (IsWindowVisible(Wizard().pnlFinish.Handle())) v.push_back("finish");
    return v;
  }
  // Walks from the welcome page to the destination page.
  void ToDestinationPage() {
    Next();
    if (frmMain->SetupControl.Custom) {
      Wizard().txtUser.SetText("user");
      Wizard().txtPass.SetText("secret");
      Next();
    }
    ASSERT_EQ(frmMain->Page, 2);
  }

  // The machine's keys of the test's own: the wizard reads the uninstall
  // entry of an earlier installation, which other tests make at the same time.
  RegistryRootSandbox machine_{HKEY_LOCAL_MACHINE};
  TApplication app;
  gui_test::DialogScript dialogs{app};
  std::vector<std::string> exceptions;
};
