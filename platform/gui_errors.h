// Failures of the windowing layer itself.
#pragma once

#include "base/exceptions.h"

TARN_EXCEPTION_CLASS(EWindowError, Exception);

// The GUI library's own messages; those every program shares are in base/messages.h.
namespace msg {
inline constexpr const char* kCreateWindowFailed = "Error creating window";
inline constexpr const char* kRegisterClassFailed = "Error registering window class";
// Misuses that would leave a window whose messages reach the wrong object.
inline constexpr const char* kWindowCreatedTwice = "A control's window was created twice";
inline constexpr const char* kParentWithoutWindow =
    "A control's window was created before its parent's";
}  // namespace msg
