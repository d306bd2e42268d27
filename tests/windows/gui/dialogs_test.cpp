// The message dialogs (their captions, buttons, default and Esc answers, through
// the real message loop), the default exception handler and exceptions raised
// inside window procedures.
#include "platform/dialogs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "base/exceptions.h"
#include "platform/std_ctrls.h"
#include "tests/windows/gui/gui_test_support.h"

namespace {

using gui_test::DialogScript;

// Stays an empty string when the call fails, because the buffer starts zeroed.
std::string ClassOf(HWND h) {
  char name[64] = {};
  GetClassNameA(h, name, sizeof name);
  return name;
}

// The low four bits of a button's style hold its type as a number, not as separate flags, so they
// are masked and compared whole. Reading the window itself checks what Windows draws.
bool IsDefault(const TButton& b) {
  return (GetWindowLongPtrA(b.Handle(), GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON;
}

TEST(ConfirmDlg, LooksAsEveryQuestionOfTheProgramDoes) {
  TApplication app;
  DialogScript dialogs(app);
  // The script must be queued before ConfirmDlg is called, since that call does not return until
  // the dialog has been answered.
  dialogs.Then([](TForm& form) {
    auto& m = dynamic_cast<TMessageForm&>(form);
    EXPECT_EQ(ClassOf(m.Handle()), "TMessageForm");
    EXPECT_EQ(m.Caption(), "Confirm");
    EXPECT_EQ(m.Message(), "Proceed?\r\rReally?");
    TButton* yes = m.FindButton("&Yes");
    TButton* no = m.FindButton("&No");
    ASSERT_TRUE(yes && no);
    EXPECT_EQ(ClassOf(yes->Handle()), "Button");
    EXPECT_LT(yes->Left(), no->Left());
    EXPECT_TRUE(IsDefault(*yes));
    EXPECT_FALSE(IsDefault(*no));
    EXPECT_TRUE(yes->Focused());
    EXPECT_TRUE(IsWindowVisible(m.Handle()));
    // No is not the default, so the mrNo below can only come from this click.
    gui_test::Click(no->Handle());
  });
  EXPECT_EQ(ConfirmDlg("Proceed?\r\rReally?"), mrNo);
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Proceed?\r\rReally?"});
}

struct AnswerCase {
  const char* name;
  // Queues the answer for one dialog; the test calls it again before the second one.
  std::function<void(DialogScript&)> answer;
  TModalResult confirm;  // what ConfirmDlg returns
  TModalResult error;    // what RetryErrorDlg returns
};

class DialogAnswers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(DialogAnswers, ReturnTheButtonChosen) {
  TApplication app;
  DialogScript dialogs(app);
  GetParam().answer(dialogs);
  EXPECT_EQ(ConfirmDlg("Question ?"), GetParam().confirm);
  GetParam().answer(dialogs);
  EXPECT_EQ(RetryErrorDlg("Unable to access a:\\"), GetParam().error);
}

// Esc and the close box differ for ConfirmDlg: Esc answers mrNo, while closing gives mrCancel
// although the question is answered with Yes or No. RetryErrorDlg gives mrCancel for both.
INSTANTIATE_TEST_SUITE_P(
    Answers, DialogAnswers,
    ::testing::Values(
        AnswerCase{"Enter", [](DialogScript& d) { d.PressKey(VK_RETURN); }, mrYes, mrRetry},
        AnswerCase{"Escape", [](DialogScript& d) { d.PressKey(VK_ESCAPE); }, mrNo, mrCancel},
        AnswerCase{"CloseBox",
                   [](DialogScript& d) {
                     // Posted, not sent, so the dialog's own message loop handles it after this
                     // step has returned.
                     d.Then([](TForm& f) { PostMessageA(f.Handle(), WM_CLOSE, 0, 0); });
                   },
                   mrCancel, mrCancel},
        AnswerCase{"FirstButton",
                   [](DialogScript& d) {
                     d.Then([](TForm& f) {
                       auto& m = dynamic_cast<TMessageForm&>(f);
                       // One script serves both dialogs: FindButton gives null for "&Yes" in the
                       // error dialog, and Cancel, the leftmost button there, is clicked instead.
                       gui_test::Click(
                           (m.FindButton("&Yes") ? m.FindButton("&Yes") : m.FindButton("Cancel"))
                               ->Handle());
                     });
                   },
                   mrYes, mrCancel}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RetryErrorDlg, OffersCancelThenRetryWithRetryTheDefault) {
  TApplication app;
  DialogScript dialogs(app);
  dialogs.Then([](TForm& form) {
    auto& m = dynamic_cast<TMessageForm&>(form);
    EXPECT_EQ(m.Caption(), "Error");
    TButton* cancel = m.FindButton("Cancel");
    TButton* retry = m.FindButton("&Retry");
    ASSERT_TRUE(cancel && retry);
    // Retry is the default although it stands second, unlike Yes in the confirm dialog.
    EXPECT_LT(cancel->Left(), retry->Left());
    EXPECT_TRUE(IsDefault(*retry));
    EXPECT_FALSE(IsDefault(*cancel));
    gui_test::Click(retry->Handle());
  });
  EXPECT_EQ(RetryErrorDlg("Unable to access a:\\"), mrRetry);
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Unable to access a:\\"});
}

// A form with one button whose click raises.
class ThrowingForm : public TForm {
 public:
  ThrowingForm() : TForm("TTestForm") {
    button.SetBounds(0, 0, 50, 20);
    // Raised while the button's click is being handled, so the exception starts inside a window
    // procedure.
    button.OnClick = [] { throw Exception("The operation failed"); };
  }
  // Members are built after the base class, so the form part of this object already exists when
  // the button receives it.
  TButton button{this};
};

TEST(ApplicationExceptions, ReachTheHandlerAndTheProgramGoesOn) {
  TApplication app;
  std::vector<std::string> seen;
  app.OnException = [&](const std::exception& e) { seen.push_back(e.what()); };
  ThrowingForm form;
  gui_test::Click(form.button.Handle());
  // The second click shows that the first exception did not stop the form from handling messages.
  gui_test::Click(form.button.Handle());
  EXPECT_EQ(seen, (std::vector<std::string>{"The operation failed", "The operation failed"}));
  EXPECT_TRUE(IsWindow(form.Handle()));
}

TEST(ApplicationExceptions, DefaultHandlerShowsTheMessageInAMessageBox) {
  TApplication app;
  // The message box carries this title, which is how the closer thread finds it. OnException stays
  // unset so that the default handler runs.
  app.Title = "GuiTestTitle";
  ThrowingForm form;
  // The message box runs its own loop: a second thread reads and closes it.
  std::atomic<bool> stop{false};
  // Written by the closer thread and read only after join, so it needs no lock.
  std::string text;
  std::thread closer([&] {
    // Polls for about five seconds at most, 500 rounds of 10 ms, and ends sooner once stop is set.
    for (int i = 0; i < 500 && !stop; ++i) {
      // "#32770" is the window class Windows uses for its dialog boxes, message boxes included.
      if (HWND box = FindWindowA("#32770", "GuiTestTitle")) {
        char buf[256] = {};
        GetDlgItemTextA(box, 0xFFFF, buf, sizeof buf);  // the message box's text
        text = buf;
        // The text is copied first because the box is gone once it handles this OK.
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
  gui_test::Click(form.button.Handle());
  // Ends the polling early if no box appeared; the text then stays empty and the check below
  // fails.
  stop = true;
  closer.join();
  EXPECT_EQ(text, "The operation failed");
}

}  // namespace
