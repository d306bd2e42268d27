// A plain, slow LZH codec for the tests: every step as simple as it can be
// written (16-bit bit buffers, a step-by-step swap search, separate left and
// right child arrays, byte-by-byte comparisons), so that the fast codec can be
// checked against it bit for bit. It works on byte strings in memory; missing
// input reads as zero bits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lzh_reference {

using std::size_t;
using Bytes = std::vector<uint8_t>;

// Compresses and expands with a sliding window and an adaptive Huffman tree. Compressor finds
// matches in the window and writes symbols through Model and BitOut; StreamBuilder writes chosen
// tokens the same way; Tokens reads a stream back through BitIn, and Expand replays it into a
// ring. Writer and reader must each call Init first and Update after each symbol, because the
// codes depend on the symbols so far. T is 2 * 314 - 1 tree nodes, R the root, and NIL an index
// just past the ring.
constexpr int N = 4096, F = 60, T = 627, R = 626, NIL = 4096;

// Nodes stand in order of rising frequency, with siblings side by side. A son of T or more is a
// leaf for symbol son - T; below T it is the first of two children. prnt has 314 extra entries,
// which map a symbol to its leaf.
struct Model {
  uint16_t freq[T + 1];
  uint16_t son[T];
  uint16_t prnt[T + 314];

  void Init() {
    for (int i = 0; i < 314; ++i) {
      freq[i] = 1;
      son[i] = static_cast<uint16_t>(i + T);
      prnt[i + T] = static_cast<uint16_t>(i);
    }
    for (int i = 0, j = 314; j < T; i += 2, ++j) {
      freq[j] = static_cast<uint16_t>(freq[i] + freq[i + 1]);
      son[j] = static_cast<uint16_t>(i);
      prnt[i] = prnt[i + 1] = static_cast<uint16_t>(j);
    }
    // A sentinel above any count: it ends the search in Update and keeps the root from being
    // swapped.
    freq[T] = 0xFFFF;
    // Parent 0 ends the climb in Update.
    prnt[R] = 0;
  }

  void Rebuild() {
    int j = 0;
    for (int i = 0; i < T; ++i)
      if (son[i] >= T) {
        // Halving rounds up, so a count of 1 stays 1 and no leaf drops to zero. Leaves move to the
        // front in their old order, so they remain sorted.
        freq[j] = static_cast<uint16_t>((freq[i] + 1) / 2);
        son[j] = son[i];
        ++j;
      }
    for (int i = 0, k = 314; k < T; i += 2, ++k) {
      const unsigned f = freq[i] + freq[i + 1];
      // Finds the place for the new parent after nodes of equal count, which keeps the array
      // sorted.
      int l = k - 1;
      while (f < freq[l]) --l;
      ++l;
      for (int m = k; m > l; --m) {
        freq[m] = freq[m - 1];
        son[m] = son[m - 1];
      }
      freq[l] = static_cast<uint16_t>(f);
      son[l] = static_cast<uint16_t>(i);
    }
    for (int i = 0; i < T; ++i) {
      const int k = son[i];
      prnt[k] = static_cast<uint16_t>(i);
      // Siblings share a parent, but a leaf has only its own entry to set.
      if (k < T) prnt[k + 1] = static_cast<uint16_t>(i);
    }
  }

  void Update(int c) {
    // Done before counting, so the root's count never exceeds 0x8000 and fits in 16 bits.
    if (freq[R] == 0x8000) Rebuild();
    c = prnt[c + T];
    do {
      const unsigned k = ++freq[c];
      if (k > freq[c + 1]) {
        // Finds the last node with a count below k. With counts 3, 3, 3, 4 from c on, k is 4 and l
        // ends at c + 2, so one swap restores the order.
        int l = c + 2;
        while (k > freq[l]) ++l;
        --l;
        freq[c] = freq[l];
        freq[l] = static_cast<uint16_t>(k);
        const int i = son[c];
        prnt[i] = static_cast<uint16_t>(l);
        if (i < T) prnt[i + 1] = static_cast<uint16_t>(l);
        const int j = son[l];
        son[l] = static_cast<uint16_t>(i);
        prnt[j] = static_cast<uint16_t>(c);
        if (j < T) prnt[j + 1] = static_cast<uint16_t>(c);
        son[c] = static_cast<uint16_t>(j);
        // The counted node now sits at l, so the climb goes on from its new parent.
        c = l;
      }
      c = prnt[c];
    } while (c != 0);
  }

  // The code of symbol s, root first, as a list of bits.
  std::vector<int> Code(int s) const {
    std::vector<int> rev;
    // First children have even indices, so the low bit of a node's index is the bit that leads to
    // it from its parent.
    for (int k = prnt[s + T]; k != R; k = prnt[k]) rev.push_back(k & 1);
    return std::vector<int>(rev.rbegin(), rev.rend());
  }
};

// The 64 codes fill the 8-bit space exactly: 1 of 3 bits, 3 of 4, 8 of 5, 12 of 6, 24 of 7 and 16
// of 8.
inline int PositionCodeLength(int u) {
  return u < 1 ? 3 : u < 4 ? 4 : u < 12 ? 5 : u < 24 ? 6 : u < 48 ? 7 : 8;
}
inline int PositionCodeValue(int u) {  // C(u), the code in the top bits of 8
  int c = 0;
  for (int v = 0; v < u; ++v) c += 1 << (8 - PositionCodeLength(v));
  return c;
}

// Bits appended most significant first through a 16-bit buffer.
struct BitOut {
  Bytes out;
  unsigned buf = 0;  // 16 bits, the oldest at the top
  int len = 0;
  // Bits below the top n must be zero, as they are put into buf too and would spoil what follows.
  void Put(int n, unsigned bits16) {  // the top n bits of a 16-bit value
    buf |= bits16 >> len;
    len += n;
    if (len >= 8) {
      out.push_back(static_cast<uint8_t>(buf >> 8));
      len -= 8;
      if (len >= 8) {
        out.push_back(static_cast<uint8_t>(buf));
        len -= 8;
        // Two bytes are out, so buf restarts with the unwritten end: with len 7 and n 16, 9 bits
        // are used and 7 remain.
        buf = (bits16 << (n - len)) & 0xFFFF;
      } else {
        buf = (buf << 8) & 0xFFFF;
      }
    }
  }
  void PutBits(const std::vector<int>& bits) {
    // In pieces of at most 16, as the codec writes codes longer than 16 bits.
    for (size_t i = 0; i < bits.size(); i += 16) {
      unsigned v = 0;
      int n = 0;
      for (size_t j = i; j < bits.size() && j < i + 16; ++j, ++n)
        v |= static_cast<unsigned>(bits[j]) << (15 - n);
      Put(n, v);
    }
  }
  void Flush() {
    if (len > 0) out.push_back(static_cast<uint8_t>(buf >> 8));
    len = 0;
    buf = 0;
  }
};

// A symbol as the stream holds it: a literal or a match (length 3 to 60 and
// position 0 to 4095).
struct Token {
  int symbol;
  int position;  // for a match
  bool operator==(const Token&) const = default;
};

// Writes tokens with the adaptive model, as a compressor would.
class StreamBuilder {
 public:
  StreamBuilder() { model_.Init(); }
  StreamBuilder& Literal(uint8_t b) {
    Symbol(b);
    return *this;
  }
  // The upper six bits of position go out as a code, the lower six as they are. Position 130 gives
  // u = 2, so 0011 and then 000010.
  StreamBuilder& Match(int length, int position) {
    Symbol(length + 253);
    const int u = position >> 6;
    const int n = PositionCodeLength(u);
    out_.Put(n, static_cast<unsigned>(PositionCodeValue(u)) << 8);
    out_.Put(6, static_cast<unsigned>(position & 63) << 10);
    return *this;
  }
  Bytes Finish() {
    out_.Flush();
    return out_.out;
  }
  size_t LongestCode() const { return longest_; }

 private:
  void Symbol(int s) {
    // The code must be taken before Update changes the tree, as the reader decodes with the old
    // one.
    const std::vector<int> code = model_.Code(s);
    if (code.size() > longest_) longest_ = code.size();
    out_.PutBits(code);
    model_.Update(s);
  }
  Model model_;
  BitOut out_;
  size_t longest_ = 0;
};

// Reads a stream as the expander does, with a 16-bit buffer.
class BitIn {
 public:
  explicit BitIn(const Bytes& in) : in_(in) {}
  int Bits(int n) {
    // One byte is added at most, so n may not exceed 8.
    if (len_ <= 8) {
      const unsigned b = pos_ < in_.size() ? in_[pos_] : 0;
      ++pos_;
      buf_ |= b << (8 - len_);
      len_ += 8;
    }
    const int v = static_cast<int>(buf_ >> (16 - n));
    buf_ = (buf_ << n) & 0xFFFF;
    len_ -= n;
    return v;
  }

 private:
  const Bytes& in_;
  size_t pos_ = 0;
  unsigned buf_ = 0;
  int len_ = 0;
};

// The tokens of a stream until their output reaches size bytes.
inline std::vector<Token> Tokens(const Bytes& in, int64_t size) {
  Model m;
  m.Init();
  BitIn bits(in);
  std::vector<Token> out;
  for (int64_t written = 0; written < size;) {
    int c = m.son[R];
    while (c < T) c = m.son[c + bits.Bits(1)];
    const int s = c - T;
    m.Update(s);
    if (s < 256) {
      out.push_back({s, 0});
      ++written;
    } else {
      const int b = bits.Bits(8);
      int u = 0;
      while (u < 63 && PositionCodeValue(u + 1) <= b) ++u;
      const int n = PositionCodeLength(u);
      // A position takes n + 6 bits and 8 are already read. For 130, b is 48, n is 4 and e is 2,
      // so the low six bits are (48 << 2 | 2) & 63 = 2.
      const int e = bits.Bits(n - 2);
      out.push_back({s, (u << 6) | (((b << (n - 2)) | e) & 63)});
      written += s - 253;
    }
  }
  return out;
}

inline Bytes Expand(const Bytes& in, int64_t size) {
  Bytes ring(N, 0);
  for (int i = 0; i < N - F; ++i) ring[i] = 0x20;
  int r = N - F;
  Bytes out;
  for (const Token& t : Tokens(in, size)) {
    if (t.symbol < 256) {
      out.push_back(static_cast<uint8_t>(t.symbol));
      ring[r] = static_cast<uint8_t>(t.symbol);
      r = (r + 1) % N;
    } else {
      // The second N keeps the index from going negative: r = 0 with position 0 gives 4095.
      const int start = ((r - t.position - 1) % N + N) % N;
      for (int k = 0; k < t.symbol - 253; ++k) {
        const uint8_t b = ring[(start + k) % N];
        out.push_back(b);
        ring[r] = b;
        r = (r + 1) % N;
      }
    }
  }
  return out;
}

class Compressor {
 public:
  Bytes Run(const Bytes& input) {
    model_.Init();
    // The extra bytes repeat the ring's start, so a string of F bytes can be compared without
    // wrapping.
    text_.assign(N + F - 1 + 1, 0);
    for (int i = N + 1; i <= N + 256 * 16; ++i) rson_[i] = NIL;
    for (int i = 0; i < N; ++i) dad_[i] = NIL;
    for (int i = 0; i < N - F; ++i) text_[i] = 0x20;
    size_t pos = 0;
    auto read = [&](uint8_t& b) {
      if (pos >= input.size()) return false;
      b = input[pos++];
      return true;
    };
    int len = 0;
    uint8_t b;
    while (len < F && read(b)) text_[N - F + len++] = b;
    if (len == 0) return {};
    // Enters strings of the initial spaces, so the first input can match them; the real string
    // goes in last because Insert resets the match found.
    for (int i = 1; i <= F; ++i) Insert(N - F - i);
    Insert(N - F);
    int s = 0, r = N - F;
    do {
      // Near the end, bytes beyond len are leftovers and must not count as matched.
      if (match_length_ > len) match_length_ = len;
      if (match_length_ <= 2) {
        match_length_ = 1;
        Symbol(text_[r]);
      } else {
        Symbol(match_length_ + 253);
        const int u = match_position_ >> 6;
        out_.Put(PositionCodeLength(u), static_cast<unsigned>(PositionCodeValue(u)) << 8);
        out_.Put(6, static_cast<unsigned>(match_position_ & 63) << 10);
      }
      // Saved because Insert overwrites match_length_ within the loops.
      const int last = match_length_;
      int i = 0;
      for (; i < last && read(b); ++i) {
        // The old string leaves the tree while its links still fit its text.
        Delete(s);
        text_[s] = b;
        if (s < F - 1) text_[s + N] = b;
        s = (s + 1) % N;
        r = (r + 1) % N;
        Insert(r);
      }
      for (; i < last; ++i) {
        Delete(s);
        s = (s + 1) % N;
        r = (r + 1) % N;
        if (--len > 0) Insert(r);
      }
    } while (len > 0);
    out_.Flush();
    return out_.out;
  }

 private:
  void Symbol(int s) {
    out_.PutBits(model_.Code(s));
    model_.Update(s);
  }

  void Insert(int r) {
    rson_[r] = lson_[r] = NIL;
    match_length_ = 0;
    const int x = text_[r + 1] ^ text_[r + 2];
    int p = N + 1 + text_[r] + 256 * ((x ^ (x >> 4)) & 15);
    int i = 1;
    bool right = true;
    for (;;) {
      uint16_t& slot = right ? rson_[p] : lson_[p];
      if (slot == NIL) {
        slot = static_cast<uint16_t>(r);
        dad_[r] = static_cast<uint16_t>(p);
        same_[r] = static_cast<uint8_t>(i);
        return;
      }
      p = slot;
      // same_ holds how many bytes a node shares with its parent. If p shares fewer than i, its
      // difference from the parent decides the side; if more, the side stays as it was; only a tie
      // needs bytes compared.
      const int f = same_[p];
      if (f < i) {
        i = f;
        right = !(text_[r + i] < text_[p + i]);
      } else if (f == i) {
        while (i < F && text_[r + i] == text_[p + i]) ++i;
        right = !(i < F && text_[r + i] < text_[p + i]);
      }
      if (i >= 3) {
        const int d = ((r - p) % N + N) % N - 1;
        if (i > match_length_) {
          match_position_ = d;
          match_length_ = i;
          if (i == F) break;
        } else if (i == match_length_ && d < match_position_) {
          match_position_ = d;
        }
      }
    }
    // All F bytes agree, so r takes over p's place and the older string is dropped.
    same_[r] = same_[p];
    dad_[r] = dad_[p];
    lson_[r] = lson_[p];
    rson_[r] = rson_[p];
    dad_[lson_[p]] = static_cast<uint16_t>(r);
    dad_[rson_[p]] = static_cast<uint16_t>(r);
    if (rson_[dad_[p]] == p)
      rson_[dad_[p]] = static_cast<uint16_t>(r);
    else
      lson_[dad_[p]] = static_cast<uint16_t>(r);
    dad_[p] = NIL;
  }

  void Recount(int start, int q, int x) {
    // The parent is a tree root, whose strings have just the first byte surely in common.
    if (q >= NIL) {
      same_[x] = 1;
      return;
    }
    int i = start;
    while (i < F && text_[q + i] == text_[x + i]) ++i;
    same_[x] = static_cast<uint8_t>(i);
  }
  void Lift(int a, int b, int x) {
    // If b shares different lengths with a and x, the smaller is what a and x share; only equal
    // lengths need a comparison, from that point on.
    if (same_[b] == same_[x])
      Recount(same_[b], a, x);
    else if (same_[b] < same_[x])
      same_[x] = same_[b];
  }

  void Delete(int p) {
    if (dad_[p] == NIL) return;
    int q;
    if (rson_[p] == NIL) {
      q = lson_[p];
      if (q != NIL) Lift(dad_[p], p, q);
    } else if (lson_[p] == NIL) {
      q = rson_[p];
      Lift(dad_[p], p, q);
    } else {
      q = lson_[p];
      if (rson_[q] != NIL) {
        // The replacement is the largest string of the left subtree, which keeps the tree's order.
        do q = rson_[q];
        while (rson_[q] != NIL);
        if (lson_[q] != NIL) Lift(dad_[q], q, lson_[q]);
        Recount(1, q, lson_[p]);
        rson_[dad_[q]] = lson_[q];
        dad_[lson_[q]] = dad_[q];
        lson_[q] = lson_[p];
        dad_[lson_[p]] = static_cast<uint16_t>(q);
      }
      Recount(1, dad_[p], q);
      Recount(1, q, rson_[p]);
      rson_[q] = rson_[p];
      dad_[rson_[p]] = static_cast<uint16_t>(q);
    }
    dad_[q] = dad_[p];
    if (rson_[dad_[p]] == p)
      rson_[dad_[p]] = static_cast<uint16_t>(q);
    else
      lson_[dad_[p]] = static_cast<uint16_t>(q);
    dad_[p] = NIL;
  }

  Model model_;
  BitOut out_;
  Bytes text_;
  // Entries above N are the 4096 tree roots, which use only their right child.
  uint16_t rson_[N + 1 + 256 * 16];
  uint16_t lson_[N + 1];
  uint16_t dad_[N + 1];
  uint8_t same_[N];
  int match_length_ = 0;
  int match_position_ = 0;
};

// Each call takes a new Compressor, since Run does not clear out_.
inline Bytes Compress(const Bytes& input) {
  return Compressor().Run(input);
}

}  // namespace lzh_reference
