// LH5 compression at the fast level, and that of its members with larger
// windows (lh6, lh7): the hash-chain match finder with lazy evaluation in
// front of the block coder, which is the exact compressor's. The stream is a
// valid stream of its method, not the exact one of the exact compressor.
#include <memory>

#include "compress/codecs.h"
#include "compress/lh5_block_coder.h"
#include "compress/lh5_pieces.h"
#include "compress/lz_hash_chain.h"

namespace lh5 {
namespace {

template <int kWindowBits>
using Matcher = lz::HashChainMatcher<1 << kWindowBits, kMinMatch, kMaxMatch>;

// Chosen on the corpus: within 2% of the exact stream's size on every file
// (1% on the whole), at three times its speed; a chain of 32 comes within
// 0.5% at 2.5 times.
constexpr lz::ChainLimits kLimits{/*max_chain=*/16, /*good_length=*/16, /*nice_length=*/128,
                                  /*max_lazy=*/32};

// The working storage of one run.
template <int kWindowBits>
struct FastCompressStorage {
  typename Matcher<kWindowBits>::Tables tables;
  BlockCoder coder;
  explicit FastCompressStorage(const Variant& v) : tables{}, coder(v) {}
};

// The stream of the input after `history_size` bytes of history (none for a
// whole stream): ended as a whole stream when tail is null, else at its last
// block, with the bits after its last whole byte in *tail.
template <Variant kVariant>
void CompressFastWithWindow(CodecFrame& frame, const uint8_t* history, int history_size,
                            BitTail* tail) {
  constexpr int kWindowBits = kVariant.window_bits;
  ByteIO io(frame);
  const auto st = std::make_unique<FastCompressStorage<kWindowBits>>(kVariant);
  Matcher<kWindowBits> matcher(st->tables);
  BlockCoder& coder = st->coder;
  // No preset history of the format's: the stream refers only to bytes of
  // its own.
  matcher.Start(io, history, history_size);
  if (matcher.Lookahead(io, 0) == 0) {
    if (tail) *tail = {};
    io.Commit();
    return;
  }
  matcher.Parse(
      io, kLimits, [&](uint8_t b) __attribute__((always_inline)) { coder.BufferCode(b, 0, io); },
      [&](int length, int distance) __attribute__((always_inline)) {
        coder.BufferCode(length + kMatchSymbolOffset, static_cast<uint32_t>(distance - 1), io);
      });
  coder.FlushBlock(io);
  if (tail) {
    *tail = coder.Tail();
  } else {
    coder.Finish(io);
  }
  io.Commit();
}

}  // namespace
}  // namespace lh5

void CompressLH5Fast(CodecFrame& frame) {
  lh5::CompressFastWithWindow<lh5::kLh5>(frame, nullptr, 0, nullptr);
}
void CompressLH6Fast(CodecFrame& frame) {
  lh5::CompressFastWithWindow<lh5::kLh6>(frame, nullptr, 0, nullptr);
}
void CompressLH7Fast(CodecFrame& frame) {
  lh5::CompressFastWithWindow<lh5::kLh7>(frame, nullptr, 0, nullptr);
}

lh5::BitTail lh5::CompressFastPiece(CodecFrame& frame, const Variant& variant,
                                    const uint8_t* history, int history_size) {
  BitTail tail;
  if (variant.window_bits == kLh5.window_bits)
    CompressFastWithWindow<kLh5>(frame, history, history_size, &tail);
  else if (variant.window_bits == kLh6.window_bits)
    CompressFastWithWindow<kLh6>(frame, history, history_size, &tail);
  else
    CompressFastWithWindow<kLh7>(frame, history, history_size, &tail);
  return tail;
}
