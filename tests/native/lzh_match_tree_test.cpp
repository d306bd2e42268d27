// The match trees as the compressor drives them: after every kind of insertion
// and removal each tree stays a search tree of its strings, with every link
// and shared length right.
#include "compress/lzh_match_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "tests/support/test_support.h"

namespace {

using lzh::LzhMatchTree;

int CommonPrefix(const LzhMatchTree& t, int a, int b) {
  int i = 0;
  while (i < lzh::kMaxMatch && t.text[a + i] == t.text[b + i]) ++i;
  return i;
}

void ExpectWellFormed(const LzhMatchTree& t) {
  for (int p = 0; p < lzh::kRingSize; ++p) {
    const int up = t.ParentOf(p);
    if (up == LzhMatchTree::kNoNode) continue;
    if (up >= LzhMatchTree::kFirstRoot) {
      ASSERT_EQ(up, t.RootOf(p)) << p;
      ASSERT_EQ(t.RightChildOf(up), p) << p;
      ASSERT_EQ(t.SharedLengthOf(p), 1) << p;
      continue;
    }
    const bool left = t.LeftChildOf(up) == p;
    ASSERT_TRUE(left || t.RightChildOf(up) == p) << p;
    const int shared = CommonPrefix(t, p, up);
    ASSERT_GE(shared, 1) << p;               // one tree, one first byte
    ASSERT_LT(shared, lzh::kMaxMatch) << p;  // equal strings replace each other
    ASSERT_EQ(t.SharedLengthOf(p), shared) << p;
    ASSERT_EQ(left, t.text[p + shared] < t.text[up + shared]) << p;
    for (int c : {t.LeftChildOf(p), t.RightChildOf(p)}) {
      if (c != LzhMatchTree::kNoNode) {
        ASSERT_EQ(t.ParentOf(c), p) << c;
      }
    }
  }
}

TEST(LzhMatchTree, StaysOrderedWithRightSharedLengths) {
  // Text with runs and repeats: many equal strings, deep trees, removals of
  // nodes with no, one and two children.
  Bytes data = TextLike(30000, 11);
  for (size_t i = 0; i + 300 < data.size(); i += 1700)
    std::fill_n(data.begin() + i, 61 + i % 200, data[i]);
  const auto tree = std::make_unique<LzhMatchTree>();
  LzhMatchTree& t = *tree;
  t.InitMatchTree();
  for (int i = 0; i < lzh::kRingStart; ++i) t.text[i] = ' ';
  for (int i = 0; i < lzh::kMaxMatch; ++i) t.text[lzh::kRingStart + i] = data[i];
  for (int i = 1; i <= lzh::kMaxMatch; ++i) t.InsertString(lzh::kRingStart - i);
  t.InsertString(lzh::kRingStart);
  ExpectWellFormed(t);
  int s = 0, r = lzh::kRingStart;
  const auto remove_and_store = [&](uint8_t b) {
    t.RemoveString(s);
    t.Store(s, b);
    s = (s + 1) & lzh::kRingMask;
  };
  for (size_t k = lzh::kMaxMatch, checks = 0; k < data.size(); ++checks) {
    if (k % 3 != 0 && k + 1 < data.size()) {
      // Two positions, side by side where the compressor would run them so.
      remove_and_store(data[k]);
      const int r1 = (r + 1) & lzh::kRingMask, r2 = (r + 2) & lzh::kRingMask;
      const bool together = t.RootOf(r1) != t.RootOf(r2) && t.RootOf(r1) != t.TreeOf(s);
      if (!together) t.InsertString(r1);
      remove_and_store(data[k + 1]);
      if (together)
        t.InsertTwoStrings(r1, r2);
      else
        t.InsertString(r2);
      r = r2;
      k += 2;
    } else {
      remove_and_store(data[k]);
      r = (r + 1) & lzh::kRingMask;
      t.InsertString(r);
      k += 1;
    }
    if (checks % 997 == 0) ExpectWellFormed(t);
  }
  ExpectWellFormed(t);
}

}  // namespace
