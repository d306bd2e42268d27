// LH5 compression, and that of its members with larger windows (lh6, lh7):
// the match finder chooses, with a one-step look-ahead, between a literal and
// the match found at the previous position, and the block coder writes the
// codes in blocks of their own Huffman codes.
#include <memory>

#include "compress/codecs.h"
#include "compress/lh5_block_coder.h"
#include "compress/lh5_dictionary.h"

namespace lh5 {
namespace {

// The working storage of one run.
template <int kWindowBits>
struct CompressStorage {
  DictionaryTables<kWindowBits> tables;
  BlockCoder coder;
  // The tables start zeroed, as the dictionary expects (node 0 has parent 0).
  explicit CompressStorage(const Variant& v) : tables{}, coder(v) {}
};

template <Variant kVariant>
void CompressWithWindow(CodecFrame& frame) {
  constexpr int kWindowBits = kVariant.window_bits;
  constexpr uint32_t kWindowMask = (1u << kWindowBits) - 1;
  ByteIO io(frame);
  const auto st = std::make_unique<CompressStorage<kWindowBits>>(kVariant);
  Dictionary<kWindowBits> dict(st->tables);
  BlockCoder& coder = st->coder;
  dict.Start(io);
  if (dict.BytesAhead() == 0) {
    io.Commit();
    return;
  }
  dict.InsertPosition();
  while (dict.BytesAhead() > 0) {
    const int last_len = dict.FoundLen();
    const int last_pos = dict.FoundPos();
    dict.AdvanceWindow(io);
    dict.CapFoundLen();
    if (last_len < dict.FoundLen() || last_len < kMinMatch) {
      // A literal: nothing to match, or the next position matches longer.
      coder.BufferCode(dict.ByteAt(dict.CurrentPos() - 1), 0, io);
      continue;
    }
    const uint32_t position = static_cast<uint32_t>(dict.CurrentPos() - last_pos - 2) & kWindowMask;
    coder.BufferCode(last_len + kMatchSymbolOffset, position, io);
    for (int k = last_len - 1; k > 0; --k) dict.AdvanceWindow(io);
    dict.CapFoundLen();
  }
  coder.FlushBlock(io);
  coder.Finish(io);
  io.Commit();
}

}  // namespace
}  // namespace lh5

void CompressLH5(CodecFrame& frame) {
  lh5::CompressWithWindow<lh5::kLh5>(frame);
}
void CompressLH6(CodecFrame& frame) {
  lh5::CompressWithWindow<lh5::kLh6>(frame);
}
void CompressLH7(CodecFrame& frame) {
  lh5::CompressWithWindow<lh5::kLh7>(frame);
}
