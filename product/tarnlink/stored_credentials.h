// The FTP credentials that the setup program stored for the current user:
// the user name as a string, the password protected with DPAPI. The program
// only tells whether they are there; it never shows the password.
#pragma once

#include <string>

#include "product/product_facts.h"

namespace tarnlink {

// Where the setup program stores them, below HKEY_CURRENT_USER.
using product_facts::kCredentialsKey;

struct StoredCredentials {
  bool user_present = false;       // "User" is a non-empty string
  bool password_present = false;   // "Pass" exists
  bool password_readable = false;  // and unprotects, for this user, to a non-empty text
};

StoredCredentials ReadStoredCredentials();

// One line per credential, for the program's window.
std::string DescribeCredentials(const StoredCredentials& c);

}  // namespace tarnlink
