/*
 * Turns the words of the command line into a CommandLine, driven by one table of options.
 * ParseCommandLine looks through the words twice: first for help or the version alone, then to
 * apply each option through its table row and gather the remaining words as command, archive and
 * operands. A row either sets a bool, hands a value to a setter that checks it, or names an
 * action. Whatever cannot be run ends in EUsage. Options are applied from left to right, so the
 * last of two values for the same option stands.
 */
#include "tools/command_line.h"

#include <cstdlib>
#include <string_view>

#include "tools/errors.h"

// The extern declaration in the header gives this constant external linkage; a const at namespace
// scope would otherwise be local to its source file.
const char kVersion[] = "tcompress 2.0\n";

// The option names, method names and the limits of -j are also held in kOptions, SetMethod and
// SetJobs, so a change there needs the same change in this text.
const char kUsage[] =
    "Usage: tcompress [OPTIONS] COMMAND ARCHIVE [ARGS]   (options may also follow the command)\n"
    "\n"
    "Commands:\n"
    "  a ARCHIVE PATH...      add files and directories; members of the same name are replaced,\n"
    "                         the others kept (a new archive when ARCHIVE does not exist)\n"
    "  l ARCHIVE [MEMBER...]  list: size, stored size, method, date, checksum, name\n"
    "  x ARCHIVE [MEMBER...]  extract (into -C DIR, default the current directory)\n"
    "  t ARCHIVE [MEMBER...]  test: expand without writing, check every checksum\n"
    "  p ARCHIVE [MEMBER...]  expand to standard output, nothing else written there\n"
    "MEMBER is a name or a pattern (* ? [...]; a directory selects what is below it).\n"
    "\n"
    "Options:\n"
    "  -m, --method=METHOD  lh5 (default), lzh, rle or non, and in LHA archives lh6 and lh7\n"
    "                       (non is lh0 there, lzh lh1); a file that does not shrink is stored\n"
    "      --format=FORMAT  a: lha (the .lzh and .lha archives) or spis (ours); by default\n"
    "                       by the archive's name: .lzh and .lha are LHA, any other ours\n"
    "      --fast           a: lzh, lh5, lh6 and lh7 from a quicker search for matches;\n"
    "                       every expander reads them, but they are not the exact streams\n"
    "  -C, --directory=DIR  a: take the PATHs below DIR; x: extract into DIR\n"
    "  -j, --jobs=N         files (and pieces of --fast LH5 streams) compressed or\n"
    "                       expanded at once (default: one per core)\n"
    "  -f, --force          x: replace existing files\n"
    "  -k, --keep           x: skip existing files\n"
    "  -v, --verbose        l: add the ratio, the owners (in LHA archives) and a totals line\n"
    "  -q, --quiet          print nothing but errors (and what l and p are asked for)\n"
    "  -h, --help           show this help\n"
    "      --version        show the version\n"
    "      --               end of options\n"
    "Short options may be grouped (-qf), long ones shortened to a start no other shares (--verb).\n"
    "\n"
    "Exit status: 0 all went well, 1 some file or member failed (each named), "
    "2 usage, 130 interrupted.\n";

namespace {

// Accepts a method that only one of the formats has, because the format may not be settled yet: it
// can depend on a later option or on the archive's name. CreateArchive compares the two flags with
// the format it writes and refuses a mismatch.
void SetMethod(ArchiverOptions& o, const std::string& v) {
  // Each method in our format and in LHA archives (lh0 is stored, lh1 the
  // LZH stream), where the format has it; lh0 and lh1 are also names of
  // non and lzh.
  static const struct {
    const char* name;
    bool own;
    // Counts only where own is true: for lh6 and lh7 CreateArchive refuses our format before this
    // value is used there. In the same way lha_method counts only where lha is true, which it is
    // not for rle.
    TCompressMethod method;
    bool lha;
    lha::Method lha_method;
  } kMethods[] = {
      {"non", true, cmStored, true, lha::Method::kLh0},
      {"lh0", true, cmStored, true, lha::Method::kLh0},
      {"rle", true, cmRLE, false, lha::Method::kLh0},
      {"lzh", true, cmLZH, true, lha::Method::kLh1},
      {"lh1", true, cmLZH, true, lha::Method::kLh1},
      {"lh5", true, cmLH5, true, lha::Method::kLh5},
      {"lh6", false, cmLH5, true, lha::Method::kLh6},
      {"lh7", false, cmLH5, true, lha::Method::kLh7},
  };
  for (const auto& k : kMethods)
    if (v == k.name) {
      // Kept as typed, so that a later refusal names lh0 and not non when lh0 was given.
      o.method_name = v;
      o.method_in_own_format = k.own;
      o.method = k.method;
      o.method_in_lha = k.lha;
      o.lha_method = k.lha_method;
      return;
    }
  throw EUsage("unknown method '" + v + "'");
}

void SetFormat(ArchiverOptions& o, const std::string& v) {
  if (v == "lha")
    o.format = ArchiveFormat::kLha;
  else if (v == "spis")
    o.format = ArchiveFormat::kOwn;
  else
    throw EUsage("unknown format '" + v + "' (lha or spis)");
}

void SetDirectory(ArchiverOptions& o, const std::string& v) {
  // An empty directory means that no -C was given, both when adding and when extracting, so an
  // empty value is refused here and not silently ignored.
  if (v.empty()) throw EUsage("-C needs a directory");
  o.directory = v;
}

void SetJobs(ArchiverOptions& o, const std::string& v) {
  char* end = nullptr;
  const long n = std::strtol(v.c_str(), &end, 10);
  // A number must reach the end of the word: "8x" stops at the x and is refused. A number too
  // large for long comes back as the largest long and fails the range check. Zero is refused
  // because jobs == 0 stands for one thread per core.
  if (v.empty() || *end != '\0' || n < 1 || n > 1024)
    throw EUsage("-j needs a number of jobs from 1 to 1024, not '" + v + "'");
  o.jobs = static_cast<unsigned>(n);
}

// Every option: a flag (a member set to true), one with a value, or one
// that asks for something other than a run (help, the version).
struct Option {
  char short_name;  // 0: long only
  const char* long_name;
  bool ArchiverOptions::*flag;
  // Null for flags and actions; ParseCommandLine tells by it whether a long option takes a value.
  void (*set)(ArchiverOptions&, const std::string&);
  CommandLine::Action action = CommandLine::Action::kRun;
};
// A row has a flag, a setter or an action other than kRun, and just one of them. A new long name
// can make a shortened form ambiguous that worked before: "verb" means verbose only while no other
// name starts so.
const Option kOptions[] = {
    {'q', "quiet", &ArchiverOptions::quiet, nullptr},
    {'v', "verbose", &ArchiverOptions::verbose, nullptr},
    {'f', "force", &ArchiverOptions::force, nullptr},
    {'k', "keep", &ArchiverOptions::keep, nullptr},
    {0, "fast", &ArchiverOptions::fast, nullptr},
    {'m', "method", nullptr, SetMethod},
    {'C', "directory", nullptr, SetDirectory},
    {'j', "jobs", nullptr, SetJobs},
    {0, "format", nullptr, SetFormat},
    {'h', "help", nullptr, nullptr, CommandLine::Action::kHelp},
    {0, "version", nullptr, nullptr, CommandLine::Action::kVersion},
};

const Option* FindShort(char c) {
  for (const Option& o : kOptions)
    if (o.short_name == c) return &o;
  return nullptr;
}

// The long options that name (an option's whole name, or as getopt_long
// takes them, the start of the names) stands for: the one of that very
// name, else every one it begins.
std::vector<const Option*> MatchLong(const std::string& name) {
  std::vector<const Option*> found;
  // Every name starts with the empty string, so without this test "--=x" would be reported as
  // ambiguous between all options.
  if (name.empty()) return found;
  for (const Option& o : kOptions) {
    const std::string_view whole = o.long_name;
    // An exact name wins at once and drops partial matches found earlier, so an option stays
    // reachable even if its name begins a longer one.
    if (whole == name) return {&o};
    if (whole.starts_with(name)) found.push_back(&o);
  }
  return found;
}

// The option "--name" stands for, or EUsage when it stands for none or for
// more than one.
const Option& FindLong(const std::string& name) {
  const std::vector<const Option*> found = MatchLong(name);
  if (found.empty()) throw EUsage("unknown option '--" + name + "'");
  if (found.size() > 1) {
    std::string names;
    for (const Option* o : found)
      names += (names.empty() ? "--" : ", --") + std::string(o->long_name);
    throw EUsage("ambiguous option '--" + name + "' (" + names + ")");
  }
  // The reference stays valid after the vector is gone, since its pointers lead into the static
  // table.
  return *found.front();
}

// The name of "--name=value" or "--name".
std::string LongName(const std::string& word) {
  const size_t eq = word.find('=');
  // For "--jobs=8" the sign is at 6, so 4 characters from position 2 give "jobs". The word must
  // start with "--", which keeps eq - 2 from going below zero.
  return word.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine cl;
  // Help and the version are given whatever else the line holds, help
  // before the version.
  using Action = CommandLine::Action;
  for (const std::string& a : args) {
    if (a == "--") break;
    const Option* o = a == "-h" ? FindShort('h') : nullptr;
    // An unknown or ambiguous name is passed over here; the second pass raises the error for it.
    if (a.starts_with("--"))
      if (const auto found = MatchLong(LongName(a)); found.size() == 1) o = found.front();
    if (o && o->action != Action::kRun && (cl.action == Action::kRun || o->action == Action::kHelp))
      cl.action = o->action;
  }
  if (cl.action != Action::kRun) return cl;
  std::vector<std::string> words;
  bool options_end = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves i on as well, so the loop does not read the value again as a word. The next word is
    // taken whatever it looks like, even "--" or one with a leading dash.
    const auto value_after = [&](const std::string& name) -> const std::string& {
      if (i + 1 >= args.size()) throw EUsage("option " + name + " needs a value");
      return args[++i];
    };
    // A lone "-" and an empty word count as plain words; the size test comes first so that a[1]
    // exists in the branches below.
    if (options_end || a.size() < 2 || a[0] != '-') {
      words.push_back(a);
    } else if (a == "--") {
      options_end = true;
    } else if (a[1] == '-') {
      const size_t eq = a.find('=');
      const Option& o = FindLong(LongName(a));
      const std::string name = std::string("--") + o.long_name;
      if (!o.set) {
        if (eq != std::string::npos) throw EUsage("option " + name + " takes no value");
        if (o.flag)
          cl.options.*(o.flag) = true;
        else
          cl.action = o.action;  // help or the version
      } else {
        o.set(cl.options, eq != std::string::npos ? a.substr(eq + 1) : value_after(name));
      }
    } else {
      // In "-qj8" the q sets its flag, then j takes the rest, "8", as its value. In "-qj 8"
      // nothing follows the j, so the next word is taken.
      for (size_t k = 1; k < a.size(); ++k) {
        const Option* o = FindShort(a[k]);
        if (!o) {
          throw EUsage("unknown option '-" + std::string(1, a[k]) + "'");
        } else if (o->action != Action::kRun) {
          cl.action = o->action;
        } else if (o->flag) {
          cl.options.*(o->flag) = true;
        } else {
          o->set(cl.options,
                 k + 1 < a.size() ? a.substr(k + 1) : value_after(std::string("-") + a[k]));
          // The rest of the word was the value; going on would read its characters as options.
          break;
        }
      }
    }
  }
  // A grouped "-qh" is not seen by the first pass and ends here, before a command is demanded.
  if (cl.action != Action::kRun) return cl;
  if (words.empty()) throw EUsage("no command given");
  cl.command = words[0];
  if (cl.command != "a" && cl.command != "l" && cl.command != "x" && cl.command != "t" &&
      cl.command != "p")
    throw EUsage("unknown command '" + cl.command + "'");
  if (words.size() < 2) throw EUsage("'" + cl.command + "' needs an archive");
  cl.archive = words[1];
  cl.operands.assign(words.begin() + 2, words.end());
  if (cl.command == "a" && cl.operands.empty()) throw EUsage("'a' needs at least one path to add");
  if (cl.options.force && cl.options.keep) throw EUsage("-f and -k exclude each other");
  return cl;
}
