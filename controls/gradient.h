// TGradient: a windowless control that fills its parent's client area with a
// two-colour gradient of 256 bands, top to bottom or left to right. Colours are
// plain RGB values or system colours, which are resolved through the user's
// colour scheme in the registry. The band colours are computed once per
// property change and kept in a table, so painting does no colour arithmetic.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/controls.h"

enum TGradDirection : uint8_t { gdUpDown = 0, gdLeftRight = 1 };

class TGradient : public TGraphicControl {
 public:
  // Aligned to the client area; black to blue, top to bottom.
  explicit TGradient(TWinControl* parent);

  TColor ColorStart() const { return FColorStart; }
  TColor ColorEnd() const { return FColorEnd; }
  TGradDirection Direction() const { return FDirection; }
  bool Swap() const { return FSwap; }
  // Each setter stores the value, rebuilds the table and repaints at once.
  void SetColorStart(TColor value);
  void SetColorEnd(TColor value);
  void SetDirection(TGradDirection value);
  void SetSwap(bool value);

  // Entry 0 is painted first; entries are plain RGB values.
  const std::array<uint32_t, 256>& ColorTable() const { return FColorTable; }

  // WM_ERASEBKGND: 1, the background needs no erasing.
  LRESULT Perform(UINT msg, WPARAM wp, LPARAM lp) override;

 protected:
  void Paint() override;

 private:
  void BuildColorTable();
  void Changed();

  TColor FColorStart = clBlack;
  TColor FColorEnd = clBlue;
  TGradDirection FDirection = gdUpDown;
  bool FSwap = false;
  std::array<uint32_t, 256> FColorTable{};
};

// The red, green and blue components of a colour; a system colour comes from
// the colour scheme, and falls back to its low three bytes when the scheme has
// no entry for it (as does every other value).
void ResolveColor(TColor color, int& red, int& green, int& blue);
// The text of a colour in the user's scheme (HKEY_CURRENT_USER\Control
// Panel\Colors), or an empty text.
std::string ReadSchemeColor(const std::string& name);
// The three numbers of a scheme text such as "0 0 128"; a character other
// than a digit or a space raises EConvertError.
void ParseColorTriple(const std::string& text, int& red, int& green, int& blue);
