// The out-of-line parts of the LH5 match finder: removing an inner node that
// is down to one child, and moving the window by 8192 bytes.
#include "compress/lh5_dictionary.h"

#include <algorithm>

namespace lh5 {

void Dictionary::RemoveInnerNode(DictionaryTables& t, int r, int current_pos, int free_node) {
  Dictionary d(t);
  d.current_pos_ = current_pos;
  const int pos = d.InWindow(t.position[r] & ~kPending);
  int s = pos;
  int q = t.parent[r];
  while (t.position[q] & kPending) {
    s = std::max(s, d.InWindow(t.position[q] & ~kPending));
    t.position[q] = static_cast<uint16_t>(s | kRingSize);
    q = t.parent[q];
  }
  if (q < kRootBase) {
    s = std::max(s, d.InWindow(t.position[q]));
    t.position[q] = static_cast<uint16_t>(s | kRingSize | kPending);
  }
  const int child = d.FindChild(r, t.window[pos + t.level[r]]);
  d.Unlink(child);
  d.ReplaceInList(r, child);
  t.parent[child] = t.parent[r];
  t.parent[r] = 0;
  t.chain_next[r] = static_cast<uint16_t>(free_node);
}

int Dictionary::MoveWindow(DictionaryTables& t, ByteIO& caller_io, bool input_ended) {
  std::memmove(t.window, t.window + kRingSize, kWindowSize - kRingSize);
  uint8_t* const fresh = t.window + kFirstPos;
  if (input_ended) {
    fresh[0] = 0;  // what the call that finds the end again gives
    return 0;
  }
  // A local copy of the cursors stays in registers while bytes are stored.
  ByteIO io = caller_io;
  int n = 0;
  for (; n < kRingSize; ++n) {
    const uint8_t b = io.ReadInputByte();
    if (io.EndOfInput()) {
      fresh[n] = 0;  // stored, not counted
      break;
    }
    fresh[n] = b;
  }
  caller_io = io;
  return n;
}

}  // namespace lh5
