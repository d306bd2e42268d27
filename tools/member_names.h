// Member names: how a path is stored, how a name is shown, which names may be
// written on this system, and the patterns that select members.
//
//   StoredNameFor("a/b/c.txt")    -> "a\b\c.txt"
//   StoredNameFor("/abs/./x")     -> "abs\x"
//   DisplayName("docs\\a\nb")      -> "docs/a\x0Ab" on Linux, "docs\a\x0Ab" on Windows
//   MatchesPattern("*.txt", "docs\\readme.TXT")   -> true  ('*' crosses separators)
//   MatchesPattern("docs", "docs\\readme.txt")    -> true  (a directory selects what is below)
#pragma once

#include <string>
#include <vector>

// "c:\x\y" style stored name from a relative path with '/' or '\' separators;
// leading separators, "." parts and drive letters are dropped, ".." refused.
std::string StoredNameFor(const std::string& relative_path);

// Control characters (below 0x20, 0x7F, and on Linux the UTF-8 forms of
// U+0080 to U+009F) as \xHH, so that a name cannot move the cursor or talk to
// the terminal; everything else unchanged.
std::string Printable(const std::string& text);
// A stored name as the user sees it: the system's separators, printable.
std::string DisplayName(const std::string& stored_name);
// A path of this system, printable ('/' on Linux, whatever the archive said).
std::string DisplayPath(const std::string& path);

// The stored name as a path below dir on this system.
std::string TargetPathFor(const std::string& dir, const std::string& stored_name);

// Raises ERefusedName (naming the member) when the stored name cannot be
// written here as it stands: empty, a NUL byte, absolute, a ".." part; on
// Windows also a reserved device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9,
// with or without an extension) in any part, a part that ends in a dot or a
// blank (the system would drop them), or a character the system refuses in
// names (< > : " | ? * and control characters).
void CheckExtractableName(const std::string& stored_name);

// True on Windows when the path's last part is a reserved device name
// (NUL, CON, COM1.txt ...), which opens a device, not a file; false elsewhere.
bool NamesADevice(const std::string& path);

// Shell-style pattern (* ? [abc] [a-z] [!a]) against a stored name, letters
// A to Z without regard to case, '/' and '\' alike; '*' and '?' also match
// separators. A pattern that matches a leading directory part of the name
// selects the name too.
bool MatchesPattern(const std::string& pattern, const std::string& stored_name);

// The patterns of a command line; remembers which have matched.
class MemberSelection {
 public:
  explicit MemberSelection(std::vector<std::string> patterns);
  // True when there are no patterns or one of them matches.
  bool Selects(const std::string& stored_name);
  std::vector<std::string> Unmatched() const;

 private:
  std::vector<std::string> patterns_;
  std::vector<bool> matched_;
};
