// The archiver's names are UTF-8 on both systems. std::filesystem reads and
// writes a narrow string in the C library's code page on Windows, which would
// turn "café" into another name, so paths go to it and come back from it as
// UTF-8 explicitly.
#pragma once

#include <filesystem>
#include <string>

#include "base/os_seam.h"
#include "compress/engine_errors.h"

inline std::filesystem::path PathOf(const std::string& name) {
  if (!os::SystemTakesName(name)) throw EUnsupportedFileName(msg::NameNeedsUtf8(name));
  return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

inline std::string NameOf(const std::filesystem::path& path) {
  const std::u8string name = path.u8string();
  return std::string(name.begin(), name.end());
}
