// What an installation recorded in its install log, as the uninstaller reads it.
// The log's lines are "*** Install started: ", "AppName: ", "Copy: ",
// "RegKey: ", "CreateFile: " and "*** Install Completed: ", each ended by CR LF;
// a log with any other line, or without its first two, is damaged. So is a log
// longer than any installation writes: it is refused before anything is read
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
