#include "platform/canvas.h"

#include <map>
#include <memory>
#include <tuple>

#include "platform/gdi.h"
#include "platform/wide_text.h"

HFONT FontHandle(const TFont& font) {
  using Key = std::tuple<std::string, int, bool, bool, BYTE>;
  static std::map<Key, TGdiObject<HFONT>> fonts;
  const Key key{font.name, font.height, font.bold, font.italic, font.charset};
  auto it = fonts.find(key);
  if (it == fonts.end()) {
    HFONT h = CreateFontA(font.height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, font.italic, FALSE,
                          FALSE, font.charset, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                          DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, font.name.c_str());
    it = fonts.emplace(key, TGdiObject<HFONT>(h)).first;
  }
  return it->second.get();
}

void TCanvas::FillRect(const RECT& r) const {
  SetDCBrushColor(dc_, brush_);
  ::FillRect(dc_, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

SIZE TCanvas::TextExtent(const std::string& text) const {
  TSavedDC saved(dc_);
  SelectObject(dc_, FontHandle(font_));
  return TextExtentOf(dc_, text);
}

void TCanvas::TextOut(int x, int y, const std::string& text) const {
  TSavedDC saved(dc_);
  SelectObject(dc_, FontHandle(font_));
  SetBkMode(dc_, TRANSPARENT);
  SetTextColor(dc_, ColorToRGB(font_.color));
  TextOutAt(dc_, x, y, text);
}
