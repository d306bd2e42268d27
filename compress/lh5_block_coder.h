// The back half of the LH5 compressor: collects the codes the match finder
// chooses in a block buffer while counting their frequencies, and when the
// buffer is full, or the data ends, builds the block's three codes and writes
// the block: code count, length code, literal/length lengths, position code,
// then the codes. Blocks are not aligned to bytes; only the stream's end is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "compress/codec_frame.h"
#include "compress/lh5_format.h"
#include "compress/lh5_huffman.h"

namespace lh5 {

// Groups of up to 8 codes, each led by a flag byte whose bit 7 is set when the
// group's first code is a match, bit 6 for the second and so on. A literal is
// one byte; a match is its symbol - 256 and its position, high byte first.
inline constexpr int kCodeBufferSize = 16384;
// A block ends at the first group that starts with this much in use.
inline constexpr int kBlockFullAt = kCodeBufferSize - 3 * 8;
static_assert(kBlockFullAt + 1 + 3 * 8 <= kCodeBufferSize + 1, "a group always fits");

// The number of bits of p (0 for 0): the position class of p.
[[gnu::always_inline]] inline int PositionClass(uint32_t p) {
  return p == 0 ? 0 : 32 - __builtin_clz(p);
}

// The most position classes of any variant (lh7's).
inline constexpr int kMaxPositionClasses = kLh7.position_classes;
static_assert(kMaxPositionClasses <= kLengthCodeSymbols, "the small code arrays hold them");

// The bits a coder holds after its last whole byte: count (0 to 7) of
// them, in the low end of bits.
struct BitTail {
  uint32_t bits = 0;
  int count = 0;
};

class BlockCoder {
 public:
  // The variant sets the position code's alphabet and the width of its count.
  explicit BlockCoder(const Variant& variant);

  // Adds a literal (c below 256) or a match (c = length + 253 with its
  // position p) to the block; writes the block first when it is full.
  [[gnu::always_inline]] void BufferCode(int c, uint32_t p, ByteIO& io) {
    flag_mask_ >>= 1;
    if (flag_mask_ == 0) {
      flag_mask_ = 0x80;
      if (buffer_pos_ >= kBlockFullAt) {
        FlushBlock(io);
        buffer_pos_ = 0;
      }
      flag_pos_ = buffer_pos_;
      code_buffer_[buffer_pos_++] = 0;
    }
    code_buffer_[buffer_pos_++] = static_cast<uint8_t>(c);
    ++literal_freq_[c];
    if (c >= 256) {
      code_buffer_[flag_pos_] |= static_cast<uint8_t>(flag_mask_);
      code_buffer_[buffer_pos_++] = static_cast<uint8_t>(p >> 8);
      code_buffer_[buffer_pos_++] = static_cast<uint8_t>(p);
      ++offset_freq_[PositionClass(p)];
    }
  }

  // Builds the codes of the block and writes it; clears the frequencies.
  [[gnu::noinline]] void FlushBlock(ByteIO& io);

  // Ends the stream: the last partial byte is completed with zero bits.
  void Finish(ByteIO& io);
  // Instead of Finish, for a stream that another one's blocks continue: the
  // bits not yet written.
  BitTail Tail() const { return {pending_bits_ & ((1u << bit_count_) - 1), bit_count_}; }

 private:
  class BlockWriter;

  // Everything starts zeroed, so that no run depends on what the storage held.
  uint8_t code_buffer_[kCodeBufferSize + 1] = {};
  int buffer_pos_ = 0;  // next free byte
  int flag_pos_ = 0;    // the current group's flag byte
  int flag_mask_ = 0;   // the bit of the next code; 0 before a new group
  // Frequencies; the entries past each alphabet take the trees' inner nodes.
  uint16_t literal_freq_[kTreeSize] = {};
  uint16_t offset_freq_[2 * kMaxPositionClasses - 1] = {};
  uint16_t length_code_freq_[2 * kLengthCodeSymbols - 1] = {};
  uint8_t literal_lengths_[kLiteralSymbols] = {};
  uint16_t literal_codes_[kLiteralSymbols] = {};
  // The length code's lengths and codes, then the position code's.
  uint8_t small_lengths_[kLengthCodeSymbols] = {};
  uint16_t small_codes_[kLengthCodeSymbols] = {};
  HuffmanScratch scratch_{};
  const int position_classes_;
  const int position_count_bits_;
  // Bits not yet written, in the low bit_count_ bits (fewer than 8).
  uint32_t pending_bits_ = 0;
  int bit_count_ = 0;
};

// Joins streams that each end on a block boundary into one at the bit level:
// each one's first bit follows the last bit of the one before, as if one
// coder had written all their blocks.
class BitJoiner {
 public:
  // A stream that would pass limit bytes raises EUnableToCompress instead,
  // as the codec frame's budget does.
  BitJoiner(TStream& out, int64_t limit);
  // Appends n whole bytes and the tail after them.
  void Append(const uint8_t* bytes, size_t n, BitTail tail);
  // Ends the stream as BlockCoder::Finish does, the last partial byte
  // completed with zero bits; returns the bytes written in all.
  int64_t Finish();

 private:
  void Shift(const uint8_t* bytes, size_t n, BitTail tail);
  void Flush(size_t n);

  TStream& out_;
  const int64_t limit_;
  uint64_t pending_ = 0;  // bits not yet written, in the low count_ bits
  int count_ = 0;
  int64_t written_ = 0;
  std::unique_ptr<uint8_t[]> staging_;  // the shifted bytes, a buffer at a time
};

}  // namespace lh5
