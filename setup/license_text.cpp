/*
 * Reads the license bytes from the program's own resource and turns them into text an edit control
 * can show whole.
 */
#include "setup/license_text.h"

#include <windows.h>

#include "base/os_seam.h"

std::wstring LicenseTextForDisplay(const std::string& utf8) {
  std::string text = utf8;
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  // MultiByteToWideChar fails on a length of zero, so text that was only a byte-order mark ends
  // here.
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  // The first call only counts the UTF-16 units; with the length given, no terminator is counted.
  std::wstring wide(
      static_cast<size_t>(MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0)), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), static_cast<int>(wide.size()));
  for (wchar_t& c : wide)
    if (c == L'\0') c = L' ';
  return wide;
}

std::string LicenseResourceText() {
  int64_t size = 0;
  const void* bytes =
      os::Module::Self().FindResourceBytes(kLicenseResource, kLicenseResourceType, size);
  if (!bytes) return {};
  return std::string(static_cast<const char*>(bytes), static_cast<size_t>(size));
}
