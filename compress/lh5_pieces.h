// A fast stream of the LH5 family made in pieces, so that the pieces of one
// large file can be compressed at once: the input is cut every kPieceSize
// bytes; each piece's match finder starts from the window of input before it
// (its matches reach back across the cut as they would in one run); each
// piece's blocks end at its end; and the pieces' bits are joined into one
// stream, which an expander reads as any other. The cuts and what each piece
// sees depend on the input alone, so the stream is the same however many
// pieces are made at once, and one made piece by piece on one thread is the
// same too.
#pragma once

#include <cstdint>
#include <vector>

#include "compress/codec_frame.h"
#include "compress/lh5_block_coder.h"
#include "compress/lh5_format.h"

class TCompress;
class TStream;

namespace lh5 {

// 256 KiB: a cut costs a block ended early and a window of history entered
// again (8 KB for lh5: insertions, not searches), 0.03% on the size of the
// corpus's streams; pieces this small keep every core busy to the end of a
// file (corpus.tar's 35 MB are 134 pieces, nine rounds of 15 cores, where
// 1 MiB pieces leave most of them idle in the last of three) and each one's
// input and stream are small beside the memory budget.
inline constexpr int64_t kPieceSize = int64_t{1} << 18;

// The pieces of an input of size bytes: 1 up to kPieceSize (the stream of
// one run), at least 1.
int32_t PieceCount(int64_t size);

// The variant's fast compressor on the frame's input after history_size
// bytes of history (at most the window), ended at its last block: the bits
// after its last whole byte are returned, not written.
BitTail CompressFastPiece(CodecFrame& frame, const Variant& variant, const uint8_t* history,
                          int history_size);

struct Piece {
  std::vector<uint8_t> bytes;  // the whole bytes of its blocks
  BitTail tail;                // and the bits after them
  int64_t size = 0;            // input bytes read
  uint32_t sum = 0;            // their byte sum
  uint16_t crc = 0;            // their CRC-16 (lha_crc.h)
};

// Compresses piece `index` of the input of size bytes that starts at
// source's offset start: reads the piece's history, then the piece. A
// source that ends early gives a piece whose size is short.
Piece CompressPiece(const TCompress& comp, const Variant& variant, TStream& source, int64_t start,
                    int64_t size, int32_t index);

class PieceJoiner;
// Every piece of that input compressed one after the other and joined: the
// stream that pieces made at once join into.
void CompressPieces(const TCompress& comp, const Variant& variant, TStream& source, int64_t start,
                    int64_t size, PieceJoiner& joined);

// The pieces' streams joined in their order into out, and their inputs'
// sums and CRCs combined. A stream that would pass limit bytes raises
// EUnableToCompress.
class PieceJoiner {
 public:
  PieceJoiner(TStream& out, int64_t limit) : bits_(out, limit) {}
  void Append(const Piece& piece);
  // Ends the stream; returns its size.
  int64_t Finish() { return bits_.Finish(); }
  uint32_t Sum() const { return sum_; }
  uint16_t Crc() const { return crc_; }

 private:
  BitJoiner bits_;
  uint32_t sum_ = 0;
  uint16_t crc_ = 0;
};

}  // namespace lh5
