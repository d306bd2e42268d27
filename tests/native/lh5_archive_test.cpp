// LH5 inside an archive: the archive writer stores files with method LH5 (or
// as NON when they do not shrink), and TCompress tests and expands them.
#include <gtest/gtest.h>

#include "compress/archive_writer.h"
#include "compress/string_list.h"
#include "compress/tcompress.h"
#include "tests/support/test_support.h"

namespace {

TEST(LH5Archive, WrittenFilesTestAndExpandToTheirBytes) {
  const std::vector<std::pair<std::string, Bytes>> files = {
      {"text.txt", TextLike(70000, 11)},   // moves the window several times
      {"runs.bin", Bytes(30000, 0x41)},    // full-length matches
      {"noise.bin", RandomBytes(5000, 2)}  // does not shrink: stored
  };
  int32_t total = 0;
  for (const auto& f : files) total += static_cast<int32_t>(f.second.size());

  TCompress comp;
  TMemoryStream archive;
  TArchiveWriter writer(comp, archive, cmLH5, total);
  std::vector<uint8_t> methods;
  for (const auto& [name, data] : files) {
    TMemoryStream src(data);
    methods.push_back(writer.AddFile({name}, src, static_cast<int32_t>(data.size()), cmLH5).Method);
  }
  EXPECT_EQ(methods, (std::vector<uint8_t>{cmLH5, cmLH5, cmStored}));

  archive.SetPosition(0);
  comp.TestArchive(archive);  // checksums and sizes

  TempDir dir;
  comp.SetTargetPath(dir.str());
  archive.SetPosition(0);
  comp.ExpandFileList(archive, nullptr);
  for (const auto& [name, data] : files) EXPECT_EQ(ReadFileBytes(dir.path() / name), data) << name;
}

}  // namespace
