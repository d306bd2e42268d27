// What an installation recorded in its install log (its lines and their
// order: product/install_layout.h), as the uninstaller reads it, and the setup
// when it carries an earlier installation's lines over. A log longer than any
// installation writes is damaged too: it is refused before anything is read
// from it, so that the work it can cause stays bounded.
#pragma once

#include <string>
#include <vector>

#include "base/exceptions.h"

TARN_EXCEPTION_CLASS(EDamagedInstallLog, Exception);

// Far more than an installation writes (the product's files, a few
// shortcuts and its own files, also after many upgrades).
inline constexpr size_t kMaxInstallLogBytes = 1u << 20;
inline constexpr size_t kMaxInstallLogLines = 10000;

struct InstallRecord {
  std::string app_name;
  std::vector<std::string> copied;   // "Copy: " paths, in the order written
  std::vector<std::string> created;  // "CreateFile: " paths
  std::string reg_key;               // the last "RegKey: " path
  bool completed = false;            // the completion line was written
};

// Parses the text of a log; raises EDamagedInstallLog naming the first bad line.
InstallRecord ParseInstallLog(const std::string& text);
// Reads and parses the log file; a file that cannot be read is damaged too.
InstallRecord ReadInstallLog(const std::string& path);
