// The archive reader with the expanders behind it: any bytes as an archive must
// list and test without a crash, a hang or a read outside the input; failures
// are the engine's exceptions only.
#include <cstddef>
#include <cstdint>
#include <string>

#include "compress/engine_errors.h"
#include "compress/stream.h"
#include "compress/tcompress.h"

namespace {

// Records that claim more than this (256 KB) in all are listed but not
// tested. A damaged stream ends with an error soon after the end of its
// stored data, but a few bytes of a sound stream (or of stored data) may
// still claim 2 GB, which would hold a run on one input for many minutes.
constexpr int64_t kMaxExpandedPerInput = 256 << 10;
struct ClaimsTooMuch {};

}  // namespace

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
    int64_t claimed = 0;
    comp.TestArchive(s, [&claimed](const std::string&, const TArchiveFileRecord& record) {
      claimed += record.ExpandedSize;
      if (claimed > kMaxExpandedPerInput) throw ClaimsTooMuch{};
    });
  } catch (const Exception&) {
  } catch (const ClaimsTooMuch&) {
  }
  return 0;
}
