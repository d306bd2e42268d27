// The uninstaller's work: removes what an installation recorded, and reports
// what it removed and what it could not. Nothing outside what the log names is
// touched, and of what it names only what this product made: files inside the
// destination, shortcut files, the directories inside the destination that the
// removals leave empty, the product's own registry entries, and values that
// still point at the product's program.
#pragma once

#include <string>
#include <vector>

#include "product/uninstall/install_record.h"

struct UninstallSettings {
  std::string log_path;         // the install log, in the destination directory
  std::string self_path;        // the running uninstaller, removed at the next restart
  std::string credentials_key;  // the product's own key under HKEY_CURRENT_USER
};

struct UninstallReport {
  std::vector<std::string> removed;
  std::vector<std::string> not_removed;  // each with its reason
  std::vector<std::string> scheduled;    // removed when Windows next starts
  // Files stayed: the log, the uninstall entry and the uninstaller were kept.
  bool kept_for_another_run = false;
  bool Complete() const { return not_removed.empty(); }
};

UninstallReport Uninstall(const InstallRecord& record, const UninstallSettings& settings);

// The closing message: what was removed and what was not.
std::string FormatReport(const std::string& app_name, const UninstallReport& report);

// Windows path helpers, letters A to Z compared without regard to case.
bool SamePath(const std::string& a, const std::string& b);
bool IsInside(const std::string& path, const std::string& dir);  // dir ends in '\'
std::string DirectoryOf(const std::string& path);                // without the last '\'
// An absolute path on a drive ("C:\...") with no "." or ".." parts.
bool IsPlainAbsolutePath(const std::string& path);
