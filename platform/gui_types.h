// Value types shared by the forms and controls: modal results, alignment,
// colours and fonts. Colours are 32-bit values: a plain RGB value (red in the
// low byte) or, with the top byte 0x80, a system colour by its index.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

using TColor = uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clBtnFace = 0x80000000 | COLOR_BTNFACE;
inline constexpr TColor clWindow = 0x80000000 | COLOR_WINDOW;
inline constexpr TColor clWindowText = 0x80000000 | COLOR_WINDOWTEXT;

// The RGB value GDI draws for a colour (system colours from the running system).
inline COLORREF ColorToRGB(TColor color) {
  return (color & 0xFF000000) == 0x80000000 ? GetSysColor(static_cast<int>(color & 0xFF))
                                            : color & 0xFFFFFF;
}

// The result a modal form ends with; the buttons of a form carry one each.
enum TModalResult {
  mrNone = 0,
  mrOk = 1,
  mrCancel = 2,
  mrAbort = 3,
  mrRetry = 4,
  mrIgnore = 5,
  mrYes = 6,
  mrNo = 7
};

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

struct TFont {
  std::string name = "MS Sans Serif";
  int height = -11;  // negative: character height in pixels; positive: cell height
  bool bold = false;
  bool italic = false;
  BYTE charset = DEFAULT_CHARSET;
  TColor color = clWindowText;

  bool SameFace(const TFont& o) const {
    return name == o.name && height == o.height && bold == o.bold && italic == o.italic &&
           charset == o.charset;
  }
};

// The GDI font of a face, made once and kept for the life of the program.
HFONT FontHandle(const TFont& font);
// The face the system draws for a face name: the name itself when that face
// is installed; for the dialog face "MS Sans Serif" and the fixed-pitch
// "Courier New", when it is not, the first installed one of a few with close
// metrics, and for the dialog face while the texts are Japanese, an installed
// face with Japanese glyphs; otherwise the name, for the system to match.
std::string ResolvedFace(const std::string& face);

using TNotifyEvent = std::function<void()>;
