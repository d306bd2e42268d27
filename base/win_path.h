// Paths and file names as every part of the program takes them apart: the
// engine, the archiver, the platform layer, the setup and the uninstaller.
// Standard library only, so that each of them, on Windows and on Linux, uses
// this one copy.
//
// Where a path is divided. The sets differ on purpose, each for its kind of
// path, and every function below names the set it uses:
//
//   set                      characters   for
//   kBackslash               \            paths the program builds itself below a
//                                         directory it knows (the setup's and the
//                                         uninstaller's walks up to it)
//   kWin32Delimiters         \ :          names as Win32 takes them: the colon after a
//                                         drive letter ends a part ("C:a" is "a" on C:)
//   kStoredNameDelimiters    \ / :        the engine's stored names and the targets made
//                                         from them; the slash because the engine also
//                                         runs on Linux, where its OS seam reads every
//                                         backslash as '/', and archives made there may
//                                         hold either
//   kEitherSlash             \ /          a directory typed by a user or found in the
//                                         registry, which Win32 takes with either slash
//   kNativeSeparators        \ / on Windows, / on Linux
//                                         the archiver's paths of the system it runs on
//                                         (a backslash is a letter in a Linux name)
//
// File names are compared without regard to the case of the letters A to Z
// only, never by the locale: "Read.Me" and "READ.ME" are the same name,
// "é" and "É" are not.
#pragma once

#include <cstddef>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

inline constexpr char kBackslash[] = "\\";
inline constexpr char kWin32Delimiters[] = "\\:";
inline constexpr char kStoredNameDelimiters[] = "\\/:";
inline constexpr char kEitherSlash[] = "\\/";
#ifdef _WIN32
inline constexpr char kNativeSeparators[] = "\\/";
#else
inline constexpr char kNativeSeparators[] = "/";
#endif

// How a path begins, as Win32 reads it. A drive is any one character but a
// separator, and a colon, as the system decides a path's kind ("1:" too,
// which names no drive); slashes are those of the set given (a colon in the
// set divides names but never begins a root).
//   set kEitherSlash                      root
//   "a\b", "..\a", ""                 ->  kRelative       below the current directory
//   "C:a", "C:"                       ->  kDriveRelative  below drive C's current directory
//   "C:\a", "C:/", "C:\"              ->  kDriveAbsolute  from the root of drive C
//   "\a", "/", "\"                    ->  kRootRelative   from the current drive's root
//   "\\srv\share\a", "//srv", "\\"    ->  kUnc            a share on a server
//   "\\?\C:\a", "\\.\pipe\a", "\\."   ->  kDevice         the system's device names
//   set kBackslash: "C:/a" -> kDriveRelative, "//srv" -> kRelative
enum class TPathRoot {
  kRelative,
  kDriveRelative,
  kDriveAbsolute,
  kRootRelative,
  kUnc,
  kDevice,
};
TPathRoot PathRootOf(std::string_view path, const char* separators);
inline bool IsDriveRoot(TPathRoot root) {
  return root == TPathRoot::kDriveRelative || root == TPathRoot::kDriveAbsolute;
}
// The letters that name drives: A to Z either case.
inline bool IsDriveLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The root's two parts, views into path: its name (a drive's "C:", or the
// two slashes that begin a share or a device: its server, or the "?" or "."
// of a device, and the share follow as names, so that a walk over names
// sees every one of them) and its directory (the one slash after a drive or
// at the start of a path that is not a share's or a device's).
//   path              RootName   RootDirectory     (kEitherSlash)
//   "C:\a\b"          "C:"       "\"
//   "C:a"             "C:"       ""
//   "/a"              ""         "/"
//   "\\srv\s\a"       "\\"       ""
//   "a\b"             ""         ""
std::string_view RootName(std::string_view path, const char* separators);
std::string_view RootDirectory(std::string_view path, const char* separators);

// The parts of a path one by one, root first: its root name, its root
// directory, then each name; separators (any of the set) collapsed, so that
// no part is empty and none follows a separator at the end; "." and ".."
// as they stand. Each part is a view into path, which must outlive the walk.
//   set kEitherSlash
//   "C:\a\\b\"          -> "C:", "\", "a", "b"
//   "C:a/./b"           -> "C:", "a", ".", "b"
//   "\\srv\share\..\x"  -> "\\", "srv", "share", "..", "x"
//   "/a"                -> "/", "a"
//   "a\\\b"             -> "a", "b"
//   "\"                 -> "\"      "\\\" -> "\\"      "" -> none
// PathNames walks the same parts without the root's.
//   "C:\a\\b\"          -> "a", "b"
//   "\\srv\share\x"     -> "srv", "share", "x"
class TPathComponentIterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = std::string_view;
  using difference_type = std::ptrdiff_t;
  using pointer = const std::string_view*;
  using reference = const std::string_view&;

  TPathComponentIterator() = default;
  // The first part of path (the root's name when it has one).
  TPathComponentIterator(std::string_view path, const char* separators);
  reference operator*() const { return part_; }
  pointer operator->() const { return &part_; }
  TPathComponentIterator& operator++();
  TPathComponentIterator operator++(int) {
    TPathComponentIterator before = *this;
    ++*this;
    return before;
  }
  // Whether the part is the root's name or its directory.
  bool InRoot() const { return in_root_; }
  // Iterators of one walk are equal where their parts begin; the end of
  // every walk is default-made.
  bool operator==(const TPathComponentIterator& other) const {
    return part_.data() == other.part_.data();
  }

 private:
  // Moves to the name that begins at or after from; to the end when none.
  void NameFrom(size_t from);

  std::string_view path_;
  const char* separators_ = "";
  std::string_view part_;
  bool in_root_ = false;
};

class TPathComponents {
 public:
  TPathComponents(std::string_view path, const char* separators, bool with_root);
  TPathComponentIterator begin() const { return begin_; }
  TPathComponentIterator end() const { return {}; }

 private:
  TPathComponentIterator begin_;
};
inline TPathComponents PathComponents(std::string_view path, const char* separators) {
  return TPathComponents(path, separators, true);
}
inline TPathComponents PathNames(std::string_view path, const char* separators) {
  return TPathComponents(path, separators, false);
}
// A temporary string would be gone before its walk: hold it in a variable.
template <typename T, typename = std::enable_if_t<std::is_same_v<T, std::string>>>
TPathComponents PathComponents(T&&, const char*) = delete;
template <typename T, typename = std::enable_if_t<std::is_same_v<T, std::string>>>
TPathComponents PathNames(T&&, const char*) = delete;

// Everything up to and including the last of the delimiters; empty when
// there is none.
//   ("C:\a\b.txt", kWin32Delimiters)       -> "C:\a\"
//   ("C:b.txt", kWin32Delimiters)          -> "C:"
//   ("b.txt", kWin32Delimiters)            -> ""
//   ("docs/a\b", kStoredNameDelimiters)    -> "docs/a\"
//   ("C:\a/b", kWin32Delimiters)           -> "C:\"
std::string DirectoryPart(const std::string& path, const char* delimiters);
// Everything after the last of the delimiters; the whole path when there is none.
//   ("C:\a\b.txt", kWin32Delimiters)       -> "b.txt"
//   ("C:b.txt", kWin32Delimiters)          -> "b.txt"
//   ("C:\a\", kWin32Delimiters)            -> ""
//   ("b.txt", kWin32Delimiters)            -> "b.txt"
//   ("docs/NUL.txt", kStoredNameDelimiters)-> "NUL.txt"
std::string FileNamePart(const std::string& path, const char* delimiters);

// The Win32 names of the three parts (kWin32Delimiters).
inline std::string ExtractFilePath(const std::string& path) {
  return DirectoryPart(path, kWin32Delimiters);
}
inline std::string ExtractFileName(const std::string& path) {
  return FileNamePart(path, kWin32Delimiters);
}
// The path without its last part and without the backslash before it, but
// a drive keeps its root, so that the result still names a directory
// (kWin32Delimiters).
//   "C:\a\b"     -> "C:\a"        "C:\a\b\"  -> "C:\a\b"
//   "C:\a"       -> "C:\"         "C:\"      -> "C:\"
//   "C:a"        -> "C:"          "a"        -> ""
//   "\\srv\s\a"  -> "\\srv\s"
std::string ExtractFileDir(const std::string& path);

// The directory a path the program built lies in: everything before its
// last backslash, with no drive rule (kBackslash). The walks up from a file
// to the directory they stop at use it.
//   "C:\P\T\a.txt" -> "C:\P\T"    "C:\P" -> "C:"    "a.txt" -> ""
std::string ParentDirectory(const std::string& path);

// The path with one backslash at its end, added when it has none.
//   "C:\a" -> "C:\a\"    "C:\a\" -> "C:\a\"    "" -> "\"
inline std::string WithTrailingBackslash(const std::string& path) {
  return !path.empty() && path.back() == '\\' ? path : path + "\\";
}
// A name below a directory, with one backslash between them.
//   ("C:\a", "b") -> "C:\a\b"    ("C:\", "b") -> "C:\b"
inline std::string JoinPath(const std::string& dir, const std::string& name) {
  return WithTrailingBackslash(dir) + name;
}
// The path without the separators at its end, down to a drive's root: a
// path of 3 characters keeps its last one.
//   ("C:\a\\", kBackslash)  -> "C:\a"    ("C:\", kBackslash) -> "C:\"
//   ("C:\a/", kBackslash)    -> "C:\a/"   ("C:\a/", "\\/")   -> "C:\a"
std::string WithoutTrailingSeparators(std::string path, const char* separators);

// The letters a to z as A to Z; every other byte as it is.
//   'a' -> 'A'   'Z' -> 'Z'   '1' -> '1'   '\xE9' -> '\xE9'
inline char UpperAZ(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
//   "C:\Prog\a.txt" -> "C:\PROG\A.TXT"    "caf\xC3\xA9" -> "CAF\xC3\xA9"
std::string UpperAZ(std::string text);
// The order of file names, byte by byte after UpperAZ; a name before every
// longer name that it begins: <0, 0 or >0.
//   ("abc", "ABC") -> 0    ("abc", "abd") -> <0    ("ab", "abc") -> <0
//   ("a_", "AB")   -> >0   ('_' is 0x5F, 'B' 0x42: compared after UpperAZ)
int CompareFileNames(const std::string& a, const std::string& b);
inline bool SameFileName(const std::string& a, const std::string& b) {
  return CompareFileNames(a, b) == 0;
}

// The directories to create, outermost first, so that dir exists: dir and
// each parent up to the first that exists(), which the walk asks about. The
// engine and the setup walk by different rules, each its callers' contract:
enum class TDirectoryWalk {
  // The engine's (kStoredNameDelimiters): one trailing backslash or slash is
  // dropped at each step; a parent is the directory part of what remains;
  // a path shorter than 3 characters then ("C:" from "C:\", or "") ends the
  // walk, as a drive is never made.
  //   "C:\a\b\" with "C:\a" there   -> {"C:\a\b"}
  //   "C:\a/b"  with only "C:\"      -> {"C:\a", "C:\a/b"}
  //   "C:\"                          -> {}
  kStoredName,
  // The setup's (kBackslash): trailing backslashes are dropped down to a
  // drive's root ("C:\", which is then tried when missing); a parent is
  // ParentDirectory; a parent shorter than 3 characters ("C:") or a share's
  // root ("\\srv\share", which no program makes) ends the walk.
  //   "C:\a\b\\" with "C:\a" there  -> {"C:\a\b"}
  //   "X:\a" with no drive X:        -> {"X:\a"}
  //   "X:\" with no drive X:         -> {"X:\"}
  //   "\\srv\s\a\b" with no share   -> {"\\srv\s\a", "\\srv\s\a\b"}
  kWin32Path,
};
std::vector<std::string> MissingDirectories(const std::string& dir, TDirectoryWalk walk,
                                            const std::function<bool(const std::string&)>& exists);

// A directory named from outside the program (the setup's /D=), where files
// are to be written, checked by its text alone: a full path on a drive
// ("C:\...") or a share ("\\server\share\..."), with either slash, below the
// root. Its canonical form has backslashes only, no empty or "." parts and no
// separator at its end, and each part without the dots and blanks at its end
// (the system drops them); parts of dots (".."), streams and the names of
// devices (CON, NUL, COM1 ...) are refused, not resolved, so that the path
// names the place it seems to name.
//   "C:\Program Files\Tarnlink"      -> "C:\Program Files\Tarnlink"
//   "C:/fwd/slash/"                  -> "C:\fwd\slash"
//   "c:\a\\.\b. "                    -> "c:\a\b"
//   "\\srv\share\x", "//srv/share/x" -> "\\srv\share\x"
//   "rel\dir", "C:rel", "\a", "\\srv", "\\?\C:\a", "\\.\pipe\a"
//                                    -> refused: not a full path
//   "C:\", "C:/", "\\srv\share\"     -> refused: a root
//   "C:\ads:stream"                  -> refused: a stream
//   "C:\a\..\..\b", "C:\a\...\b"     -> refused: a ".." part
//   "C:\a*", "C:\a?", "C:\a<b", "C:\a|b", "C:\a\"b", "C:\a\tb"
//                                    -> refused: a wildcard or a character
//                                       no name holds
//   "C:\a\CON", "C:\nul.txt\b", "C:\COM1 "  -> refused: a device's name
// The canonical form of an accepted path is accepted as itself.
struct TCheckedDirectory {
  std::string path;     // canonical; empty when refused
  std::string problem;  // why it is refused, in words ("it is the root of a drive or share")
};
TCheckedDirectory CheckDirectoryPath(const std::string& given);
