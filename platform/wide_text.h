// The one place where the program's narrow strings meet UTF-16.
//
// Narrow strings are in the process's code page: UTF-8, which the programs'
// manifest asks for, or the legacy ANSI code page on a Windows that ignores
// the setting. The A functions of the window manager follow that code page,
// but GDI draws narrow text in the system's code page whatever the process
// asks for, so every text drawn or measured goes through the W functions
// below, converted here (CP_ACP is the process's code page in both cases).
//   "Tarnlink" -> L"Tarnlink"      "C:\日本語" -> L"C:\日本語" (UTF-8 code page)
#pragma once

#include <windows.h>

#include <string>

std::wstring WideText(const std::string& text);
std::string NarrowText(const std::wstring& text);
// True when narrow strings are UTF-8 (the manifest's setting is honoured).
bool NarrowTextIsUtf8();

// GDI text in the DC's selected font, through the W functions.
SIZE TextExtentOf(HDC dc, const std::string& text);
void TextOutAt(HDC dc, int x, int y, const std::string& text);
// DrawTextW with the DT_ flags; with DT_CALCRECT `r` receives the size.
void DrawTextIn(HDC dc, const std::string& text, RECT& r, UINT flags);
