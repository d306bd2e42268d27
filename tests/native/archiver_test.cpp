// The archiver's verbs: a directory tree through create, list, test and
// extract, byte for byte, and stored names.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "compress/exceptions.h"
#include "tests/support/test_support.h"
#include "tools/archiver.h"
#include "tools/member_names.h"

namespace fs = std::filesystem;

namespace {

std::string Captured(const std::function<void(FILE*)>& f) {
  FILE* tmp = std::tmpfile();
  f(tmp);
  std::rewind(tmp);
  std::string s;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, tmp)) > 0) s.append(buf, n);
  std::fclose(tmp);
  return s;
}

void MakeTree(const fs::path& root) {
  fs::create_directories(root / "docs" / "deep");
  WriteFileBytes(root / "readme.txt", TextLike(20000, 1));
  WriteFileBytes(root / "docs" / "runs.bin", Bytes(100000, 0x41));
  WriteFileBytes(root / "docs" / "deep" / "noise.bin", RandomBytes(9000, 2));  // does not shrink: stored
  WriteFileBytes(root / "docs" / "deep" / "empty", {});
}

class ArchiverRoundTrip : public ::testing::TestWithParam<TCompressMethod> {};

TEST_P(ArchiverRoundTrip, TreeSurvivesCreateListTestExtract) {
  TempDir tmp;
  MakeTree(tmp.path() / "src");
  ArchiverOptions opt;
  opt.method = GetParam();
  opt.directory = (tmp.path() / "src").string();
  const std::string archive = (tmp.path() / "tree.arc").string();
  const std::string created = Captured([&](FILE* out) { CreateArchive(archive, {"readme.txt", "docs"}, opt, out, stderr); });
  EXPECT_NE(created.find("adding: " + DisplayName("docs\\deep\\noise.bin") + " (NON"), std::string::npos) << created;

  opt.verbose = true;
  const std::string listing = Captured([&](FILE* out) { ListArchive(archive, {}, opt, out, stderr); });
  EXPECT_NE(listing.find(DisplayName("docs\\runs.bin")), std::string::npos) << listing;
  EXPECT_NE(listing.find("4 files, archive total 129000 bytes"), std::string::npos) << listing;

  const std::string tested = Captured([&](FILE* out) { EXPECT_EQ(TestArchive(archive, {}, opt, out, stderr), 0); });
  EXPECT_NE(tested.find("4 files OK"), std::string::npos) << tested;

  opt.directory = (tmp.path() / "out").string();
  EXPECT_EQ(ExtractArchive(archive, {}, opt, stdout, stderr), 0);
  for (const char* rel : {"readme.txt", "docs/runs.bin", "docs/deep/noise.bin", "docs/deep/empty"})
    EXPECT_EQ(ReadFileBytes(tmp.path() / "out" / rel), ReadFileBytes(tmp.path() / "src" / rel)) << rel;
  // Dates travel with the two-second grain of the format.
  const auto drift = fs::last_write_time(tmp.path() / "out" / "readme.txt") -
                     fs::last_write_time(tmp.path() / "src" / "readme.txt");
  EXPECT_LT(std::chrono::abs(drift), std::chrono::seconds(2));
}

INSTANTIATE_TEST_SUITE_P(Methods, ArchiverRoundTrip, ::testing::Values(cmStored, cmRLE));

TEST(Archiver, NothingToAddLeavesNoArchive) {
  TempDir tmp;
  ArchiverOptions opt;
  const std::string archive = (tmp.path() / "x.arc").string();
  EXPECT_EQ(CreateArchive(archive, {(tmp.path() / "missing").string()}, opt, stdout, stderr), 1);
  EXPECT_TRUE(fs::is_empty(tmp.path()));
}

TEST(Archiver, DamagedArchiveFailsTheTest) {
  TempDir tmp;
  MakeTree(tmp.path() / "src");
  ArchiverOptions opt;
  opt.method = cmRLE;
  opt.quiet = true;
  const std::string archive = (tmp.path() / "t.arc").string();
  CreateArchive(archive, {(tmp.path() / "src" / "docs").string()}, opt, stdout, stderr);
  Bytes bytes = ReadFileBytes(archive);
  bytes[bytes.size() - 30] ^= 0x01;
  WriteFileBytes(archive, bytes);
  EXPECT_EQ(TestArchive(archive, {}, opt, stdout, stderr), 1);
}

TEST(Archiver, StoredNamesUseBackslashesAndStayRelative) {
  EXPECT_EQ(StoredNameFor("a/b/c.txt"), "a\\b\\c.txt");
  EXPECT_EQ(StoredNameFor("/abs/./x"), "abs\\x");
  EXPECT_EQ(StoredNameFor("C:\\dir\\y"), "dir\\y");
  EXPECT_THROW(StoredNameFor("a/../b"), Exception);
}

}  // namespace
