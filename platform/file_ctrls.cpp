/*
 * Lets the user choose a directory with two controls: a drop-down list of drive letters and a list
 * showing the current path with its subdirectories below it. Each keeps its own state (letters_
 * and drive_, entries_ and directory_) in the same order as the window's items, so that an item's
 * index leads straight to its data. User input and calls from the program both end in an update of
 * that state followed by OnChange, which is raised only when the value differs. The two controls
 * do not know each other; code that uses both has to connect them through OnChange and SetDrive.
 */
#include "platform/file_ctrls.h"

#include <algorithm>
#include <cctype>

#include "base/win_path.h"
#include "platform/files.h"
#include "platform/gdi.h"
#include "platform/wide_text.h"

namespace {
// The cast matters because tolower is undefined for negative values, which a plain char above 127
// can have.
char Lower(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}
}  // namespace

std::string NormalizeDirectory(const std::string& path) {
  char buf[MAX_PATH * 2];
  const DWORD n = GetFullPathNameA(path.c_str(), sizeof buf, buf, nullptr);
  // GetFullPathNameA returns 0 on failure and the size it needs when the buffer is too small; in
  // both cases the path is kept as given.
  std::string full = (n > 0 && n < sizeof buf) ? std::string(buf, n) : path;
  return WithoutTrailingSeparators(full, kEitherSlash);
}

std::string DriveCurrentDirectory(char letter) {
  // A drive letter and colon without a backslash mean the current directory on that drive, not its
  // root.
  const std::string drive{letter, ':'};
  return NormalizeDirectory(drive);
}

// ---- TDriveComboBox ----

TDriveComboBox::TDriveComboBox(TWinControl* parent) : TWinControl(parent) {
  CreateHandle("COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0);
  const DWORD mask = GetLogicalDrives();
  for (int i = 0; i < 26; ++i) {
    // Bit 0 stands for A, so a mask of 12 (bits 2 and 3) lists c: and d:.
    if (!(mask & (1u << i))) continue;
    const char letter = static_cast<char>('a' + i);
    // The box is created without CBS_SORT, so its items stay in the order of letters_.
    letters_.push_back(letter);
    const std::string text{letter, ':'};
    SendMessageA(Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  const std::string current = NormalizeDirectory(".");
  // Without a drive letter the search looks for '\0', which is not in the list, and the box starts
  // with nothing selected.
  const char start = IsDriveRoot(PathRootOf(current, kEitherSlash)) ? Lower(current[0]) : '\0';
  const auto it = std::find(letters_.begin(), letters_.end(), start);
  if (it != letters_.end()) {
    drive_ = start;
    SendMessageA(Handle(), CB_SETCURSEL, static_cast<WPARAM>(it - letters_.begin()), 0);
  }
}

void TDriveComboBox::BoundsChanged() {
  // The window's height includes the dropped-down list.
  if (Handle())
    SetWindowPos(Handle(), nullptr, Left(), Top(), Width(),
                 Height() + ScaleForDpi(160, WindowDpi(Handle())), SWP_NOZORDER | SWP_NOACTIVATE);
}

void TDriveComboBox::SetDrive(char letter) {
  letter = Lower(letter);
  if (letter == drive_) return;
  const auto it = std::find(letters_.begin(), letters_.end(), letter);
  // A drive that is not in the list leaves the selection as it was.
  if (it == letters_.end()) return;
  SendMessageA(Handle(), CB_SETCURSEL, static_cast<WPARAM>(it - letters_.begin()), 0);
  drive_ = letter;
  // CB_SETCURSEL sends no CBN_SELCHANGE, so the change has to be announced here; drive_ is already
  // set when the handler runs.
  if (OnChange) OnChange();
}

bool TDriveComboBox::Notify(WORD code) {
  if (code != CBN_SELCHANGE) return false;
  // Taken before OnClick, so a handler that moves the selection does not alter which drive is
  // applied below.
  const LRESULT index = SendMessageA(Handle(), CB_GETCURSEL, 0, 0);
  if (OnClick) OnClick();
  // CB_ERR, for no selection, is negative and is dropped here.
  if (index >= 0 && static_cast<size_t>(index) < letters_.size()) {
    const char letter = letters_[static_cast<size_t>(index)];
    if (letter != drive_) {
      drive_ = letter;
      if (OnChange) OnChange();
    }
  }
  return true;
}

// ---- TDirectoryListBox ----

TDirectoryListBox::TDirectoryListBox(TWinControl* parent) : TWinControl(parent) {
  // LBS_NOTIFY is needed for the double clicks that Notify handles, and leaving out LBS_SORT keeps
  // the items in the order of entries_.
  CreateHandle("LISTBOX",
               LBS_NOTIFY | LBS_HASSTRINGS | LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT |
                   WS_VSCROLL | WS_TABSTOP,
               WS_EX_CLIENTEDGE);
  directory_ = NormalizeDirectory(".");
  Fill();
}

char TDirectoryListBox::Drive() const {
  return directory_.empty() ? '\0' : Lower(directory_[0]);
}

void TDirectoryListBox::SetItemHeight(int height) {
  item_height_ = height;
  SendMessageA(Handle(), LB_SETITEMHEIGHT, 0, height);
}

void TDirectoryListBox::ScaleChanged(int to_dpi, int from_dpi) {
  // A height of 16 becomes 24 when going from 96 to 144 DPI.
  SetItemHeight(MulDiv(item_height_, to_dpi, from_dpi));
}

void TDirectoryListBox::SetDirectory(const std::string& path) {
  if (path.empty()) return;
  // path may refer to a string inside entries_ (OpenEntry passes one), which Fill clears, so it
  // must not be read after this copy is made.
  const std::string full = NormalizeDirectory(path);
  if (SameFileName(full, directory_)) return;
  directory_ = full;
  Fill();
  // Raised after Fill, so a handler finds the new entries in place.
  if (OnChange) OnChange();
}

void TDirectoryListBox::SetDrive(char letter) {
  if (Lower(letter) == Drive()) return;
  // Goes to the directory that is current on that drive, which need not be its root.
  SetDirectory(DriveCurrentDirectory(letter));
}

std::string TDirectoryListBox::EntryText(int index) const {
  // at() throws std::out_of_range for a bad index, unlike OpenEntry, which ignores one.
  return entries_.at(static_cast<size_t>(index)).name;
}

void TDirectoryListBox::OpenEntry(int index) {
  if (index >= 0 && index < Count()) SetDirectory(entries_[static_cast<size_t>(index)].path);
}

void TDirectoryListBox::Fill() {
  entries_.clear();
  // The path, level by level: "c:\", then each directory on the way down.
  std::string path;
  size_t start = 0;
  int level = 0;
  // For "c:\windows\fonts" this adds "c:\" at level 0, "windows" at 1 and "fonts" at 2, and leaves
  // level at 3 for the subdirectories.
  while (start < directory_.size()) {
    size_t end = directory_.find('\\', start);
    if (end == std::string::npos) end = directory_.size();
    const std::string part = directory_.substr(start, end - start);
    if (level == 0) {
      path = part + "\\";
      entries_.push_back({path, part + "\\", level});
    } else if (!part.empty()) {
      path = JoinPath(path, part);
      entries_.push_back({path, part, level});
    }
    ++level;
    start = end + 1;
  }
  // The last entry so far is the directory itself; its index is taken before the subdirectories
  // are appended.
  const int current = static_cast<int>(entries_.size()) - 1;
  // Then its subdirectories, sorted without regard to case.
  std::vector<std::string> subdirs = SubdirectoryNames(directory_);
  std::sort(subdirs.begin(), subdirs.end(),
            [](const std::string& a, const std::string& b) { return CompareFileNames(a, b) < 0; });
  for (const auto& name : subdirs) entries_.push_back({JoinPath(directory_, name), name, level});

  // Redrawing is off while the items are replaced, to avoid flicker; the InvalidateRect at the end
  // then paints the list once.
  SendMessageA(Handle(), WM_SETREDRAW, FALSE, 0);
  SendMessageA(Handle(), LB_RESETCONTENT, 0, 0);
  for (const auto& e : entries_)
    SendMessageA(Handle(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(e.name.c_str()));
  SendMessageA(Handle(), LB_SETCURSEL, current, 0);
  SendMessageA(Handle(), WM_SETREDRAW, TRUE, 0);
  InvalidateRect(Handle(), nullptr, TRUE);
}

bool TDirectoryListBox::Notify(WORD code) {
  if (code != LBN_DBLCLK) return false;
  OpenEntry(static_cast<int>(SendMessageA(Handle(), LB_GETCURSEL, 0, 0)));
  return true;
}

LRESULT TDirectoryListBox::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  // The dialog code asks whether the control wants this key. Claiming Enter keeps it from pressing
  // the form's default button, so that it arrives below as WM_KEYDOWN.
  if (msg == WM_GETDLGCODE && lp) {
    const auto* m = reinterpret_cast<const MSG*>(lp);
    if (m->message == WM_KEYDOWN && m->wParam == VK_RETURN) return DLGC_WANTMESSAGE;
  }
  if (msg == WM_KEYDOWN && wp == VK_RETURN) {
    OpenEntry(static_cast<int>(SendMessageA(Handle(), LB_GETCURSEL, 0, 0)));
    return 0;
  }
  return TWinControl::WndProc(msg, wp, lp);
}

void TDirectoryListBox::DrawItem(const DRAWITEMSTRUCT& item) {
  // The item is -1 when an empty list box is asked to draw its focus.
  if (item.itemID == static_cast<UINT>(-1) || item.itemID >= entries_.size()) return;
  const Entry& e = entries_[item.itemID];
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  HDC dc = item.hDC;
  TSavedDC saved(dc);
  SetDCBrushColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  FillRect(dc, &item.rcItem, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  // A small folder mark, then the name, indented by level; measured in the
  // item's height, so that they grow with the DPI (16 pixels at 96 DPI).
  const int h = item.rcItem.bottom - item.rcItem.top;
  // Each level moves the entry by half the item's height: at a height of 16, level 2 starts 2 + 16
  // = 18 pixels from the left.
  const int x = item.rcItem.left + 2 + e.level * h / 2;
  const int mid = (item.rcItem.top + item.rcItem.bottom) / 2;
  // At a height of 16 the mark is 11 wide and 8 high, and the name starts 15 after the mark's left
  // edge.
  RECT folder{x, mid - h / 4, x + h * 11 / 16, mid + h / 4};
  SetDCBrushColor(dc, RGB(224, 192, 64));
  FillRect(dc, &folder, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
  RECT text = item.rcItem;
  text.left = x + h * 15 / 16;
  DrawTextIn(dc, e.name, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &item.rcItem);
}
