// The file that a program run from a command line writes its log to
// (/LOG=FILE). The name comes from outside and the program may run with
// administrator rights, so the file is opened without following a link, and
// only a plain file is written:
//  - a file that does not exist is made new (never through a dangling link);
//  - an existing one is opened without following a final link and must be a
//    plain file on a disk (no directory, device, pipe or link), resolve to the
//    place its name says, and be empty or an earlier log of the same program
//    (its text begins with the given signature, perhaps after a time), so that nothing else is ever
//    overwritten;
//  - only then is it emptied.
// Nothing is written or left when the file is refused, and the reason says
// why in words.
#pragma once

#include <string>

#include "platform/files.h"

struct TLogTarget {
  THandle handle;       // open for writing, emptied; invalid when refused
  std::string problem;  // why it is refused ("it is a directory"); empty when not
};

// The signature is looked for at the start, or after the first
// signature_after bytes (a log whose lines begin with a time of fixed width).
TLogTarget OpenLogTarget(const std::string& path, const std::string& signature,
                         size_t signature_after = 0);
