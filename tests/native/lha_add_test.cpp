// a on an existing LHA archive: the members not named kept first, in their
// order and byte for byte as they were, those named replaced (letters A to Z
// without regard to case, a directory's files by their paths), the new ones
// after them; an archive of the other format, or a self-extracting one, is
// refused and left as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <map>
#include <string>

#include "compress/lha_header.h"
#include "compress/stream.h"
#include "tests/support/test_support.h"
#include "tools/archiver.h"
#include "tools/errors.h"

namespace fs = std::filesystem;

namespace {

// Each member's name (as stored, parts separated by slashes) and its header
// and data bytes, in the archive's order.
std::vector<std::pair<std::string, Bytes>> Members(const Bytes& archive) {
  TMemoryStream in(archive);
  std::vector<std::pair<std::string, Bytes>> members;
  lha::Header h;
  for (int64_t pos = 0; lha::ReadHeader(in, pos, in.Size(), h);) {
    const int64_t end = h.data_pos + static_cast<int64_t>(h.stored_size);
    members.emplace_back(h.directory + h.name, Bytes(archive.begin() + pos, archive.begin() + end));
    pos = end;
  }
  return members;
}

std::vector<std::string> Names(const Bytes& archive) {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : Members(archive)) names.push_back(name);
  return names;
}

class LhaAdd : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(src_ / "docs");
    for (const char* n : {"a", "b", "c"})
      WriteFileBytes(src_ / n, BytesOf(std::string(n) + " first"));
    WriteFileBytes(src_ / "docs" / "x", TextLike(9000, 1));
    opt_.quiet = true;
    opt_.directory = src_.string();
  }
  int Add(const std::string& archive, const std::vector<std::string>& paths) {
    return CreateArchive(archive, paths, opt_, stdout, stderr);
  }
  TempDir tmp_;
  const fs::path src_ = tmp_.path() / "src";
  ArchiverOptions opt_;
};

TEST_F(LhaAdd, ReplacesByNameAndKeepsTheRestAsTheyWere) {
  const std::string archive = (tmp_.path() / "x.lzh").string();
  ASSERT_EQ(Add(archive, {"a", "b", "docs", "c"}), 0);
  const Bytes before = ReadFileBytes(archive);
  WriteFileBytes(src_ / "B", BytesOf("B second"));
  WriteFileBytes(src_ / "d", BytesOf("d"));
  WriteFileBytes(src_ / "docs" / "x", TextLike(5000, 2));
  opt_.fast = true;  // the kept members stay the exact streams they were
  ASSERT_EQ(Add(archive, {"d", "B", "docs/x"}), 0);
  const Bytes after = ReadFileBytes(archive);

  EXPECT_EQ(Names(after), (std::vector<std::string>{"a", "docs/", "c", "d", "B", "docs/x"}));
  std::map<std::string, Bytes> old;
  for (auto& [name, bytes] : Members(before)) old[name] = bytes;
  for (const auto& [name, bytes] : Members(after)) {
    if (name == "a" || name == "docs/" || name == "c") {
      EXPECT_TRUE(bytes == old[name]) << name;
    }
  }
  EXPECT_EQ(after.back(), 0) << "the byte that ends the archive";

  const fs::path out = tmp_.path() / "out";
  opt_.directory = out.string();
  ASSERT_EQ(ExtractArchive(archive, {}, opt_, stdout, stderr), 0);
  EXPECT_EQ(ReadFileBytes(out / "B"), BytesOf("B second"));
  std::vector<std::string> extracted;
  for (const auto& e : fs::directory_iterator(out))
    extracted.push_back(e.path().filename().string());
  std::sort(extracted.begin(), extracted.end());
  EXPECT_EQ(extracted, (std::vector<std::string>{"B", "a", "c", "d", "docs"}));
  EXPECT_EQ(ReadFileBytes(out / "a"), BytesOf("a first"));
  EXPECT_EQ(ReadFileBytes(out / "docs" / "x"), TextLike(5000, 2));
}

// An archive of the other format, or one behind a program, is refused
// before anything is written.
TEST_F(LhaAdd, RefusesArchivesItWouldNotKeepWhole) {
  const std::string ours = (tmp_.path() / "ours.lzh").string();
  opt_.format = ArchiveFormat::kOwn;
  ASSERT_EQ(Add(ours, {"a"}), 0);
  opt_.format = ArchiveFormat::kByName;
  const std::string lha = (tmp_.path() / "real.lzh").string();
  ASSERT_EQ(Add(lha, {"a"}), 0);
  Bytes program = BytesOf("MZ a program that carries an archive after it.");
  const Bytes lha_bytes = ReadFileBytes(lha);
  program.insert(program.end(), lha_bytes.begin(), lha_bytes.end());
  const fs::path sfx = tmp_.path() / "sfx.lzh";
  WriteFileBytes(sfx, program);
  const fs::path lha_as_ours = tmp_.path() / "lha.arc";
  WriteFileBytes(lha_as_ours, lha_bytes);

  const struct {
    std::string archive;
    std::string message;
  } kCases[] = {
      {ours, ": not an LHA archive; a adds to it with --format=spis"},
      {sfx.string(), ": a self-extracting LHA archive, which a does not add to"},
      {lha_as_ours.string(), ": an LHA archive; a adds to it as one with --format=lha"},
  };
  for (const auto& c : kCases) {
    const Bytes was = ReadFileBytes(c.archive);
    try {
      Add(c.archive, {"b"});
      ADD_FAILURE() << c.archive << " was added to";
    } catch (const ENamedError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_TRUE(ReadFileBytes(c.archive) == was) << c.archive;
  }
  // Nothing else was written beside them.
  EXPECT_EQ(std::distance(fs::directory_iterator(tmp_.path()), fs::directory_iterator()), 5);
}

}  // namespace
