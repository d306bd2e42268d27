/*
 * Converts the archive header and file records between structs and packed bytes, field by field,
 * so the layout depends on neither struct padding nor the machine's byte order. Each encoder and
 * its decoder share one set of offsets and must change together. Nothing is validated here:
 * decoders return values as stored and need 21 or 25 readable bytes.
 */
#include "compress/archive_format.h"

#include <cstring>

namespace {
void Put16(uint8_t* p, int16_t v) {
  const auto u = static_cast<uint16_t>(v);
  p[0] = static_cast<uint8_t>(u);
  p[1] = static_cast<uint8_t>(u >> 8);
}
void Put32(uint8_t* p, int32_t v) {
  // Unsigned, so that negative values shift as plain bits: -2 is written as FE FF FF FF.
  const auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(u >> (8 * i));
}
int16_t Get16(const uint8_t* p) {
  return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}
int32_t Get32(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                              (static_cast<uint32_t>(p[2]) << 16) |
                              (static_cast<uint32_t>(p[3]) << 24));
}
}  // namespace

std::array<uint8_t, kArchiveHeaderSize> EncodeHeader(const TArchiveHeader& h) {
  std::array<uint8_t, kArchiveHeaderSize> b{};
  std::memcpy(&b[0], h.Magic.data(), 5);
  std::memcpy(&b[5], h.MethodID.data(), 3);
  // Fields follow without gaps: 5 + 3 puts TotalSize at 8, and Reserved lands on the odd offset
  // 13.
  Put32(&b[8], h.TotalSize);
  b[12] = h.ArchiveType;
  Put32(&b[13], h.Reserved);
  Put32(&b[17], h.KeyMark);
  return b;
}

TArchiveHeader DecodeHeader(const uint8_t* b) {
  TArchiveHeader h;
  std::memcpy(h.Magic.data(), &b[0], 5);
  std::memcpy(h.MethodID.data(), &b[5], 3);
  h.TotalSize = Get32(&b[8]);
  h.ArchiveType = b[12];
  h.Reserved = Get32(&b[13]);
  h.KeyMark = Get32(&b[17]);
  return h;
}

std::array<uint8_t, kFileRecordSize> EncodeRecord(const TArchiveFileRecord& r) {
  std::array<uint8_t, kFileRecordSize> b{};
  Put16(&b[0], r.NameLength);
  Put32(&b[2], r.FileDate);
  Put16(&b[6], r.Attributes);
  Put32(&b[8], r.ExpandedSize);
  Put32(&b[12], r.CompressedSize);
  b[16] = r.Method;
  Put32(&b[17], r.Checksum);
  Put32(&b[21], r.Lock);
  return b;
}

TArchiveFileRecord DecodeRecord(const uint8_t* b) {
  TArchiveFileRecord r;
  r.NameLength = Get16(&b[0]);
  r.FileDate = Get32(&b[2]);
  r.Attributes = Get16(&b[6]);
  r.ExpandedSize = Get32(&b[8]);
  r.CompressedSize = Get32(&b[12]);
  r.Method = b[16];
  r.Checksum = Get32(&b[17]);
  r.Lock = Get32(&b[21]);
  return r;
}

std::string MethodName(uint8_t method) {
  // The check precedes the lookup because a method byte read from an archive can be as high as
  // 255.
  return method < kMethodIDs.size() ? kMethodIDs[method] : "???";
}
