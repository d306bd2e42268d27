// Member names: stored names, what is shown, what may be written on this
// system, and the patterns that select members.
#include "tools/member_names.h"

#include <gtest/gtest.h>

#include "compress/engine_errors.h"
#include "tools/errors.h"

namespace {

#ifdef _WIN32
// One flag known at compile time lets the rows for both systems stay in a single table; only the
// expected outcome depends on it, so a row is compiled and read on either system.
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif

// What anchors a name is dropped: the leading slash, a "." component, the drive and its backslash.
// A ".." is refused instead, even in "a/../b", which would not leave the directory.
TEST(MemberNames, StoredNamesUseBackslashesAndStayRelative) {
  EXPECT_EQ(StoredNameFor("a/b/c.txt"), "a\\b\\c.txt");
  EXPECT_EQ(StoredNameFor("/abs/./x"), "abs\\x");
  EXPECT_EQ(StoredNameFor("C:\\dir\\y"), "dir\\y");
  EXPECT_THROW(StoredNameFor("a/../b"), Exception);
}

TEST(MemberNames, ControlCharactersAreShownEscaped) {
  // The row with a zero byte passes its length, 4, because a std::string made from the literal
  // alone would end before that byte.
  const struct {
    std::string raw, shown;
  } cases[] = {
      {"plain name.txt", "plain name.txt"},
      {"red\x1b[31m", "red\\x1B[31m"},
      {"new\nline\r", "new\\x0Aline\\x0D"},
      {std::string("nul\0", 4), "nul\\x00"},
      {"del\x7f", "del\\x7F"},
      {"caf\xc3\xa9", "caf\xc3\xa9"},  // UTF-8 letters stay
  };
  for (const auto& c : cases) EXPECT_EQ(Printable(c.raw), c.shown) << c.shown;
  // U+009B, a terminal's one-byte CSI, in UTF-8; a Windows code page has a letter there.
  EXPECT_EQ(Printable("x\xc2\x9b"), kWindows ? "x\xc2\x9b" : "x\\x9B");
  EXPECT_EQ(DisplayName("docs\\a.txt"), kWindows ? "docs\\a.txt" : "docs/a.txt");
}

TEST(MemberNames, NamesThatCannotBeWrittenAreRefusedByName) {
  const struct {
    std::string name;
    bool refused_everywhere;
    // Looked at only when kWindows is true. A colon shows the difference between the two flags:
    // after a single leading letter it is refused on both systems, but in "d\\a:b" only on
    // Windows.
    bool refused_on_windows;
  } cases[] = {
      {"readme.txt", false, false},
      {"docs\\deep\\a.b.c", false, false},
      {"", true, true},
      {std::string("a\0b", 3), true, true},
      {"..\\up.txt", true, true},
      {"a\\..\\..\\b", true, true},
      {"\\abs.txt", true, true},
      {"C:x.txt", true, true},
      {"CON", false, true},
      {"con.txt", false, true},
      {"dir\\Lpt1.log", false, true},
      {"COM9", false, true},
      {"NUL.tar.gz", false, true},
      {"CONOUT$", false, true},
      {"COM0", false, false},
      {"console", false, false},
      {"dot.", false, true},
      {"dir.\\x", false, true},
      {"blank ", false, true},
      {"a:b\\x", true, true},  // a drive letter
      {"d\\a:b", false, true},
      {"what?", false, true},
      {"tab\there", false, true},
  };
  for (const auto& c : cases) {
    const bool refused = c.refused_everywhere || (kWindows && c.refused_on_windows);
    if (refused) {
      try {
        CheckExtractableName(c.name);
        // Records the failure without leaving the test, so the remaining rows are still checked.
        ADD_FAILURE() << Printable(c.name) << " was accepted";
      } catch (const ERefusedName& e) {
        // Searching backwards from position 0 can match only at the very start, so 0 means that
        // the message begins with the shown name and ": "; anything else gives npos.
        EXPECT_EQ(std::string(e.what()).rfind(DisplayName(c.name) + ": ", 0), 0u) << e.what();
      }
    } else {
      EXPECT_NO_THROW(CheckExtractableName(c.name)) << Printable(c.name);
    }
  }
  // The directory and the extension are left out of the comparison, but the rest must match as a
  // whole: "nullable" merely begins with a device name.
  EXPECT_EQ(NamesADevice("dir/NUL"), kWindows);
  EXPECT_EQ(NamesADevice("COM1.arc"), kWindows);
  EXPECT_FALSE(NamesADevice("nullable.arc"));
}

TEST(MemberNames, PatternsMatchLikeAShellWithoutCaseAndAcrossSeparators) {
  const struct {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"readme.txt", "README.TXT", true},
      {"readme.txt", "readme.txt.bak", false},
      {"*.txt", "docs\\readme.txt", true},
      {"docs/*", "docs\\a\\b.c", true},
      {"docs", "docs\\a\\b.c", true},  // a directory selects what is below it
      {"doc", "docs\\a", false},
      {"docs\\a", "docs\\a\\b.c", true},
      {"?.c", "a.c", true},
      {"?.c", "ab.c", false},
      {"[ab]*.c", "b1.c", true},
      {"[!ab]*.c", "b1.c", false},
      {"[a-c]x", "Bx", true},
      {"[a-c]x", "dx", false},
      {"a[", "a[", true},  // an unclosed bracket is a letter
      {"*a*b*c*", "xxaxxbxxcxx", true},
      {"*a*b*c*d", "xxaxxbxxcxx", false},
      {"", "a", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MatchesPattern(c.pattern, c.name), c.match) << c.pattern << " ~ " << c.name;
}

TEST(MemberNames, SelectionRemembersPatternsThatMatchedNothing) {
  // No patterns at all means no restriction, not an empty selection.
  MemberSelection all({});
  EXPECT_TRUE(all.Selects("anything"));
  MemberSelection some({"*.c", "missing", "docs"});
  EXPECT_TRUE(some.Selects("a.c"));
  EXPECT_TRUE(some.Selects("docs\\x.h"));
  EXPECT_FALSE(some.Selects("b.h"));
  // The answer depends on the calls above: "a.c" marked "*.c", "docs\\x.h" marked "docs", and
  // "b.h" marked nothing, which leaves "missing".
  EXPECT_EQ(some.Unmatched(), std::vector<std::string>{"missing"});
}

}  // namespace
