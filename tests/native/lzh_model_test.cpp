// The adaptive model of LZH: its initial code, the update with its swap search
// checked against a step-by-step search, and the rebuild at the weight limit.
#include "compress/lzh_model.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "tests/support/lzh_reference.h"

namespace {

using lzh::LzhModel;

int CodeLength(const LzhModel& m, int symbol) {
  int n = 0;
  for (int k = m.parent[symbol + lzh::kNodeCount]; k != lzh::kRootNode; k = m.parent[k]) ++n;
  return n;
}

// The sibling property and the links, as every update must leave them.
void ExpectWellFormed(const LzhModel& m) {
  for (int i = 0; i < lzh::kRootNode; ++i) ASSERT_LE(m.weight[i], m.weight[i + 1]) << "node " << i;
  for (int i = 0; i < lzh::kNodeCount; ++i) {
    const int c = m.child[i];
    if (c >= lzh::kNodeCount) {
      ASSERT_EQ(m.parent[c], i);
      ASSERT_GE(m.weight[i], 1);
    } else {
      ASSERT_EQ(c % 2, 0);
      ASSERT_LT(c + 1, i);
      ASSERT_EQ(m.weight[i], m.weight[c] + m.weight[c + 1]) << "node " << i;
      ASSERT_EQ(m.parent[c], i);
      ASSERT_EQ(m.parent[c + 1], i);
    }
  }
  ASSERT_EQ(m.parent[lzh::kRootNode], 0);
  ASSERT_EQ(m.weight[lzh::kNodeCount], 0xFFFF);
}

TEST(LzhModel, InitialCodeHasNineBitsBelow116AndEightFrom116) {
  LzhModel m;
  m.InitModel();
  ExpectWellFormed(m);
  EXPECT_EQ(m.weight[lzh::kRootNode], 314);
  for (int s = 0; s < lzh::kSymbolCount; ++s)
    EXPECT_EQ(CodeLength(m, s), s < 116 ? 9 : 8) << "symbol " << s;
}

// The nodes from the root (not included) down to a symbol's leaf.
std::vector<uint16_t> PathTo(const LzhModel& m, int symbol) {
  std::vector<uint16_t> path;
  for (int k = m.parent[symbol + lzh::kNodeCount]; k != lzh::kRootNode; k = m.parent[k])
    path.insert(path.begin(), static_cast<uint16_t>(k));
  return path;
}

// Skewed symbol streams make long runs of equal weight and many swaps, and run
// through several rebuilds; the model must match a plain transcription of the
// update at every step, updated by itself or along the path to the leaf.
TEST(LzhModel, UpdatesMatchStepByStepSwapSearch) {
  for (uint32_t seed : {1u, 2u, 3u}) {
    std::mt19937 rng(seed);
    LzhModel m;
    m.InitModel();
    lzh_reference::Model ref;
    ref.Init();
    for (int n = 0; n < 120000; ++n) {
      const int s = seed == 1   ? static_cast<int>(rng() % 314)
                    : seed == 2 ? static_cast<int>((rng() % 20) * (rng() % 16))
                                : (n % 1000 < 500 ? 32 : static_cast<int>(rng() % 314));
      if (n % 2 == 0) {
        m.UpdateModel(s);
      } else {
        const std::vector<uint16_t> path = PathTo(m, s);
        m.UpdateModelAlong(s, path.data(), static_cast<int>(path.size()));
      }
      ref.Update(s);
      if (n % 4999 == 0 || n == 32454) {
        ASSERT_EQ(std::memcmp(m.weight, ref.freq, sizeof m.weight), 0) << "update " << n;
        ASSERT_EQ(std::memcmp(m.child, ref.son, sizeof m.child), 0) << "update " << n;
        ASSERT_EQ(std::memcmp(m.parent, ref.prnt, sizeof m.parent), 0) << "update " << n;
        ExpectWellFormed(m);
      }
    }
  }
}

// The swap's search looks at several weights at once: a run of equal weight
// of every length, starting anywhere, must end where a step-by-step scan
// ends it, also across a group's edge, near the top of the array and at the
// sentinel, with weights on both sides of 0x8000 (compared unsigned).
TEST(LzhModel, LastLighterEndsEveryRunWhereAStepByStepScanDoes) {
  struct Weights {
    uint16_t lighter, run, heavier;
  };
  for (const Weights v : {Weights{1, 5, 9}, Weights{0x7FFE, 0x7FFF, 0x8000}}) {
    const unsigned k = v.run + 1u;
    uint16_t w[lzh::kNodeCount + 1];
    for (int start = 0; start < lzh::kNodeCount; ++start) {
      for (int end = start; end < lzh::kNodeCount; ++end) {
        for (int i = 0; i < lzh::kNodeCount; ++i)
          w[i] = i < start ? v.lighter : i <= end ? v.run : v.heavier;
        w[lzh::kNodeCount] = 0xFFFF;
        ASSERT_EQ(lzh::LastLighter(w, static_cast<unsigned>(start), k), static_cast<unsigned>(end))
            << "run " << start << " to " << end << " of weight " << v.run;
      }
    }
  }
}

TEST(LzhModel, FirstRebuildComesWithUpdate32455) {
  LzhModel m;
  m.InitModel();
  // The root starts at 314 and gains 1 per update.
  for (int n = 1; n <= 32454; ++n) m.UpdateModel(n % 7 == 0 ? 256 : 'e');
  EXPECT_EQ(m.weight[lzh::kRootNode], 0x8000);
  ExpectWellFormed(m);
  m.UpdateModel('e');  // rebuilds first
  ExpectWellFormed(m);
  EXPECT_LT(m.weight[lzh::kRootNode], 0x8000);
  EXPECT_GT(m.weight[lzh::kRootNode], 0x8000 / 2);
  for (int i = 0; i < lzh::kNodeCount; ++i) {
    if (m.child[i] >= lzh::kNodeCount) {
      EXPECT_GE(m.weight[i], 1);
    }
  }
}

TEST(LzhModel, RebuildHalvesLeavesRoundingUp) {
  LzhModel m;
  m.InitModel();
  for (int n = 0; n < 1000; ++n) m.UpdateModel('a');
  for (int n = 0; n < 3; ++n) m.UpdateModel('b');
  const int leaf_a = m.parent['a' + lzh::kNodeCount];
  const int leaf_b = m.parent['b' + lzh::kNodeCount];
  EXPECT_EQ(m.weight[leaf_a], 1001);
  EXPECT_EQ(m.weight[leaf_b], 4);
  m.RebuildModel();
  ExpectWellFormed(m);
  EXPECT_EQ(m.weight[m.parent['a' + lzh::kNodeCount]], 501);
  EXPECT_EQ(m.weight[m.parent['b' + lzh::kNodeCount]], 2);
  EXPECT_EQ(m.weight[m.parent['c' + lzh::kNodeCount]], 1);
  EXPECT_EQ(m.weight[lzh::kRootNode], 501 + 2 + 312);
}

TEST(LzhPositionCode, GroupEndsHaveTheirLengths) {
  struct End {
    int u, length, code;
  };
  // Codes as the top bits of eight: 000, 0100, 01010, 100100, 1100000, 11110000 ...
  for (const End e : {End{0, 3, 0x00}, End{1, 4, 0x20}, End{3, 4, 0x40}, End{4, 5, 0x50},
                      End{11, 5, 0x88}, End{12, 6, 0x90}, End{23, 6, 0xBC}, End{24, 7, 0xC0},
                      End{47, 7, 0xEE}, End{48, 8, 0xF0}, End{63, 8, 0xFF}}) {
    EXPECT_EQ(lzh::kPositionCode.length[e.u], e.length) << e.u;
    EXPECT_EQ(lzh::kPositionCode.code[e.u], e.code) << e.u;
    EXPECT_EQ(lzh::kPositionCode.upper[e.code], e.u);
    EXPECT_EQ(lzh::kPositionCode.upper_length[e.code], e.length);
  }
  for (int b = 0; b < 256; ++b) {
    const int u = lzh::kPositionCode.upper[b];
    const int len = lzh::kPositionCode.upper_length[b];
    EXPECT_EQ(b >> (8 - len), lzh::kPositionCode.code[u] >> (8 - len)) << "prefix of " << b;
  }
}

}  // namespace
