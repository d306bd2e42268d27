/*
 * Writes time-stamped lines to the attached text file; while none is open, only the copy of an
 * error on standard error still goes out. An EInOutError from a write or from closing is swallowed
 * here, so a full disk does not stop the run.
 */
#include "setup/run_log.h"

#include <windows.h>

#include "base/fixed_digits.h"
#include "setup/silent_setup.h"

std::string RunLogTime(const SYSTEMTIME& t) {
  return FixedDigits(t.wYear, 4) + "-" + FixedDigits(t.wMonth, 2) + "-" + FixedDigits(t.wDay, 2) +
         " " + FixedDigits(t.wHour, 2) + ":" + FixedDigits(t.wMinute, 2) + ":" +
         FixedDigits(t.wSecond, 2) + "." + FixedDigits(t.wMilliseconds, 3) + " ";
}

std::string RunLogSignature(const std::string& program_name) {
  return program_name + " Setup ";
}

void TRunLog::Attach(THandle file, const std::string& path) {
  if (file.valid()) file_.Attach(std::move(file), path);
}

void TRunLog::Close() {
  if (!file_.IsOpen()) return;
  try {
    file_.Close();
  } catch (const EInOutError&) {
  }
}

void TRunLog::Line(const std::string& text) {
  if (!file_.IsOpen()) return;
  SYSTEMTIME now;
  GetLocalTime(&now);
  try {
    file_.WriteLine(RunLogTime(now) + text);
  } catch (const EInOutError&) {
  }
}

void TRunLog::Error(const std::string& text) {
  Line("Error: " + text);
  SayOnStandardError("Error: " + text);
}

void LogPutBack(TRunLog& log, const std::vector<std::string>& not_put_back) {
  // Two leftovers give two error lines, and the closing line then points to them as listed above;
  // an empty list skips the loop.
  for (const std::string& left : not_put_back) log.Error("could not put back " + left);
  log.Line(not_put_back.empty() ? kEverythingPutBack : kNotEverythingPutBack);
}
