// LZH compression, method 2: greedy parsing over the match trees (the longest
// match at the current position, the nearest of equally long ones), symbols
// coded with the adaptive model, positions with the fixed position code
// (lzh_symbol_writer.h).
#include <memory>

#include "compress/codec_frame.h"
#include "compress/codecs.h"
#include "compress/lzh_match_tree.h"
#include "compress/lzh_model.h"
#include "compress/lzh_symbol_writer.h"

namespace {

using namespace lzh;

// Everything one compression owns: the model and the trees with their ring.
struct CompressStorage {
  LzhModel model;
  LzhMatchTree tree;
};

// Where the compressor is in the ring: the current position r (whose string
// is coded next), the oldest position s (overwritten by the next byte read),
// and len, the bytes ahead of r that are known.
struct RingPlace {
  int s = 0;
  int r = kRingStart;
  int len = 0;
};

// The first kMaxMatch bytes of the input after the 4036 spaces; returns how
// many there were.
[[gnu::always_inline]] inline int FillLookahead(ByteIO& io, LzhMatchTree& tree) {
  int len = 0;
  while (len < kMaxMatch) {
    const uint8_t b = io.ReadInputByte();
    if (io.EndOfInput()) break;
    tree.text[kRingStart + len] = b;
    ++len;
  }
  return len;
}

// The 60 strings before the start (spaces and the first bytes read), then
// the first one, whose match the first symbol codes.
inline void InsertFirstStrings(LzhMatchTree& tree) {
  for (int i = 1; i <= kMaxMatch; ++i) tree.InsertString<false>(kRingStart - i);
  tree.InsertString(kRingStart);
}

// Codes the string at r: a literal, or the match found when it was inserted
// (cut to the bytes known). Returns how many positions it covers.
[[gnu::always_inline]] inline int EncodeString(SymbolWriter& out, const LzhMatchTree& tree,
                                               const RingPlace& at, ByteIO& io) {
  int match_length = tree.match_length;
  if (match_length > at.len) match_length = at.len;
  if (match_length <= kThreshold) {
    out.EncodeSymbol(tree.text[at.r], io);
    return 1;
  }
  out.EncodeSymbol(MatchSymbol(match_length), io);
  out.WriteMatchPosition(tree.match_position, io);
  return match_length;
}

// Moves over `count` positions, reading a new byte for each into the place
// of the oldest and inserting the string that then starts at the new r;
// only the last insertion's match is read. Returns how many positions got a
// byte: fewer than count once the input has ended.
[[gnu::always_inline]] inline int SlideReading(ByteIO& io, LzhMatchTree& tree, RingPlace& at,
                                               int count) {
  int i = 0;
  // Two bytes at a time where the two new strings lie in different trees
  // and the string that the second byte overwrites is not in the first new
  // string's tree: operations on different trees commute, so the second
  // removal may go before the first insertion and the two insertions may
  // run side by side, leaving the trees as one by one would.
  for (; i + 1 < count; i += 2) {
    const uint8_t b1 = io.ReadInputByte();
    if (io.EndOfInput()) return i;
    tree.RemoveString(at.s);
    tree.Store(at.s, b1);
    at.s = (at.s + 1) & kRingMask;
    const int r1 = (at.r + 1) & kRingMask;
    const int r2 = (at.r + 2) & kRingMask;
    const uint8_t b2 = io.ReadInputByte();
    if (io.EndOfInput()) {
      at.r = r1;
      tree.InsertString(at.r);
      return i + 1;
    }
    const int tree1 = tree.RootOf(r1);
    const int tree2 = tree.RootOf(r2);
    const bool together = tree1 != tree2 && tree1 != tree.TreeOf(at.s);
    if (!together) tree.InsertString<false>(r1, tree1);
    tree.RemoveString(at.s);
    tree.Store(at.s, b2);
    at.s = (at.s + 1) & kRingMask;
    at.r = r2;
    // Only the match of the last string of a match is read.
    const bool last = i + 2 == count;
    if (together) {
      if (last)
        tree.InsertTwoStrings<true>(r1, r2, tree1, tree2);
      else
        tree.InsertTwoStrings<false>(r1, r2, tree1, tree2);
    } else {
      if (last)
        tree.InsertString<true>(r2, tree2);
      else
        tree.InsertString<false>(r2, tree2);
    }
  }
  for (; i < count; ++i) {
    const uint8_t b = io.ReadInputByte();
    if (io.EndOfInput()) return i;
    tree.RemoveString(at.s);
    tree.Store(at.s, b);
    at.s = (at.s + 1) & kRingMask;
    at.r = (at.r + 1) & kRingMask;
    tree.InsertString(at.r);
  }
  return i;
}

// Moves over `count` positions after the input has ended: the oldest string
// goes, the bytes ahead shrink by one, and while any are left the string at
// the new r is inserted.
[[gnu::always_inline]] inline void SlideAfterEnd(LzhMatchTree& tree, RingPlace& at, int count) {
  for (; count > 0; --count) {
    tree.RemoveString(at.s);
    at.s = (at.s + 1) & kRingMask;
    at.r = (at.r + 1) & kRingMask;
    if (--at.len > 0) tree.InsertString(at.r);
  }
}

}  // namespace

void CompressLZH(CodecFrame& frame) {
  // Value-initialised: ring bytes not yet read are zero bytes.
  const auto storage = std::make_unique<CompressStorage>();
  ByteIO io(frame);
  LzhModel& model = storage->model;
  LzhMatchTree& tree = storage->tree;
  model.InitModel();
  tree.InitMatchTree();
  for (int i = 0; i < kRingStart; ++i) tree.text[i] = kRingFill;

  RingPlace at;
  at.len = FillLookahead(io, tree);
  if (at.len > 0) {
    SymbolWriter out(model);
    InsertFirstStrings(tree);
    do {
      const int covered = EncodeString(out, tree, at, io);
      const int read = SlideReading(io, tree, at, covered);
      SlideAfterEnd(tree, at, covered - read);
    } while (at.len > 0);
    out.FlushCode(io);
  }
  io.Commit();
}
