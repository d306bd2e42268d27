// The robot's commands. Each step names a command and its words; a step that
// cannot do what it says within the session's timeout throws StepFailed with a
// message that says what was expected and what was found; a step that is
// wrongly written throws UsageError.
#pragma once

#include <windows.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace robot {

struct StepFailed : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A step that is wrongly written: an unknown command, word or state.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Session {
  HWND window = nullptr;  // the window whose controls the steps address
  std::string window_caption;
  DWORD timeout_ms = 10000;
};

// One command of a table: how many words it takes (its name counted), what
// runs it, and its line of the usage text.
struct Command {
  size_t min_words, max_words;
  void (*run)(Session&, const std::vector<std::string>&);
  const char* usage;
};

void RunStep(Session& session, const std::vector<std::string>& words);

// Polls `done` until it holds or the session's timeout has passed.
bool WaitUntil(const Session& s, const std::function<bool()>& done);

// The command summary that the robot prints for --help and for a bad command.
std::string CommandUsage();

}  // namespace robot
