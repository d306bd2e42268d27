/*
 * Swaps two of the user's locale settings for the life of one object. The constructor reads both
 * old values before it writes the new ones, and the destructor writes the old ones back.
 */
#include "tests/windows/install/user_locale_formats.h"

#include <stdexcept>

namespace {

std::string Get(LCTYPE type) {
  char buf[100] = {};
  GetLocaleInfoA(LOCALE_USER_DEFAULT, type, buf, sizeof buf);
  return buf;
}

void Set(LCTYPE type, const std::string& value) {
  if (!SetLocaleInfoA(LOCALE_USER_DEFAULT, type, value.c_str()))
    throw std::runtime_error("SetLocaleInfoA failed: " + std::to_string(GetLastError()));
}

}  // namespace

UserLocaleFormats::UserLocaleFormats(const std::string& short_date, const std::string& long_time)
    : old_date_(Get(LOCALE_SSHORTDATE)), old_time_(Get(LOCALE_STIMEFORMAT)) {
  Set(LOCALE_SSHORTDATE, short_date);
  Set(LOCALE_STIMEFORMAT, long_time);
}

UserLocaleFormats::~UserLocaleFormats() {
  // Not done through Set, since an exception leaving a destructor would end the program.
  SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, old_date_.c_str());
  SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, old_time_.c_str());
}
