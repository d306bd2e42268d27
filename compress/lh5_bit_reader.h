// The LH5 expander's bit input: the stream's next bits in a 64-bit register,
// first bit on top. The hot loop refills it eight bytes at once while the
// frame's chunk holds eight more; otherwise, and for block headers, a byte at
// a time through ReadInputByte, whose slow path takes the next chunk. After
// the stored data the frame's zero fill is read as data, and asking for more
// raises an error there. Once the input has ended (EndOfInput: an abort, or a
// frame without the fill) every further bit is 0 and ReadInputByte is not
// called again.
#pragma once

#include <cstdint>

#include "compress/codec_frame.h"
#include "compress/lz_bit_refill.h"

namespace lh5 {

struct BitReader {
  explicit BitReader(CodecFrame& frame) : io(frame) {}
  BitReader(const ByteIO& io_, uint64_t window_, int count_)
      : io(io_), window(window_), count(count_) {}

  ByteIO io;
  // The next `count` bits of the stream, first bit in bit 63. The bits below
  // them are either 0 or, after an eight-byte refill, the first bits of the
  // next byte not yet taken, so that adding that byte later (ORing it in) is
  // the same either way. Once the input has ended the zero bits below are the
  // stream's own: count becomes kEndedCount, far more than any run can use,
  // so the window is never refilled again.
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
  // Tops the window up to at least 56 bits: eight bytes at once while the
  // chunk holds them (count must be at most 63), else a byte at a time.
  [[gnu::always_inline]] void Refill56() {
    if (io.InputAvailable() >= 8) [[likely]] {
      io.TakeInput(lz::RefillWindow(window, count, io.InputCursor()));
    } else if (count < 56) {
      Refill();
    }
  }
  // Tops the window up to at least 56 bits (and at most 63, which the
  // eight-byte refill needs), a byte at a time.
  [[gnu::always_inline]] void Refill() {
    while (count < 56 && AddByte()) {
    }
  }

  // Refills when fewer than `need` bits (at most 56) are left.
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
