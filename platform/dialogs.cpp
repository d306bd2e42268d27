/*
 * Builds modal message boxes out of the library's own controls. The TMessageForm constructor does
 * the work in one pass: it scales lengths and font to the window's DPI, measures the text, fits
 * the buttons, and sizes the window around the result, so each step relies on the measurements
 * before it. Two lookups turn the dialog type into a caption and an icon, and a third turns a
 * button into its caption and modal result. The free functions choose type, buttons, default and
 * cancel button, show a form that lives for that one call, and pass on what ShowModal returns.
 */
#include "platform/dialogs.h"

#include <algorithm>

#include "platform/gdi.h"
#include "platform/text_fit.h"
#include "platform/wide_text.h"
#include "texts/texts.h"

namespace {
// Lengths at 96 DPI.
constexpr int kMargin96 = 12, kIconSize96 = 32, kGap96 = 12;
constexpr int kButtonWidth96 = 75, kButtonHeight96 = 25, kButtonSpacing96 = 8;
constexpr int kMaxTextWidth96 = 400;
// Columns: a fixed-pitch face (on every Windows; resolved where it is not
// installed) and room for lines of some 80 characters.
constexpr char kColumnsFace[] = "Courier New";
constexpr int kColumnsFontHeight96 = -12, kMaxColumnsWidth96 = 600;
// Room for a last glyph that reaches past its advance width.
constexpr int kGlyphOverhang96 = 4;

// Confirmation leaves the switch for the final return, so control cannot run off the end whatever
// the value; IconOf and KindOf are built the same way.
texts::TextId CaptionOf(TMsgDlgType type) {
  switch (type) {
    case TMsgDlgType::mtError:
      return texts::TextId::ErrorCaption;
    case TMsgDlgType::mtWarning:
      return texts::TextId::WarningCaption;
    case TMsgDlgType::mtInformation:
      return texts::TextId::InformationCaption;
    case TMsgDlgType::mtConfirmation:
      break;
  }
  return texts::TextId::ConfirmCaption;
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
  texts::TextId caption;
  TModalResult result;
};

// The caption given for mbIgnore is a fallback, used when the form's caller supplies none.
ButtonKind KindOf(TMsgDlgBtn b) {
  switch (b) {
    case TMsgDlgBtn::mbYes:
      return {texts::TextId::Yes, mrYes};
    case TMsgDlgBtn::mbNo:
      return {texts::TextId::No, mrNo};
    case TMsgDlgBtn::mbCancel:
      return {texts::TextId::CancelButton, mrCancel};
    case TMsgDlgBtn::mbOK:
      return {texts::TextId::OkButton, mrOk};
    case TMsgDlgBtn::mbIgnore:
      return {texts::TextId::ReplaceAtRestart, mrIgnore};
    case TMsgDlgBtn::mbRetry:
      break;
  }
  return {texts::TextId::Retry, mrRetry};
}
}  // namespace

TMessageForm::TIconImage::TIconImage(TWinControl* parent, LPCSTR icon) : TWinControl(parent) {
  CreateHandle("STATIC", SS_ICON | SS_CENTERIMAGE, 0);
  // With a null instance LoadIconA returns a shared system icon, which must not be destroyed, so
  // the handle is not kept.
  SendMessageA(Handle(), STM_SETICON, reinterpret_cast<WPARAM>(LoadIconA(nullptr, icon)), 0);
}

TMessageForm::TMessageForm(const std::string& text, TMsgDlgType type,
                           const std::vector<TMsgDlgBtn>& buttons, TMsgDlgBtn default_button,
                           TMsgDlgBtn cancel_button, TMsgDlgText layout,
                           const std::string& ignore_caption)
    : TForm("TMessageForm"), icon_(this, IconOf(type)), message_(this) {
  SetCaption(texts::Text(CaptionOf(type)));
  SetBorderStyle(TBorderStyle::bsDialog);
  SetPosition(TPosition::poScreenCenter);
  // Laid out at the DPI it is shown at, with the text measured in the font
  // it is drawn in.
  const int dpi = WindowDpi(Handle());
  SetBuiltAtDpi(dpi);
  // Lengths given for 96 DPI pass through here; at 144 DPI a margin of 12 becomes 18.
  const auto scaled = [dpi](int v) { return ScaleForDpi(v, dpi); };
  const int kMargin = scaled(kMargin96), kIconSize = scaled(kIconSize96), kGap = scaled(kGap96);
  const int kButtonWidth = scaled(kButtonWidth96), kButtonHeight = scaled(kButtonHeight96);
  const bool columns = layout == TMsgDlgText::kColumns;
  const int kButtonSpacing = scaled(kButtonSpacing96);
  const int kMaxTextWidth = scaled(columns ? kMaxColumnsWidth96 : kMaxTextWidth96);
  const int kGlyphOverhang = scaled(kGlyphOverhang96);
  TFont font = Font();
  font.height = scaled(font.height);
  if (columns) {
    font.name = kColumnsFace;
    font.height = scaled(kColumnsFontHeight96);
  }
  // Set before anything is measured, because the text and the button captions below are measured
  // with Font().
  SetFont(font);
  icon_.SetBounds(kMargin, kMargin, kIconSize, kIconSize);

  // The text to the right of the icon, wrapped at a readable width.
  const int text_left = kMargin + kIconSize + kGap;
  // An ampersand in the message is shown as it is, in step with DT_NOPREFIX in the measurement
  // below.
  message_.SetShowAccelChar(false);
  message_.SetAutoSize(false);
  message_.SetWordWrap(true);
  message_.SetCaption(text);
  // The right edge is the wrapping width that the measurement starts from; DT_CALCRECT draws
  // nothing and writes the size of the wrapped text back into r.
  RECT r{0, 0, kMaxTextWidth, 0};
  {
    TWindowDC screen(nullptr);
    // Declared after screen, so it is destroyed first, while the device context is still held.
    TSavedDC saved(screen.dc());
    SelectObject(screen.dc(), FontHandle(Font()));
    DrawTextIn(screen.dc(), text, r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
  }
  r.right += kGlyphOverhang;
  message_.SetBounds(text_left, kMargin, r.right, r.bottom);

  // The buttons' captions: the language's, or the caller's for mbIgnore.
  const auto caption_of = [&ignore_caption](TMsgDlgBtn b) {
    // An empty ignore_caption counts as not given.
    return b == TMsgDlgBtn::mbIgnore && !ignore_caption.empty() ? ignore_caption
                                                                : texts::Text(KindOf(b).caption);
  };
  // One width for every button, wide enough for the longest caption.
  int button_width = kButtonWidth;
  // The scaled 16 is the space around the caption, 8 on either side at 96 DPI; kButtonWidth
  // remains the least width.
  for (TMsgDlgBtn b : buttons)
    button_width = std::max<int>(button_width, TextSizeIn(Font(), caption_of(b)).cx + scaled(16));
  const int count = static_cast<int>(buttons.size());
  // There is one gap fewer than there are buttons: two of 75 with a gap of 8 take 2 * 75 + 8 =
  // 158.
  const int row_width = count * button_width + (count - 1) * kButtonSpacing;
  // The wider of the text line and the button row decides, each with a margin on both sides. At 96
  // DPI text_left is 12 + 32 + 12 = 56, so text 200 wide asks for 56 + 200 + 12 = 268 and a row of
  // 158 for 182; the width is 268.
  const int width =
      std::max(text_left + static_cast<int>(r.right) + kMargin, row_width + 2 * kMargin);
  // The buttons go below the text or the icon, whichever reaches lower. At 96 DPI a text 13 high
  // ends at 25 but the icon at 44, so they start at 44 + 16 = 60.
  const int buttons_top =
      std::max(kMargin + static_cast<int>(r.bottom), kMargin + kIconSize) + scaled(16);
  // Centres the row: a width of 268 and a row of 158 leave 55 on the left.
  int x = (width - row_width) / 2;
  for (TMsgDlgBtn b : buttons) {
    const ButtonKind kind = KindOf(b);
    auto button = std::make_unique<TButton>(this);
    button->SetBounds(x, buttons_top, button_width, kButtonHeight);
    button->SetCaption(caption_of(b));
    button->SetModalResult(kind.result);
    if (b == default_button) {
      button->SetDefault(true);
      // The default button also starts with the focus.
      SetActiveControl(button.get());
    }
    if (b == cancel_button) button->SetCancel(true);
    x += button_width + kButtonSpacing;
    // The move leaves button null, so it comes after the last use.
    buttons_.push_back(std::move(button));
  }
  SetClientSize(width, buttons_top + kButtonHeight + kMargin);
}

// Captions are compared whole, including any ampersand that marks the access key. The first match
// is returned, and the form still owns it.
TButton* TMessageForm::FindButton(const std::string& caption) const {
  for (const auto& b : buttons_)
    if (b->Caption() == caption) return b.get();
  return nullptr;
}

TModalResult MessageDlg(const std::string& text, TMsgDlgType type,
                        const std::vector<TMsgDlgBtn>& buttons, TMsgDlgBtn default_button,
                        TMsgDlgBtn cancel_button, TMsgDlgText layout) {
  TMessageForm form(text, type, buttons, default_button, cancel_button, layout);
  return form.ShowModal();
}

TModalResult ConfirmDlg(const std::string& question) {
  return MessageDlg(question, TMsgDlgType::mtConfirmation, {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo},
                    TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo);
}

// Builds the form itself because MessageDlg has no parameter for the third caption.
TModalResult RetryErrorDlg(const std::string& text, const std::string& third_caption) {
  TMessageForm form(text, TMsgDlgType::mtError,
                    {TMsgDlgBtn::mbCancel, TMsgDlgBtn::mbIgnore, TMsgDlgBtn::mbRetry},
                    TMsgDlgBtn::mbRetry, TMsgDlgBtn::mbCancel, TMsgDlgText::kProse, third_caption);
  return form.ShowModal();
}

TModalResult RetryErrorDlg(const std::string& text) {
  return MessageDlg(text, TMsgDlgType::mtError, {TMsgDlgBtn::mbCancel, TMsgDlgBtn::mbRetry},
                    TMsgDlgBtn::mbRetry, TMsgDlgBtn::mbCancel);
}

void ShowMessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgText layout) {
  // The result is dropped, since a single button leaves nothing to tell apart.
  MessageDlg(text, type, {TMsgDlgBtn::mbOK}, TMsgDlgBtn::mbOK, TMsgDlgBtn::mbOK, layout);
}
