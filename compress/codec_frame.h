// The codec frame: moves one file's data from a source stream through a codec
// to a destination stream, through two 8192-byte buffers.
//
// Every codec reads with ReadInputByte and writes with WriteOutputByte, once per
// byte, so both must inline to a compare and a load or store. They live on
// ByteIO, which a codec keeps as a local object: its cursors are then plain
// registers that no byte store can alias (a store through a uint8_t pointer may
// alias any memory whose address has escaped, which would force every cursor to
// be reloaded after every byte). The frame itself (CodecFrame) is touched only
// once per 8192 bytes, when a buffer is empty or full. Codec helpers that take a
// ByteIO& must be inlined for the same reason.
//
// Work that the frame does per byte elsewhere is done per buffer here, with the
// same result: the sums are taken over each buffer as it is emptied or flushed,
// and key mixing is applied to each input chunk as it arrives and to each output
// buffer before it is written (the key position of a byte is its offset in the
// run modulo 4, because only one direction is ever mixed).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "compress/events.h"

class TStream;
class TCompress;

inline constexpr int32_t CodecBufferSize = 8192;
inline constexpr int32_t kMaxInt32 = 2147483647;

// Share of done in total, in percent: done / (total / 100) above 100,000, else
// done * 100 / total; integer divisions throughout.
int32_t ProgressPercent(int32_t done, int32_t total);

class CodecFrame {
 public:
  struct Settings {
    int32_t key = 0;
    TShowProgressEvent on_progress;  // may be empty
    // For the LZ expanders, which read bits ahead and stop at their output
    // size rather than at EndOfInput: after the end of the stored data they
    // are handed kZeroFillBytes zero bytes as data (more than any read-ahead
    // of a sound stream needs), and asking for more raises EBadChecksum: the
    // data was all there, so the stream is damaged. When the source ends
    // before the stored data does, the next read raises EArchiveTruncated.
    // Either way a bad stream ends with an error instead of zero-bit output
    // up to its claimed size.
    bool zero_fill_after_end = false;
    // Compression: the most bytes the output may take before
    // EUnableToCompress; below 0, the input's size.
    int32_t output_budget = -1;
    // Expansion: whether the bytes written are summed for Checksum (our
    // format's check); a caller that checks the output its own way (the
    // LHA methods' CRC-16) spares the pass.
    bool sum_output = true;
  };
  static constexpr int32_t kZeroFillBytes = 64;
  CodecFrame(const Settings& settings, TStream& dest, TStream& source, int32_t input_size,
             TCProcessMode mode, bool key_mixed);
  CodecFrame(const CodecFrame&) = delete;
  CodecFrame& operator=(const CodecFrame&) = delete;

  // A chunk handed to ByteIO: bytes [begin, end). There is always at least one
  // byte to take: when the input has ended, the chunk is the single zero byte
  // kNoInput, and a cursor whose end is kNoInputEnd means EndOfInput.
  struct InChunk {
    const uint8_t* begin;
    const uint8_t* end;
  };
  static const uint8_t kNoInput[1];
  static constexpr const uint8_t* kNoInputEnd = kNoInput + 1;
  struct OutSpan {
    uint8_t* cur;
    uint8_t* end;
  };
  // Slow paths of the primitives, once per chunk: refill the input buffer (with
  // progress report and abort), and make room in the output buffer (flushing a
  // full buffer, or raising EUnableToCompress when the budget is spent).
  [[gnu::noinline]] InChunk NextChunk();
  [[gnu::noinline]] OutSpan MakeRoom(uint8_t* cur);

  // Writes what is left in the output buffer, after the codec has returned and
  // handed back its cursors. Returns nothing; see Checksum and BytesWritten.
  void Finish();

  // Compression: the sum of the input bytes handed out; expansion: the sum of the
  // bytes written (0 without sum_output).
  uint32_t Checksum() const;
  int32_t BytesWritten() const;

  // Cursors, valid between ByteIO's construction and its Commit.
  const uint8_t* in_cur_;
  const uint8_t* in_end_;
  uint8_t* out_cur_;
  uint8_t* out_end_;

 private:
  void SumInputHandedOut(const uint8_t* upto);
  InChunk NoInput();
  InChunk EndOfStoredData();
  void FlushOutput(uint8_t* upto);
  uint8_t* OutEnd() const;

  TStream& dest_;
  TStream& source_;
  TShowProgressEvent on_progress_;
  TCProcessMode mode_;
  bool zero_fill_after_end_;
  bool sum_output_;
  bool zero_fill_given_ = false;
  bool aborted_ = false;  // the progress handler asked to stop
  std::unique_ptr<uint8_t[]> in_buf_;
  std::unique_ptr<uint8_t[]> out_buf_;
  int32_t remaining_input_;
  int32_t chunk_size_ = CodecBufferSize;
  int32_t bytes_read_ = 0;
  uint32_t input_sum_ = 0;
  uint32_t output_sum_ = 0;
  int64_t bytes_flushed_ = 0;
  int32_t budget_left_;  // budget at the start of the current output buffer
  uint8_t key_bytes_[4];
  bool input_mixing_;
  bool output_mixing_;
  int64_t input_mixed_ = 0;  // bytes mixed so far, for the key position
  const uint8_t* filled_;    // bytes [in_buf_, filled_) were read and not yet summed
};

// The two primitives, over a frame, held by value in a codec's locals.
class ByteIO {
 public:
  explicit ByteIO(CodecFrame& frame)
      : frame_(&frame),
        in_cur_(frame.in_cur_),
        in_end_(frame.in_end_),
        out_cur_(frame.out_cur_),
        out_end_(frame.out_end_) {}

  // The next input byte; 0 with EndOfInput set when there is none.
  [[gnu::always_inline]] uint8_t ReadInputByte() {
    if (in_cur_ == in_end_) [[unlikely]] {
      const CodecFrame::InChunk c = frame_->NextChunk();
      in_cur_ = c.begin;
      in_end_ = c.end;
    }
    return *in_cur_++;
  }
  [[gnu::always_inline]] bool EndOfInput() const { return in_end_ == CodecFrame::kNoInputEnd; }

  // The bytes of the current chunk not yet handed out, for a codec that takes
  // several at once: taking n of them (n at most InputAvailable()) is the same
  // as n calls of ReadInputByte. An empty chunk, or the end of the input, is
  // left to ReadInputByte, whose slow path refills.
  [[gnu::always_inline]] const uint8_t* InputCursor() const { return in_cur_; }
  [[gnu::always_inline]] size_t InputAvailable() const {
    return static_cast<size_t>(in_end_ - in_cur_);
  }
  [[gnu::always_inline]] void TakeInput(size_t n) { in_cur_ += n; }

  // Reads up to n bytes into bytes, exactly as ReadInputByte called until n
  // bytes are read or it reports EndOfInput (whose zero byte is taken too and
  // stored, not counted), a chunk at a time. Returns the bytes read.
  size_t ReadInputBytes(uint8_t* bytes, size_t n) {
    size_t done = 0;
    while (done < n) {
      if (in_cur_ == in_end_) {
        const CodecFrame::InChunk c = frame_->NextChunk();
        in_cur_ = c.begin;
        in_end_ = c.end;
      }
      if (EndOfInput()) {
        bytes[done] = *in_cur_++;
        break;
      }
      const size_t k = std::min(n - done, static_cast<size_t>(in_end_ - in_cur_));
      std::memcpy(bytes + done, in_cur_, k);
      in_cur_ += k;
      done += k;
    }
    return done;
  }

  [[gnu::always_inline]] void WriteOutputByte(uint8_t b) {
    if (out_cur_ == out_end_) [[unlikely]] {
      const CodecFrame::OutSpan s = frame_->MakeRoom(out_cur_);
      out_cur_ = s.cur;
      out_end_ = s.end;
    }
    *out_cur_++ = b;
  }

  // Writes n bytes, exactly as n calls of WriteOutputByte would (the same
  // budget, the same flushes), a buffer's room at a time.
  void WriteOutputBytes(const uint8_t* bytes, size_t n) {
    while (n > 0) {
      if (out_cur_ == out_end_) {
        const CodecFrame::OutSpan s = frame_->MakeRoom(out_cur_);
        out_cur_ = s.cur;
        out_end_ = s.end;
      }
      const size_t k = std::min(n, static_cast<size_t>(out_end_ - out_cur_));
      std::memcpy(out_cur_, bytes, k);
      out_cur_ += k;
      bytes += k;
      n -= k;
    }
  }

  // Hands the cursors back to the frame; call once when the codec is done.
  void Commit() {
    frame_->in_cur_ = in_cur_;
    frame_->in_end_ = in_end_;
    frame_->out_cur_ = out_cur_;
    frame_->out_end_ = out_end_;
  }

 private:
  CodecFrame* frame_;
  const uint8_t* in_cur_;
  const uint8_t* in_end_;
  uint8_t* out_cur_;
  uint8_t* out_end_;
};

// Runs body(frame) as a codec: sets up the frame, calls the body, flushes.
// Returns the bytes written; sets checksum. Buffers are freed on every way out.
template <typename Body>
int32_t RunInFrame(const CodecFrame::Settings& settings, TStream& dest, TStream& source,
                   int32_t input_size, TCProcessMode mode, bool key_mixed, int32_t& checksum,
                   Body&& body) {
  CodecFrame frame(settings, dest, source, input_size, mode, key_mixed);
  body(frame);
  frame.Finish();
  checksum = static_cast<int32_t>(frame.Checksum());
  return frame.BytesWritten();
}

// Moves one file's data through codec 1 (RLE), 2 (LZH) or 4 (LH5) in either
// direction; any other number runs nothing. In compression the result is the
// compressed size; in expansion it carries no meaning.
int32_t RunCodec(const TCompress& comp, TStream& dest, TStream& source, int32_t input_size,
                 int32_t output_size, uint8_t codec, int32_t& checksum, TCProcessMode mode,
                 bool key_mixed);
// The two directions on their own: a program that only expands calls the
// first alone (compress/run_expander.cpp), so that no compressor is linked
// into it.
int32_t RunExpander(const TCompress& comp, TStream& dest, TStream& source, int32_t input_size,
                    int32_t output_size, uint8_t codec, int32_t& checksum, bool key_mixed);
int32_t RunCompressor(const TCompress& comp, TStream& dest, TStream& source, int32_t input_size,
                      uint8_t codec, int32_t& checksum, bool key_mixed);
// The frame's settings for a codec run of comp's.
CodecFrame::Settings CodecFrameSettings(const TCompress& comp, uint8_t codec);
