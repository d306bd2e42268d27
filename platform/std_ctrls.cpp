/*
 * Wraps the system's STATIC, BUTTON and EDIT windows as control classes on top of TWinControl.
 * Each constructor creates the window with its styles, and the setters mostly send it messages, so
 * check marks and the read-only state live in the window and not in fields. Notify turns a
 * notification code into a handler call and returns whether the code was one it takes. TLabel does
 * more itself: it measures its text to set its size and paints both background and text.
 */
#include "platform/std_ctrls.h"

#include "platform/gdi.h"
#include "platform/wide_text.h"

// ---- TLabel ----

TLabel::TLabel(TWinControl* parent) : TWinControl(parent) {
  CreateHandle("STATIC", SS_LEFT, 0);
}

void TLabel::SetCaption(const std::string& caption) {
  SetText(caption);
  AdjustSize();
  Invalidate();
}

void TLabel::SetAutoSize(bool auto_size) {
  auto_size_ = auto_size;
  AdjustSize();
}

void TLabel::SetWordWrap(bool word_wrap) {
  word_wrap_ = word_wrap;
  AdjustSize();
  Invalidate();
}

void TLabel::SetTransparent(bool transparent) {
  transparent_ = transparent;
  // Painted after (over) the siblings created before it.
  if (transparent_)
    SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  Invalidate();
}

void TLabel::SetShowAccelChar(bool show) {
  show_accel_char_ = show;
  // The dialog manager reads the style too: without the prefix, an "&" in
  // the text is no mnemonic.
  const LONG_PTR style = GetWindowLongPtrA(Handle(), GWL_STYLE);
  SetWindowLongPtrA(Handle(), GWL_STYLE, show ? style & ~SS_NOPREFIX : style | SS_NOPREFIX);
  AdjustSize();
  Invalidate();
}

void TLabel::FontChanged() {
  // The base class takes in the new font before the text is measured with it.
  TWinControl::FontChanged();
  AdjustSize();
}

UINT TLabel::DrawFlags() const {
  // Used for measuring and for painting alike; if the two differed, text could wrap or end outside
  // the size computed for it.
  return DT_LEFT | DT_EXPANDTABS | (word_wrap_ ? DT_WORDBREAK : 0) |
         (show_accel_char_ ? 0 : DT_NOPREFIX);
}

void TLabel::AdjustSize() {
  // A label of a given size that wraps still grows to show every line.
  if ((!auto_size_ && !word_wrap_) || !Handle()) return;
  TWindowDC screen(nullptr);
  TSavedDC saved(screen.dc());
  SelectObject(screen.dc(), FontHandle(Font()));
  const std::string shown = DisplayText(screen.dc());
  const std::string text = shown.empty() ? std::string(1, ' ') : shown;  // empty: one line high
  // With DT_CALCRECT and word wrap the width given is kept and the height computed; without wrap
  // the width is computed too. A wrapping label 200 wide whose text needs 39 pixels gets height 39
  // with auto size. Without auto size it grows from 20 to 39 but stays at 60 if it was 60.
  RECT r{0, 0, word_wrap_ ? Width() : 0, 0};
  DrawTextIn(screen.dc(), text, r, DrawFlags() | DT_CALCRECT);
  if (auto_size_)
    SetBounds(Left(), Top(), word_wrap_ ? Width() : r.right, r.bottom);
  else if (r.bottom > Height())
    SetBounds(Left(), Top(), Width(), r.bottom);
}

void TLabel::PaintContent(HDC dc) {
  TSavedDC saved(dc);
  SelectObject(dc, FontHandle(Font()));
  // Keeps the background drawn by PaintWindow visible between the letters.
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ColorToRGB(Font().color));
  RECT r{0, 0, Width(), Height()};
  const std::string text = DisplayText(dc);
  DrawTextIn(dc, text, r, DrawFlags());
}

void TLabel::PaintWindow(HDC dc, const RECT& client) {
  if (transparent_ && Parent())
    Parent()->PaintBackground(dc, BoundsRect(), this);
  else
    TWinControl::PaintWindow(dc, client);
  PaintContent(dc);
}

// ---- TButton ----

TButton::TButton(TWinControl* parent) : TWinControl(parent) {
  CreateHandle("BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0);
}

void TButton::SetDefault(bool is_default) {
  // This changes only the button's look, with TRUE asking for a redraw; the request below is what
  // concerns its role as default button.
  SendMessageA(Handle(), BM_SETSTYLE, is_default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
  RequestDefaultButton(is_default ? this : nullptr);
}

void TButton::SetCancel(bool is_cancel) {
  RequestCancelButton(is_cancel ? this : nullptr);
}

void TButton::Click() {
  // The handler runs first and modal_result_ is read afterwards, so a result set by the handler
  // counts. The button must therefore outlive its own handler.
  if (OnClick) OnClick();
  if (modal_result_ != mrNone) RequestModalResult(modal_result_);
}

bool TButton::Notify(WORD code) {
  if (code != BN_CLICKED) return false;
  // A disabled button is not pressed, also not by a BM_CLICK sent to it.
  if (Enabled()) Click();
  return true;
}

// ---- TEdit ----

TEdit::TEdit(TWinControl* parent) : TWinControl(parent) {
  CreateHandle("EDIT", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE);
}

void TEdit::SetPasswordChar(char c) {
  // Going through unsigned char keeps characters from 0x80 up from being sign-extended into a huge
  // WPARAM. A zero character shows the text as typed.
  SendMessageA(Handle(), EM_SETPASSWORDCHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)), 0);
  Invalidate();
}

bool TEdit::ReadOnly() const {
  // EM_SETREADONLY sets or clears this style bit, so the answer follows SetReadOnly without a
  // field of its own.
  return (GetWindowLongPtrA(Handle(), GWL_STYLE) & ES_READONLY) != 0;
}

void TEdit::SetReadOnly(bool read_only) {
  SendMessageA(Handle(), EM_SETREADONLY, read_only, 0);
}

bool TEdit::Notify(WORD code) {
  if (code != EN_CHANGE) return false;
  // A single-line edit sends EN_CHANGE also when the program sets its text, so a handler that
  // changes this edit's text is entered again.
  if (OnChange) OnChange();
  return true;
}

// ---- TCheckBox ----

TCheckBox::TCheckBox(TWinControl* parent) : TWinControl(parent) {
  // The automatic style lets the system switch the check mark on a click, so no Notify is needed
  // for it.
  CreateHandle("BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 0);
}

bool TCheckBox::Checked() const {
  return SendMessageA(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TCheckBox::SetChecked(bool checked) {
  SendMessageA(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

// ---- TMemo ----

TMemo::TMemo(TWinControl* parent) : TWinControl(parent) {
  CreateHandle("EDIT", ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE);
}

void TMemo::SetReadOnly(bool read_only) {
  SendMessageA(Handle(), EM_SETREADONLY, read_only, 0);
}

void TMemo::SetWideText(const std::wstring& text) {
  // The edit breaks lines only at CR LF.
  std::wstring lines;
  // Only a guess at the room for added CRs, one per 32 characters; the string still grows if there
  // are more.
  lines.reserve(text.size() + text.size() / 32);
  for (size_t i = 0; i < text.size(); ++i) {
    // Looks back in the source text so that existing pairs are not doubled: "a\nb" gains a CR,
    // "a\r\nb" stays as it is.
    if (text[i] == L'\n' && (i == 0 || text[i - 1] != L'\r')) lines += L'\r';
    lines += text[i];
  }
  // The edit's limit would cut a long text short.
  SendMessageW(Handle(), EM_SETLIMITTEXT, 0, 0);
  SetWindowTextW(Handle(), lines.c_str());
}

// ---- TRadioButton ----

TRadioButton::TRadioButton(TWinControl* parent, bool starts_group) : TWinControl(parent) {
  // The system clears the other automatic radio buttons of the same group on a click. WS_GROUP
  // marks where a group begins, so only its first button should set starts_group.
  CreateHandle("BUTTON", BS_AUTORADIOBUTTON | WS_TABSTOP | (starts_group ? WS_GROUP : 0), 0);
}

bool TRadioButton::Checked() const {
  return SendMessageA(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TRadioButton::SetChecked(bool checked) {
  SendMessageA(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  // BM_SETCHECK sends no BN_CLICKED, so the handler is called here. It runs for unchecking as
  // well, and handlers should ask Checked().
  if (OnClick) OnClick();
}

bool TRadioButton::Notify(WORD code) {
  if (code != BN_CLICKED) return false;
  if (OnClick) OnClick();
  return true;
}

// ---- TGroupBox ----

TGroupBox::TGroupBox(TWinControl* parent) : TWinControl(parent) {
  // WS_EX_CONTROLPARENT lets the Tab key reach the controls inside the box, and WS_CLIPCHILDREN
  // keeps the box from painting over them.
  CreateHandle("BUTTON", BS_GROUPBOX | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT);
}

LRESULT TGroupBox::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  // The system's group box is see-through for the mouse; ours holds controls.
  if (msg == WM_NCHITTEST) return HTCLIENT;
  return TWinControl::WndProc(msg, wp, lp);
}
