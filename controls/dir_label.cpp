/*
 * A directory label that stores the full path and works out the shortened form against the device
 * context it is given. MinimizePath handles only text and leaves measuring to its callback, so it
 * needs no window.
 */
#include "controls/dir_label.h"

#include <vector>

#include "base/win_path.h"
#include "platform/gdi.h"
#include "platform/wide_text.h"

// C:\A\B\C is tried whole, then as C:\...\B\C and C:\...\C; the last resort, ...\C, is returned
// without asking `fits`.
std::string MinimizePath(const std::string& path,
                         const std::function<bool(const std::string&)>& fits) {
  if (fits(path)) return path;
  // Drive ("C:"), the directories between, and the last part.
  const std::string drive(IsDriveRoot(PathRootOf(path, kBackslash)) ? RootName(path, kBackslash)
                                                                    : "");
  std::vector<std::string> parts;
  for (const std::string_view part : PathNames(path, kBackslash)) parts.emplace_back(part);
  // Without a name there is nothing to drop, and back() needs a non-empty vector.
  if (parts.empty()) return path;
  const std::string last = parts.back();
  parts.pop_back();
  // Drop leading directories one at a time.
  for (size_t dropped = 1; dropped <= parts.size(); ++dropped) {
    std::string candidate = drive + "\\...";
    for (size_t i = dropped; i < parts.size(); ++i) candidate = JoinPath(candidate, parts[i]);
    candidate = JoinPath(candidate, last);
    if (fits(candidate)) return candidate;
  }
  return JoinPath("...", last);
}

TDirLabel::TDirLabel(TWinControl* parent) : TLabel(parent) {
  SetAutoSize(false);
  // An ampersand in a directory name must show as itself, not underline the next letter.
  SetShowAccelChar(false);
}

void TDirLabel::SetDirName(const std::string& path) {
  dir_name_ = path;
  SetCaption(path);
}

std::string TDirLabel::DisplayText(HDC dc) const {
  const int width = Width();
  TSavedDC saved(dc);
  // Text extents depend on the selected font, so it is selected before measuring.
  SelectObject(dc, FontHandle(Font()));
  return MinimizePath(dir_name_,
                      [&](const std::string& s) { return TextExtentOf(dc, s).cx <= width; });
}
