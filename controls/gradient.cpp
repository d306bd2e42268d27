/*
 * Paints a gradient from a table of 256 colours. Every setter goes through Changed, which resolves
 * both end colours, refills the table and repaints. The registry is read only while the table is
 * built, so a new colour scheme shows after the next setter call.
 */
#include "controls/gradient.h"

#include <cmath>

#include "platform/convert.h"
#include "platform/registry.h"

namespace {
// Registry value names of the 24 system colours, by Windows colour index 1..24.
constexpr const char* kSchemeNames[25] = {
    nullptr,         "Background",     "ActiveTitle",  "InactiveTitle", "Menu",
    "Window",        "WindowFrame",    "MenuText",     "WindowText",    "TitleText",
    "ActiveBorder",  "InactiveBorder", "AppWorkspace", "Highlight",     "HighlightText",
    "ButtonFace",    "ButtonShadow",   "GrayText",     "ButtonText",    "InactiveTitleText",
    "ButtonHilight", "ButtonDkShadow", "ButtonLight",  "InfoText",      "InfoWindow"};

uint32_t Rgb(int r, int g, int b) {
  return static_cast<uint32_t>(r & 0xFF) | static_cast<uint32_t>(g & 0xFF) << 8 |
         static_cast<uint32_t>(b & 0xFF) << 16;
}
}  // namespace

std::string ReadSchemeColor(const std::string& name) {
  TRegistry registry(HKEY_CURRENT_USER);
  registry.SetAccess(KEY_READ);
  registry.OpenKey("Control Panel\\Colors", false);
  return registry.ReadString(name);
}

// Reads up to three numbers, each ended by one space; missing ones stay 0 and text after the third
// is ignored. Two spaces in a row count as an empty number, 0.
void ParseColorTriple(const std::string& text, int& red, int& green, int& blue) {
  int* const parts[3] = {&red, &green, &blue};
  red = green = blue = 0;
  size_t pos = 0;
  for (int* part : parts) {
    int n = 0;
    while (pos < text.size() && text[pos] != ' ')
      n = n * 10 + StrToInt(std::string(1, text[pos++]));
    *part = n;
    if (pos < text.size()) ++pos;  // the space that ended the number
  }
}

void ResolveColor(TColor color, int& red, int& green, int& blue) {
  const uint32_t index = color & 0x00FFFFFF;
  // The top byte 0x80 marks a system colour: 0x8000000F has index 15, "ButtonFace". Index 0 has no
  // name in the table and takes the fallback below.
  if ((color & 0xFF000000) == 0x80000000 && index >= 1 && index <= 24) {
    const std::string text = ReadSchemeColor(kSchemeNames[index]);
    if (!text.empty()) {
      ParseColorTriple(text, red, green, blue);
      return;
    }
  }
  red = static_cast<int>(color & 0xFF);
  green = static_cast<int>(color >> 8 & 0xFF);
  blue = static_cast<int>(color >> 16 & 0xFF);
}

TGradient::TGradient(TWinControl* parent) : TGraphicControl(parent) {
  SetAlign(TAlign::alClient);
  // The member defaults are already set here, so the table is valid before any setter runs.
  BuildColorTable();
}

void TGradient::SetColorStart(TColor value) {
  FColorStart = value;
  Changed();
}

void TGradient::SetColorEnd(TColor value) {
  FColorEnd = value;
  Changed();
}

void TGradient::SetDirection(TGradDirection value) {
  FDirection = value;
  Changed();
}

void TGradient::SetSwap(bool value) {
  FSwap = value;
  Changed();
}

void TGradient::Changed() {
  // Must precede the repaint, since Paint sees only the table.
  BuildColorTable();
  Repaint();
}

LRESULT TGradient::Perform(UINT msg, WPARAM wp, LPARAM lp) {
  return msg == WM_ERASEBKGND ? 1 : 0;
}

void TGradient::BuildColorTable() {
  int end[3], start[3];
  ResolveColor(FColorEnd, end[0], end[1], end[2]);
  ResolveColor(FColorStart, start[0], start[1], start[2]);
  // Built in locals, so a failure above leaves the table as it was.
  int first[3], last[3];
  for (int c = 0; c < 3; ++c) {
    first[c] = (FSwap ? end[c] : start[c]) & 0xFF;
    last[c] = (FSwap ? start[c] : end[c]) & 0xFF;
  }
  FColorTable[0] = Rgb(first[0], first[1], first[2]);
  FColorTable[255] = Rgb(last[0], last[1], last[2]);
  // Fixed point with four decimal places; the quotient is never a half.
  int delta[3], acc[3];
  for (int c = 0; c < 3; ++c) {
    // From 0 to 128 the step is -5020, so entry 1 gives 5020 / 10000 = 0 and entry 2 gives 1.
    // Entries 0 and 255 are set directly above, which keeps rounding out of the two end colours.
    delta[c] = static_cast<int>(std::lround((first[c] - last[c]) * 10000.0 / 255.0));
    acc[c] = first[c] * 10000;
  }
  for (int i = 1; i <= 254; ++i) {
    int v[3];
    for (int c = 0; c < 3; ++c) {
      acc[c] -= delta[c];
      v[c] = acc[c] / 10000;
    }
    FColorTable[static_cast<size_t>(i)] = Rgb(v[0], v[1], v[2]);
  }
}

void TGradient::Paint() {
  const int extent = FDirection == gdLeftRight ? Width() : Height();
  const float step =
      static_cast<float>(extent / 255.0);  // single precision, as the band layout needs
  // One pixel more than the whole part of the step, so that bands overlap and truncated positions
  // leave no gaps. A height of 400 has a step of about 1.57 and bands 2 pixels thick; the last
  // starts at 398 and ends at 400.
  const int thickness = static_cast<int>(static_cast<double>(step) + 1.0);
  TCanvas& canvas = Canvas();
  int pos = 0;
  for (int i = 0; i <= 255; ++i) {
    canvas.SetBrushColor(FColorTable[static_cast<size_t>(i)]);
    if (FDirection == gdLeftRight)
      canvas.FillRect({pos, 0, pos + thickness, Height()});
    else
      canvas.FillRect({0, pos, Width(), pos + thickness});
    // Multiplied afresh from the index, so truncation does not add up over the bands. Later bands
    // paint over earlier ones, which makes the ascending order matter.
    pos = static_cast<int>(i * static_cast<double>(step));
  }
}
