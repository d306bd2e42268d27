// The archive reader with the expanders behind it: any bytes as an archive must
// list and test without a crash, a hang or a read outside the input; failures
// are the engine's exceptions only.
#include <cstddef>
#include <cstdint>

#include "compress/exceptions.h"
#include "compress/stream.h"
#include "compress/tcompress.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TCompress comp;
  try {
    TReadOnlyMemoryStream s(data, static_cast<int64_t>(size));
    TStringList list;
    comp.ReadFileList(s, list);
  } catch (const Exception&) {
  }
  try {
    TReadOnlyMemoryStream s(data, static_cast<int64_t>(size));
    comp.TestArchive(s);
  } catch (const Exception&) {
  }
  return 0;
}
