// The product's license as the wizard's license page shows it: the setup
// program's resource LICENSE, UTF-8 text (a byte-order mark allowed), in
// UTF-16 for the edit control.
#pragma once

#include <string>

// The resource's name and type (RT_RCDATA).
inline constexpr char kLicenseResource[] = "LICENSE";
inline constexpr char kLicenseResourceType[] = "#10";

// UTF-8 to UTF-16, without a leading byte-order mark; a byte that is not
// UTF-8 shows as U+FFFD, and a NUL, which would end the edit's text, as a
// blank.
std::wstring LicenseTextForDisplay(const std::string& utf8);

// The license text of this setup program; empty when it carries none.
std::string LicenseResourceText();
