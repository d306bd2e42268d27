// LHA archives as the writer makes them: the level-2 header's bytes and its
// CRC-16, the directory and file name headers, the padding that keeps a
// header's size from reading as the end of the archive; members whose data
// expands (through our expanders, and the plain one of the tests for the
// larger windows) to the file with the CRC-16 the header gives; stored
// members for data that does not shrink; directories as lhd.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "compress/codec_frame.h"
#include "compress/crc16.h"
#include "compress/engine_errors.h"
#include "compress/lha_header.h"
#include "compress/lha_writer.h"
#include "compress/stream.h"
#include "compress/tcompress.h"
#include "tests/support/lh5_reference.h"
#include "tests/support/test_support.h"

namespace {

uint32_t Get16(const Bytes& b, size_t at) {
  return b[at] | b[at + 1] << 8;
}
uint32_t Get32(const Bytes& b, size_t at) {
  return Get16(b, at) | Get16(b, at + 2) << 16;
}

// A level-2 header read back plainly, its extended headers by type.
struct ReadHeader {
  size_t size = 0;
  std::string method;
  uint32_t compressed = 0, original = 0, unix_time = 0;
  uint16_t data_crc = 0;
  char os_id = 0;
  std::vector<std::pair<int, std::string>> extended;
  const std::string* Find(int type) const {
    for (const auto& [t, data] : extended)
      if (t == type) return &data;
    return nullptr;
  }
};

ReadHeader Parse(const Bytes& b, size_t at = 0) {
  ReadHeader h;
  h.size = Get16(b, at);
  EXPECT_EQ(b[at + 20], 2) << "level";
  EXPECT_EQ(b[at + 19], 0x20);
  h.method.assign(b.begin() + static_cast<long>(at) + 2, b.begin() + static_cast<long>(at) + 7);
  h.compressed = Get32(b, at + 7);
  h.original = Get32(b, at + 11);
  h.unix_time = Get32(b, at + 15);
  h.data_crc = static_cast<uint16_t>(Get16(b, at + 21));
  h.os_id = static_cast<char>(b[at + 23]);
  size_t pos = at + 24;
  for (uint32_t next = Get16(b, pos); next != 0; next = Get16(b, pos)) {
    pos += 2;
    h.extended.emplace_back(b[pos], std::string(b.begin() + static_cast<long>(pos) + 1,
                                                b.begin() + static_cast<long>(pos + next) - 2));
    pos += next - 2;
  }
  EXPECT_LE(pos + 2, at + h.size);
  EXPECT_GE(pos + 3, at + h.size) << "at most one byte of padding";
  // The header's CRC-16 over the header with the field zero.
  Bytes copy(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + h.size));
  const std::string* crc = h.Find(0x00);
  EXPECT_TRUE(crc != nullptr && crc->size() == 2);
  if (crc) {
    const uint16_t stored = static_cast<uint16_t>(static_cast<uint8_t>((*crc)[0]) |
                                                  static_cast<uint8_t>((*crc)[1]) << 8);
    copy[27] = copy[28] = 0;
    EXPECT_EQ(stored, crc16::Update(0, copy.data(), copy.size()));
  }
  return h;
}

TEST(LhaHeader, Level2LayoutOfAFile) {
  lha::MemberHeader m;
  m.method = lha::Method::kLh5;
  m.compressed_size = 0x01020304;
  m.original_size = 0x0A0B0C0D;
  m.unix_time = 981173106;  // 2001-02-03 04:05:06 UTC
  m.data_crc = 0xBEEF;
  m.name = "docs\\sub\\read me.txt";
  m.has_unix_mode = true;
  m.unix_mode = 0100640;
  const Bytes b = lha::EncodeLevel2Header(m);
  const ReadHeader h = Parse(b);
  EXPECT_EQ(h.size, b.size());
  EXPECT_EQ(h.method, "-lh5-");
  EXPECT_EQ(h.compressed, 0x01020304u);
  EXPECT_EQ(h.original, 0x0A0B0C0Du);
  EXPECT_EQ(h.unix_time, 981173106u);
  EXPECT_EQ(h.data_crc, 0xBEEF);
  EXPECT_EQ(h.os_id, 'U');
  ASSERT_EQ(h.extended.size(), 4u);
  EXPECT_EQ(h.extended[0].first, 0x00) << "the header's CRC comes first";
  EXPECT_EQ(*h.Find(0x01), "read me.txt");
  EXPECT_EQ(*h.Find(0x02), "docs\xFFsub\xFF");
  EXPECT_EQ(*h.Find(0x50), std::string("\xA0\x81", 2));
}

TEST(LhaHeader, DirectoriesAndNamesWithoutADirectory) {
  lha::MemberHeader d;
  d.method = lha::Method::kLhd;
  d.name = "a\\b";
  const ReadHeader hd = Parse(lha::EncodeLevel2Header(d));
  EXPECT_EQ(hd.method, "-lhd-");
  EXPECT_EQ(hd.Find(0x01), nullptr) << "a directory has no file name";
  EXPECT_EQ(*hd.Find(0x02),
            "a\xFF"
            "b\xFF");
  EXPECT_EQ(hd.Find(0x50), nullptr) << "no permissions were given";

  lha::MemberHeader f;
  f.name = "plain";
  f.os_id = lha::kOsWindows;
  const ReadHeader hf = Parse(lha::EncodeLevel2Header(f));
  EXPECT_EQ(hf.method, "-lh0-");
  EXPECT_EQ(hf.os_id, 'W');
  EXPECT_EQ(*hf.Find(0x01), "plain");
  EXPECT_EQ(hf.Find(0x02), nullptr);
}

// The owner: its ids (the group's first) where both fit in 16 bits, and the
// names that are known; each as the reader of the format takes it back.
TEST(LhaHeader, OwnerIdsAndNames) {
  using namespace std::string_view_literals;
  const struct {
    lha::UnixOwner owner;
    // Each extended header's data; empty: no such header.
    std::string_view ids, group, user;
  } rows[] = {
      {{true, 1000, 100, "someone", "staff"}, "\x64\x00\xE8\x03"sv, "staff", "someone"},
      {{true, 1234, 5678, "", ""}, "\x2E\x16\xD2\x04"sv, "", ""},
      {{true, 70000, 100, "far", ""}, "", "", "far"},
      {{true, 1, 65536, "", "wide"}, "", "wide", ""},
      {{false, 0, 0, "", ""}, "", "", ""},
  };
  for (const auto& row : rows) {
    lha::MemberHeader m;
    m.name = "f";
    m.owner = row.owner;
    const Bytes b = lha::EncodeLevel2Header(m);
    const ReadHeader h = Parse(b);
    SCOPED_TRACE(row.owner.uid);
    const auto expect = [&](int type, std::string_view want) {
      const std::string* got = h.Find(type);
      if (want.empty()) {
        EXPECT_EQ(got, nullptr) << std::hex << type;
        return;
      }
      ASSERT_NE(got, nullptr) << std::hex << type;
      EXPECT_EQ(*got, want) << std::hex << type;
    };
    expect(0x51, row.ids);
    expect(0x52, row.group);
    expect(0x53, row.user);

    TMemoryStream in(b);
    lha::Header back;
    ASSERT_TRUE(lha::ReadHeader(in, 0, static_cast<int64_t>(b.size()), back));
    EXPECT_EQ(back.has_unix_owner, !row.ids.empty());
    if (!row.ids.empty()) {
      EXPECT_EQ(back.uid, row.owner.uid);
      EXPECT_EQ(back.gid, row.owner.gid);
    }
    EXPECT_EQ(back.user, row.user);
    EXPECT_EQ(back.group, row.group);
  }
}

// A header of 256 bytes would begin with a zero byte, which readers take for
// the end of the archive: it gets one byte more. Each size around it.
TEST(LhaHeader, NoSizeWithAZeroLowByte) {
  for (size_t n = 180; n < 260; ++n) {
    lha::MemberHeader m;
    m.name = std::string(n, 'x');
    const Bytes b = lha::EncodeLevel2Header(m);
    SCOPED_TRACE(n);
    EXPECT_NE(b.size() & 0xFF, 0u);
    EXPECT_EQ(Parse(b).size, b.size());
  }
}

TEST(LhaHeader, ANameTheHeaderCannotHold) {
  lha::MemberHeader m;
  m.name = std::string(70000, 'x');
  EXPECT_THROW(lha::EncodeLevel2Header(m), EFileNameTooLong);
}

// What one member of each method holds, written by TLhaWriter.
struct Member {
  ReadHeader header;
  Bytes data;
};

Member WriteOne(const Bytes& in, lha::Method method, bool fast = false) {
  TCompress comp;
  comp.CompressionLevel = fast ? clFast : clExact;
  TMemoryStream out, src(in);
  TLhaWriter writer(comp, out);
  TLhaWriter::FileSpec spec;
  spec.stored_name = "dir\\file.bin";
  spec.unix_time = 1234567890;
  const TLhaWriter::Written w = writer.AddFile(spec, src, static_cast<int32_t>(in.size()), method);
  writer.Finish();
  const Bytes& b = out.Data();
  Member m{Parse(b), {}};
  EXPECT_EQ(w.compressed_size, m.header.compressed);
  EXPECT_EQ(w.original_size, in.size());
  EXPECT_EQ(b.size(), m.header.size + m.header.compressed + 1) << "the member, then one byte";
  EXPECT_EQ(b.back(), 0) << "the end of the archive";
  m.data.assign(b.begin() + static_cast<long>(m.header.size), b.end() - 1);
  EXPECT_EQ(m.header.data_crc, crc16::Update(0, in.data(), in.size()));
  EXPECT_EQ(m.header.unix_time, 1234567890u);
  return m;
}

Bytes ExpandMember(const Member& m, size_t size) {
  const std::string& id = m.header.method;
  if (id == "-lh0-") return m.data;
  if (id == "-lh1-") return Expand(cmLZH, m.data, static_cast<int32_t>(size)).out;
  if (id == "-lh5-") return Expand(cmLH5, m.data, static_cast<int32_t>(size)).out;
  if (id == "-lh6-") return lh5_reference::Expand(m.data, size, lh5::kLh6);
  if (id == "-lh7-") return lh5_reference::Expand(m.data, size, lh5::kLh7);
  ADD_FAILURE() << "unexpected method " << id;
  return {};
}

TEST(LhaWriter, EveryMethodExpandsToTheFile) {
  // Text with repeats far enough back that only the larger windows reach them.
  Bytes in = TextLike(150000, 7);
  const Bytes far = TextLike(20000, 8);
  in.insert(in.begin(), far.begin(), far.end());
  in.insert(in.begin() + 60000, far.begin(), far.end());
  const struct {
    lha::Method method;
    const char* id;
  } kCases[] = {{lha::Method::kLh0, "-lh0-"},
                {lha::Method::kLh1, "-lh1-"},
                {lha::Method::kLh5, "-lh5-"},
                {lha::Method::kLh6, "-lh6-"},
                {lha::Method::kLh7, "-lh7-"}};
  for (bool fast : {false, true})
    for (const auto& c : kCases) {
      SCOPED_TRACE(std::string(c.id) + (fast ? " fast" : " exact"));
      const Member m = WriteOne(in, c.method, fast);
      EXPECT_EQ(m.header.method, c.id);
      EXPECT_EQ(ExpandMember(m, in.size()), in);
    }
}

// The exact lh5 member is the exact LH5 stream, the lh1 member the LZH one.
TEST(LhaWriter, Lh1AndLh5AreOurExactStreams) {
  const Bytes in = TextLike(30000, 3);
  EXPECT_EQ(WriteOne(in, lha::Method::kLh5).data, Compress(cmLH5, in).out);
  EXPECT_EQ(WriteOne(in, lha::Method::kLh1).data, Compress(cmLZH, in).out);
}

TEST(LhaWriter, DataThatDoesNotShrinkIsStored) {
  const Bytes in = RandomBytes(20000, 5);
  for (lha::Method method : {lha::Method::kLh1, lha::Method::kLh5, lha::Method::kLh7}) {
    const Member m = WriteOne(in, method);
    EXPECT_EQ(m.header.method, "-lh0-");
    EXPECT_EQ(m.data, in);
  }
  // A stream as long as the file is not kept either.
  const Bytes one = {'x'};
  EXPECT_EQ(WriteOne(one, lha::Method::kLh5).header.method, "-lh0-");
  const Member empty = WriteOne({}, lha::Method::kLh5);
  EXPECT_EQ(empty.header.method, "-lh0-");
  EXPECT_TRUE(empty.data.empty());
}

TEST(LhaWriter, ADirectoryIsAnLhdMemberWithoutData) {
  TCompress comp;
  TMemoryStream out;
  TLhaWriter writer(comp, out);
  TLhaWriter::FileSpec spec;
  spec.stored_name = "top\\inner";
  spec.has_unix_mode = true;
  spec.unix_mode = 040755;
  const TLhaWriter::Written w = writer.AddDirectory(spec);
  EXPECT_EQ(w.method, lha::Method::kLhd);
  const ReadHeader h = Parse(out.Data());
  EXPECT_EQ(h.size, out.Data().size());
  EXPECT_EQ(h.method, "-lhd-");
  EXPECT_EQ(h.compressed, 0u);
  EXPECT_EQ(*h.Find(0x02), "top\xFFinner\xFF");
  EXPECT_EQ(*h.Find(0x50), std::string("\xED\x41", 2));
}

}  // namespace
