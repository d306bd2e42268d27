// The adaptive model's set-up and its rebuild; the per-symbol update is inline
// in the header, on the hot paths of both directions.
#include "compress/lzh_model.h"

#include <cstring>

namespace lzh {

void LzhModel::InitModel() {
  for (int s = 0; s < kSymbolCount; ++s) {
    weight[s] = 1;
    child[s] = static_cast<uint16_t>(s + kNodeCount);
    parent[s + kNodeCount] = static_cast<uint16_t>(s);
  }
  for (int i = 0, j = kSymbolCount; j < kNodeCount; i += 2, ++j) {
    weight[j] = static_cast<uint16_t>(weight[i] + weight[i + 1]);
    child[j] = static_cast<uint16_t>(i);
    parent[i] = parent[i + 1] = static_cast<uint16_t>(j);
  }
  weight[kNodeCount] = 0xFFFF;
  parent[kRootNode] = 0;
}

void LzhModel::RebuildModel() {
  // The leaves, halved, to the front in their old order (which is sorted).
  int j = 0;
  for (int i = 0; i < kNodeCount; ++i) {
    if (child[i] >= kNodeCount) {
      weight[j] = static_cast<uint16_t>((weight[i] + 1) / 2);
      child[j] = child[i];
      ++j;
    }
  }
  // Each new inner node joins the next two nodes and goes behind every node
  // that is not heavier than it.
  for (int i = 0, k = kSymbolCount; k < kNodeCount; i += 2, ++k) {
    const unsigned f = weight[i] + weight[i + 1];
    int l = k - 1;
    while (f < weight[l]) --l;
    ++l;
    std::memmove(&weight[l + 1], &weight[l], (k - l) * sizeof weight[0]);
    std::memmove(&child[l + 1], &child[l], (k - l) * sizeof child[0]);
    weight[l] = static_cast<uint16_t>(f);
    child[l] = static_cast<uint16_t>(i);
  }
  for (int i = 0; i < kNodeCount; ++i) {
    const unsigned k = child[i];
    parent[k] = static_cast<uint16_t>(i);
    if (k < kNodeCount) parent[k + 1] = static_cast<uint16_t>(i);
  }
}

}  // namespace lzh
