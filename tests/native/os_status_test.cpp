// The failure convention of the OS seam: a Status carries the system's code
// and the Windows code it stands for, its words come from SystemErrorText,
// and a Result holds a value or the Status that kept it from being made.
#include <gtest/gtest.h>

#include <string>

#include "base/exceptions.h"
#include "base/os_seam.h"
#include "tests/support/test_support.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#endif

namespace {

struct CodeRow {
  int native;
  int code;           // as the engine sees it on both systems
  const char* words;  // what SystemErrorText gives, or nullptr: any text
};

#ifdef _WIN32
// Wine's words and Windows' differ; what holds on both is checked.
const CodeRow kRows[] = {
    {ERROR_FILE_NOT_FOUND, 2, nullptr},   {ERROR_PATH_NOT_FOUND, 3, nullptr},
    {ERROR_ACCESS_DENIED, 5, nullptr},    {ERROR_DISK_FULL, 112, nullptr},
    {ERROR_ALREADY_EXISTS, 183, nullptr},
};
#else
const CodeRow kRows[] = {
    {ENOENT, 2, "No such file or directory"},
    {ENOTDIR, 3, "Not a directory"},
    {EMFILE, 4, "Too many open files"},
    {EACCES, 5, "Permission denied"},
    {EROFS, 5, "Read-only file system"},
    {ENOSPC, 112, "No space left on device"},
    {EEXIST, 183, "File exists"},
    {EIO, 1000 + EIO, "Input/output error"},
};
#endif

TEST(SystemErrorText, GivesTheSystemsWordsWithoutLineEndOrFullStop) {
  for (const CodeRow& row : kRows) {
    const std::string text = os::SystemErrorText(static_cast<unsigned long>(row.native));
    if (row.words) {
      EXPECT_EQ(text, row.words) << row.native;
    }
    ASSERT_FALSE(text.empty()) << row.native;
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << row.native << ": " << text;
    EXPECT_NE(text.back(), '.') << row.native << ": " << text;
    EXPECT_NE(text.back(), ' ') << row.native << ": " << text;
  }
}

TEST(SystemErrorText, NamesACodeTheSystemHasNoWordsFor) {
  EXPECT_EQ(os::SystemErrorText(0x1234567), "system error 19088743");
}

TEST(Status, OwnFailuresHaveWordsAndCodesNoSystemGives) {
  const struct {
    os::OwnFailure failure;
    const char* words;
  } rows[] = {
      {os::OwnFailure::kChangedWhileOpened, "changed again and again while it was opened"},
      {os::OwnFailure::kMovedMeanwhile,
       "made outside its directory: the directory was moved or replaced meanwhile"},
  };
  for (const auto& row : rows) {
    const os::Status s = os::Status::Own(row.failure);
    EXPECT_FALSE(s.ok());
    EXPECT_EQ(s.code(), static_cast<int>(row.failure));
    EXPECT_EQ(os::Status::FromSystem(s.native_code()), s);
    EXPECT_EQ(s.message(), row.words);
    EXPECT_FALSE(s.not_found());
  }
}

TEST(Status, CarriesTheSystemsCodeAndTheWindowsCodeItStandsFor) {
  for (const CodeRow& row : kRows) {
    const os::Status s = os::Status::FromSystem(row.native);
    EXPECT_FALSE(s.ok()) << row.native;
    EXPECT_FALSE(s) << row.native;
    EXPECT_EQ(s.code(), row.code) << row.native;
    EXPECT_EQ(s.native_code(), row.native);
    EXPECT_EQ(s.not_found(), row.code == 2 || row.code == 3) << row.native;
    EXPECT_EQ(s.message(), os::SystemErrorText(static_cast<unsigned long>(row.native)));
  }
  const os::Status ok;
  EXPECT_TRUE(ok.ok());
  EXPECT_EQ(ok.code(), 0);
  EXPECT_EQ(ok.message(), "");
  EXPECT_EQ(os::Status::FromSystem(0), ok);
}

TEST(Status, FromTheSeamCarriesTheFailureOfItsOwnCall) {
  TempDir tmp;
  const std::string missing = (tmp.path() / "missing" / "file").string();
  const os::Result<os::File> opened = os::File::OpenRead(missing);
  ASSERT_FALSE(opened);
  EXPECT_TRUE(opened.status().not_found());
  // Another call that fails differently in between changes nothing.
  const std::string here = tmp.path().string();
  const os::Status made = os::MakeDirectory(here);
  EXPECT_EQ(made.code(), 183);
  EXPECT_TRUE(opened.status().not_found());
  EXPECT_EQ(msg::SystemFailure(missing + ": cannot open", opened.status()),
            missing + ": cannot open: " + opened.status().message());
}

#ifndef _WIN32
// A device that takes no byte: the write's own failure comes back with it.
TEST(Status, AWriteThatFailsCarriesItsCause) {
  os::Result<os::File> full = os::File::Create("/dev/full");
  ASSERT_TRUE(full) << full.status().message();
  const char bytes[3] = {'a', 'b', 'c'};
  const os::Result<int64_t> written = full->Write(bytes, sizeof bytes);
  ASSERT_FALSE(written);
  EXPECT_EQ(written.status().code(), 112);
  EXPECT_EQ(written.status().message(), "No space left on device");
}
#endif

TEST(Result, HoldsAValueOrTheFailure) {
  const os::Result<int64_t> value = int64_t{42};
  EXPECT_TRUE(value.ok());
  EXPECT_EQ(*value, 42);
  EXPECT_TRUE(value.status().ok());
  const os::Result<int64_t> failed = os::Status::FromSystem(kRows[0].native);
  EXPECT_FALSE(failed.ok());
  EXPECT_EQ(failed.status().code(), 2);
  EXPECT_EQ(failed.value_or(-1), -1);
}

}  // namespace
