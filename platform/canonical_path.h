// The names the guards compare: a path in its canonical form, and whether
// one lies below another.
#pragma once

#include <string>

// The canonical form of a full path on a drive: "." and ".." parts resolved,
// the trailing dots and blanks of each part dropped (as the system drops
// them), short 8.3 names of the parts that exist replaced by their long
// names, no trailing backslash but on a drive's root. Empty for anything
// else: relative, UNC and device paths, streams, wildcards, control
// characters, and a part made of dots and blanks only beyond "." and "..".
// The form is its own canonical form.
//   "C:\P\T\..\T\a.txt"     -> "C:\P\T\a.txt"
//   "C:\P\T\a.txt. . "      -> "C:\P\T\a.txt"
//   "C:\P\LONGDI~1\a.txt"   -> "C:\P\Long Directory\a.txt"  (when it exists)
//   "C:\P\T\"               -> "C:\P\T"
//   "c:/P/T"                -> "c:\P\T"
//   "C:\..\.."              -> "C:\"
//   "T\a", "\\srv\s\a", "\\?\C:\a", "C:a", "C:\a.txt:s", "C:\a*", ""  -> ""
//   "C:\P\T\...\a.txt"  -> ""
std::string CanonicalPath(const std::string& path);

// The system's full form of a path (GetFullPathName): relative to the
// current directory, "." and ".." resolved; empty when it has none.
std::string FullPathName(const std::string& path);
// The long form of the longest leading part of a full path that exists (8.3
// names replaced), with the rest, which has no short names, put back after it.
std::string LongPathName(const std::string& full);

// True when path lies strictly below dir; both canonical, the letters A to Z
// compared without regard to case.
//   ("C:\P\T\a", "C:\P\T") -> true     ("C:\P\Tx\a", "C:\P\T") -> false
//   ("C:\P\T", "C:\P\T")   -> false    ("C:\a", "C:\")         -> true
bool IsBelow(const std::string& path, const std::string& dir);
