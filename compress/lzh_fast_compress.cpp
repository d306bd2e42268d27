// LZH compression at the fast level: the hash-chain match finder with lazy
// evaluation in front of the adaptive code. The stream is a valid LZH stream,
// not the exact one of the exact compressor. Like the exact one it may refer
// to the spaces that the ring starts with, at most 4036 bytes back.
#include <memory>

#include "compress/codec_frame.h"
#include "compress/codecs.h"
#include "compress/lz_hash_chain.h"
#include "compress/lzh_model.h"
#include "compress/lzh_symbol_writer.h"

namespace {

using namespace lzh;

using Matcher = lz::HashChainMatcher<kRingStart, kThreshold + 1, kMaxMatch>;

// Chosen on the corpus: smaller than the exact stream on every file (2% on
// the whole), at about four times its speed; the adaptive code takes most
// of the time, so shorter chains gain little.
constexpr lz::ChainLimits kLimits{/*max_chain=*/16, /*good_length=*/16, /*nice_length=*/60,
                                  /*max_lazy=*/32};

// Everything one compression owns.
struct FastCompressStorage {
  LzhModel model;
  Matcher::Tables tables;
};

}  // namespace

void CompressLZHFast(CodecFrame& frame) {
  const auto st = std::make_unique<FastCompressStorage>();
  ByteIO io(frame);
  LzhModel& model = st->model;
  model.InitModel();
  Matcher matcher(st->tables);
  matcher.Start(io, kRingFill, kRingStart);
  if (matcher.Lookahead(io, 0) == 0) {
    io.Commit();
    return;
  }
  SymbolWriter out(model);
  matcher.Parse(
      io, kLimits, [&](uint8_t b) __attribute__((always_inline)) { out.EncodeSymbol(b, io); },
      [&](int length, int distance) __attribute__((always_inline)) {
        out.EncodeSymbol(MatchSymbol(length), io);
        out.WriteMatchPosition(distance - 1, io);
      });
  out.FlushCode(io);
  io.Commit();
}
