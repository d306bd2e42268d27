// The archiver's verbs: a directory tree through create, list, test and
// extract, byte for byte, and stored names.
#include "tools/archiver.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <stdio.h>
#endif

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "compress/engine_errors.h"
#include "tests/support/test_support.h"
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
  WriteFileBytes(root / "docs" / "deep" / "noise.bin",
                 RandomBytes(9000, 2));  // does not shrink: stored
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
  const std::string created = Captured([&](FILE* out) {
    CreateArchive(archive, {"readme.txt", "docs"}, opt, out, stderr);
  });
  EXPECT_NE(created.find("adding: " + DisplayName("docs\\deep\\noise.bin") + " (NON"),
            std::string::npos)
      << created;

  opt.verbose = true;
  const std::string listing =
      Captured([&](FILE* out) { ListArchive(archive, {}, opt, out, stderr); });
  EXPECT_NE(listing.find(DisplayName("docs\\runs.bin")), std::string::npos) << listing;
  EXPECT_NE(listing.find("4 files, 129000 bytes expanded from "), std::string::npos) << listing;
  EXPECT_NE(listing.find(" stored, archive total 129000 bytes"), std::string::npos) << listing;

  const std::string tested =
      Captured([&](FILE* out) { EXPECT_EQ(TestArchive(archive, {}, opt, out, stderr), 0); });
  EXPECT_NE(tested.find("4 files OK"), std::string::npos) << tested;

  opt.directory = (tmp.path() / "out").string();
  EXPECT_EQ(ExtractArchive(archive, {}, opt, stdout, stderr), 0);
  for (const char* rel : {"readme.txt", "docs/runs.bin", "docs/deep/noise.bin", "docs/deep/empty"})
    EXPECT_EQ(ReadFileBytes(tmp.path() / "out" / rel), ReadFileBytes(tmp.path() / "src" / rel))
        << rel;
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

// Names outside ASCII are stored as their UTF-8 bytes and come back as the
// same names, on Linux and on Windows (whose narrow strings are UTF-8 there).
TEST(Archiver, NamesOutsideAsciiAreStoredAsUtf8AndComeBack) {
  TempDir tmp;
  const std::string cafe = "caf\xC3\xA9.txt", dir = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E",
                    data = "\xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF.bin";
  auto u8 = [](const std::string& s) { return fs::path(std::u8string(s.begin(), s.end())); };
  auto name = [](const fs::path& p) {
    const std::u8string n = p.u8string();
    return std::string(n.begin(), n.end());
  };
  const fs::path src = tmp.path() / "src";
  fs::create_directories(src / u8(dir));
  WriteFileBytes(src / u8(cafe), BytesOf("caf\xC3\xA9\n"));
  WriteFileBytes(src / u8(dir) / u8(data), RandomBytes(3000, 7));
  ArchiverOptions opt;
  opt.quiet = true;
  opt.directory = name(src);
  const std::string archive = (tmp.path() / "names.arc").string();
  EXPECT_EQ(CreateArchive(archive, {cafe, dir}, opt, stdout, stderr), 0);

  // The records hold the UTF-8 bytes of the names, backslash-separated.
  const Bytes bytes = ReadFileBytes(archive);
  const std::string raw(bytes.begin(), bytes.end());
  EXPECT_NE(raw.find(cafe), std::string::npos);
  EXPECT_NE(raw.find(dir + "\\" + data), std::string::npos);

  opt.directory = name(tmp.path() / "out");
  EXPECT_EQ(ExtractArchive(archive, {}, opt, stdout, stderr), 0);
  EXPECT_EQ(ReadFileBytes(tmp.path() / "out" / u8(cafe)), ReadFileBytes(src / u8(cafe)));
  EXPECT_EQ(ReadFileBytes(tmp.path() / "out" / u8(dir) / u8(data)),
            ReadFileBytes(src / u8(dir) / u8(data)));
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

// The archive's bytes do not depend on the number of jobs, nor on the memory
// budget that decides which files wait in memory and which are written
// straight into the archive when their turn comes.
std::string Numbered(const char* format, long long a, long long b = 0) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, a, b);
  return buf;
}

TEST(Archiver, JobsAndMemoryBudgetDoNotChangeTheBytes) {
  TempDir tmp;
  const fs::path src = tmp.path() / "src";
  fs::create_directories(src);
  for (uint32_t i = 0; i < 24; ++i)
    WriteFileBytes(src / Numbered("f%lld", 100 + i),
                   i % 3 == 0 ? RandomBytes(3000 * i, i) : TextLike(7000 * i, i));
  ArchiverOptions opt;
  opt.quiet = true;
  opt.directory = src.string();
  Bytes first;
  for (const unsigned jobs : {1u, 3u, 8u}) {
    for (const int64_t budget : {int64_t{0}, int64_t{60000}, int64_t{64} << 20}) {
      opt.jobs = jobs;
      opt.memory_budget = budget;
      const fs::path archive = tmp.path() / Numbered("j%lld-%lld.arc", jobs, budget);
      ASSERT_EQ(CreateArchive(archive.string(), {"."}, opt, stdout, stderr), 0);
      const Bytes bytes = ReadFileBytes(archive);
      if (first.empty()) first = bytes;
      EXPECT_EQ(bytes, first) << jobs << " jobs, budget " << budget;
    }
  }
  opt.directory = (tmp.path() / "out").string();
  opt.jobs = 4;
  EXPECT_EQ(ExtractArchive((tmp.path() / "j1-0.arc").string(), {}, opt, stdout, stderr), 0);
  for (uint32_t i = 0; i < 24; ++i) {
    const std::string name = Numbered("f%lld", 100 + i);
    EXPECT_EQ(ReadFileBytes(tmp.path() / "out" / name), ReadFileBytes(src / name)) << name;
  }
}

// Adding keeps the members not named, first and in their order, and
// replaces those named (letters A to Z without regard to case).
TEST(Archiver, AddingReplacesByNameAndKeepsTheRest) {
  TempDir tmp;
  const fs::path src = tmp.path() / "src";
  fs::create_directories(src);
  for (const char* n : {"a", "b", "c"}) WriteFileBytes(src / n, BytesOf(std::string(n) + " first"));
  ArchiverOptions opt;
  opt.quiet = true;
  opt.directory = src.string();
  const std::string archive = (tmp.path() / "x.arc").string();
  ASSERT_EQ(CreateArchive(archive, {"a", "b", "c"}, opt, stdout, stderr), 0);
  WriteFileBytes(src / "B", BytesOf("B second"));
  WriteFileBytes(src / "d", BytesOf("d"));
  ASSERT_EQ(CreateArchive(archive, {"d", "B"}, opt, stdout, stderr), 0);
  opt.verbose = false;
  const std::string listing =
      Captured([&](FILE* out) { ListArchive(archive, {}, opt, out, stderr); });
  std::vector<std::string> names;
  for (size_t at = listing.find('\n'); at != std::string::npos; at = listing.find('\n', at + 1)) {
    const size_t end = listing.find('\n', at + 1);
    if (end == std::string::npos) break;
    const std::string line = listing.substr(at + 1, end - at - 1);
    names.push_back(line.substr(line.rfind(' ') + 1));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"a", "c", "d", "B"}));
  const std::string b =
      Captured([&](FILE* out) { PrintMembers(archive, {"b"}, opt, out, stderr); });
  EXPECT_EQ(b, "B second");
}

#ifndef _WIN32
// A directory of the target swapped again and again for a link to a place
// outside (renameat2 with RENAME_EXCHANGE, as a process outside the
// archiver's checks would do it) while x writes thousands of members into
// it: nothing lands outside, no temporary file is left anywhere, and every
// member is either extracted into the real directory or refused.
TEST(Archiver, DirectorySwappedForALinkDuringExtractionLeavesNothingOutside) {
  TempDir tmp;
  const fs::path src = tmp.path() / "src";
  constexpr int kMembers = 5000;
  fs::create_directories(src / "d");
  for (int i = 0; i < kMembers; ++i) WriteFileBytes(src / "d" / Numbered("f%lld", i), BytesOf("x"));
  ArchiverOptions opt;
  opt.quiet = true;
  opt.method = cmStored;
  opt.directory = src.string();
  const std::string archive = (tmp.path() / "d.arc").string();
  ASSERT_EQ(CreateArchive(archive, {"d"}, opt, stdout, stderr), 0);

  for (int round = 0; round < 3; ++round) {
    const fs::path out = tmp.path() / Numbered("out%lld", round), victim = tmp.path() / "victim";
    fs::create_directories(out / "d");
    fs::create_directories(victim);
    fs::create_directory_symlink("../victim", out / "link");
    std::atomic<bool> stop{false};
    std::atomic<long> swaps{0};
    std::thread racer([&] {
      const std::string a = (out / "d").string(), b = (out / "link").string();
      while (!stop)
        if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0) ++swaps;
    });
    opt.directory = out.string();
    opt.jobs = 1;
    const std::string errors =
        Captured([&](FILE* err) { ExtractArchive(archive, {}, opt, stdout, err); });
    stop = true;
    racer.join();
    EXPECT_GT(swaps.load(), 100) << "the racer hardly ran";

    EXPECT_TRUE(fs::is_empty(victim)) << "round " << round << ": written through the link";
    for (const auto& e : fs::recursive_directory_iterator(tmp.path()))
      EXPECT_FALSE(e.path().filename().string().starts_with("tc"))
          << "round " << round << ": temporary file left: " << e.path();
    // The real directory is at one of the two names, the link at the other.
    const fs::path real = fs::is_symlink(out / "d") ? out / "link" : out / "d";
    const auto extracted = std::distance(fs::directory_iterator(real), fs::directory_iterator());
    const auto refused = std::count(errors.begin(), errors.end(), '\n');
    EXPECT_EQ(extracted + refused, kMembers) << errors.substr(0, 2000);
  }
}
#endif

}  // namespace
