#include "platform/canonical_path.h"

#include <windows.h>

#include <cstring>

#include "base/win_path.h"

namespace {

bool IsDrivePath(const std::string& p) {
  return PathRootOf(p, kEitherSlash) == TPathRoot::kDriveAbsolute && IsDriveLetter(p[0]);
}

bool HasForbiddenCharacter(const std::string& p) {
  for (size_t i = 0; i < p.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(p[i]);
    if (c < 0x20 || std::strchr("<>\"|?*", c) != nullptr) return true;
    if (c == ':' && i != 1) return true;  // a stream of the file, or a device
  }
  return false;
}

// Whether ok holds for every part of a drive path after its "C:\".
template <typename Check>
bool EveryPart(const std::string& path, const char* separators, Check ok) {
  for (size_t start = 3; start < path.size();) {
    size_t end = path.find_first_of(separators, start);
    if (end == std::string::npos) end = path.size();
    if (!ok(path.substr(start, end - start))) return false;
    start = end + 1;
  }
  return true;
}

bool IsDotsAndBlanks(const std::string& part) {
  return !part.empty() && part.find_first_not_of(". ") == std::string::npos;
}

}  // namespace

std::string FullPathName(const std::string& path) {
  DWORD n = GetFullPathNameA(path.c_str(), 0, nullptr, nullptr);
  if (n == 0) return {};
  std::string full(n, '\0');
  n = GetFullPathNameA(path.c_str(), n, full.data(), nullptr);
  if (n == 0 || n >= full.size()) return {};
  full.resize(n);
  return full;
}

std::string LongPathName(const std::string& full) {
  std::string existing = full, rest;
  for (;;) {
    DWORD n = GetLongPathNameA(existing.c_str(), nullptr, 0);
    if (n != 0) {
      std::string long_name(n, '\0');
      n = GetLongPathNameA(existing.c_str(), long_name.data(), n);
      if (n != 0 && n < long_name.size()) {
        long_name.resize(n);
        return long_name + rest;
      }
    }
    const std::string parent = ParentDirectory(existing);
    if (parent.size() <= 2) return full;
    rest = existing.substr(parent.size()) + rest;
    existing = parent;
  }
}

std::string CanonicalPath(const std::string& path) {
  if (!IsDrivePath(path) || HasForbiddenCharacter(path)) return {};
  // A part of dots and blanks only beyond "." and ".." is no name: the
  // system reads "..." as ".." in one place and as nothing in another.
  if (!EveryPart(path, kEitherSlash, [](const std::string& part) {
        return !IsDotsAndBlanks(part) || part == "." || part == "..";
      }))
    return {};
  std::string full = FullPathName(path);
  if (!IsDrivePath(full) || HasForbiddenCharacter(full)) return {};
  // Short names exist only for the parts that hold a '~'.
  if (full.find('~') != std::string::npos) full = LongPathName(full);
  full = WithoutTrailingSeparators(full, kBackslash);
  // Only parts that the system gives back unchanged, so that the form is
  // its own canonical form.
  if (!EveryPart(full, kBackslash, [](const std::string& part) {
        return !part.empty() && !IsDotsAndBlanks(part) && part.back() != '.' && part.back() != ' ';
      }))
    return {};
  return full;
}

bool IsBelow(const std::string& path, const std::string& dir) {
  if (dir.empty()) return false;
  const std::string prefix = WithTrailingBackslash(dir);
  return path.size() > prefix.size() && SameFileName(path.substr(0, prefix.size()), prefix);
}
