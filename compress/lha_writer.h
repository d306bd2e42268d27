// Writes the members of an LHA archive: each file's level-2 header, then its
// data in the method asked for (lh1 is the LZH stream, lh5 to lh7 the LH5
// stream with windows of 8, 32 and 64 KB; the fast level of the engine gives
// their quicker streams), and after the last member the zero byte that ends
// the archive. A file that the method cannot shrink is stored (lh0), as a
// file that does not shrink is kept as it is; a directory is an lhd member.
#pragma once

#include <cstdint>
#include <string>

#include "compress/lh5_format.h"
#include "compress/lha_header_writer.h"
#include "compress/stream.h"

class TCompress;

class TLhaWriter {
 public:
  TLhaWriter(TCompress& comp, TStream& out) : comp_(comp), out_(out) {}

  struct FileSpec {
    std::string stored_name;  // parts separated by backslashes
    uint32_t unix_time = 0;
    bool has_unix_mode = false;
    uint16_t unix_mode = 0;
    lha::UnixOwner owner;
    char os_id = lha::kOsUnix;
  };
  struct Written {
    lha::Method method;
    uint32_t original_size;
    uint32_t compressed_size;
  };

  // Reads size bytes of source from its position and appends the member.
  Written AddFile(const FileSpec& file, TStream& source, int32_t size, lha::Method method);

  // The variant whose fast stream comp makes of a file of size bytes in
  // pieces (lh5_pieces.h) with method; null when it is made in one run.
  static const lh5::Variant* PiecedVariant(const TCompress& comp, lha::Method method, int64_t size);

  // A member in three steps, for a stream made elsewhere: BeginFile writes
  // the header with the place of its sizes and CRC held; the caller writes
  // the stream after it; EndFile completes the header, or StoreFile writes
  // the file as it is instead. A stream of more than StreamLimit bytes is
  // not worth keeping.
  struct Begun {
    lha::MemberHeader header;
    int64_t header_pos = 0;
    int64_t data_pos = 0;
  };
  Begun BeginFile(const FileSpec& file, int32_t size, lha::Method method);
  static int64_t StreamLimit(int32_t size);
  Written EndFile(Begun& member, int64_t compressed_size, uint16_t crc);
  // Copies the file's size bytes from source's position.
  Written StoreFile(Begun& member, TStream& source);
  Written AddDirectory(const FileSpec& directory);
  // The byte that ends the archive.
  void Finish();

 private:
  TCompress& comp_;
  TStream& out_;
};
