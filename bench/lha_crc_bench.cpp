// The CRC-16 of LHA members, each way the processor here supports, over
// 32 MB in the 8192-byte pieces the codec frame writes, beside the
// byte-at-a-time table.
#include <benchmark/benchmark.h>

#include <vector>

#include "compress/codec_frame.h"
#include "compress/crc16.h"
#include "compress/lha_crc.h"

namespace {

constexpr size_t kCrcBytes = 32 << 20;

std::vector<uint8_t> CrcInput() {
  std::vector<uint8_t> data(kCrcBytes);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 131 + (i >> 9));
  return data;
}

template <typename Crc>
void RunCrc(benchmark::State& state, Crc crc_of) {
  const std::vector<uint8_t> data = CrcInput();
  for (auto _ : state) {
    uint16_t crc = 0;
    for (size_t at = 0; at < data.size(); at += CodecBufferSize)
      crc = crc_of(crc, data.data() + at, CodecBufferSize);
    benchmark::DoNotOptimize(crc);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kCrcBytes));
}

void BM_LhaCrc(benchmark::State& state) {
  const auto kernel = static_cast<lha::CrcKernel>(state.range(0));
  if (!lha::Supported(kernel)) return state.SkipWithError("not supported by this processor");
  RunCrc(state, [kernel](uint16_t crc, const uint8_t* p, size_t n) {
    return lha::UpdateCrcWith(kernel, crc, p, n);
  });
}
// 0: eight tables, 1: PCLMULQDQ, 2: AVX-512 VPCLMULQDQ.
BENCHMARK(BM_LhaCrc)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_Crc16Bytewise(benchmark::State& state) {
  RunCrc(state, crc16::Update);
}
BENCHMARK(BM_Crc16Bytewise)->Unit(benchmark::kMillisecond);

}  // namespace
