// Removing the product's file associations and the packager's own registry
// values: each only while it still holds what the setup wrote for this
// installation, the value it replaced put back from what the uninstall entry
// kept (or deleted, when there was none), and then the keys left empty, up to
// the classes or Software key they lie in. A value changed since the
// installation is the user's now and stays.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "product/product_identity.h"

struct TPackagerRemoval {
  std::vector<std::string> removed;
  std::vector<std::string> not_removed;  // each with its reason
  std::vector<std::string> left_alone;   // each with why
};

// app_dir: the installation directory, without a trailing backslash.
TPackagerRemoval RemovePackagerRegistry(const ProductFacts& product, const std::string& app_dir,
                                        ProductScope scope);
