// The rules by which files below a trusted directory are removed, against
// Wine's real file system: canonical names, links planted inside, and
// removals that the system refuses.
#include "platform/path_guard.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>

#include "platform/files.h"
#include "tests/support/test_support.h"
#include "tests/windows/support/links.h"

namespace fs = std::filesystem;

namespace {

std::string ShortNameOf(const std::string& path) {
  char buf[MAX_PATH];
  const DWORD n = GetShortPathNameA(path.c_str(), buf, sizeof buf);
  // On success n is the length without the terminating zero; when the buffer is too small it is
  // the size needed, so n must be below the buffer's size. Failure gives an empty string.
  return n > 0 && n < sizeof buf ? std::string(buf, n) : std::string();
}

// An empty result means the name is refused: relative, on a share, in a device form, or holding a
// stream, a wildcard or a control character. Going up stops at the drive's root, so "C:\P\..\..\No
// Such Dir\x" gives "C:\No Such Dir\x", and the directories need not exist. The drive letter keeps
// its case.
TEST(CanonicalPath, NamesResolvedAsTheSystemResolvesThem) {
  const struct {
    const char* in;
    const char* out;
  } rows[] = {
      {"C:\\P\\T\\..\\T\\a.txt", "C:\\P\\T\\a.txt"},
      {"C:\\P\\.\\T\\a.txt", "C:\\P\\T\\a.txt"},
      {"C:\\P\\T\\a.txt. . ", "C:\\P\\T\\a.txt"},
      {"C:\\P\\T\\", "C:\\P\\T"},
      {"C:\\P\\T\\\\", "C:\\P\\T"},
      {"c:/P/T", "c:\\P\\T"},
      {"C:\\..\\..", "C:\\"},
      {"C:\\P\\..\\..\\No Such Dir\\x", "C:\\No Such Dir\\x"},
      {"T\\a", ""},
      {"\\P\\a", ""},
      {"\\\\srv\\share\\a", ""},
      {"\\\\?\\C:\\a", ""},
      {"\\\\.\\C:\\a", ""},
      {"C:a", ""},
      {"C:\\a.txt:stream", ""},
      {"C:\\a*", ""},
      {"C:\\a?b", ""},
      {"C:\\a\nb", ""},
      {"", ""},
      // Parts of dots and blanks only are no names: read as ".." once and
      // as nothing the next time, they would never settle.
      {"C:\\P\\Tarnlink\\...\\victim.txt", ""},
      {"C:\\P\\Tarnlink\\. .\\victim.txt", ""},
      {"C:\\P\\Tarnlink\\....", ""},
      {"C:\\P\\T\\a.txt...", "C:\\P\\T\\a.txt"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(CanonicalPath(row.in), row.out) << row.in;
    // The canonical form is its own canonical form.
    EXPECT_EQ(CanonicalPath(CanonicalPath(row.in)), CanonicalPath(row.in)) << row.in;
  }
}

// The directory must really exist, as the system gives a short name only to what is on the disk.
TEST(CanonicalPath, ShortNamesBecomeLongOnes) {
  TempDir root;
  const std::string dir = CanonicalPath(root.str()) + "\\Long Directory Name";
  fs::create_directories(dir);
  WriteFileBytes(dir + "\\file.txt", BytesOf("x"));
  const std::string short_dir = ShortNameOf(dir);
  // Without a short name that differs from the long one, the comparisons below would prove
  // nothing.
  ASSERT_FALSE(short_dir.empty());
  ASSERT_NE(short_dir, dir);
  for (const std::string& in :
       {short_dir + "\\file.txt", short_dir + "\\not there\\x", short_dir + "\\...\\file.txt"}) {
    // The input with "..." is refused, and the empty string it gives must in turn give an empty
    // string.
    const std::string once = CanonicalPath(in);
    EXPECT_EQ(CanonicalPath(once), once) << in;
  }
  EXPECT_EQ(CanonicalPath(short_dir + "\\file.txt"), dir + "\\file.txt");
  // A part that is not there has no long form to look up, so it stays as written, while the
  // existing directory before it is still expanded.
  EXPECT_EQ(CanonicalPath(short_dir + "\\not there\\x"), dir + "\\not there\\x");
}

// The match must end at a separator: "C:\P\Tx\a" begins with the text "C:\P\T" but is not below
// it. "C:\" already ends in its separator and still counts as a parent. An empty directory name
// has nothing below it.
TEST(IsBelow, StrictlyInsideWithoutRegardToCase) {
  EXPECT_TRUE(IsBelow("C:\\P\\T\\a", "C:\\P\\T"));
  EXPECT_TRUE(IsBelow("c:\\p\\t\\A\\b", "C:\\P\\T"));
  EXPECT_TRUE(IsBelow("C:\\a", "C:\\"));
  EXPECT_FALSE(IsBelow("C:\\P\\T", "C:\\P\\T"));
  EXPECT_FALSE(IsBelow("C:\\P\\Tx\\a", "C:\\P\\T"));
  EXPECT_FALSE(IsBelow("C:\\P", "C:\\P\\T"));
  EXPECT_FALSE(IsBelow("C:\\P\\T\\a", ""));
}

// A trusted directory "dest" beside a directory "outside" whose files must
// survive whatever is removed below dest.
class Guarded : public ::testing::Test {
 protected:
  void SetUp() override {
    // Made canonical at the start, so that the tests can compare paths and reasons with these
    // strings exactly, even where the temporary directory is given by a short name.
    root_ = CanonicalPath(temp_.str());
    dest_ = root_ + "\\dest";
    outside_ = root_ + "\\outside";
    fs::create_directories(dest_ + "\\sub");
    fs::create_directories(outside_);
    for (const std::string& f :
         {dest_ + "\\a.txt", dest_ + "\\sub\\b.txt", outside_ + "\\victim.txt"})
      WriteFileBytes(f, BytesOf("data"));
  }
  // Looked up afresh at each call, so a test that has changed the tree works with its present
  // state.
  TTrustedDirectory Dest() const { return LookUpDirectory(dest_); }
  // The content is compared too, so a file emptied or replaced under the same name would be
  // noticed.
  bool VictimIntact() const {
    return fs::exists(outside_ + "\\victim.txt") &&
           ReadFileBytes(outside_ + "\\victim.txt") == BytesOf("data");
  }

  TempDir temp_;
  std::string root_, dest_, outside_;
};

// The resolved path follows a link to its end, and is_link tells that this happened. A directory
// that is not there is no error: its resolved path is empty.
TEST_F(Guarded, TheTrustedDirectoryIsLookedUp) {
  const TTrustedDirectory d = Dest();
  EXPECT_EQ(d.path, dest_);
  EXPECT_TRUE(SameFileName(d.resolved, dest_)) << d.resolved << " / " << dest_;
  EXPECT_FALSE(d.is_link);
  EXPECT_TRUE(LookUpDirectory(dest_ + "\\none").resolved.empty());
  const ScopedLink link1(root_ + "\\linked", "outside", true);
  const TTrustedDirectory linked = LookUpDirectory(root_ + "\\linked");
  EXPECT_TRUE(linked.is_link);
  EXPECT_TRUE(SameFileName(linked.resolved, outside_));
}

// The rows run in order and depend on each other: a.txt is removed by the first and therefore
// absent in the third. The second path becomes "sub\b.txt" once ".." is worked out and the
// trailing dot and blank are dropped. A missing parent directory counts as absent, just like a
// missing file.
TEST_F(Guarded, PlainFilesAreRemovedAndCheckedGone) {
  const struct {
    std::string path;
    TRemoval result;
  } rows[] = {
      {dest_ + "\\a.txt", TRemoval::kRemoved},
      {dest_ + "\\sub\\..\\sub\\b.txt. ", TRemoval::kRemoved},
      {dest_ + "\\a.txt", TRemoval::kAbsent},
      {dest_ + "\\none\\x.txt", TRemoval::kAbsent},
      {dest_ + "\\sub", TRemoval::kRefused},  // a directory, not a file
  };
  for (const auto& row : rows) {
    const TRemovalOutcome o = RemoveFileBelow(Dest(), row.path);
    EXPECT_EQ(o.result, row.result) << row.path << ": " << o.reason;
  }
  EXPECT_FALSE(fs::exists(dest_ + "\\a.txt"));
  EXPECT_FALSE(fs::exists(dest_ + "\\sub\\b.txt"));
  EXPECT_TRUE(fs::exists(dest_ + "\\sub"));
}

TEST_F(Guarded, NothingOutsideIsReached) {
  // The paths leave by plain name and by "..", and dest2 merely shares the beginning of dest's
  // name. The last is the trusted directory itself, which is not below itself.
  const std::string paths[] = {
      outside_ + "\\victim.txt",
      dest_ + "\\..\\outside\\victim.txt",
      dest_ + "\\sub\\..\\..\\outside\\victim.txt",
      root_ + "\\dest2\\victim.txt",
      dest_,
  };
  for (const std::string& p : paths) {
    const TRemovalOutcome o = RemoveFileBelow(Dest(), p);
    EXPECT_EQ(o.result, TRemoval::kRefused) << p;
    EXPECT_NE(o.reason.find("outside"), std::string::npos) << o.reason;
  }
  // With the victim gone outside_ is empty, so a plain removal would succeed and kNotEmpty cannot
  // hide a missing refusal.
  fs::remove(outside_ + "\\victim.txt");
  EXPECT_EQ(RemoveDirectoryBelow(Dest(), outside_).result, TRemoval::kRefused);
  EXPECT_EQ(RemoveDirectoryBelow(Dest(), root_).result, TRemoval::kRefused);
  EXPECT_TRUE(fs::exists(outside_));
}

TEST_F(Guarded, LinksInsideAreNeverFollowed) {
  const ScopedLink evil(dest_ + "\\evil", "..\\outside", true);
  // A target is read from the link's own directory, so this one, a level deeper, needs one ".."
  // more to reach the same place.
  const ScopedLink deep(dest_ + "\\sub\\deep", "..\\..\\outside", true);
  for (const std::string& p : {dest_ + "\\evil\\victim.txt", dest_ + "\\sub\\deep\\victim.txt"}) {
    const TRemovalOutcome o = RemoveFileBelow(Dest(), p);
    EXPECT_EQ(o.result, TRemoval::kRefused) << p;
    EXPECT_NE(o.reason.find("reached through the link"), std::string::npos) << o.reason;
  }
  // Here the link is the last part of the path and not a step on the way, so the reason is another
  // one and names where the link leads.
  const TRemovalOutcome as_file = RemoveFileBelow(Dest(), dest_ + "\\evil");
  EXPECT_EQ(as_file.result, TRemoval::kRefused);
  EXPECT_EQ(as_file.reason, "it is a link to " + outside_);
  EXPECT_EQ(RemoveDirectoryBelow(Dest(), dest_ + "\\evil").result, TRemoval::kRefused);
  EXPECT_TRUE(VictimIntact());
  // The attributes are those of the link and not of its target, which shows that the link itself
  // was left in place.
  EXPECT_TRUE(GetFileAttributesA((dest_ + "\\evil").c_str()) & FILE_ATTRIBUTE_REPARSE_POINT);
}

// A link to a file is removed itself: its name goes, what it points at stays.
// A check cannot be made on it, so a file that must pass one is refused.
TEST_F(Guarded, ALinkToAFileIsRemovedItselfNeverItsTarget) {
  // No ScopedLink here, since the removal under test is to take the link away.
  MakeSymbolicLink(dest_ + "\\link.txt", "..\\outside\\victim.txt", false);
  // This check objects to nothing, as its reason is empty, so the refusal can come only from the
  // path being a link.
  const TRemovalOutcome checked = RemoveFileBelow(Dest(), dest_ + "\\link.txt",
                                                  [](const std::string&) { return std::string(); });
  EXPECT_EQ(checked.result, TRemoval::kRefused);
  EXPECT_EQ(checked.reason, "it is a link to " + outside_ + "\\victim.txt");
  const TRemovalOutcome o = RemoveFileBelow(Dest(), dest_ + "\\link.txt");
  EXPECT_EQ(o.result, TRemoval::kRemoved) << o.reason;
  EXPECT_EQ(GetFileAttributesA((dest_ + "\\link.txt").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(VictimIntact());
  EXPECT_EQ(fs::directory_entry(dest_ + "\\a.txt").exists(), true);
  // Nothing else was left in the directory by the way.
  size_t entries = 0;
  // Everything but "sub" is counted, so the one entry left must be a.txt. A temporary or renamed
  // leftover of the removal would make it two.
  for (const auto& e : fs::directory_iterator(dest_)) entries += e.path().filename() != "sub";
  EXPECT_EQ(entries, 1u);
}

TEST_F(Guarded, ATrustedDirectoryThatIsALinkIsWalkedFromWhereItLeads) {
  // As the Desktop folder of a Wine prefix is: the files in it are still
  // checked, each against the place the directory resolves to.
  const ScopedLink link5(root_ + "\\folder", "outside", true);
  const TTrustedDirectory folder = LookUpDirectory(root_ + "\\folder");
  ASSERT_TRUE(folder.is_link);
  WriteFileBytes(outside_ + "\\mine.lnk", BytesOf("L"));
  // The link is the trusted directory itself, not something met below it, so passing through it is
  // allowed and the file goes from outside_.
  EXPECT_EQ(RemoveFileBelow(folder, root_ + "\\folder\\mine.lnk").result, TRemoval::kRemoved);
  EXPECT_FALSE(fs::exists(outside_ + "\\mine.lnk"));
  // A trusted directory that is a link is not removed, although a plain one is once it is empty
  // (see DirectoriesGoOnlyWhenEmpty).
  EXPECT_EQ(RemoveDirectoryBelow(folder, root_ + "\\folder").result, TRemoval::kRefused);
  EXPECT_TRUE(VictimIntact());
}

// kFailed is the system's refusal and kRefused the guard's own. The reason carries the message as
// Wine words it, and status keeps the error code beside it.
TEST_F(Guarded, RemovalsTheSystemRefusesAreReportedWithItsReason) {
  SetFileAttributesA((dest_ + "\\a.txt").c_str(), FILE_ATTRIBUTE_READONLY);
  const TRemovalOutcome read_only = RemoveFileBelow(Dest(), dest_ + "\\a.txt");
  EXPECT_EQ(read_only.result, TRemoval::kFailed);
  EXPECT_EQ(read_only.reason, "Access denied");
  EXPECT_EQ(read_only.status.code(), ERROR_ACCESS_DENIED);
  // The attribute is taken off again so that the file can be deleted later.
  SetFileAttributesA((dest_ + "\\a.txt").c_str(), FILE_ATTRIBUTE_NORMAL);

  // Share mode 0 shuts out every other opening of the file, also one for deletion from this same
  // process, for as long as the handle is open.
  HANDLE busy = CreateFileA((dest_ + "\\sub\\b.txt").c_str(), GENERIC_READ, 0, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(busy, INVALID_HANDLE_VALUE);
  const TRemovalOutcome in_use = RemoveFileBelow(Dest(), dest_ + "\\sub\\b.txt");
  CloseHandle(busy);
  EXPECT_EQ(in_use.result, TRemoval::kFailed);
  EXPECT_EQ(in_use.reason, "Sharing violation");
  EXPECT_EQ(in_use.status.code(), ERROR_SHARING_VIOLATION);
  EXPECT_TRUE(fs::exists(dest_ + "\\sub\\b.txt"));
}

// The text the check returns becomes the reason, and the file stays. What it is handed is the
// resolved path, kept in seen to show that it was really called for this file.
TEST_F(Guarded, ACheckCanRefuseAFile) {
  std::string seen;
  const TRemovalOutcome o =
      RemoveFileBelow(Dest(), dest_ + "\\a.txt", [&](const std::string& resolved) {
        seen = resolved;
        return std::string("not this one");
      });
  EXPECT_EQ(o.result, TRemoval::kRefused);
  EXPECT_EQ(o.reason, "not this one");
  EXPECT_TRUE(SameFileName(seen, dest_ + "\\a.txt"));
  EXPECT_TRUE(fs::exists(dest_ + "\\a.txt"));
}

// One walk for many paths: the directories it checked stay held, so that
// they cannot be renamed (here by the program itself) while it works.
TEST_F(Guarded, ATreeHoldsTheDirectoriesItChecked) {
  TGuardedTree tree(Dest());
  // The file is absent, but the walk to it has passed through sub, and that alone is enough for
  // the tree to hold sub when the rename is tried.
  EXPECT_EQ(tree.RemoveFile(dest_ + "\\sub\\none.txt").result, TRemoval::kAbsent);
  EXPECT_FALSE(MoveFileA((dest_ + "\\sub").c_str(), (root_ + "\\moved").c_str()));
  EXPECT_EQ(tree.RemoveFile(dest_ + "\\sub\\b.txt").result, TRemoval::kRemoved);
  EXPECT_EQ(tree.RemoveFile(dest_ + "\\a.txt").result, TRemoval::kRemoved);
  // Files go first, then sub, then dest_, since a directory must be empty. The tree's own hold on
  // them does not stand in the way of removing them through the tree.
  EXPECT_EQ(tree.RemoveDirectory(dest_ + "\\sub").result, TRemoval::kRemoved);
  EXPECT_EQ(tree.RemoveDirectory(dest_).result, TRemoval::kRemoved);
  EXPECT_FALSE(fs::exists(dest_));
}

// A link is removed itself, whatever it leads to; a plain file or
// directory is no link. (Wine opens a link to a directory only as its
// target and will not rename a file over it: that one then stays, and the
// removal says it failed.)
TEST_F(Guarded, ALinkIsRemovedItselfNeverWhatItLeadsTo) {
  MakeSymbolicLink(dest_ + "\\evil", "..\\outside", true);
  MakeSymbolicLink(dest_ + "\\link.txt", "..\\outside\\victim.txt", false);
  TGuardedTree tree(Dest());
  // A plain file and a plain directory are refused, so a caller that takes one for a link loses
  // nothing.
  EXPECT_EQ(tree.RemoveLink(dest_ + "\\a.txt").result, TRemoval::kRefused);
  EXPECT_EQ(tree.RemoveLink(dest_ + "\\sub").result, TRemoval::kRefused);
  EXPECT_EQ(tree.RemoveLink(dest_ + "\\none").result, TRemoval::kAbsent);
  const TRemovalOutcome to_file = tree.RemoveLink(dest_ + "\\link.txt");
  EXPECT_EQ(to_file.result, TRemoval::kRemoved) << to_file.reason;
  EXPECT_EQ(GetFileAttributesA((dest_ + "\\link.txt").c_str()), INVALID_FILE_ATTRIBUTES);
  const TRemovalOutcome to_directory = tree.RemoveLink(dest_ + "\\evil");
  EXPECT_TRUE(to_directory.result == TRemoval::kRemoved || to_directory.result == TRemoval::kFailed)
      << to_directory.reason;
  // Whichever result is reported must agree with the disk: the link is gone exactly when the
  // removal says so.
  EXPECT_EQ(to_directory.result == TRemoval::kRemoved,
            GetFileAttributesA((dest_ + "\\evil").c_str()) == INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(VictimIntact());
  // One entry means the victim alone: nothing was deleted from the target directory and nothing
  // was put there.
  EXPECT_EQ(std::distance(fs::directory_iterator(outside_), fs::directory_iterator()), 1);
  EXPECT_TRUE(fs::exists(dest_ + "\\a.txt"));
}

// What a setup writes goes relative to the directories checked: directories
// made on the way (each reported), a file made and renamed into place, and
// nothing through a link.
TEST_F(Guarded, FilesAreMadeAndMovedRelativeToTheCheckedDirectories) {
  TGuardedTree tree(Dest());
  std::vector<std::string> made;
  // The result is empty on success; otherwise it names the directory that could not be made and
  // why. The callback hears of each new directory, parent before child, and not of dest_, which
  // was there already.
  const auto all_made = tree.MakeDirectories(dest_ + "\\new\\deeper",
                                             [&](const std::string& d) { made.push_back(d); });
  ASSERT_FALSE(all_made) << all_made->dir << ": " << all_made->reason;
  EXPECT_EQ(made, (std::vector<std::string>{dest_ + "\\new", dest_ + "\\new\\deeper"}));
  const auto in_the_way = tree.MakeDirectories(dest_ + "\\a.txt\\x", [](const std::string&) {});
  ASSERT_TRUE(in_the_way);
  // The part that stopped the walk is named, not the whole path asked for: "dest\a.txt" and not
  // "dest\a.txt\x".
  EXPECT_EQ(in_the_way->dir, dest_ + "\\a.txt");
  EXPECT_EQ(in_the_way->reason, "a file of that name is in the way");
  {
    TGuardedTree::TOpenedFile f =
        tree.OpenFile(dest_ + "\\new\\made.tmp", GENERIC_WRITE | DELETE, 0, true);
    ASSERT_TRUE(f.handle.valid()) << f.reason;
    // An empty text means the move succeeded.
    EXPECT_EQ(tree.MoveInto(f.handle.get(), dest_ + "\\new\\deeper\\placed.txt"), "");
  }
  EXPECT_TRUE(fs::exists(dest_ + "\\new\\deeper\\placed.txt"));
  EXPECT_FALSE(fs::exists(dest_ + "\\new\\made.tmp"));
  const ScopedLink evil(dest_ + "\\evil", "..\\outside", true);
  // Both making a new file and opening an existing one must fail when a directory on the way is a
  // link.
  EXPECT_FALSE(tree.OpenFile(dest_ + "\\evil\\x.txt", GENERIC_WRITE, 0, true).handle.valid());
  EXPECT_FALSE(tree.OpenFile(dest_ + "\\evil\\victim.txt", GENERIC_READ, 0, false).handle.valid());
  // A value here is the failure wanted. The two checks after it make sure that nothing was made in
  // outside_ before the refusal.
  EXPECT_TRUE(tree.MakeDirectories(dest_ + "\\evil\\d", [](const std::string&) {}));
  EXPECT_FALSE(fs::exists(outside_ + "\\x.txt"));
  EXPECT_FALSE(fs::exists(outside_ + "\\d"));
}

TEST_F(Guarded, DirectoriesGoOnlyWhenEmpty) {
  // At first sub holds b.txt, and dest_ holds a.txt and sub, so neither can go.
  EXPECT_EQ(RemoveDirectoryBelow(Dest(), dest_ + "\\sub").result, TRemoval::kNotEmpty);
  EXPECT_EQ(RemoveDirectoryBelow(Dest(), dest_).result, TRemoval::kNotEmpty);
  RemoveFileBelow(Dest(), dest_ + "\\sub\\b.txt");
  RemoveFileBelow(Dest(), dest_ + "\\a.txt");
  // The name belonged to a file that is now gone, so it is simply absent.
  EXPECT_EQ(RemoveDirectoryBelow(Dest(), dest_ + "\\a.txt").result, TRemoval::kAbsent);
  EXPECT_EQ(RemoveDirectoryBelow(Dest(), dest_ + "\\sub").result, TRemoval::kRemoved);
  EXPECT_EQ(RemoveDirectoryBelow(Dest(), dest_).result, TRemoval::kRemoved);
  EXPECT_FALSE(fs::exists(dest_));
  // Removing it again is no error, even though the trusted directory itself can no longer be found
  // by Dest().
  EXPECT_EQ(RemoveDirectoryBelow(Dest(), dest_).result, TRemoval::kAbsent);
  EXPECT_TRUE(VictimIntact());
}

}  // namespace
