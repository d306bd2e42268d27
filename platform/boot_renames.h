// The file renames the system makes when Windows next starts (the
// PendingFileRenameOperations value of the session manager, which
// MoveFileEx with MOVEFILE_DELAY_UNTIL_REBOOT appends to): a file that is in
// use now is replaced then. Writing the value needs the rights to change
// HKEY_LOCAL_MACHINE; without them scheduling fails with the system's reason.
//
// The value is a list of pairs, each the source ("\??\C:\dir\new") and the
// target: "!\??\C:\dir\file" to replace a file there, "\??\C:\dir\file"
// when there must be none, empty to delete the source.
#pragma once

#include <string>
#include <vector>

#include "base/os_status.h"

inline constexpr char kSessionManagerKey[] = "SYSTEM\\CurrentControlSet\\Control\\Session Manager";
inline constexpr char kPendingRenamesValue[] = "PendingFileRenameOperations";

struct TBootRename {
  std::string source;
  std::string target;  // empty: the source is deleted
  bool replace = false;
  bool operator==(const TBootRename&) const = default;
};

// Has source renamed over target when Windows next starts.
os::Status ScheduleReplacement(const std::string& source, const std::string& target);
// The renames scheduled now, in the order the system makes them.
std::vector<TBootRename> ScheduledBootRenames();
// Takes every scheduled rename of source out of the list again (nothing to
// do when there is none).
os::Status CancelBootRenames(const std::string& source);
