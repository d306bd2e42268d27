// The rights a program runs with, and a program's start of itself with
// administrator rights: the programs' manifests ask for none, so a program
// whose work needs them (a machine-wide installation or its removal) starts
// itself again through the system's "runas" and ends as that copy ends.
#pragma once

#include <string>

#include "base/exceptions.h"

// True when the program runs as the local system account (as deployment
// services run setups), with no interactive user.
bool RunningAsLocalSystem();
// True when the program has administrator rights in full: elevated, or
// where the system has no split between a user's two tokens (Wine).
bool RunningElevated();

// The user declined to give the program administrator rights.
TARN_EXCEPTION_CLASS(EElevationDeclined, Exception);
// The program could not start itself with them.
TARN_EXCEPTION_CLASS(EElevationFailed, Exception);

// Starts the program itself again with administrator rights, with the
// command tail given, waits for it and returns its exit status. Raises
// EElevationDeclined with declined_text, or EElevationFailed with
// failed_text and the system's reason.
int RunElevatedCopy(const std::string& tail, const std::string& declined_text,
                    const std::string& failed_text);
