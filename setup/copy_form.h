// TfrmCopy: the progress window of the installation run, created hidden at
// start-up: the phase, the file being expanded, a gauge, and Cancel, which
// only asks the main window to close.
#pragma once

#include "controls/gauge.h"
#include "platform/ext_ctrls.h"
#include "platform/forms.h"
#include "platform/std_ctrls.h"

class TfrmCopy : public TForm {
 public:
  TfrmCopy();
  ~TfrmCopy() override;

  TLabel lblCopyStatus{this};
  TLabel lblFilename{this};
  TBevel Bevel1{this};
  TGauge Progress{this};
  TButton btnCancel{this};

  void btnCancelClick();
};
