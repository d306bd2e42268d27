// The box of /?: the setup program's options and exit statuses in a face
// of fixed pitch, so that every meaning starts at the same pixel, and no
// line of the tables wrapped.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/gdi.h"
#include "setup/command_line.h"
#include "setup/setup_control.h"

namespace {

// The dialog's text label: the child that is not the icon.
HWND TextLabel(HWND form) {
  for (HWND child = GetWindow(form, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    char name[16] = {};
    GetClassNameA(child, name, sizeof name);
    if (std::string(name) == "Static" && !(GetWindowLongPtrA(child, GWL_STYLE) & SS_ICON))
      return child;
  }
  return nullptr;
}

TEST(UsageBox, ItsColumnsLineUp) {
  TApplication app;
  for (const bool custom : {false, true}) {
    TSetupControl product = BuildSetupControl();
    product.Custom = custom;
    const std::string text = SetupUsage(product);
    TMessageForm form(text, TMsgDlgType::mtInformation, {TMsgDlgBtn::mbOK}, TMsgDlgBtn::mbOK,
                      TMsgDlgBtn::mbOK, TMsgDlgText::kColumns);
    const HWND label = TextLabel(form.Handle());
    ASSERT_NE(label, nullptr);
    RECT client{};
    GetClientRect(label, &client);

    TWindowDC screen(nullptr);
    TSavedDC saved(screen.dc());
    SelectObject(screen.dc(), FontHandle(form.Font()));
    TEXTMETRICA metrics{};
    GetTextMetricsA(screen.dc(), &metrics);
    // The bit set means a face of variable pitch.
    EXPECT_EQ(metrics.tmPitchAndFamily & TMPF_FIXED_PITCH, 0) << "custom " << custom;

    // Each row of the tables: where its meaning starts, and its whole width.
    std::vector<int> starts;
    size_t at = 0;
    while (at < text.size()) {
      const size_t end = std::min(text.find("\r\n", at), text.size());
      const std::string line = text.substr(at, end - at);
      at = end + 2;
      if (line.empty() || !(line[0] == '/' || (line[0] >= '0' && line[0] <= '9'))) continue;
      const size_t meaning = line.find_first_not_of(' ', line.find(' '));
      SIZE before{}, whole{};
      GetTextExtentPoint32A(screen.dc(), line.c_str(), static_cast<int>(meaning), &before);
      GetTextExtentPoint32A(screen.dc(), line.c_str(), static_cast<int>(line.size()), &whole);
      starts.push_back(before.cx);
      EXPECT_LE(whole.cx, client.right) << "wrapped: " << line;
    }
    ASSERT_EQ(starts.size(), custom ? 20u : 18u);
    for (const int start : starts) EXPECT_EQ(start, starts.front()) << "custom " << custom;
  }
}

}  // namespace
