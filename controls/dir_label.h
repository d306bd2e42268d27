// TDirLabel: a label that holds a full directory path (DirName) and shows it
// shortened to fit its width: leading directories are replaced by "..." one by
// one, keeping the drive and the last parts ("C:\...\Tarnlink"). The window
// text is the full path.
#pragma once

#include <functional>
#include <string>

#include "platform/std_ctrls.h"

class TDirLabel : public TLabel {
 public:
  explicit TDirLabel(TWinControl* parent);

  const std::string& DirName() const { return dir_name_; }
  void SetDirName(const std::string& path);

 protected:
  std::string DisplayText(HDC dc) const override;

 private:
  std::string dir_name_;
};

// The longest form of path that `fits` accepts, shortened as described above;
// when even "...\name" does not fit, that form all the same.
std::string MinimizePath(const std::string& path,
                         const std::function<bool(const std::string&)>& fits);
