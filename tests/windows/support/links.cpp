/*
 * Makes and removes symbolic links by one of two routes, chosen at each call by whether
 * kernel32.dll exports wine_get_unix_file_name. With the export, the link's path is turned into
 * its Unix name and handed to a raw Linux system call; without it, the Win32 functions do the
 * work.
 */
#include "tests/windows/support/links.h"

#include <windows.h>

#include <algorithm>
#include <stdexcept>

namespace {

using UnixFileName = char*(CDECL*)(LPCWSTR);

// A Linux system call on x86-64 with two arguments: symlink(2) is number
// 88 (the target, then the link's path), unlink(2) number 87.
long long LinuxCall(long long number, const char* a, const char* b) {
  long long result;
  // The syscall instruction overwrites rcx and r11, and the kernel reads the strings through their
  // pointers, hence the clobber list. A failure comes back as a negative error number in the
  // result.
  asm volatile("syscall" : "=a"(result) : "a"(number), "D"(a), "S"(b) : "rcx", "r11", "memory");
  return result;
}
constexpr long long kUnlink = 87;
constexpr long long kSymlink = 88;

UnixFileName UnixNameFunction() {
  return reinterpret_cast<UnixFileName>(
      GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name"));
}

// The Unix path of a Windows path, or empty.
std::string UnixNameOf(UnixFileName unix_name, const std::string& path) {
  WCHAR wide[MAX_PATH];
  MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH);
  char* name = unix_name(wide);
  if (!name) return {};
  std::string s = name;
  // The name is memory from the process heap, so it is copied first and then freed here.
  HeapFree(GetProcessHeap(), 0, name);
  return s;
}

}  // namespace

void MakeSymbolicLink(const std::string& link, const std::string& target, bool directory) {
  const UnixFileName unix_name = UnixNameFunction();
  if (!unix_name) {
    if (!CreateSymbolicLinkA(link.c_str(), target.c_str(),
                             directory ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0))
      throw std::runtime_error("cannot make the link " + link);
    return;
  }
  const std::string unix_link = UnixNameOf(unix_name, link);
  if (unix_link.empty()) throw std::runtime_error("no Unix name for " + link);
  std::string unix_target = target;
  // Only the separators change and the target stays relative: "..\outside" becomes "../outside".
  std::replace(unix_target.begin(), unix_target.end(), '\\', '/');
  if (LinuxCall(kSymlink, unix_target.c_str(), unix_link.c_str()) != 0)
    throw std::runtime_error("cannot make the link " + link);
}

void RemoveSymbolicLink(const std::string& link, bool directory) {
  const UnixFileName unix_name = UnixNameFunction();
  if (!unix_name) {
    // Win32 treats a link to a directory as a directory, which DeleteFileA refuses.
    directory ? RemoveDirectoryA(link.c_str()) : DeleteFileA(link.c_str());
    return;
  }
  const std::string unix_link = UnixNameOf(unix_name, link);
  if (!unix_link.empty()) LinuxCall(kUnlink, unix_link.c_str(), nullptr);
}
