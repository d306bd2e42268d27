// The new files of `a`, compressed on several threads and written into the
// archive in their order, so that the bytes are the same for any number of
// threads. Each file is a job with its own engine, held in memory within the
// memory budget until its turn (or written straight into the archive when
// its turn has come); a large file whose stream is made in pieces
// (compress/lh5_pieces.h) is a job per piece, each piece's stream joined to
// the member as its turn comes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/archiver.h"
#include "tools/collect_files.h"

class ProgressBar;
class Report;
class SysFile;

struct AddedMembers {
  int64_t expanded = 0;  // bytes of the files written
  size_t files = 0;
};

// Appends a member for each file at the archive's position (lha: in the
// LHA format); a file that fails is reported and left out.
AddedMembers AddMembers(const std::vector<InputFile>& files, const ArchiverOptions& opt, bool lha,
                        SysFile& archive, Report& report, ProgressBar& bar);
