// The setup program's exit status, in the codes that deployment tools know
// from other Windows installers.
#pragma once

inline constexpr int kExitInstalled = 0;
inline constexpr int kExitCancelled = 1602;  // by the user; everything put back
inline constexpr int kExitFailed = 1603;     // everything put back
inline constexpr int kExitAlreadyRunning = 1618;
inline constexpr int kExitNewerInstalled = 1638;
inline constexpr int kExitInvalidCommandLine = 1639;
