// a with --fast LH5 on files of several pieces, each piece a job of its own:
// the same archive for any number of jobs and any memory budget, in both
// formats, its member the one the writer makes on one thread; a file whose
// stream does not shrink stored; every file extracted as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "compress/lh5_pieces.h"
#include "compress/lha_header.h"
#include "compress/lha_writer.h"
#include "compress/stream.h"
#include "compress/tcompress.h"
#include "tests/support/test_support.h"
#include "tools/archiver.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kPiece = static_cast<size_t>(lh5::kPieceSize);

// The stored data of the LHA member named name.
Bytes LhaMemberData(const Bytes& archive, const std::string& name, std::string& method) {
  TMemoryStream in(archive);
  lha::Header h;
  for (int64_t pos = 0; lha::ReadHeader(in, pos, in.Size(), h);
       pos = h.data_pos + static_cast<int64_t>(h.stored_size)) {
    if (h.name != name) continue;
    method = h.method;
    const auto at = archive.begin() + h.data_pos;
    return Bytes(at, at + static_cast<long>(h.stored_size));
  }
  ADD_FAILURE() << "no member " << name;
  return {};
}

TEST(ArchiverPieces, JobsAndMemoryBudgetDoNotChangeTheBytes) {
  TempDir tmp;
  const fs::path src = tmp.path() / "src";
  fs::create_directories(src);
  const Bytes text = TextLike(2 * kPiece + kPiece / 3, 1);
  const Bytes noise = RandomBytes(kPiece + 1000, 2);  // does not shrink: stored
  WriteFileBytes(src / "a-small.txt", TextLike(5000, 3));
  WriteFileBytes(src / "b-text.txt", text);
  WriteFileBytes(src / "c-noise.bin", noise);
  WriteFileBytes(src / "d-small.txt", TextLike(70000, 4));
  ArchiverOptions opt;
  opt.quiet = true;
  opt.fast = true;
  opt.directory = src.string();
  const struct {
    unsigned jobs;
    int64_t budget;
  } kRuns[] = {{1, int64_t{64} << 20}, {2, 0}, {8, int64_t{64} << 20}, {8, 1500000}};
  for (const char* name : {"x.arc", "x.lzh"}) {
    SCOPED_TRACE(name);
    Bytes first;
    for (const auto& run : kRuns) {
      opt.jobs = run.jobs;
      opt.memory_budget = run.budget;
      const fs::path archive = tmp.path() / name;
      fs::remove(archive);
      ASSERT_EQ(CreateArchive(archive.string(), {"."}, opt, stdout, stderr), 0);
      const Bytes bytes = ReadFileBytes(archive);
      if (first.empty()) first = bytes;
      EXPECT_TRUE(bytes == first) << run.jobs << " jobs, budget " << run.budget;
    }
    const fs::path out = tmp.path() / "out";
    fs::remove_all(out);
    opt.directory = out.string();
    ASSERT_EQ(ExtractArchive((tmp.path() / name).string(), {}, opt, stdout, stderr), 0);
    opt.directory = src.string();
    for (const char* file : {"a-small.txt", "b-text.txt", "c-noise.bin", "d-small.txt"})
      EXPECT_TRUE(ReadFileBytes(out / file) == ReadFileBytes(src / file)) << file;
  }

  // The LHA members: the text's is the stream the writer makes on one
  // thread, the noise is stored.
  const Bytes archive = ReadFileBytes(tmp.path() / "x.lzh");
  std::string method;
  const Bytes data = LhaMemberData(archive, "b-text.txt", method);
  EXPECT_EQ(method, "-lh5-");
  TCompress comp;
  comp.CompressionLevel = clFast;
  TMemoryStream source(text), one_thread;
  TLhaWriter::FileSpec spec;
  spec.stored_name = "b-text.txt";
  TLhaWriter(comp, one_thread)
      .AddFile(spec, source, static_cast<int32_t>(text.size()), lha::Method::kLh5);
  EXPECT_TRUE(Bytes(one_thread.Data().end() - static_cast<long>(data.size()),
                    one_thread.Data().end()) == data);
  EXPECT_TRUE(LhaMemberData(archive, "c-noise.bin", method) == noise);
  EXPECT_EQ(method, "-lh0-");
}

}  // namespace
