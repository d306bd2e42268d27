// The multi-file archive's byte layout: a 21-byte header, then per file a
// 25-byte record, its name and its stored data, back to back, little-endian,
// no gaps and no end marker.
#pragma once

#include <array>
#include <cstdint>
#include <string>

enum TCompressMethod : uint8_t { cmStored = 0, cmRLE = 1, cmLZH = 2, cmCustom = 3, cmLH5 = 4 };

// The method IDs, indexed by method number.
inline constexpr std::array<const char*, 5> kMethodIDs = {"NON", "RLE", "LZH", "CUS", "LH5"};

inline constexpr uint8_t caMulti = 1;
inline constexpr int kArchiveHeaderSize = 21;
inline constexpr int kFileRecordSize = 25;
inline constexpr std::array<uint8_t, 5> kArchiveMagic = {'S', 'P', 'I', 'S', 0x1A};

struct TArchiveHeader {
  std::array<uint8_t, 5> Magic{};
  std::array<char, 3> MethodID{};
  int32_t TotalSize = 0;
  uint8_t ArchiveType = 0;
  int32_t Reserved = 0;
  int32_t KeyMark = 0;
};

struct TArchiveFileRecord {
  int16_t NameLength = 0;
  int32_t FileDate = 0;
  int16_t Attributes = 0;
  int32_t ExpandedSize = 0;
  int32_t CompressedSize = 0;
  uint8_t Method = 0;
  int32_t Checksum = 0;
  int32_t Lock = 0;
};

// One archived file as ReadFileList describes it; owned by the list it is attached to.
struct TCompressedFileInfo {
  int32_t FileDate = 0;
  int16_t Attributes = 0;
  int32_t ExpandedSize = 0;
  int32_t CompressedSize = 0;
  TCompressMethod Method = cmStored;
  int32_t Checksum = 0;
  int32_t Position = 0;  // absolute stream position of the record's first byte
  bool Locked = false;
};

std::array<uint8_t, kArchiveHeaderSize> EncodeHeader(const TArchiveHeader& h);
TArchiveHeader DecodeHeader(const uint8_t* bytes);
std::array<uint8_t, kFileRecordSize> EncodeRecord(const TArchiveFileRecord& r);
TArchiveFileRecord DecodeRecord(const uint8_t* bytes);

// The name of a method number ("NON" ... "LH5"), or "???" outside the table.
std::string MethodName(uint8_t method);
