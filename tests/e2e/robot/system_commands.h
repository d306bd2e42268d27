// The robot's commands that look at and change the system rather than windows:
// registry values and keys, shell links, file attributes, files held open,
// programs started from a registry value and their exit status, and a
// stopwatch that prints figures.
#pragma once

#include <string>
#include <vector>

#include "tests/e2e/robot/commands.h"

namespace robot {

// Runs the step when it names one of these commands; false when it names none.
bool RunSystemStep(Session& session, const std::vector<std::string>& words);

std::string SystemCommandUsage();

}  // namespace robot
