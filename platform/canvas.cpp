#include "platform/canvas.h"

#include <map>
#include <memory>
#include <span>
#include <tuple>
#include <utility>

#include "platform/gdi.h"
#include "platform/wide_text.h"
#include "texts/texts.h"

namespace {

bool FaceInstalled(const std::string& face) {
  LOGFONTW query{};
  query.lfCharSet = DEFAULT_CHARSET;
  const std::wstring wide = WideText(face);
  wide.copy(query.lfFaceName, LF_FACESIZE - 1);
  bool found = false;
  TWindowDC screen(nullptr);
  EnumFontFamiliesExW(
      screen.dc(), &query,
      [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) -> int {
        *reinterpret_cast<bool*>(found) = true;
        return 0;
      },
      reinterpret_cast<LPARAM>(&found), 0);
  return found;
}

// Where the dialog face is missing, the system would pick any sans serif,
// often one so wide that the texts no longer fit the places they were given.
// These keep its metrics, or come close enough that they fit. Constant
// tables: they cost their bytes only, no code that builds them.
struct TFaceFallbacks {
  const char* face;
  const char* candidates[3];
};
constexpr TFaceFallbacks kFallbacks[] = {
    {"MS Sans Serif", {"Microsoft Sans Serif", "DejaVu Sans Condensed", "Liberation Sans Narrow"}},
    // The fixed-pitch face of text in columns.
    {"Courier New", {"DejaVu Sans Mono", "Liberation Mono", "Lucida Console"}}};
// Japanese texts take a face with Japanese glyphs, which the dialog face
// lacks: Japanese Windows' own dialog faces first, then the free ones.
constexpr const char* kJapaneseFaces[] = {"MS UI Gothic", "Yu Gothic UI", "Meiryo UI",
                                          "VL Gothic",    "IPAGothic",    "Noto Sans CJK JP"};

}  // namespace

std::string ResolvedFace(const std::string& face) {
  const bool japanese =
      face == "MS Sans Serif" && texts::CurrentLanguage() == texts::Language::japanese;
  static std::map<std::pair<std::string, bool>, std::string> resolved;
  auto known = resolved.find({face, japanese});
  if (known != resolved.end()) return known->second;
  std::span<const char* const> candidates;
  if (japanese)
    candidates = kJapaneseFaces;
  else
    for (const TFaceFallbacks& f : kFallbacks)
      if (face == f.face) {
        if (!FaceInstalled(face)) candidates = f.candidates;
        break;
      }
  std::string choice = face;
  for (const char* candidate : candidates)
    if (FaceInstalled(candidate)) {
      choice = candidate;
      break;
    }
  return resolved.emplace(std::pair{face, japanese}, choice).first->second;
}

HFONT FontHandle(const TFont& font) {
  using Key = std::tuple<std::string, int, bool, bool, BYTE>;
  static std::map<Key, TGdiObject<HFONT>> fonts;
  const Key key{font.name, font.height, font.bold, font.italic, font.charset};
  auto it = fonts.find(key);
  if (it == fonts.end()) {
    HFONT h =
        CreateFontW(font.height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, font.italic, FALSE,
                    FALSE, font.charset, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                    DEFAULT_PITCH | FF_DONTCARE, WideText(ResolvedFace(font.name)).c_str());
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
