// The LH5 expander's bit input: the stream's next bits in a 64-bit register,
// first bit on top, refilled a byte at a time through ReadInputByte. Once the
// input has ended every further bit is 0 and ReadInputByte is not called again.
#pragma once

#include <cstdint>

#include "compress/codec_frame.h"

namespace lh5 {

struct BitReader {
  explicit BitReader(CodecFrame& frame) : io(frame) {}
  BitReader(const ByteIO& io_, uint64_t window_, int count_)
      : io(io_), window(window_), count(count_) {}

  ByteIO io;
  // The next `count` bits of the stream, first bit in bit 63; the bits below
  // them are 0. Once the input has ended those zero bits are the stream's
  // own: count becomes kEndedCount, far more than any run can use, so the
  // window is never refilled again.
  uint64_t window = 0;
  int count = 0;
  static constexpr int kEndedCount = 1 << 30;

  // Adds the next byte below the bits there are; false once the input has
  // ended. The end reads as 0, and bytes of a coded stream are rarely 0, so
  // the cursor is looked at again only then.
  [[gnu::always_inline]] bool AddByte() {
    const uint8_t b = io.ReadInputByte();
    if (b == 0 && io.EndOfInput()) [[unlikely]] {
      count = kEndedCount;
      return false;
    }
    window |= static_cast<uint64_t>(b) << (56 - count);
    count += 8;
    return true;
  }
  // Tops the window up to at least 57 bits (block headers).
  [[gnu::always_inline]] void Refill() {
    while (count <= 56 && AddByte()) {
    }
  }
  // Adds exactly n bytes, so that the hot loop's refills have no loop to
  // mispredict; there must be room for them (count at most 64 - 8n).
  template <int n>
  [[gnu::always_inline]] void AddBytes() {
    for (int i = 0; i < n; ++i)
      if (!AddByte()) return;
  }
  // Makes sure of `need` bits when count is below it, by adding n bytes; n
  // is as many as fit then.
  template <int need, int n>
  [[gnu::always_inline]] void EnsureByAdding() {
    static_assert(need - 1 + 8 * n <= 64 && need <= 8 * n, "the bytes fit and suffice");
    if (count < need) [[unlikely]]
      AddBytes<n>();
  }

  // Refills when fewer than `need` bits (at most 57) are left.
  [[gnu::always_inline]] void Ensure(int need) {
    if (count < need) Refill();
  }

  // The first n bits (1 to 32) as a number, without dropping them.
  [[gnu::always_inline]] uint32_t Peek(int n) const {
    return static_cast<uint32_t>(window >> (64 - n));
  }
  // Drops the first n bits (0 to 32); the caller has ensured them.
  [[gnu::always_inline]] void FillBits(int n) {
    window <<= n;
    count -= n;
  }
  // The first n bits (0 to 16) as a number, dropped; refills first.
  [[gnu::always_inline]] uint32_t ReadBits(int n) {
    if (n == 0) return 0;
    Ensure(n);
    const uint32_t x = Peek(n);
    FillBits(n);
    return x;
  }
};

}  // namespace lh5
