// Inputs of many shapes for the compressors' checks: sizes at the edges of
// both windows and of the frame's buffers, runs, repeats at exactly the
// largest distances, skewed alphabets that drive the Huffman codes to their
// longest, periodic data, ascending tables, noise and mixtures. Every shape
// comes from a fixed seed, so the same bytes come out on every platform.
#pragma once

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/test_support.h"

struct NamedInput {
  std::string name;
  Bytes data;
};

inline std::vector<NamedInput> InputShapes() {
  std::vector<NamedInput> v;
  const auto add = [&v](std::string name, Bytes b) {
    v.push_back({std::move(name), std::move(b)});
  };

  add("empty", {});
  add("one-A", BytesOf("A"));
  add("one-zero", Bytes(1, 0));
  for (size_t n :
       {2u,    3u,    59u,   60u,   61u,   255u,  256u,  257u,  4035u,  4036u,  4037u,  4095u,
        4096u, 4097u, 7935u, 7936u, 7937u, 8191u, 8192u, 8193u, 16383u, 16384u, 16385u, 24577u})
    add("text-" + std::to_string(n), TextLike(n, static_cast<uint32_t>(n)));

  // Runs: one long run, runs of varying length over a few values, a run
  // that ends just past a full match of either codec.
  add("zeros-100000", Bytes(100000, 0));
  {
    std::mt19937 rng(11);
    Bytes b;
    while (b.size() < 120000)
      b.insert(b.end(), 1 + rng() % 700, static_cast<uint8_t>("ab\0\xff"[rng() % 4]));
    add("varying-runs", b);
  }
  for (size_t n : {61u, 62u, 257u, 258u, 513u}) {
    Bytes b = TextLike(3000, 5);
    b.insert(b.end(), n, 'x');
    const Bytes tail = TextLike(500, 6);
    b.insert(b.end(), tail.begin(), tail.end());
    add("run-" + std::to_string(n), b);
  }

  // A block repeated at exactly the distance d, over noise: the match is
  // there only at the window's edge.
  for (size_t d : {4035u, 4036u, 4037u, 4095u, 4096u, 4097u, 8190u, 8191u, 8192u, 8193u}) {
    Bytes b = RandomBytes(d + 3000, static_cast<uint32_t>(d));
    const Bytes block = TextLike(400, 3);
    std::copy(block.begin(), block.end(), b.begin() + 1000);
    std::copy(block.begin(), block.end(), b.begin() + 1000 + static_cast<std::ptrdiff_t>(d));
    add("repeat-at-" + std::to_string(d), b);
  }
  // A 1000-byte block many times over: full matches replace older strings.
  {
    const Bytes block = RandomBytes(1000, 21);
    Bytes b;
    for (int i = 0; i < 40; ++i) b.insert(b.end(), block.begin(), block.end());
    add("repeated-block", b);
  }

  // Skewed alphabets: geometric (long codes), two symbols, sixteen symbols,
  // and Fibonacci frequencies, whose Huffman depths exceed 16 bits.
  for (unsigned keep : {1u, 2u, 4u}) {
    std::mt19937 rng(keep);
    Bytes b(60000);
    for (auto& x : b) {
      int s = 0;
      while (s < 255 && rng() % 8 < keep) ++s;
      x = static_cast<uint8_t>(s);
    }
    add("geometric-" + std::to_string(keep), b);
  }
  {
    std::mt19937 rng(2);
    Bytes b(50000);
    for (auto& x : b) x = rng() % 5 == 0 ? 'y' : 'n';
    add("two-symbols", b);
  }
  {
    std::mt19937 rng(16);
    Bytes b(50000);
    for (auto& x : b) x = static_cast<uint8_t>('A' + rng() % 16);
    add("sixteen-symbols", b);
  }
  {
    Bytes b;
    uint32_t f0 = 1, f1 = 1;
    for (int s = 0; s < 24; ++s) {
      b.insert(b.end(), f0, static_cast<uint8_t>(s * 7 + 1));
      const uint32_t f2 = f0 + f1;
      f0 = f1;
      f1 = f2;
    }
    std::mt19937 rng(24);
    for (size_t i = b.size() - 1; i > 0; --i) std::swap(b[i], b[rng() % (i + 1)]);
    add("fibonacci", b);
  }

  // Periodic data of short and window-sized periods.
  for (size_t period : {1u, 2u, 3u, 7u, 8u, 9u, 255u, 256u, 257u, 4096u, 8192u}) {
    const Bytes unit = RandomBytes(period, static_cast<uint32_t>(period) + 100);
    Bytes b;
    while (b.size() < 40000 + period) b.insert(b.end(), unit.begin(), unit.end());
    add("period-" + std::to_string(period), b);
  }

  // Ascending table lines, which build long chains of near-equal strings.
  {
    Bytes b;
    for (int i = 0; b.size() < 80000; ++i) {
      const std::string line =
          "<U" + std::to_string(10000 + i * 3) + "> /x" + std::to_string(i % 97) + "\n";
      b.insert(b.end(), line.begin(), line.end());
    }
    add("table", b);
  }
  add("noise", RandomBytes(30000, 7));
  {
    Bytes b = TextLike(150000, 9);
    const Bytes noise = RandomBytes(5000, 9);
    std::copy(noise.begin(), noise.end(), b.begin() + 40000);
    std::fill(b.begin() + 70000, b.begin() + 80000, 0);
    add("mixed", b);
  }
  add("text-300000", TextLike(300000, 12));
  return v;
}
