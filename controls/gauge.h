// TGauge: a windowless horizontal progress bar from 0 to 100 percent with its
// percentage as text, a black bar on white; the text is drawn white where the
// bar lies under it.
#pragma once

#include "platform/controls.h"

class TGauge : public TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;

  int Progress() const { return progress_; }
  // Kept within 0 to 100; repainted when the message loop next runs.
  void SetProgress(int value);

 protected:
  void Paint() override;

 private:
  int progress_ = 0;
};
