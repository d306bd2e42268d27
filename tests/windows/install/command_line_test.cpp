// The setup program's command line: options in any letter case, values
// quoted or not, /D= as the rest of the line in its canonical form, and the
// mistakes refused with a message naming them; the password file; and the
// comparison of versions.
#include "setup/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "setup/earlier_install.h"

namespace {

// Each row gives the whole expected result, so an option that wrongly changes another field is
// caught as well. The row's text is printed with a failure, since all rows share the same checks.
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
    // In the row ending in /D=C:\a /S b, the text after /D= is C:\a /S b. The slash becomes a
    // backslash, the blank left at the end of the part a is dropped, and C:\a\S b remains. The /S
    // inside it is not read as an option.
    EXPECT_EQ(o.destination, row.destination) << row.tail;
    EXPECT_EQ(o.log_file, row.log) << row.tail;
    EXPECT_EQ(o.user, row.user) << row.tail;
    // The table has no column for this flag: it is expected to be set exactly in the rows whose
    // user name is not empty.
    EXPECT_EQ(o.user_given, *row.user != '\0') << row.tail;
    EXPECT_EQ(o.password_file, row.pass_file) << row.tail;
  }
}

// The progress window alone, silent in every other way; /NORESTART taken
// (the setup never restarts Windows).
TEST(SetupCommandLine, ProgressOnlyAndNoRestart) {
  // /SILENT sets both silent and progress_only, while /S sets silent alone, so code that asks only
  // for silent treats the two alike. /NORESTART by itself must not make the run silent.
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
  // /SILENT is a plain switch, so a value after it is refused and not ignored.
  EXPECT_THROW(ParseSetupCommandLine("/SILENT=1"), EInvalidCommandLine);
}

// The messages are compared in full, because they are what tells the user which argument was
// wrong. Options and paths appear in them as typed, not in canonical form.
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
      {"/LANG", "/LANG needs a value after \"=\"."},
      {"/LANG=", "/LANG needs a value after \"=\"."},
      {"/LANG=ru", "The language ru is not one of en, de, fr, es and ja (or their identifiers)."},
      {"/LANG=1049",
       "The language 1049 is not one of en, de, fr, es and ja (or their identifiers)."},
  };
  for (const auto& row : rows) {
    // A try block is used instead of EXPECT_THROW because the text of the exception matters too. A
    // row that is wrongly accepted is recorded as a failure, and the loop goes on with the next
    // one.
    try {
      ParseSetupCommandLine(row.tail);
      ADD_FAILURE() << row.tail << " was taken";
    } catch (const EInvalidCommandLine& e) {
      EXPECT_STREQ(e.what(), row.message) << row.tail;
    }
  }
}

// The /? box's text: the options this build has, then the exit statuses,
// every meaning in one column after the widest option (the box sets it in
// a fixed-pitch face).
TEST(SetupUsage, ListsTheOptionsOfTheBuildInOneColumn) {
  ProductFacts product;
  product.ProgramName = "Tarnlink";
  // The same facts are used twice with only Custom changed, so any difference between the two
  // texts comes from that flag.
  for (const bool custom : {false, true}) {
    product.Custom = custom;
    const std::string text = SetupUsage(product);
    EXPECT_EQ(text.find("/USER=NAME") != std::string::npos, custom) << text;
    EXPECT_EQ(text.find("/PASSFILE=FILE") != std::string::npos, custom) << text;
    // The widest option sets the column: /PASSFILE=FILE with 14 characters when Custom is set,
    // otherwise /LANG=CODE with 10. With a gap of two blanks, the meanings start at index 16 or
    // 12.
    const size_t width =
        custom ? std::string("/PASSFILE=FILE").size() : std::string("/LANG=CODE").size();
    std::vector<std::string> rows;
    size_t at = 0;
    while (at <= text.size()) {
      // The last line has no line break after it, so find returns npos and min turns that into the
      // end of the text. The next start then lies past the end and the loop stops.
      const size_t end = std::min(text.find("\r\n", at), text.size());
      const std::string line = text.substr(at, end - at);
      // Option rows begin with a slash and status rows with a digit, so headings and blank lines
      // are left out. The cast is needed because isdigit is undefined for negative char values.
      if (!line.empty() && (line[0] == '/' || std::isdigit(static_cast<unsigned char>(line[0]))))
        rows.push_back(line);
      at = end + 2;
    }
    // Custom adds /USER and /PASSFILE to the ten options, and the seven exit statuses are the same
    // in both builds.
    ASSERT_EQ(rows.size(), (custom ? 12u : 10u) + 7u) << text;
    for (const std::string& row : rows) {
      // A fatal check, because the next line indexes the row at this position and a shorter row
      // would be read past its end.
      ASSERT_GT(row.size(), width + 2) << row;
      EXPECT_NE(row[width + 2], ' ') << row;
      // Looks from the first blank to the next character that is not one. This catches a meaning
      // that starts too early and merely happens to have a letter at the right column.
      EXPECT_EQ(row.find_first_not_of(' ', row.find(' ')), width + 2) << row;
    }
    // /S takes 2 characters, so its padding of width - 2 and the gap of 2 come to exactly width
    // blanks. The one-character status 0 below needs width + 1.
    EXPECT_NE(text.find("/S" + std::string(width, ' ') + "install without any window"),
              std::string::npos)
        << text;
    EXPECT_NE(
        text.find("\r\n\r\nExit status:\r\n0" + std::string(width + 1, ' ') + "installed\r\n"),
        std::string::npos)
        << text;
  }
}

TEST(UsageColumns, PadsToTheWidestOptionOfBothTables) {
  // /LOG=FILE has 9 characters, so /S gets 7 blanks of padding and 2 of gap. Rows are joined by
  // line breaks, with none after the last.
  EXPECT_EQ(UsageColumns({{"/S", "silent"}, {"/LOG=FILE", "log"}}),
            "/S         silent\r\n/LOG=FILE  log");
  // The second table only widens the column and none of its rows is printed. This lets two tables
  // printed separately line up with each other.
  EXPECT_EQ(UsageColumns({{"0", "installed"}}, {{"/LOG=FILE", "log"}}), "0          installed");
  EXPECT_EQ(UsageColumns({}), "");
}

// /LANG= names the wizard's language by code or identifier, beside the
// other options; without it the user's language holds.
TEST(SetupCommandLine, Language) {
  using texts::Language;
  const struct {
    const char* tail;
    std::optional<Language> language;
  } rows[] = {
      {"", std::nullopt},
      {"/S", std::nullopt},
      {"/LANG=de", Language::german},
      {"/lang=JA /S", Language::japanese},
      {"/S /LANG=1036 /D=C:\\x", Language::french},
      {"\"/LANG=es\"", Language::spanish},
      {"/LANG=en", Language::english},
  };
  for (const auto& row : rows)
    EXPECT_EQ(ParseSetupCommandLine(row.tail).language, row.language) << row.tail;
  // /LANG has to stand before /D=, which takes the rest of the line. The destination must come out
  // without any of the options before it.
  EXPECT_EQ(ParseSetupCommandLine("/S /LANG=1036 /D=C:\\x").destination, "C:\\x");
}

// The pair 2.6 and 2.51 tells numbers from text: 6 is less than 51, though as characters 6 sorts
// after 5. Missing parts count as zero, so 2.5 equals 2.5.0 and an empty version equals 0.
TEST(Versions, ComparedPartByPartAsNumbers) {
  const struct {
    const char *a, *b;
    int sign;
  } rows[] = {{"2.51", "2.51", 0}, {"2.51", "3.0", -1}, {"3.0", "2.51", 1}, {"2.6", "2.51", -1},
              {"2.5", "2.5.0", 0}, {"2.5.1", "2.5", 1}, {"10", "9", 1},     {"", "0", 0}};
  for (const auto& row : rows) {
    const int c = CompareVersions(row.a, row.b);
    // Reduces the result to -1, 0 or 1, so the test relies on its sign and not on its size.
    EXPECT_EQ((c > 0) - (c < 0), row.sign) << row.a << " " << row.b;
  }
}

}  // namespace
