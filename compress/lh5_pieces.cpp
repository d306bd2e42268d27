#include "compress/lh5_pieces.h"

#include <algorithm>

#include "compress/codecs.h"
#include "compress/crc16.h"
#include "compress/lha_crc_source.h"
#include "compress/stream.h"
#include "compress/tcompress.h"

namespace lh5 {
namespace {

// A linear map of 16-bit values, by the image of each bit.
struct BitMap {
  uint16_t image[16];
  uint16_t Apply(uint16_t v) const {
    uint16_t r = 0;
    for (int i = 0; i < 16; ++i)
      if ((v >> i) & 1) r ^= image[i];
    return r;
  }
};

// The CRC-16 of bytes that n more bytes follow is crc(all) = Z^n(crc(first))
// ^ crc(the n bytes), where Z is the CRC's step over a zero byte, a linear
// map: this is Z^n(crc), by squaring.
uint16_t CrcOverZeros(uint16_t crc, int64_t n) {
  BitMap step;
  for (int i = 0; i < 16; ++i) {
    const auto bit = static_cast<uint16_t>(1u << i);
    step.image[i] = static_cast<uint16_t>((bit >> 8) ^ crc16::kTable[bit & 0xFF]);
  }
  for (; n > 0; n >>= 1) {
    if (n & 1) crc = step.Apply(crc);
    BitMap squared;
    for (int i = 0; i < 16; ++i) squared.image[i] = step.Apply(step.image[i]);
    step = squared;
  }
  return crc;
}

// A piece's stream is at most its input and an eighth: a literal takes at
// most 9 bits, a match at most 25 for its 3 bytes or more; with room for the
// blocks' code tables.
int32_t PieceBudget(int64_t length) {
  return static_cast<int32_t>(length + length / 8 + 64 * 1024);
}

}  // namespace

int32_t PieceCount(int64_t size) {
  return static_cast<int32_t>(std::max<int64_t>(1, (size + kPieceSize - 1) / kPieceSize));
}

Piece CompressPiece(const TCompress& comp, const Variant& variant, TStream& source, int64_t start,
                    int64_t size, int32_t index) {
  const int64_t offset = index * kPieceSize;
  const int64_t length = std::clamp<int64_t>(size - offset, 0, kPieceSize);
  const auto history_size =
      static_cast<int>(std::min<int64_t>(offset, int64_t{1} << variant.window_bits));
  std::vector<uint8_t> history(static_cast<size_t>(history_size));
  source.SetPosition(start + offset - history_size);
  source.ReadBuffer(history.data(), history_size);

  Piece piece;
  TMemoryStream out;
  out.Data().reserve(static_cast<size_t>(length / 2));
  lha::CrcSource counted(source);
  CodecFrame::Settings settings = CodecFrameSettings(comp, cmLH5);
  settings.output_budget = PieceBudget(length);
  int32_t sum = 0;
  RunInFrame(settings, out, counted, static_cast<int32_t>(length), pmCompress, false, sum,
             [&](CodecFrame& frame) {
               piece.tail = CompressFastPiece(frame, variant, history.data(), history_size);
             });
  piece.bytes = std::move(out.Data());
  piece.size = counted.BytesRead();
  piece.sum = static_cast<uint32_t>(sum);
  piece.crc = counted.Crc();
  return piece;
}

void CompressPieces(const TCompress& comp, const Variant& variant, TStream& source, int64_t start,
                    int64_t size, PieceJoiner& joined) {
  for (int32_t k = 0; k < PieceCount(size); ++k)
    joined.Append(CompressPiece(comp, variant, source, start, size, k));
}

void PieceJoiner::Append(const Piece& piece) {
  bits_.Append(piece.bytes.data(), piece.bytes.size(), piece.tail);
  sum_ += piece.sum;
  crc_ = static_cast<uint16_t>(CrcOverZeros(crc_, piece.size) ^ piece.crc);
}

}  // namespace lh5
