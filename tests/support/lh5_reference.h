// A plain, slow LH5 expander for the tests, independent of the codec's: bits
// taken one at a time, codes decoded from their lengths alone by walking the
// canonical code length by length, a ring of 8192 spaces (or the window of
// one of the family's larger variants: lh6, lh7). It checks nothing
// a well-formed stream does not need and works on byte strings in memory;
// missing input reads as zero bits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lh5_reference {

using Bytes = std::vector<uint8_t>;

class Bits {
 public:
  explicit Bits(const Bytes& in) : in_(in) {}
  int Bit() {
    const size_t byte = pos_ >> 3;
    const int b = byte < in_.size() ? (in_[byte] >> (7 - (pos_ & 7))) & 1 : 0;
    ++pos_;
    return b;
  }
  uint32_t Read(int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = v << 1 | static_cast<uint32_t>(Bit());
    return v;
  }

 private:
  const Bytes& in_;
  size_t pos_ = 0;
};

// A canonical code given by its lengths, or a code of one symbol (no bits).
struct Code {
  std::vector<int> lengths;
  int single = -1;
  int count[17] = {};        // symbols of each length
  std::vector<int> symbols;  // by length, then by value

  void Prepare() {
    for (int len = 1; len <= 16; ++len)
      for (size_t s = 0; s < lengths.size(); ++s)
        if (lengths[s] == len) {
          ++count[len];
          symbols.push_back(static_cast<int>(s));
        }
  }
  int Decode(Bits& bits) const {
    if (single >= 0) return single;
    int code = 0, first = 0, index = 0;
    for (int len = 1; len <= 16; ++len) {
      code |= bits.Bit();
      if (code - first < count[len]) return symbols[static_cast<size_t>(index + code - first)];
      index += count[len];
      first = (first + count[len]) << 1;
      code <<= 1;
    }
    return 0;  // not a code of a well-formed stream
  }
};

// A small table: count, then lengths (3 bits, or 111 and a unary rest), with
// a 2-bit zero run after the third when zero_run.
inline Code ReadSmall(Bits& bits, int n, int count_bits, bool zero_run) {
  Code c;
  const int count = static_cast<int>(bits.Read(count_bits));
  if (count == 0) {
    c.single = static_cast<int>(bits.Read(count_bits));
    return c;
  }
  c.lengths.assign(static_cast<size_t>(n), 0);
  int i = 0;
  while (i < count) {
    int len = static_cast<int>(bits.Read(3));
    if (len == 7)
      while (bits.Bit()) ++len;
    c.lengths[static_cast<size_t>(i++)] = len;
    if (zero_run && i == 3) i += static_cast<int>(bits.Read(2));
  }
  c.Prepare();
  return c;
}

// window_bits, position_classes and position_count_bits as lh5::Variant's.
inline Bytes Expand(const Bytes& in, size_t size, int window_bits = 13, int position_classes = 14,
                    int position_count_bits = 4) {
  Bits bits(in);
  const unsigned mask = (1u << window_bits) - 1;
  std::vector<uint8_t> ring(mask + 1, ' ');
  unsigned w = 0;
  Bytes out;
  uint32_t codes_left = 0;
  Code literal, position;
  while (out.size() < size) {
    if (codes_left == 0) {
      codes_left = bits.Read(16);
      if (codes_left == 0) codes_left = 65536;
      const Code length_code = ReadSmall(bits, 19, 5, true);
      literal = Code{};
      const int count = static_cast<int>(bits.Read(9));
      if (count == 0) {
        literal.single = static_cast<int>(bits.Read(9));
      } else {
        literal.lengths.assign(510, 0);
        int i = 0;
        while (i < count) {
          const int t = length_code.Decode(bits);
          if (t == 0)
            i += 1;
          else if (t == 1)
            i += static_cast<int>(bits.Read(4)) + 3;
          else if (t == 2)
            i += static_cast<int>(bits.Read(9)) + 20;
          else
            literal.lengths[static_cast<size_t>(i++)] = t - 2;
        }
        literal.Prepare();
      }
      position = ReadSmall(bits, position_classes, position_count_bits, false);
    }
    --codes_left;
    const int c = literal.Decode(bits);
    if (c < 256) {
      out.push_back(static_cast<uint8_t>(c));
      ring[w] = static_cast<uint8_t>(c);
      w = (w + 1) & mask;
      continue;
    }
    const int j = position.Decode(bits);
    const uint32_t p = j <= 1 ? static_cast<uint32_t>(j) : (1u << (j - 1)) + bits.Read(j - 1);
    unsigned from = (w - p - 1) & mask;
    for (int k = 0; k < c - 253; ++k) {
      const uint8_t b = ring[from];
      from = (from + 1) & mask;
      out.push_back(b);
      ring[w] = b;
      w = (w + 1) & mask;
    }
  }
  return out;
}

}  // namespace lh5_reference
