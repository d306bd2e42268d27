// The codec frame: chunking and progress reports, the final flush, the output
// budget, key mixing and the two sums, abort from the progress handler.
#include "compress/codec_frame.h"

#include <gtest/gtest.h>

#include "compress/engine_errors.h"
#include "compress/stream.h"
#include "tests/support/test_support.h"

namespace {

// Records every read and write the frame makes of its streams.
class RecordingStream : public TMemoryStream {
 public:
  using TMemoryStream::TMemoryStream;
  int64_t Read(void* b, int64_t n) override {
    reads.push_back(n);
    return TMemoryStream::Read(b, n);
  }
  int64_t Write(const void* b, int64_t n) override {
    writes.push_back(n);
    return TMemoryStream::Write(b, n);
  }
  std::vector<int64_t> reads, writes;
};

// Runs a codec body that copies input to output through the two primitives.
void CopyBody(CodecFrame& frame) {
  ByteIO io(frame);
  for (;;) {
    const uint8_t b = io.ReadInputByte();
    if (io.EndOfInput()) break;
    io.WriteOutputByte(b);
  }
  io.Commit();
}

struct FrameRun {
  std::vector<int32_t> reports;
  RecordingStream src, dst;
  int32_t checksum = 0;
  int32_t written = 0;
};

void RunCopy(FrameRun& run, const Bytes& in, TCProcessMode mode, int32_t key = 0,
             bool key_mixed = false, bool with_handler = true) {
  run.src.Data() = in;
  CodecFrame::Settings settings;
  settings.key = key;
  if (with_handler) settings.on_progress = [&](int32_t& p) { run.reports.push_back(p); };
  run.written = RunInFrame(settings, run.dst, run.src, static_cast<int32_t>(in.size()), mode,
                           key_mixed, run.checksum, CopyBody);
}

TEST(ProgressPercent, UsesTheTwoIntegerFormulas) {
  EXPECT_EQ(ProgressPercent(8192, 8193), 99);
  EXPECT_EQ(ProgressPercent(8193, 8193), 100);
  EXPECT_EQ(ProgressPercent(8192, 393576), 8192 / 3935);
  EXPECT_EQ(ProgressPercent(393576, 393576), 100);
  EXPECT_EQ(ProgressPercent(50000, 100000), 50);
  EXPECT_EQ(ProgressPercent(0, 1), 0);
}

TEST(CodecFrame, EmptyInputReadsNothingAndReportsNothing) {
  FrameRun run;
  RunCopy(run, {}, pmExpand);
  EXPECT_TRUE(run.src.reads.empty());
  EXPECT_TRUE(run.reports.empty());
  EXPECT_TRUE(run.dst.writes.empty());
  EXPECT_EQ(run.checksum, 0);
}

TEST(CodecFrame, ChunksAndReportsStraddlingTheBufferSize) {
  struct Case {
    size_t size;
    std::vector<int64_t> reads;
    std::vector<int32_t> reports;
    std::vector<int64_t> writes;
  };
  const Case cases[] = {
      {1, {1}, {100}, {1}},
      {8191, {8191}, {100}, {8191}},
      {8192, {8192}, {100}, {8192}},  // written once, in the final flush
      {8193, {8192, 1}, {99, 100}, {8192, 1}},
  };
  for (const Case& c : cases) {
    FrameRun run;
    const Bytes in = RandomBytes(c.size, 3);
    RunCopy(run, in, pmExpand);
    EXPECT_EQ(run.src.reads, c.reads) << c.size;
    EXPECT_EQ(run.reports, c.reports) << c.size;
    EXPECT_EQ(run.dst.writes, c.writes) << c.size;
    EXPECT_EQ(run.dst.Data(), in);
    EXPECT_EQ(run.checksum, static_cast<int32_t>(ByteSum(in)));
  }
}

TEST(CodecFrame, ReportsOfALargeFileAreDoneOver3935) {
  FrameRun run;
  const Bytes in(393576, 1);
  RunCopy(run, in, pmExpand);
  ASSERT_EQ(run.reports.size(), 49u);
  for (size_t i = 0; i + 1 < run.reports.size(); ++i)
    EXPECT_EQ(run.reports[i], static_cast<int32_t>((i + 1) * 8192 / 3935));
  EXPECT_EQ(run.reports.back(), 100);
}

TEST(CodecFrame, CompressionBudgetIsTheInputSize) {
  for (int32_t n : {1, 5, 8192, 8193, 20000}) {
    FrameRun ok;
    RunCopy(ok, Bytes(static_cast<size_t>(n), 9), pmCompress);  // n writes of n: fine
    EXPECT_EQ(ok.written, n);
    // One byte more than the input raises on exactly the (n+1)-th write.
    CodecFrame::Settings settings;
    TMemoryStream src(Bytes(static_cast<size_t>(n), 9)), dst;
    int32_t sum = 0, calls = 0;
    EXPECT_THROW(RunInFrame(settings, dst, src, n, pmCompress, false, sum,
                            [&](CodecFrame& frame) {
                              ByteIO io(frame);
                              for (int32_t i = 0; i <= n; ++i) {
                                io.WriteOutputByte(1);
                                ++calls;
                              }
                              io.Commit();
                            }),
                 EUnableToCompress);
    EXPECT_EQ(calls, n);
  }
}

TEST(CodecFrame, KeyMixesOutputLeastSignificantByteFirstAndSumsPlainInput) {
  FrameRun run;
  const Bytes in = Hex("00 00 00 00 00 10 20");
  RunCopy(run, in, pmCompress, static_cast<int32_t>(0x44332211));
  EXPECT_EQ(ToHex(run.dst.Data()), "11 22 33 44 11 32 13");
  EXPECT_EQ(run.checksum, 0x30);  // the input sum, before mixing
}

TEST(CodecFrame, KeyMixesInputOnlyForKeyMixedFilesAndSumsTheOutput) {
  const Bytes mixed = Hex("11 22 33 44 11 32 13");
  FrameRun unmixed;
  RunCopy(unmixed, mixed, pmExpand, 0x44332211, /*key_mixed=*/false);
  EXPECT_EQ(unmixed.dst.Data(), mixed);
  FrameRun run;
  RunCopy(run, mixed, pmExpand, 0x44332211, /*key_mixed=*/true);
  EXPECT_EQ(ToHex(run.dst.Data()), "00 00 00 00 00 10 20");
  EXPECT_EQ(run.checksum, 0x30);
}

// A caller with a check of its own spares the output's sum; compression's
// sum of its input stays.
TEST(CodecFrame, OutputLeftUnsummedIsWrittenTheSame) {
  const Bytes in = RandomBytes(20000, 5);
  for (const TCProcessMode mode : {pmExpand, pmCompress}) {
    CodecFrame::Settings settings;
    settings.sum_output = false;
    TMemoryStream src(in), dst;
    int32_t sum = -1;
    RunInFrame(settings, dst, src, static_cast<int32_t>(in.size()), mode, false, sum, CopyBody);
    EXPECT_EQ(dst.Data(), in);
    EXPECT_EQ(sum, mode == pmExpand ? 0 : static_cast<int32_t>(ByteSum(in)));
  }
}

TEST(CodecFrame, KeyPositionRunsAcrossChunks) {
  const Bytes in = RandomBytes(20000, 11);
  FrameRun c;
  RunCopy(c, in, pmCompress, 0x0BADF00D);
  FrameRun e;
  RunCopy(e, c.dst.Data(), pmExpand, 0x0BADF00D, true);
  EXPECT_EQ(e.dst.Data(), in);
}

TEST(CodecFrame, AbortOnFirstReportEndsTheInput) {
  CodecFrame::Settings settings;
  settings.on_progress = [](int32_t& p) { p = -1; };
  TMemoryStream src(BytesOf("abcdef")), dst;
  int32_t sum = 0;
  bool eoi = false;
  uint8_t first = 0xFF;
  RunInFrame(settings, dst, src, 6, pmExpand, false, sum, [&](CodecFrame& frame) {
    ByteIO io(frame);
    first = io.ReadInputByte();
    eoi = io.EndOfInput();
    io.Commit();
  });
  EXPECT_EQ(first, 0);
  EXPECT_TRUE(eoi);
  // The RLE expander then ends without output.
  EXPECT_TRUE(Expand(1, BytesOf("abcdef"), 6, 0, false, [](int32_t& p) { p = -1; }).out.empty());
}

TEST(CodecFrame, ShortSourceShortensTheInput) {
  CodecFrame::Settings settings;
  TMemoryStream src(BytesOf("abc")), dst;
  int32_t sum = 0;
  RunInFrame(settings, dst, src, 100, pmExpand, false, sum, CopyBody);
  EXPECT_EQ(dst.Data(), BytesOf("abc"));
}

TEST(CodecFrame, CopyWithoutHandlerStillYieldsAndCopies) {
  FrameRun run;
  const Bytes in = TextLike(50000, 2);
  RunCopy(run, in, pmExpand, 0, false, /*with_handler=*/false);
  EXPECT_EQ(run.dst.Data(), in);
  EXPECT_TRUE(run.reports.empty());
}

// The LZ expanders' zero fill: past the end of the stored data 64 zero bytes
// are data, not EndOfInput, and the 65th read raises the bad checksum error
// (the data was all there: the stream is damaged). A source that ends before
// the stored data does is a truncated archive: the first read past its end
// raises that error, with no fill. Other runs see EndOfInput as before.
TEST(CodecFrame, ZeroFillAfterTheStoredDataThenBadChecksumOrTruncation) {
  for (const int32_t stored : {0, 1, 8192, 8193}) {
    for (const bool source_short : {false, true}) {
      SCOPED_TRACE(testing::Message() << stored << (source_short ? " of a source cut short" : ""));
      TMemoryStream src(RandomBytes(static_cast<size_t>(stored), 3)), dst;
      CodecFrame::Settings settings;
      settings.zero_fill_after_end = true;
      const int32_t claimed = source_short ? stored + 100 : stored;
      const int fill = source_short ? 0 : CodecFrame::kZeroFillBytes;
      int32_t checksum = 0;
      int taken = 0;
      const auto body = [&](CodecFrame& frame) {
        ByteIO io(frame);
        for (int32_t i = 0; i < stored; ++i) io.ReadInputByte();
        for (; taken < fill; ++taken) {
          ASSERT_EQ(io.ReadInputByte(), 0);
          ASSERT_FALSE(io.EndOfInput());
        }
        io.ReadInputByte();
        ++taken;
      };
      try {
        RunInFrame(settings, dst, src, claimed, pmExpand, false, checksum, body);
        ADD_FAILURE() << "no error";
      } catch (const EBadChecksum& e) {
        EXPECT_FALSE(source_short);
        EXPECT_STREQ(e.what(), "Bad checksum during expansion -- data may be invalid");
      } catch (const EArchiveTruncated& e) {
        EXPECT_TRUE(source_short);
        EXPECT_STREQ(e.what(), "Archive is truncated -- files are missing");
      }
      EXPECT_EQ(taken, fill);
    }
  }
  // In compression the setting changes nothing: the end is EndOfInput.
  FrameRun run;
  CodecFrame::Settings settings;
  settings.zero_fill_after_end = true;
  run.src.Data() = Bytes(10, 7);
  RunInFrame(settings, run.dst, run.src, 10, pmCompress, false, run.checksum, CopyBody);
  EXPECT_EQ(run.dst.Data(), Bytes(10, 7));
}

// An expander may write past 2 GiB by the rest of its last match: that is
// never the compression error (only compression has an output budget).
TEST(CodecFrame, ExpansionPastTwoGiBIsNotACompressionError) {
  TNullStream src, dst;
  int32_t checksum = 0;
  const Bytes block(1 << 16, 0);
  const int64_t total = int64_t{kMaxInt32} + 100000;
  RunInFrame({}, dst, src, 0, pmExpand, false, checksum, [&](CodecFrame& frame) {
    ByteIO io(frame);
    for (int64_t left = total; left > 0; left -= static_cast<int64_t>(block.size()))
      io.WriteOutputBytes(block.data(), static_cast<size_t>(std::min<int64_t>(left, block.size())));
    io.Commit();
  });
  EXPECT_EQ(dst.Size(), total);
}

TEST(EInOutError, MessagesByCode) {
  EXPECT_STREQ(EInOutError(2).what(), "File not found");
  EXPECT_STREQ(EInOutError(3).what(), "Invalid filename");
  EXPECT_STREQ(EInOutError(4).what(), "Too many open files");
  EXPECT_STREQ(EInOutError(5).what(), "File access denied");
  EXPECT_STREQ(EInOutError(101).what(), "Disk full");
  EXPECT_STREQ(EInOutError(32).what(), "I/O error 32");
}

}  // namespace
