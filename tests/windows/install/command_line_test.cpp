// The setup program's command line: options in any letter case, values
// quoted or not, /D= as the rest of the line in its canonical form, and the
// mistakes refused with a message naming them; the password file; and the
// comparison of versions.
#include "setup/command_line.h"

#include <gtest/gtest.h>

#include "setup/earlier_install.h"

namespace {

TEST(SetupCommandLine, Options) {
  const struct {
    const char* tail;
    bool silent, backup, force, help;
    const char* destination;
    const char* log;
    const char* user;
    const char* pass_file;
  } rows[] = {
      {"", false, false, false, false, "", "", "", ""},
      {"   ", false, false, false, false, "", "", "", ""},
      {"/S", true, false, false, false, "", "", "", ""},
      {"/s /backup /Force", true, true, true, false, "", "", "", ""},
      {"/?", false, false, false, true, "", "", "", ""},
      {"/S /D=C:\\Other Dir\\Tarnlink", true, false, false, false, "C:\\Other Dir\\Tarnlink", "",
       "", ""},
      {"/d=C:\\Other Dir\\Tarnlink  ", false, false, false, false, "C:\\Other Dir\\Tarnlink", "",
       "", ""},
      {"/D=\"C:\\Quoted Dir\"", false, false, false, false, "C:\\Quoted Dir", "", "", ""},
      {"/S /D=C:\\a /S b", true, false, false, false, "C:\\a\\S b", "", "",
       ""},  // the rest is the path (its slash a separator, as the system takes it)
      {"/LOG=C:\\setup.log /S", true, false, false, false, "", "C:\\setup.log", "", ""},
      {"/log=\"C:\\my logs\\setup.log\"", false, false, false, false, "", "C:\\my logs\\setup.log",
       "", ""},
      {"/S /USER=anna /PASSFILE=C:\\p.txt", true, false, false, false, "", "", "anna", "C:\\p.txt"},
      // Options quoted whole, as a shell quotes arguments with blanks.
      {"/S \"/D=C:\\Other Dir\\Tarnlink\"", true, false, false, false, "C:\\Other Dir\\Tarnlink",
       "", "", ""},
      {"\"/LOG=C:\\a b.log\" /S", true, false, false, false, "", "C:\\a b.log", "", ""},
      // A destination is kept in its canonical form.
      {"/S /D=C:/fwd/slash", true, false, false, false, "C:\\fwd\\slash", "", "", ""},
      {"/S /D=C:\\Other Dir\\Tarnlink\\. ", true, false, false, false, "C:\\Other Dir\\Tarnlink",
       "", "", ""},
      {"/S /D=\\\\srv\\share\\x", true, false, false, false, "\\\\srv\\share\\x", "", "", ""},
  };
  for (const auto& row : rows) {
    const TSetupOptions o = ParseSetupCommandLine(row.tail);
    EXPECT_EQ(o.silent, row.silent) << row.tail;
    EXPECT_EQ(o.backup, row.backup) << row.tail;
    EXPECT_EQ(o.force, row.force) << row.tail;
    EXPECT_EQ(o.help, row.help) << row.tail;
    EXPECT_EQ(o.destination, row.destination) << row.tail;
    EXPECT_EQ(o.log_file, row.log) << row.tail;
    EXPECT_EQ(o.user, row.user) << row.tail;
    EXPECT_EQ(o.user_given, *row.user != '\0') << row.tail;
    EXPECT_EQ(o.password_file, row.pass_file) << row.tail;
  }
}

// The progress window alone, silent in every other way; /NORESTART taken
// (the setup never restarts Windows).
TEST(SetupCommandLine, ProgressOnlyAndNoRestart) {
  const struct {
    const char* tail;
    bool silent, progress_only, no_restart;
  } rows[] = {
      {"/SILENT", true, true, false},       {"/silent /NORESTART", true, true, true},
      {"/S /NORESTART", true, false, true}, {"/NORESTART", false, false, true},
      {"/S", true, false, false},
  };
  for (const auto& row : rows) {
    const TSetupOptions o = ParseSetupCommandLine(row.tail);
    EXPECT_EQ(o.silent, row.silent) << row.tail;
    EXPECT_EQ(o.progress_only, row.progress_only) << row.tail;
    EXPECT_EQ(o.no_restart, row.no_restart) << row.tail;
  }
  EXPECT_THROW(ParseSetupCommandLine("/SILENT=1"), EInvalidCommandLine);
}

TEST(SetupCommandLine, MistakesAreRefusedByName) {
  const struct {
    const char* tail;
    const char* message;
  } rows[] = {
      {"/X", "Unknown option /X."},
      {"/S /Quiet", "Unknown option /Quiet."},
      {"install", "Unknown argument install: options begin with \"/\"."},
      {"/S=1", "/S takes no value."},
      {"/LOG", "/LOG needs a value after \"=\"."},
      {"/LOG=", "/LOG needs a value after \"=\"."},
      {"/LOG=\"C:\\open", "The value of /LOG has no closing quotation mark."},
      {"/D=", "/D needs a path after \"=\"."},
      {"/PASS=secret",
       "A password is never taken from the command line, where others can read it: "
       "give it in a file with /PASSFILE=FILE."},
      {"/S /USER=anna",
       "/USER and /PASSFILE go together: the user name and the file with the password."},
      // Destinations that are not a directory below a drive's or a share's
      // root, or that would not name the place they seem to name.
      {"/S /D=rel\\dir",
       "The destination rel\\dir cannot be used: "
       "it is not a full path on a drive (C:\\...) or a share (\\\\server\\share\\...)."},
      {"/S /D=C:\\ads:stream",
       "The destination C:\\ads:stream cannot be used: "
       "it names a stream (\":\" after the drive's)."},
      {"/S /D=C:\\", "The destination C:\\ cannot be used: it is the root of a drive or share."},
      {"/S /D=\\\\srv\\share",
       "The destination \\\\srv\\share cannot be used: it is the root of a drive or share."},
      {"/S /D=C:\\a\\..\\..\\b",
       "The destination C:\\a\\..\\..\\b cannot be used: it has a \"..\" part."},
      {"/S /D=C:\\Program Files\\Tarnlink\\..\\..\\windows",
       "The destination C:\\Program Files\\Tarnlink\\..\\..\\windows cannot be used: "
       "it has a \"..\" part."},
      {"/S /D=C:\\a*",
       "The destination C:\\a* cannot be used: "
       "it holds a wildcard or a character that no name holds."},
  };
  for (const auto& row : rows) {
    try {
      ParseSetupCommandLine(row.tail);
      ADD_FAILURE() << row.tail << " was taken";
    } catch (const EInvalidCommandLine& e) {
      EXPECT_STREQ(e.what(), row.message) << row.tail;
    }
  }
}

TEST(Versions, ComparedPartByPartAsNumbers) {
  const struct {
    const char *a, *b;
    int sign;
  } rows[] = {{"2.51", "2.51", 0}, {"2.51", "3.0", -1}, {"3.0", "2.51", 1}, {"2.6", "2.51", -1},
              {"2.5", "2.5.0", 0}, {"2.5.1", "2.5", 1}, {"10", "9", 1},     {"", "0", 0}};
  for (const auto& row : rows) {
    const int c = CompareVersions(row.a, row.b);
    EXPECT_EQ((c > 0) - (c < 0), row.sign) << row.a << " " << row.b;
  }
}

}  // namespace
