#include "setup/setup_control.h"

#include "product/product_facts.h"
#include "setup/install_scope_choice.h"

// The build for the firm whose FTP credentials the wizard asks for defines
// TARN_SETUP_CUSTOM (a test fixture of Tarnlink's); every other value is the
// description's, narrowed to the run's scope once it is chosen
// (setup/install_scope_choice.h).
TSetupControl BuildSetupControl() {
  TSetupControl c = product_facts::ThisProduct();
#ifdef TARN_SETUP_CUSTOM
  c.Custom = true;
#endif
  if (SetupScope) ApplyScopeChoice(c, *SetupScope);
  return c;
}

TSystemConditions BuildSystemConditions() {
  return {{product_facts::kMinWindowsMajor, product_facts::kMinWindowsMinor,
           product_facts::kMinWindowsBuild},
          product_facts::kRequires64Bit};
}
