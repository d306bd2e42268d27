// The LZH adaptive model under any sequence of symbols, against the plain
// model of the tests (tests/support/lzh_reference.h): after every run of
// updates its weights, children and parents must be the reference's, through
// the swap searches and the rebuilds at the weight limit. Each two input
// bytes are one run: a symbol (the first byte and the low bit of the second)
// updated 1 to 128 times (the rest of the second), so that a few hundred
// bytes reach several rebuilds. Runs alternate between the model's two
// updates, by itself and along the path to the leaf. Any mismatch aborts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "compress/lzh_model.h"
#include "fuzz/fuzz_assert.h"
#include "tests/support/lzh_reference.h"

namespace {

static_assert(sizeof(lzh::LzhModel::weight) == sizeof(lzh_reference::Model::freq));
static_assert(sizeof(lzh::LzhModel::child) == sizeof(lzh_reference::Model::son));
static_assert(sizeof(lzh::LzhModel::parent) == sizeof(lzh_reference::Model::prnt));

bool Same(const lzh::LzhModel& m, const lzh_reference::Model& ref) {
  return std::memcmp(m.weight, ref.freq, sizeof m.weight) == 0 &&
         std::memcmp(m.child, ref.son, sizeof m.child) == 0 &&
         std::memcmp(m.parent, ref.prnt, sizeof m.parent) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto model = std::make_unique<lzh::LzhModel>();
  const auto ref = std::make_unique<lzh_reference::Model>();
  model->InitModel();
  ref->Init();
  FUZZ_ASSERT_MSG(Same(*model, *ref), "LZH model: the initial tree differs from the plain model's");
  std::vector<uint16_t> path;
  for (size_t i = 0; i + 1 < size; i += 2) {
    const int symbol = (data[i] | ((data[i + 1] & 1) << 8)) % lzh::kSymbolCount;
    const int times = (data[i + 1] >> 1) + 1;
    for (int t = 0; t < times; ++t) {
      if ((i / 2) % 2 == 0) {
        model->UpdateModel(symbol);
      } else {
        path.clear();
        for (int k = model->parent[symbol + lzh::kNodeCount]; k != lzh::kRootNode;
             k = model->parent[k])
          path.insert(path.begin(), static_cast<uint16_t>(k));
        model->UpdateModelAlong(symbol, path.data(), static_cast<int>(path.size()));
      }
      ref->Update(symbol);
    }
    FUZZ_ASSERT_MSG(Same(*model, *ref),
                    "LZH model: the tree differs from the plain model's after an update");
  }
  return 0;
}
