// LZH expansion, method 2: decodes symbols with the adaptive code and copies
// literals and matches out through the frame.
//
// The bit input is a 64-bit accumulator in a register: the next bits of the
// stream are at its top, bit_count of them valid. Before each symbol it is
// topped up to 56 bits or more, eight bytes at once while the frame's chunk
// holds eight, else a byte at a time through ReadInputByte, whose slow path
// takes the next chunk; 56 bits cover the longest code (21 bits, see the
// compressor) and a position (14), so the walk needs no test of its own.
// Taking bytes up to seven ahead of the bits used changes nothing in the bits
// decoded: the frame hands out the same bytes in the same order whenever they
// are asked for (and never reads past the file's input size), and after the
// stored data it hands out its zero fill, as the bits of zero bytes, then
// raises the bad checksum error (the truncation error when the archive ended
// first). Only the moment of a chunk's progress report moves, by a few symbols.
//
// The walk starts with a lookup over the tree's first four levels, which an
// update's swap there makes stale (rarely: the nodes near the root are the
// heaviest); a longer table is made again too often to pay.
//
// It decodes into a linear buffer behind 4096 bytes of history rather than
// into the ring: a match is one forward copy, and the buffer's new bytes go
// to the output a buffer at a time, after which its last 4096 bytes move to
// the front.
#include <algorithm>
#include <cstring>
#include <memory>

#include "compress/codec_frame.h"
#include "compress/codecs.h"
#include "compress/lz_bit_refill.h"
#include "compress/lz_match_copy.h"
#include "compress/lzh_model.h"

namespace {

using namespace lzh;

inline constexpr uint32_t kDecodeRoom = 65536;

// The top of the code tree as a lookup: by the next kTopBits bits, the walk
// from the root over them (or to a leaf reached sooner), with the nodes it
// passes for the update. It holds while no swap moves a subtree at or above
// the lowest node it reads the children of; it is made again before the
// next symbol when one does.
inline constexpr int kTopBits = 4;
struct TopStep {
  uint16_t path[kTopBits];  // the nodes passed, as the walk notes them
  uint16_t node;            // where the walk stands after them: a node or a leaf
  uint16_t depth;           // how many bits it took
};
struct TopLookup {
  TopStep step[1 << kTopBits];
  unsigned lowest_read;  // the lowest node whose child it read (at least 1)
};

// Everything one expansion owns: 4,392 bytes of model, the 196-byte lookup
// and a 69,648-byte buffer.
struct ExpandStorage {
  LzhModel model;
  TopLookup top;
  // History, then kDecodeRoom bytes for new ones (no match ends past them),
  // then room for a copy's words past a match's end.
  uint8_t buffer[kRingSize + kDecodeRoom + lz::kMatchCopyOvershoot];
};
static_assert(sizeof(ExpandStorage::buffer) == 69648 && sizeof(TopLookup) == 196,
              "the sizes as stated above");

// Walks over the first kTopBits levels from the root for every pattern of
// kTopBits bits, filling each pattern's step.
[[gnu::noinline]] void MakeTopLookup(TopLookup& top, const uint16_t* child) {
  top.lowest_read = kNodeCount;
  for (unsigned bits_ahead = 0; bits_ahead < 1u << kTopBits; ++bits_ahead) {
    TopStep& t = top.step[bits_ahead];
    unsigned node = child[kRootNode];
    unsigned d = 0;
    while (d < kTopBits && node < kNodeCount) {
      const unsigned next = node + ((bits_ahead >> (kTopBits - 1 - d)) & 1);
      t.path[d++] = static_cast<uint16_t>(next);
      top.lowest_read = std::min(top.lowest_read, next);
      node = child[next];
    }
    t.node = static_cast<uint16_t>(node);
    t.depth = static_cast<uint16_t>(d);
  }
  // An update without a swap reports 0; every swap's upper node is 1 or more.
  top.lowest_read = std::max(top.lowest_read, 1u);
}

}  // namespace

void ExpandLZH(CodecFrame& frame, int32_t expanded_size) {
  if (expanded_size <= 0) return;
  // Value-initialised: the buffer starts as zero bytes.
  const auto storage = std::make_unique<ExpandStorage>();
  ByteIO io(frame);
  LzhModel& model = storage->model;
  const uint16_t* const child = model.child;
  model.InitModel();
  uint8_t* const history = storage->buffer;
  uint8_t* const start = history + kRingSize;  // where decoding starts after a move
  uint8_t* const limit = start + kDecodeRoom;
  // The ring as it starts, seen from its first position written (4036): the
  // 4036 positions before it are spaces; the 60 before those are ring
  // positions 4036 to 4095, which a well-formed stream writes before it reads
  // them, and stay zero bytes.
  std::memset(start - kRingStart, kRingFill, kRingStart);

  uint64_t bits = 0;  // the next bit_count bits of the stream, first bit at the top
  int bit_count = 0;  // 0 to 63
  // Tops the accumulator up to 56 bits or more: eight bytes at once while
  // the chunk holds them, else a byte at a time.
  const auto refill = [&]() __attribute__((always_inline)) {
    if (io.InputAvailable() >= 8) [[likely]] {
      io.TakeInput(lz::RefillWindow(bits, bit_count, io.InputCursor()));
    } else {
      while (bit_count < 56) {
        bits |= static_cast<uint64_t>(io.ReadInputByte()) << (56 - bit_count);
        bit_count += 8;
      }
    }
  };

  // The nodes of the last walk, root first. No code is longer than 21 bits,
  // so the path always fits.
  constexpr int kPathCapacity = 32;
  uint16_t path[kPathCapacity];

  // DecodeSymbol: walk from the root, bit 0 to the first child, 1 to the
  // second, noting the nodes passed; then the update, along that path. The
  // walk reads `from`, the bits as they were before this symbol's refill, of
  // which `valid` are the stream's: a refill only adds bits below those, so
  // the walk need not wait for the refill's load. A walk deeper than that
  // (the first symbol, say) is taken again on the refilled bits.
  TopLookup& top = storage->top;
  MakeTopLookup(top, child);

  const auto walk_tree = [&](uint64_t from, int& depth) __attribute__((always_inline)) {
    const TopStep& t = top.step[from >> (64 - kTopBits)];
    std::memcpy(path, t.path, sizeof t.path);
    unsigned node = t.node;
    depth = t.depth;
    from <<= depth;
    if (node >= kNodeCount) return node;
    for (;;) {
      const unsigned next = node + static_cast<unsigned>(from >> 63);
      from <<= 1;
      if (depth < kPathCapacity) [[likely]]
        path[depth] = static_cast<uint16_t>(next);
      ++depth;
      node = child[next];
      if (node >= kNodeCount) return node;
    }
  };
  const auto decode_symbol = [&](uint64_t from, int valid) __attribute__((always_inline)) {
    int depth;
    unsigned node = walk_tree(from, depth);
    if (depth <= valid) [[likely]] {
      bits <<= depth;
    } else {
      node = walk_tree(bits, depth);
      bits = depth < 64 ? bits << depth : 0;  // as a bit at a time would leave it
    }
    bit_count -= depth;
    const int symbol = static_cast<int>(node) - kNodeCount;
    unsigned moved = kNodeCount;
    if (depth <= kPathCapacity) [[likely]]
      moved = model.UpdateModelAlong(symbol, path, depth);
    else
      model.UpdateModel(symbol);  // deeper than any code can be; climbs by itself
    if (moved >= top.lowest_read) [[unlikely]]
      MakeTopLookup(top, child);
    return symbol;
  };
  // ReadMatchPosition: the upper six bits by their prefix code (found from the
  // next eight bits), then the lower six bits as they are.
  const auto read_match_position = [&]() __attribute__((always_inline)) {
    const unsigned top8 = static_cast<unsigned>(bits >> 56);
    const unsigned len = kPositionCode.upper_length[top8];
    const unsigned position =
        (kPositionCode.upper[top8] << 6) | static_cast<unsigned>((bits << len) >> 58);
    bits <<= len + 6;
    bit_count -= static_cast<int>(len + 6);
    return position;
  };

  uint8_t* out = start;        // the next byte decoded goes here
  uint8_t* passed_on = start;  // bytes from here to out are not yet output
  // Bytes decoded before the buffer's start; a last match may carry the
  // count past expanded_size.
  int64_t before = 0;
  for (;;) {
    // Symbols start below stop: before the expected size, and far enough
    // before the limit for a whole match.
    const int64_t left = expanded_size - before;
    uint8_t* const stop = left < limit - kMaxMatch - start ? start + left : limit - kMaxMatch;
    while (out < stop) {
      const uint64_t unrefilled = bits;
      const int valid = bit_count;
      refill();
      const int symbol = decode_symbol(unrefilled, valid);
      if (symbol < 256) {
        *out++ = static_cast<uint8_t>(symbol);
        continue;
      }
      const unsigned distance = read_match_position() + 1;
      const auto n = static_cast<uint32_t>(MatchLengthOf(symbol));
      lz::CopyMatch(out, distance, n);
      out += n;
    }
    if (out - start >= left) break;
    // The buffer is full: its new bytes go out, its last 4096 to the front.
    io.WriteOutputBytes(passed_on, static_cast<size_t>(out - passed_on));
    std::memmove(history, out - kRingSize, kRingSize);
    before += out - start;
    out = passed_on = start;
  }
  io.WriteOutputBytes(passed_on, static_cast<size_t>(out - passed_on));
  io.Commit();
}
