/*
 * Decodes one LHA member header of level 0 to 3 into a Header, and finds where an archive begins
 * in a stream. ReadHeader makes a HeaderReader for a single offset; its Read looks at the level
 * byte, has Common fill the fields that lie at the same offsets in all four levels, then goes on
 * by level. Extended headers of levels 1 to 3 end up in Extension, whether they lie inside the
 * header's bytes or follow it in the stream. FindArchiveStart reuses ReadHeader as its test of
 * whether a likely spot in a program really holds a header.
 */
#include "compress/lha_header.h"

#include <algorithm>
#include <vector>

#include "compress/crc16.h"
#include "compress/engine_errors.h"
#include "compress/stream.h"

namespace lha {
namespace {

uint16_t U16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}
// The upper half is widened to 32 bits before the shift; as a promoted int, a value of 0x8000 or
// more would not fit once shifted by 16.
uint32_t U32(const uint8_t* p) {
  return U16(p) | static_cast<uint32_t>(U16(p + 2)) << 16;
}
uint64_t U64(const uint8_t* p) {
  return U32(p) | static_cast<uint64_t>(U32(p + 4)) << 32;
}

// Seconds from 1601 (Windows file times, in 100 ns) to 1970.
inline constexpr int64_t kFileTimeTo1970 = 11644473600;

// Serves one header and is then discarded. It holds references to the stream and to the caller's
// Header, so both must outlive it.
class HeaderReader {
 public:
  HeaderReader(TStream& archive, int64_t pos, int64_t size, Header& h)
      : archive_(archive), pos_(pos), size_(size), h_(h) {}

  bool Read();

 private:
  [[noreturn]] void Bad(const std::string& why) const {
    throw ELhaBadHeader("damaged LHA header at offset " + std::to_string(pos_) + ": " + why);
  }
  // The n bytes at offset `at` from the header's start.
  std::vector<uint8_t> Bytes(int64_t at, int64_t n) const {
    // Checked before the vector is allocated, so a size field that claims more than the stream
    // holds costs no memory. The stream is left just after the bytes read.
    if (n > size_ - pos_ - at) throw EArchiveTruncated(msg::kTruncated);
    std::vector<uint8_t> bytes(static_cast<size_t>(n));
    archive_.SetPosition(pos_ + at);
    archive_.ReadBuffer(bytes.data(), n);
    return bytes;
  }
  void Common(const std::vector<uint8_t>& b);
  void Level0Or1(std::vector<uint8_t>& b);
  // Extended headers inside the header's bytes b, the first one's size at
  // offset `at`, each size field `width` bytes.
  void ExtensionsWithin(std::vector<uint8_t>& b, size_t at, int width);
  // Level 1's, which follow the base header; returns their bytes in all.
  int64_t ExtensionsAfter(int64_t at, uint32_t first_size);
  // One extended header's type and data; type 0's CRC and where it lies
  // are kept for the check of the whole header.
  void Extension(uint8_t type, const uint8_t* data, size_t n);

  TStream& archive_;
  int64_t pos_;
  int64_t size_;
  Header& h_;
  // Points into the buffer being parsed, so it is good only while that vector is neither
  // reassigned nor resized.
  const uint8_t* crc_field_ = nullptr;
  bool header_crc_ = false;
  uint16_t stored_header_crc_ = 0;
};

// Needs at least 20 bytes in b, which Read has made sure of. The sizes set here are provisional:
// an extended header of type 0x42 may replace them, and level 1 later subtracts its extended
// headers from the stored size.
void HeaderReader::Common(const std::vector<uint8_t>& b) {
  h_.header_pos = pos_;
  h_.method.assign(reinterpret_cast<const char*>(&b[2]), kMethodIdSize);
  if (h_.method[0] != '-' || h_.method[4] != '-') Bad("no method id");
  h_.stored_size = U32(&b[7]);
  h_.size = U32(&b[11]);
  h_.attributes = b[19];
}

void HeaderReader::Extension(uint8_t type, const uint8_t* data, size_t n) {
  const auto text = [&] {
    std::string s(reinterpret_cast<const char*>(data), n);
    // 0xFF separates the parts of a path in the header; it becomes '/' here, before any conversion
    // of the name's character set.
    std::replace(s.begin(), s.end(), '\xFF', '/');
    return s;
  };
  switch (type) {
    case 0x00:
      if (n >= 2) {
        header_crc_ = true;
        stored_header_crc_ = U16(data);
        crc_field_ = data;
      }
      break;
    case 0x01:
      h_.name = text();
      break;
    case 0x02:
      h_.directory = text();
      if (!h_.directory.empty() && h_.directory.back() != '/') h_.directory += '/';
      break;
    case 0x40:
      if (n >= 1) h_.attributes = data[0];
      break;
    case 0x41:
      // Levels 2 and 3 have set has_unix_time from the fixed part by now, so this type gives the
      // time just for a level 1 header that has not yet shown a type 0x54.
      if (n >= 16 && !h_.has_unix_time) {
        h_.has_unix_time = true;
        // The second of the 8-byte times is used. In units of 100 ns, 10000000 make a second:
        // 116444736000000000 becomes 11644473600, and less the offset that is 0, the start of
        // 1970.
        h_.unix_time = static_cast<int64_t>(U64(data + 8) / 10000000) - kFileTimeTo1970;
      }
      break;
    case 0x42:
      if (n >= 16) {
        h_.stored_size = U64(data);
        h_.size = U64(data + 8);
      }
      break;
    case 0x50:
      if (n >= 2) {
        h_.has_unix_mode = true;
        h_.unix_mode = U16(data);
      }
      break;
    case 0x51:
      if (n >= 4) {
        h_.has_unix_owner = true;
        // The group comes first here, while the Unix extension of level 0 has the user first.
        h_.gid = U16(data);
        h_.uid = U16(data + 2);
      }
      break;
    case 0x52:
      h_.group = text();
      break;
    case 0x53:
      h_.user = text();
      break;
    case 0x54:
      if (n >= 4) {
        // Replaces whatever time was set before, from the fixed part or from type 0x41.
        h_.has_unix_time = true;
        h_.unix_time = U32(data);
      }
      break;
    default:
      break;
  }
}

// Throughout the loop `at` stands just past the size field that gave `next`. That size counts the
// type byte, the data and the following size field: with width 2, a size of 5 means 1 type byte, 2
// data bytes and 2 bytes of next size, which is then read at the new `at` minus 2.
void HeaderReader::ExtensionsWithin(std::vector<uint8_t>& b, size_t at, int width) {
  const auto size_at = [&](size_t i) { return width == 2 ? U16(&b[i]) : U32(&b[i]); };
  if (at + width > b.size()) Bad("extended headers run past the header");
  uint32_t next = size_at(at);
  at += width;
  while (next != 0) {
    // The lower bound keeps next - 1 - width from wrapping below zero; the upper one keeps the
    // data and the next size field inside b.
    if (next < static_cast<uint32_t>(1 + width) || next > b.size() - at)
      Bad("an extended header runs past the header");
    Extension(b[at], &b[at + 1], next - 1 - width);
    at += next;
    next = size_at(at - width);
  }
}

// Each extended header has to be read from the stream by itself, because its size is known only
// from the one before it, or from the base header for the first.
int64_t HeaderReader::ExtensionsAfter(int64_t at, uint32_t first_size) {
  int64_t total = 0;
  uint32_t next = first_size;
  while (next != 0) {
    if (next < 3) Bad("an extended header is shorter than its fields");
    total += next;
    // Tested before the bytes are read, so a long chain of extended headers stops at the limit.
    if (total > kMaxHeaderSize) Bad("extended headers longer than any header");
    std::vector<uint8_t> e = Bytes(at, next);
    Extension(e[0], &e[1], next - 3);
    at += next;
    next = U16(&e[next - 2]);
  }
  crc_field_ = nullptr;  // level 1 keeps no header CRC that covers these
  header_crc_ = false;
  return total;
}

void HeaderReader::Level0Or1(std::vector<uint8_t>& b) {
  const size_t n = b[21];
  // Past this check the name and the two CRC bytes after it are inside b, and the subtraction for
  // `rest` below cannot wrap.
  if (22 + n + 2 > b.size()) Bad("the name runs past the header");
  uint8_t sum = 0;
  // The sum starts at the method id, leaving out the size byte and the sum itself, and is kept
  // modulo 256.
  for (size_t i = 2; i < b.size(); ++i) sum = static_cast<uint8_t>(sum + b[i]);
  if (sum != b[1]) Bad("its checksum does not match");
  h_.header_checked = true;
  h_.name.assign(reinterpret_cast<const char*>(&b[22]), n);
  std::replace(h_.name.begin(), h_.name.end(), '\xFF', '/');
  h_.has_data_crc = true;
  h_.data_crc = U16(&b[22 + n]);
  h_.dos_time = U32(&b[15]);
  const size_t rest = b.size() - (24 + n);  // the extension's bytes
  const uint8_t* ext = &b[24 + n];
  int64_t data_pos = static_cast<int64_t>(b.size());
  if (h_.level == 0) {
    if (rest >= 1) h_.os_id = ext[0];
    // Twelve bytes are the whole Unix extension: 'U', a version byte, 4 of time, and 2 each of
    // mode, uid and gid.
    if (rest >= 12 && ext[0] == 'U') {
      h_.has_unix_time = true;
      h_.unix_time = U32(ext + 2);
      h_.has_unix_mode = true;
      h_.unix_mode = U16(ext + 6);
      h_.has_unix_owner = true;
      h_.uid = U16(ext + 8);
      h_.gid = U16(ext + 10);
    }
  } else {
    // One byte of OS id and two of size; with fewer, the size read from the end of b would overlap
    // the OS id or the CRC.
    if (rest < 3) Bad("no room for the OS id and the extended headers' size");
    h_.os_id = ext[0];
    const int64_t extensions = ExtensionsAfter(data_pos, U16(&b[b.size() - 2]));
    // Level 1 counts the extended headers in the stored size. With 1000 stored and 30 bytes of
    // extended headers, 970 bytes of data remain and start 30 bytes later. Without this check the
    // unsigned subtraction could wrap to a huge size.
    if (static_cast<uint64_t>(extensions) > h_.stored_size)
      Bad("the extended headers are longer than the stored size");
    h_.stored_size -= static_cast<uint64_t>(extensions);
    data_pos += extensions;
  }
  h_.data_pos = pos_ + data_pos;
}

bool HeaderReader::Read() {
  if (pos_ >= size_) return false;
  // One byte is read alone first, since the closing 0 may be the last byte of the stream. On false
  // the caller's Header is untouched, as it is reset only further down.
  std::vector<uint8_t> b = Bytes(0, 1);
  if (b[0] == 0) return false;
  // 28 bytes reach through the level 3 size field at offset 24; a short level 0 or 1 header near
  // the end of the stream may give fewer.
  b = Bytes(0, std::min<int64_t>(size_ - pos_, 28));
  if (b.size() < 22) throw EArchiveTruncated(msg::kTruncated);
  h_ = Header{};
  h_.level = b[20];
  Common(b);
  switch (h_.level) {
    case 0:
    case 1: {
      // The size byte leaves out itself and the sum: a value of 32 means a header of 34 bytes.
      b = Bytes(0, b[0] + 2);
      if (b.size() < 24) Bad("shorter than its fields");
      Level0Or1(b);
      return true;
    }
    case 2:
    case 3: {
      const bool l2 = h_.level == 2;
      if (b.size() < (l2 ? 26u : 28u)) throw EArchiveTruncated(msg::kTruncated);
      if (!l2 && U16(&b[0]) != 4) Bad("a level 3 header whose word size is not 4");
      const int64_t total = l2 ? U16(&b[0]) : U32(&b[24]);
      // The least sizes are the fixed part with the first extended header's size field: 24 + 2 for
      // level 2, 28 + 4 for level 3.
      if (total < (l2 ? 26 : 32) || total > kMaxHeaderSize) Bad("its size is out of range");
      b = Bytes(0, total);
      // Set before the extended headers are read, so that type 0x41 leaves this time alone and
      // type 0x54 can still replace it.
      h_.has_unix_time = true;
      h_.unix_time = U32(&b[15]);
      h_.has_data_crc = true;
      h_.data_crc = U16(&b[21]);
      h_.os_id = b[23];
      ExtensionsWithin(b, l2 ? 24 : 28, l2 ? 2 : 4);
      // Without a type 0 header there is nothing to compare, and header_checked stays false though
      // the header is accepted.
      if (header_crc_) {
        // b must still be the buffer that ExtensionsWithin walked. The CRC was computed with its
        // own two bytes as zeros, so they are cleared before summing.
        const auto at = static_cast<size_t>(crc_field_ - b.data());
        b[at] = b[at + 1] = 0;
        if (crc16::Update(0, b.data(), b.size()) != stored_header_crc_)
          Bad("its CRC does not match");
        h_.header_checked = true;
      }
      h_.data_pos = pos_ + total;
      return true;
    }
    default:
      Bad("unknown header level " + std::to_string(h_.level));
  }
}

}  // namespace

bool ReadHeader(TStream& archive, int64_t pos, int64_t size, Header& header) {
  return HeaderReader(archive, pos, size, header).Read();
}

int64_t FindArchiveStart(TStream& archive, int64_t size) {
  // Stricter than ReadHeader: the header must have passed a sum or CRC, and its data must fit in
  // the stream. data_pos cannot exceed size here, because the header's bytes have all been read.
  const auto sound_at = [&](int64_t pos) {
    try {
      Header h;
      if (!ReadHeader(archive, pos, size, h)) return false;
      // A program's bytes may look like a header whose sum or CRC is missing.
      return h.header_checked && h.stored_size <= static_cast<uint64_t>(size - h.data_pos);
    } catch (const Exception&) {
      // While searching, a damaged header just means that this spot is not the start.
      return false;
    }
  };
  if (size < 22) return -1;
  uint8_t head[7];
  archive.SetPosition(0);
  archive.ReadBuffer(head, sizeof head);
  // What starts like a header of the family's methods ("-lh5-", "-lzs-",
  // "-pm2-") is read as an archive, so that a damaged one is named as such.
  if (head[2] == '-' && head[6] == '-' && (head[3] == 'l' || (head[3] == 'p' && head[4] == 'm')))
    return 0;
  if (head[0] != 'M' || head[1] != 'Z') return -1;
  // A self-extracting archive: its program, then the archive.
  constexpr int64_t kSearched = int64_t{16} << 20;
  constexpr int64_t kChunk = 65536;
  std::vector<uint8_t> chunk(kChunk + 8);
  // The limit applies to the first seven bytes of a candidate; the header itself may reach beyond
  // it.
  const int64_t end = std::min(size, kSearched);
  for (int64_t base = 0; base + 7 <= end; base += kChunk) {
    // Seven bytes more than a chunk are read, so that a method id straddling the boundary is seen
    // whole: a candidate at offset 65535 needs bytes up to 65541. The inner loop stops at kChunk,
    // so the overlap is not tested twice.
    const int64_t n = std::min<int64_t>(kChunk + 7, end - base);
    // Needed every time round, as the chunks overlap and sound_at moves the stream.
    archive.SetPosition(base);
    archive.ReadBuffer(chunk.data(), n);
    for (int64_t i = 0; i + 7 <= n && i < kChunk; ++i) {
      const uint8_t* p = &chunk[i];
      // The cheap byte tests come first, because sound_at reads from the stream. Only ids starting
      // with "-l" are looked for behind a program.
      if (p[2] == '-' && p[3] == 'l' && p[6] == '-' && sound_at(base + i)) return base + i;
    }
  }
  return -1;
}

}  // namespace lha
