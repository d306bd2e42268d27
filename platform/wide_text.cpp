/*
 * Converts between code page strings and UTF-16, and draws and measures text by widening it first.
 * Each conversion calls the system twice: once without a buffer for the length, then again to fill
 * a string of that size.
 */
#include "platform/wide_text.h"

std::wstring WideText(const std::string& text) {
  // The system call rejects a length of zero, so empty text returns early.
  if (text.empty()) return {};
  const int n =
      MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  // The length passed in excludes the terminator, so n does too.
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
  return wide;
}

std::string NarrowText(const std::wstring& text) {
  if (text.empty()) return {};
  const int n = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr,
                                    0, nullptr, nullptr);
  std::string narrow(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), narrow.data(), n,
                      nullptr, nullptr);
  return narrow;
}

bool NarrowTextIsUtf8() {
  return GetACP() == CP_UTF8;
}

SIZE TextExtentOf(HDC dc, const std::string& text) {
  const std::wstring wide = WideText(text);
  SIZE size{};
  // The count is in UTF-16 units, which can differ from the narrow string's byte count.
  GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
  return size;
}

void TextOutAt(HDC dc, int x, int y, const std::string& text) {
  const std::wstring wide = WideText(text);
  TextOutW(dc, x, y, wide.c_str(), static_cast<int>(wide.size()));
}

void DrawTextIn(HDC dc, const std::string& text, RECT& r, UINT flags) {
  const std::wstring wide = WideText(text);
  DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &r, flags);
}
