// The exit statuses of the setup program and of the product's uninstaller,
// in the codes that deployment tools know from other Windows installers;
// one definition for both programs (cmake/winget_manifest.cmake reads the
// setup program's, the lines above the uninstaller's, for its manifest).
#pragma once

// The setup program.
inline constexpr int kExitInstalled = 0;
// Installed, but a file in use is replaced only when Windows next starts
// (the setup never restarts the machine itself).
inline constexpr int kExitRestartNeeded = 3010;
inline constexpr int kExitCancelled = 1602;  // by the user; everything put back
inline constexpr int kExitFailed = 1603;     // everything put back
inline constexpr int kExitAlreadyRunning = 1618;
inline constexpr int kExitNewerInstalled = 1638;
inline constexpr int kExitInvalidCommandLine = 1639;

// The uninstaller: 0 everything removed, 1 something stayed (listed), 2 the
// log is missing, damaged or not the registered installation's (nothing
// removed); kExitCancelled when the user answered No, kExitAlreadyRunning
// when another removal runs.
inline constexpr int kExitRemoved = 0;
inline constexpr int kExitSomethingStayed = 1;
inline constexpr int kExitDamagedLog = 2;
