// Text to number conversion with the platform's conversion error.
#pragma once

#include <string>

#include "compress/exceptions.h"

class EConvertError : public Exception {
 public:
  explicit EConvertError(const std::string& message) : Exception(message) {}
};

// A decimal integer with an optional sign; anything else raises EConvertError
// "'<text>' is not a valid integer value".
int StrToInt(const std::string& text);

namespace msg {
inline std::string NotAnInteger(const std::string& text) {
  return "'" + text + "' is not a valid integer value";
}
}  // namespace msg
