/*
 * Maps the five-byte method ids to Method values and back, and expands one member's data.
 * ExpandMember looks up the id, refuses what it has no decoder for, and runs the matching decoder
 * inside a codec frame. The frame writes to a CrcStream, which hands the bytes on to the
 * destination and sums them on the way. The resulting CRC-16 is returned, not compared here, so
 * the check against the header's value is up to the caller.
 */
#include "compress/lha_methods.h"

#include <algorithm>
#include <array>

#include "compress/codec_frame.h"
#include "compress/codecs.h"
#include "compress/lha_crc.h"
#include "compress/stream.h"

namespace lha {
namespace {

struct KnownMethod {
  const char* id;
  Method method;
};
// Two pairs of ids share a Method, so the mapping does not reverse: "-lz4-" becomes kLh0, for
// which MethodId gives "-lh0-", and "-lh4-" likewise comes back as "-lh5-". Code that has to show
// the stored id must keep the string.
inline constexpr std::array<KnownMethod, 10> kMethods = {{{"-lh0-", Method::kLh0},
                                                          {"-lz4-", Method::kLh0},
                                                          {"-lh1-", Method::kLh1},
                                                          {"-lh4-", Method::kLh5},
                                                          {"-lh5-", Method::kLh5},
                                                          {"-lh6-", Method::kLh6},
                                                          {"-lh7-", Method::kLh7},
                                                          {"-lzs-", Method::kLzs},
                                                          {"-lz5-", Method::kLz5},
                                                          {"-lhd-", Method::kLhd}}};

// Passes what is written on to dest and keeps its CRC-16.
class CrcStream : public TStream {
 public:
  explicit CrcStream(TStream& dest) : dest_(dest) {}
  // The stream serves for writing; a read reports no bytes.
  int64_t Read(void*, int64_t) override { return 0; }
  int64_t Write(const void* buffer, int64_t count) override {
    const int64_t n = dest_.Write(buffer, count);
    // Only the n bytes that dest accepted are summed, so after a short write the CRC still matches
    // what was passed on.
    if (n > 0) crc_ = UpdateCrc(crc_, static_cast<const uint8_t*>(buffer), static_cast<size_t>(n));
    return n;
  }
  // Seeking leaves the CRC as it is. It follows the order of writing, so bytes written again after
  // a step back would be summed twice.
  int64_t Seek(int64_t offset, SeekOrigin origin) override { return dest_.Seek(offset, origin); }
  uint16_t Crc() const { return crc_; }

 private:
  TStream& dest_;
  uint16_t crc_ = 0;
};

// The stored methods: the bytes as they are, a chunk at a time.
void CopyStored(CodecFrame& frame, int32_t size) {
  ByteIO io(frame);
  // Counts the expanded size down. A size of 0 skips the loop and goes straight to the commit.
  for (int32_t left = size; left > 0;) {
    if (io.InputAvailable() == 0) {
      // Takes the next chunk (or raises when the stored bytes are too few).
      io.WriteOutputByte(io.ReadInputByte());
      --left;
      continue;
    }
    // Limited by both the input at hand and what the member still needs: with 500 bytes available
    // and 200 left, 200 are copied and the other 300 stay unread.
    const auto n =
        static_cast<int32_t>(std::min<size_t>(io.InputAvailable(), static_cast<size_t>(left)));
    io.WriteOutputBytes(io.InputCursor(), static_cast<size_t>(n));
    // The copy above does not move the input cursor, so the bytes are taken here; otherwise the
    // next round would write them again.
    io.TakeInput(static_cast<size_t>(n));
    left -= n;
  }
  io.Commit();
}

}  // namespace

// The comparison is exact, case included; an id not in the table is reported as kUnsupported
// rather than raised.
Method MethodOf(const std::string& id) {
  for (const KnownMethod& m : kMethods)
    if (id == m.id) return m.method;
  return Method::kUnsupported;
}

const char* MethodId(Method m) {
  switch (m) {
    case Method::kLh0:
      return "-lh0-";
    case Method::kLh1:
      return "-lh1-";
    case Method::kLh5:
      return "-lh5-";
    case Method::kLh6:
      return "-lh6-";
    case Method::kLh7:
      return "-lh7-";
    case Method::kLzs:
      return "-lzs-";
    case Method::kLz5:
      return "-lz5-";
    // kUnsupported shares the directory's id, so the result is never null and always five
    // characters long, which EncodeLevel2Header counts on when it copies the id.
    case Method::kLhd:
    case Method::kUnsupported:
      break;
  }
  return "-lhd-";
}

std::string MethodName(const std::string& id) {
  // "-lh5-" gives "lh5". Anything not of that shape is returned whole, so an error message can
  // still show it.
  if (id.size() == 5 && id.front() == '-' && id.back() == '-') return id.substr(1, 3);
  return id;
}

uint16_t ExpandMember(const std::string& method_id, TStream& dest, TStream& source,
                      int32_t stored_size, int32_t size, const TShowProgressEvent& on_progress) {
  const Method method = MethodOf(method_id);
  // Refused before the frame is set up, so nothing has been read or written when this is raised.
  // Directories are refused too, having no data to expand.
  if (method == Method::kUnsupported || method == Method::kLhd)
    throw ELhaUnsupportedMethod("method " + MethodName(method_id) +
                                " is not one tcompress reads (it reads lh0, lh1, lh4 to lh7, "
                                "lzs, lz4 and lz5)");
  CrcStream out(dest);
  CodecFrame::Settings settings;
  settings.on_progress = on_progress;
  settings.zero_fill_after_end = true;
  settings.sum_output = false;  // the CRC-16 is the check
  // RunInFrame wants a place for a sum; the value is not used.
  int32_t unused_sum = 0;
  RunInFrame(settings, out, source, stored_size, pmExpand, false, unused_sum,
             [&](CodecFrame& frame) {
               switch (method) {
                 case Method::kLh0:
                   CopyStored(frame, size);
                   break;
                 case Method::kLh1:
                   ExpandLZH(frame, size);
                   break;
                 case Method::kLh5:
                   ExpandLH5(frame, size);
                   break;
                 case Method::kLh6:
                   ExpandLH6(frame, size);
                   break;
                 case Method::kLh7:
                   ExpandLH7(frame, size);
                   break;
                 case Method::kLzs:
                   ExpandLZS(frame, size);
                   break;
                 case Method::kLz5:
                   ExpandLZ5(frame, size);
                   break;
                 // Not reached: the two methods without a case were refused above.
                 default:
                   break;
               }
             });
  return out.Crc();
}

}  // namespace lha
