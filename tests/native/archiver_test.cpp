// The archiver's verbs: a directory tree through create, list, test and
// extract, byte for byte, and stored names.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "compress/exceptions.h"
#include "tests/support/test_support.h"
#include "tools/archiver.h"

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
  opt.change_dir = (tmp.path() / "src").string();
  const std::string archive = (tmp.path() / "tree.arc").string();
  const std::string created = Captured([&](FILE* out) { CreateArchive(archive, {"readme.txt", "docs"}, opt, out); });
  EXPECT_NE(created.find("adding: docs\\deep\\noise.bin (NON"), std::string::npos) << created;

  const std::string listing = Captured([&](FILE* out) { ListArchive(archive, out); });
  EXPECT_NE(listing.find("docs\\runs.bin"), std::string::npos) << listing;
  EXPECT_NE(listing.find("4 files, archive total 129000 bytes"), std::string::npos) << listing;

  const std::string tested = Captured([&](FILE* out) { TestArchiveFile(archive, opt, out); });
  EXPECT_NE(tested.find("4 files OK"), std::string::npos) << tested;

  ExtractArchive(archive, (tmp.path() / "out").string(), opt, stdout);
  for (const char* rel : {"readme.txt", "docs/runs.bin", "docs/deep/noise.bin", "docs/deep/empty"})
    EXPECT_EQ(ReadFileBytes(tmp.path() / "out" / rel), ReadFileBytes(tmp.path() / "src" / rel)) << rel;
  // Dates travel with the two-second grain of the format.
  const auto drift = fs::last_write_time(tmp.path() / "out" / "readme.txt") -
                     fs::last_write_time(tmp.path() / "src" / "readme.txt");
  EXPECT_LT(std::chrono::abs(drift), std::chrono::seconds(2));
}

INSTANTIATE_TEST_SUITE_P(Methods, ArchiverRoundTrip, ::testing::Values(cmStored, cmRLE));

TEST(Archiver, FailedCreateLeavesNoArchive) {
  TempDir tmp;
  ArchiverOptions opt;
  const std::string archive = (tmp.path() / "x.arc").string();
  EXPECT_THROW(CreateArchive(archive, {(tmp.path() / "missing").string()}, opt, stdout), EInOutError);
  EXPECT_FALSE(fs::exists(archive));
  EXPECT_FALSE(fs::exists(archive + ".part"));
}

TEST(Archiver, DamagedArchiveFailsTheTest) {
  TempDir tmp;
  MakeTree(tmp.path() / "src");
  ArchiverOptions opt;
  opt.method = cmRLE;
  opt.quiet = true;
  const std::string archive = (tmp.path() / "t.arc").string();
  CreateArchive(archive, {(tmp.path() / "src" / "docs").string()}, opt, stdout);
  Bytes bytes = ReadFileBytes(archive);
  bytes[bytes.size() - 30] ^= 0x01;
  WriteFileBytes(archive, bytes);
  EXPECT_THROW(TestArchiveFile(archive, opt, stdout), EBadChecksum);
}

// Names outside ASCII are stored as their UTF-8 bytes and come back as the
// same names, on Linux and on Windows (whose narrow strings are UTF-8 there).
TEST(Archiver, NamesOutsideAsciiAreStoredAsUtf8AndComeBack) {
  TempDir tmp;
  const std::string cafe = "caf\xC3\xA9.txt", dir = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E",
                    data = "\xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF.bin";
  auto u8 = [](const std::string& s) { return fs::path(std::u8string(s.begin(), s.end())); };
  const fs::path src = tmp.path() / "src";
  fs::create_directories(src / u8(dir));
  WriteFileBytes(src / u8(cafe), BytesOf("caf\xC3\xA9\n"));
  WriteFileBytes(src / u8(dir) / u8(data), RandomBytes(3000, 7));
  ArchiverOptions opt;
  opt.quiet = true;
  const std::string source_dir(reinterpret_cast<const char*>(src.u8string().c_str()));
  opt.change_dir = source_dir;
  const std::string archive = (tmp.path() / "names.arc").string();
  CreateArchive(archive, {cafe, dir}, opt, stdout);

  // The records hold the UTF-8 bytes of the names, backslash-separated.
  const Bytes bytes = ReadFileBytes(archive);
  const std::string raw(bytes.begin(), bytes.end());
  EXPECT_NE(raw.find(cafe), std::string::npos);
  EXPECT_NE(raw.find(dir + "\\" + data), std::string::npos);
  const std::string listing = Captured([&](FILE* out) { ListArchive(archive, out); });
  EXPECT_NE(listing.find(dir + "\\" + data), std::string::npos) << listing;

  const fs::path out = tmp.path() / "out";
  ExtractArchive(archive, std::string(reinterpret_cast<const char*>(out.u8string().c_str())), opt, stdout);
  EXPECT_EQ(ReadFileBytes(out / u8(cafe)), ReadFileBytes(src / u8(cafe)));
  EXPECT_EQ(ReadFileBytes(out / u8(dir) / u8(data)), ReadFileBytes(src / u8(dir) / u8(data)));
}

TEST(Archiver, StoredNamesUseBackslashesAndStayRelative) {
  EXPECT_EQ(StoredNameFor("a/b/c.txt"), "a\\b\\c.txt");
  EXPECT_EQ(StoredNameFor("/abs/./x"), "abs\\x");
  EXPECT_EQ(StoredNameFor("C:\\dir\\y"), "dir\\y");
  EXPECT_THROW(StoredNameFor("a/../b"), Exception);
}

}  // namespace
