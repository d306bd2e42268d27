#include "base/fixed_digits.h"

std::string FixedDigits(uint64_t value, int width, unsigned base) {
  char digits[64];  // enough for any uint64_t in base 2 and up
  int n = 0;
  do {
    digits[n++] = "0123456789abcdef"[value % base];
    value /= base;
  } while (value != 0);
  std::string text(width > n ? width - n : 0, '0');
  while (n > 0) text += digits[--n];
  return text;
}
