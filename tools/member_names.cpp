/*
 * Converts between paths and stored names, makes names fit to show, refuses names that must not be
 * written here, and matches patterns. Stored names are read with either slash as separator on
 * every system. TargetPathFor only joins and checks nothing, so a name from an archive has to pass
 * CheckExtractableName before a file is made at the result. MemberSelection collects its state
 * while names go through Selects, so Unmatched means something only after the last of them.
 */
#include "tools/member_names.h"

#include <cstdio>

#include "base/os_seam.h"
#include "base/win_path.h"
#include "compress/tcompress.h"
#include "tools/errors.h"
#include "tools/platform.h"

namespace {

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

// The name goes through DisplayName, so control characters in it reach the message only as \xHH.
[[noreturn]] void Refuse(const std::string& stored_name, const std::string& why) {
  throw ERefusedName(DisplayName(stored_name) + ": " + why);
}

#ifdef _WIN32
constexpr bool kWindowsNames = true;
#else
constexpr bool kWindowsNames = false;
#endif

// CON, PRN, AUX, NUL, COM1-9, LPT1-9 (and the console's CONIN$, CONOUT$),
// alone or before an extension: Windows opens the device for any of them.
bool IsReservedDeviceName(const std::string& part) {
  // The base ends at the first dot, not the last: "nul.tar.gz" is tested as "NUL". Blanks before
  // the dot go too, so "CON .txt" is caught as well.
  std::string base = part.substr(0, part.find('.'));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  base = UpperAZ(base);
  if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL" || base == "CONIN$" ||
      base == "CONOUT$")
    return true;
  // Exactly four characters with a digit from 1 to 9: "COM0" and "COM10" are ordinary names.
  return base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) &&
         base[3] >= '1' && base[3] <= '9';
}

// One pattern against the whole of text: the classic matcher that goes back
// to the last '*' on a mismatch, so it takes linear time per star.
bool Glob(const std::string& p, const std::string& s) {
  // star_p is the last '*' seen and star_s the place in the text where its match ends for now.
  // "*.txt" against "a.b.txt" first lets the star take nothing, then on each mismatch one
  // character more, until it covers "a.b" and the rest fits. Earlier stars need no second try: a
  // later one can take up whatever they would have.
  size_t pi = 0, si = 0, star_p = std::string::npos, star_s = 0;
  const auto same = [](char a, char b) {
    return UpperAZ(a) == UpperAZ(b) || (IsSeparator(a) && IsSeparator(b));
  };
  // Matches a [...] class at p[pi] against c; sets end past the class, or
  // returns false with end unchanged when the class is not closed.
  const auto in_class = [&](size_t at, char c, size_t& end, bool& ok) {
    size_t i = at + 1;
    const bool negate = i < p.size() && (p[i] == '!' || p[i] == '^');
    if (negate) ++i;
    bool hit = false;
    // A ']' in first place, also after '!' or '^', is a member of the class and does not close it:
    // "[]a]" matches ']' or 'a'.
    const size_t first = i;
    for (; i < p.size() && (p[i] != ']' || i == first); ++i) {
      // A '-' just before the closing bracket is no range but stands for itself, as in "[a-]".
      if (i + 2 < p.size() && p[i + 1] == '-' && p[i + 2] != ']') {
        if (UpperAZ(c) >= UpperAZ(p[i]) && UpperAZ(c) <= UpperAZ(p[i + 2])) hit = true;
        i += 2;
      } else if (same(p[i], c)) {
        hit = true;
      }
    }
    if (i >= p.size()) return false;  // no closing bracket: '[' is a letter
    end = i + 1;
    ok = hit != negate;
    return true;
  };
  while (si < s.size()) {
    // Tested before the literal comparison, so that a '*' in the text cannot use up the star of
    // the pattern.
    if (pi < p.size() && p[pi] == '*') {
      star_p = pi++;
      star_s = si;
      continue;
    }
    if (pi < p.size()) {
      size_t end = 0;
      bool ok = false;
      if (p[pi] == '?') {
        ++pi;
        ++si;
        continue;
      }
      // An unclosed class makes this condition false, and '[' is then compared as a letter below.
      // A closed class that does not match goes on to the last star instead.
      if (p[pi] == '[' && in_class(pi, s[si], end, ok)) {
        if (ok) {
          pi = end;
          ++si;
          continue;
        }
      } else if (same(p[pi], s[si])) {
        ++pi;
        ++si;
        continue;
      }
    }
    // Without a star to widen, the mismatch is final.
    if (star_p == std::string::npos) return false;
    pi = star_p + 1;
    si = ++star_s;
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
}

}  // namespace

std::string StoredNameFor(const std::string& relative_path) {
  std::string out;
  for (const std::string_view part : PathNames(relative_path, kEitherSlash)) {
    if (part == ".") continue;
    // Refused wherever it stands, even in "a/../b", which would stay inside.
    if (part == "..") throw ERefusedPath(msg::RefusedParentReference(relative_path));
    out = out.empty() ? std::string(part) : JoinPath(out, std::string(part));
  }
  return out;
}

std::string Printable(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // These characters are two bytes in UTF-8, 0xC2 and then 0x80 to 0x9F. Other characters that
    // begin with 0xC2 pass unchanged.
    const bool c1 = !kWindowsNames && c == 0xC2 && i + 1 < text.size() &&
                    static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(text[i + 1]) <= 0x9F;
    if (c >= 0x20 && c != 0x7F && !c1) {
      out += text[i];
      continue;
    }
    // The second byte equals the character's code, so 0xC2 0x9B becomes \x9B; the increment skips
    // it, or it would be put out again by itself.
    const unsigned code = c1 ? static_cast<unsigned char>(text[++i]) : c;
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\x%02X", code);
    out += buf;
  }
  return out;
}

std::string DisplayName(const std::string& stored_name) {
  std::string s = stored_name;
  for (char& c : s)
    if (IsSeparator(c)) c = sys::PathSeparator();
  return Printable(s);
}

std::string DisplayPath(const std::string& path) {
  return Printable(os::NativePath(path));
}

std::string TargetPathFor(const std::string& dir, const std::string& stored_name) {
  std::string path = dir;
  if (!path.empty() && !IsSeparator(path.back())) path += sys::PathSeparator();
  for (char c : stored_name) path += IsSeparator(c) ? sys::PathSeparator() : c;
  return path;
}

void CheckExtractableName(const std::string& stored_name) {
  if (stored_name.empty()) Refuse(stored_name, "empty member name");
  if (stored_name.find('\0') != std::string::npos)
    Refuse(stored_name, "member name holds a NUL byte");
  if (IsAbsoluteStoredName(stored_name) || HasParentReference(stored_name))
    Refuse(stored_name, "would be written outside the target directory");
  if (!kWindowsNames) return;
  for (const std::string_view name : PathNames(stored_name, kEitherSlash)) {
    const std::string part(name);
    // A "." part names the directory it is in; without this the rule on trailing dots below would
    // refuse it.
    if (part == ".") continue;
    if (IsReservedDeviceName(part))
      Refuse(stored_name, "\"" + Printable(part) + "\" is a reserved device name");
    if (part.back() == '.' || part.back() == ' ')
      Refuse(stored_name, "a name ending in a dot or a blank would be changed by the system");
    for (char c : part)
      if (static_cast<unsigned char>(c) < 0x20 ||
          std::string("<>:\"|?*").find(c) != std::string::npos)
        Refuse(stored_name,
               "a name with control characters or < > : \" | ? * is refused by the system");
  }
}

bool NamesADevice(const std::string& path) {
  if (!kWindowsNames) return false;
  return IsReservedDeviceName(FileNamePart(path, kStoredNameDelimiters));
}

bool MatchesPattern(const std::string& pattern, const std::string& stored_name) {
  if (Glob(pattern, stored_name)) return true;
  // Tries each leading directory in turn: for "docs\sub\a.txt" these are "docs" and "docs\sub".
  for (size_t i = 0; i < stored_name.size(); ++i)
    if (IsSeparator(stored_name[i]) && Glob(pattern, stored_name.substr(0, i))) return true;
  return false;
}

// matched_ takes its size from patterns_, not from the parameter, which has been moved from by
// then; this relies on patterns_ being declared first.
MemberSelection::MemberSelection(std::vector<std::string> patterns)
    : patterns_(std::move(patterns)), matched_(patterns_.size(), false) {}

bool MemberSelection::Selects(const std::string& stored_name) {
  if (patterns_.empty()) return true;
  bool any = false;
  // The loop does not stop at the first match: a later pattern that fits the same name must be
  // marked too, or Unmatched would report it.
  for (size_t i = 0; i < patterns_.size(); ++i)
    if (MatchesPattern(patterns_[i], stored_name)) any = matched_[i] = true;
  return any;
}

std::vector<std::string> MemberSelection::Unmatched() const {
  std::vector<std::string> out;
  for (size_t i = 0; i < patterns_.size(); ++i)
    if (!matched_[i]) out.push_back(patterns_[i]);
  return out;
}
