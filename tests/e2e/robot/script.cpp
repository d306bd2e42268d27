/*
 * Turns script text into numbered steps. ParseScript cuts the text into lines and hands each to
 * SplitWords, which scans it once from left to right; an error thrown there gets its line number
 * on the way out.
 */
#include "tests/e2e/robot/script.h"

#include <sstream>

namespace robot {

std::vector<std::string> SplitWords(const std::string& line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      std::string word;
      for (++i;; ++i) {
        if (i >= line.size()) throw ScriptError("unclosed quote");
        char q = line[i];
        if (q == '"') break;
        if (q != '\\') {
          word += q;
          continue;
        }
        if (++i >= line.size()) throw ScriptError("unclosed quote");
        switch (line[i]) {
          case 'r':
            word += '\r';
            break;
          case 'n':
            word += '\n';
            break;
          case 't':
            word += '\t';
            break;
          case '"':
            word += '"';
            break;
          case '\\':
            word += '\\';
            break;
          default:
            throw ScriptError(std::string("unknown escape \\") + line[i]);
        }
      }
      // Pushed even when empty, so "" gives an empty word.
      ++i;
      words.push_back(word);
    } else {
      // Only blanks end a bare word, so a#b stays whole and a"b c" gives a"b and c".
      size_t end = line.find_first_of(" \t\r", i);
      if (end == std::string::npos) end = line.size();
      words.push_back(line.substr(i, end - i));
      i = end;
    }
  }
  return words;
}

std::vector<Step> ParseScript(const std::string& text) {
  std::vector<Step> steps;
  std::istringstream in(text);
  std::string line;
  // Blank and comment lines count too, so the numbers match the script as written.
  for (int number = 1; std::getline(in, line); ++number) {
    try {
      auto words = SplitWords(line);
      if (!words.empty()) steps.push_back({number, std::move(words)});
    } catch (const ScriptError& e) {
      throw ScriptError("line " + std::to_string(number) + ": " + e.what());
    }
  }
  return steps;
}

}  // namespace robot
