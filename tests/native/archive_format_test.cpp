// The archive's byte layout and the reading of headers and records: the bytes
// of the setup program's own archive, every header failure with its message,
// and the walk's stops.
#include <gtest/gtest.h>

#include "compress/engine_errors.h"
#include "compress/tcompress.h"
#include "tests/support/test_support.h"
#include "tools/archiver.h"

namespace {

// The first 46 bytes of the archive the setup program carries.
const char kEmbeddedHeader[] = "53 50 49 53 1A 4C 5A 48 FA 2F 0E 00 01 00 00 00 00 00 00 00 00";
// The 25 bytes that follow the 21 of the header, low byte first in each number: name length 0B 00
// is 11, expanded size 00 44 0C 00 is 0x0C4400 or 803840, compressed size 68 01 06 00 is 393576.
const char kEmbeddedFirstRecord[] =
    "0B 00 70 66 D3 24 20 00 00 44 0C 00 68 01 06 00 02 D3 87 EF 04 00 00 00 00";

// Encodes the whole header to text, so one comparison covers all its bytes, the zero ones at the
// end included.
std::string HeaderHex(const TArchiveHeader& h) {
  const auto b = EncodeHeader(h);
  return ToHex(Bytes(b.begin(), b.end()));
}

// Decoding and encoding again must give the same bytes; a field read and written at the same wrong
// offset would pass that, so the values are checked one by one as well.
TEST(ArchiveFormat, DecodesTheEmbeddedArchivesHeaderAndFirstRecord) {
  const Bytes h = Hex(kEmbeddedHeader);
  // DecodeHeader gets only a pointer, so the length has to be right before the call.
  ASSERT_EQ(h.size(), 21u);
  const TArchiveHeader header = DecodeHeader(h.data());
  EXPECT_EQ(std::string(header.MethodID.data(), 3), "LZH");
  EXPECT_EQ(header.TotalSize, 929786);
  EXPECT_EQ(header.ArchiveType, 1);
  EXPECT_EQ(header.Reserved, 0);
  EXPECT_EQ(header.KeyMark, 0);
  EXPECT_EQ(HeaderHex(header), kEmbeddedHeader);

  const Bytes r = Hex(kEmbeddedFirstRecord);
  const TArchiveFileRecord rec = DecodeRecord(r.data());
  EXPECT_EQ(rec.NameLength, 11);
  // The date is kept in a signed field; the cast makes the comparison with the unsigned constant
  // one of equal types.
  EXPECT_EQ(static_cast<uint32_t>(rec.FileDate), 0x24D36670u);
  EXPECT_EQ(rec.Attributes, 0x20);
  EXPECT_EQ(rec.ExpandedSize, 803840);
  EXPECT_EQ(rec.CompressedSize, 393576);
  EXPECT_EQ(rec.Method, cmLZH);
  EXPECT_EQ(static_cast<uint32_t>(rec.Checksum), 0x04EF87D3u);
  EXPECT_EQ(rec.Lock, 0);
  const auto again = EncodeRecord(rec);
  EXPECT_EQ(ToHex(Bytes(again.begin(), again.end())), kEmbeddedFirstRecord);
  // The high word 0x24D3 holds year 18 after 1980, month 6 and day 19; the low word 0x6670 holds
  // 12 hours, 51 minutes and 16 steps of two seconds, hence 32.
  EXPECT_EQ(FormatDosDateTime(rec.FileDate), "1998-06-19 12:51:32");
}

TEST(ArchiveFormat, InitArchiveHeaderMarksKeyedArchives) {
  TCompress comp;
  TArchiveHeader h;
  // Only three characters of the method name fit, so "RLEX" is stored as 52 4C 45; the total 1234
  // is 0x04D2, stored as D2 04.
  comp.InitArchiveHeader(h, "RLEX", caMulti, 1234);
  EXPECT_EQ(HeaderHex(h), "53 50 49 53 1A 52 4C 45 D2 04 00 00 01 00 00 00 00 00 00 00 00");
  comp.Key = 7;
  comp.InitArchiveHeader(h, "LZH", caMulti, 0);
  EXPECT_EQ(h.KeyMark, 2);
  // Only the positive key sets the mark. The same header is used again, so this also shows that
  // the 2 of the call before is cleared.
  comp.Key = -7;
  comp.InitArchiveHeader(h, "LZH", caMulti, 0);
  EXPECT_EQ(h.KeyMark, 0);
}

// The name becomes part of the test's name, so it must be unique and hold nothing but letters,
// digits and underscores.
struct HeaderCase {
  const char* name;
  const char* bytes;
  const char* message;  // nullptr: accepted
};

class HeaderChecks : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderChecks, RaisesTheRightMessage) {
  TCompress comp;
  TMemoryStream s(Hex(GetParam().bytes));
  TArchiveHeader h;
  std::string id;
  if (!GetParam().message) {
    EXPECT_NO_THROW(comp.ReadArchiveHeader(s, h, id));
    return;
  }
  try {
    comp.ReadArchiveHeader(s, h, id);
    FAIL() << "accepted";
  } catch (const Exception& e) {
    // Only the text is compared here, as the handler takes the base class; the exception's own
    // class is checked in the tests of the archive index.
    EXPECT_STREQ(e.what(), GetParam().message);
  }
}

// Cases with two faults fix the order of the checks: signature first, then archive type, then
// method. Twenty zero bytes are one short of a header and are accepted without a check.
INSTANTIATE_TEST_SUITE_P(
    All, HeaderChecks,
    ::testing::Values(
        HeaderCase{"valid", "53 50 49 53 1A 4C 5A 48 00 00 00 00 01 00 00 00 00 00 00 00 00",
                   nullptr},
        HeaderCase{"bad_signature",
                   "53 50 49 54 1A 4C 5A 48 00 00 00 00 01 00 00 00 00 00 00 00 00",
                   "Can't recognize compressed file header"},
        HeaderCase{"bad_signature_and_type",
                   "00 50 49 53 1A 4C 5A 48 00 00 00 00 07 00 00 00 00 00 00 00 00",
                   "Can't recognize compressed file header"},
        HeaderCase{"type_zero", "53 50 49 53 1A 4C 5A 48 00 00 00 00 00 00 00 00 00 00 00 00 00",
                   "Archive type must be caMulti"},
        HeaderCase{"type_zero_bad_id",
                   "53 50 49 53 1A 78 78 78 00 00 00 00 00 00 00 00 00 00 00 00 00",
                   "Archive type must be caMulti"},
        HeaderCase{"lower_case_id",
                   "53 50 49 53 1A 6C 7A 68 00 00 00 00 01 00 00 00 00 00 00 00 00",
                   "Unrecognized compression method: \"lzh\" in header"},
        HeaderCase{"twenty_bytes_are_no_header",
                   "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// The handler's answer decides about ids the engine does not know: "lzh" becomes cmCustom, while
// "ABC", which it turns down, raises. "LH5" keeps its own method although this handler would not
// accept it.
TEST(ArchiveFormat, OnRecognizeAcceptsForeignIdsAsCustom) {
  TCompress comp;
  std::string seen;
  comp.OnRecognize = [&](const std::string& id, bool& recognized) {
    seen = id;
    recognized = id == "lzh";
  };
  EXPECT_EQ(comp.RecognizeMethod("lzh"), cmCustom);
  EXPECT_EQ(seen, "lzh");
  EXPECT_EQ(comp.RecognizeMethod("LH5"), cmLH5);
  EXPECT_THROW(comp.RecognizeMethod("ABC"), EUnrecognizedCompressionMethod);
}

TEST(ArchiveFormat, ShortStreamGivesDefaultHeader) {
  TCompress comp;
  TMemoryStream s(Bytes(20, 0xEE));
  TArchiveHeader h;
  std::string id;
  comp.ReadArchiveHeader(s, h, id);
  EXPECT_EQ(h.TotalSize, 0);
  EXPECT_EQ(h.ArchiveType, caMulti);
  // A stream too short for a header is left where it was, so the caller can still read its bytes
  // from the start.
  EXPECT_EQ(s.Position(), 0);
}

// NameLength is not set here: BuildArchive writes the length of the name it is given.
TArchiveFileRecord Rec(int32_t expanded, int32_t compressed, uint8_t method = cmStored,
                       int32_t checksum = 0) {
  TArchiveFileRecord r;
  r.FileDate = 0x24D36670;
  r.Attributes = 0x20;
  r.ExpandedSize = expanded;
  r.CompressedSize = compressed;
  r.Method = method;
  r.Checksum = checksum;
  return r;
}

// The header claims 3 bytes while the records expand to 5, so a walk that trusted the total would
// stop after the first file.
TEST(ReadFileList, ListsEveryRecordWithPositionsAndIgnoresTotalSize) {
  const Bytes archive = BuildArchive("NON", 3,
                                     {{"a.txt", Rec(3, 3), BytesOf("abc")},
                                      {"dir\\b.bin", Rec(2, 2), BytesOf("xy")},
                                      {"c", Rec(0, 0), {}}});
  TCompress comp;
  TMemoryStream s(archive);
  TStringList list;
  list.Add("kept");
  comp.ReadFileList(s, list);
  ASSERT_EQ(list.Count(), 4);  // not cleared first, and past TotalSize
  EXPECT_EQ(list[1], "a.txt");
  EXPECT_EQ(list[2], "dir\\b.bin");
  // Position is the start of the record, not of its data, and index 1 is the first file because
  // "kept" holds index 0.
  EXPECT_EQ(list.Info(1)->Position, 21);
  EXPECT_EQ(list.Info(2)->Position, 21 + 25 + 5 + 3);
  EXPECT_EQ(list.Info(2)->ExpandedSize, 2);
  EXPECT_FALSE(list.Info(2)->Locked);
}

// An archive with one record needs at least 21 + 25 = 46 bytes; below that not even the wrong
// signature raises.
TEST(ReadFileList, FewerThan46BytesAddNothingEvenIfGarbage) {
  TCompress comp;
  TMemoryStream s(Bytes(45, 0x11));
  TStringList list;
  EXPECT_NO_THROW(comp.ReadFileList(s, list));
  EXPECT_EQ(list.Count(), 0);
}

TEST(ReadFileList, WalkEndsAtShortNameNegativeNameLengthOrNegativeSizes) {
  TCompress comp;
  Bytes archive =
      BuildArchive("NON", 0, {{"one", Rec(1, 1), BytesOf("1")}, {"two", Rec(1, 1), BytesOf("2")}});
  // The archive ends in "two" and its data byte "2", so three bytes less leave only the "t".
  archive.resize(archive.size() - 3);  // the second name is cut short
  {
    TMemoryStream s(archive);
    TStringList list;
    comp.ReadFileList(s, list);
    EXPECT_EQ(list.Count(), 1);
  }
  for (auto damage : {0, 1, 2}) {
    TArchiveFileRecord bad = Rec(1, 1);
    if (damage == 0) bad.NameLength = -1;
    // The second record starts at 50 and takes 28 bytes with its name; 50 + 28 - 30 is 48, before
    // the record itself, so following it could keep the walk from ending.
    if (damage == 1) bad.CompressedSize = -30;  // would move the walk backwards
    if (damage == 2) bad.ExpandedSize = -1;
    Bytes a =
        BuildArchive("NON", 0, {{"one", Rec(1, 1), BytesOf("1")}, {"two", bad, BytesOf("2")}});
    // The length has to be damaged in the finished bytes, since BuildArchive sets it from the
    // name. The offset skips the header and the first file's record, name and single data byte; FF
    // FF is -1 in 16 bits.
    if (damage == 0) a[21 + 25 + 3 + 1] = 0xFF, a[21 + 25 + 3 + 1 + 1] = 0xFF;  // NameLength -1
    TMemoryStream s(a);
    TStringList list;
    comp.ReadFileList(s, list);
    EXPECT_EQ(list.Count(), 1) << "damage " << damage;
  }
}

}  // namespace
