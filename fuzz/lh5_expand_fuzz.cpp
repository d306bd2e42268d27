// The LH5 expander over any bytes: the first three give the expected size (up
// to 2^20), the rest is the stream. It must end with its output or with
// ELZHBadDecodeTable, or with the bad checksum error when it needs more than
// the frame's zero fill past its end; never with a crash, a hang or a stray
// read or write.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "compress/codec_frame.h"
#include "compress/engine_errors.h"
#include "compress/stream.h"
#include "compress/tcompress.h"
#include "fuzz/fuzz_assert.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const int32_t expanded = (data[0] | data[1] << 8 | data[2] << 16) & 0xFFFFF;
  TCompress comp;
  TMemoryStream src(std::vector<uint8_t>(data + 3, data + size)), dst;
  int32_t checksum = 0;
  try {
    RunCodec(comp, dst, src, static_cast<int32_t>(size - 3), expanded, 4, checksum, pmExpand,
             false);
  } catch (const ELZHBadDecodeTable&) {
    return 0;
  } catch (const EBadChecksum&) {
    return 0;
  }
  FUZZ_ASSERT_MSG(dst.Data().size() >= static_cast<size_t>(expanded),
                  "LH5 expansion: a short result without an error");
  return 0;
}
