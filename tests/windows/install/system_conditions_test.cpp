// The conditions a product sets on the machine: each one not met named in
// its message, the version compared part by part; and this machine as the
// system reports it.
#include "setup/system_conditions.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "setup/setup_control.h"

namespace {

TEST(SystemConditions, TheFirstOneNotMetIsNamed) {
  const struct {
    TSystemConditions needed;
    TMachine machine;
    const char* message;
  } rows[] = {
      {{{10, 0, 0}, false}, {{10, 0, 19045}, true}, ""},
      {{{10, 0, 0}, false}, {{10, 0, 0}, false}, ""},
      {{{0, 0, 0}, true}, {{5, 1, 2600}, true}, ""},
      {{{10, 0, 0}, false},
       {{6, 1, 7601}, true},
       "Quillnote needs Windows 10.0 or later; this computer has Windows 6.1.7601."},
      {{{10, 0, 19041}, false},
       {{10, 0, 19040}, true},
       "Quillnote needs Windows 10.0.19041 or later; this computer has Windows 10.0.19040."},
      {{{6, 2, 0}, false},
       {{6, 1, 9999}, true},
       "Quillnote needs Windows 6.2 or later; this computer has Windows 6.1.9999."},
      {{{6, 1, 0}, false}, {{6, 10, 0}, true}, ""},  // numbers, not text
      {{{0, 0, 0}, true},
       {{10, 0, 19045}, false},
       "Quillnote needs a 64-bit version of Windows; this computer has a 32-bit one."},
      {{{10, 0, 0}, true},
       {{6, 1, 7601}, false},
       "Quillnote needs Windows 10.0 or later; this computer has Windows 6.1.7601."},
  };
  for (const auto& row : rows)
    EXPECT_EQ(UnmetCondition("Quillnote", row.needed, row.machine), row.message)
        << row.needed.min_windows.Text() << " on " << row.machine.windows.Text();
}

TEST(SystemConditions, ThisMachineIsWhatTheSystemSaysOfItself) {
  const TMachine machine = ThisMachine();
  // This program is x86-64: it runs on a 64-bit Windows only.
  EXPECT_TRUE(machine.is_64bit);
  // The build the system records of itself, which no manifest changes.
  char build[32] = {};
  DWORD size = sizeof build;
  ASSERT_EQ(RegGetValueA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows NT\\CurrentVersion",
                         "CurrentBuildNumber", RRF_RT_REG_SZ, nullptr, build, &size),
            ERROR_SUCCESS);
  EXPECT_EQ(std::to_string(machine.windows.build), build);
  EXPECT_GE(machine.windows.major, 6u);
}

TEST(SystemConditions, TarnlinkSetsNone) {
  const TSystemConditions tarnlink = BuildSystemConditions();
  EXPECT_EQ(tarnlink.min_windows.Text(), "0.0");
  EXPECT_FALSE(tarnlink.requires_64bit);
  EXPECT_EQ(UnmetCondition("Tarnlink", tarnlink, {{5, 0, 0}, false}), "");
}

}  // namespace
