// The codec frame's primitives: a plain copy through ReadInputByte and
// WriteOutputByte beside memcpy, RLE in both directions, and the references
// every codec is measured against (bench_support.h).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/bench_support.h"
#include "compress/codec_frame.h"
#include "compress/stream.h"

namespace {

constexpr size_t kCopyBytes = 32 << 20;

// A codec that copies its input, a function of its own as every codec is.
[[gnu::noinline]] void CopyCodec(CodecFrame& frame) {
  ByteIO io(frame);
  for (;;) {
    const uint8_t b = io.ReadInputByte();
    if (io.EndOfInput()) break;
    io.WriteOutputByte(b);
  }
  io.Commit();
}

void BM_CopyThroughPrimitives(benchmark::State& state) {
  std::vector<uint8_t> data(kCopyBytes);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 131 + (i >> 9));
  const CodecFrame::Settings settings;
  // Streams made once, so that page faults of fresh memory are not measured.
  TMemoryStream src(data), dst;
  dst.Data().reserve(data.size());
  for (auto _ : state) {
    src.SetPosition(0);
    dst.Clear();
    int32_t sum = 0;
    RunInFrame(settings, dst, src, static_cast<int32_t>(data.size()), pmExpand, false, sum,
               CopyCodec);
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kCopyBytes));
}
BENCHMARK(BM_CopyThroughPrimitives)->Unit(benchmark::kMillisecond);

// The same bytes moved by memcpy through the same two streams and 8 KB buffers.
void BM_CopyMemcpy(benchmark::State& state) {
  std::vector<uint8_t> data(kCopyBytes);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 131 + (i >> 9));
  std::vector<uint8_t> buf(CodecBufferSize);
  TMemoryStream src(data), dst;
  dst.Data().reserve(data.size());
  for (auto _ : state) {
    src.SetPosition(0);
    dst.Clear();
    for (;;) {
      const int64_t n = src.Read(buf.data(), CodecBufferSize);
      if (n <= 0) break;
      dst.Write(buf.data(), n);
    }
    benchmark::DoNotOptimize(dst.Data().data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kCopyBytes));
}
BENCHMARK(BM_CopyMemcpy)->Unit(benchmark::kMillisecond);

// Plain memcpy of the whole buffer, no streams.
void BM_Memcpy(benchmark::State& state) {
  std::vector<uint8_t> data(kCopyBytes, 7), out(kCopyBytes);
  for (auto _ : state) {
    std::memcpy(out.data(), data.data(), data.size());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kCopyBytes));
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);

const int registered = [] {
  RegisterCodecBenchmarks(1, "RLE");
  RegisterReferenceBenchmarks();
  return 0;
}();

}  // namespace
