// The engine on a Windows whose narrow strings are not UTF-8 (this test
// program carries no manifest, so it runs in the legacy ANSI code page, as
// every program does on Windows before 10 version 1903): a name outside ASCII
// is refused with a clear error, on the way into an archive and out of it,
// instead of becoming another name; ASCII names work as before.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>

#include "base/exceptions.h"
#include "compress/archive_writer.h"
#include "compress/stream.h"
#include "compress/tcompress.h"
#include "tests/support/test_support.h"

namespace {

const std::string kCafe = "caf\xC3\xA9.txt";   // UTF-8, as an archive stores it
const std::string kPlaceholder = "cafe_.txt";  // as long as kCafe

// A stored archive of one file named `name`.
Bytes ArchiveOf(const std::string& name) {
  TCompress comp;
  TMemoryStream out;
  const Bytes content = BytesOf("caf\xC3\xA9\r\n");
  TArchiveWriter writer(comp, out, cmStored, static_cast<int32_t>(content.size()));
  TMemoryStream source(content);
  writer.AddFile({name}, source, static_cast<int32_t>(content.size()), cmStored);
  return out.Data();
}

TEST(LegacyCodePage, TheProcessIsNotUtf8) {
  ASSERT_NE(GetACP(), static_cast<UINT>(CP_UTF8));
}

TEST(LegacyCodePage, ANameOutsideAsciiIsNotExpandedUnderAnotherName) {
  // The placeholder's bytes replaced by the UTF-8 name after writing.
  Bytes archive = ArchiveOf(kPlaceholder);
  auto at = std::search(archive.begin(), archive.end(), kPlaceholder.begin(), kPlaceholder.end());
  ASSERT_NE(at, archive.end());
  std::copy(kCafe.begin(), kCafe.end(), at);

  TempDir dir;
  TCompress comp;
  comp.SetTargetPath(dir.str());
  TMemoryStream stream(archive);
  try {
    comp.ExpandFileList(stream, nullptr);
    FAIL() << "expanded";
  } catch (const EUnsupportedFileName& e) {
    EXPECT_STREQ(e.what(),
                 "The file name \"caf\xC3\xA9.txt\" needs a system that takes UTF-8 file names "
                 "(Windows 10 version 1903 or later)");
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(LegacyCodePage, ANameOutsideAsciiIsNotStored) {
  EXPECT_THROW(ArchiveOf(kCafe), EUnsupportedFileName);
}

TEST(LegacyCodePage, AsciiNamesWorkAsBefore) {
  TempDir dir;
  TCompress comp;
  comp.SetTargetPath(dir.str());
  TMemoryStream stream(ArchiveOf(kPlaceholder));
  comp.ExpandFileList(stream, nullptr);
  EXPECT_EQ(ReadFileBytes(dir.path() / kPlaceholder), BytesOf("caf\xC3\xA9\r\n"));
}

}  // namespace
