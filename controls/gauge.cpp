/*
 * A percentage bar painted in two passes: the white remainder with black text, then the black bar
 * with the same text in white.
 */
#include "controls/gauge.h"

#include <algorithm>
#include <string>

#include "platform/gdi.h"

void TGauge::SetProgress(int value) {
  value = std::clamp(value, 0, 100);
  if (value == progress_) return;
  progress_ = value;
  Invalidate();
}

void TGauge::Paint() {
  TCanvas& c = Canvas();
  const int w = Width(), h = Height();
  // Rounds down: a width of 150 at 33 percent gives 49 pixels.
  const int bar = w * progress_ / 100;
  const std::string text = std::to_string(progress_) + "%";
  TFont font = Font();
  c.SetFont(font);
  const SIZE size = c.TextExtent(text);
  const int x = (w - size.cx) / 2, y = (h - size.cy) / 2;

  c.SetBrushColor(clWhite);
  c.FillRect({bar, 0, w, h});
  font.color = clBlack;
  c.SetFont(font);
  c.TextOut(x, y, text);

  // The bar, with the part of the text over it in white.
  TSavedDC saved(c.Handle());
  // Clipping to the bar lets a digit across its edge change colour midway.
  IntersectClipRect(c.Handle(), 0, 0, bar, h);
  c.SetBrushColor(clBlack);
  c.FillRect({0, 0, bar, h});
  font.color = clWhite;
  c.SetFont(font);
  c.TextOut(x, y, text);
}
