// The archiver's held directories against the real file system, Linux and
// Windows (under Wine) alike: what each step finds and does at a name, and
// that a held directory stays the one that was opened.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/test_support.h"
#include "tools/file_system.h"

namespace fs = std::filesystem;

namespace {

std::string Utf8(const fs::path& p) {
  const std::u8string s = p.u8string();
  return std::string(s.begin(), s.end());
}

sys::Directory Held(const fs::path& p) {
  sys::Directory dir;
  std::string why;
  EXPECT_TRUE(sys::Directory::Open(Utf8(p), dir, why)) << why;
  return dir;
}

void MakeReadOnly(const fs::path& p) {
  fs::permissions(p, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
}

class HeldDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(tmp_.path() / "sub");
    WriteFileBytes(tmp_.path() / "file", BytesOf("file"));
    WriteFileBytes(tmp_.path() / "other", BytesOf("other"));
    dir_ = Held(tmp_.path());
  }
  std::string Read(const char* name) {
    const Bytes b = ReadFileBytes(tmp_.path() / name);
    return std::string(b.begin(), b.end());
  }
  TempDir tmp_;
  sys::Directory dir_;
};

TEST_F(HeldDirectory, KindOfEachEntry) {
  const struct {
    const char* name;
    sys::PathKind kind;
  } rows[] = {
      {"missing", sys::PathKind::kMissing},
      {"file", sys::PathKind::kFile},
      {"sub", sys::PathKind::kDirectory},
  };
  for (const auto& row : rows) {
    sys::PathKind kind;
    std::string why;
    ASSERT_TRUE(dir_.KindOf(row.name, kind, why)) << row.name << ": " << why;
    EXPECT_EQ(kind, row.kind) << row.name;
  }
}

TEST_F(HeldDirectory, OpenChildMakesOpensOrRefuses) {
  const struct {
    const char* name;
    sys::Directory::Child result;
  } rows[] = {
      {"sub", sys::Directory::Child::kOpened},
      {"made", sys::Directory::Child::kOpened},
      {"file", sys::Directory::Child::kNotDirectory},
  };
  for (const auto& row : rows) {
    sys::Directory child;
    std::string why;
    EXPECT_EQ(dir_.OpenChild(row.name, child, why), row.result) << row.name << ": " << why;
  }
  EXPECT_TRUE(fs::is_directory(tmp_.path() / "made"));
  EXPECT_EQ(Read("file"), "file");
}

TEST_F(HeldDirectory, CreateNewNeverTakesAnExistingName) {
  os::File file;
  std::string why;
  ASSERT_TRUE(dir_.CreateNew("new", file, why)) << why;
  EXPECT_EQ(file.Write("abc", 3), 3);
  EXPECT_TRUE(file.Close());
  EXPECT_EQ(Read("new"), "abc");
  for (const char* taken : {"new", "file", "sub"}) {
    os::File again;
    EXPECT_FALSE(dir_.CreateNew(taken, again, why)) << taken;
    EXPECT_FALSE(again.IsOpen()) << taken;
  }
  EXPECT_EQ(Read("file"), "file");
}

TEST_F(HeldDirectory, RenameReplacesOnlyWhenAskedAndReadOnlyFilesToo) {
  std::string why;
  EXPECT_FALSE(dir_.Rename("file", "other", false, why));
  EXPECT_EQ(Read("file"), "file");
  EXPECT_EQ(Read("other"), "other");
  MakeReadOnly(tmp_.path() / "other");
  ASSERT_TRUE(dir_.Rename("file", "other", true, why)) << why;
  EXPECT_FALSE(fs::exists(tmp_.path() / "file"));
  EXPECT_EQ(Read("other"), "file");
  ASSERT_TRUE(dir_.Rename("other", "fresh", false, why)) << why;
  EXPECT_EQ(Read("fresh"), "file");
}

TEST_F(HeldDirectory, RemoveTakesReadOnlyFilesButNoDirectory) {
  MakeReadOnly(tmp_.path() / "file");
  std::string why;
  ASSERT_TRUE(dir_.Remove("file", why)) << why;
  EXPECT_FALSE(fs::exists(tmp_.path() / "file"));
  EXPECT_FALSE(dir_.Remove("sub", why));
  EXPECT_FALSE(dir_.Remove("missing", why));
  EXPECT_TRUE(fs::is_directory(tmp_.path() / "sub"));
}

// Windows keeps a held directory where it is (it is held without delete
// sharing); Linux lets it move, and what is made in it follows it.
TEST_F(HeldDirectory, StaysTheDirectoryThatWasOpened) {
  sys::Directory sub;
  std::string why;
  ASSERT_EQ(dir_.OpenChild("sub", sub, why), sys::Directory::Child::kOpened) << why;
  std::error_code ec;
  fs::rename(tmp_.path() / "sub", tmp_.path() / "moved", ec);
#ifdef _WIN32
  EXPECT_TRUE(ec) << "a held directory was renamed";
  const fs::path now = tmp_.path() / "sub";
#else
  ASSERT_FALSE(ec) << ec.message();
  fs::create_directories(tmp_.path() / "sub");  // a new one under the old name
  const fs::path now = tmp_.path() / "moved";
#endif
  os::File file;
  ASSERT_TRUE(sub.CreateNew("inside", file, why)) << why;
  EXPECT_TRUE(file.Close());
  EXPECT_TRUE(fs::exists(now / "inside"));
}

#ifndef _WIN32
// Links at a name: seen as links, never followed, removed and replaced as
// themselves.
TEST_F(HeldDirectory, LinksAreSeenAndHandledAsThemselves) {
  fs::create_directory_symlink("sub", tmp_.path() / "to-sub");
  fs::create_symlink("file", tmp_.path() / "to-file");
  fs::create_symlink("nowhere", tmp_.path() / "dangling");
  for (const char* link : {"to-sub", "to-file", "dangling"}) {
    sys::PathKind kind;
    std::string why;
    ASSERT_TRUE(dir_.KindOf(link, kind, why)) << why;
    EXPECT_EQ(kind, sys::PathKind::kLink) << link;
    sys::Directory child;
    EXPECT_EQ(dir_.OpenChild(link, child, why), sys::Directory::Child::kLink) << link;
    os::File file;
    EXPECT_FALSE(dir_.CreateNew(link, file, why)) << link;
  }
  EXPECT_FALSE(fs::exists(tmp_.path() / "nowhere"));
  std::string why;
  ASSERT_TRUE(dir_.Rename("other", "to-file", true, why)) << why;
  EXPECT_FALSE(fs::is_symlink(tmp_.path() / "to-file"));
  EXPECT_EQ(Read("file"), "file");
  ASSERT_TRUE(dir_.Remove("to-sub", why)) << why;
  EXPECT_TRUE(fs::is_directory(tmp_.path() / "sub"));
}
#endif

}  // namespace
