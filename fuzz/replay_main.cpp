// Runs a fuzz target over files and directories of inputs, so that a committed
// corpus replays under any compiler in the ordinary test command. A path that
// does not exist, a directory without a file in it, or no path at all fails
// the run: a misspelt or emptied corpus must not pass as "replayed 0 inputs".
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fs = std::filesystem;

static void RunOne(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
}

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s CORPUS_DIR_OR_FILE...\n", argv[0]);
    return 1;
  }
  int count = 0;
  for (int i = 1; i < argc; ++i) {
    const fs::path p(argv[i]);
    std::error_code ec;
    if (fs::is_directory(p, ec)) {
      int in_directory = 0;
      for (const auto& e : fs::directory_iterator(p))
        if (e.is_regular_file()) {
          RunOne(e.path());
          ++in_directory;
        }
      if (in_directory == 0) {
        std::fprintf(stderr, "%s: no inputs in the directory\n", argv[i]);
        return 1;
      }
      count += in_directory;
    } else if (fs::is_regular_file(p, ec)) {
      RunOne(p);
      ++count;
    } else {
      std::fprintf(stderr, "%s: no such file or directory\n", argv[i]);
      return 1;
    }
  }
  std::printf("replayed %d inputs\n", count);
  return 0;
}
