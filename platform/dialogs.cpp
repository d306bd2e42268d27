#include "platform/dialogs.h"

#include <algorithm>

#include "platform/gdi.h"
#include "platform/wide_text.h"

namespace {
// Lengths at 96 DPI.
constexpr int kMargin96 = 12, kIconSize96 = 32, kGap96 = 12;
constexpr int kButtonWidth96 = 75, kButtonHeight96 = 25, kButtonSpacing96 = 8;
constexpr int kMaxTextWidth96 = 400;
// Room for a last glyph that reaches past its advance width.
constexpr int kGlyphOverhang96 = 4;

const char* CaptionOf(TMsgDlgType type) {
  switch (type) {
    case TMsgDlgType::mtError:
      return "Error";
    case TMsgDlgType::mtWarning:
      return "Warning";
    case TMsgDlgType::mtInformation:
      return "Information";
    case TMsgDlgType::mtConfirmation:
      break;
  }
  return "Confirm";
}

LPCSTR IconOf(TMsgDlgType type) {
  switch (type) {
    case TMsgDlgType::mtError:
      return IDI_ERROR;
    case TMsgDlgType::mtWarning:
      return IDI_WARNING;
    case TMsgDlgType::mtInformation:
      return IDI_INFORMATION;
    case TMsgDlgType::mtConfirmation:
      break;
  }
  return IDI_QUESTION;
}

struct ButtonKind {
  const char* caption;
  TModalResult result;
};

ButtonKind KindOf(TMsgDlgBtn b) {
  switch (b) {
    case TMsgDlgBtn::mbYes:
      return {"&Yes", mrYes};
    case TMsgDlgBtn::mbNo:
      return {"&No", mrNo};
    case TMsgDlgBtn::mbCancel:
      return {"Cancel", mrCancel};
    case TMsgDlgBtn::mbOK:
      return {"OK", mrOk};
    case TMsgDlgBtn::mbIgnore:
      return {"&Ignore", mrIgnore};
    case TMsgDlgBtn::mbRetry:
      break;
  }
  return {"&Retry", mrRetry};
}
}  // namespace

TMessageForm::TIconImage::TIconImage(TWinControl* parent, LPCSTR icon) : TWinControl(parent) {
  CreateHandle("STATIC", SS_ICON | SS_CENTERIMAGE, 0);
  SendMessageA(Handle(), STM_SETICON, reinterpret_cast<WPARAM>(LoadIconA(nullptr, icon)), 0);
}

TMessageForm::TMessageForm(const std::string& text, TMsgDlgType type,
                           const std::vector<TMsgDlgBtn>& buttons, TMsgDlgBtn default_button,
                           TMsgDlgBtn cancel_button, const std::string& ignore_caption)
    : TForm("TMessageForm"), icon_(this, IconOf(type)), message_(this) {
  SetCaption(CaptionOf(type));
  SetBorderStyle(TBorderStyle::bsDialog);
  SetPosition(TPosition::poScreenCenter);
  // Laid out at the DPI it is shown at, with the text measured in the font
  // it is drawn in.
  const int dpi = WindowDpi(Handle());
  SetBuiltAtDpi(dpi);
  const auto scaled = [dpi](int v) { return ScaleForDpi(v, dpi); };
  const int kMargin = scaled(kMargin96), kIconSize = scaled(kIconSize96), kGap = scaled(kGap96);
  const int kButtonWidth = scaled(kButtonWidth96), kButtonHeight = scaled(kButtonHeight96);
  const int kButtonSpacing = scaled(kButtonSpacing96), kMaxTextWidth = scaled(kMaxTextWidth96);
  const int kGlyphOverhang = scaled(kGlyphOverhang96);
  TFont font = Font();
  font.height = scaled(font.height);
  SetFont(font);
  icon_.SetBounds(kMargin, kMargin, kIconSize, kIconSize);

  // The text to the right of the icon, wrapped at a readable width.
  const int text_left = kMargin + kIconSize + kGap;
  message_.SetShowAccelChar(false);
  message_.SetAutoSize(false);
  message_.SetWordWrap(true);
  message_.SetCaption(text);
  RECT r{0, 0, kMaxTextWidth, 0};
  {
    TWindowDC screen(nullptr);
    TSavedDC saved(screen.dc());
    SelectObject(screen.dc(), FontHandle(Font()));
    DrawTextIn(screen.dc(), text, r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
  }
  r.right += kGlyphOverhang;
  message_.SetBounds(text_left, kMargin, r.right, r.bottom);

  // Each button as wide as the standard one, or as its caption needs.
  std::vector<std::pair<ButtonKind, int>> row;
  int row_width = 0;
  {
    TWindowDC screen(nullptr);
    TSavedDC saved(screen.dc());
    SelectObject(screen.dc(), FontHandle(Font()));
    for (TMsgDlgBtn b : buttons) {
      ButtonKind kind = KindOf(b);
      if (b == TMsgDlgBtn::mbIgnore) kind.caption = ignore_caption.c_str();
      RECT c{0, 0, 0, 0};
      DrawTextIn(screen.dc(), kind.caption, c, DT_CALCRECT | DT_SINGLELINE);
      const int w = std::max(kButtonWidth, static_cast<int>(c.right) + 2 * kGap);
      row_width += (row.empty() ? 0 : kButtonSpacing) + w;
      row.push_back({kind, w});
    }
  }
  const int width =
      std::max(text_left + static_cast<int>(r.right) + kMargin, row_width + 2 * kMargin);
  const int buttons_top =
      std::max(kMargin + static_cast<int>(r.bottom), kMargin + kIconSize) + scaled(16);
  int x = (width - row_width) / 2;
  for (size_t i = 0; i < buttons.size(); ++i) {
    const TMsgDlgBtn b = buttons[i];
    const auto& [kind, w] = row[i];
    auto button = std::make_unique<TButton>(this);
    button->SetBounds(x, buttons_top, w, kButtonHeight);
    button->SetCaption(kind.caption);
    button->SetModalResult(kind.result);
    if (b == default_button) {
      button->SetDefault(true);
      SetActiveControl(button.get());
    }
    if (b == cancel_button) button->SetCancel(true);
    x += w + kButtonSpacing;
    buttons_.push_back(std::move(button));
  }
  SetClientSize(width, buttons_top + kButtonHeight + kMargin);
}

TButton* TMessageForm::FindButton(const std::string& caption) const {
  for (const auto& b : buttons_)
    if (b->Caption() == caption) return b.get();
  return nullptr;
}

TModalResult MessageDlg(const std::string& text, TMsgDlgType type,
                        const std::vector<TMsgDlgBtn>& buttons, TMsgDlgBtn default_button,
                        TMsgDlgBtn cancel_button) {
  TMessageForm form(text, type, buttons, default_button, cancel_button);
  return form.ShowModal();
}

TModalResult ConfirmDlg(const std::string& question) {
  return MessageDlg(question, TMsgDlgType::mtConfirmation, {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo},
                    TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo);
}

TModalResult RetryErrorDlg(const std::string& text, const std::string& third_caption) {
  TMessageForm form(text, TMsgDlgType::mtError,
                    {TMsgDlgBtn::mbCancel, TMsgDlgBtn::mbIgnore, TMsgDlgBtn::mbRetry},
                    TMsgDlgBtn::mbRetry, TMsgDlgBtn::mbCancel, third_caption);
  return form.ShowModal();
}

TModalResult RetryErrorDlg(const std::string& text) {
  return MessageDlg(text, TMsgDlgType::mtError, {TMsgDlgBtn::mbCancel, TMsgDlgBtn::mbRetry},
                    TMsgDlgBtn::mbRetry, TMsgDlgBtn::mbCancel);
}

void ShowMessageDlg(const std::string& text, TMsgDlgType type) {
  MessageDlg(text, type, {TMsgDlgBtn::mbOK}, TMsgDlgBtn::mbOK, TMsgDlgBtn::mbOK);
}
