// Asking the programs that hold a file to close, through the system's
// Restart Manager (rstrtmgr.dll, loaded only when needed: a system without
// it, or whose calls are not implemented, says so and nothing is asked).
// Only the product's own program is ever asked: a file that another program
// holds is left to the user.
#pragma once

#include <string>
#include <vector>

enum class THolderClose {
  kUnavailable,  // no Restart Manager, or it cannot tell who holds the file
  kNoneFound,    // it finds no program that holds the file
  kOthersHold,   // a program other than the product's own holds it
  kClosed,       // every holder was the product's program and closed
  kNotClosed,    // asked, but it did not close
};

struct THolderCloseOutcome {
  THolderClose result = THolderClose::kUnavailable;
  std::vector<std::string> holders;  // the holders' names as the system gives them
  std::string reason;                // the system's words, where a call failed
};

// Which programs hold file, and when every one of them is program (a full
// path), asks them to close (not forced: a program may still refuse).
THolderCloseOutcome CloseOwnProgramHolding(const std::string& file, const std::string& program);

// The outcome in words, for the run's log.
std::string DescribeHolderClose(const THolderCloseOutcome& outcome, const std::string& file);
