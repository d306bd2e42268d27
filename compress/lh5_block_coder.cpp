// Writes LH5 blocks. The bit output keeps its pending bits in a register and
// passes whole bytes to WriteOutputByte; its byte cursors are a local copy of
// the codec's, handed back when the block is written.
#include "compress/lh5_block_coder.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "compress/engine_errors.h"
#include "compress/stream.h"

namespace lh5 {

// The bit output of one block, and the writers of its parts.
class BlockCoder::BlockWriter {
 public:
  BlockWriter(BlockCoder& coder, const ByteIO& io)
      : c_(coder), io_(io), bits_(coder.pending_bits_), count_(coder.bit_count_) {}
  // Writes the whole bytes still held, and hands the cursors and the partial
  // byte back.
  void Done(ByteIO& io) {
    while (count_ >= 8) {
      count_ -= 8;
      io_.WriteOutputByte(static_cast<uint8_t>(bits_ >> count_));
    }
    io = io_;
    c_.pending_bits_ = static_cast<uint32_t>(bits_);
    c_.bit_count_ = count_;
  }

  // The n low bits of v (n from 0 to 16), most significant first. Up to 31
  // bits are held; four whole bytes are written at a time, so that the number
  // of bytes a code completes costs no branch.
  [[gnu::always_inline]] void WriteBits(int n, uint32_t v) {
    bits_ = (bits_ << n) | (v & ((1u << n) - 1));
    count_ += n;
    if (count_ >= 32) {
      count_ -= 32;
      io_.WriteOutputByte(static_cast<uint8_t>(bits_ >> (count_ + 24)));
      io_.WriteOutputByte(static_cast<uint8_t>(bits_ >> (count_ + 16)));
      io_.WriteOutputByte(static_cast<uint8_t>(bits_ >> (count_ + 8)));
      io_.WriteOutputByte(static_cast<uint8_t>(bits_ >> count_));
    }
  }
  // The n top bits of the 16-bit code c.
  [[gnu::always_inline]] void WriteCode(int n, uint16_t c) {
    WriteBits(n, static_cast<uint32_t>(c) >> (16 - n));
  }

  void EncodeLiteral(int c) { WriteCode(c_.literal_lengths_[c], c_.literal_codes_[c]); }
  void EncodeOffset(uint32_t p) {
    const int k = PositionClass(p);
    WriteCode(c_.small_lengths_[k], c_.small_codes_[k]);
    if (k > 1) WriteBits(k - 1, p);
  }

  // Lengths of a small table: a count of w bits, then each length as 3 bits
  // (0 to 6) or as length - 4 one bits and a zero; after the length at
  // special, a 2-bit run of the zero lengths among symbols 3 to 5 that follow.
  void WriteSmallLengths(int n, int w, int special) {
    const uint8_t* lengths = c_.small_lengths_;
    while (n > 0 && lengths[n - 1] == 0) --n;
    WriteBits(w, static_cast<uint32_t>(n));
    int i = 0;
    while (i < n) {
      const int k = lengths[i++];
      if (k <= 6)
        WriteBits(3, static_cast<uint32_t>(k));
      else
        WriteBits(k - 3, 0xFFFE);
      if (i == special) {
        while (i < 6 && lengths[i] == 0) ++i;
        WriteBits(2, static_cast<uint32_t>(i - 3));
      }
    }
  }

  // The literal/length lengths in the length code.
  void WriteLiteralLengths() {
    const int n = TrimmedLiteralCount();
    WriteBits(kLiteralCountBits, static_cast<uint32_t>(n));
    ForEachLengthSymbol(n, [this](int t, int extra_bits, int extra) {
      WriteCode(c_.small_lengths_[t], c_.small_codes_[t]);
      WriteBits(extra_bits, static_cast<uint32_t>(extra));
    });
  }

  // The frequencies of the length-code symbols that WriteLiteralLengths uses.
  void CountLengthCodes() {
    uint16_t* freq = c_.length_code_freq_;
    std::fill_n(freq, kLengthCodeSymbols, 0);
    ForEachLengthSymbol(TrimmedLiteralCount(), [freq](int t, int, int) { ++freq[t]; });
  }

 private:
  int TrimmedLiteralCount() const {
    int n = kLiteralSymbols;
    while (n > 0 && c_.literal_lengths_[n - 1] == 0) --n;
    return n;
  }

  // Calls emit(symbol, extra bits, extra value) for each length-code symbol of
  // lengths 0 to n - 1: a length k is symbol k + 2; a run of z zeros is z
  // times 0 (1 or 2), 1 with z - 3 in 4 bits (3 to 18), 0 then 1 with 15 (19),
  // 2 with z - 20 in 9 bits (20 or more).
  template <typename Emit>
  void ForEachLengthSymbol(int n, Emit emit) const {
    const uint8_t* lengths = c_.literal_lengths_;
    int i = 0;
    while (i < n) {
      const int k = lengths[i++];
      if (k != 0) {
        emit(k + 2, 0, 0);
        continue;
      }
      int z = 1;
      while (i < n && lengths[i] == 0) {
        ++i;
        ++z;
      }
      if (z <= 2) {
        for (; z > 0; --z) emit(0, 0, 0);
      } else if (z <= 18) {
        emit(1, 4, z - 3);
      } else if (z == 19) {
        emit(0, 0, 0);
        emit(1, 4, 15);
      } else {
        emit(2, 9, z - 20);
      }
    }
  }

  BlockCoder& c_;
  ByteIO io_;
  uint64_t bits_;  // the pending bits in the low count_ bits
  int count_;
};

BlockCoder::BlockCoder(const Variant& variant)
    : position_classes_(variant.position_classes),
      position_count_bits_(variant.position_count_bits) {}

void BlockCoder::FlushBlock(ByteIO& io) {
  BlockWriter out(*this, io);
  const int root =
      BuildHuffmanTree(kLiteralSymbols, literal_freq_, literal_lengths_, literal_codes_, scratch_);
  const int size = literal_freq_[root];
  out.WriteBits(kCodeCountBits, static_cast<uint32_t>(size));
  if (root >= kLiteralSymbols) {
    out.CountLengthCodes();
    const int root2 = BuildHuffmanTree(kLengthCodeSymbols, length_code_freq_, small_lengths_,
                                       small_codes_, scratch_);
    if (root2 >= kLengthCodeSymbols) {
      out.WriteSmallLengths(kLengthCodeSymbols, kLengthCodeCountBits, kLengthCodeZeroRunAfter);
    } else {
      out.WriteBits(kLengthCodeCountBits, 0);
      out.WriteBits(kLengthCodeCountBits, static_cast<uint32_t>(root2));
    }
    out.WriteLiteralLengths();
  } else {
    // One literal/length symbol: a one-symbol length code (0) and the symbol.
    out.WriteBits(kLengthCodeCountBits, 0);
    out.WriteBits(kLengthCodeCountBits, 0);
    out.WriteBits(kLiteralCountBits, 0);
    out.WriteBits(kLiteralCountBits, static_cast<uint32_t>(root));
  }
  const int root3 =
      BuildHuffmanTree(position_classes_, offset_freq_, small_lengths_, small_codes_, scratch_);
  if (root3 >= position_classes_) {
    out.WriteSmallLengths(position_classes_, position_count_bits_, -1);
  } else {
    out.WriteBits(position_count_bits_, 0);
    out.WriteBits(position_count_bits_, static_cast<uint32_t>(root3));
  }

  const uint8_t* p = code_buffer_;
  unsigned flags = 0;
  for (int i = 0; i < size; ++i) {
    if (i % 8 == 0) flags = *p++;
    const int b = *p++;
    if (flags & 0x80) {
      out.EncodeLiteral(b + 256);
      out.EncodeOffset(static_cast<uint32_t>(p[0] << 8 | p[1]));
      p += 2;
    } else {
      out.EncodeLiteral(b);
    }
    flags <<= 1;
  }
  std::fill_n(literal_freq_, kLiteralSymbols, 0);
  std::fill_n(offset_freq_, position_classes_, 0);
  out.Done(io);
}

void BlockCoder::Finish(ByteIO& io) {
  BlockWriter out(*this, io);
  out.WriteBits(7, 0);
  out.Done(io);
}

namespace {
constexpr size_t kStagingSize = 64 * 1024;

uint64_t LoadBigEndian(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return __builtin_bswap64(v);
}
void StoreBigEndian(uint8_t* p, uint64_t v) {
  v = __builtin_bswap64(v);
  std::memcpy(p, &v, sizeof v);
}
}  // namespace

BitJoiner::BitJoiner(TStream& out, int64_t limit)
    : out_(out), limit_(limit), staging_(new uint8_t[kStagingSize]) {}

void BitJoiner::Append(const uint8_t* bytes, size_t n, BitTail tail) {
  // The bytes this writes: n, and one more when the tail completes one.
  const int64_t more = static_cast<int64_t>(n) + (count_ + tail.count >= 8 ? 1 : 0);
  if (written_ + more > limit_) throw EUnableToCompress(msg::kCouldNotCompress);
  Shift(bytes, n, tail);
}

void BitJoiner::Flush(size_t n) {
  out_.WriteBuffer(staging_.get(), static_cast<int64_t>(n));
  written_ += static_cast<int64_t>(n);
}

void BitJoiner::Shift(const uint8_t* bytes, size_t n, BitTail tail) {
  if (count_ == 0) {
    out_.WriteBuffer(bytes, static_cast<int64_t>(n));
    written_ += static_cast<int64_t>(n);
  } else {
    // Every byte moves down by count_ bits, the pending ones above it: eight
    // bytes at a time, then the rest one by one.
    const int k = count_;
    const uint64_t mask = (uint64_t{1} << k) - 1;
    uint8_t* const staging = staging_.get();
    size_t used = 0;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
      const uint64_t x = LoadBigEndian(bytes + i);
      StoreBigEndian(staging + used, pending_ << (64 - k) | x >> k);
      pending_ = x & mask;
      used += 8;
      if (used == kStagingSize) Flush(used), used = 0;
    }
    for (; i < n; ++i) {
      staging[used++] = static_cast<uint8_t>(pending_ << (8 - k) | bytes[i] >> k);
      pending_ = bytes[i] & mask;
    }
    Flush(used);
  }
  pending_ = pending_ << tail.count | tail.bits;
  count_ += tail.count;
  if (count_ >= 8) {
    count_ -= 8;
    staging_[0] = static_cast<uint8_t>(pending_ >> count_);
    pending_ &= (uint64_t{1} << count_) - 1;
    Flush(1);
  }
}

int64_t BitJoiner::Finish() {
  if (count_ > 0) {
    if (written_ + 1 > limit_) throw EUnableToCompress(msg::kCouldNotCompress);
    staging_[0] = static_cast<uint8_t>(pending_ << (8 - count_));
    count_ = 0;
    pending_ = 0;
    Flush(1);
  }
  return written_;
}

}  // namespace lh5
