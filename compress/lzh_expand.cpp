// LZH expansion, method 2: decodes symbols with the adaptive code, copies
// literals and matches into a 4096-byte ring and out through the frame.
//
// The bit input is a 64-bit accumulator in a register: the next bits of the
// stream are at its top, bit_count of them valid. It takes four bytes through
// ReadInputByte whenever fewer than 32 bits are left before a symbol, which
// covers the symbol's code in nearly every case; the tree walk and the
// position take four more only if they would run dry. Taking bytes up to four
// ahead of the bits used changes nothing in the bits decoded: the frame hands
// out the same bytes in the same order whenever they are asked for (and never
// reads past the file's input size), and after the input's end ReadInputByte
// gives 0, so missing input reads as zero bits for ever. Only the moment of a
// chunk's progress report moves, by a few symbols.
#include <memory>

#include "compress/codec_frame.h"
#include "compress/codecs.h"
#include "compress/lzh_model.h"

namespace {

using namespace lzh;

// Everything one expansion owns: 8,488 bytes.
struct ExpandStorage {
  LzhModel model;
  uint8_t ring[kRingSize];
};

}  // namespace

void ExpandLZH(CodecFrame& frame, int32_t expanded_size) {
  if (expanded_size <= 0) return;
  // Value-initialised: ring positions 4036 to 4095, which a well-formed stream
  // writes before it reads them, start as zero bytes.
  const auto storage = std::make_unique<ExpandStorage>();
  ByteIO io(frame);
  LzhModel& model = storage->model;
  uint8_t* const ring = storage->ring;
  const uint16_t* const child = model.child;
  model.InitModel();
  for (int i = 0; i < kRingStart; ++i) ring[i] = kRingFill;

  uint64_t bits = 0;  // the next bit_count bits of the stream, first bit at the top
  int bit_count = 0;
  // Four bytes below the valid bits; bit_count must be 32 or less. After the
  // input's end ReadInputByte gives 0: zero bits.
  const auto refill = [&]() __attribute__((always_inline)) {
    uint32_t word = io.ReadInputByte();
    word = (word << 8) | io.ReadInputByte();
    word = (word << 8) | io.ReadInputByte();
    word = (word << 8) | io.ReadInputByte();
    bits |= static_cast<uint64_t>(word) << (32 - bit_count);
    bit_count += 32;
  };

  // The nodes of the last walk, root first. No code is longer than 21 bits
  // (see the compressor), so the path always fits.
  constexpr int kPathCapacity = 32;
  uint16_t path[kPathCapacity];

  // DecodeSymbol: walk from the root, bit 0 to the first child, 1 to the
  // second, noting the nodes passed; then the update, along that path.
  const auto decode_symbol = [&]() __attribute__((always_inline)) {
    if (bit_count < 32) refill();
    unsigned node = child[kRootNode];
    int depth = 0;
    for (;;) {
      if (bit_count == 0) [[unlikely]]
        refill();
      const unsigned next = node + static_cast<unsigned>(bits >> 63);
      bits <<= 1;
      --bit_count;
      if (depth < kPathCapacity) [[likely]]
        path[depth] = static_cast<uint16_t>(next);
      ++depth;
      node = child[next];
      if (node >= kNodeCount) break;
    }
    const int symbol = static_cast<int>(node) - kNodeCount;
    if (depth <= kPathCapacity) [[likely]]
      model.UpdateModelAlong(symbol, path, depth);
    else
      model.UpdateModel(symbol);  // deeper than any code can be; climbs by itself
    return symbol;
  };
  // ReadMatchPosition: the upper six bits by their prefix code (found from the
  // next eight bits), then the lower six bits as they are.
  const auto read_match_position = [&]() __attribute__((always_inline)) {
    if (bit_count < 14) refill();
    const unsigned top8 = static_cast<unsigned>(bits >> 56);
    const unsigned len = kPositionCode.upper_length[top8];
    const unsigned position =
        (kPositionCode.upper[top8] << 6) | static_cast<unsigned>((bits << len) >> 58);
    bits <<= len + 6;
    bit_count -= static_cast<int>(len + 6);
    return position;
  };

  unsigned r = kRingStart;
  int64_t written = 0;  // may pass expanded_size by the rest of a last match
  while (written < expanded_size) {
    const int symbol = decode_symbol();
    if (symbol < 256) {
      const auto b = static_cast<uint8_t>(symbol);
      io.WriteOutputByte(b);
      ring[r] = b;
      r = (r + 1) & kRingMask;
      ++written;
      continue;
    }
    // Byte by byte: the source may overlap the bytes being written.
    unsigned from = (r - read_match_position() - 1) & kRingMask;
    const int n = MatchLengthOf(symbol);
    for (int k = 0; k < n; ++k) {
      const uint8_t b = ring[from];
      from = (from + 1) & kRingMask;
      io.WriteOutputByte(b);
      ring[r] = b;
      r = (r + 1) & kRingMask;
    }
    written += n;
  }
  io.Commit();
}
