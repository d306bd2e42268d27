// What the machine must be for the product (the description's [Conditions]):
// a lowest Windows version and a 64-bit Windows. The setup program checks
// them before it asks or writes anything; a machine that does not meet them
// gets a message saying what it needs.
#pragma once

#include <string>

struct TWindowsVersion {
  unsigned major = 0, minor = 0, build = 0;  // 0.0.0: any
  bool operator<(const TWindowsVersion& o) const;
  // MAJOR.MINOR, with .BUILD when it is not 0.
  std::string Text() const;
};

struct TSystemConditions {
  TWindowsVersion min_windows;
  bool requires_64bit = false;
};

// What the machine is.
struct TMachine {
  TWindowsVersion windows;
  bool is_64bit = false;
};

// This machine's: the version the system reports of itself (RtlGetVersion,
// which a program's manifest cannot change, unlike GetVersionEx), and
// whether Windows itself is 64-bit (IsWow64Process2 where the system has it,
// GetNativeSystemInfo otherwise), whatever this program is built for.
TMachine ThisMachine();

// The message for the first condition the machine does not meet, naming
// the product; empty when it meets them all.
std::string UnmetCondition(const std::string& product_name, const TSystemConditions& needed,
                           const TMachine& machine);
