// LH5 expansion, and that of its larger-window variants (lh6, lh7): blocks
// of static canonical Huffman codes over a window of history (8192 bytes for
// lh5, 32 KB and 64 KB for lh6 and lh7) that starts as spaces. Each block
// header carries the three codes' lengths; the literal/length code is decoded with a 12-bit
// table, the position and length codes with 8-bit tables, longer codes
// continue in a small tree.
//
// The hot loop keeps the bit window and the input cursors in registers and
// tops the window up to 56 bits before every code, eight bytes at a time,
// which covers a whole match (16 bits of length code, 16 of position code,
// 12 extra bits for lh5, at most 15 for lh7). Block headers are read out of
// line on a copy of the bit state, so that the address of the hot one never
// escapes.
//
// It decodes into a linear buffer behind a window of history rather than
// into a ring, so that a match is one forward copy that may write a few bytes
// past its end (nothing there is decoded yet) and needs no wrap test; when the
// buffer is full its new bytes go to the output and its last window's bytes
// move to the front. Each block's literal/length code is decoded with a 12-bit
// table of 32-bit entries, built straight from the code lengths, that carry
// two literals at once when both codes fit in the 12 bits, and a match with
// its position's class when the position code fits behind the length code.
#include <algorithm>
#include <cstring>
#include <memory>

#include "compress/codecs.h"
#include "compress/engine_errors.h"
#include "compress/lh5_bit_reader.h"
#include "compress/lh5_decode_table.h"
#include "compress/lz_match_copy.h"

namespace lh5 {
namespace {

// The decode buffer: the history, as long as the farthest distance that the
// variant's position classes reach, then room for kDecodeRoom more (no code
// ends past it), then room for a copy's words past a match's end.
inline constexpr uint32_t kDecodeRoom = 65536;
template <Variant V>
inline constexpr uint32_t kHistorySize = uint32_t{1} << (V.position_classes - 1);
template <Variant V>
inline constexpr uint32_t kDecodeBufferSize =
    kHistorySize<V> + kDecodeRoom + lz::kMatchCopyOvershoot;
// The most bits one code takes: a literal/length code, a position code and
// the position's extra bits.
template <Variant V>
inline constexpr int kMaxCodeBits = 2 * kMaxCodeLength + V.position_classes - 2;
static_assert(kHistorySize<kLh5> == kRingSize && kMaxCodeBits<kLh5> == 44);
static_assert(kHistorySize<kLh4> == kRingSize, "lh4's positions reach as far as lh5's");

// Entries of the widened position table, by the next 8 bits: the distance
// (position + 1) of a class j is its base (2^(j-1) + 1, or j + 1 for classes
// 0 and 1) in bits 16..31 plus the j - 1 extra bits (their count in bits
// 8..11) that follow the class's code; bits 0..4 hold the code's and the
// extra bits together, so that the entry is the count of the shift that
// drops them. A code longer than 8 bits has kPositionTree set and goes the
// slow way.
inline constexpr int kExtraShift = 8;
inline constexpr uint32_t kPositionTree = 1u << 12;
inline constexpr int kBaseShift = 16;
static_assert(kHistorySize<kLh7> <= 0x10000 && kLh7.position_classes - 2 < 16 &&
                  kSmallTableBits + kLh7.position_classes - 2 <= 31,
              "the base, the count of extra bits and the bits of both fit their fields");

// The working storage of one run.
template <Variant V>
struct ExpandStorage {
  uint8_t buffer[kDecodeBufferSize<V>];
  uint8_t literal_lengths[kLiteralSymbols];
  // Lengths of the length code while the literal/length lengths are read,
  // then of the position code.
  uint8_t small_lengths[kLengthCodeSymbols];
  uint32_t wide_table[1 << kLiteralTableBits];  // see lh5_decode_table.h
  // The length code's table, then the position code's.
  uint16_t small_table[1 << kSmallTableBits];
  uint32_t wide_position_table[1 << kSmallTableBits];
  DecodeTree tree;
};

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

// The position (0 to the history's size - 1) of a match: its class j, then
// j - 1 extra bits; the window holds at least 16 + position_classes - 2 bits.
template <Variant V>
[[gnu::always_inline]] inline uint32_t DecodeOffset(BitReader& br, const ExpandStorage<V>& st) {
  const int j = DecodeSymbol<V.position_classes, kSmallTableBits>(br, st.small_table, st.tree,
                                                                  st.small_lengths);
  if (j <= 1) return static_cast<uint32_t>(j);
  const uint32_t extra = br.Peek(j - 1);
  br.FillBits(j - 1);
  return (uint32_t{1} << (j - 1)) + extra;
}

// Widens the block's position table: each entry gives the position's base,
// and where its extra bits are, so that a position needs no branch on its
// class.
void BuildWidePositionTable(const uint16_t* table, uint32_t* wide) {
  for (int i = 0; i < 1 << kSmallTableBits; ++i) {
    const uint16_t e = table[i];
    if (e & kTreeRootFlag) {
      wide[i] = kPositionTree;
      continue;
    }
    const int j = e & kEntryValueMask;
    const int extra = j <= 1 ? 0 : j - 1;
    wide[i] = kDistanceOfClass.of[j].base << kBaseShift |
              static_cast<uint32_t>(extra) << kExtraShift |
              static_cast<uint32_t>((e >> kEntryLengthShift) + extra);
  }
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
// the one symbol of the code: then the lengths are cleared, that symbol is
// left in single, and 0 is returned.
int ReadTableCount(BitReader& br, int n, int count_bits, uint8_t* lengths, int& single) {
  const int c = static_cast<int>(br.ReadBits(count_bits));
  if (c == 0) {
    single = static_cast<int>(br.ReadBits(count_bits));
    if (single >= n) RejectTable();
    std::memset(lengths, 0, n);
  } else if (c > n) {
    RejectTable();
  }
  return c;
}

// A small table: a count of count_bits, then the lengths (with a 2-bit
// zero run after the third when zero_run_after is 3), or count 0 and the one
// symbol of the code.
template <Variant V>
void ReadSmallTable(BitReader& br, ExpandStorage<V>& st, int n, int count_bits,
                    int zero_run_after) {
  uint8_t* lengths = st.small_lengths;
  int single;
  const int c = ReadTableCount(br, n, count_bits, lengths, single);
  if (c == 0) {
    FillSingleSymbolTable(single, kSmallTableBits, st.small_table);
    return;
  }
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
// 3 to 18 one length of 1 to 16. Returns the one symbol of a one-symbol
// code, else -1 with the code checked complete and the counts of lengths 1
// to 16 in counts, counted as they are read.
template <Variant V>
int ReadLiteralLengths(BitReader& br, ExpandStorage<V>& st, CodeLengthCounts& counts) {
  uint8_t* lengths = st.literal_lengths;
  int single;
  const int c = ReadTableCount(br, kLiteralSymbols, kLiteralCountBits, lengths, single);
  if (c == 0) return single;
  counts = {};
  int i = 0;
  while (i < c) {
    br.Ensure(kMaxCodeLength + 9);
    const int t = DecodeSymbol<kLengthCodeSymbols, kSmallTableBits>(br, st.small_table, st.tree,
                                                                    st.small_lengths);
    if (t > 2) {
      lengths[i++] = static_cast<uint8_t>(t - 2);
      ++counts.count[t - 2];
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
  CheckCompleteCode(counts);
  return -1;
}

// The three codes of a block, after its code count. The literal/length
// table is built last, since its matches take in the position code.
template <Variant V>
[[gnu::noinline]] void ReadCodeTables(BitReader& br, ExpandStorage<V>& st) {
  ReadSmallTable(br, st, kLengthCodeSymbols, kLengthCodeCountBits, kLengthCodeZeroRunAfter);
  CodeLengthCounts counts;
  const int single = ReadLiteralLengths(br, st, counts);
  ReadSmallTable(br, st, V.position_classes, V.position_count_bits, -1);
  if (single >= 0)
    FillSingleSymbolWideTable(single, st.wide_table);
  else
    BuildWideLiteralTable(st.literal_lengths, counts, st.small_table, st.wide_table, st.tree);
}

// The decoding state the hot loop keeps in registers.
struct HotState {
  uint8_t* out;  // the next byte decoded goes here
  uint64_t window;
  int count;
  const uint8_t* in;  // the input cursor
};

// Decodes run codes (at least 1), each writing at most 256 bytes. With
// kChecked the window is refilled through the bit reader, which looks at
// the chunk's end; without it the caller has made sure that the chunk holds
// every byte the run's refills may load (a code takes at most
// kMaxCodeBits<V> bits).
template <Variant V, bool kChecked>
[[gnu::always_inline]] inline void DecodeRun(HotState& h, BitReader& br, const ExpandStorage<V>& st,
                                             uint32_t run) {
  // The tables are reached through st, so that one register serves them all.
  uint8_t* out = h.out;
  uint64_t window = h.window;
  int count = h.count;
  const uint8_t* in = h.in;
  const auto drop = [&](uint32_t n) __attribute__((always_inline)) {
    window <<= n;
    count -= static_cast<int>(n);
  };
  // Drops the bits that an entry of either wide table counts in its bits
  // 0..4: the entry itself is the shift's count, so the shift need not
  // wait for the count to be taken out of it.
  const auto drop_by = [&](uint32_t entry) __attribute__((always_inline)) {
    window <<= entry & 63;
    count -= static_cast<int>(entry & kWideBitsMask);
  };
  const auto refill = [&]() __attribute__((always_inline)) {
    if constexpr (kChecked) {
      br.window = window;
      br.count = count;
      br.Refill56();
      window = br.window;
      count = br.count;
    } else {
      in += lz::RefillWindow(window, count, in);
    }
  };
  // Each code's entry is looked up before the refill that follows the code
  // before it: a refill only adds bits below those there are, and at least
  // 12 are left (an lh5 code takes at most 44 of the 56 or more), so the
  // lookup need not wait for the refill's load. A match of the larger
  // windows may leave fewer counted bits; but the eight-byte refill fills
  // all 64 with the stream's own, so that at least 17 are there after any
  // code. Only where the refill may go a byte at a time (kChecked) does a
  // match of the larger windows refill first.
  constexpr bool kLookupFirst = !kChecked || 56 - kMaxCodeBits<V> >= kLiteralTableBits;
  refill();
  uint32_t e = st.wide_table[window >> (64 - kLiteralTableBits)];
  do {
    if (!(e & (kWideMatch | kWideTree))) [[likely]] {
      // One or two literals; only one when the run has one code left.
      lz::StoreWord(out, static_cast<uint16_t>(e >> kWideValueShift));
      if (run >= 2) [[likely]] {
        const uint32_t n = (e >> kWideCountShift) & 3;
        out += n;
        run -= n;
        drop_by(e);
      } else {
        ++out;
        --run;
        drop((e >> kWideFirstBitsShift) & 15);
      }
      e = st.wide_table[window >> (64 - kLiteralTableBits)];
      refill();
      continue;
    }
    if (e & kWideTree) [[unlikely]] {
      const uint16_t leaf =
          WalkTree(window, static_cast<uint16_t>(kTreeRootFlag | (e & kEntryValueMask)),
                   kLiteralSymbols, kLiteralTableBits, st.tree, st.literal_lengths);
      e = WideEntry(leaf & kEntryValueMask, leaf >> kEntryLengthShift);
      if (!(e & kWideMatch)) {
        *out++ = static_cast<uint8_t>(e >> kWideValueShift);
        --run;
        drop_by(e);
        e = st.wide_table[window >> (64 - kLiteralTableBits)];
        refill();
        continue;
      }
    }
    const uint32_t len = (e >> kWideValueShift) & 0x1FF;
    uint32_t distance;
    if (e & kWidePosition) [[likely]] {
      // The position's class came with the match: its extra bits are the
      // last of the entry's.
      const uint32_t bits = static_cast<uint32_t>((window >> (63 - (e & kWideBitsMask))) >> 1);
      const ClassDistance& d = kDistanceOfClass.of[(e >> kWideClassShift) & kWideClassMask];
      distance = (bits & d.mask) + d.base;
      drop_by(e);
    } else {
      drop_by(e);
      const uint32_t p = st.wide_position_table[window >> (64 - kSmallTableBits)];
      if (!(p & kPositionTree)) [[likely]] {
        const uint32_t total = p & kWideBitsMask;
        const uint32_t extra = (p >> kExtraShift) & 15;
        distance = (p >> kBaseShift) +
                   (static_cast<uint32_t>((window >> (63 - total)) >> 1) & ((1u << extra) - 1));
        drop_by(p);
      } else {
        br.window = window;
        br.count = count;
        distance = DecodeOffset<V>(br, st) + 1;
        window = br.window;
        count = br.count;
      }
    }
    // The next code's entry is loaded before the copy's stores, which it
    // would otherwise have to wait for.
    if constexpr (kLookupFirst) {
      e = st.wide_table[window >> (64 - kLiteralTableBits)];
      refill();
    } else {
      refill();
      e = st.wide_table[window >> (64 - kLiteralTableBits)];
    }
    lz::CopyMatch(out, distance, len);
    out += len;
    --run;
  } while (run != 0);
  h.out = out;
  h.window = window;
  h.count = count;
  h.in = in;
}

template <Variant V>
void Expand(CodecFrame& frame, int32_t expanded_size) {
  if (expanded_size <= 0) return;
  constexpr uint32_t kHistory = kHistorySize<V>;
  const auto storage = std::make_unique<ExpandStorage<V>>();
  ExpandStorage<V>& s = *storage;
  uint8_t* const history = s.buffer;
  uint8_t* const start = s.buffer + kHistory;  // where decoding starts after a move
  uint8_t* const limit = start + kDecodeRoom;  // no code ends past it
  std::memset(history, ' ', kHistory);

  BitReader br(frame);
  br.Refill();
  uint32_t codes_left = 0;     // codes still to come in the current block
  uint8_t* out = start;        // the next byte decoded goes here
  uint8_t* passed_on = start;  // bytes from here to out are not yet output
  // Bytes decoded before the buffer's start; a match may carry the count
  // past the expected size.
  uint32_t before = 0;
  const auto expected = static_cast<uint32_t>(expanded_size);
  for (;;) {
    const uint32_t decoded = before + static_cast<uint32_t>(out - start);
    if (decoded >= expected) break;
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
      BuildWidePositionTable(s.small_table, s.wide_position_table);
    }
    if (out + kMaxMatch > limit) {
      // The buffer is full: its new bytes go out, its last window to the front.
      ByteIO io = br.io;
      io.WriteOutputBytes(passed_on, static_cast<size_t>(out - passed_on));
      br.io = io;
      std::memmove(history, out - kHistory, kHistory);
      before += static_cast<uint32_t>(out - start);
      out = passed_on = start;
    }
    // A run of codes that needs no test but its count: each writes at most
    // 256 bytes, so the run neither passes the buffer's limit nor starts a
    // code at or past the expected size. Where the chunk holds the bytes
    // that all of its refills may load, they need no test either.
    uint32_t run = std::min({codes_left, static_cast<uint32_t>(limit - out) / kMaxMatch,
                             std::max(1u, (expected - decoded) / kMaxMatch)});
    // After k codes of at most b bits the cursor is at most (bk + 63) / 8
    // bytes on, and the refill loads 8 from there.
    constexpr uint32_t b = kMaxCodeBits<V>;
    const size_t available = br.io.InputAvailable();
    const uint32_t input_bound =
        available * 8 >= 127 + b ? static_cast<uint32_t>((available * 8 - 127) / b) : 0;
    HotState h{out, br.window, br.count, br.io.InputCursor()};
    if (input_bound > 0 && br.count < 64) [[likely]] {
      run = std::min(run, input_bound);
      DecodeRun<V, false>(h, br, s, run);
      br.io.TakeInput(static_cast<size_t>(h.in - br.io.InputCursor()));
    } else {
      DecodeRun<V, true>(h, br, s, run);
    }
    codes_left -= run;
    out = h.out;
    br.window = h.window;
    br.count = h.count;
  }
  ByteIO io = br.io;
  io.WriteOutputBytes(passed_on, static_cast<size_t>(out - passed_on));
  io.Commit();
}

}  // namespace
}  // namespace lh5

// lh4's window is half of lh5's, but its position classes are lh5's: an
// lh4 stream is an lh5 stream whose matches stay within 4096 bytes.
void ExpandLH5(CodecFrame& frame, int32_t expanded_size) {
  lh5::Expand<lh5::kLh5>(frame, expanded_size);
}
void ExpandLH6(CodecFrame& frame, int32_t expanded_size) {
  lh5::Expand<lh5::kLh6>(frame, expanded_size);
}
void ExpandLH7(CodecFrame& frame, int32_t expanded_size) {
  lh5::Expand<lh5::kLh7>(frame, expanded_size);
}
