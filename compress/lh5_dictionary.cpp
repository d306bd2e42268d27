// The out-of-line part of the LH5 match finder: moving the window by 8192
// bytes.
#include "compress/lh5_dictionary.h"

namespace lh5 {

int Dictionary::MoveWindow(DictionaryTables& t, ByteIO& caller_io, bool input_ended) {
  std::memmove(t.window, t.window + kRingSize, kWindowSize - kRingSize);
  uint8_t* const fresh = t.window + kFirstPos;
  if (input_ended) {
    fresh[0] = 0;  // what the call that finds the end again gives
    return 0;
  }
  return static_cast<int>(caller_io.ReadInputBytes(fresh, kRingSize));
}

}  // namespace lh5
