// Text to number conversion with the platform's conversion error.
#pragma once

#include <string>

#include "base/exceptions.h"

TARN_EXCEPTION_CLASS(EConvertError, Exception);

// A decimal integer with an optional sign; anything else raises EConvertError
// "'<text>' is not a valid integer value".
int StrToInt(const std::string& text);

// The GUI library's own message; those every program shares are in base/messages.h.
namespace msg {
inline std::string NotAnInteger(const std::string& text) {
  return "'" + text + "' is not a valid integer value";
}
}  // namespace msg
