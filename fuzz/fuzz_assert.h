// Failures of the fuzz targets that say what failed: a broken expectation
// prints its own message (and for two byte strings where they first differ)
// on standard error before the target aborts, so that a crash found by the
// fuzzer or by the corpus replay reads as a diagnosis, not a bare abort.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace fuzz_detail {

[[noreturn]] inline void Fail(const char* file, int line, const char* what) {
  std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", file, line, what);
  std::abort();
}

// Where two byte strings first differ: an index into both, or the shorter
// one's size when one is a prefix of the other.
inline size_t FirstDifference(const std::vector<uint8_t>& got, const std::vector<uint8_t>& want) {
  const size_t n = std::min(got.size(), want.size());
  return static_cast<size_t>(std::mismatch(got.begin(), got.begin() + n, want.begin()).first -
                             got.begin());
}

[[noreturn]] inline void FailBytes(const char* file, int line, const char* what,
                                   const std::vector<uint8_t>& got,
                                   const std::vector<uint8_t>& want) {
  std::fprintf(
      stderr, "%s:%d: fuzz check failed: %s: %zu bytes against %zu, first difference at byte %zu\n",
      file, line, what, got.size(), want.size(), FirstDifference(got, want));
  std::abort();
}

}  // namespace fuzz_detail

// Aborts with the message when cond does not hold.
#define FUZZ_ASSERT_MSG(cond, what) \
  ((cond) ? (void)0 : ::fuzz_detail::Fail(__FILE__, __LINE__, what))

// Aborts when two byte strings differ, saying where.
#define FUZZ_ASSERT_SAME_BYTES(got, want, what)                                  \
  do {                                                                           \
    const auto& fuzz_got_ = (got);                                               \
    const auto& fuzz_want_ = (want);                                             \
    if (fuzz_got_ != fuzz_want_)                                                 \
      ::fuzz_detail::FailBytes(__FILE__, __LINE__, what, fuzz_got_, fuzz_want_); \
  } while (0)
