/*
 * Works on the text of paths: it finds how a path begins, cuts it into parts, compares names,
 * lists directories to create and brings a given directory to one canonical form. RootPartsOf
 * measures the root, and PathRootOf, RootName, RootDirectory and the component iterator take their
 * answer from it. The simpler cuts look for the last delimiter. The disk comes in through the
 * exists callback that MissingDirectories hands to one of two walks. CheckDirectoryPath starts
 * from PathRootOf, then splits the rest itself and returns a refusal as words.
 */
#include "base/win_path.h"

#include <algorithm>
#include <string_view>

namespace {

// The sets hold two or three characters: a plain scan beats a search.
bool IsIn(const char* set, char c) {
  for (; *set; ++set)
    if (*set == c) return true;
  return false;
}

// A separator that may begin a root: any of the set but the colon.
bool IsRootSlash(const char* separators, std::string_view path, size_t at) {
  // The bounds test comes first, so callers may ask about a position past the end and get false.
  return at < path.size() && path[at] != ':' && IsIn(separators, path[at]);
}

// The lengths of a path's root name and root directory.
struct TRootParts {
  size_t name = 0;
  size_t directory = 0;
};

TRootParts RootPartsOf(std::string_view path, const char* separators) {
  // A separator before the colon is no drive: "\:a" falls through to the slash tests and gets {0,
  // 1}.
  if (path.size() >= 2 && path[1] == ':' && !IsIn(separators, path[0]))
    return {2, IsRootSlash(separators, path, 2) ? 1u : 0u};
  if (IsRootSlash(separators, path, 0))
    return IsRootSlash(separators, path, 1) ? TRootParts{2, 0} : TRootParts{0, 1};
  return {};
}

}  // namespace

TPathRoot PathRootOf(std::string_view path, const char* separators) {
  const TRootParts root = RootPartsOf(path, separators);
  if (root.name == 0) return root.directory ? TPathRoot::kRootRelative : TPathRoot::kRelative;
  // A root name is two characters long, so path[1] exists; it is a colon for a drive only, as
  // IsRootSlash refuses colons.
  if (path[1] == ':') return root.directory ? TPathRoot::kDriveAbsolute : TPathRoot::kDriveRelative;
  // "\\?\..." and "\\.\...": a "?" or "." alone after the two slashes.
  const bool device = path.size() >= 3 && (path[2] == '?' || path[2] == '.') &&
                      (path.size() == 3 || IsRootSlash(separators, path, 3));
  return device ? TPathRoot::kDevice : TPathRoot::kUnc;
}

std::string_view RootName(std::string_view path, const char* separators) {
  return path.substr(0, RootPartsOf(path, separators).name);
}

std::string_view RootDirectory(std::string_view path, const char* separators) {
  const TRootParts root = RootPartsOf(path, separators);
  return path.substr(root.name, root.directory);
}

TPathComponentIterator::TPathComponentIterator(std::string_view path, const char* separators)
    : path_(path), separators_(separators) {
  const TRootParts root = RootPartsOf(path, separators);
  if (root.name + root.directory == 0) {
    NameFrom(0);
  } else {
    part_ = path.substr(0, root.name ? root.name : root.directory);
    in_root_ = true;
  }
}

TPathComponentIterator& TPathComponentIterator::operator++() {
  // The position is recovered from where part_ points into path_, so an iterator at the end, whose
  // part_ is null, must not be advanced.
  const size_t end = static_cast<size_t>(part_.data() - path_.data()) + part_.size();
  // in_root_ keeps a later name that ends in a colon from being taken for the drive. After the
  // root directory itself, the character before end is a slash, so it is not given twice.
  if (in_root_ && end > 0 && path_[end - 1] == ':' && RootPartsOf(path_, separators_).directory) {
    part_ = path_.substr(end, 1);  // the root's directory, after its name
    return *this;
  }
  in_root_ = false;
  NameFrom(end);
  return *this;
}

void TPathComponentIterator::NameFrom(size_t from) {
  while (from < path_.size() && IsIn(separators_, path_[from])) ++from;
  size_t to = from;
  while (to < path_.size() && !IsIn(separators_, path_[to])) ++to;
  // The end needs a default view, whose data is null, because operator== compares pointers. An
  // empty substr would point into path_ and a loop would miss the end.
  part_ = from < path_.size() ? path_.substr(from, to - from) : std::string_view();
  in_root_ = false;
}

TPathComponents::TPathComponents(std::string_view path, const char* separators, bool with_root)
    : begin_(path, separators) {
  // A root can be two parts, "C:" and "\", so one step is not enough; "C:\" alone runs to the end.
  if (!with_root)
    while (begin_ != TPathComponentIterator() && begin_.InRoot()) ++begin_;
}

std::string DirectoryPart(const std::string& path, const char* delimiters) {
  const size_t cut = path.find_last_of(delimiters);
  // Keeping the delimiter means that DirectoryPart and FileNamePart, given the same set, join up
  // to the whole path again.
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

std::string FileNamePart(const std::string& path, const char* delimiters) {
  const size_t cut = path.find_last_of(delimiters);
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string ExtractFileDir(const std::string& path) {
  const size_t cut = path.find_last_of(kWin32Delimiters);
  if (cut == std::string::npos) return {};
  // In "C:\a" the cut is 2 and the backslash stays: "C:" alone would mean the drive's current
  // directory, not its root.
  if (path[cut] == ':' || (cut == 2 && path[1] == ':'))
    return path.substr(0, cut + 1);  // "C:" / "C:\"
  return path.substr(0, cut);
}

std::string ParentDirectory(const std::string& path) {
  const size_t cut = path.find_last_of('\\');
  return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

std::string WithoutTrailingSeparators(std::string path, const char* separators) {
  while (path.size() > 3 &&
         std::string_view(separators).find(path.back()) != std::string_view::npos)
    path.pop_back();
  return path;
}

std::string UpperAZ(std::string text) {
  for (char& c : text) c = UpperAZ(c);
  return text;
}

int CompareFileNames(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // Where char is signed, bytes from 0x80 up would be negative and sort before the letters; the
    // cast puts them after.
    const auto x = static_cast<unsigned char>(UpperAZ(a[i]));
    const auto y = static_cast<unsigned char>(UpperAZ(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

namespace {

// "\\srv\share": two backslashes, a server, one backslash, a share.
bool IsShareRoot(const std::string& path) {
  if (path.size() < 5 || path[0] != '\\' || path[1] != '\\') return false;
  const size_t share = path.find('\\', 2);
  // For "\\srv\share", share is 5. The tests demand a non-empty server, a non-empty share and no
  // backslash after it.
  return share != std::string::npos && share > 2 && share + 1 < path.size() &&
         path.find('\\', share + 1) == std::string::npos;
}

// kStoredName: a loop, so that a path thousands of directories deep cannot
// exhaust the stack; every directory on the way is a prefix of dir.
void StoredNameWalk(const std::string& dir, const std::function<bool(const std::string&)>& exists,
                    std::vector<std::string>& missing) {
  size_t n = dir.size();
  while (n > 0) {
    if (dir[n - 1] == '\\' || dir[n - 1] == '/') --n;
    // The length is tested first, so exists is not asked about a bare "C:".
    if (n < 3 || exists(dir.substr(0, n))) break;
    missing.push_back(dir.substr(0, n));
    const size_t parent = DirectoryPart(dir.substr(0, n), kStoredNameDelimiters).size();
    // A prefix such as "abc:" is its own directory part; without this stop it would be added again
    // without end.
    if (parent >= n) break;
    n = parent;
  }
}

void Win32PathWalk(const std::string& dir, const std::function<bool(const std::string&)>& exists,
                   std::vector<std::string>& missing) {
  for (std::string d = WithoutTrailingSeparators(dir, kBackslash); !d.empty() && !exists(d);) {
    missing.push_back(d);
    std::string parent = ParentDirectory(d);
    // d is already in the list here, so "\\srv\s\a" is kept while its parent, the share's root, is
    // neither asked about nor added.
    if (parent.size() < 3 || parent == d || IsShareRoot(parent)) break;
    d = std::move(parent);
  }
}

}  // namespace

std::vector<std::string> MissingDirectories(const std::string& dir, TDirectoryWalk walk,
                                            const std::function<bool(const std::string&)>& exists) {
  std::vector<std::string> missing;
  if (walk == TDirectoryWalk::kStoredName)
    StoredNameWalk(dir, exists, missing);
  else
    Win32PathWalk(dir, exists, missing);
  // Both walks climb from dir upwards; creating directories needs the parent before the child.
  std::reverse(missing.begin(), missing.end());
  return missing;
}

namespace {

bool IsSlash(char c) {
  return c == '\\' || c == '/';
}

// A character that no name on a Windows drive or share holds: control
// characters, the wildcards and the characters the system reserves.
bool IsForbiddenInName(char c) {
  // Without the cast, a signed char from 0x80 up would count as below 0x20, and names with
  // accented letters would be refused.
  const auto u = static_cast<unsigned char>(c);
  return u < 0x20 || u == 0x7F || std::string_view("<>\"|?*").find(c) != std::string_view::npos;
}

// The parts of path from at on, split at either slash.
std::vector<std::string> PartsFrom(const std::string& path, size_t at) {
  std::vector<std::string> parts;
  // The test is <= so that a trailing slash yields a last empty part: "a\" gives "a" and "". A
  // start beyond the end gives no parts.
  while (at <= path.size()) {
    size_t end = at;
    while (end < path.size() && !IsSlash(path[end])) ++end;
    parts.push_back(path.substr(at, end - at));
    at = end + 1;
  }
  return parts;
}

// CON, PRN, AUX, NUL, COM1 to COM9 and LPT1 to LPT9, with or without an
// extension: Win32 takes such a part for the device, wherever it stands.
bool IsDeviceName(const std::string& part) {
  // Cutting at the first dot and dropping blanks turns "nul .tar.gz" into "NUL".
  std::string base = UpperAZ(part.substr(0, part.find('.')));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL") return true;
  return base.size() == 4 && (base.rfind("COM", 0) == 0 || base.rfind("LPT", 0) == 0) &&
         base[3] >= '1' && base[3] <= '9';
}

TCheckedDirectory Refused(std::string problem) {
  return {std::string(), std::move(problem)};
}

}  // namespace

TCheckedDirectory CheckDirectoryPath(const std::string& given) {
  const auto not_full = [] {
    return Refused(
        "it is not a full path on a drive (C:\\...) or a share (\\\\server\\share\\...)");
  };
  std::string root;
  size_t at = 0;
  const TPathRoot kind = PathRootOf(given, kEitherSlash);
  // PathRootOf also calls "1:\a" drive-absolute, hence the letter test.
  if (kind == TPathRoot::kDriveAbsolute && IsDriveLetter(given[0])) {
    root = given.substr(0, 2);
    at = 3;
  } else if (kind == TPathRoot::kUnc || kind == TPathRoot::kDevice) {
    // "\\server\share": the device forms "\\?\" and "\\.\" are not shares.
    const std::vector<std::string> head = PartsFrom(given, 2);
    // An empty string counts as no name too, since nothing but dots and blanks is found in it.
    const auto no_name = [](const std::string& s) {
      return s == "?" || s.find_first_not_of(". ") == std::string::npos;
    };
    if (head.size() < 2 || no_name(head[0]) || no_name(head[1])) return not_full();
    root = "\\\\" + head[0] + "\\" + head[1];
    // The first character after the share's slash: for "\\srv\share\x" it is 2+3+1+5+1 = 12, the
    // "x". Without that slash it lies past the end and no parts follow.
    at = 2 + head[0].size() + 1 + head[1].size() + 1;
  } else {
    return not_full();
  }
  for (char c : given)
    if (IsForbiddenInName(c))
      return Refused("it holds a wildcard or a character that no name holds");
  // A drive's own colon at index 1 is skipped; a share's root has a backslash there, so the search
  // covers the whole text.
  if (given.find(':', root[1] == ':' ? 2 : 0) != std::string::npos)
    return Refused("it names a stream (\":\" after the drive's)");
  std::string path = root;
  for (std::string part : PartsFrom(given, at)) {
    // Tested before the trimming below, which would reduce ".." to nothing and drop it silently. A
    // "." or an empty part passes and is dropped.
    const bool dots_and_blanks = part.find_first_not_of(". ") == std::string::npos;
    if (dots_and_blanks && part.find("..") != std::string::npos)
      return Refused("it has a \"..\" part");
    while (!part.empty() && (part.back() == '.' || part.back() == ' ')) part.pop_back();
    // The part is already trimmed, so "CON." and "COM1 " are caught as well.
    if (IsDeviceName(part)) return Refused("it has a part that names a device (" + part + ")");
    if (!part.empty()) path = JoinPath(path, part);
  }
  // Without this, "C:\.\" would come back as "C:", which names the drive's current directory.
  if (path == root) return Refused("it is the root of a drive or share");
  return {path, std::string()};
}
