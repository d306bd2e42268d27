/*
 * Measures captions with DrawText on the screen's DC and enlarges controls to fit them. TextSizeIn
 * does the measuring; the Fit functions add room for the control's own parts and take the larger
 * of that and the present size.
 */
#include "platform/text_fit.h"

#include <algorithm>

#include "platform/gdi.h"
#include "platform/wide_text.h"

namespace {
// Room around a push button's caption (its edges and focus rectangle), and
// the check box's box with the gap after it.
constexpr int kButtonPadding = 12;
constexpr int kCheckBoxBox = 20;
}  // namespace

SIZE TextSizeIn(const TFont& font, const std::string& text, int wrap_width) {
  TWindowDC screen(nullptr);
  // Declared after the DC's owner, so it is destroyed before it, while the DC still exists.
  TSavedDC saved(screen.dc());
  SelectObject(screen.dc(), FontHandle(font));
  RECT r{0, 0, wrap_width, 0};
  // An empty text is measured as one space, which gives it the height of a line.
  DrawTextIn(
      screen.dc(), text.empty() ? std::string(1, ' ') : text, r,
      DT_CALCRECT | DT_LEFT | DT_EXPANDTABS | (wrap_width > 0 ? DT_WORDBREAK : DT_SINGLELINE));
  return SIZE{r.right - r.left, r.bottom - r.top};
}

int ButtonWidthFor(const TButton& button, const std::string& caption) {
  return std::max<int>(button.Width(), TextSizeIn(button.Font(), caption).cx + kButtonPadding);
}

void FitButtonToCaption(TButton& button, TGrowToward toward) {
  const int needed = ButtonWidthFor(button, button.Caption());
  if (needed == button.Width()) return;
  // Growing left from Left 100 and Width 75 to 95 gives Left 80; the right edge stays at 175.
  const int left =
      toward == TGrowToward::kLeft ? button.Left() + button.Width() - needed : button.Left();
  button.SetBounds(left, button.Top(), needed, button.Height());
}

void FitCheckBoxToCaption(TCheckBox& box) {
  const SIZE text = TextSizeIn(box.Font(), box.Caption());
  box.SetBounds(box.Left(), box.Top(), std::max<int>(box.Width(), text.cx + kCheckBoxBox),
                std::max<int>(box.Height(), text.cy));
}

void FitLabelToCaption(TLabel& label) {
  const SIZE text = TextSizeIn(label.Font(), label.Caption());
  label.SetBounds(label.Left(), label.Top(), std::max<int>(label.Width(), text.cx),
                  std::max<int>(label.Height(), text.cy));
}
