// The run's log (/LOG=): the time before every line in its one fixed form,
// an earlier log of the program written over (with or without times) while
// any other file is refused, and what it says after putting a run back.
#include "setup/run_log.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <regex>
#include <string>
#include <vector>

#include "platform/log_target.h"
#include "tests/support/test_support.h"

namespace {

SYSTEMTIME At(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second, WORD ms) {
  SYSTEMTIME t{};
  t.wYear = year;
  t.wMonth = month;
  t.wDay = day;
  t.wHour = hour;
  t.wMinute = minute;
  t.wSecond = second;
  t.wMilliseconds = ms;
  return t;
}

TEST(RunLogTime, OneFixedWidthFormWhateverTheLocale) {
  const struct {
    SYSTEMTIME time;
    const char* text;
  } rows[] = {
      {At(2026, 12, 26, 9, 30, 1, 123), "2026-12-26 09:30:01.123 "},
      {At(2027, 1, 2, 0, 0, 0, 0), "2027-01-02 00:00:00.000 "},
      {At(1999, 10, 31, 23, 59, 59, 999), "1999-10-31 23:59:59.999 "},
      {At(2026, 3, 4, 5, 6, 7, 8), "2026-03-04 05:06:07.008 "},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(RunLogTime(row.time), row.text);
    EXPECT_EQ(RunLogTime(row.time).size(), kRunLogTimeWidth);
  }
}

class RunLogFile : public testing::Test {
 protected:
  // Opened as the setup opens it, then the lines written.
  TLogTarget Open() { return OpenLogTarget(path_, RunLogSignature("Tarnlink"), kRunLogTimeWidth); }
  std::vector<std::string> Written(const std::vector<std::string>& lines) {
    TRunLog log;
    TLogTarget target = Open();
    EXPECT_TRUE(target.handle.valid()) << target.problem;
    log.Attach(std::move(target.handle), path_);
    for (const std::string& l : lines) log.Line(l);
    log.Close();
    const Bytes bytes = ReadFileBytes(path_);
    const std::string text(bytes.begin(), bytes.end());
    std::vector<std::string> read;
    for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos;
         start = end + 2)
      read.push_back(text.substr(start, end - start));
    return read;
  }
  TempDir dir_;
  std::string path_ = dir_.str() + "\\setup.log";
};

TEST_F(RunLogFile, EveryLineStartsWithItsTime) {
  const std::vector<std::string> lines =
      Written({"Tarnlink Setup 2.51, with its wizard.", "Copying Files", "  README.TXT"});
  ASSERT_EQ(lines.size(), 3u);
  const std::regex time("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} ");
  EXPECT_TRUE(std::regex_search(lines[0], time, std::regex_constants::match_continuous));
  EXPECT_EQ(lines[0].substr(kRunLogTimeWidth), "Tarnlink Setup 2.51, with its wizard.");
  EXPECT_EQ(lines[2].substr(kRunLogTimeWidth), "  README.TXT");
}

TEST_F(RunLogFile, AnEarlierLogIsWrittenOverAndAnyOtherFileRefused) {
  Written({"Tarnlink Setup 2.51, without windows."});
  EXPECT_TRUE(Open().handle.valid());  // one of its own, with times
  WriteFileBytes(path_, BytesOf("Tarnlink Setup 2.5, without windows.\r\n"));
  EXPECT_TRUE(Open().handle.valid());  // one of an earlier version, without
  WriteFileBytes(path_, BytesOf("2026-12-26 09:30:01.123 Other Setup 1.0\r\n"));
  TLogTarget other = Open();
  EXPECT_FALSE(other.handle.valid());
  EXPECT_EQ(other.problem, "it is a file that is not an earlier log of this program");
  EXPECT_EQ(ReadFileBytes(path_), BytesOf("2026-12-26 09:30:01.123 Other Setup 1.0\r\n"));
}

// What stayed is listed, and then the log never says that everything was
// put back.
TEST_F(RunLogFile, PuttingBackSaysWhatStayed) {
  TRunLog log;
  TLogTarget target = Open();
  log.Attach(std::move(target.handle), path_);
  LogPutBack(log, {"C:\\Program Files\\Pebble\\pebble.exe: Access denied"});
  LogPutBack(log, {});
  log.Close();
  const Bytes bytes = ReadFileBytes(path_);
  const std::string text(bytes.begin(), bytes.end());
  const size_t error =
      text.find("Error: could not put back C:\\Program Files\\Pebble\\pebble.exe: Access denied");
  const size_t not_all = text.find(kNotEverythingPutBack);
  const size_t all = text.find(kEverythingPutBack);
  ASSERT_NE(error, std::string::npos) << text;
  EXPECT_LT(error, not_all);
  EXPECT_LT(not_all, all);  // the second, complete run's line only
  EXPECT_EQ(text.find(kEverythingPutBack, all + 1), std::string::npos);
}

}  // namespace
