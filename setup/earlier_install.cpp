/*
 * Reads a product's uninstall entry from the registry and orders version strings, so that a caller
 * can tell whether the installed version is newer.
 */
#include "setup/earlier_install.h"

#include <cstdlib>
#include <vector>

#include "base/win_path.h"
#include "platform/registry.h"
#include "product/install_layout.h"
#include "product/install_scope.h"

namespace {

// Trailing zero parts are dropped, but the first part stays: "2.5.0" gives 2 and 5, "0.0" gives 0.
// At the last part dot is npos, and substr cuts the oversized count to the rest of the string.
std::vector<long> PartsOf(const std::string& version) {
  std::vector<long> parts;
  size_t start = 0;
  for (;;) {
    const size_t dot = version.find('.', start);
    parts.push_back(std::strtol(version.substr(start, dot - start).c_str(), nullptr, 10));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  while (parts.size() > 1 && parts.back() == 0) parts.pop_back();
  return parts;
}

}  // namespace

TEarlierInstall FindEarlierInstall(const std::string& product_name, ProductScope scope) {
  TEarlierInstall earlier;
  TRegistry reg(EntryRoot(scope));
  reg.SetAccess(KEY_QUERY_VALUE);
  if (!reg.OpenKey(install_layout::kUninstallKeyRoot + product_name, false)) return earlier;
  earlier.found = true;
  // A failed read leaves found set; the location comes first, so a failure at the version keeps
  // it.
  try {
    earlier.location = reg.ReadString(install_layout::kInstallLocationValue);
    earlier.version = reg.ReadString(install_layout::kDisplayVersionValue);
  } catch (const ERegistryException&) {
  }
  earlier.location = WithoutTrailingSeparators(earlier.location, kBackslash);
  return earlier;
}

int CompareVersions(const std::string& a, const std::string& b) {
  const std::vector<long> x = PartsOf(a), y = PartsOf(b);
  for (size_t i = 0; i < x.size() || i < y.size(); ++i) {
    // The shorter version is filled up with zeros: 2.5 against 2.5.1 compares 0 with 1 and gives
    // -1.
    const long p = i < x.size() ? x[i] : 0, q = i < y.size() ? y[i] : 0;
    if (p != q) return p < q ? -1 : 1;
  }
  return 0;
}
