// The wizard's license page, after the welcome page when the product has a
// license: the text to be read and the two choices, "I do not accept"
// chosen at first. Next is enabled only while "I accept" is chosen; to
// decline is to cancel the setup.
#pragma once

#include <functional>
#include <string>

#include "platform/ext_ctrls.h"
#include "platform/std_ctrls.h"

class TLicensePage {
 public:
  // The page on the wizard, hidden until shown; accepted_changed is told
  // whether the license is accepted each time the choice changes.
  TLicensePage(TWinControl* wizard, const std::string& license_utf8,
               std::function<void(bool accepted)> accepted_changed);

  TPanel pnlLicense;
  TLabel lblLicense{&pnlLicense};
  TMemo memLicense{&pnlLicense};
  TRadioButton rbAccept{&pnlLicense, true};
  TRadioButton rbDecline{&pnlLicense, false};

  bool Accepted() const { return rbAccept.Checked(); }
  void Show();
  void Hide() { pnlLicense.Hide(); }

 private:
  std::function<void(bool)> accepted_changed_;
};
