// Reading LHA archives in the engine: headers of each level with their
// errors, names as UTF-8, a member's expansion with its CRC-16, the LH5
// expander's larger windows and LArc's methods on hand-built streams.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "compress/crc16.h"
#include "compress/engine_errors.h"
#include "compress/lha_crc.h"
#include "compress/lha_header.h"
#include "compress/lha_methods.h"
#include "compress/lha_names.h"
#include "compress/stream.h"
#include "tests/native/lh5_test_util.h"
#include "tests/support/test_support.h"

namespace {

// Low byte first, the order of every number in these headers. The casts drop what lies above 16
// bits.
void Put16(Bytes& b, unsigned v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
// Low half first, so 1234567890 (0x499602D2) is written as D2 02 96 49.
void Put32(Bytes& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
void PutText(Bytes& b, const std::string& s) {
  b.insert(b.end(), s.begin(), s.end());
}

// A level 0 header of an lh0 member holding data, with its sum.
Bytes Level0(const std::string& name, const Bytes& data) {
  Bytes body;
  PutText(body, "-lh0-");
  Put32(body, static_cast<uint32_t>(data.size()));
  Put32(body, static_cast<uint32_t>(data.size()));
  // The MS-DOS date and time: years since 1980 from bit 25 (21 for 2001), the month from bit 21,
  // the day from bit 16. The time in the low half stays 0.
  Put32(body, (21u << 25) | (2u << 21) | (3u << 16));  // 2001-02-03
  body.push_back(0x20);
  body.push_back(0);
  body.push_back(static_cast<uint8_t>(name.size()));
  PutText(body, name);
  Put16(body, crc16::Update(0, data.data(), data.size()));
  // The sum, modulo 256, covers the body alone: neither the size byte nor the sum byte itself
  // counts.
  uint8_t sum = 0;
  for (const uint8_t c : body) sum = static_cast<uint8_t>(sum + c);
  // The size has one byte here and also leaves out these first two. The fixed fields take 22
  // bytes, so a name of more than 233 would wrap it.
  Bytes h{static_cast<uint8_t>(body.size()), sum};
  h.insert(h.end(), body.begin(), body.end());
  h.insert(h.end(), data.begin(), data.end());
  return h;
}

// A level 2 header with the given extended headers (type and data), its CRC
// in a first type-0 header.
Bytes Level2(const std::string& method, uint32_t stored, uint32_t size,
             const std::vector<std::pair<uint8_t, Bytes>>& extensions) {
  Bytes h;
  Put16(h, 0);  // the size, below
  PutText(h, method);
  Put32(h, stored);
  Put32(h, size);
  Put32(h, 1234567890);
  h.push_back(0x20);
  h.push_back(2);
  Put16(h, 0);  // the data's CRC
  h.push_back('U');
  // The CRC's header has to come first: its two bytes then lie at 27 and 28 whatever extensions
  // follow, and the lines that fill them in rely on that.
  std::vector<std::pair<uint8_t, Bytes>> all{{0x00, Bytes{0, 0}}};
  all.insert(all.end(), extensions.begin(), extensions.end());
  for (const auto& [type, data] : all) {
    // An extended header's size counts its type byte and a two-byte size field besides the data,
    // so two bytes of data give 5.
    Put16(h, static_cast<unsigned>(data.size() + 3));
    h.push_back(type);
    h.insert(h.end(), data.begin(), data.end());
  }
  // A size of 0 ends the chain of extended headers.
  Put16(h, 0);
  // The size is that of the whole header, these two bytes included. It must be in place before the
  // CRC is taken, because the CRC covers it.
  h[0] = static_cast<uint8_t>(h.size());
  h[1] = static_cast<uint8_t>(h.size() >> 8);
  // Taken while bytes 27 and 28 are still zero, which is how the CRC is defined; storing it first
  // would change its own input.
  const uint16_t crc = crc16::Update(0, h.data(), h.size());
  h[27] = static_cast<uint8_t>(crc);
  h[28] = static_cast<uint8_t>(crc >> 8);
  return h;
}

// A failed read is reported but does not stop the test: the caller then compares whatever the
// header holds.
lha::Header ReadAt(const Bytes& archive, int64_t pos = 0) {
  TReadOnlyMemoryStream s(archive.data(), static_cast<int64_t>(archive.size()));
  lha::Header h;
  EXPECT_TRUE(lha::ReadHeader(s, pos, static_cast<int64_t>(archive.size()), h));
  return h;
}

// The error a header raises, as text. The prefix tells a truncated archive from a damaged header,
// so a case checks the kind of exception as well as its message. A read that merely returns false
// also gives "no error".
std::string ReadError(const Bytes& archive) {
  TReadOnlyMemoryStream s(archive.data(), static_cast<int64_t>(archive.size()));
  lha::Header h;
  try {
    lha::ReadHeader(s, 0, static_cast<int64_t>(archive.size()), h);
  } catch (const ELhaBadHeader& e) {
    return e.what();
  } catch (const EArchiveTruncated& e) {
    return std::string("truncated: ") + e.what();
  }
  return "no error";
}

TEST(LhaHeader, Level0FieldsAndEnd) {
  const Bytes data = TextLike(100, 1);
  Bytes archive = Level0("DIR\\A.TXT", data);
  archive.push_back(0);  // the end
  const lha::Header h = ReadAt(archive);
  EXPECT_EQ(h.level, 0);
  EXPECT_EQ(h.method, "-lh0-");
  EXPECT_EQ(h.name, "DIR\\A.TXT");
  EXPECT_EQ(h.size, 100u);
  EXPECT_EQ(h.data_crc, crc16::Update(0, data.data(), data.size()));
  // The 1 is the end byte. The header is 2 + 22 + 9 = 33 bytes, the data 100, so the data starts
  // at 33 and the end byte lies at 133, where the second read finds no member.
  EXPECT_EQ(h.data_pos, static_cast<int64_t>(archive.size() - 1 - data.size()));
  EXPECT_FALSE(h.has_unix_time);
  lha::Header end;
  TReadOnlyMemoryStream s(archive.data(), static_cast<int64_t>(archive.size()));
  EXPECT_FALSE(lha::ReadHeader(s, h.data_pos + 100, static_cast<int64_t>(archive.size()), end));
}

TEST(LhaHeader, Level2ExtendedHeaders) {
  const Bytes archive = Level2("-lh5-", 10, 20,
                               {{0x01, {'f', '.', 'c'}},
                                {0x02, {'a', 0xFF, 'b', 0xFF}},
                                {0x50, {0xED, 0x81}},  // 0100755
                                {0x51, {100, 0, 200, 0}},
                                {0x53, {'m', 'e'}},
                                {0x7E, {1, 2, 3, 4, 5}},  // unknown: skipped by its size
                                {0x42, {7, 0, 0, 0, 1, 0, 0, 0, 9, 0, 0, 0, 2, 0, 0, 0}}});
  // The directory's 0xFF bytes come back as slashes, and the two ids are stored with the group's
  // first.
  const lha::Header h = ReadAt(archive);
  EXPECT_EQ(h.name, "f.c");
  EXPECT_EQ(h.directory, "a/b/");
  EXPECT_EQ(h.unix_mode, 0100755);
  EXPECT_EQ(h.gid, 100);
  EXPECT_EQ(h.uid, 200);
  EXPECT_EQ(h.user, "me");
  EXPECT_EQ(h.unix_time, 1234567890);
  // The 64-bit sizes of header 0x42 take the place of the 10 and 20 in the fixed fields: 7 in the
  // low half and 1 in the high one make 0x100000007.
  EXPECT_EQ(h.stored_size, 0x100000007u);
  EXPECT_EQ(h.size, 0x200000009u);
  EXPECT_TRUE(h.header_checked);
  EXPECT_EQ(h.data_pos, static_cast<int64_t>(archive.size()));
}

TEST(LhaHeader, DamagedHeadersAreNamed) {
  Bytes bad_sum = Level0("A.TXT", TextLike(10, 2));
  bad_sum[1] ^= 1;
  Bytes bad_crc = Level2("-lh0-", 0, 0, {{0x01, {'x'}}});
  bad_crc[bad_crc.size() - 3] ^= 1;  // the name
  Bytes level9 = Level0("A.TXT", {});
  // Byte 20 is the level at every level. The sum no longer matches either, so the expected message
  // also pins that the level is looked at first.
  level9[20] = 9;
  Bytes long_ext = Level2("-lh0-", 0, 0, {{0x01, {'x'}}});
  // Byte 24 is the low byte of the first extended header's size, and the whole header has only 35
  // bytes. The CRC is wrong now too, but the overrun has to be reported.
  long_ext[24] = 200;  // the first extension claims more than the header holds
  // A whole header of 29 bytes; the case drops its last three, so the size byte promises more than
  // the file has.
  const Bytes cut = Level0("A.TXT", {});
  const struct {
    Bytes archive;
    std::string error;
  } cases[] = {
      {bad_sum, "damaged LHA header at offset 0: its checksum does not match"},
      {bad_crc, "damaged LHA header at offset 0: its CRC does not match"},
      {level9, "damaged LHA header at offset 0: unknown header level 9"},
      {long_ext, "damaged LHA header at offset 0: an extended header runs past the header"},
      {Bytes(cut.begin(), cut.end() - 3),
       std::string("truncated: ") + "Archive is truncated -- files are missing"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadError(c.archive), c.error);
}

TEST(LhaHeader, SelfExtractingArchiveIsFoundPastAFalseStart) {
  Bytes file{'M', 'Z'};
  file.resize(3000, 0);
  PutText(file, "xx-lh5-");  // looks like a method, but no sound header
  // The zeros make the false start read as level 0, with 'x' (0x78) as both its size and its sum.
  // Its bytes add up to 355, or 99 modulo 256, so the sum gives it away.
  file.resize(5000, 0);
  const size_t start = file.size();
  const Bytes archive = Level2("-lh0-", 0, 0, {{0x01, {'x'}}});
  file.insert(file.end(), archive.begin(), archive.end());
  TReadOnlyMemoryStream s(file.data(), static_cast<int64_t>(file.size()));
  EXPECT_EQ(lha::FindArchiveStart(s, static_cast<int64_t>(file.size())),
            static_cast<int64_t>(start));
  const Bytes not_sfx{'M', 'Z', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  TReadOnlyMemoryStream n(not_sfx.data(), static_cast<int64_t>(not_sfx.size()));
  EXPECT_EQ(lha::FindArchiveStart(n, static_cast<int64_t>(not_sfx.size())), -1);
}

TEST(LhaNames, AsUtf8ByTheSystemsCodePage) {
  // Some literals are split before the "e" because it is a hex digit and would otherwise be taken
  // into the escape. The bytes 95 5C appear under two systems to show that the system id decides
  // how they are read.
  const struct {
    std::string stored;
    uint8_t os_id;
    std::string utf8;
  } cases[] = {
      {"plain.txt", 'M', "plain.txt"},
      {"Gr\xC3\xBC\xC3\x9F"
       "e",
       'M', "Grüße"},                     // UTF-8 stays
      {"\x95\x5C\x8E\xA6", 'M', "表示"},  // 0x5C is part of a letter
      {"\xC3\xDD\xC4", 0, "ﾃﾝﾄ"},         // half-width katakana
      {"Gr\xFC\xDF"
       "e",
       0, "Grüße"},                     // no Shift_JIS: ISO 8859-1
      {"caf\xE9", 'A', "café"},         // Amiga: ISO 8859-1
      {"\x95\x5C", 'U', "\xC2\x95\\"},  // Unix: ISO 8859-1
  };
  for (const auto& c : cases) EXPECT_EQ(lha::NameToUtf8(c.stored, c.os_id), c.utf8) << c.stored;
}

uint16_t ExpandTo(const std::string& method, const Bytes& stored, int32_t size, Bytes& out) {
  TReadOnlyMemoryStream in(stored.data(), static_cast<int64_t>(stored.size()));
  TMemoryStream dest;
  const uint16_t crc =
      lha::ExpandMember(method, dest, in, static_cast<int32_t>(stored.size()), size, {});
  out = dest.Data();
  return crc;
}

TEST(LhaCrc, SameAsTheBytewiseCrcAtEveryLengthOffsetAndState) {
  const Bytes data = RandomBytes(70000, 27);
  // The offsets vary the alignment of the data, and the nonzero state stands for a CRC carried on
  // from an earlier piece.
  for (size_t n = 0; n < 300; ++n)
    for (const size_t offset : {0u, 1u, 7u})
      for (const uint16_t state : {uint16_t{0}, uint16_t{0xBEEF}})
        ASSERT_EQ(lha::UpdateCrc(state, data.data() + offset, n),
                  crc16::Update(state, data.data() + offset, n))
            << n << " at " << offset;
  // 69993 bytes from offset 7 end exactly at the end of the 70000.
  for (const size_t n : {8191u, 8192u, 8193u, 16384u, 69993u})
    EXPECT_EQ(lha::UpdateCrc(0x1234, data.data() + 7, n), crc16::Update(0x1234, data.data() + 7, n))
        << n;
  // The published check value of this CRC, so the test does not rest only on two implementations
  // agreeing with each other.
  const uint8_t check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
  EXPECT_EQ(lha::UpdateCrc(0, check, sizeof check), 0xBB3D);
}

// Every kernel this processor supports, not only the one UpdateCrc takes:
// every length past two of the widest steps (256 bytes) and their
// remainders. One it lacks is named in the output.
TEST(LhaCrc, EveryKernelHereAsTheBytewiseCrc) {
  const Bytes data = RandomBytes(20000, 31);
  for (const lha::CrcKernel k :
       {lha::CrcKernel::kTables, lha::CrcKernel::kClmul, lha::CrcKernel::kWideClmul}) {
    if (!lha::Supported(k)) {
      std::printf("CRC-16 kernel %d: not on this processor, not tested\n", static_cast<int>(k));
      continue;
    }
    for (size_t n = 0; n < 1100; ++n)
      for (const size_t offset : {0u, 3u})
        ASSERT_EQ(lha::UpdateCrcWith(k, 0xBEEF, data.data() + offset, n),
                  crc16::Update(0xBEEF, data.data() + offset, n))
            << static_cast<int>(k) << ": " << n << " at " << offset;
    EXPECT_EQ(lha::UpdateCrcWith(k, 0, data.data() + 5, 19995),
              crc16::Update(0, data.data() + 5, 19995));
  }
  // The tables need no special instructions. Without this check the loop could skip every kernel
  // and still pass.
  EXPECT_TRUE(lha::Supported(lha::CrcKernel::kTables));
}

TEST(LhaMember, StoredBytesAndTheirCrcAtEveryLength) {
  for (const size_t n : {0u, 1u, 7u, 8u, 9u, 63u, 8191u, 8193u, 100000u}) {
    const Bytes data = RandomBytes(n, static_cast<uint32_t>(n));
    Bytes out;
    EXPECT_EQ(ExpandTo("-lh0-", data, static_cast<int32_t>(n), out),
              crc16::Update(0, data.data(), data.size()))
        << n;
    EXPECT_EQ(out, data);
  }
}

TEST(LhaMember, MethodsNotReadAreNamed) {
  Bytes out;
  for (const std::string m : {"-lh2-", "-lh3-", "-pm0-", "-pm2-", "-lhd-"}) {
    try {
      ExpandTo(m, {1, 2, 3}, 3, out);
      ADD_FAILURE() << m;
    } catch (const ELhaUnsupportedMethod& e) {
      // substr drops the dashes, so "-lh2-" is named as lh2.
      EXPECT_EQ(std::string(e.what()), "method " + m.substr(1, 3) +
                                           " is not one tcompress reads (it reads lh0, lh1, "
                                           "lh4 to lh7, lzs, lz4 and lz5)");
    }
  }
}

// A block of single-symbol codes: count matches of one length, all of one
// position class whose extra bits follow, as the variant's fields are wide.
Bytes FarMatches(int position_count_bits, int position_class, uint32_t extra, int count) {
  LH5StreamWriter s;
  s.Bits(static_cast<uint32_t>(count), 16);
  s.SingleSymbol(5, 0);
  // Length symbols start at 256 for 3 bytes, hence 256 + 4 for 7. A table with a single symbol
  // gives it a code of no bits, so after the tables only the extra bits of the positions remain.
  s.SingleSymbol(9, 256 + 4);  // matches of 7 bytes
  s.SingleSymbol(position_count_bits, static_cast<uint32_t>(position_class));
  // Class p has p - 1 extra bits, so the class must be at least 1. The distance is 2^(p-1) + extra
  // + 1: class 15 with all 14 bits set gives 16384 + 16383 + 1 = 32768.
  for (int i = 0; i < count; ++i) s.Bits(extra, position_class - 1);
  return s.Finish();
}

TEST(LhaMember, LargerWindowsStartAsSpacesAsFarAsTheyReach) {
  // lh6: class 15 reaches 32768 bytes back; lh7: class 16, 65536 bytes.
  Bytes out;
  // Two matches of 7 make the 14 bytes. Nothing has been written that far back, so they show what
  // the window was filled with at the start.
  ExpandTo("-lh6-", FarMatches(5, 15, (1u << 14) - 1, 2), 14, out);
  EXPECT_EQ(out, Bytes(14, ' '));
  ExpandTo("-lh7-", FarMatches(5, 16, (1u << 15) - 1, 2), 14, out);
  EXPECT_EQ(out, Bytes(14, ' '));
}

TEST(LhaMember, PositionClassesPastTheWindowAreRefused) {
  Bytes out;
  // Each class is one above the largest its window allows, yet still fits the count field: lh5
  // stops at 13 (4096 + 4095 + 1 = 8192), while four bits can hold 14.
  for (const auto& [method, count_bits, position_class] :
       {std::tuple{"-lh5-", 4, 14}, {"-lh6-", 5, 16}, {"-lh7-", 5, 17}}) {
    try {
      ExpandTo(method, FarMatches(count_bits, position_class, 0, 1), 7, out);
      ADD_FAILURE() << method;
    } catch (const ELZHBadDecodeTable& e) {
      EXPECT_STREQ(e.what(), "Bad decode table in archive!");
    }
  }
}

TEST(LhaMember, Lz5RingStartsWithItsRunsAndLzsWithSpaces) {
  Bytes out;
  // A flag byte of matches: 13 bytes from the run of 0x41s (at 13 * 0x41),
  // then 3 from the spaces before the first write (4000).
  const unsigned runs = 13 * 0x41, spaces = 4000;
  // A match is the low 8 bits of its position, then the high 4 bits above a nibble of length - 3.
  // Position 845 (0x34D) with length 13 gives 4D 3A; 4000 (0xFA0) with length 3 gives A0 F0.
  ExpandTo("-lz5-",
           {0x00, static_cast<uint8_t>(runs), static_cast<uint8_t>((runs >> 4 & 0xF0) | 10),
            static_cast<uint8_t>(spaces), static_cast<uint8_t>((spaces >> 4 & 0xF0) | 0)},
           16, out);
  EXPECT_EQ(std::string(out.begin(), out.end()), std::string(13, 'A') + "   ");
  // lzs: a literal 'x' (1, then 8 bits), then a match (0) of 5 bytes from
  // where it was written (2031), 11 bits of position and 4 of length - 2.
  BitWriter w;
  w.Put(1, 1);
  w.Put('x', 8);
  w.Put(0, 1);
  // The match starts at the one byte written so far and runs into its own output, so it must be
  // copied byte by byte for the single 'x' to become five more.
  w.Put(2031, 11);
  w.Put(3, 4);
  ExpandTo("-lzs-", w.Finish(), 6, out);
  EXPECT_EQ(std::string(out.begin(), out.end()), "xxxxxx");
}

}  // namespace
