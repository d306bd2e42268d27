#include "compress/codec_frame.h"

#include <algorithm>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "compress/engine_errors.h"
#include "compress/stream.h"

int32_t ProgressPercent(int32_t done, int32_t total) {
  if (total > 100000) return done / (total / 100);
  if (total == 0) return 100;  // nothing to read is all read
  return static_cast<int32_t>(static_cast<int64_t>(done) * 100 / total);
}

namespace {
// The sum of the bytes, modulo 2^32. It runs over every byte a codec reads
// or writes, so 16 bytes go at once where the processor has SSE2 (every
// x86-64 one): each 8 summed into a 64-bit lane.
uint32_t ByteSum(const uint8_t* p, const uint8_t* end) {
  uint64_t s = 0;
#ifdef __SSE2__
  __m128i lanes = _mm_setzero_si128();
  for (; end - p >= 16; p += 16)
    lanes = _mm_add_epi64(lanes, _mm_sad_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
                                              _mm_setzero_si128()));
  s = static_cast<uint64_t>(_mm_cvtsi128_si64(lanes)) +
      static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(lanes, lanes)));
#endif
  for (; p != end; ++p) s += *p;
  return static_cast<uint32_t>(s);
}

// The frame gives up the rest of its time slice once per buffer on Windows,
// where the setup program's expansion shares the processor with the user's
// session and its own windows. On Linux nothing waits on it: the archiver
// and the tests run alone, and under load a yield there can hand the
// processor away for a whole slice, so it is left out.
#ifdef _WIN32
inline constexpr bool kYieldEachBuffer = true;
#else
inline constexpr bool kYieldEachBuffer = false;
#endif

void YieldEachBuffer() {
  if constexpr (kYieldEachBuffer) os::YieldTimeSlice();
}

void MixWithKey(uint8_t* p, const uint8_t* end, const uint8_t key[4], int64_t first_offset) {
  unsigned k = static_cast<unsigned>(first_offset & 3);
  for (; p != end; ++p) {
    *p ^= key[k];
    k = (k + 1) & 3;
  }
}
}  // namespace

CodecFrame::CodecFrame(const Settings& settings, TStream& dest, TStream& source, int32_t input_size,
                       TCProcessMode mode, bool key_mixed)
    : dest_(dest),
      source_(source),
      on_progress_(settings.on_progress),
      mode_(mode),
      zero_fill_after_end_(settings.zero_fill_after_end && mode == pmExpand),
      sum_output_(settings.sum_output && mode == pmExpand),
      in_buf_(new uint8_t[CodecBufferSize]),
      out_buf_(new uint8_t[CodecBufferSize]),
      remaining_input_(std::max(0, input_size)),
      budget_left_(mode == pmExpand              ? kMaxInt32
                   : settings.output_budget >= 0 ? settings.output_budget
                                                 : input_size) {
  const auto key = static_cast<uint32_t>(settings.key);
  for (int i = 0; i < 4; ++i) key_bytes_[i] = static_cast<uint8_t>(key >> (8 * i));
  output_mixing_ = mode == pmCompress && settings.key != 0;
  input_mixing_ = mode == pmExpand && settings.key != 0 && key_mixed;
  in_cur_ = in_end_ = filled_ = in_buf_.get();
  out_cur_ = out_buf_.get();
  out_end_ = OutEnd();
}

uint8_t* CodecFrame::OutEnd() const {
  return out_buf_.get() + std::clamp(budget_left_, 0, CodecBufferSize);
}

const uint8_t CodecFrame::kNoInput[1] = {0};

namespace {
const uint8_t kZeroFill[CodecFrame::kZeroFillBytes] = {};
}  // namespace

void CodecFrame::SumInputHandedOut(const uint8_t* upto) {
  if (mode_ == pmCompress) input_sum_ += ByteSum(in_buf_.get(), upto);
}

CodecFrame::InChunk CodecFrame::NoInput() {
  in_cur_ = kNoInput;
  in_end_ = kNoInputEnd;
  return {in_cur_, in_end_};
}

// No more input, for the expanders that take the zero fill: the source
// ended inside the stored data (the archive is cut short), or the stored
// data has all been handed out: the fill once, then the stream is damaged.
CodecFrame::InChunk CodecFrame::EndOfStoredData() {
  if (!zero_fill_after_end_ || aborted_) return NoInput();
  if (remaining_input_ > 0) throw EArchiveTruncated(msg::kTruncated);
  if (zero_fill_given_) throw EBadChecksum(msg::kBadChecksum);
  zero_fill_given_ = true;
  in_cur_ = kZeroFill;
  in_end_ = kZeroFill + kZeroFillBytes;
  return {in_cur_, in_end_};
}

CodecFrame::InChunk CodecFrame::NextChunk() {
  uint8_t* buf = in_buf_.get();
  // Everything read so far has been handed out.
  SumInputHandedOut(filled_);
  filled_ = buf;
  if (remaining_input_ == 0) return EndOfStoredData();
  if (chunk_size_ > remaining_input_) chunk_size_ = remaining_input_;
  const auto got = static_cast<int32_t>(source_.Read(buf, chunk_size_));
  if (got <= 0) return EndOfStoredData();
  remaining_input_ -= got;
  if (on_progress_) {
    bytes_read_ += got;
    int32_t percent = ProgressPercent(bytes_read_, bytes_read_ + remaining_input_);
    on_progress_(percent);
    if (percent == -1) {
      // The application asked to stop: the input ends here, for good.
      remaining_input_ = 0;
      aborted_ = true;
      return NoInput();
    }
  }
  filled_ = buf + got;
  if (input_mixing_) {
    MixWithKey(buf, buf + got, key_bytes_, input_mixed_);
    input_mixed_ += got;
  }
  YieldEachBuffer();
  in_cur_ = buf;
  in_end_ = filled_;
  return {buf, filled_};
}

void CodecFrame::FlushOutput(uint8_t* upto) {
  uint8_t* buf = out_buf_.get();
  if (upto == buf) return;
  if (output_mixing_) MixWithKey(buf, upto, key_bytes_, bytes_flushed_);
  if (sum_output_) output_sum_ += ByteSum(buf, upto);
  dest_.WriteBuffer(buf, upto - buf);
  bytes_flushed_ += upto - buf;
}

CodecFrame::OutSpan CodecFrame::MakeRoom(uint8_t* cur) {
  uint8_t* buf = out_buf_.get();
  if (cur - buf >= budget_left_) throw EUnableToCompress(msg::kCouldNotCompress);
  // The buffer is full: write it now that the next byte has arrived.
  YieldEachBuffer();
  FlushOutput(cur);
  // Only compression is bounded; an expander may write past 2 GiB by the
  // rest of its last match without this raising a compression error.
  if (mode_ == pmCompress) budget_left_ -= CodecBufferSize;
  out_cur_ = buf;
  out_end_ = OutEnd();
  return {out_cur_, out_end_};
}

void CodecFrame::Finish() {
  // Input handed out: all that was read, less what is still ahead of the
  // cursor (compression only: the fill is never given there).
  SumInputHandedOut(in_end_ == kNoInputEnd ? filled_ : in_cur_);
  FlushOutput(out_cur_);
  out_cur_ = out_buf_.get();
}

uint32_t CodecFrame::Checksum() const {
  return mode_ == pmCompress ? input_sum_ : output_sum_;
}

int32_t CodecFrame::BytesWritten() const {
  return static_cast<int32_t>(bytes_flushed_ + (out_cur_ - out_buf_.get()));
}
