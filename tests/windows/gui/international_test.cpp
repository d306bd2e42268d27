// What users beyond ASCII, 96 DPI and the mouse meet in the GUI library: text
// through the one conversion, a layout moved to another DPI, the dialog face
// on a machine without it, and the focus moved by Tab and by a label.
#include <gtest/gtest.h>

#include "platform/ext_ctrls.h"
#include "platform/gdi.h"
#include "platform/std_ctrls.h"
#include "platform/wide_text.h"
#include "tests/windows/gui/gui_test_support.h"

namespace {

const std::string kJapaneseDir = "C:\\\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E";  // C:\日本語

TEST(WideText, NarrowStringsAreUtf8AndConvertBothWays) {
  ASSERT_TRUE(NarrowTextIsUtf8()) << "the test program's manifest asks for UTF-8";
  EXPECT_EQ(WideText(kJapaneseDir), L"C:\\\x65E5\x672C\x8A9E");
  EXPECT_EQ(NarrowText(WideText(kJapaneseDir)), kJapaneseDir);
  EXPECT_EQ(WideText(""), L"");
}

TEST(WideText, ALabelKeepsAndMeasuresTextOutsideAscii) {
  TApplication app;
  gui_test::TestForm form(300, 100);
  TLabel label(&form);
  label.SetCaption(kJapaneseDir);
  EXPECT_EQ(label.Caption(), kJapaneseDir);
  // Three characters wide, not nine bytes of some other code page.
  TWindowDC screen(nullptr);
  TSavedDC saved(screen.dc());
  SelectObject(screen.dc(), FontHandle(label.Font()));
  EXPECT_EQ(TextExtentOf(screen.dc(), kJapaneseDir).cx,
            TextExtentOf(screen.dc(), "C:\\").cx +
                TextExtentOf(screen.dc(), "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E").cx);
  EXPECT_EQ(label.Width(), TextExtentOf(screen.dc(), kJapaneseDir).cx);
}

TEST(Scaling, ALayoutAt96DpiMovesTo144And192) {
  TApplication app;
  gui_test::TestForm form(471, 330);
  TPanel bottom(&form);
  bottom.SetBevelOuter(TBevelCut::bvNone);
  bottom.SetBounds(0, 0, 471, 41);
  bottom.SetAlign(TAlign::alBottom);
  TButton next(&bottom);
  next.SetBounds(304, 8, 73, 25);
  TLabel wrapped(&form);
  wrapped.SetBounds(16, 16, 281, 33);
  wrapped.SetAutoSize(false);
  TLabel sized(&form);
  sized.SetBounds(16, 144, 0, 0);
  sized.SetCaption("Click Next to continue");
  TFont own;
  own.height = -37;
  sized.SetFont(own);
  const int text_width_96 = sized.Width();

  form.ChangeScale(144, 96);
  const RECT& b = next.BoundsRect();
  EXPECT_EQ(b.left, 456);  // 304 * 1.5
  EXPECT_EQ(b.top, 12);
  EXPECT_EQ(b.right - b.left, 110);  // 73 * 1.5 = 109.5, half away from zero
  EXPECT_EQ(b.bottom - b.top, 38);
  EXPECT_EQ(bottom.Height(), 62);
  EXPECT_EQ(wrapped.Width(), 422);
  EXPECT_EQ(wrapped.Height(), 50);
  EXPECT_EQ(form.Font().height, -17);  // -11 * 1.5
  EXPECT_EQ(sized.Font().height, -56);
  EXPECT_EQ(sized.Left(), 24);
  EXPECT_EQ(sized.Top(), 216);
  // Sized to its text again, in the larger font.
  EXPECT_GT(sized.Width(), text_width_96 * 5 / 4);

  form.ChangeScale(192, 144);
  EXPECT_EQ(next.Left(), 608);
  EXPECT_EQ(next.Width(), 147);  // from 110 at 144 DPI: each step rounds
  EXPECT_EQ(form.Font().height, -23);
}

TEST(DialogFace, FallsBackToAnInstalledFaceInWhichTheWizardsTextsFit) {
  const std::string face = ResolvedFace("MS Sans Serif");
  TFont font;  // the Parts' "MS Sans Serif", height -11
  TWindowDC screen(nullptr);
  TSavedDC saved(screen.dc());
  SelectObject(screen.dc(), FontHandle(font));
  wchar_t drawn[LF_FACESIZE] = {};
  GetTextFaceW(screen.dc(), LF_FACESIZE, drawn);
  EXPECT_EQ(NarrowText(drawn), face) << "the face asked for is the face drawn";
  // The finish page's texts within the sizes the wizard gives them.
  RECT r{0, 0, 305, 0};
  DrawTextIn(screen.dc(),
             "Tarnlink has been successfully installed on your computer.  "
             "You can run it by double-clicking on its icon.",
             r, DT_CALCRECT | DT_WORDBREAK);
  EXPECT_LE(r.bottom, 33) << face;
  const int box = GetSystemMetrics(SM_CXMENUCHECK) + 4;
  EXPECT_LE(TextExtentOf(screen.dc(), "View the README file now").cx + box, 153) << face;
  EXPECT_LE(TextExtentOf(screen.dc(), "Run Tarnlink now").cx + box, 161) << face;
}

// Three buttons, the first moved to the end of the tab order; Tab is the
// form's own order, not the order in which the windows lie.
TEST(Keyboard, TabFollowsTheTabOrderAndALabelFocusesTheControlAfterIt) {
  TApplication app;
  gui_test::TestForm form(300, 200);
  TButton first(&form), second(&form), third(&form);
  TLabel label(&form);
  label.SetCaption("&Path:");
  TEdit edit(&form);
  first.SetTabOrder(99);  // second, third, label, edit, first
  form.Show();
  second.SetFocus();
  const auto tab = [&](bool back) { SendMessageA(form.Handle(), WM_NEXTDLGCTL, back, 0); };
  tab(false);
  EXPECT_TRUE(third.Focused());
  tab(false);
  EXPECT_TRUE(edit.Focused());  // the label is no tab stop
  tab(false);
  EXPECT_TRUE(first.Focused());
  tab(false);
  EXPECT_TRUE(second.Focused());
  tab(true);
  EXPECT_TRUE(first.Focused());
  // The dialog manager's answer to a label's mnemonic: the label, then on.
  SendMessageA(form.Handle(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(label.Handle()), TRUE);
  tab(false);
  EXPECT_TRUE(edit.Focused());
  // A label that shows no mnemonic offers none to the dialog manager.
  EXPECT_EQ(GetWindowLongPtrA(label.Handle(), GWL_STYLE) & SS_NOPREFIX, 0);
  label.SetShowAccelChar(false);
  EXPECT_NE(GetWindowLongPtrA(label.Handle(), GWL_STYLE) & SS_NOPREFIX, 0);
}

}  // namespace
