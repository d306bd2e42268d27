#include "controls/dir_label.h"

#include <vector>

#include "platform/gdi.h"
#include "platform/wide_text.h"

std::string MinimizePath(const std::string& path,
                         const std::function<bool(const std::string&)>& fits) {
  if (fits(path)) return path;
  // Drive ("C:"), the directories between, and the last part.
  std::string drive;
  std::string rest = path;
  if (rest.size() >= 2 && rest[1] == ':') {
    drive = rest.substr(0, 2);
    rest = rest.substr(2);
  }
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= rest.size()) {
    const size_t end = rest.find('\\', start);
    const std::string part =
        rest.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!part.empty()) parts.push_back(part);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  if (parts.empty()) return path;
  const std::string last = parts.back();
  parts.pop_back();
  // Drop leading directories one at a time.
  for (size_t dropped = 1; dropped <= parts.size(); ++dropped) {
    std::string candidate = drive + "\\...";
    for (size_t i = dropped; i < parts.size(); ++i) candidate += "\\" + parts[i];
    candidate += "\\" + last;
    if (fits(candidate)) return candidate;
  }
  return "...\\" + last;
}

TDirLabel::TDirLabel(TWinControl* parent) : TLabel(parent) {
  SetAutoSize(false);
  SetShowAccelChar(false);
}

void TDirLabel::SetDirName(const std::string& path) {
  dir_name_ = path;
  SetCaption(path);
}

std::string TDirLabel::DisplayText(HDC dc) const {
  const int width = Width();
  TSavedDC saved(dc);
  SelectObject(dc, FontHandle(Font()));
  return MinimizePath(dir_name_,
                      [&](const std::string& s) { return TextExtentOf(dc, s).cx <= width; });
}
