// The files named on the setup's command line: the /LOG= file, opened only
// where it is a new file or an earlier log, never through a link, and the
// /PASSFILE= file's first line.
#include "platform/log_target.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "setup/silent_setup.h"
#include "tests/support/test_support.h"
#include "tests/windows/support/links.h"

namespace fs = std::filesystem;

namespace {

constexpr char kSignature[] = "Tarnlink Setup ";

std::string Text(const fs::path& p) {
  const Bytes b = ReadFileBytes(p);
  return std::string(b.begin(), b.end());
}

void WriteText(const fs::path& p, const std::string& text) {
  WriteFileBytes(p, BytesOf(text));
}

TEST(LogTarget, NewFilesAndEarlierLogsAreWrittenAnythingElseIsLeftAlone) {
  TempDir dir;
  const fs::path log = dir.path() / "setup.log", earlier = dir.path() / "earlier.log",
                 empty = dir.path() / "empty.log", other = dir.path() / "win.ini",
                 sub = dir.path() / "sub", victim = dir.path() / "victim.txt";
  WriteText(earlier, "Tarnlink Setup 2.51, without windows.\r\nold\r\n");
  WriteText(empty, "");
  WriteText(other, "[windows]\r\n");
  WriteText(victim, "keep me");
  fs::create_directory(sub);
  // Both file links have relative targets beside them. The dangling one matters because an open
  // that followed it would create nowhere.txt, which is checked for at the end.
  const ScopedLink file_link((dir.path() / "link.log").string(), "victim.txt", false);
  const ScopedLink dangling((dir.path() / "dangling.log").string(), "nowhere.txt", false);
  const ScopedLink dir_link((dir.path() / "linkdir").string(), "sub", true);
  // An empty problem means the target must open; any other text is the exact reason expected, and
  // then the handle must be invalid.
  const struct {
    std::string path;
    const char* problem;
  } rows[] = {
      {log.string(), ""},
      {earlier.string(), ""},
      {empty.string(), ""},
      {other.string(), "it is a file that is not an earlier log of this program"},
      {sub.string(), "it is a directory"},
      {(dir.path() / "nodir" / "x.log").string(), "its directory does not exist"},
      {"NUL", "it is a device, not a file"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.path);
    // The target lives for one pass of the loop, so its handle is gone before the contents are
    // read below.
    TLogTarget target = OpenLogTarget(row.path, kSignature);
    EXPECT_EQ(target.problem, row.problem);
    EXPECT_EQ(target.handle.valid(), *row.problem == '\0');
  }
  // The new file now exists and is empty, and the earlier log has lost its old lines: opening
  // truncates it. The refused win.ini keeps its text, and the missing directory was not made.
  EXPECT_EQ(Text(log), "");
  EXPECT_EQ(Text(earlier), "");
  EXPECT_EQ(Text(other), "[windows]\r\n");
  EXPECT_FALSE(fs::exists(dir.path() / "nodir"));

  // Links: refused, whatever they lead to, and nothing written through them.
  for (const char* name : {"link.log", "dangling.log", "linkdir\\x.log"}) {
    SCOPED_TRACE(name);
    TLogTarget target = OpenLogTarget((dir.path() / name).string(), kSignature);
    EXPECT_FALSE(target.handle.valid());
    EXPECT_NE(target.problem, "");
  }
  EXPECT_EQ(Text(victim), "keep me");
  EXPECT_FALSE(fs::exists(dir.path() / "nowhere.txt"));
  // Were linkdir followed, x.log would have appeared in here.
  EXPECT_TRUE(fs::is_empty(sub));
}

TEST(PasswordFile, TheFirstLineWhichMustNotBeEmpty) {
  TempDir dir;
  const fs::path p = dir.path() / "pass.txt";
  WriteText(p, "s3cret\r\nsecond\r\n");
  // The line ending is not part of the password, and later lines are ignored.
  EXPECT_EQ(ReadPasswordFile(p.string()), "s3cret");
  // An empty file, an empty line ended by CR LF, and one ended by LF alone. The last has text on
  // its second line, which must not be taken in place of the empty first.
  for (const char* text : {"", "\r\n", "\nsecret\n"}) {
    // PrintToString escapes the line breaks, so the trace shows which text failed.
    SCOPED_TRACE(testing::PrintToString(text));
    WriteText(p, text);
    try {
      ReadPasswordFile(p.string());
      ADD_FAILURE() << "an empty password was taken";
    } catch (const EEmptyPassword& e) {
      EXPECT_EQ(std::string(e.what()),
                "The first line of " + p.string() + " is empty: it must hold the FTP password.");
    }
  }
}

}  // namespace
