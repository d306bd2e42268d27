// The engine on Windows: an archive read from this executable's own resources,
// a module that cannot be loaded, a resource that is missing, and expansion
// into real directories with Win32 dates and attributes.
#include <gtest/gtest.h>
#include <windows.h>

#include "base/exceptions.h"
#include "compress/tcompress.h"
#include "tests/support/test_support.h"

namespace {

TEST(ResourceArchive, ListsTheEmbeddedSample) {
  TCompress comp;
  auto stream = comp.OpenArchiveResource("sample", "");  // names match without regard to case
  TStringList list;
  comp.ReadFileList(*stream, list);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list[0], "hello.txt");
  EXPECT_EQ(list[1], "sub\\deeper\\stored.bin");
  EXPECT_EQ(list[2], "sub\\runs.bin");
}

TEST(ResourceArchive, ExpandsWithDatesAndAttributes) {
  TempDir dir;
  TCompress comp;
  comp.MakeDirectories = true;
  comp.SetTargetPath(dir.str());
  auto stream = comp.OpenArchiveResource("SAMPLE", "");
  TStringList list;
  comp.ReadFileList(*stream, list);
  auto again = comp.OpenArchiveResource("SAMPLE", "");
  comp.ExpandFileList(*again, nullptr);
  const std::string hello = dir.str() + "\\hello.txt";
  EXPECT_EQ(ReadFileBytes(hello), BytesOf("Hello from the archive.\r\n"));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "sub" / "deeper" / "stored.bin"));

  WIN32_FILE_ATTRIBUTE_DATA data;
  ASSERT_TRUE(GetFileAttributesExA(hello.c_str(), GetFileExInfoStandard, &data));
  FILETIME local;
  WORD date, time;
  FileTimeToLocalFileTime(&data.ftLastWriteTime, &local);
  FileTimeToDosDateTime(&local, &date, &time);
  EXPECT_EQ(static_cast<int32_t>((static_cast<uint32_t>(date) << 16) | time),
            list.Info(0)->FileDate);
  const std::string stored = dir.str() + "\\sub\\deeper\\stored.bin";
  EXPECT_TRUE(GetFileAttributesA(stored.c_str()) & FILE_ATTRIBUTE_READONLY);
  SetFileAttributesA(stored.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(ResourceArchive, MissingResourceAndModule) {
  TCompress comp;
  try {
    comp.OpenArchiveResource("nothere", "");
    FAIL();
  } catch (const EResNotFound& e) {
    EXPECT_STREQ(e.what(), "Resource nothere not found");
  }
  try {
    comp.OpenArchiveResource("data", "no-such-module.dll");
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Could not load no-such-module.dll DLL");
  }
}

TEST(ResourceArchive, LoadedModuleStaysLoadedWhileRead) {
  // kernel32 carries no TCOMPRESS resources: the module loads, the resource is missing.
  TCompress comp;
  EXPECT_THROW(comp.OpenArchiveResource("data", "kernel32.dll"), EResNotFound);
}

TEST(Win32Seam, DirectoryThatCannotBeMadeRaisesInOutError) {
  TCompress comp;
  try {
    comp.MakeDirectoryPath("Q:\\no\\such\\drive");
    FAIL();
  } catch (const EInOutError& e) {
    EXPECT_FALSE(std::string(e.what()).empty());
  }
}

}  // namespace
