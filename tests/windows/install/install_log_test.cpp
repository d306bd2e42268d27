// The install log byte for byte: each line kind with its prefix and CR LF,
// the timestamp in the user's formats, and the log replaced on every run.
#include "setup/install_log.h"

#include <gtest/gtest.h>

#include <regex>

#include "product/install_record.h"
#include "tests/support/test_support.h"
#include "tests/windows/install/user_locale_formats.h"

namespace {

// Goes through raw bytes so that the comparisons see the CR LF pairs exactly as they stand in the
// file.
std::string ReadText(const std::string& path) {
  const Bytes b = ReadFileBytes(path);
  return std::string(b.begin(), b.end());
}

TEST(InstallLog, LinesCarryTheirPrefixesAndEndInCrLf) {
  TempDir dir;
  // The directory carries its own trailing backslash: the tests read the log back from install_dir
  // + "install.log", with no separator added in between.
  const std::string install_dir = dir.str() + "\\";
  TTextFile log;
  CreateInstallLog(log, install_dir);
  LogAppName(log, "Tarnlink");
  LogCopy(log, "C:\\Program Files\\Tarnlink\\Tarnlink.exe");
  LogRegKey(log, "ftp\\shell\\open\\command");
  LogCreateFile(log, "C:\\Program Files\\Tarnlink\\sites.ini");
  // Closed before the file is read back, so that the comparison covers everything the calls above
  // wrote.
  log.Close();
  EXPECT_EQ(ReadText(install_dir + "install.log"),
            "AppName: Tarnlink\r\n"
            "Copy: C:\\Program Files\\Tarnlink\\Tarnlink.exe\r\n"
            "RegKey: ftp\\shell\\open\\command\r\n"
            "CreateFile: C:\\Program Files\\Tarnlink\\sites.ini\r\n");
}

// What the setup writes, the uninstaller reads back: every line kind, from
// the one definition of the format both sides use.
TEST(InstallLog, WhatTheSetupWritesTheUninstallerReads) {
  TempDir dir;
  const std::string install_dir = dir.str() + "\\";
  TTextFile log;
  CreateInstallLog(log, install_dir);
  LogInstallStarted(log);
  LogAppName(log, "Tarnlink");
  LogCopy(log, "C:\\P\\Tarnlink.exe");
  // The last letter of the file name is two UTF-8 bytes, C3 A9, and both must come back unchanged
  // from a log that is otherwise ASCII.
  LogCopy(log, "C:\\P\\docs\\caf\xC3\xA9.txt");
  LogRegKey(log, "ftp\\shell\\open\\command");
  LogCreateFile(log, "C:\\Links\\Tarnlink.lnk");
  LogCreateFile(log, "C:\\P\\sites.ini");
  LogInstallCompleted(log);
  log.Close();
  const InstallRecord record = ReadInstallLog(install_dir + "install.log");
  EXPECT_EQ(record.app_name, "Tarnlink");
  // Vectors compare element by element, so the paths must also come back in the order they were
  // logged.
  EXPECT_EQ(record.copied,
            (std::vector<std::string>{"C:\\P\\Tarnlink.exe", "C:\\P\\docs\\caf\xC3\xA9.txt"}));
  EXPECT_EQ(record.reg_key, "ftp\\shell\\open\\command");
  EXPECT_EQ(record.created,
            (std::vector<std::string>{"C:\\Links\\Tarnlink.lnk", "C:\\P\\sites.ini"}));
  EXPECT_TRUE(record.completed);
}

TEST(InstallLog, StartAndCompletionLinesCarryTheUsersDateAndTime) {
  // Fixes the formats before anything is logged; the pattern below fits only a yyyy-MM-dd date and
  // a 24-hour time.
  UserLocaleFormats formats("yyyy-MM-dd", "HH:mm:ss");
  TempDir dir;
  TTextFile log;
  CreateInstallLog(log, dir.str() + "\\");
  LogInstallStarted(log);
  LogInstallCompleted(log);
  log.Close();
  // The time group is optional because a run at exactly midnight logs the date alone. regex_match
  // must consume the whole text, so an extra line or a missing CR LF fails too.
  const std::regex expected(
      "\\*\\*\\* Install started: \\d{4}-\\d\\d-\\d\\d( \\d\\d:\\d\\d:\\d\\d)?\r\n"
      "\\*\\*\\* Install Completed: \\d{4}-\\d\\d-\\d\\d( \\d\\d:\\d\\d:\\d\\d)?\r\n");
  const std::string text = ReadText(dir.str() + "\\install.log");
  EXPECT_TRUE(std::regex_match(text, expected)) << text;
}

TEST(InstallLog, ANewRunReplacesTheEarlierLog) {
  TempDir dir;
  const std::string install_dir = dir.str() + "\\";
  // The longer name comes first on purpose: its line takes 35 bytes and the second 17, so a log
  // overwritten without being truncated would still end in 18 bytes of the first run.
  for (const char* name : {"First with a longer name", "Second"}) {
    TTextFile log;
    CreateInstallLog(log, install_dir);
    LogAppName(log, name);
    log.Close();
  }
  EXPECT_EQ(ReadText(install_dir + "install.log"), "AppName: Second\r\n");
}

TEST(InstallLog, ADestinationThatDoesNotExistIsAnInvalidFilename) {
  TempDir dir;
  TTextFile log;
  // Caught by hand rather than with EXPECT_THROW because the message is checked as well as the
  // type.
  try {
    CreateInstallLog(log, dir.str() + "\\missing\\");
    FAIL() << "no exception";
  } catch (const EInOutError& e) {
    EXPECT_STREQ(e.what(), "Invalid filename");
  }
}

struct TimestampCase {
  const char* short_date;
  const char* long_time;
  SYSTEMTIME time;
  const char* expected;
};

class LogTimestampRule : public testing::TestWithParam<TimestampCase> {};

// The time is passed in, so no case depends on the clock. Only hour, minute and second all at zero
// drop the time: 00:00:00 gives "22.12.2026", while 00:00:01 gives "22.12.2026 00:00:01".
TEST_P(LogTimestampRule, ShortDateThenLongTimeUnlessMidnight) {
  const TimestampCase& c = GetParam();
  // LogTimestamp takes no formats as arguments, so the case's own must be in force before the
  // call.
  UserLocaleFormats formats(c.short_date, c.long_time);
  EXPECT_EQ(LogTimestamp(c.time), c.expected);
}

// SYSTEMTIME: year, month, day of week, day, hour, minute, second, milliseconds.
INSTANTIATE_TEST_SUITE_P(
    Formats, LogTimestampRule,
    testing::Values(
        TimestampCase{
            "dd.MM.yyyy", "HH:mm:ss", {2026, 12, 2, 22, 13, 5, 9, 0}, "22.12.2026 13:05:09"},
        TimestampCase{"dd.MM.yyyy", "HH:mm:ss", {2026, 12, 2, 22, 0, 0, 0, 0}, "22.12.2026"},
        TimestampCase{
            "dd.MM.yyyy", "HH:mm:ss", {2026, 12, 2, 22, 0, 0, 1, 0}, "22.12.2026 00:00:01"},
        TimestampCase{
            "dd.MM.yyyy", "HH:mm:ss", {2026, 12, 2, 22, 12, 0, 0, 0}, "22.12.2026 12:00:00"},
        TimestampCase{
            "M/d/yyyy", "h:mm:ss tt", {2026, 1, 4, 8, 13, 5, 9, 0}, "1/8/2026 1:05:09 PM"},
        TimestampCase{"M/d/yyyy", "h:mm:ss tt", {2026, 1, 4, 8, 0, 0, 0, 0}, "1/8/2026"}));

}  // namespace
