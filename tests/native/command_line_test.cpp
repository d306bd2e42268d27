// The archiver's command line: options anywhere, "--", grouped and attached
// values, and the usage errors (exit status 2) with what is wrong.
#include "tools/command_line.h"

#include <gtest/gtest.h>

#include "tools/errors.h"

namespace {

// The list holds no program name: its first word is already the command or an option, and an empty
// list is legal input that ends in a usage error.
CommandLine Parse(std::vector<std::string> args) {
  return ParseCommandLine(args);
}

TEST(CommandLine, OptionsBeforeAfterAndAmongTheOperands) {
  // Words that are neither options nor option values fill the command, then the archive, then the
  // operands: here a, out.arc, and then dir and f. The word lzh belongs to -m and must not be
  // taken for the archive, though it stands before it.
  const CommandLine a =
      Parse({"-q", "a", "-m", "lzh", "out.arc", "dir", "-j3", "--directory=src", "f"});
  EXPECT_EQ(a.command, "a");
  EXPECT_EQ(a.archive, "out.arc");
  EXPECT_EQ(a.operands, (std::vector<std::string>{"dir", "f"}));
  EXPECT_TRUE(a.options.quiet);
  EXPECT_EQ(a.options.method, cmLZH);
  EXPECT_EQ(a.options.jobs, 3u);
  EXPECT_EQ(a.options.directory, "src");

  EXPECT_TRUE(Parse({"a", "out.arc", "dir", "--fast"}).options.fast);

  // In the group -fvC the last letter takes a value, and as nothing follows it in the word, the
  // next word, out, is that value and not an operand.
  const CommandLine x = Parse({"x", "in.arc", "-fvC", "out", "--jobs", "2", "*.txt"});
  EXPECT_TRUE(x.options.force);
  EXPECT_TRUE(x.options.verbose);
  EXPECT_EQ(x.options.directory, "out");
  EXPECT_EQ(x.options.jobs, 2u);
  // The pattern stays an operand as typed; the parser does not expand it.
  EXPECT_EQ(x.operands, std::vector<std::string>{"*.txt"});
}

TEST(CommandLine, DoubleDashEndsTheOptions) {
  // Only the first "--" is a marker. After it -odd.arc is the archive, and -q and the second "--"
  // are operands, so quiet stays false.
  const CommandLine l = Parse({"l", "--", "-odd.arc", "-q", "--"});
  EXPECT_EQ(l.archive, "-odd.arc");
  EXPECT_EQ(l.operands, (std::vector<std::string>{"-q", "--"}));
  EXPECT_FALSE(l.options.quiet);
  // The marker may stand before the command as well; the words after it still fill the command and
  // the archive in order.
  EXPECT_EQ(Parse({"--", "t", "a.arc"}).command, "t");
}

// As getopt_long takes them: a long option by the start of its name where
// that names one alone, its value after '=' or as the next word; short
// flags grouped, a value attached to the last or in the next word.
TEST(CommandLine, LongOptionsByTheStartOfTheirNames) {
  // Each start is long enough to fit one option: --fa can only be --fast, where --f would also fit
  // --force and --format, and --verb already rules out --version.
  const CommandLine a = Parse({"a", "--meth", "lh7", "--fa", "--dir=src", "--j", "4", "--verb",
                               "--form=lha", "--qu", "out.arc", "f"});
  EXPECT_EQ(a.options.lha_method, lha::Method::kLh7);
  EXPECT_TRUE(a.options.fast);
  EXPECT_EQ(a.options.directory, "src");
  EXPECT_EQ(a.options.jobs, 4u);
  EXPECT_TRUE(a.options.verbose);
  EXPECT_EQ(a.options.format, ArchiveFormat::kLha);
  EXPECT_TRUE(a.options.quiet);
  EXPECT_EQ(a.operands, std::vector<std::string>{"f"});

  // In -qvj2 the letter j takes the rest of the word, 2, as its value. The option --forc comes
  // last, after the archive, and still counts.
  const CommandLine x = Parse({"x", "-qvj2", "-Cout", "in.arc", "--forc"});
  EXPECT_TRUE(x.options.quiet && x.options.verbose && x.options.force);
  EXPECT_EQ(x.options.jobs, 2u);
  EXPECT_EQ(x.options.directory, "out");
}

TEST(CommandLine, DefaultsAreLh5AndOneJobPerCore) {
  const CommandLine t = Parse({"t", "a.arc"});
  EXPECT_EQ(t.options.method, cmLH5);
  // Zero means that no number was given. It cannot be mistaken for a request, since -j 0 is a
  // usage error.
  EXPECT_EQ(t.options.jobs, 0u);
  EXPECT_FALSE(t.options.force || t.options.keep || t.options.quiet || t.options.verbose ||
               t.options.fast);
}

// Each -m word in our format and in LHA archives, where the format has it.
TEST(CommandLine, MethodsOfBothFormats) {
  // The flags own and lha say whether the word names a method in that format. The method beside a
  // false flag is a filler and is not compared: lh6 has none in our format, rle none in LHA
  // archives.
  const struct {
    const char* word;
    bool own;
    TCompressMethod method;
    bool lha;
    lha::Method lha_method;
  } cases[] = {
      {"non", true, cmStored, true, lha::Method::kLh0},
      {"lh0", true, cmStored, true, lha::Method::kLh0},
      {"rle", true, cmRLE, false, lha::Method::kLh0},
      {"lzh", true, cmLZH, true, lha::Method::kLh1},
      {"lh1", true, cmLZH, true, lha::Method::kLh1},
      {"lh5", true, cmLH5, true, lha::Method::kLh5},
      {"lh6", false, cmLH5, true, lha::Method::kLh6},
      {"lh7", false, cmLH5, true, lha::Method::kLh7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    // The word rle parses without an error although the archive is named a.lzh: the two flags
    // report where a method exists, and the parser itself does not refuse the pairing.
    const ArchiverOptions o = Parse({"a", "-m", c.word, "a.lzh", "f"}).options;
    EXPECT_EQ(o.method_name, c.word);
    EXPECT_EQ(o.method_in_own_format, c.own);
    if (c.own) {
      EXPECT_EQ(o.method, c.method);
    }
    EXPECT_EQ(o.method_in_lha, c.lha);
    if (c.lha) {
      EXPECT_EQ(o.lha_method, c.lha_method);
    }
  }
}

TEST(CommandLine, FormatByNameUnlessGiven) {
  // The parser does not settle the format from the name; it passes on kByName. A given --format
  // wins over the ending, both for lha with a.arc and for spis with a.lzh.
  EXPECT_EQ(Parse({"a", "a.lzh", "f"}).options.format, ArchiveFormat::kByName);
  EXPECT_EQ(Parse({"a", "--format=lha", "a.arc", "f"}).options.format, ArchiveFormat::kLha);
  EXPECT_EQ(Parse({"a", "--format", "spis", "a.lzh", "f"}).options.format, ArchiveFormat::kOwn);
}

TEST(CommandLine, HelpAndVersionWinOverEverythingElse) {
  EXPECT_EQ(Parse({"-h"}).action, CommandLine::Action::kHelp);
  // Here -z would be an unknown option, but help has been asked for before it. The same goes for
  // --zap below.
  EXPECT_EQ(Parse({"x", "--help", "-z"}).action, CommandLine::Action::kHelp);
  EXPECT_EQ(Parse({"-qh"}).action, CommandLine::Action::kHelp);
  EXPECT_EQ(Parse({"--version"}).action, CommandLine::Action::kVersion);
  EXPECT_EQ(Parse({"--he", "--zap"}).action, CommandLine::Action::kHelp);
  EXPECT_EQ(Parse({"--vers", "l"}).action, CommandLine::Action::kVersion);
  // Help wins over version even when version comes first.
  EXPECT_EQ(Parse({"--version", "-h"}).action, CommandLine::Action::kHelp);
  EXPECT_EQ(Parse({"-qh", "--quiet"}).action, CommandLine::Action::kHelp);
  // After "--" the word --help is the name of the archive, so the command runs.
  EXPECT_EQ(Parse({"l", "--", "--help"}).action, CommandLine::Action::kRun);
}

TEST(CommandLine, UsageErrorsSayWhatIsWrong) {
  // An option given by the start of its name is reported by its full name: --qu=yes complains of
  // --quiet, and --jo of --jobs. An unknown one is quoted as typed but without its value, so --=x
  // gives '--'. Where two things are wrong, as in t --jobs with neither value nor archive, the
  // option's error is the one reported.
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{}, "no command given"},
      {{"-q"}, "no command given"},
      {{"q", "a.arc"}, "unknown command 'q'"},
      {{"l"}, "'l' needs an archive"},
      {{"a", "a.arc"}, "'a' needs at least one path to add"},
      {{"l", "-z", "a.arc"}, "unknown option '-z'"},
      {{"--zap", "l", "a.arc"}, "unknown option '--zap'"},
      {{"l", "--quiet=yes", "a.arc"}, "option --quiet takes no value"},
      {{"a", "-m", "zip", "a.arc", "f"}, "unknown method 'zip'"},
      {{"a", "a.arc", "f", "-m"}, "option -m needs a value"},
      {{"t", "--jobs"}, "option --jobs needs a value"},
      {{"t", "-j", "0", "a.arc"}, "-j needs a number of jobs from 1 to 1024, not '0'"},
      {{"t", "-jx", "a.arc"}, "-j needs a number of jobs from 1 to 1024, not 'x'"},
      {{"x", "-C", "", "a.arc"}, "-C needs a directory"},
      {{"x", "-f", "-k", "a.arc"}, "-f and -k exclude each other"},
      {{"a", "--format=zip", "a.arc", "f"}, "unknown format 'zip' (lha or spis)"},
      {{"l", "--f", "a.arc"}, "ambiguous option '--f' (--force, --fast, --format)"},
      {{"l", "--ver", "a.arc"}, "ambiguous option '--ver' (--verbose, --version)"},
      {{"l", "--=x", "a.arc"}, "unknown option '--'"},
      {{"l", "--quietly", "a.arc"}, "unknown option '--quietly'"},
      {{"l", "--qu=yes", "a.arc"}, "option --quiet takes no value"},
      {{"t", "a.arc", "--jo"}, "option --jobs needs a value"},
  };
  for (const auto& c : cases) {
    // Only EUsage is caught. An exception of another type leaves the loop and fails the test, with
    // the later rows unchecked.
    try {
      Parse(c.args);
      ADD_FAILURE() << c.message << ": accepted";
    } catch (const EUsage& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

}  // namespace
