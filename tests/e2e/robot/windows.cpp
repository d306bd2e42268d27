/*
 * Reads the state of windows, including those of other processes, and renders it as UTF-8 text.
 * Enumeration gathers handles, and Query fetches captions, list entries and selections by message
 * with a time limit, so a hung program can't block the caller for good. DescribeTree combines
 * these into an indented dump. Nothing is cached, so windows may change or vanish between two
 * calls.
 */
#include "tests/e2e/robot/windows.h"

#include <tlhelp32.h>

#include <cstdio>

#include "tests/e2e/robot/text.h"

namespace robot {
namespace {

constexpr UINT kQueryTimeoutMs = 3000;

// Returning TRUE keeps the enumeration going; FALSE would end it at the first window.
BOOL CALLBACK Collect(HWND hwnd, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
  return TRUE;
}

// Counts the parent steps up to top: a button inside a group box directly on top gives 2. A null
// parent also ends the walk.
int Depth(HWND hwnd, HWND top) {
  int depth = 0;
  for (HWND h = hwnd; h && h != top; h = GetParent(h)) ++depth;
  return depth;
}

}  // namespace

// The return value tells whether the message was answered in time; the answer itself is in result,
// which is 0 after a failure.
bool Query(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, DWORD_PTR& result) {
  result = 0;
  return SendMessageTimeoutW(hwnd, msg, wp, lp, SMTO_ABORTIFHUNG, kQueryTimeoutMs, &result) != 0;
}

bool HasClass(HWND hwnd, const std::string& cls) {
  return _stricmp(ClassOf(hwnd).c_str(), cls.c_str()) == 0;
}

std::string ClassOf(HWND hwnd) {
  wchar_t name[256];
  int n = GetClassNameW(hwnd, name, 256);
  return Narrow(std::wstring(name, n > 0 ? n : 0));
}

std::string TextOf(HWND hwnd) {
  DWORD_PTR length = 0, copied = 0;
  if (!Query(hwnd, WM_GETTEXTLENGTH, 0, 0, length)) return {};
  // One extra character for the terminator: "OK" reports 2, so the buffer holds 3 and the copied
  // count of 2 trims it again.
  std::wstring text(length + 1, L'\0');
  if (!Query(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), copied))
    return {};
  text.resize(copied < text.size() ? copied : text.size() - 1);
  return Narrow(text);
}

std::vector<std::string> ItemsOf(HWND hwnd) {
  const bool list = HasClass(hwnd, "ListBox"), combo = HasClass(hwnd, "ComboBox");
  std::vector<std::string> items;
  if (!list && !combo) return items;
  DWORD_PTR count = 0;
  if (!Query(hwnd, list ? LB_GETCOUNT : CB_GETCOUNT, 0, 0, count)) return items;
  for (WPARAM i = 0; i < count; ++i) {
    DWORD_PTR length = 0, copied = 0;
    // LB_ERR (-1, perhaps as 32 bits) while the box is being refilled: take
    // the entries as far as they could be read; the caller polls again.
    if (!Query(hwnd, list ? LB_GETTEXTLEN : CB_GETLBTEXTLEN, i, 0, length) || LONG(length) < 0 ||
        length > 0x7FFF)
      break;
    std::wstring text(length + 1, L'\0');
    Query(hwnd, list ? LB_GETTEXT : CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()), copied);
    // An error value exceeds length and yields an empty entry, which is still added so that later
    // indexes keep matching the selection.
    text.resize(copied <= length ? copied : 0);
    items.push_back(Narrow(text));
  }
  return items;
}

int SelectedItem(HWND hwnd) {
  // Other window classes keep -1, which matches no entry.
  DWORD_PTR index = DWORD_PTR(-1);
  if (HasClass(hwnd, "ListBox")) Query(hwnd, LB_GETCURSEL, 0, 0, index);
  if (HasClass(hwnd, "ComboBox")) Query(hwnd, CB_GETCURSEL, 0, 0, index);
  // The narrowing turns an LB_ERR that arrives as 32 bits, 0xFFFFFFFF, back into -1.
  return int(LONG_PTR(index));
}

std::vector<HWND> TopLevelWindows() {
  std::vector<HWND> list;
  EnumWindows(Collect, reinterpret_cast<LPARAM>(&list));
  return list;
}

std::vector<HWND> Descendants(HWND parent) {
  std::vector<HWND> list;
  EnumChildWindows(parent, Collect, reinterpret_cast<LPARAM>(&list));
  return list;
}

HWND FindVisibleTopLevel(const std::string& caption, const std::string& cls) {
  for (HWND hwnd : TopLevelWindows()) {
    // The cheap tests come first, since TextOf may wait for the timeout on a window that doesn't
    // respond.
    if (!IsWindowVisible(hwnd)) continue;
    if (!cls.empty() && !HasClass(hwnd, cls)) continue;
    if (TextOf(hwnd) == caption) return hwnd;
  }
  return nullptr;
}

RECT PlaceOf(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  HWND parent = GetParent(hwnd);
  // GetParent returns the owner for a popup, so only real children are converted to parent client
  // coordinates; other windows stay in screen coordinates.
  if (parent && (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CHILD))
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

std::string DescribeWindow(HWND hwnd) {
  RECT r = PlaceOf(hwnd);
  char place[96];
  std::snprintf(place, sizeof place, " %s %s %ld,%ld %ldx%ld",
                IsWindowVisible(hwnd) ? "visible" : "hidden",
                IsWindowEnabled(hwnd) ? "enabled" : "disabled", r.left, r.top, r.right - r.left,
                r.bottom - r.top);
  std::string line = ClassOf(hwnd);
  line += ' ';
  line += Quoted(TextOf(hwnd));
  if (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CHILD) {
    line += " id=";
    line += std::to_string(GetDlgCtrlID(hwnd));
  }
  return line + place;
}

std::string DescribeTree(HWND top) {
  std::string out = DescribeWindow(top) + "\n";
  // Descendants returns all levels as one flat list, so the indent is worked out for each window:
  // depth 2 gives four spaces.
  for (HWND child : Descendants(top)) {
    std::string indent(2 * Depth(child, top), ' ');
    out += indent + DescribeWindow(child) + "\n";
    auto items = ItemsOf(child);
    int selected = SelectedItem(child);
    for (size_t i = 0; i < items.size(); ++i)
      out += indent + (int(i) == selected ? "  * " : "  - ") + Quoted(items[i]) + "\n";
  }
  return out;
}

bool ProcessRunning(const std::string& image_name) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return false;
  PROCESSENTRY32W entry{};
  // Process32FirstW fails unless the size is set beforehand.
  entry.dwSize = sizeof entry;
  bool found = false;
  std::wstring wanted = Widen(image_name);
  // Compares the bare file name with its extension, ignoring case, and stops at the first match.
  for (BOOL more = Process32FirstW(snapshot, &entry); more && !found;
       more = Process32NextW(snapshot, &entry))
    found = lstrcmpiW(entry.szExeFile, wanted.c_str()) == 0;
  CloseHandle(snapshot);
  return found;
}

}  // namespace robot
