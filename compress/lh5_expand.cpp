// LH5 expansion: blocks of static canonical Huffman codes over an 8192-byte
// ring of spaces. Each block header carries the three codes' lengths; the
// literal/length code is decoded with a 12-bit table, the position and
// length codes with 8-bit tables, longer codes continue in a small tree.
//
// The hot loop keeps the bit window and the input cursors in registers: it
// tops the window up by a fixed number of bytes when fewer than 16 bits are
// left for a literal/length code (or 28 for a position and its extra bits),
// and reads block headers out of line on a copy of the bit state, so that
// the address of the hot one never escapes. It decodes into the ring only;
// the ring's bytes are passed on to the output in runs, out of line too.
#include <algorithm>
#include <cstring>
#include <memory>

#include "compress/codecs.h"
#include "compress/exceptions.h"
#include "compress/lh5_bit_reader.h"
#include "compress/lh5_decode_table.h"

namespace lh5 {
namespace {

// The working storage of one run.
struct ExpandStorage {
  uint8_t ring[kRingSize];
  uint8_t literal_lengths[kLiteralSymbols];
  // Lengths of the length code while the literal/length lengths are read,
  // then of the position code.
  uint8_t small_lengths[kLengthCodeSymbols];
  uint16_t literal_table[1 << kLiteralTableBits];
  // The length code's table, then the position code's.
  uint16_t small_table[1 << kSmallTableBits];
  DecodeTree tree;
};

// Bits a position may take: its class code and up to 12 extra bits.
constexpr int kMaxPositionBits = kMaxCodeLength + (kPositionClasses - 2);

[[noreturn]] void RejectTable() {
  throw ELZHBadDecodeTable(msg::kBadDecodeTable);
}

// Continues a lookup whose entry is a tree root with the bits below the first
// tablebits; returns the leaf's entry with its full length.
[[gnu::noinline]] uint16_t WalkTree(uint64_t window, uint16_t entry, int n, int tablebits,
                                    const DecodeTree& tree, const uint8_t* lengths) {
  int node = entry & kEntryValueMask;
  uint64_t bit = uint64_t{1} << (63 - tablebits);
  while (node >= n) {
    node = window & bit ? tree.right[node] : tree.left[node];
    bit >>= 1;
  }
  return LeafEntry(node, lengths[node]);
}

// Decodes one symbol of an alphabet of n with its table and drops its bits;
// the window holds at least 16 bits.
template <int n, int kTableBits>
[[gnu::always_inline]] inline int DecodeSymbol(BitReader& br, const uint16_t* table,
                                               const DecodeTree& tree, const uint8_t* lengths) {
  uint16_t e = table[br.window >> (64 - kTableBits)];
  if (e & kTreeRootFlag) [[unlikely]]
    e = WalkTree(br.window, e, n, kTableBits, tree, lengths);
  br.FillBits(e >> kEntryLengthShift);
  return e & kEntryValueMask;
}

[[gnu::always_inline]] inline int DecodeLiteral(BitReader& br, const ExpandStorage& st) {
  return DecodeSymbol<kLiteralSymbols, kLiteralTableBits>(br, st.literal_table, st.tree,
                                                          st.literal_lengths);
}

// The position (0 to 8191) of a match: its class j, then j - 1 extra bits.
[[gnu::always_inline]] inline uint32_t DecodeOffset(BitReader& br, const ExpandStorage& st) {
  br.EnsureByAdding<kMaxPositionBits, 4>();
  const int j = DecodeSymbol<kPositionClasses, kSmallTableBits>(br, st.small_table, st.tree,
                                                                st.small_lengths);
  if (j <= 1) return static_cast<uint32_t>(j);
  const uint32_t extra = br.Peek(j - 1);
  br.FillBits(j - 1);
  return (uint32_t{1} << (j - 1)) + extra;
}

template <typename Word>
[[gnu::always_inline]] inline Word LoadWord(const uint8_t* p) {
  Word w;
  std::memcpy(&w, p, sizeof w);
  return w;
}
template <typename Word>
[[gnu::always_inline]] inline void StoreWord(uint8_t* p, Word w) {
  std::memcpy(p, &w, sizeof w);
}

// Copies a match within the ring, neither end wrapping, with the result of a
// byte-by-byte copy, which repeats the bytes it has just written when the
// match is longer than its distance. Nothing past the match's end may be
// touched: that is the oldest history, still in reach.
//
// Words move when every byte they read is final: the source is at least 8
// bytes behind the target, or wholly apart from it. A shorter distance is
// first widened to a multiple of itself of 8 or more, over which the bytes
// repeat; a source overlapping the target from ahead (a distance near 8192)
// goes byte by byte.
[[gnu::always_inline]] inline void CopyMatch(uint8_t* to, const uint8_t* from, uint32_t len) {
  uint32_t k = 0;
  if (from < to && to - from < 8) {
    const auto distance = static_cast<uint32_t>(to - from);
    uint32_t period = distance;
    while (period < 8) period += distance;
    for (; k < period && k < len; ++k) to[k] = from[k];
    from = to - period;
  } else if (from > to && from - to < len) {
    for (; k < len; ++k) to[k] = from[k];
    return;
  } else if (len < 8) {
    // 3 to 7 bytes from apart: two words that overlap in the middle.
    if (len >= 4) {
      const auto head = LoadWord<uint32_t>(from), tail = LoadWord<uint32_t>(from + len - 4);
      StoreWord(to, head);
      StoreWord(to + len - 4, tail);
    } else {
      const auto head = LoadWord<uint16_t>(from);
      const uint8_t last = from[2];
      StoreWord(to, head);
      to[2] = last;
    }
    return;
  }
  if (k >= len) return;
  if (len - k < 8) {
    for (; k < len; ++k) to[k] = from[k];
    return;
  }
  for (; k + 8 <= len; k += 8) StoreWord(to + k, LoadWord<uint64_t>(from + k));
  // The last bytes as one word ending at the match's end; the bytes it
  // writes again get the same values.
  if (k < len) StoreWord(to + len - 8, LoadWord<uint64_t>(from + len - 8));
}

// One code length of a small table: 0 to 6 in three bits, or 111 followed by
// one 1 bit per length above 7 and a closing 0 bit.
int ReadSmallLength(BitReader& br) {
  br.Ensure(3 + kMaxCodeLength);
  int len = static_cast<int>(br.Peek(3));
  br.FillBits(3);
  if (len < 7) return len;
  while (br.Peek(1)) {
    if (++len > kMaxCodeLength) RejectTable();
    br.FillBits(1);
  }
  br.FillBits(1);
  return len;
}

// The count of count_bits that starts a table. A count of 0 is followed by
// the one symbol of the code: then the lengths are cleared, every entry of
// the table is that symbol, and 0 is returned.
int ReadTableCount(BitReader& br, int n, int count_bits, uint8_t* lengths, int tablebits,
                   uint16_t* table) {
  const int c = static_cast<int>(br.ReadBits(count_bits));
  if (c == 0) {
    const int s = static_cast<int>(br.ReadBits(count_bits));
    if (s >= n) RejectTable();
    std::memset(lengths, 0, n);
    FillSingleSymbolTable(s, tablebits, table);
  } else if (c > n) {
    RejectTable();
  }
  return c;
}

// A small table: a count of count_bits, then the lengths (with a 2-bit
// zero run after the third when zero_run_after is 3), or count 0 and the one
// symbol of the code.
void ReadSmallTable(BitReader& br, ExpandStorage& st, int n, int count_bits, int zero_run_after) {
  uint8_t* lengths = st.small_lengths;
  const int c = ReadTableCount(br, n, count_bits, lengths, kSmallTableBits, st.small_table);
  if (c == 0) return;
  int i = 0;
  while (i < c) {
    lengths[i++] = static_cast<uint8_t>(ReadSmallLength(br));
    if (i == zero_run_after) {
      const int z = static_cast<int>(br.ReadBits(2));
      static_assert(kLengthCodeZeroRunAfter + 3 <= kLengthCodeSymbols,
                    "a zero run stays in the alphabet");
      std::memset(lengths + i, 0, z);
      i += z;
    }
  }
  std::memset(lengths + i, 0, n - i);
  BuildDecodeTable(n, lengths, kSmallTableBits, st.small_table, st.tree);
}

// The literal/length lengths, coded with the length code: 0 one zero length,
// 1 and 4 bits 3 to 18 zero lengths, 2 and 9 bits 20 to 531 zero lengths,
// 3 to 18 one length of 1 to 16.
void ReadLiteralLengths(BitReader& br, ExpandStorage& st) {
  uint8_t* lengths = st.literal_lengths;
  const int c = ReadTableCount(br, kLiteralSymbols, kLiteralCountBits, lengths, kLiteralTableBits,
                               st.literal_table);
  if (c == 0) return;
  int i = 0;
  while (i < c) {
    br.Ensure(kMaxCodeLength + 9);
    const int t = DecodeSymbol<kLengthCodeSymbols, kSmallTableBits>(br, st.small_table, st.tree,
                                                                    st.small_lengths);
    if (t > 2) {
      lengths[i++] = static_cast<uint8_t>(t - 2);
      continue;
    }
    const int run = t == 0   ? 1
                    : t == 1 ? static_cast<int>(br.ReadBits(4)) + 3
                             : static_cast<int>(br.ReadBits(9)) + 20;
    if (run > kLiteralSymbols - i) RejectTable();
    std::memset(lengths + i, 0, run);
    i += run;
  }
  std::memset(lengths + i, 0, kLiteralSymbols - i);
  BuildDecodeTable(kLiteralSymbols, lengths, kLiteralTableBits, st.literal_table, st.tree);
}

// Writes the ring's bytes from count `from` up to count `to` (at most 8192
// apart) to the output.
[[gnu::noinline]] void PassOn(ByteIO& caller_io, const uint8_t* ring, uint32_t from, uint32_t to) {
  ByteIO io = caller_io;  // cursors in registers while the bytes are stored
  while (from != to) {
    const uint32_t at = from & kRingMask;
    const uint32_t n = std::min(to - from, kRingSize - at);
    io.WriteOutputBytes(ring + at, n);
    from += n;
  }
  caller_io = io;
}

// The three codes of a block, after its code count.
[[gnu::noinline]] void ReadCodeTables(BitReader& br, ExpandStorage& st) {
  ReadSmallTable(br, st, kLengthCodeSymbols, kLengthCodeCountBits, kLengthCodeZeroRunAfter);
  ReadLiteralLengths(br, st);
  ReadSmallTable(br, st, kPositionClasses, kPositionCountBits, -1);
}

}  // namespace
}  // namespace lh5

void ExpandLH5(CodecFrame& frame, int32_t expanded_size) {
  using namespace lh5;
  if (expanded_size <= 0) return;
  const auto storage = std::make_unique<ExpandStorage>();
  ExpandStorage& s = *storage;
  uint8_t* const ring = s.ring;
  std::memset(ring, ' ', kRingSize);

  BitReader br(frame);
  br.Refill();
  uint32_t codes_left = 0;  // codes still to come in the current block
  // Bytes decoded into the ring so far, and passed on to the output; a
  // match may carry the first past the expected size.
  uint32_t decoded = 0, passed_on = 0;
  const auto expected = static_cast<uint32_t>(expanded_size);
  // The decoding loop only fills the ring; the output is fed from the ring
  // in runs, before the bytes not yet passed on could be overwritten.
  const auto pass_on = [&] {
    ByteIO out = br.io;  // a copy goes out of line, as with the headers
    PassOn(out, ring, passed_on, decoded);
    br.io = out;
    passed_on = decoded;
  };
  while (decoded < expected) {
    if (codes_left == 0) [[unlikely]] {
      codes_left = br.ReadBits(kCodeCountBits);
      if (codes_left == 0) codes_left = 1 << kCodeCountBits;
      // A copy goes out of line, so that the address of br never escapes
      // and its fields stay in registers.
      BitReader header(br.io, br.window, br.count);
      ReadCodeTables(header, s);
      br.io = header.io;
      br.window = header.window;
      br.count = header.count;
    }
    if (decoded - passed_on > kRingSize / 2) pass_on();
    // A run of codes that needs no test but its count: each writes at most
    // 256 bytes, so the run neither reaches bytes not yet passed on nor
    // starts a code at or past the expected size.
    uint32_t run = std::min({codes_left, (kRingSize - (decoded - passed_on)) / kMaxMatch,
                             std::max(1u, (expected - decoded) / kMaxMatch)});
    codes_left -= run;
    do {
      br.EnsureByAdding<kMaxCodeLength, 6>();
      const int c = DecodeLiteral(br, s);
      if (c < 256) {
        ring[decoded++ & kRingMask] = static_cast<uint8_t>(c);
        continue;
      }
      const uint32_t w = decoded & kRingMask;
      const uint32_t len = static_cast<uint32_t>(c - kMatchSymbolOffset);
      uint32_t src = (w - DecodeOffset(br, s) - 1) & kRingMask;
      decoded += len;
      if (src + len <= kRingSize && w + len <= kRingSize) [[likely]] {
        CopyMatch(ring + w, ring + src, len);
      } else {
        // The match wraps around the ring's end: byte by byte.
        for (uint32_t k = 0, to = w; k < len; ++k) {
          ring[to] = ring[src];
          src = (src + 1) & kRingMask;
          to = (to + 1) & kRingMask;
        }
      }
    } while (--run != 0);
  }
  pass_on();
  br.io.Commit();
}
