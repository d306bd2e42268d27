// The writers of the install log, install.log in the destination directory
// (its lines and their order: product/install_layout.h), one line kind each,
// and the timestamp of its first and last lines.
#pragma once

#include <string>

#include "base/exceptions.h"
#include "platform/text_file.h"
#include "product/install_layout.h"

using install_layout::kInstallLogName;

// The local date and time cannot be put in the user's format.
class EDateTimeFormatError : public Exception {
 public:
  explicit EDateTimeFormatError(unsigned long error_code);
};

namespace msg {
inline constexpr const char* kCannotFormatDateTime = "Could not format the date and time";
}

// The system's SYSTEMTIME, so that includers need not have windows.h.
struct _SYSTEMTIME;

// The user's short date, then one blank and the long time unless the time of
// day is exactly 00:00:00 (then the date alone).
std::string LogTimestamp(const _SYSTEMTIME& local_time);

// Creates install_dir + "install.log" anew (install_dir ends in a backslash),
// emptying an earlier log. Every writer below adds one line; all raise
// EInOutError when the file cannot be created or written.
void CreateInstallLog(TTextFile& log, const std::string& install_dir);
void LogInstallStarted(TTextFile& log);  // "*** Install started: " + now
void LogAppName(TTextFile& log, const std::string& program_name);
void LogCopy(TTextFile& log, const std::string& target_path);
void LogRegKey(TTextFile& log, const std::string& key_path);  // relative to its root
void LogCreateFile(TTextFile& log, const std::string& path);
void LogInstallCompleted(TTextFile& log);  // "*** Install Completed: " + now
