// The LHA header reader over any bytes, as tcompress reads an archive: the
// archive's start found, then one header after the other. Every header read
// must lie inside the bytes, each one after the last, and its name must come
// out as UTF-8; anything else must end with the reader's own errors.
#include <cstddef>
#include <cstdint>
#include <string>

#include "compress/engine_errors.h"
#include "compress/lha_header.h"
#include "compress/lha_names.h"
#include "compress/stream.h"
#include "fuzz/fuzz_assert.h"

namespace {
bool ValidUtf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    const size_t n = b < 0x80             ? 1
                     : (b & 0xE0) == 0xC0 ? 2
                     : (b & 0xF0) == 0xE0 ? 3
                     : (b & 0xF8) == 0xF0 ? 4
                                          : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TReadOnlyMemoryStream archive(data, static_cast<int64_t>(size));
  const auto total = static_cast<int64_t>(size);
  try {
    int64_t pos = lha::FindArchiveStart(archive, total);
    if (pos < 0) return 0;
    lha::Header h;
    while (lha::ReadHeader(archive, pos, total, h)) {
      FUZZ_ASSERT_MSG(h.header_pos == pos && h.data_pos > pos && h.data_pos <= total,
                      "a header outside the bytes");
      FUZZ_ASSERT_MSG(ValidUtf8(lha::NameToUtf8(h.directory + h.name, h.os_id)),
                      "a name that is no UTF-8");
      if (h.stored_size > static_cast<uint64_t>(total - h.data_pos)) return 0;
      pos = h.data_pos + static_cast<int64_t>(h.stored_size);
    }
  } catch (const ELhaBadHeader&) {
  } catch (const EArchiveTruncated&) {
  }
  return 0;
}
