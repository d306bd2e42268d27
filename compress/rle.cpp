// RLE, method 1: a byte-oriented run-length code with one escape byte, 148.
//   any byte but 148   that byte once
//   148, 0             the byte 148 once
//   148, n (1..255)    n - 1 more copies of the first byte of the token before
// The compressor writes a run token only right after a literal other than 148,
// so a run of n equal bytes is the literal plus 148, n (runs of 3 to 255).
#include "compress/codec_frame.h"
#include "compress/codecs.h"

namespace {

constexpr uint8_t RleEscape = 148;

[[gnu::always_inline]] inline void WriteRun(ByteIO& io, int32_t n, uint8_t b) {
  if (n == 0 || n > 2) {
    io.WriteOutputByte(RleEscape);
    io.WriteOutputByte(static_cast<uint8_t>(n));
  } else {
    for (int32_t i = 1; i < n; ++i) io.WriteOutputByte(b);
  }
}

}  // namespace

void CompressRLE(CodecFrame& frame) {
  ByteIO io(frame);
  uint8_t last = 0;
  bool in_run = false;
  int32_t run_count = 0;
  bool first_byte = true;
  for (;;) {
    const uint8_t b = io.ReadInputByte();
    if (io.EndOfInput()) break;
    if (in_run) {
      if (b == last && run_count < 255) {
        ++run_count;
      } else {
        WriteRun(io, run_count, last);
        last = b;
        if (b == RleEscape)
          WriteRun(io, 0, RleEscape);
        else
          io.WriteOutputByte(b);
        in_run = false;
      }
    } else {
      if (b == RleEscape) {
        io.WriteOutputByte(RleEscape);
        io.WriteOutputByte(0);
      } else if (b == last && !first_byte) {
        run_count = 2;
        in_run = true;
      } else {
        io.WriteOutputByte(b);
      }
      last = b;
    }
    first_byte = false;
  }
  if (in_run) WriteRun(io, run_count, last);
  io.Commit();
}

void ExpandRLE(CodecFrame& frame) {
  ByteIO io(frame);
  uint8_t last = 0;
  for (;;) {
    const uint8_t b = io.ReadInputByte();
    if (io.EndOfInput()) break;
    if (b != RleEscape) {
      io.WriteOutputByte(b);
    } else {
      // A stream that ends right after the escape reads the count as 0.
      const uint8_t n = io.ReadInputByte();
      if (n == 0) {
        io.WriteOutputByte(RleEscape);
      } else {
        for (int i = 1; i < n; ++i) io.WriteOutputByte(last);
      }
    }
    last = b;
  }
  io.Commit();
}
