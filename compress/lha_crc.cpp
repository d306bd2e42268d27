#include "compress/lha_crc.h"

#include <array>
#include <bit>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "compress/crc16.h"

namespace lha {
namespace {

using Table = std::array<uint16_t, 256>;

// Table k holds the CRC of a byte followed by k zero bytes, so that eight
// bytes' contributions combine by XOR.
inline constexpr std::array<Table, 8> kSliced = [] {
  std::array<Table, 8> t{};
  t[0] = crc16::kTable;
  for (int k = 1; k < 8; ++k)
    for (int i = 0; i < 256; ++i)
      t[k][i] = static_cast<uint16_t>((t[k - 1][i] >> 8) ^ crc16::kTable[t[k - 1][i] & 0xFF]);
  return t;
}();

// Eight bytes, taken as one little-endian word.
[[gnu::always_inline]] inline uint16_t Step8(uint16_t crc, const uint8_t* p) {
  uint64_t w;
  std::memcpy(&w, p, sizeof w);
  if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
  w ^= crc;
  return kSliced[7][w & 0xFF] ^ kSliced[6][(w >> 8) & 0xFF] ^ kSliced[5][(w >> 16) & 0xFF] ^
         kSliced[4][(w >> 24) & 0xFF] ^ kSliced[3][(w >> 32) & 0xFF] ^
         kSliced[2][(w >> 40) & 0xFF] ^ kSliced[1][(w >> 48) & 0xFF] ^ kSliced[0][w >> 56];
}

#if defined(__x86_64__)
// With carry-less multiplication: the bytes, 16 at a time in a 128-bit
// register, are folded into the next 16 so that what is left is 16 bytes
// with the same CRC as all that went before. A register loaded little-endian
// holds the bytes' bits reversed (the first one lowest), and so does its
// product: a 64-bit half times rev16(r) << 48 is the half times r times x,
// placed as the bits 128 apart. The first 8 bytes of 16 stand 192 bits
// before the end of the next 16, the other 8 bytes 128: they are multiplied
// by x^191 and x^127 modulo the CRC's polynomial, x^16 + x^15 + x^2 + 1
// (x^575 and x^511 for 64 bytes on).
constexpr uint16_t XPowerMod(int n) {
  uint32_t r = 1;
  for (int i = 0; i < n; ++i) {
    r <<= 1;
    if (r & 0x10000) r ^= 0x18005;
  }
  return static_cast<uint16_t>(r);
}
constexpr uint64_t FoldConstant(int n) {
  uint16_t r = XPowerMod(n), reversed = 0;
  for (int b = 0; b < 16; ++b)
    if (r >> b & 1) reversed = static_cast<uint16_t>(reversed | 1u << (15 - b));
  return static_cast<uint64_t>(reversed) << 48;
}

// The fold constants for 16 bytes moved kBits on: the first 8 by
// x^(kBits + 63), the other 8 by x^(kBits - 1). Computed as the program is
// compiled: the powers take up to some thousand steps each.
template <int kBits>
inline __m128i FoldConstants() {
  constexpr uint64_t kFirst = FoldConstant(kBits + 63), kOther = FoldConstant(kBits - 1);
  return _mm_set_epi64x(static_cast<long long>(kOther), static_cast<long long>(kFirst));
}

// x times the fold constants k: the 16 bytes of x moved onto those 16 (k for
// 16 bytes on) or 64 bytes on.
__attribute__((target("pclmul,sse2"))) inline __m128i FoldBy(__m128i x, __m128i k) {
  return _mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x00), _mm_clmulepi64_si128(x, k, 0x11));
}

// Returns the bytes folded into 16 with the same CRC (from state 0) as the
// first n of p, n a multiple of 16 and at least 64; the state crc goes into
// the first two bytes. Four registers take 64 bytes a step, so that their
// multiplications overlap; then they are folded into one.
__attribute__((target("pclmul,sse2"))) void Fold(uint16_t crc, const uint8_t* p, size_t n,
                                                 uint8_t* out) {
  const auto load = [p](size_t at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
  };
  const __m128i by16 = FoldConstants<128>(), by64 = FoldConstants<512>();
  __m128i x0 = _mm_xor_si128(load(0), _mm_cvtsi32_si128(crc));
  __m128i x1 = load(16), x2 = load(32), x3 = load(48);
  size_t i = 64;
  for (; i + 64 <= n; i += 64) {
    x0 = _mm_xor_si128(FoldBy(x0, by64), load(i));
    x1 = _mm_xor_si128(FoldBy(x1, by64), load(i + 16));
    x2 = _mm_xor_si128(FoldBy(x2, by64), load(i + 32));
    x3 = _mm_xor_si128(FoldBy(x3, by64), load(i + 48));
  }
  __m128i x = _mm_xor_si128(FoldBy(x0, by16), x1);
  x = _mm_xor_si128(FoldBy(x, by16), x2);
  x = _mm_xor_si128(FoldBy(x, by16), x3);
  for (; i < n; i += 16) x = _mm_xor_si128(FoldBy(x, by16), load(i));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), x);
}

#if !defined(_WIN32)
// The same folding 64 bytes to a register, four 128-bit lanes multiplied at
// once (AVX-512's VPCLMULQDQ): four registers take 256 bytes a step. Left
// out on Windows, whose GCC does not align the stack for 64-byte registers
// it may spill there.
#define TARN_WIDE __attribute__((target("avx512f,vpclmulqdq,pclmul,sse2")))
TARN_WIDE inline __m512i FoldBy(__m512i x, __m512i k) {
  return _mm512_xor_si512(_mm512_clmulepi64_epi128(x, k, 0x00),
                          _mm512_clmulepi64_epi128(x, k, 0x11));
}
TARN_WIDE inline __m512i Load512(const uint8_t* p) {
  return _mm512_loadu_si512(p);
}
// A 128-bit value in every lane, and one lane out: in their masked forms,
// every lane kept, as GCC 12's plain ones warn of an undefined operand.
TARN_WIDE inline __m512i EveryLane(__m128i x) {
  return _mm512_maskz_broadcast_i32x4(0xFFFF, x);
}
template <int kLane>
TARN_WIDE inline __m128i Lane(__m512i x) {
  return _mm512_maskz_extracti32x4_epi32(0xF, x, kLane);
}

// As Fold, n a multiple of 16 and at least 256.
TARN_WIDE void FoldWide(uint16_t crc, const uint8_t* p, size_t n, uint8_t* out) {
  const __m512i by64 = EveryLane(FoldConstants<512>());
  const __m512i by256 = EveryLane(FoldConstants<2048>());
  __m512i x0 = _mm512_xor_si512(
      Load512(p), _mm512_inserti32x4(_mm512_setzero_si512(), _mm_cvtsi32_si128(crc), 0));
  __m512i x1 = Load512(p + 64), x2 = Load512(p + 128), x3 = Load512(p + 192);
  size_t i = 256;
  for (; i + 256 <= n; i += 256) {
    x0 = _mm512_xor_si512(FoldBy(x0, by256), Load512(p + i));
    x1 = _mm512_xor_si512(FoldBy(x1, by256), Load512(p + i + 64));
    x2 = _mm512_xor_si512(FoldBy(x2, by256), Load512(p + i + 128));
    x3 = _mm512_xor_si512(FoldBy(x3, by256), Load512(p + i + 192));
  }
  __m512i x = _mm512_xor_si512(FoldBy(x0, by64), x1);
  x = _mm512_xor_si512(FoldBy(x, by64), x2);
  x = _mm512_xor_si512(FoldBy(x, by64), x3);
  for (; i + 64 <= n; i += 64) x = _mm512_xor_si512(FoldBy(x, by64), Load512(p + i));
  // The four lanes onto the last: from 48, 32 and 16 bytes before it.
  const __m128i by16 = FoldConstants<128>();
  __m128i r = _mm_xor_si128(FoldBy(Lane<0>(x), FoldConstants<384>()),
                            FoldBy(Lane<1>(x), FoldConstants<256>()));
  r = _mm_xor_si128(r, FoldBy(Lane<2>(x), by16));
  r = _mm_xor_si128(r, Lane<3>(x));
  for (; i < n; i += 16)
    r = _mm_xor_si128(FoldBy(r, by16), _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), r);
}
#undef TARN_WIDE
#endif
#endif

}  // namespace

bool Supported(CrcKernel k) {
  switch (k) {
    case CrcKernel::kTables:
      return true;
    case CrcKernel::kClmul:
#if defined(__x86_64__)
      return __builtin_cpu_supports("pclmul");
#else
      return false;
#endif
    case CrcKernel::kWideClmul:
#if defined(__x86_64__) && !defined(_WIN32)
      return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("vpclmulqdq");
#else
      return false;
#endif
  }
  return false;
}

uint16_t UpdateCrcWith(CrcKernel k, uint16_t crc, const uint8_t* p, size_t n) {
#if defined(__x86_64__)
  const size_t whole = n & ~size_t{15};
  void (*fold)(uint16_t, const uint8_t*, size_t, uint8_t*) = nullptr;
  if (k == CrcKernel::kClmul && n >= 64) fold = Fold;
#if !defined(_WIN32)
  if (k == CrcKernel::kWideClmul) fold = n >= 256 ? FoldWide : n >= 64 ? Fold : nullptr;
#endif
  if (fold) {
    uint8_t folded[16];
    fold(crc, p, whole, folded);
    crc = Step8(Step8(0, folded), folded + 8);
    p += whole;
    n -= whole;
  }
#else
  (void)k;
#endif
  while (n >= 8) {
    crc = Step8(crc, p);
    p += 8;
    n -= 8;
  }
  return crc16::Update(crc, p, n);
}

namespace {
// The fastest kernel here, chosen once.
const CrcKernel kBest = Supported(CrcKernel::kWideClmul) ? CrcKernel::kWideClmul
                        : Supported(CrcKernel::kClmul)   ? CrcKernel::kClmul
                                                         : CrcKernel::kTables;
}  // namespace

uint16_t UpdateCrc(uint16_t crc, const uint8_t* p, size_t n) {
  return UpdateCrcWith(kBest, crc, p, n);
}

}  // namespace lha
