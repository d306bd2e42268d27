// Text helpers of the robot: scripts and output are UTF-8, windows speak UTF-16.
#pragma once

#include <string>

namespace robot {

std::wstring Widen(const std::string& utf8);
std::string Narrow(const std::wstring& wide);

// The text in double quotes with C escapes for CR, LF, tab, quote and backslash,
// so that a message shows exactly which characters a control holds.
std::string Quoted(const std::string& text);

}  // namespace robot
