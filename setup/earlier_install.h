// An installation of the product that the system already knows, as its
// uninstall entry describes it: where it is and which version it is. The
// wizard proposes its place, a silent run installs there, and installing
// over a newer version is asked about (or refused) first.
#pragma once

#include <string>

#include "product/product_identity.h"

struct TEarlierInstall {
  bool found = false;
  std::string location;  // InstallLocation, without a trailing backslash
  std::string version;   // DisplayVersion; empty when the entry has none
};

// The entry of an installation of the scope (HKEY_LOCAL_MACHINE's for the
// machine, HKEY_CURRENT_USER's for the user).
TEarlierInstall FindEarlierInstall(const std::string& product_name,
                                   ProductScope scope = ProductScope::kMachine);

// Compares two versions part by part, as numbers ("2.51" < "3.0", "2.6" <
// "2.51", "2.5" == "2.5.0"); a part that is no number counts as 0. Less than,
// equal to or greater than 0.
int CompareVersions(const std::string& a, const std::string& b);
