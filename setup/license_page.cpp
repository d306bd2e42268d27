/*
 * Lays out the license controls once, on a hidden panel that fills its parent. Both radio buttons
 * and Show report through the same callback, which is given the state of rbAccept.
 */
#include "setup/license_page.h"

#include "setup/license_text.h"
#include "texts/texts.h"

TLicensePage::TLicensePage(TWinControl* wizard, const std::string& license_utf8,
                           std::function<void(bool accepted)> accepted_changed)
    : pnlLicense(wizard), accepted_changed_(std::move(accepted_changed)) {
  pnlLicense.Hide();
  pnlLicense.SetBevelOuter(TBevelCut::bvNone);
  pnlLicense.SetAlign(TAlign::alClient);
  lblLicense.SetBounds(16, 16, 305, 33);
  lblLicense.SetAutoSize(false);
  lblLicense.SetWordWrap(true);
  lblLicense.SetCaption(texts::Text(texts::TextId::LicenseHeading));
  memLicense.SetBounds(16, 56, 305, 161);
  memLicense.SetReadOnly(true);
  memLicense.SetWideText(LicenseTextForDisplay(license_utf8));
  rbAccept.SetBounds(16, 228, 289, 17);
  rbAccept.SetCaption(texts::Text(texts::TextId::LicenseAccept));
  rbDecline.SetBounds(16, 252, 289, 17);
  rbDecline.SetCaption(texts::Text(texts::TextId::LicenseDecline));
  // Chosen before the click handlers are attached, so this first choice cannot reach the callback
  // from inside the constructor.
  rbDecline.SetChecked(true);
  rbAccept.OnClick = [this] { accepted_changed_(Accepted()); };
  rbDecline.OnClick = [this] { accepted_changed_(Accepted()); };
}

void TLicensePage::Show() {
  pnlLicense.Show();
  // Reported on each showing too, since a choice made earlier causes no click when the page comes
  // back.
  accepted_changed_(Accepted());
  memLicense.SetFocus();
}
