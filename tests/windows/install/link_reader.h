// Reads a .lnk file back through the shell's own link object.
#pragma once

#include <windows.h>

#include <string>

struct LinkFields {
  std::string target;
  std::string description;
  std::string work_dir;
  std::string icon_path;
  int icon_index = -1;
  std::string arguments;
  WORD hot_key = 0;
};

// Raises std::runtime_error when the file cannot be loaded as a link.
LinkFields ReadLink(const std::string& lnk_path);
