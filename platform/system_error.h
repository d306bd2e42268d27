// The system's own words for a Win32 error code, for messages that name what
// failed and why ("Access denied", "Sharing violation").
#pragma once

#include <string>

// The system's text for the code, without its final full stop and line end;
// "system error N" when the system has no text for it.
std::string SystemErrorText(unsigned long error_code);
