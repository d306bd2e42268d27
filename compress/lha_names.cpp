/*
 * Turns a stored name into UTF-8 by trying the strictest reading first. NameToUtf8 keeps a name
 * that is already valid UTF-8, then tries Shift_JIS if the system id suggests it, and falls back
 * on ISO 8859-1, which accepts any bytes. The converters build their result through AppendUtf8.
 */
#include "compress/lha_names.h"

#include <cstddef>

namespace lha {
namespace {

constexpr uint16_t kShiftJisTable[] = {
#include "compress/lha_shift_jis_table.inc"
};
constexpr int kTrailFirst = 0x40;
constexpr int kTrailCount = 0xFD - kTrailFirst;
// 189 trail bytes, 0x40 to 0xFC, for each of the 60 lead bytes that LeadRow accepts. The index in
// FromShiftJis relies on this shape.
static_assert(sizeof kShiftJisTable / sizeof kShiftJisTable[0] == 60 * kTrailCount);

// Writes three bytes at most, enough for the 16-bit values its callers pass: 0xE9 becomes C3 A9,
// and 0xFF61 becomes EF BD A1.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool IsUtf8(const std::string& s) {
  // The least value of each length: a shorter one is an overlong form.
  static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    size_t more;
    if (b < 0x80) {
      more = 0;
    } else if ((b & 0xE0) == 0xC0) {
      more = 1;
    } else if ((b & 0xF0) == 0xE0) {
      more = 2;
    } else if ((b & 0xF8) == 0xF0) {
      more = 3;
    } else {
      return false;
    }
    // The sequence must end within the string, so the loop below may read s[i + more].
    if (s.size() - i <= more) return false;
    // The mask keeps the lead byte's payload: 0x1F with one byte to follow, 0x0F with two, 0x07
    // with three.
    char32_t c = more == 0 ? b : b & (0x3F >> more);
    for (size_t k = 1; k <= more; ++k) {
      const auto t = static_cast<unsigned char>(s[i + k]);
      if ((t & 0xC0) != 0x80) return false;
      c = c << 6 | (t & 0x3F);
    }
    // Refuses overlong forms (C0 80 would decode to 0, below 0x80), surrogates and values past the
    // end of Unicode.
    if (c < kLeast[more] || (c >= 0xD800 && c < 0xE000) || c > 0x10FFFF) return false;
    i += more + 1;
  }
  return true;
}

bool IsJapaneseSystem(uint8_t os_id) {
  switch (os_id) {
    case 0:
    case 'M':  // MS-DOS
    case 'W':  // Windows NT
    case 'w':  // Windows 95
    case 'H':  // Human68k
    case 'T':  // FM Towns
    case '2':  // OS/2
    case 'J':  // Java
      return true;
    default:
      return false;
  }
}

// Closes the gap between the two ranges of lead bytes: 0x81 to 0x9F are rows 0 to 30, 0xE0 to 0xFC
// rows 31 to 59.
int LeadRow(unsigned b) {
  if (b >= 0x81 && b <= 0x9F) return static_cast<int>(b - 0x81);
  if (b >= 0xE0 && b <= 0xFC) return static_cast<int>(b - 0xE0 + 0x1F);
  return -1;
}

// The name in Shift_JIS, or empty when a byte of it pairs with nothing.
std::string FromShiftJis(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      out += static_cast<char>(b);
    } else if (b >= 0xA1 && b <= 0xDF) {
      AppendUtf8(out, 0xFF61 + (b - 0xA1));  // half-width katakana
    } else if (const int row = LeadRow(b); row >= 0 && i + 1 < s.size()) {
      const auto t = static_cast<unsigned char>(s[i + 1]);
      // For the pair 82 A0 the row is 1 and the column 0x60, so the entry is 1 * 189 + 96 = 285. A
      // 0 in the table marks a pair without a character, and the whole name is then given up.
      const char32_t c = t >= kTrailFirst && t < kTrailFirst + kTrailCount
                             ? kShiftJisTable[row * kTrailCount + (t - kTrailFirst)]
                             : 0;
      if (c == 0) return {};
      AppendUtf8(out, c);
      ++i;
    } else {
      return {};
    }
  }
  return out;
}

std::string FromLatin1(const std::string& s) {
  std::string out;
  // A byte's value is its code point. The cast to unsigned keeps bytes from 0x80 up from turning
  // negative where char is signed.
  for (const char ch : s) AppendUtf8(out, static_cast<unsigned char>(ch));
  return out;
}

}  // namespace

std::string NameToUtf8(const std::string& stored, uint8_t os_id) {
  // An empty name is valid UTF-8 and returns here, which is why an empty result from FromShiftJis
  // can stand for failure below.
  if (IsUtf8(stored)) return stored;
  if (IsJapaneseSystem(os_id))
    if (std::string name = FromShiftJis(stored); !name.empty()) return name;
  return FromLatin1(stored);
}

}  // namespace lha
