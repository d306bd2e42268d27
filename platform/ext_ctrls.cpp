/*
 * Draws one-pixel edges, either around a container window (TPanel) or directly as a windowless
 * shape (TBevel). For the panel the same bevel setting governs both painting and the area left to
 * aligned children.
 */
#include "platform/ext_ctrls.h"

// ---- TPanel ----

TPanel::TPanel(TWinControl* parent) : TWinControl(parent) {
  RegisterOwnClass("TPanel");
  CreateHandle("TPanel", WS_CLIPCHILDREN, WS_EX_CONTROLPARENT);
}

void TPanel::SetBevelOuter(TBevelCut bevel) {
  bevel_outer_ = bevel;
  // AlignRect depends on the bevel, so the children are laid out again before the repaint.
  Realign();
  Invalidate();
}

RECT TPanel::AlignRect() const {
  RECT r = TWinControl::AlignRect();
  if (bevel_outer_ != TBevelCut::bvNone) InflateRect(&r, -1, -1);
  return r;
}

void TPanel::PaintWindow(HDC dc, const RECT& client) {
  TWinControl::PaintWindow(dc, client);
  if (bevel_outer_ == TBevelCut::bvNone) return;
  RECT r = client;
  DrawEdge(dc, &r, bevel_outer_ == TBevelCut::bvLowered ? BDR_SUNKENOUTER : BDR_RAISEDINNER,
           BF_RECT);
}

// ---- TBevel ----

void TBevel::SetShape(TBevelShape shape) {
  shape_ = shape;
  Invalidate();
}

void TBevel::SetStyle(TBevelCut style) {
  style_ = style;
  Invalidate();
}

void TBevel::Paint() {
  const TColor shadow = 0x80000000 | COLOR_BTNSHADOW, highlight = 0x80000000 | COLOR_BTNHIGHLIGHT;
  const TColor first = style_ == TBevelCut::bvRaised ? highlight : shadow;   // top and left
  const TColor second = style_ == TBevelCut::bvRaised ? shadow : highlight;  // bottom and right
  const int w = Width(), h = Height();
  TCanvas& c = Canvas();
  if (shape_ == TBevelShape::bsBottomLine) {
    c.SetBrushColor(first);
    // FillRect leaves out the right and bottom edges: with a height of 10 the two lines fill rows
    // 8 and 9.
    c.FillRect({0, h - 2, w, h - 1});
    c.SetBrushColor(second);
    c.FillRect({0, h - 1, w, h});
    return;
  }
  c.SetBrushColor(first);
  c.FillRect({0, 0, w, 1});
  c.FillRect({0, 0, 1, h});
  // Drawn second, so this colour takes the top right and bottom left corners.
  c.SetBrushColor(second);
  c.FillRect({0, h - 1, w, h});
  c.FillRect({w - 1, 0, w, h});
}
