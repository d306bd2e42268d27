// The standard controls as thin wrappers over the system's own window classes
// (STATIC, BUTTON, EDIT), so that their windows are what any tool expects:
// labels, push buttons, edit boxes, check boxes and group boxes.
#pragma once

#include <string>

#include "platform/controls.h"

// A text label. The window is a STATIC (its window text is the caption) that
// paints itself: word wrap, the & accelerator prefix, the font's colour, and a
// transparent background showing whatever the parent paints beneath it.
class TLabel : public TWinControl {
 public:
  explicit TLabel(TWinControl* parent);

  std::string Caption() const { return Text(); }
  void SetCaption(const std::string& caption);
  // On (the default): the label takes the size of its text; with word wrap
  // only its height follows the text. Off with word wrap: the label keeps the
  // size it was given unless its text needs more lines, for which it grows.
  void SetAutoSize(bool auto_size);
  void SetWordWrap(bool word_wrap);
  void SetTransparent(bool transparent);
  // On (the default): an "&" underlines the next letter, the label's
  // mnemonic, which moves the focus to the control after the label.
  void SetShowAccelChar(bool show);

 protected:
  // The STATIC window paints itself on our one paint path: the parent's
  // surface beneath it when transparent, then its text.
  bool PaintsItself() const override { return true; }
  void PaintWindow(HDC dc, const RECT& client) override;
  bool IsTransparent() const override { return transparent_; }
  void PaintContent(HDC dc) override;
  void FontChanged() override;
  // The text drawn; the caption unless a derived label shows it otherwise.
  virtual std::string DisplayText(HDC dc) const { return Caption(); }
  UINT DrawFlags() const;
  void AdjustSize();

 private:
  bool auto_size_ = true;
  bool word_wrap_ = false;
  bool transparent_ = false;
  bool show_accel_char_ = true;
};

class TButton : public TWinControl {
 public:
  explicit TButton(TWinControl* parent);

  std::string Caption() const { return Text(); }
  void SetCaption(const std::string& caption) { SetText(caption); }
  // The default button is pressed by Enter; the cancel button by Esc.
  void SetDefault(bool is_default);
  void SetCancel(bool is_cancel);
  // Pressing a button with a modal result ends its modal form with it.
  TModalResult ModalResult() const { return modal_result_; }
  void SetModalResult(TModalResult result) { modal_result_ = result; }

  TNotifyEvent OnClick;
  // What a press does: the click event, then the modal result.
  void Click();

 protected:
  bool Notify(WORD code) override;

 private:
  TModalResult modal_result_ = mrNone;
};

class TEdit : public TWinControl {
 public:
  explicit TEdit(TWinControl* parent);

  void SetPasswordChar(char c);
  bool ReadOnly() const;
  void SetReadOnly(bool read_only);

  // Every change of the text, by the user or by SetText.
  TNotifyEvent OnChange;

 protected:
  bool Notify(WORD code) override;
};

class TCheckBox : public TWinControl {
 public:
  explicit TCheckBox(TWinControl* parent);

  std::string Caption() const { return Text(); }
  void SetCaption(const std::string& caption) { SetText(caption); }
  bool Checked() const;
  void SetChecked(bool checked);
};

// A multi-line edit with a vertical scroll bar, for a text to be read: its
// text is set as UTF-16, so that any text shows whatever the code page.
class TMemo : public TWinControl {
 public:
  explicit TMemo(TWinControl* parent);

  void SetReadOnly(bool read_only);
  // Lines may end in LF or CR LF; the edit shows them as lines either way.
  void SetWideText(const std::wstring& text);
};

// One of a group of choices: the first of a group is made with
// starts_group, and choosing one clears the others of its group.
class TRadioButton : public TWinControl {
 public:
  TRadioButton(TWinControl* parent, bool starts_group);

  std::string Caption() const { return Text(); }
  void SetCaption(const std::string& caption) { SetText(caption); }
  bool Checked() const;
  void SetChecked(bool checked);

  // The button chosen, by the user (a click, the keyboard) or by SetChecked.
  TNotifyEvent OnClick;

 protected:
  bool Notify(WORD code) override;
};

// A frame with a caption that holds other controls.
class TGroupBox : public TWinControl {
 public:
  explicit TGroupBox(TWinControl* parent);

  std::string Caption() const { return Text(); }
  void SetCaption(const std::string& caption) { SetText(caption); }

 protected:
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
};
