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

  int len = 0;  // bytes ahead of the current position
  while (len < kMaxMatch) {
    const uint8_t b = io.ReadInputByte();
    if (io.EndOfInput()) break;
    tree.text[kRingStart + len] = b;
    ++len;
  }
  if (len == 0) {
    io.Commit();
    return;
  }

  SymbolWriter out(model);

  // The 60 strings before the start (spaces and the first bytes read), then
  // the first one.
  for (int i = 1; i <= kMaxMatch; ++i) tree.InsertString<false>(kRingStart - i);
  tree.InsertString(kRingStart);
  int s = 0;           // the oldest position, overwritten next
  int r = kRingStart;  // the current position
  do {
    int match_length = tree.match_length;
    if (match_length > len) match_length = len;
    if (match_length <= kThreshold) {
      match_length = 1;
      out.EncodeSymbol(tree.text[r], io);
    } else {
      out.EncodeSymbol(MatchSymbol(match_length), io);
      out.WriteMatchPosition(tree.match_position, io);
    }
    int i = 0;
    // Two bytes at a time where the two new strings lie in different trees
    // and the string that the second byte overwrites is not in the first new
    // string's tree: operations on different trees commute, so the second
    // removal may go before the first insertion and the two insertions may
    // run side by side, leaving the trees as one by one would.
    for (; i + 1 < match_length; i += 2) {
      const uint8_t b1 = io.ReadInputByte();
      if (io.EndOfInput()) goto input_ended;
      tree.RemoveString(s);
      tree.Store(s, b1);
      s = (s + 1) & kRingMask;
      const int r1 = (r + 1) & kRingMask;
      const int r2 = (r + 2) & kRingMask;
      const uint8_t b2 = io.ReadInputByte();
      if (io.EndOfInput()) {
        r = r1;
        tree.InsertString(r);
        ++i;
        goto input_ended;
      }
      const int tree1 = tree.RootOf(r1);
      const int tree2 = tree.RootOf(r2);
      const bool together = tree1 != tree2 && tree1 != tree.TreeOf(s);
      if (!together) tree.InsertString<false>(r1, tree1);
      tree.RemoveString(s);
      tree.Store(s, b2);
      s = (s + 1) & kRingMask;
      r = r2;
      // Only the match of the last string of a match is read.
      const bool last = i + 2 == match_length;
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
    for (; i < match_length; ++i) {
      const uint8_t b = io.ReadInputByte();
      if (io.EndOfInput()) break;
      tree.RemoveString(s);
      tree.Store(s, b);
      s = (s + 1) & kRingMask;
      r = (r + 1) & kRingMask;
      tree.InsertString(r);
    }
  input_ended:
    for (; i < match_length; ++i) {
      tree.RemoveString(s);
      s = (s + 1) & kRingMask;
      r = (r + 1) & kRingMask;
      if (--len > 0) tree.InsertString(r);
    }
  } while (len > 0);

  out.FlushCode(io);
  io.Commit();
}
