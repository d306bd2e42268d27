/*
 * Reads a whole string as a decimal int and raises EConvertError on anything left over.
 */
#include "platform/convert.h"

#include <charconv>

int StrToInt(const std::string& text) {
  const char* first = text.data();
  const char* last = first + text.size();
  // from_chars takes a minus sign but no plus.
  if (first != last && *first == '+') ++first;
  int value = 0;
  const auto [end, ec] = std::from_chars(first, last, value);
  if (text.empty() || ec != std::errc() || end != last || first == last)
    throw EConvertError(msg::NotAnInteger(text));
  return value;
}
