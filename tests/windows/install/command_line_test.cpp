// The setup program's command line: options in any letter case, values
// quoted or not, /D= as the rest of the line, and the mistakes refused with
// a message naming them; and the comparison of versions.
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
      {"/S /D=C:\\a /S b", true, false, false, false, "C:\\a /S b", "", "",
       ""},  // the rest is the path
      {"/LOG=C:\\setup.log /S", true, false, false, false, "", "C:\\setup.log", "", ""},
      {"/log=\"C:\\my logs\\setup.log\"", false, false, false, false, "", "C:\\my logs\\setup.log",
       "", ""},
      {"/S /USER=anna /PASSFILE=C:\\p.txt", true, false, false, false, "", "", "anna", "C:\\p.txt"},
      // Options quoted whole, as a shell quotes arguments with blanks.
      {"/S \"/D=C:\\Other Dir\\Tarnlink\"", true, false, false, false, "C:\\Other Dir\\Tarnlink",
       "", "", ""},
      {"\"/LOG=C:\\a b.log\" /S", true, false, false, false, "", "C:\\a b.log", "", ""},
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
       "A password is never taken from the command line, where others can read it: give it in "
       "a file with /PASSFILE=FILE."},
      {"/S /USER=anna",
       "/USER and /PASSFILE go together: the user name and the file with the password."},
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
