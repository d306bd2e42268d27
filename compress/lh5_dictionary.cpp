// The out-of-line parts of the LH5 match finder: removing an inner node that
// is down to one child, and moving the window by 8192 bytes.
#include "compress/lh5_dictionary.h"

#include <algorithm>

namespace lh5 {

void Dictionary::RemoveInnerNode(int r) {
  const int t = InWindow(position_[r] & ~kPending);
  int s = t;
  int q = parent_[r];
  while (position_[q] & kPending) {
    s = std::max(s, InWindow(position_[q] & ~kPending));
    position_[q] = static_cast<uint16_t>(s | kRingSize);
    q = parent_[q];
  }
  if (q < kRootBase) {
    s = std::max(s, InWindow(position_[q]));
    position_[q] = static_cast<uint16_t>(s | kRingSize | kPending);
  }
  const int child = FindChild(r, window_[t + level_[r]]);
  Unlink(child);
  ReplaceInList(r, child);
  parent_[child] = parent_[r];
  parent_[r] = 0;
  chain_next_[r] = static_cast<uint16_t>(free_node_);
  free_node_ = r;
}

void Dictionary::MoveWindow(ByteIO& io) {
  std::memmove(window_, window_ + kRingSize, kWindowSize - kRingSize);
  int n = 0;
  while (!input_ended_ && n < kRingSize) {
    const uint8_t b = io.ReadInputByte();
    if (io.EndOfInput()) {
      window_[kFirstPos + n] = 0;  // stored, not counted
      input_ended_ = true;
      break;
    }
    window_[kFirstPos + n++] = b;
  }
  bytes_ahead_ += n;
  current_pos_ = kRingSize;
}

}  // namespace lh5
