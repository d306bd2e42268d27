// The robot's script: one step a line, words separated by blanks. A word in
// double quotes may hold blanks and the escapes \r \n \t \" \\; "#" outside
// quotes starts a comment. The same words may come from the command line.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace robot {

struct Step {
  int line = 0;  // 1-based line of the script, 0 for the command line
  std::vector<std::string> words;
};

struct ScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Splits one line into its words; throws ScriptError on an unclosed quote or a
// bad escape.
std::vector<std::string> SplitWords(const std::string& line);

// The steps of a whole script text; blank and comment lines are left out.
std::vector<Step> ParseScript(const std::string& text);

}  // namespace robot
