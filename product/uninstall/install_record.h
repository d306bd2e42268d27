// What an installation recorded in its install log, as the uninstaller reads it.
// The log's lines are "*** Install started: ", "AppName: ", "Copy: ",
// "RegKey: ", "CreateFile: " and "*** Install Completed: ", each ended by CR LF;
// a log with any other line, or without its first two, is damaged.
#pragma once

#include <string>
#include <vector>

#include "compress/exceptions.h"

class EDamagedInstallLog : public Exception {
 public:
  explicit EDamagedInstallLog(const std::string& message) : Exception(message) {}
};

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
