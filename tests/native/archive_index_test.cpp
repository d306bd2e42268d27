// The archive read as a whole: every record placed, and the archives that
// are not what their header says refused with the archive's name.
#include "tools/archive_index.h"

#include <gtest/gtest.h>

#include "compress/engine_errors.h"
#include "compress/stream.h"
#include "tests/support/test_support.h"
#include "tools/errors.h"

namespace {

// Makes a file whose record agrees with its data: both sizes are the text's length and the
// checksum is the sum of its bytes. A test then spoils just the one field it is about.
RawFile Stored(const std::string& name, const std::string& text) {
  RawFile f{name, {}, BytesOf(text)};
  f.record.ExpandedSize = f.record.CompressedSize = static_cast<int32_t>(text.size());
  f.record.Checksum = static_cast<int32_t>(ByteSum(f.data));
  return f;
}

// The name is there only for the messages; no such file is opened.
ArchiveIndex Read(const Bytes& bytes) {
  TMemoryStream s(bytes);
  return ReadArchiveIndex(s, "x.arc");
}

// An exception of a class unrelated to E is not caught here and fails the calling test, so the
// class is checked along with the text.
template <typename E>
void ExpectRefused(const Bytes& bytes, const std::string& message) {
  try {
    Read(bytes);
    ADD_FAILURE() << message << ": read";
  } catch (const E& e) {
    // With a start position of 0, rfind can match only at the front, which makes this a test for a
    // prefix; the rest of the message is free.
    EXPECT_EQ(std::string(e.what()).rfind(message, 0), 0u) << e.what();
  }
}

TEST(ArchiveIndex, PlacesEveryRecordItsNameAndItsData) {
  const std::vector<RawFile> files = {Stored("a.txt", "alpha"), Stored("dir\\b", ""),
                                      Stored("c", "gamma!")};
  // The total 11 is the sum of the expanded sizes 5, 0 and 6.
  const ArchiveIndex index = Read(BuildArchive("NON", 11, files));
  ASSERT_EQ(index.members.size(), 3u);
  EXPECT_EQ(index.method_id, "NON");
  EXPECT_EQ(index.members[0].record_pos, 21);
  EXPECT_EQ(index.members[0].data_pos, 21 + 25 + 5);
  EXPECT_EQ(index.members[1].name, "dir\\b");
  EXPECT_EQ(index.members[1].record_pos, 21 + 25 + 5 + 5);
  // The encoded size counts the record, the name and the data: 25 + 1 + 6 = 32.
  EXPECT_EQ(index.members[2].EncodedSize(), 25 + 1 + 6);
}

TEST(ArchiveIndex, AnArchiveOfNothingIsSound) {
  EXPECT_TRUE(Read(BuildArchive("LH5", 0, {})).members.empty());
  // Empty files after the total is reached add nothing to it.
  EXPECT_EQ(Read(BuildArchive("NON", 0, {Stored("e", ""), Stored("f", "")})).members.size(), 2u);
}

// The three files expand to 9 bytes. A total below that contradicts the records, even 8, which
// ends inside the last file; a total above it, 10, means that files are missing. ReadFileList, by
// contrast, ignores the total.
TEST(ArchiveIndex, TotalsThatDisagreeWithTheRecords) {
  const std::vector<RawFile> three = {Stored("a", "abc"), Stored("b", "abc"), Stored("c", "abc")};
  for (int32_t total : {1, 0, -5, 8})
    ExpectRefused<ENotAnArchive>(BuildArchive("NON", total, three),
                                 "x.arc: not an archive as its header describes");
  ExpectRefused<EArchiveTruncated>(BuildArchive("NON", 10, three),
                                   "x.arc: Archive is truncated -- files are missing");
}

TEST(ArchiveIndex, ShortFilesAndCutRecords) {
  for (size_t size : {0, 1, 20})
    ExpectRefused<ENotAnArchive>(Bytes(size, 'S'),
                                 "x.arc: not an archive (" + std::to_string(size) + " bytes");
  const Bytes whole = BuildArchive("NON", 5, {Stored("a.txt", "alpha")});
  // The cuts leave one byte of the record, 24 of its 25 bytes, two letters of the name, and all
  // but the last data byte.
  for (const size_t cut : std::vector<size_t>{22, 21 + 24, 21 + 25 + 2, whole.size() - 1})
    ExpectRefused<EArchiveTruncated>(
        Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)),
        "x.arc: Archive is truncated");
  RawFile negative = Stored("n", "abc");
  // The expanded size stays 3 and matches the header's total, so the negative size is the only
  // fault; 21 is where the first record starts.
  negative.record.CompressedSize = -1;
  ExpectRefused<ENotAnArchive>(BuildArchive("NON", 3, {negative}),
                               "x.arc: not an archive: a record at offset 21");
}

// The archive's name is put before the message, but the exception must keep its class, so that
// callers can still tell the header faults apart.
TEST(ArchiveIndex, HeaderErrorsKeepTheirClassAndNameTheArchive) {
  Bytes bad = BuildArchive("NON", 0, {});
  bad[0] = 'X';
  ExpectRefused<EInvalidHeader>(bad, "x.arc: Can't recognize compressed file header");
  ExpectRefused<EUnrecognizedCompressionMethod>(BuildArchive("lzh", 0, {}),
                                                "x.arc: Unrecognized compression method");
  // The last argument is the archive type, here 0 in place of caMulti.
  ExpectRefused<EInvalidHeaderArchiveType>(BuildArchive("NON", 0, {}, 0),
                                           "x.arc: Archive type must be caMulti");
}

}  // namespace
