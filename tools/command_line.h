// The archiver's command line: a command word (a, l, x, t, p), the archive,
// and then paths (a) or member patterns (the others). Options may stand
// before or after the command word and among the operands; "--" ends them.
// Short options may be grouped (-qf) and take their value attached or as the
// next word (-j8, -j 8); long ones take it after '=' or as the next word
// (--jobs=8, --jobs 8), and may be shortened, as getopt_long takes them, to
// any start of their name that no other shares (--verb, --jo 8).
#pragma once

#include <string>
#include <vector>

#include "tools/archiver.h"

struct CommandLine {
  enum class Action { kRun, kHelp, kVersion };
  Action action = Action::kRun;
  std::string command;
  std::string archive;
  std::vector<std::string> operands;
  ArchiverOptions options;
};

// Raises EUsage, with what is wrong, for a command line that cannot be run.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

extern const char kUsage[];
extern const char kVersion[];
