// Sets the user's short date and long time formats for a test and puts the
// earlier ones back afterwards, so date texts can be compared exactly.
#pragma once

#include <windows.h>

#include <string>

class UserLocaleFormats {
 public:
  UserLocaleFormats(const std::string& short_date, const std::string& long_time);
  ~UserLocaleFormats();
  UserLocaleFormats(const UserLocaleFormats&) = delete;
  UserLocaleFormats& operator=(const UserLocaleFormats&) = delete;

 private:
  std::string old_date_;
  std::string old_time_;
};
