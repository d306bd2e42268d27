// The program's message dialogs: our own modal forms, so that a question can
// have Yes as its default button and still be answered No by Esc, which the
// system's message box cannot do.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/forms.h"
#include "platform/std_ctrls.h"

enum class TMsgDlgType { mtError, mtConfirmation, mtWarning, mtInformation };
enum class TMsgDlgBtn { mbYes, mbNo, mbCancel, mbRetry, mbOK, mbIgnore };
// How the text is set: prose in the dialog face, wrapped at a readable
// width; or columns, laid out with blanks in the text, in a fixed-pitch face
// so that they line up, and wrapped only where a line is wider still.
enum class TMsgDlgText { kProse, kColumns };

// Window class "TMessageForm"; the caption names the type ("Confirm",
// "Error", "Warning", "Information"); the system's icon of the type, the text, and the
// buttons in the order given, centred below, each wide enough for its
// caption. mbIgnore's caption is the caller's (mrIgnore when chosen).
class TMessageForm : public TForm {
 public:
  TMessageForm(const std::string& text, TMsgDlgType type, const std::vector<TMsgDlgBtn>& buttons,
               TMsgDlgBtn default_button, TMsgDlgBtn cancel_button,
               TMsgDlgText layout = TMsgDlgText::kProse, const std::string& ignore_caption = {});

  std::string Message() const { return message_.Caption(); }
  // The button with that caption, or null.
  TButton* FindButton(const std::string& caption) const;

 private:
  class TIconImage : public TWinControl {
   public:
    TIconImage(TWinControl* parent, LPCSTR icon);
  };
  TIconImage icon_;
  TLabel message_;
  std::vector<std::unique_ptr<TButton>> buttons_;
};

// Shows the dialog modally and returns the button chosen (mrCancel for the
// close box).
TModalResult MessageDlg(const std::string& text, TMsgDlgType type,
                        const std::vector<TMsgDlgBtn>& buttons, TMsgDlgBtn default_button,
                        TMsgDlgBtn cancel_button, TMsgDlgText layout = TMsgDlgText::kProse);

// "Confirm", question icon, "&Yes" (the default) and "&No" (also Esc).
TModalResult ConfirmDlg(const std::string& question);
// "Error", error icon, "Cancel" (also Esc) then "&Retry" (the default).
TModalResult RetryErrorDlg(const std::string& text);
// The same with a third choice between them, of the given caption
// (mrIgnore when chosen).
TModalResult RetryErrorDlg(const std::string& text, const std::string& third_caption);
// The type's caption and icon, the text, and "OK" (also Enter and Esc).
void ShowMessageDlg(const std::string& text, TMsgDlgType type,
                    TMsgDlgText layout = TMsgDlgText::kProse);
