// Numbers as fixed-width runs of digits ("0042", "00c0ffee"), written without
// the printf family, which would bring its whole formatter (some 30 KB) into
// every statically linked program that asks for one such field.
#pragma once

#include <cstdint>
#include <string>

// value's digits in base 10 or 16 (lower-case letters), with leading zeros up
// to width; a value with more digits than width keeps them all.
std::string FixedDigits(uint64_t value, int width, unsigned base = 10);
