// The OS seam's held directories against the real file system, Linux and
// Windows (under Wine) alike: what each step finds and does at a name, and
// that a held directory stays the one that was opened.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "base/os_directory.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {

// u8string gives UTF-8 on both systems, while string() on Windows may use another encoding. The
// characters are copied one by one because a char8_t string does not convert to std::string.
std::string Utf8(const fs::path& p) {
  const std::u8string s = p.u8string();
  return std::string(s.begin(), s.end());
}

// EXPECT does not stop the test, so a failed open returns an empty Directory instead of reading a
// result that holds none.
os::Directory Held(const fs::path& p) {
  os::Result<os::Directory> dir = os::Directory::Open(Utf8(p));
  EXPECT_TRUE(dir) << dir.status().message();
  return dir ? std::move(*dir) : os::Directory();
}

// Removes the write bits and keeps the rest. On Windows this sets the read-only attribute, which
// stands in the way of replacing or deleting the file; on Linux those steps depend on the
// directory's permissions, not the file's.
void MakeReadOnly(const fs::path& p) {
  fs::permissions(p, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
}

// Each test gets its own directory with sub, file and other. Both files hold their own name as
// content, so after a rename the content tells which file now stands at a name.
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
  // Declared after tmp_ and so destroyed before it: Windows does not let a directory go while it
  // is held without delete sharing.
  os::Directory dir_;
};

TEST_F(HeldDirectory, KindOfEachEntry) {
  const struct {
    const char* name;
    os::PathKind kind;
  } rows[] = {
      {"missing", os::PathKind::kMissing},
      {"file", os::PathKind::kFile},
      {"sub", os::PathKind::kDirectory},
  };
  for (const auto& row : rows) {
    // A missing name is an answer and not an error: the result is good and holds kMissing.
    const os::Result<os::PathKind> kind = dir_.KindOf(row.name);
    ASSERT_TRUE(kind) << row.name << ": " << kind.status().message();
    EXPECT_EQ(*kind, row.kind) << row.name;
  }
}

TEST_F(HeldDirectory, OpenChildMakesOpensOrRefuses) {
  const struct {
    const char* name;
    os::Directory::Child result;
  } rows[] = {
      {"sub", os::Directory::Child::kOpened},
      {"made", os::Directory::Child::kOpened},
      {"file", os::Directory::Child::kNotDirectory},
  };
  // The name made does not exist yet, so OpenChild creates it. It reports kOpened as for sub, so
  // the result does not tell a new directory from an old one.
  for (const auto& row : rows) {
    const os::OpenedChild child = dir_.OpenChild(row.name);
    EXPECT_EQ(child.result, row.result) << row.name << ": " << child.status.message();
  }
  EXPECT_TRUE(fs::is_directory(tmp_.path() / "made"));
  EXPECT_EQ(Read("file"), "file");
}

TEST_F(HeldDirectory, CreateNewNeverTakesAnExistingName) {
  os::Result<os::File> file = dir_.CreateNew("new");
  ASSERT_TRUE(file) << file.status().message();
  // A failed write becomes -1, which can never equal the 3 bytes asked for.
  EXPECT_EQ(file->Write("abc", 3).value_or(-1), 3);
  EXPECT_TRUE(file->Close());
  EXPECT_EQ(Read("new"), "abc");
  // The name created a moment ago is refused like the older ones, and so is a directory's.
  for (const char* taken : {"new", "file", "sub"}) {
    const os::Result<os::File> again = dir_.CreateNew(taken);
    EXPECT_FALSE(again) << taken;
    EXPECT_FALSE(again.status().ok()) << taken;
  }
  EXPECT_EQ(Read("file"), "file");
}

TEST_F(HeldDirectory, RenameReplacesOnlyWhenAskedAndReadOnlyFilesToo) {
  // Without leave to replace, a taken target makes the rename fail and leaves both files as they
  // were.
  EXPECT_FALSE(dir_.Rename("file", "other", false));
  EXPECT_EQ(Read("file"), "file");
  EXPECT_EQ(Read("other"), "other");
  MakeReadOnly(tmp_.path() / "other");
  ASSERT_TRUE(dir_.Rename("file", "other", true));
  EXPECT_FALSE(fs::exists(tmp_.path() / "file"));
  EXPECT_EQ(Read("other"), "file");
  // The target is free, so no leave to replace is needed. The content "file" shows that the same
  // file has now moved twice.
  ASSERT_TRUE(dir_.Rename("other", "fresh", false));
  EXPECT_EQ(Read("fresh"), "file");
}

TEST_F(HeldDirectory, RemoveTakesReadOnlyFilesButNoDirectory) {
  MakeReadOnly(tmp_.path() / "file");
  ASSERT_TRUE(dir_.Remove("file"));
  EXPECT_FALSE(fs::exists(tmp_.path() / "file"));
  // The directory sub is empty, so it is refused for being a directory and not for what it holds.
  EXPECT_FALSE(dir_.Remove("sub"));
  // A missing name fails too, but not_found sets it apart from other failures.
  const os::Status missing = dir_.Remove("missing");
  EXPECT_TRUE(missing.not_found()) << missing.message();
  EXPECT_TRUE(fs::is_directory(tmp_.path() / "sub"));
}

// Windows keeps a held directory where it is (it is held without delete
// sharing); Linux lets it move, and what is made in it follows it.
TEST_F(HeldDirectory, StaysTheDirectoryThatWasOpened) {
  os::OpenedChild sub = dir_.OpenChild("sub");
  ASSERT_EQ(sub.result, os::Directory::Child::kOpened) << sub.status.message();
  std::error_code ec;
  // The error_code form is used because failure is the expected outcome on Windows, where the
  // throwing form would end the test.
  fs::rename(tmp_.path() / "sub", tmp_.path() / "moved", ec);
#ifdef _WIN32
  EXPECT_TRUE(ec) << "a held directory was renamed";
  const fs::path now = tmp_.path() / "sub";
#else
  ASSERT_FALSE(ec) << ec.message();
  fs::create_directories(tmp_.path() / "sub");  // a new one under the old name
  const fs::path now = tmp_.path() / "moved";
#endif
  // Made through the handle. On Linux the file must land in moved and not in the new sub, which it
  // would if the old path were looked up again.
  os::Result<os::File> file = sub.dir.CreateNew("inside");
  ASSERT_TRUE(file) << file.status().message();
  EXPECT_TRUE(file->Close());
  EXPECT_TRUE(fs::exists(now / "inside"));
}

// A held directory's own time and permissions, set through its handle: the
// directory it was opened as, even once another has taken its name.
TEST_F(HeldDirectory, SetsItsOwnTimeAndPermissions) {
  os::OpenedChild sub = dir_.OpenChild("sub");
  ASSERT_EQ(sub.result, os::Directory::Child::kOpened) << sub.status.message();
  constexpr int64_t kTime = 1234567890;
  const os::Status timed = sub.dir.SetUnixTime(kTime);
  ASSERT_TRUE(timed) << timed.message();
  // The file clock's epoch differs between libraries, so the time is first converted to the system
  // clock and then cut to whole seconds to compare with Unix time.
  const auto seconds = [](const fs::path& p) {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::file_clock::to_sys(fs::last_write_time(p)).time_since_epoch())
        .count();
  };
  EXPECT_EQ(seconds(tmp_.path() / "sub"), kTime);
  const os::Status moded = sub.dir.SetUnixPermissions(0750);
  ASSERT_TRUE(moded) << moded.message();
#ifdef _WIN32
  EXPECT_TRUE(fs::is_directory(tmp_.path() / "sub"));  // nothing changed but the time
#else
  EXPECT_EQ(fs::status(tmp_.path() / "sub").permissions(), static_cast<fs::perms>(0750));
  // Moved away and another directory made under its name: still the one opened.
  fs::rename(tmp_.path() / "sub", tmp_.path() / "moved");
  fs::create_directories(tmp_.path() / "sub");
  // The time and mode differ from those set before the move, so a call that did nothing would
  // show.
  ASSERT_TRUE(sub.dir.SetUnixTime(kTime + 60));
  ASSERT_TRUE(sub.dir.SetUnixPermissions(0500));
  EXPECT_EQ(seconds(tmp_.path() / "moved"), kTime + 60);
  EXPECT_EQ(fs::status(tmp_.path() / "moved").permissions(), static_cast<fs::perms>(0500));
  // The new sub has the time of its making; finding the set time here would mean that the call
  // went by name.
  EXPECT_NE(seconds(tmp_.path() / "sub"), kTime + 60);
  // Mode 0500 keeps the owner from adding or deleting entries in the directory, so full rights are
  // given back before the fixture is torn down.
  fs::permissions(tmp_.path() / "moved", fs::perms::owner_all);
#endif
}

#ifndef _WIN32
// Links at a name: seen as links, never followed, removed and replaced as
// themselves.
TEST_F(HeldDirectory, LinksAreSeenAndHandledAsThemselves) {
  // Link targets are relative to the directory that holds the link, so the first two reach sub and
  // file beside them, and the third reaches nothing.
  fs::create_directory_symlink("sub", tmp_.path() / "to-sub");
  fs::create_symlink("file", tmp_.path() / "to-file");
  fs::create_symlink("nowhere", tmp_.path() / "dangling");
  for (const char* link : {"to-sub", "to-file", "dangling"}) {
    const os::Result<os::PathKind> kind = dir_.KindOf(link);
    ASSERT_TRUE(kind) << kind.status().message();
    EXPECT_EQ(*kind, os::PathKind::kLink) << link;
    EXPECT_EQ(dir_.OpenChild(link).result, os::Directory::Child::kLink) << link;
    EXPECT_FALSE(dir_.CreateNew(link)) << link;
  }
  // Creating a file through the dangling link would have made its target.
  EXPECT_FALSE(fs::exists(tmp_.path() / "nowhere"));
  ASSERT_TRUE(dir_.Rename("other", "to-file", true));
  // The rename took the link's place: to-file is now a plain file, and the file it pointed to
  // keeps its content.
  EXPECT_FALSE(fs::is_symlink(tmp_.path() / "to-file"));
  EXPECT_EQ(Read("file"), "file");
  ASSERT_TRUE(dir_.Remove("to-sub"));
  EXPECT_TRUE(fs::is_directory(tmp_.path() / "sub"));
}
#endif

}  // namespace
