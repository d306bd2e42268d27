/*
 * Checks the text of unsigned numbers in bases 10 and 16: zeros pad it on the left up to the
 * width, which is a minimum, so longer numbers stay whole.
 */
#include "base/fixed_digits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

struct DigitsCase {
  uint64_t value;
  int width;
  unsigned base;
  const char* text;
};

TEST(FixedDigits, PadsToWidthAndKeepsEveryDigit) {
  const DigitsCase cases[] = {
      {0, 0, 10, "0"},
      {0, 4, 10, "0000"},
      {7, 2, 10, "07"},
      {2026, 4, 10, "2026"},
      {12345, 4, 10, "12345"},  // wider than asked: nothing cut
      {0, 8, 16, "00000000"},
      {0xc0ffee, 8, 16, "00c0ffee"},
      {0xffffffffu, 8, 16, "ffffffff"},
      {UINT64_MAX, 1, 10, "18446744073709551615"},
      {UINT64_MAX, 0, 16, "ffffffffffffffff"},
  };
  for (const DigitsCase& c : cases) {
    EXPECT_EQ(FixedDigits(c.value, c.width, c.base), c.text) << c.value << " width " << c.width;
  }
  // Width 70 exceeds the 64 digits that a 64-bit value needs even in base 2, so padding must not
  // be limited by the digits' own room.
  EXPECT_EQ(FixedDigits(5, 70), std::string(69, '0') + "5");
}

}  // namespace
