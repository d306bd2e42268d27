// LH5 compression at the fast level, and that of its members with larger
// windows (lh6, lh7): the hash-chain match finder with lazy evaluation in
// front of the block coder, which is the exact compressor's. The stream is a
// valid stream of its method, not the exact one of the exact compressor.
#include <memory>

#include "compress/codecs.h"
#include "compress/lh5_block_coder.h"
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

template <Variant kVariant>
void CompressFastWithWindow(CodecFrame& frame) {
  constexpr int kWindowBits = kVariant.window_bits;
  ByteIO io(frame);
  const auto st = std::make_unique<FastCompressStorage<kWindowBits>>(kVariant);
  Matcher<kWindowBits> matcher(st->tables);
  BlockCoder& coder = st->coder;
  // No preset history: the stream refers only to bytes of its own.
  matcher.Start(io, ' ', 0);
  if (matcher.Lookahead(io, 0) == 0) {
    io.Commit();
    return;
  }
  matcher.Parse(
      io, kLimits, [&](uint8_t b) __attribute__((always_inline)) { coder.BufferCode(b, 0, io); },
      [&](int length, int distance) __attribute__((always_inline)) {
        coder.BufferCode(length + kMatchSymbolOffset, static_cast<uint32_t>(distance - 1), io);
      });
  coder.FlushBlock(io);
  coder.Finish(io);
  io.Commit();
}

}  // namespace
}  // namespace lh5

void CompressLH5Fast(CodecFrame& frame) {
  lh5::CompressFastWithWindow<lh5::kLh5>(frame);
}
void CompressLH6Fast(CodecFrame& frame) {
  lh5::CompressFastWithWindow<lh5::kLh6>(frame);
}
void CompressLH7Fast(CodecFrame& frame) {
  lh5::CompressFastWithWindow<lh5::kLh7>(frame);
}
