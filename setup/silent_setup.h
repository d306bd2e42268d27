// The installation without any window (/S), or with the progress window
// alone (/SILENT): the same checks and the same run as the wizard's, with
// the answers the options give instead of the wizard's questions. The destination is the /D= path,
// else the earlier installation's place, else the default; a missing one is made. Files that are
// replaced are kept in Backup only with /BACKUP. A file in use is tried again for a few seconds,
// then replaced when Windows next starts (status 3010). Nothing is ever asked: a failure puts back
// everything the run did, the exit status says what happened, and /LOG= has each step and each
// error with its text.
#pragma once

#include <string>

#include "base/exceptions.h"
#include "setup/command_line.h"
#include "setup/run_log.h"
#include "setup/setup_control.h"

// How long a file in use is tried again before the run fails.
inline constexpr int kSilentRetryMilliseconds = 5000;
inline constexpr int kSilentRetryInterval = 250;

class TfrmCopy;

// Returns the exit status (product/exit_status.h). The progress window, when
// given, is shown for the run; the log is open when /LOG= named one.
int RunSilentSetup(const TSetupOptions& options, const TSetupControl& settings, TRunLog& log,
                   TfrmCopy* progress_window = nullptr);

// The password file's first line is empty.
TARN_EXCEPTION_CLASS(EEmptyPassword, Exception);

// The password of the build that asks for credentials: the first line of
// the file. Raises EInOutError when the file cannot be read, EEmptyPassword
// when that line is empty.
std::string ReadPasswordFile(const std::string& path);

// One line on standard error, where a run without windows says what stopped
// it; nothing when the program has no standard error.
void SayOnStandardError(const std::string& text);
