// The canvas a windowless control paints on: the device context of its parent's
// surface, moved so that 0,0 is the control's top left corner and clipped to it.
#pragma once

#include <windows.h>

#include <string>

#include "platform/gui_types.h"

class TCanvas {
 public:
  HDC Handle() const { return dc_; }
  void SetHandle(HDC dc) { dc_ = dc; }

  // Fills use the brush colour: the DC's own brush, so a colour change costs
  // no GDI object.
  void SetBrushColor(TColor color) { brush_ = ColorToRGB(color); }
  TColor BrushColor() const { return brush_; }
  void FillRect(const RECT& r) const;

  void SetFont(const TFont& font) { font_ = font; }
  SIZE TextExtent(const std::string& text) const;
  // Draws text with a transparent background in the font's colour.
  void TextOut(int x, int y, const std::string& text) const;

 private:
  HDC dc_ = nullptr;
  COLORREF brush_ = 0xFFFFFF;
  TFont font_;
};
