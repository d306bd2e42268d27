// Writes the members of an LHA archive: each file's level-2 header, then its
// data in the method asked for (lh1 is the LZH stream, lh5 to lh7 the LH5
// stream with windows of 8, 32 and 64 KB; the fast level of the engine gives
// their quicker streams), and after the last member the zero byte that ends
// the archive. A file that the method cannot shrink is stored (lh0), as a
// file that does not shrink is kept as it is; a directory is an lhd member.
#pragma once

#include <cstdint>
#include <string>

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
    char os_id = lha::kOsUnix;
  };
  struct Written {
    lha::Method method;
    uint32_t original_size;
    uint32_t compressed_size;
  };

  // Reads size bytes of source from its position and appends the member.
  Written AddFile(const FileSpec& file, TStream& source, int32_t size, lha::Method method);
  Written AddDirectory(const FileSpec& directory);
  // The byte that ends the archive.
  void Finish();

 private:
  TCompress& comp_;
  TStream& out_;
};
