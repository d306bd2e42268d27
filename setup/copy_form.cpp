/*
 * Lays out the fixed-size progress dialog; its button and its close request both end in
 * btnCancelClick, which hands the matter to the main form.
 */
#include "setup/copy_form.h"

#include "setup/main_form.h"
#include "texts/texts.h"

TfrmCopy::TfrmCopy() : TForm("TfrmCopy") {
  frmCopy = this;
  SetCaption(texts::Text(texts::TextId::SetupCaption));
  SetBorderStyle(TBorderStyle::bsDialog);
  SetBorderIcons({.system_menu = false, .minimize = false, .maximize = false});
  SetPosition(TPosition::poScreenCenter);
  SetClientSize(249, 109);

  lblCopyStatus.SetBounds(8, 8, 0, 0);
  lblCopyStatus.SetCaption("");
  lblFilename.SetBounds(8, 26, 0, 0);
  lblFilename.SetCaption("");
  Bevel1.SetBounds(8, 50, 233, 19);
  // One pixel inside the bevel on every side: left 8 + 1 = 9, width 233 - 2 = 231.
  Progress.SetBounds(9, 51, 231, 17);
  btnCancel.SetBounds(96, 77, 76, 23);
  btnCancel.SetCaption(texts::Text(texts::TextId::Cancel));
  btnCancel.SetDefault(true);
  btnCancel.OnClick = [this] { btnCancelClick(); };
  // Alt+F4 asks the main window's question, as Cancel does.
  OnCloseQuery = [this](bool& can_close) {
    can_close = false;
    btnCancelClick();
  };
}

TfrmCopy::~TfrmCopy() {
  // Only the form that frmCopy still points to clears it, so a newer one stays reachable.
  if (frmCopy == this) frmCopy = nullptr;
}

void TfrmCopy::btnCancelClick() {
  if (frmMain) frmMain->Close();
}
