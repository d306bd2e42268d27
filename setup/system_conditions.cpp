/*
 * Compares the running machine with a product's conditions and words the first one that is not
 * met. ThisMachine gathers the facts, using functions looked up at run time so that the program
 * still starts where one of them is absent. UnmetCondition works only on the values passed to it
 * and asks the system nothing.
 */
#include "setup/system_conditions.h"

#include <windows.h>

#include <tuple>

namespace {

// {product}, {needed} and {found} are filled in.
constexpr char kNeedsNewerWindows[] =
    "{product} needs Windows {needed} or later; this computer has Windows {found}.";
constexpr char kNeeds64BitWindows[] =
    "{product} needs a 64-bit version of Windows; this computer has a 32-bit one.";

// Replaces the first {field} only; a text without that mark comes back unchanged.
std::string Filled(std::string text, const char* field, const std::string& value) {
  const std::string mark = std::string("{") + field + "}";
  const size_t at = text.find(mark);
  if (at != std::string::npos) text.replace(at, mark.size(), value);
  return text;
}

bool IsMachine64Bit(USHORT machine) {
  return machine == IMAGE_FILE_MACHINE_AMD64 || machine == IMAGE_FILE_MACHINE_ARM64 ||
         machine == IMAGE_FILE_MACHINE_IA64;
}

template <typename F>
F SystemFunction(const char* module, const char* name) {
  // The module must already be loaded, as this call does not load it. Null stands for a missing
  // module or function, and callers must test for it.
  const HMODULE h = GetModuleHandleA(module);
  return h ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(h, name))) : nullptr;
}

}  // namespace

bool TWindowsVersion::operator<(const TWindowsVersion& o) const {
  // The first differing part decides: 6.1.7601 is below 10.0.0, whatever the builds are.
  return std::tie(major, minor, build) < std::tie(o.major, o.minor, o.build);
}

std::string TWindowsVersion::Text() const {
  std::string text = std::to_string(major) + "." + std::to_string(minor);
  if (build != 0) text += "." + std::to_string(build);
  return text;
}

TMachine ThisMachine() {
  TMachine machine;
  using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
  if (const auto get_version = SystemFunction<RtlGetVersionFn>("ntdll.dll", "RtlGetVersion")) {
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
    // On failure the version stays 0.0.0, which is below any real minimum.
    if (get_version(&info) == 0)
      machine.windows = {info.dwMajorVersion, info.dwMinorVersion, info.dwBuildNumber};
  }
  using IsWow64Process2Fn = BOOL(WINAPI*)(HANDLE, USHORT*, USHORT*);
  USHORT process = 0, native = 0;
  const auto is_wow64 = SystemFunction<IsWow64Process2Fn>("kernel32.dll", "IsWow64Process2");
  // Only native is used: process describes this program, which may be a 32-bit one on a 64-bit
  // Windows.
  if (is_wow64 && is_wow64(GetCurrentProcess(), &process, &native)) {
    machine.is_64bit = IsMachine64Bit(native);
  } else {
    SYSTEM_INFO info{};
    GetNativeSystemInfo(&info);
    const WORD a = info.wProcessorArchitecture;
    machine.is_64bit = a == PROCESSOR_ARCHITECTURE_AMD64 || a == PROCESSOR_ARCHITECTURE_ARM64 ||
                       a == PROCESSOR_ARCHITECTURE_IA64;
  }
  return machine;
}

std::string UnmetCondition(const std::string& product_name, const TSystemConditions& needed,
                           const TMachine& machine) {
  // The version comes first, so a machine that fails both conditions hears of the version. A
  // minimum of 0.0.0 is met by every machine.
  if (machine.windows < needed.min_windows)
    return Filled(Filled(Filled(kNeedsNewerWindows, "product", product_name), "needed",
                         needed.min_windows.Text()),
                  "found", machine.windows.Text());
  if (needed.requires_64bit && !machine.is_64bit)
    return Filled(kNeeds64BitWindows, "product", product_name);
  return "";
}
