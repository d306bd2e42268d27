// What the robot sees of the desktop: top-level windows, their child controls,
// each control's class, text and state, and the running processes. Every query
// of another process's window goes through SendMessageTimeout, so a program
// that hangs makes a step fail instead of the robot.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace robot {

// Sends a message that only asks something, to a window of any process; false
// when the window did not answer in time.
bool Query(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, DWORD_PTR& result);

std::string ClassOf(HWND hwnd);
bool HasClass(HWND hwnd, const std::string& cls);  // letter case ignored
std::string TextOf(HWND hwnd);                     // WM_GETTEXT, also for edits of other processes

// Top-level windows in Z order, hidden ones included.
std::vector<HWND> TopLevelWindows();
// Every descendant of `parent`, depth first in Z order, hidden ones included.
std::vector<HWND> Descendants(HWND parent);

// The entries of a list box or combo box (one whose entries are strings), in
// order; empty for any other control.
std::vector<std::string> ItemsOf(HWND hwnd);
// The index of the selected entry of a list box or combo box, -1 for none.
int SelectedItem(HWND hwnd);

// A visible top-level window with exactly this caption (and class, unless
// empty); nullptr when there is none.
HWND FindVisibleTopLevel(const std::string& caption, const std::string& cls);

// The window's rectangle in its parent's client area (a top-level window's
// on the screen).
RECT PlaceOf(HWND hwnd);

// One line for a window: class, text, id, state, place and size in its parent.
std::string DescribeWindow(HWND hwnd);
// The window and all its descendants, one line each, indented by depth; the
// entries of list and combo boxes follow their box.
std::string DescribeTree(HWND top);

bool ProcessRunning(const std::string& image_name);

}  // namespace robot
