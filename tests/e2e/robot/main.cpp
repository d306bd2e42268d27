// robot: drives the windows of another program under the same Wine prefix (or
// on Windows) from outside, as a user would: it waits for windows by caption,
// reads and checks the texts and states of their controls, presses buttons,
// answers "Confirm" dialogs, types into edits and waits for the program to end.
//
//   robot [--timeout SECONDS] COMMAND WORDS...   one step
//   robot [--timeout SECONDS] -f SCRIPT          the steps of a script, one a line
//
// Starting a Wine process costs about a second, so a scenario is best one script.
// The exit status is 0 when every step did what it says, 1 when a step failed,
// 2 for a usage or script error; the message says which step and why.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/e2e/robot/commands.h"
#include "tests/e2e/robot/script.h"
#include "tests/e2e/robot/text.h"

namespace {

void PrintUsage() {
  std::fprintf(stderr,
               "usage: robot [--timeout SECONDS] COMMAND WORDS...\n"
               "       robot [--timeout SECONDS] -f SCRIPT\n"
               "commands (a script holds one a line; \"#\" starts a comment):\n%s",
               robot::CommandUsage().c_str());
}

std::string Joined(const std::vector<std::string>& words) {
  std::string out;
  for (const auto& w : words) {
    if (!out.empty()) out += ' ';
    out += robot::Quoted(w);
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  robot::Session session;
  std::vector<robot::Step> steps;
  bool from_script = false;
  try {
    size_t i = 0;
    if (i + 1 < args.size() && args[i] == "--timeout") {
      session.timeout_ms = DWORD(std::atof(args[i + 1].c_str()) * 1000);
      i += 2;
    }
    if (i + 1 < args.size() && args[i] == "-f") {
      std::ifstream in(args[i + 1], std::ios::binary);
      if (!in) {
        std::fprintf(stderr, "robot: cannot read the script %s\n", args[i + 1].c_str());
        return 2;
      }
      std::stringstream text;
      text << in.rdbuf();
      steps = robot::ParseScript(text.str());
      from_script = true;
      if (steps.empty()) {
        std::fprintf(stderr, "robot: the script %s has no steps\n", args[i + 1].c_str());
        return 2;
      }
    } else if (i < args.size() && args[i] != "--help") {
      steps.push_back({0, std::vector<std::string>(args.begin() + i, args.end())});
    } else {
      PrintUsage();
      return i < args.size() ? 0 : 2;
    }
  } catch (const robot::ScriptError& e) {
    std::fprintf(stderr, "robot: %s\n", e.what());
    return 2;
  }

  for (const auto& step : steps) {
    std::string where = step.line ? "line " + std::to_string(step.line) + ": " : "";
    try {
      robot::RunStep(session, step.words);
      if (from_script) std::printf("robot: %sok: %s\n", where.c_str(), Joined(step.words).c_str());
      std::fflush(stdout);
    } catch (const robot::StepFailed& e) {
      std::fflush(stdout);
      std::fprintf(stderr, "robot: %sFAILED: %s\n  %s\n", where.c_str(), Joined(step.words).c_str(),
                   e.what());
      return 1;
    } catch (const robot::UsageError& e) {
      std::fflush(stdout);
      std::fprintf(stderr, "robot: %s%s\n  %s\n", where.c_str(), Joined(step.words).c_str(),
                   e.what());
      return 2;
    }
  }
  return 0;
}
