/*
 * Reads an install log under a size limit, splits it into lines and sorts them by prefix into a
 * record. The first two lines have fixed roles; those after them may come in any order until the
 * completion line, which must be last. Anything else raises EDamagedInstallLog, so a caller never
 * gets a partly filled record.
 */
#include "product/install_record.h"

#include "base/os_seam.h"
#include "platform/files.h"
#include "product/install_layout.h"

namespace {

// Changes rest only on a match: "Copy: C:\a.exe" leaves "C:\a.exe". A line shorter than the prefix
// simply fails to match.
bool TakePrefix(const std::string& line, const char* prefix, std::string& rest) {
  const std::string p(prefix);
  if (line.compare(0, p.size(), p) != 0) return false;
  rest = line.substr(p.size());
  return true;
}

}  // namespace

InstallRecord ParseInstallLog(const std::string& text) {
  InstallRecord record;
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    // Tested before each line is added: 10000 lines pass, one more raises.
    if (lines.size() == kMaxInstallLogLines)
      throw EDamagedInstallLog("The install log has more than " +
                               std::to_string(kMaxInstallLogLines) +
                               " lines, more than any installation writes.");
    const size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));  // a last line without its CR LF: cut short
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  std::string rest;
  if (lines.empty() || !TakePrefix(lines[0], install_layout::kLogStarted, rest))
    throw EDamagedInstallLog("The install log does not begin with its start line.");
  // The name serves as a single key name below the uninstall root, so an empty one or one with a
  // separator, such as "A\B", is refused.
  if (lines.size() < 2 || !TakePrefix(lines[1], install_layout::kLogAppName, rest) ||
      rest.empty() || rest.find_first_of("\\/") != std::string::npos)
    throw EDamagedInstallLog("The install log does not name the product on its second line.");
  record.app_name = rest;
  for (size_t i = 2; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (record.completed)
      throw EDamagedInstallLog("The install log goes on after its completion line.");
    // A prefix with no path after it matches no later branch either, and ends in the error below.
    if (TakePrefix(line, install_layout::kLogCopy, rest) && !rest.empty()) {
      record.copied.push_back(rest);
    } else if (TakePrefix(line, install_layout::kLogCreateFile, rest) && !rest.empty()) {
      record.created.push_back(rest);
    } else if (TakePrefix(line, install_layout::kLogRegKey, rest)) {
      // A later RegKey line replaces an earlier one, and its text may be empty.
      record.reg_key = rest;
    } else if (TakePrefix(line, install_layout::kLogCompleted, rest)) {
      record.completed = true;
    } else {
      throw EDamagedInstallLog("Line " + std::to_string(i + 1) +
                               " of the install log is not one it can hold: " + line.substr(0, 80));
    }
  }
  return record;
}

InstallRecord ReadInstallLog(const std::string& path) {
  // Sharing for writing lets the log be read while another handle has it open for writing.
  const TFileRead log = ReadFileUpTo(path, kMaxInstallLogBytes, FILE_SHARE_READ | FILE_SHARE_WRITE);
  if (!log.opened)
    throw EDamagedInstallLog("The install log " + path +
                             " cannot be opened: " + log.status.message() + ".");
  if (!log.status) throw EDamagedInstallLog("The install log " + path + " cannot be read.");
  if (log.bytes.size() > kMaxInstallLogBytes)
    throw EDamagedInstallLog("The install log " + path +
                             " is larger than any installation writes (over " +
                             std::to_string(kMaxInstallLogBytes >> 20) + " MB).");
  return ParseInstallLog(log.bytes);
}
