#include "product/uninstall/uninstaller.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <set>

#include "platform/files.h"
#include "platform/registry.h"

namespace {

constexpr char kUninstallRoot[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
constexpr char kAppPathsRoot[] = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";

std::string SystemMessage(DWORD code) {
  char* text = nullptr;
  const DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                     FORMAT_MESSAGE_IGNORE_INSERTS,
                                 nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string s = n ? std::string(text, n) : "system error " + std::to_string(code);
  if (text) LocalFree(text);
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ' || s.back() == '.')) s.pop_back();
  return s;
}

std::string FileNameOf(const std::string& path) {
  const size_t p = path.find_last_of("\\:");
  return p == std::string::npos ? path : path.substr(p + 1);
}

bool EndsWithLnk(const std::string& path) {
  return path.size() > 4 && SamePath(path.substr(path.size() - 4), ".lnk");
}

class Remover {
 public:
  Remover(const InstallRecord& record, const UninstallSettings& settings)
      : record_(record), settings_(settings), dest_(DirectoryOf(settings.log_path) + "\\") {}

  UninstallReport Run() {
    std::vector<std::string> seen;
    for (const std::string& p : record_.copied) RemoveFile(p, IsInside(p, dest_), seen);
    for (const std::string& p : record_.created) RemoveFile(p, IsInside(p, dest_) || EndsWithLnk(p), seen);
    // A file that stayed (in use, read-only) can be removed by running the
    // uninstaller again: the log, the uninstall entry and the uninstaller
    // itself stay for that.
    report_.kept_for_another_run = !report_.not_removed.empty();
    if (!report_.kept_for_another_run) RemoveFile(settings_.log_path, true, seen);
    RemoveEmptyDirectories();
    RemoveRegistryEntries();
    if (!report_.kept_for_another_run) ScheduleSelf();
    return std::move(report_);
  }

 private:
  void RemoveFile(const std::string& path, bool ours, std::vector<std::string>& seen) {
    for (const std::string& s : seen)
      if (SamePath(s, path)) return;
    seen.push_back(path);
    if (!IsPlainAbsolutePath(path) || !ours) {
      report_.not_removed.push_back(path + ": not removed, it lies outside the installation");
      return;
    }
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return;  // not there
    if (!DeleteFileA(path.c_str())) {
      report_.not_removed.push_back(path + ": " + SystemMessage(GetLastError()));
      return;
    }
    report_.removed.push_back(path);
    if (IsInside(path, dest_)) dirs_.insert(DirectoryOf(path));
  }

  // Every directory from a removed file's up to the destination, deepest first;
  // only empty ones go, so a directory still holding anything stays.
  void RemoveEmptyDirectories() {
    std::set<std::string> all;
    const std::string dest_dir = DirectoryOf(settings_.log_path);
    for (std::string d : dirs_) {
      while (d.size() >= dest_dir.size() && IsInside(d + "\\", dest_)) {
        all.insert(d);
        if (SamePath(d, dest_dir)) break;
        d = DirectoryOf(d);
      }
    }
    all.insert(dest_dir);
    std::vector<std::string> order(all.begin(), all.end());
    std::sort(order.begin(), order.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (const std::string& d : order)
      if (RemoveDirectoryA(d.c_str())) report_.removed.push_back(d + "\\");
  }

  void DeleteKeyOf(HKEY root, const char* root_name, const std::string& key) {
    TRegistry reg(root);
    if (!reg.KeyExists(key)) return;
    if (reg.DeleteKey(key))
      report_.removed.push_back(std::string(root_name) + "\\" + key);
    else
      report_.not_removed.push_back(std::string(root_name) + "\\" + key + ": cannot be deleted");
  }

  // Deletes a key's default value while it still holds what the setup wrote.
  void ResetDefaultIfOurs(HKEY root, const char* root_name, const std::string& key,
                          std::initializer_list<std::string> ours) {
    TRegistry reg(root);
    reg.SetAccess(KEY_QUERY_VALUE | KEY_SET_VALUE);
    if (!reg.OpenKey(key, false)) return;
    std::string value;
    try {
      value = reg.ReadString("");
    } catch (const ERegistryException&) {
      return;  // not a text: not ours
    }
    if (std::none_of(ours.begin(), ours.end(), [&](const std::string& o) { return SamePath(value, o); })) return;
    if (reg.DeleteValue(""))
      report_.removed.push_back(std::string(root_name) + "\\" + key + " (default value)");
    else
      report_.not_removed.push_back(std::string(root_name) + "\\" + key + " (default value): cannot be deleted");
  }

  void RemoveRegistryEntries() {
    if (!report_.kept_for_another_run)
      DeleteKeyOf(HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE", kUninstallRoot + record_.app_name);
    if (!record_.copied.empty()) {
      const std::string program = record_.copied.front();
      const std::string app_paths = kAppPathsRoot + FileNameOf(program);
      TRegistry reg(HKEY_LOCAL_MACHINE);
      reg.SetAccess(KEY_QUERY_VALUE);
      bool ours = false;
      if (reg.OpenKey(app_paths, false)) {
        try {
          ours = SamePath(reg.ReadString(""), program);
        } catch (const ERegistryException&) {
        }
      }
      reg.CloseKey();
      if (ours) DeleteKeyOf(HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE", app_paths);
      ResetDefaultIfOurs(HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT", "ftp\\DefaultIcon", {program + ",0"});
      ResetDefaultIfOurs(HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT", "ftp\\shell\\open\\command",
                         {"\"" + program + "\" \"%1\"", "\"" + program + "\" %1"});
    }
    if (!settings_.credentials_key.empty() && SamePath(record_.reg_key, settings_.credentials_key))
      DeleteKeyOf(HKEY_CURRENT_USER, "HKEY_CURRENT_USER", settings_.credentials_key);
  }

  void ScheduleSelf() {
    if (settings_.self_path.empty()) return;
    if (MoveFileExA(settings_.self_path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT))
      report_.scheduled.push_back(settings_.self_path);
    else
      report_.not_removed.push_back(settings_.self_path + ": " + SystemMessage(GetLastError()));
  }

  const InstallRecord& record_;
  const UninstallSettings& settings_;
  const std::string dest_;  // with its trailing backslash
  std::set<std::string> dirs_;
  UninstallReport report_;
};

}  // namespace

bool SamePath(const std::string& a, const std::string& b) { return SameFileName(a, b); }

bool IsInside(const std::string& path, const std::string& dir) {
  return path.size() > dir.size() && SamePath(path.substr(0, dir.size()), dir);
}

std::string DirectoryOf(const std::string& path) {
  const size_t p = path.find_last_of('\\');
  return p == std::string::npos ? std::string() : path.substr(0, p);
}

bool IsPlainAbsolutePath(const std::string& path) {
  if (path.size() < 4 || !std::isalpha(static_cast<unsigned char>(path[0])) || path[1] != ':' || path[2] != '\\')
    return false;
  if (path.find('/') != std::string::npos) return false;
  size_t start = 3;
  for (size_t i = 3; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '\\') {
      const std::string part = path.substr(start, i - start);
      if (part.empty() || part == "." || part == "..") return false;
      start = i + 1;
    }
  }
  return true;
}

UninstallReport Uninstall(const InstallRecord& record, const UninstallSettings& settings) {
  return Remover(record, settings).Run();
}

std::string FormatReport(const std::string& app_name, const UninstallReport& report) {
  std::string text;
  if (report.Complete())
    text = app_name + " and all of its components were removed.";
  else
    text = app_name + " was removed, except for what is listed below.";
  auto section = [&](const char* title, const std::vector<std::string>& items, size_t max_items) {
    if (items.empty()) return;
    text += "\r\n\r\n";
    text += title;
    for (size_t i = 0; i < items.size() && i < max_items; ++i) text += "\r\n    " + items[i];
    if (items.size() > max_items) text += "\r\n    ... and " + std::to_string(items.size() - max_items) + " more";
  };
  section("Could not be removed:", report.not_removed, 20);
  if (report.kept_for_another_run)
    text += "\r\n\r\nThe install log and the entry in the list of installed programs are kept: close the "
            "programs that use these files and remove " + app_name + " again to finish.";
  section("Removed:", report.removed, 25);
  section("Removed when Windows next starts:", report.scheduled, 5);
  return text;
}
