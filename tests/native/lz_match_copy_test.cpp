// The LZ expanders' match copy against a byte-by-byte copy, for every
// distance the short paths take and the first of the word path, over
// lengths around each store's width: the same bytes up to the match's end,
// and nothing written past its allowed overshoot.
#include "compress/lz_match_copy.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/support/test_support.h"

namespace {

TEST(LzMatchCopy, EqualsAByteByByteCopyForEveryShortDistance) {
  constexpr uint32_t kHistory = 64;
  constexpr uint8_t kGuard = 0xA5;
  const Bytes history = RandomBytes(kHistory, 7);
  for (uint32_t distance = 1; distance <= 40; ++distance) {
    for (uint32_t len : {1u, 2u, 3u, 7u, 8u, 9u, 15u, 16u, 17u, 31u, 32u, 33u, 100u, 256u}) {
      std::vector<uint8_t> expected(kHistory + len);
      std::copy(history.begin(), history.end(), expected.begin());
      for (uint32_t k = 0; k < len; ++k) expected[kHistory + k] = expected[kHistory + k - distance];

      std::vector<uint8_t> buffer(kHistory + len + 2 * lz::kMatchCopyOvershoot, kGuard);
      std::copy(history.begin(), history.end(), buffer.begin());
      lz::CopyMatch(buffer.data() + kHistory, distance, len);
      ASSERT_EQ(Bytes(buffer.begin(), buffer.begin() + kHistory + len), expected)
          << "distance " << distance << ", length " << len;
      for (size_t k = kHistory + len + lz::kMatchCopyOvershoot; k < buffer.size(); ++k)
        ASSERT_EQ(buffer[k], kGuard) << "distance " << distance << ", length " << len
                                     << ": written past the overshoot at " << k;
    }
  }
}

}  // namespace
