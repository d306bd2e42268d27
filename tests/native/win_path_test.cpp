// The path module's contract, as the example tables in base/win_path.h
// state it: one row a case, so that a table and the code cannot drift apart.
#include "base/win_path.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Runs the path functions over tables of inputs and expected results. A separator set goes in with
// many of the paths, because the set decides where a path is cut and which slashes can begin its
// root. The cases go from cutting a path in two, through its root and the walk over its parts, to
// parents, trailing separators, name comparison, missing directories and the check of a directory
// given from outside. What exists on disk is played by a set of strings in the row.
struct Split {
  const char* path;
  const char* delimiters;
  const char* directory_part;
  const char* file_name_part;
};

// The directory part keeps its last delimiter, so in these rows the two parts joined give the path
// back. Only characters of the given set cut: "C:\a/b" is cut after "C:\" under kWin32Delimiters,
// and "a:b/c" stays one file name under kBackslash.
TEST(WinPath, DirectoryAndFileNameParts) {
  const Split rows[] = {
      {"C:\\a\\b.txt", kWin32Delimiters, "C:\\a\\", "b.txt"},
      {"C:b.txt", kWin32Delimiters, "C:", "b.txt"},
      {"b.txt", kWin32Delimiters, "", "b.txt"},
      {"C:\\a\\", kWin32Delimiters, "C:\\a\\", ""},
      {"", kWin32Delimiters, "", ""},
      {"C:\\a/b", kWin32Delimiters, "C:\\", "a/b"},
      {"docs/a\\b", kStoredNameDelimiters, "docs/a\\", "b"},
      {"docs/NUL.txt", kStoredNameDelimiters, "docs/", "NUL.txt"},
      {"C:x", kStoredNameDelimiters, "C:", "x"},
      {"C:\\P\\T\\a.txt", kBackslash, "C:\\P\\T\\", "a.txt"},
      {"a:b/c", kBackslash, "", "a:b/c"},
      {"a/b\\c", kEitherSlash, "a/b\\", "c"},
  };
  for (const Split& r : rows) {
    SCOPED_TRACE(std::string(r.path) + " with \"" + r.delimiters + "\"");
    EXPECT_EQ(DirectoryPart(r.path, r.delimiters), r.directory_part);
    EXPECT_EQ(FileNamePart(r.path, r.delimiters), r.file_name_part);
  }
  // These two take no set; the expected cuts are those of the kWin32Delimiters rows, where the
  // colon ends a directory part too.
  EXPECT_EQ(ExtractFilePath("C:\\a\\b.txt"), "C:\\a\\");
  EXPECT_EQ(ExtractFileName("C:b.txt"), "b.txt");
}

// Two leading slashes make a share, unless "." or "?" follows as a whole part, which makes a
// device: "\\.x\s" is still kUnc, while "\\." with nothing after it is kDevice. One leading slash
// is kRootRelative, and a colon in second place means a drive, absolute only if a slash of the set
// comes next.
TEST(WinPath, RootKinds) {
  using R = TPathRoot;
  const struct {
    const char* path;
    const char* separators;
    TPathRoot root;
  } rows[] = {
      {"a\\b", kEitherSlash, R::kRelative},
      {"..\\a", kEitherSlash, R::kRelative},
      {"", kEitherSlash, R::kRelative},
      {"C", kEitherSlash, R::kRelative},
      {"C:a", kEitherSlash, R::kDriveRelative},
      {"C:", kEitherSlash, R::kDriveRelative},
      // The system reads any character before the colon as a drive.
      {"1:x", kEitherSlash, R::kDriveRelative},
      {"::x", kEitherSlash, R::kDriveRelative},
      {"C:\\a", kEitherSlash, R::kDriveAbsolute},
      {"C:/", kEitherSlash, R::kDriveAbsolute},
      {"C:\\", kEitherSlash, R::kDriveAbsolute},
      {"\\a", kEitherSlash, R::kRootRelative},
      {"/", kEitherSlash, R::kRootRelative},
      {"\\", kEitherSlash, R::kRootRelative},
      {"\\\\srv\\share\\a", kEitherSlash, R::kUnc},
      {"//srv", kEitherSlash, R::kUnc},
      {"\\\\", kEitherSlash, R::kUnc},
      {"\\\\\\x", kEitherSlash, R::kUnc},
      {"\\\\.x\\s", kEitherSlash, R::kUnc},
      {"\\\\..\\s", kEitherSlash, R::kUnc},
      {"\\\\?\\C:\\a", kEitherSlash, R::kDevice},
      {"\\\\.\\pipe\\a", kEitherSlash, R::kDevice},
      {"//./COM1", kEitherSlash, R::kDevice},
      {"\\\\.", kEitherSlash, R::kDevice},
      {"\\\\?", kEitherSlash, R::kDevice},
      // Only the set's slashes begin a root; its colon never does.
      {"C:/a", kBackslash, R::kDriveRelative},
      {"//srv", kBackslash, R::kRelative},
      {"/a", kNativeSeparators, R::kRootRelative},
      {":\\a", kWin32Delimiters, R::kRelative},
      {"C:\\a", kStoredNameDelimiters, R::kDriveAbsolute},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.path) + " with \"" + r.separators + "\"");
    EXPECT_EQ(PathRootOf(r.path, r.separators), r.root);
    // Compared with the row's root, not with what PathRootOf returned, so a failure in one
    // function does not spread to the other's check.
    EXPECT_EQ(IsDriveRoot(r.root), r.root == R::kDriveRelative || r.root == R::kDriveAbsolute);
  }
  EXPECT_TRUE(IsDriveLetter('c'));
  EXPECT_TRUE(IsDriveLetter('Z'));
  EXPECT_FALSE(IsDriveLetter('1'));
  // A byte above 0x7F is negative where char is signed, so this guards the range test against such
  // bytes.
  EXPECT_FALSE(IsDriveLetter('\xC3'));
}

// The parts as a walk gives them, joined by '|' so that a row reads as the path does.
std::string Walked(const TPathComponents& parts) {
  std::string out;
  for (const std::string_view part : parts) {
    // The bar goes in only once there is text, so an empty part at the front would leave no trace,
    // while a later one would show as an extra bar.
    if (!out.empty()) out += '|';
    out += part;
  }
  return out;
}

// The components are the root name, the root directory and the names, with empty ones left out. A
// run of separators counts as one, but "." and ".." stay, as the walk does not resolve anything.
// The root name of a share is just its two slashes, so "srv" comes out as the first name.
TEST(WinPath, ComponentsRootFirst) {
  const struct {
    const char* path;
    const char* separators;
    const char* root_name;
    const char* root_directory;
    const char* components;
    const char* names;
  } rows[] = {
      {"C:\\a\\\\b\\", kEitherSlash, "C:", "\\", "C:|\\|a|b", "a|b"},
      {"C:a/./b", kEitherSlash, "C:", "", "C:|a|.|b", "a|.|b"},
      {"C:\\", kEitherSlash, "C:", "\\", "C:|\\", ""},
      {"C:", kEitherSlash, "C:", "", "C:", ""},
      {"C://a", kEitherSlash, "C:", "/", "C:|/|a", "a"},
      {"\\\\srv\\share\\..\\x", kEitherSlash, "\\\\", "", "\\\\|srv|share|..|x", "srv|share|..|x"},
      {"\\\\\\srv", kEitherSlash, "\\\\", "", "\\\\|srv", "srv"},
      {"\\\\?\\C:\\a", kEitherSlash, "\\\\", "", "\\\\|?|C:|a", "?|C:|a"},
      {"/a", kEitherSlash, "", "/", "/|a", "a"},
      {"\\\\\\", kEitherSlash, "\\\\", "", "\\\\", ""},
      {"\\", kEitherSlash, "", "\\", "\\", ""},
      {"a\\\\\\b", kEitherSlash, "", "", "a|b", "a|b"},
      {"..\\a\\..", kEitherSlash, "", "", "..|a|..", "..|a|.."},
      {"a/b\\", kEitherSlash, "", "", "a|b", "a|b"},
      {"", kEitherSlash, "", "", "", ""},
      {"a/b\\c", kBackslash, "", "", "a/b|c", "a/b|c"},
      {"C:\\a/b", kBackslash, "C:", "\\", "C:|\\|a/b", "a/b"},
      {"docs/a:b\\c", kStoredNameDelimiters, "", "", "docs|a|b|c", "docs|a|b|c"},
      {"C:\\a:b", kStoredNameDelimiters, "C:", "\\", "C:|\\|a|b", "a|b"},
      {"C::a", kStoredNameDelimiters, "C:", "", "C:|a", "a"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.path) + " with \"" + r.separators + "\"");
    EXPECT_EQ(RootName(r.path, r.separators), r.root_name);
    EXPECT_EQ(RootDirectory(r.path, r.separators), r.root_directory);
    EXPECT_EQ(Walked(PathComponents(r.path, r.separators)), r.components);
    EXPECT_EQ(Walked(PathNames(r.path, r.separators)), r.names);
  }
}

TEST(WinPath, ComponentWalkMarksTheRootAndViewsThePath) {
  // A named string keeps one buffer alive for the whole walk, which the pointer checks below rely
  // on.
  const std::string path = "C:\\ab\\c";
  auto it = PathComponents(path, kBackslash).begin();
  EXPECT_TRUE(it.InRoot());
  // Equal pointers, not just equal text, prove that the part is a view into path and not a copy.
  EXPECT_EQ(it->data(), path.data());
  // The postfix step must hand back the old part, "C:", and leave the iterator on the root
  // directory, which still counts as root.
  EXPECT_EQ(*it++, "C:");
  EXPECT_TRUE(it.InRoot());
  EXPECT_EQ(*++it, "ab");
  EXPECT_FALSE(it.InRoot());
  // "ab" starts at offset 3, after the two characters of "C:" and the one backslash.
  EXPECT_EQ(it->data(), path.data() + 3);
  ++it;
  EXPECT_EQ(*it, "c");
  // The end comes from a second PathComponents over the same path, so iterators of separate walks
  // must compare equal.
  EXPECT_EQ(++it, PathComponents(path, kBackslash).end());
}

TEST(WinPath, NativeSeparatorsAreTheSystemsOwn) {
#ifdef _WIN32
  // Both slashes separate here, so the cut falls at the later one, the "/", and the backslash
  // stays inside the directory part.
  EXPECT_EQ(DirectoryPart("out\\a/b", kNativeSeparators), "out\\a/");
#else
  // A backslash is a letter in a Linux name.
  EXPECT_EQ(DirectoryPart("out/a\\b", kNativeSeparators), "out/");
#endif
}

// The separator before the last part goes too, except where it is a drive's root: "C:\a\b" gives
// "C:\a", but "C:\a" gives "C:\" and not "C:". A path that ends in a backslash loses only that.
TEST(WinPath, ExtractFileDirKeepsADrivesRoot) {
  const std::pair<const char*, const char*> rows[] = {
      {"C:\\a\\b", "C:\\a"},
      {"C:\\a\\b\\", "C:\\a\\b"},
      {"C:\\a", "C:\\"},
      {"C:\\", "C:\\"},
      {"C:a", "C:"},
      {"C:", "C:"},
      {"a", ""},
      {"\\\\srv\\s\\a", "\\\\srv\\s"},
      {"", ""},
  };
  for (const auto& [path, dir] : rows) EXPECT_EQ(ExtractFileDir(path), dir) << path;
}

// The contrast with ExtractFileDir: the cut is at the last backslash whatever stands before it, so
// "C:\P" gives "C:", and "C:a" gives nothing because the colon does not cut.
TEST(WinPath, ParentDirectoryHasNoDriveRule) {
  const std::pair<const char*, const char*> rows[] = {
      {"C:\\P\\T\\a.txt", "C:\\P\\T"}, {"C:\\P", "C:"}, {"a.txt", ""}, {"C:a", ""}, {"\\a", ""},
  };
  for (const auto& [path, parent] : rows) EXPECT_EQ(ParentDirectory(path), parent) << path;
}

TEST(WinPath, TrailingSeparators) {
  EXPECT_EQ(WithTrailingBackslash("C:\\a"), "C:\\a\\");
  EXPECT_EQ(WithTrailingBackslash("C:\\a\\"), "C:\\a\\");
  // An empty path gains a backslash as well and so turns into a root; a caller for whom empty
  // means the current directory must test for it first.
  EXPECT_EQ(WithTrailingBackslash(""), "\\");
  EXPECT_EQ(JoinPath("C:\\a", "b"), "C:\\a\\b");
  EXPECT_EQ(JoinPath("C:\\", "b"), "C:\\b");
  EXPECT_EQ(WithoutTrailingSeparators("C:\\a\\\\", kBackslash), "C:\\a");
  EXPECT_EQ(WithoutTrailingSeparators("C:\\", kBackslash), "C:\\");
  // The slash is not in kBackslash, so it ends the trimming at once; the next row, with both
  // slashes in the set, loses the two of them.
  EXPECT_EQ(WithoutTrailingSeparators("C:\\a/", kBackslash), "C:\\a/");
  EXPECT_EQ(WithoutTrailingSeparators("C:\\a/\\", kEitherSlash), "C:\\a");
  // Three characters are left alone even without a drive, just as "C:\" is above.
  EXPECT_EQ(WithoutTrailingSeparators("ab\\", kBackslash), "ab\\");
  // The length of 5 is given because a plain literal would end at the NUL. The last character is
  // then the NUL, not a separator, so the backslash-free end stays as it is.
  EXPECT_EQ(WithoutTrailingSeparators(std::string("C:\\a\0", 5), kBackslash),
            std::string("C:\\a\0", 5));
}

TEST(WinPath, LettersAToZOnly) {
  EXPECT_EQ(UpperAZ('a'), 'A');
  EXPECT_EQ(UpperAZ('Z'), 'Z');
  EXPECT_EQ(UpperAZ('1'), '1');
  // Bytes outside a to z pass unchanged, whatever letter a code page would make of them; that also
  // keeps UTF-8 sequences whole, as in the last row of this group.
  EXPECT_EQ(UpperAZ('\xE9'), '\xE9');
  EXPECT_EQ(UpperAZ(std::string("C:\\Prog\\a.txt")), "C:\\PROG\\A.TXT");
  EXPECT_EQ(UpperAZ(std::string("caf\xC3\xA9")), "CAF\xC3\xA9");

  struct Order {
    const char* a;
    const char* b;
    int sign;
  };
  // "a_" after "AB" shows that letters are folded up, not down: "_" is 0x5F, above "B" (0x42) but
  // below "b" (0x62). The 0xE9 rows show that bytes compare as unsigned and that accented letters
  // are not folded.
  const Order rows[] = {
      {"abc", "ABC", 0}, {"abc", "abd", -1}, {"ab", "abc", -1},   {"abc", "ab", 1},
      {"a_", "AB", 1},   {"", "", 0},        {"\xE9", "\xC9", 1}, {"\xE9", "a", 1},
  };
  for (const Order& r : rows) {
    const int c = CompareFileNames(r.a, r.b);
    // Reduces the result to -1, 0 or 1, since only its sign is compared with the row.
    EXPECT_EQ((c > 0) - (c < 0), r.sign) << r.a << " : " << r.b;
    EXPECT_EQ(SameFileName(r.a, r.b), r.sign == 0) << r.a << " : " << r.b;
  }
}

// One call of MissingDirectories: existing holds the directories reported as present, and missing
// the expected answer in order.
struct Walk {
  const char* dir;
  TDirectoryWalk walk;
  std::set<std::string> existing;
  std::vector<std::string> missing;
};

// The two walks differ in what they split and what they list. For "C:\a/b" the stored name goes
// through "C:\a", while the Win32 path takes "a/b" as one part. A bare "X:\" is listed as missing
// only by the Win32 walk, and neither lists a drive root above a longer path.
TEST(WinPath, MissingDirectoriesOutermostFirst) {
  using W = TDirectoryWalk;
  const Walk rows[] = {
      {"C:\\a\\b\\", W::kStoredName, {"C:\\", "C:\\a"}, {"C:\\a\\b"}},
      {"C:\\a/b", W::kStoredName, {"C:\\"}, {"C:\\a", "C:\\a/b"}},
      {"C:\\a\\b", W::kStoredName, {}, {"C:\\a", "C:\\a\\b"}},
      {"C:\\", W::kStoredName, {}, {}},
      {"C:", W::kStoredName, {}, {}},
      {"", W::kStoredName, {}, {}},
      // Two backslashes at the end: only one goes, and the walk stops there.
      {"C:\\a\\\\", W::kStoredName, {"C:\\"}, {"C:\\a\\"}},
      {"C:\\a\\b\\\\", W::kWin32Path, {"C:\\", "C:\\a"}, {"C:\\a\\b"}},
      {"X:\\a", W::kWin32Path, {}, {"X:\\a"}},
      {"X:\\", W::kWin32Path, {}, {"X:\\"}},
      {"X:", W::kWin32Path, {}, {"X:"}},
      {"C:\\a/b", W::kWin32Path, {"C:\\"}, {"C:\\a/b"}},
      {"C:\\a\\b\\c", W::kWin32Path, {"C:\\"}, {"C:\\a", "C:\\a\\b", "C:\\a\\b\\c"}},
      {"C:\\a", W::kWin32Path, {"C:\\a"}, {}},
      // A share's root is never made: the walk stops below it.
      {"\\\\srv\\s\\a\\b", W::kWin32Path, {}, {"\\\\srv\\s\\a", "\\\\srv\\s\\a\\b"}},
      {"\\\\srv\\s\\a", W::kWin32Path, {"\\\\srv\\s"}, {"\\\\srv\\s\\a"}},
  };
  for (const Walk& r : rows) {
    SCOPED_TRACE(std::string(r.dir) + (r.walk == W::kStoredName ? " (stored name)" : " (Win32)"));
    // The match is by exact text, so "C:\a\" would count as missing even if the set held "C:\a".
    const auto exists = [&](const std::string& d) { return r.existing.count(d) > 0; };
    // Comparing whole vectors checks the order too: a parent must come before its child for the
    // directories to be created one after the other.
    EXPECT_EQ(MissingDirectories(r.dir, r.walk, exists), r.missing);
  }
}

// A directory named on a command line: accepted in its canonical form, or
// refused with the reason; every accepted form is accepted again as itself.
TEST(WinPath, DirectoryPathsFromOutside) {
  // The reasons are compared word for word, so a change in the wording has to be made here as
  // well.
  const char* const not_full =
      "it is not a full path on a drive (C:\\...) or a share (\\\\server\\share\\...)";
  const char* const root = "it is the root of a drive or share";
  const char* const stream = "it names a stream (\":\" after the drive's)";
  const char* const dots = "it has a \"..\" part";
  const char* const character = "it holds a wildcard or a character that no name holds";
  // In each row exactly one of path and problem is empty. Accepted paths lose "." parts, doubled
  // or closing slashes, and dots and spaces at the end of a part: "c:\a\\.\b. " becomes "c:\a\b",
  // with the drive letter's case kept.
  const struct {
    const char* given;
    const char* path;
    const char* problem;
  } rows[] = {
      {"C:\\Program Files\\Tarnlink", "C:\\Program Files\\Tarnlink", ""},
      {"C:/fwd/slash/", "C:\\fwd\\slash", ""},
      {"C:/fwd/slash", "C:\\fwd\\slash", ""},
      {"c:\\a\\\\.\\b. ", "c:\\a\\b", ""},
      {"C:\\a\\ \\b\\\\", "C:\\a\\b", ""},
      {"C:\\ab..\\c", "C:\\ab\\c", ""},
      {"C:\\ .x", "C:\\ .x", ""},
      {"\\\\srv\\share\\x", "\\\\srv\\share\\x", ""},
      {"//srv/share/x/", "\\\\srv\\share\\x", ""},
      {"C:\\caf\xC3\xA9", "C:\\caf\xC3\xA9", ""},
      {"rel\\dir", "", not_full},
      {"C:rel", "", not_full},
      {"C:", "", not_full},
      {"\\a", "", not_full},
      {"", "", not_full},
      {"\\\\srv", "", not_full},
      {"\\\\srv\\", "", not_full},
      {"\\\\\\share\\x", "", not_full},
      {"\\\\?\\C:\\a", "", not_full},
      {"\\\\.\\pipe\\a", "", not_full},
      {"\\\\..\\share\\a", "", not_full},
      {"C:\\", "", root},
      {"C:/", "", root},
      {"C:\\.\\", "", root},
      {"\\\\srv\\share", "", root},
      {"\\\\srv\\share\\", "", root},
      {"C:\\ads:stream", "", stream},
      {"C:\\a\\b:", "", stream},
      {"\\\\srv:1\\share\\x", "", stream},
      {"C:\\a\\..\\..\\b", "", dots},
      {"C:\\Program Files\\Tarnlink\\..\\..\\windows", "", dots},
      {"C:\\a\\...\\b", "", dots},
      {"C:\\a\\.. \\b", "", dots},
      {"C:\\a\\..", "", dots},
      {"C:\\a*", "", character},
      {"C:\\a?", "", character},
      {"C:\\a<b", "", character},
      {"C:\\a>b", "", character},
      {"C:\\a|b", "", character},
      {"C:\\a\\\"b", "", character},
      {"C:\\a\\\tb", "", character},
      {"C:\\a\\\x7F", "", character},
      {"C:\\a\\CON", "", "it has a part that names a device (CON)"},
      {"C:\\nul.txt\\b", "", "it has a part that names a device (nul.txt)"},
      {"C:\\COM1 ", "", "it has a part that names a device (COM1)"},
      {"\\\\srv\\share\\LPT9", "", "it has a part that names a device (LPT9)"},
      {"C:\\CONSOLE\\COM10\\LPT0\\NULL", "C:\\CONSOLE\\COM10\\LPT0\\NULL", ""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.given);
    const TCheckedDirectory checked = CheckDirectoryPath(r.given);
    EXPECT_EQ(checked.path, r.path);
    EXPECT_EQ(checked.problem, r.problem);
    // A refused path is empty, and checking that again would only give the not_full reason.
    if (!checked.path.empty()) {
      const TCheckedDirectory again = CheckDirectoryPath(checked.path);
      EXPECT_EQ(again.path, checked.path);
      EXPECT_EQ(again.problem, "");
    }
  }
}

}  // namespace
