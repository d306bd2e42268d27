// Failures of the windowing layer itself.
#pragma once

#include "compress/exceptions.h"

class EWindowError : public Exception {
 public:
  explicit EWindowError(const std::string& message) : Exception(message) {}
};

namespace msg {
inline constexpr const char* kCreateWindowFailed = "Error creating window";
inline constexpr const char* kRegisterClassFailed = "Error registering window class";
}  // namespace msg
