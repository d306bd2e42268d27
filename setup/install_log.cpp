/*
 * Turns the events of an installation run into lines of text in a log file that the caller owns.
 * No state is kept between calls, so the lines stand in the order in which the run calls the
 * writers. The first and last lines take the current local time, formatted by Windows for the
 * user.
 */
#include "setup/install_log.h"

#include <windows.h>

namespace {

using Formatter = int(WINAPI*)(LCID, DWORD, const SYSTEMTIME*, LPCSTR, LPSTR, int);

// One date or time text in the user's default locale; the buffer is sized by
// asking first, so a long format cannot be cut short.
std::string FormatWithUserLocale(Formatter format, DWORD flags, const SYSTEMTIME& time) {
  // The size counts the terminating zero: a date of 10 characters gives 11, and the zero is cut
  // off again below.
  const int size = format(LOCALE_USER_DEFAULT, flags, &time, nullptr, nullptr, 0);
  if (size <= 0) throw EDateTimeFormatError(GetLastError());
  std::string text(static_cast<size_t>(size), '\0');
  if (format(LOCALE_USER_DEFAULT, flags, &time, nullptr, text.data(), size) <= 0)
    throw EDateTimeFormatError(GetLastError());
  text.resize(text.find('\0'));
  return text;
}

// Milliseconds count too: at 00:00:00.500 the time is still written.
bool IsMidnight(const SYSTEMTIME& t) {
  return t.wHour == 0 && t.wMinute == 0 && t.wSecond == 0 && t.wMilliseconds == 0;
}

std::string Now() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return LogTimestamp(now);
}

}  // namespace

EDateTimeFormatError::EDateTimeFormatError(unsigned long error_code)
    : Exception(msg::SystemFailure(msg::kCannotFormatDateTime,
                                   os::Status::FromSystem(static_cast<int>(error_code)))) {}

std::string LogTimestamp(const SYSTEMTIME& local_time) {
  std::string text = FormatWithUserLocale(GetDateFormatA, DATE_SHORTDATE, local_time);
  if (!IsMidnight(local_time)) {
    text += ' ';
    text += FormatWithUserLocale(GetTimeFormatA, 0, local_time);
  }
  return text;
}

// InstallFiles passes its work directory here, not the destination, and moves the closed log into
// place at the end.
void CreateInstallLog(TTextFile& log, const std::string& install_dir) {
  log.Rewrite(install_dir + kInstallLogName);
}

void LogInstallStarted(TTextFile& log) {
  log.WriteLine(std::string(install_layout::kLogStarted) + Now());
}

void LogAppName(TTextFile& log, const std::string& program_name) {
  log.WriteLine(std::string(install_layout::kLogAppName) + program_name);
}

// CarryOver takes this function and LogCreateFile by pointer, so both must keep the same
// parameters.
void LogCopy(TTextFile& log, const std::string& target_path) {
  log.WriteLine(std::string(install_layout::kLogCopy) + target_path);
}

void LogRegKey(TTextFile& log, const std::string& key_path) {
  log.WriteLine(std::string(install_layout::kLogRegKey) + key_path);
}

void LogCreateFile(TTextFile& log, const std::string& path) {
  log.WriteLine(std::string(install_layout::kLogCreateFile) + path);
}

void LogInstallCompleted(TTextFile& log) {
  log.WriteLine(std::string(install_layout::kLogCompleted) + Now());
}
