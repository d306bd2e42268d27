// Panels (containers with an optional bevel, usually aligned) and bevels
// (windowless frames and lines).
#pragma once

#include "platform/controls.h"

enum class TBevelCut { bvNone, bvLowered, bvRaised };

class TPanel : public TWinControl {
 public:
  explicit TPanel(TWinControl* parent);

  // The panel's outer bevel, one pixel wide; aligned children lie inside it.
  void SetBevelOuter(TBevelCut bevel);
  RECT AlignRect() const override;

 protected:
  void PaintWindow(HDC dc, const RECT& client) override;

 private:
  TBevelCut bevel_outer_ = TBevelCut::bvRaised;
};

enum class TBevelShape { bsBox, bsBottomLine };

class TBevel : public TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;

  void SetShape(TBevelShape shape);
  void SetStyle(TBevelCut style);

 protected:
  void Paint() override;

 private:
  TBevelShape shape_ = TBevelShape::bsBox;
  TBevelCut style_ = TBevelCut::bvLowered;
};
