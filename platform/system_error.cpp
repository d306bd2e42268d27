/*
 * Fetches the system's message for an error code and trims it to a phrase that fits inside a
 * longer sentence.
 */
#include "platform/system_error.h"

#include <windows.h>

std::string SystemErrorText(unsigned long error_code) {
  char* text = nullptr;
  const DWORD n = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error_code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string s = n ? std::string(text, n) : "system error " + std::to_string(error_code);
  // FormatMessageA allocated this buffer with LocalAlloc, so LocalFree must release it.
  if (text) LocalFree(text);
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ' || s.back() == '.'))
    s.pop_back();
  return s;
}
