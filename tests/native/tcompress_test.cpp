// TCompress: expanding archives into a directory, its events, checksums and
// keys, and the refusals that keep a hostile archive inside the target.
#include "compress/tcompress.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/os_seam.h"
#include "compress/engine_errors.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {

// Makes a record that agrees with its data: the checksum and ExpandedSize come from the plain
// bytes, CompressedSize from the stored ones. Tests that need a bad record change one field
// afterwards.
TArchiveFileRecord Rec(const Bytes& plain, const Bytes& stored, uint8_t method, int32_t lock = 0) {
  TArchiveFileRecord r;
  // In DOS packing the high word 0x24D3 holds 18 years after 1980, month 6 and day 19. The low
  // word counts seconds in steps of two, here 16, so only an even second can be read back
  // unchanged.
  r.FileDate = 0x24D36670;  // 19 June 1998, 12:51:32
  r.Attributes = 0x20;
  r.ExpandedSize = static_cast<int32_t>(plain.size());
  r.CompressedSize = static_cast<int32_t>(stored.size());
  r.Method = method;
  r.Checksum = static_cast<int32_t>(ByteSum(plain));
  r.Lock = lock;
  return r;
}

// The plain and the stored bytes are the same, so both sizes in the record are equal.
RawFile Stored(const std::string& name, const std::string& text) {
  const Bytes b = BytesOf(text);
  return {name, Rec(b, b, cmStored), b};
}

// Needs data that RLE does not make longer, since Compress raises otherwise.
RawFile Rle(const std::string& name, const Bytes& plain) {
  const Bytes coded = Compress(cmRLE, plain).out;
  return {name, Rec(plain, coded, cmRLE), coded};
}

// The sum of the plain sizes goes into the header. Expansion measures its progress against it, so
// a wrong sum either ends the walk early or makes the archive count as truncated.
int32_t Total(const std::vector<RawFile>& files) {
  int32_t t = 0;
  for (const auto& f : files) t += f.record.ExpandedSize;
  return t;
}

Bytes Archive(const std::vector<RawFile>& files) {
  return BuildArchive("RLE", Total(files), files);
}

// Each test gets its own directory and its own TCompress, so options set in one test do not reach
// the next. Members are destroyed in reverse order: comp goes before the directory it writes to.
struct Fixture : ::testing::Test {
  TempDir dir;
  TCompress comp;
  void SetUp() override {
    comp.SetTargetPath(dir.str());
    comp.MakeDirectories = true;
  }
  // Each call opens a new stream at the start of the archive, so a test can expand the same bytes
  // again after changing an option. A null list means every file; a list is both the choice and
  // the result.
  void Expand(const Bytes& archive, TStringList* list = nullptr) {
    TMemoryStream s(archive);
    comp.ExpandFileList(s, list);
  }
  fs::path At(const std::string& rel) const { return dir.path() / rel; }
};

TEST(TCompressTargetPath, AddsOneTrailingBackslash) {
  TCompress comp;
  comp.SetTargetPath("C:\\Program Files\\Tarnlink");
  EXPECT_EQ(comp.TargetPath(), "C:\\Program Files\\Tarnlink\\");
  comp.SetTargetPath("C:\\x\\");
  EXPECT_EQ(comp.TargetPath(), "C:\\x\\");
  // An empty path stays empty: a backslash added here would turn "no target" into the root of the
  // current drive.
  comp.SetTargetPath("");
  EXPECT_EQ(comp.TargetPath(), "");
}

using ExpandFileList = Fixture;

TEST_F(ExpandFileList, WritesEveryFileWithDirectoriesDatesAndAttributes) {
  std::vector<RawFile> files = {Stored("a.txt", "alpha"),
                                Rle("sub\\deep\\b.bin", Bytes(5000, 'b'))};
  // Changed after Rle() made the record; the attributes are no part of the checksum, so the file
  // still expands cleanly.
  files[1].record.Attributes = 0x21;  // read-only
  std::vector<int32_t> reports;
  comp.OnShowProgress = [&](int32_t& p) { reports.push_back(p); };
  Expand(Archive(files));
  EXPECT_EQ(ReadFileBytes(At("a.txt")), BytesOf("alpha"));
  EXPECT_EQ(ReadFileBytes(At("sub/deep/b.bin")), Bytes(5000, 'b'));
  EXPECT_EQ(reports, std::vector<int32_t>{100});  // stored files report nothing

  // Read back through the platform: the DOS local time and the read-only bit.
  const os::Result<os::FileStamp> read = os::ReadFileStamp(At("a.txt").string());
  // An ASSERT, because the next line reads the value and a failed result has none.
  ASSERT_TRUE(read.ok());
  const os::FileStamp a = *read;
  EXPECT_EQ(static_cast<uint32_t>(a.dos_date_time), 0x24D36670u);
  EXPECT_EQ(a.attributes & 0x01, 0);
  const os::Result<os::FileStamp> b = os::ReadFileStamp(At("sub/deep/b.bin").string());
  ASSERT_TRUE(b.ok());
  EXPECT_EQ(b->attributes & 0x01, 0x01);
}

TEST_F(ExpandFileList, ListChoosesFilesWithoutRegardToCaseAndGetsTheirPaths) {
  Bytes archive = Archive({Stored("README.TXT", "read me"), Stored("other.txt", "no")});
  TStringList list;
  list.Add("readme.txt");
  // The list goes in with the wanted names and comes back with the paths written. The result is
  // spelled as in the archive, "README.TXT", not as asked for.
  Expand(archive, &list);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list[0], comp.TargetPath() + "README.TXT");
  EXPECT_TRUE(fs::exists(At("README.TXT")));
  EXPECT_FALSE(fs::exists(At("other.txt")));
}

TEST_F(ExpandFileList, CheckFileCanSkipRedirectOrStop) {
  const Bytes archive =
      Archive({Stored("one", "1"), Stored("two", "2"), Stored("three", "3"), Stored("four", "4")});
  TempDir elsewhere;
  // The handler steers each file by editing the path: empty skips this file, another path
  // redirects it, "*" ends the whole expansion, and a path left alone, as for "three", is used as
  // it is.
  comp.OnCheckFile = [&](std::string& path, TCProcessMode mode) {
    EXPECT_EQ(mode, pmExpand);
    if (path.ends_with("one")) path.clear();
    // Neither "new" nor "dir" exists yet; MakeDirectories applies to a redirected path as well.
    if (path.ends_with("two")) path = elsewhere.str() + "\\new\\dir\\two";
    if (path.ends_with("four")) path = "*";
  };
  TStringList list;
  list.Add("one");
  list.Add("two");
  list.Add("three");
  list.Add("four");
  Expand(archive, &list);
  EXPECT_FALSE(fs::exists(At("one")));
  EXPECT_EQ(ReadFileBytes(elsewhere.path() / "new" / "dir" / "two"), BytesOf("2"));
  EXPECT_EQ(ReadFileBytes(At("three")), BytesOf("3"));
  EXPECT_FALSE(fs::exists(At("four")));
  ASSERT_EQ(list.Count(), 2);  // what was written before the stop
  // The skipped "one" leaves no entry, so the redirected "two" comes first and "three" second.
  EXPECT_EQ(list[1], comp.TargetPath() + "three");
}

TEST_F(ExpandFileList, RefusesNamesThatLeaveTheTarget) {
  struct Case {
    const char* name;
    bool allowed_when_trusted;
  };
  const Case cases[] = {{"..\\evil.txt", false}, {"sub\\..\\..\\evil.txt", false},
                        {"a/../../evil", false}, {"\\abs.txt", true},
                        {"/abs.txt", false},     {"C:\\abs.txt", false}};
  // Each name gets an archive of its own, since the first refusal ends an expansion. The second
  // name shows why the depth matters: "sub" goes down one level and the two ".." go up two.
  for (const Case& c : cases) {
    const Bytes archive = Archive({Stored(c.name, "x")});
    try {
      Expand(archive);
      FAIL() << c.name;
    } catch (const EUnsafeFileName& e) {
      EXPECT_EQ(std::string(e.what()), std::string("Unsafe file name in archive: \"") + c.name +
                                           "\" would be written outside the target directory");
    }
    // The refusal must come before any directory or file is made, not after a partial write.
    EXPECT_TRUE(fs::is_empty(dir.path())) << c.name;
  }
  // Trusting the archive restores the leading backslash as a path on the current drive.
  comp.AllowAbsolutePaths = true;
  // The stored name must begin with a backslash on both systems. "C:\\t\\trusted.txt" loses its
  // first two characters; "/t/trusted.txt" has just its first slash replaced and becomes
  // "\\t/trusted.txt".
  const std::string abs = (dir.path() / "trusted.txt").string();
  // The same path from the root of the current drive: without "C:" on Windows.
  const std::string rooted = abs[1] == ':' ? abs.substr(2) : "\\" + abs.substr(1);
  RawFile f = Stored(rooted, "t");
  // The current directory belongs to the whole process, so it is put back before the temporary one
  // is removed. EXPECT_NO_THROW catches an exception, so the line that restores it is reached even
  // on failure.
  const fs::path cwd = fs::current_path();
  fs::current_path(dir.path());  // "the current drive" is the temporary directory's
  EXPECT_NO_THROW(Expand(Archive({f})));
  fs::current_path(cwd);
  EXPECT_TRUE(fs::exists(abs));
  // AllowAbsolutePaths lifts the refusal of a rooted path only; climbing with ".." stays refused.
  EXPECT_THROW(Expand(Archive({Stored("..\\evil.txt", "x")})), EUnsafeFileName);
  // A drive's ".." is the parent of its current directory.
  EXPECT_THROW(Expand(Archive({Stored("C:..\\evil.txt", "x")})), EUnsafeFileName);
}

TEST_F(ExpandFileList, TruncatedArchiveIsAnErrorButAListIsNot) {
  Bytes archive = Archive({Stored("a", "aaaa"), Stored("b", "bbbb")});
  // Takes off the four data bytes, the one-letter name and the 25-byte record of "b". The archive
  // then ends cleanly after "a", and only the header's total of 8 tells that something is missing.
  archive.resize(archive.size() - 4 - 1 - 25);  // the second record is gone
  try {
    Expand(archive);
    FAIL();
  } catch (const EArchiveTruncated& e) {
    EXPECT_STREQ(e.what(), "Archive is truncated -- files are missing");
  }
  TMemoryStream s(archive);
  TStringList list;
  // Reading the list does not hold the names found against the header's total, so it just ends
  // with one entry.
  EXPECT_NO_THROW(comp.ReadFileList(s, list));
  EXPECT_EQ(list.Count(), 1);
}

TEST_F(ExpandFileList, NegativeSizesEndTheWalkWithoutLooping) {
  std::vector<RawFile> files = {Stored("a", "aaaa"), Stored("b", "bbbb")};
  // After the second record and its name the stream stands 26 bytes past that record's start.
  // Going back 56 bytes crosses those 26, the four data bytes and the first record with its name,
  // and the same two files would come round again.
  files[1].record.CompressedSize = -(25 + 1 + 4 + 25 + 1);  // would seek back onto the first record
  EXPECT_THROW(Expand(BuildArchive("NON", 8, files)), EArchiveTruncated);
  files[1].record.CompressedSize = 4;
  // Added to the sum of sizes, -4 would take it from 4 back to 0. The record ends the walk
  // instead, with 4 of the 8 promised bytes reached.
  files[1].record.ExpandedSize = -4;
  EXPECT_THROW(Expand(BuildArchive("NON", 8, files)), EArchiveTruncated);
  // With a total that the sound records reach, the walk just ends.
  EXPECT_NO_THROW(Expand(BuildArchive("NON", 4, files)));
  EXPECT_EQ(ReadFileBytes(At("a")), BytesOf("aaaa"));
}

TEST_F(ExpandFileList, StoredDataCutShortIsAReadErrorNotAShortFile) {
  Bytes archive = Archive({Stored("a", "0123456789")});
  // The record still promises ten bytes and seven are left. For a stored file this is the stream's
  // own read error, not the truncation error that a missing record gives.
  archive.resize(archive.size() - 3);
  try {
    Expand(archive);
    FAIL();
  } catch (const EReadError& e) {
    EXPECT_STREQ(e.what(), "Stream read error");
  }
}

TEST_F(ExpandFileList, StopsAtTheHeadersTotalSize) {
  // The total of 1 is reached with "a", so the sound record of "b" behind it is not expanded.
  const Bytes archive = BuildArchive("NON", 1, {Stored("a", "a"), Stored("b", "b")});
  Expand(archive);
  EXPECT_TRUE(fs::exists(At("a")));
  EXPECT_FALSE(fs::exists(At("b")));
}

TEST_F(ExpandFileList, BadChecksumKeepsTheFileClosedWithItsAttributes) {
  RawFile f = Rle("c.bin", Bytes(100, 7));
  f.record.Checksum += 1;
  try {
    Expand(Archive({f}));
    FAIL();
  } catch (const EBadChecksum& e) {
    EXPECT_STREQ(e.what(), "Bad checksum during expansion -- data may be invalid");
  }
  // The data is written out in full before the checksum is compared, and the file stays for the
  // user to judge; a file refused for its key is deleted instead.
  EXPECT_EQ(ReadFileBytes(At("c.bin")), Bytes(100, 7));
}

TEST_F(ExpandFileList, LockedFileWithoutKeyIsDeleted) {
  RawFile f = Rle("locked.bin", Bytes(100, 7));
  // The data is not mixed with a key and its checksum is right. A nonzero Lock with no key set is
  // enough for the refusal.
  f.record.Lock = 1;
  try {
    Expand(Archive({f}));
    FAIL();
  } catch (const EInvalidKey& e) {
    EXPECT_STREQ(e.what(), "File locked -- valid key required");
  }
  EXPECT_FALSE(fs::exists(At("locked.bin")));
}

TEST_F(ExpandFileList, KeyMixedFileExpandsWithItsKeyAndChecksumPlusKey) {
  const int32_t key = 0x12345678;
  const Bytes plain = TextLike(3000, 4);
  const Bytes coded = Compress(cmRLE, plain, key).out;
  RawFile f{"k.txt", Rec(plain, coded, cmRLE, 2), coded};
  // The record of a locked file holds the byte sum plus the key. The addition is done unsigned, so
  // that a large sum wraps around instead of overflowing a signed integer.
  f.record.Checksum = static_cast<int32_t>(ByteSum(plain) + static_cast<uint32_t>(key));
  comp.Key = key;
  Expand(Archive({f}));
  EXPECT_EQ(ReadFileBytes(At("k.txt")), plain);
  comp.Key = key + 1;  // a wrong key: wrong bytes, no checksum matches
  // The mismatch is reported as an invalid key, not as a bad checksum, because Lock is set.
  EXPECT_THROW(Expand(Archive({f})), EInvalidKey);
  EXPECT_FALSE(fs::exists(At("k.txt")));
}

TEST_F(ExpandFileList, CustomMethodUsesOnExpandOrWritesNothing) {
  RawFile f{"c.txt", Rec(BytesOf("HELLO"), BytesOf("hello"), cmCustom), BytesOf("hello")};
  // With no handler nothing is produced, so the checksum cannot match that of "HELLO". The file
  // has already been created by then and stays behind, empty.
  EXPECT_THROW(Expand(Archive({f})), EBadChecksum);
  EXPECT_EQ(fs::file_size(At("c.txt")), 0u);
  // The handler has to do three things: read exactly "in" bytes from the source, write "out"
  // bytes, and set the checksum to the byte sum of what it wrote. The id it gets is the one in the
  // archive's header.
  comp.OnExpand = [](TStream& dest, TStream& source, int32_t in, int32_t out, const std::string& id,
                     int32_t& checksum) {
    EXPECT_EQ(id, "RLE");
    std::string s(static_cast<size_t>(in), '\0');
    source.ReadBuffer(s.data(), in);
    uint32_t sum = 0;
    // The assignment happens inside the sum, so the upper-case letter is counted, not the stored
    // one.
    for (char& c : s) sum += static_cast<uint8_t>(c = static_cast<char>(std::toupper(c)));
    dest.WriteBuffer(s.data(), out);
    checksum = static_cast<int32_t>(sum);
  };
  Expand(Archive({f}));
  EXPECT_EQ(ReadFileBytes(At("c.txt")), BytesOf("HELLO"));
}

TEST_F(ExpandFileList, FileThatCannotBeCreatedIsSkippedOrRaises) {
  fs::create_directory(At("blocker"));  // a directory where the file should go
  const Bytes archive = Archive({Stored("blocker", "x"), Stored("after", "y")});
  // ExceptionOnFileError is off by default: the file that cannot be created is passed over and the
  // walk goes on to "after".
  Expand(archive);
  EXPECT_EQ(ReadFileBytes(At("after")), BytesOf("y"));
  comp.ExceptionOnFileError = true;
  try {
    Expand(archive);
    FAIL();
  } catch (const EFCreateError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot create file " + comp.TargetPath() + "blocker");
  }
}

TEST_F(ExpandFileList, DirectoryThatCannotBeMadeRaisesInOutError) {
  WriteFileBytes(At("file"), BytesOf("not a directory"));
  try {
    Expand(Archive({Stored("file\\inside.txt", "x")}));
    FAIL();
  } catch (const EInOutError& e) {
    EXPECT_STREQ(e.what(), "I/O error 183");  // a file of that name already exists
  }
}

TEST_F(ExpandFileList, BadHeaderLeavesListAndFilesAlone) {
  Bytes archive = Archive({Stored("a", "a")});
  archive[12] = 0;
  TStringList list;
  list.Add("a");
  EXPECT_THROW(Expand(archive, &list), EInvalidHeaderArchiveType);
  // The header is checked before the list is touched, so the caller still has the names asked for
  // and can try again with another archive.
  EXPECT_EQ(list[0], "a");
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(TCompressHelpers, FreeSpaceIsClampedToInt32) {
  TCompress comp;
  // With CheckSpaceBeforeExpand off the answer is the largest int32, so a comparison with any file
  // size succeeds.
  EXPECT_EQ(comp.FreeSpaceFor("/tmp/x"), 2147483647);
  comp.CheckSpaceBeforeExpand = true;
  const int32_t free = comp.FreeSpaceFor(fs::temp_directory_path().string() + "/x");
  // Also catches a lost clamp: 3,000,000,000 free bytes forced into an int32 would come out as
  // -1,294,967,296.
  EXPECT_GT(free, 0);
  EXPECT_LE(free, 2147483647);
}

TEST(TCompressHelpers, NameInListComparesLettersAToZWithoutCase) {
  TStringList list;
  list.Add("Tarnlink.exe");
  EXPECT_TRUE(TCompress::NameInList(list, "TARNLINK.EXE"));
  // The whole name has to match; being the beginning of an entry is not enough.
  EXPECT_FALSE(TCompress::NameInList(list, "Tarnlink.ex"));
}

TEST(TCompressHelpers, TestArchiveChecksEveryFile) {
  TCompress comp;
  std::vector<RawFile> files = {Stored("a", "aaaa"), Rle("b", Bytes(9000, 'z'))};
  {
    TMemoryStream s(Archive(files));
    std::vector<std::string> seen;
    comp.TestArchive(s,
                     [&](const std::string& n, const TArchiveFileRecord&) { seen.push_back(n); });
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
  }
  // The coded data begins 7A 94 FF. The flip turns the 94 into D4, so the first run is no longer a
  // run and the byte sum changes.
  files[1].data[1] ^= 0x40;  // one flipped byte
  TMemoryStream s(Archive(files));
  EXPECT_THROW(comp.TestArchive(s), EBadChecksum);
}

// A damaged LZ stream ends with the bad checksum error, whether its expander
// then finishes or runs past the end of the stored data (a flipped byte in
// LZH often makes it, and half a stream as all the stored data always does);
// a stream whose archive ends inside its stored data, with the truncation
// error. Both in TestArchive and in ExpandFileList, for both LZ methods. In a
// locked file the damaged stream means a wrong key.
TEST(TCompressHelpers, DamagedLzStreamsAreBadChecksumsCutOnesTruncated) {
  const Bytes plain = TextLike(20000, 11);
  for (const uint8_t method : {cmLZH, cmLH5}) {
    SCOPED_TRACE(kMethodIDs[method]);
    const Bytes coded = Compress(method, plain).out;
    const RawFile sound{"f.txt", Rec(plain, coded, method), coded};
    // Here the record is shortened along with the data, so the archive is complete in itself and
    // only the LZ stream inside it ends too early.
    RawFile half = sound;
    half.data.resize(coded.size() / 2);
    half.record.CompressedSize = static_cast<int32_t>(half.data.size());
    const auto archive_of = [&](const RawFile& f) {
      return BuildArchive(kMethodIDs[method], Total({f}), {f});
    };
    // Turns the outcome into text, class name first, so one comparison checks both the type and
    // the message. The directory and the TCompress are new in each call, so one damaged archive
    // leaves nothing for the next; an exception of another type escapes and fails the test.
    const auto error_of = [&](const Bytes& archive, bool extract, int32_t key = 0) -> std::string {
      TempDir dir;
      TCompress comp;
      comp.Key = key;
      comp.SetTargetPath(dir.str());
      TMemoryStream s(archive);
      try {
        extract ? comp.ExpandFileList(s, nullptr) : comp.TestArchive(s);
      } catch (const EBadChecksum& e) {
        return std::string("EBadChecksum: ") + e.what();
      } catch (const EArchiveTruncated& e) {
        return std::string("EArchiveTruncated: ") + e.what();
      } catch (const EInvalidKey& e) {
        return std::string("EInvalidKey: ") + e.what();
      }
      return "no error";
    };
    const std::string bad = "EBadChecksum: Bad checksum during expansion -- data may be invalid";
    const std::string cut = "EArchiveTruncated: Archive is truncated -- files are missing";
    for (const bool extract : {false, true}) {
      SCOPED_TRACE(extract ? "ExpandFileList" : "TestArchive");
      EXPECT_EQ(error_of(archive_of(sound), extract), "no error");
      for (const size_t at :
           {coded.size() / 4, coded.size() / 3, coded.size() / 2, coded.size() - 8}) {
        // A copy for each position, so that the flips do not add up.
        RawFile damaged = sound;
        damaged.data[at] ^= 0x10;
        EXPECT_EQ(error_of(archive_of(damaged), extract), bad) << "flipped byte " << at;
      }
      EXPECT_EQ(error_of(archive_of(half), extract), bad);
      for (const size_t missing : {size_t{1}, coded.size() / 2}) {
        // The record keeps its full CompressedSize while the archive loses its tail. That is the
        // difference from "half", and it decides which of the two errors is raised.
        Bytes archive = archive_of(sound);
        archive.resize(archive.size() - missing);
        EXPECT_EQ(error_of(archive, extract), cut) << missing << " bytes missing";
      }
    }
    // The same half stream that gave the bad checksum above now blames the key.
    half.record.Lock = 1;
    EXPECT_EQ(error_of(archive_of(half), false, 0x1234),
              "EInvalidKey: File locked -- valid key required");
  }
}

TEST(TCompressHelpers, MakeDirectoryPathCreatesEachMissingParent) {
  TempDir dir;
  TCompress comp;
  // The trailing backslash must not lead to a further directory with an empty name.
  comp.MakeDirectoryPath(dir.str() + "\\one\\two\\three\\");
  EXPECT_TRUE(fs::is_directory(dir.path() / "one" / "two" / "three"));
  comp.MakeDirectoryPath(dir.str() + "\\one\\two");  // all there: nothing to do
}

// 16,000 directories deep: more than any system takes in one path. The
// directories are made in a loop, so the answer is the system's error, not a
// stack overflow.
TEST(TCompressHelpers, MakeDirectoryPathSixteenThousandDeepFailsWithAMessage) {
  TempDir dir;
  TCompress comp;
  std::string deep = dir.str();
  // Each turn adds two characters, so the path grows by 32,000.
  for (int i = 0; i < 16000; ++i) deep += "\\d";
  EXPECT_THROW(comp.MakeDirectoryPath(deep), EInOutError);
}

}  // namespace
