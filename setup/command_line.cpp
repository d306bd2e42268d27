/*
 * Turns the setup's command tail into a TSetupOptions and builds the help text on options and exit
 * statuses. ParseInto walks the tail from left to right with one index, which ReadValue also moves
 * past the value it takes; an argument quoted whole goes through a nested call into the same
 * options. /D= ends the walk, since its path takes the rest of the text. A tail that breaks the
 * rules raises EInvalidCommandLine, so the caller gets no half-read options. That /USER and
 * /PASSFILE come together is checked after the walk, when their order no longer matters.
 */
#include "setup/command_line.h"

#include <algorithm>
#include <cctype>

#include "base/win_path.h"
#include "platform/path_guard.h"
#include "product/exit_status.h"

namespace {

std::string Upper(std::string s) {
  // toupper is undefined for negative values, which a plain char outside ASCII can have, so each
  // goes through unsigned char.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string TrimBlanks(const std::string& s) {
  size_t first = 0, last = s.size();
  while (first < last && IsBlank(s[first])) ++first;
  while (last > first && IsBlank(s[last - 1])) --last;
  return s.substr(first, last - first);
}

// Reads an option's value from at: up to the next blank, or between quotes.
std::string ReadValue(const std::string& tail, size_t& at, const std::string& option) {
  std::string value;
  if (at < tail.size() && tail[at] == '"') {
    // The index is on the opening mark and ends just past the closing one; blanks between them
    // belong to the value.
    const size_t close = tail.find('"', at + 1);
    if (close == std::string::npos)
      throw EInvalidCommandLine("The value of " + option + " has no closing quotation mark.");
    value = tail.substr(at + 1, close - at - 1);
    at = close + 1;
  } else {
    const size_t start = at;
    while (at < tail.size() && !IsBlank(tail[at])) ++at;
    value = tail.substr(start, at - start);
  }
  if (value.empty()) throw EInvalidCommandLine(option + " needs a value after \"=\".");
  return value;
}

// The destination of /D= in its canonical form, the long names of the
// directories that exist in place of their short ones.
std::string CheckedDestination(const std::string& given) {
  const TCheckedDirectory checked = CheckDirectoryPath(given);
  if (!checked.problem.empty())
    throw EInvalidCommandLine("The destination " + given + " cannot be used: " + checked.problem +
                              ".");
  const std::string canonical = CanonicalPath(checked.path);  // empty for a share
  return canonical.empty() ? checked.path : canonical;
}

// Reads the options of tail into o; true when /D= ended them. A tail that is
// one option quoted whole holds its value up to its end, blanks and all.
bool ParseInto(const std::string& tail, TSetupOptions& o, bool quoted_whole = false) {
  size_t at = 0;
  for (;;) {
    while (at < tail.size() && IsBlank(tail[at])) ++at;
    if (at >= tail.size()) break;
    // An option quoted whole, as a shell quotes an argument with blanks:
    // "/D=C:\Program Files\X" reads as /D=C:\Program Files\X.
    if (tail[at] == '"' && at + 1 < tail.size() && tail[at + 1] == '/') {
      // The first mark after the opening one closes the option, so the nested call never finds a
      // mark inside its text.
      const size_t close = tail.find('"', at + 1);
      if (close == std::string::npos)
        throw EInvalidCommandLine("The option " + tail.substr(at) +
                                  " has no closing quotation mark.");
      // True means the nested text held /D=, which ends the outer walk too: what follows the
      // closing mark is not read.
      if (ParseInto(tail.substr(at + 1, close - at - 1), o, true)) return true;
      at = close + 1;
      continue;
    }
    const size_t start = at;
    while (at < tail.size() && !IsBlank(tail[at]) && tail[at] != '=') ++at;
    const std::string word = tail.substr(start, at - start);
    // The comparisons use the upper-case form, so /log=x works like /LOG=x; the messages show the
    // word as it was typed.
    const std::string name = Upper(word);
    const bool has_value = at < tail.size() && tail[at] == '=';
    // An "=" with nothing before it gives an empty word, refused here like a word without the
    // slash.
    if (word.empty() || word[0] != '/')
      throw EInvalidCommandLine("Unknown argument " + word + ": options begin with \"/\".");
    // /D without "=" does not match here and ends as an unknown option below.
    if (name == "/D" && has_value) {
      // The last option: everything after "=" is the path.
      std::string path = TrimBlanks(tail.substr(at + 1));
      if (path.size() >= 2 && path.front() == '"' && path.back() == '"')
        path = path.substr(1, path.size() - 2);
      if (path.empty()) throw EInvalidCommandLine("/D needs a path after \"=\".");
      o.destination = CheckedDestination(path);
      return true;
    }
    // Refused with or without a value, and the message does not repeat what was given.
    if (name == "/PASS" || name == "/PASSWORD")
      throw EInvalidCommandLine(
          "A password is never taken from the command line, where others can read it: "
          "give it in a file with /PASSFILE=FILE.");
    if (name == "/LOG" || name == "/USER" || name == "/PASSFILE") {
      if (!has_value) throw EInvalidCommandLine(word + " needs a value after \"=\".");
      ++at;
      // The index is just past "=". In an option quoted whole the value runs to the end:
      // "/LOG=C:\My Logs\s.txt" gives C:\My Logs\s.txt, where ReadValue would stop after C:\My.
      std::string value = quoted_whole ? TrimBlanks(tail.substr(at)) : ReadValue(tail, at, word);
      if (quoted_whole) at = tail.size();
      // ReadValue refuses an empty value itself; this catches an option quoted whole with nothing
      // but blanks after "=".
      if (value.empty()) throw EInvalidCommandLine(word + " needs a value after \"=\".");
      if (name == "/LOG") o.log_file = std::move(value);
      if (name == "/USER") {
        o.user = std::move(value);
        o.user_given = true;
      }
      if (name == "/PASSFILE") o.password_file = std::move(value);
      continue;
    }
    if (name == "/LANG") {
      if (!has_value) throw EInvalidCommandLine(word + " needs a value after \"=\".");
      ++at;
      const std::string code =
          quoted_whole ? TrimBlanks(tail.substr(at)) : ReadValue(tail, at, word);
      if (quoted_whole) at = tail.size();
      o.language = texts::ParseLanguage(code);
      if (!o.language)
        throw EInvalidCommandLine("The language " + code +
                                  " is not one of en, de, fr, es and ja (or their identifiers).");
      continue;
    }
    // The options from here on are plain switches, so /S=1 is refused instead of being read as /S.
    if (has_value) throw EInvalidCommandLine(word + " takes no value.");
    // Who the installation is for.
    if (name == "/ALLUSERS" || name == "/CURRENTUSER") {
      (name == "/ALLUSERS" ? o.all_users : o.current_user) = true;
      continue;
    }
    // Silent with the progress window, and the restart left to the caller.
    if (name == "/SILENT") {
      o.silent = o.progress_only = true;
      continue;
    }
    if (name == "/NORESTART") {
      o.no_restart = true;
      continue;
    }
    if (name == "/S")
      o.silent = true;
    else if (name == "/BACKUP")
      o.backup = true;
    else if (name == "/FORCE")
      o.force = true;
    else if (name == "/?")
      o.help = true;
    else
      throw EInvalidCommandLine("Unknown option " + word + ".");
  }
  return false;
}

}  // namespace

TSetupOptions ParseSetupCommandLine(const std::string& tail) {
  TSetupOptions o;
  // The result only tells an outer ParseInto to stop; here the walk is over either way.
  ParseInto(tail, o);
  // Both or neither: /USER=NAME alone compares true with false and is refused, and so is /PASSFILE
  // alone.
  if (o.user_given != !o.password_file.empty())
    throw EInvalidCommandLine(
        "/USER and /PASSFILE go together: the user name and the file with the password.");
  return o;
}

// The width is taken over both lists though only rows is printed, so that two calls with the lists
// swapped line up their tables. With /PASSFILE=FILE (14 characters) as the widest option, /S is
// followed by 14 blanks and its meaning begins at column 16, counted from 0.
std::string UsageColumns(const std::vector<TUsageRow>& rows, const std::vector<TUsageRow>& also) {
  size_t width = 0;
  for (const auto* list : {&rows, &also})
    for (const TUsageRow& row : *list) width = std::max(width, row.option.size());
  std::string text;
  for (const TUsageRow& row : rows) {
    if (!text.empty()) text += "\r\n";
    text += row.option + std::string(width + 2 - row.option.size(), ' ') + row.meaning;
  }
  return text;
}

std::string SetupUsage(const ProductFacts& product) {
  std::vector<TUsageRow> options = {
      {"/S", "install without any window, as the wizard would by default"},
      {"/D=PATH", "the destination (last: the rest of the line is the path)"},
      {"/BACKUP", "keep the files that are replaced in Backup (with /S)"},
      {"/FORCE", "install over a newer version (with /S)"},
      {"/LOG=FILE", "write what Setup does to FILE"},
      {"/SILENT", "install showing only the progress window, asking nothing"},
      {"/NORESTART", "never restart Windows (Setup never does)"},
  };
  // The build that asks for the firm's FTP credentials.
  if (product.Custom) {
    options.push_back({"/USER=NAME", "the FTP user name (with /S)"});
    options.push_back({"/PASSFILE=FILE", "the FTP password, read from FILE (with /S)"});
  }
  // Who the installation is for, where the product lets the user choose.
  if (product.Scope != ProductScope::kUser)
    options.push_back({"/ALLUSERS", "the shortcuts of all users (a machine-wide installation)"});
  // A scope that is neither kUser nor kMachine lists both switches. The scope changes the help
  // alone: ParseInto accepts either switch for any product.
  if (product.Scope != ProductScope::kMachine)
    options.push_back({"/CURRENTUSER", "install for the current user alone, without rights"});
  options.push_back({"/LANG=CODE", "the wizard's language: en, de, fr, es or ja"});
  options.push_back({"/?", "this list"});
  // The numbers come from the named constants, so the help follows a change to them.
  const std::vector<TUsageRow> statuses = {
      {std::to_string(kExitInstalled), "installed"},
      {std::to_string(kExitRestartNeeded), "installed; a restart of Windows finishes it"},
      {std::to_string(kExitCancelled), "cancelled"},
      {std::to_string(kExitFailed), "failed, or this computer cannot run " + product.ProgramName},
      {std::to_string(kExitAlreadyRunning), "another setup of " + product.ProgramName + " runs"},
      {std::to_string(kExitNewerInstalled), "a newer version is installed"},
      {std::to_string(kExitInvalidCommandLine), "the command line is not valid"},
  };
  return product.ProgramName + " Setup installs " + product.ProgramName +
         ". Without options it asks its questions in a wizard.\r\n\r\n" +
         UsageColumns(options, statuses) + "\r\n\r\nExit status:\r\n" +
         UsageColumns(statuses, options);
}
