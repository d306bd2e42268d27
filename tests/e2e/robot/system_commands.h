// The robot's commands that look at and change the system rather than windows:
// registry values and keys, shell links, file attributes, files held open,
// programs started from a registry value and their exit status, and a
// stopwatch that prints figures.
#pragma once

#include <map>
#include <string>

#include "tests/e2e/robot/commands.h"

namespace robot {

// The table of these commands, which RunStep consults after its own.
const std::map<std::string, Command>& SystemCommands();

}  // namespace robot
