// Length-limited canonical Huffman codes for the LH5 block coder. The tie
// rules of the heap fix which of two equally frequent symbols gets the longer
// code, and the limiting rule which symbols move when a code would be longer
// than 16 bits, so that every compressor writes the same bits.
#pragma once

#include <cstdint>

#include "compress/lh5_format.h"

namespace lh5 {

// Scratch of the tree building, shared by the three codes of a block: the
// children of the inner nodes (numbered from the alphabet size up) and the
// heap (positions 1 to m).
struct HuffmanScratch {
  uint16_t tree_left[kTreeSize];
  uint16_t tree_right[kTreeSize];
  uint16_t heap[kLiteralSymbols + 1];
};

// Builds the code of the n symbols (at most 510) from their frequencies:
// freq has room for 2n - 1 entries, the entries from n up taking the inner
// nodes' sums. Fills lengths (0 for an unused symbol, else 1 to 16) and codes
// (the code in the top bits of 16). Returns the root: an inner node (n or
// above), or, when fewer than two symbols occur, the one symbol (or 0), whose
// lengths are all 0 and whose code is 0.
int BuildHuffmanTree(int n, uint16_t* freq, uint8_t* lengths, uint16_t* codes,
                     HuffmanScratch& scratch);

}  // namespace lh5
