// The archiver's commands over the engine: add to (or create) an archive,
// list, extract, test, and expand to standard output.
//
// Each returns the exit status: 0 when everything went well, 1 when some
// member or input file failed (each failure printed on err, naming it; the
// others are still done). Failures of the whole command (an archive that is
// not one, a place the archive must not replace, a file too large for the
// format) are raised before anything is written.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "compress/archive_format.h"
#include "compress/lha_header_writer.h"

class TCompress;

// The archive format `a` writes: by the archive's name (.lzh and .lha are
// LHA archives, any other name ours), or as --format says.
enum class ArchiveFormat { kByName, kOwn, kLha };

struct ArchiverOptions {
  // -m: the method in each format; a format that lacks it is told when the
  // archive's format is known (rle is ours alone, lh6 and lh7 LHA's).
  std::string method_name = "lh5";
  TCompressMethod method = cmLH5;
  bool method_in_own_format = true;
  lha::Method lha_method = lha::Method::kLh5;
  bool method_in_lha = true;
  ArchiveFormat format = ArchiveFormat::kByName;  // --format
  bool fast = false;      // --fast: the LZ coders at the fast level, not the exact streams
  std::string directory;  // -C: a takes its paths below it, x writes below it
  unsigned jobs = 0;      // -j: files at once; 0 is one per core
  bool quiet = false;     // -q: nothing but errors
  bool verbose = false;   // -v: l adds the ratio and a totals line
  bool force = false;     // -f: x replaces existing files
  bool keep = false;      // -k: x skips existing files without a word
  bool progress = false;  // progress on err (the caller knows it is a terminal)
  // Compressed files that wait for their turn to be written hold at most this
  // much memory between them; one that does not fit waits until it is next
  // and is written straight into the archive.
  int64_t memory_budget = int64_t{64} << 20;
};

// Where the engine takes the options that change how it works, for every
// file alike.
void ConfigureEngine(const ArchiverOptions& opt, TCompress& comp);

// a: the files and directories named (below -C) go into the archive,
// replacing members of the same name; the other members are kept, first and
// in their order. Written beside the archive and renamed over it when complete.
int CreateArchive(const std::string& archive, const std::vector<std::string>& paths,
                  const ArchiverOptions& opt, FILE* out, FILE* err);
// l, x, t, p: the members the patterns select (all without patterns).
int ListArchive(const std::string& archive, const std::vector<std::string>& patterns,
                const ArchiverOptions& opt, FILE* out, FILE* err);
int ExtractArchive(const std::string& archive, const std::vector<std::string>& patterns,
                   const ArchiverOptions& opt, FILE* out, FILE* err);
int TestArchive(const std::string& archive, const std::vector<std::string>& patterns,
                const ArchiverOptions& opt, FILE* out, FILE* err);
// Writes the members' bytes, one after the other, to out and nothing else.
int PrintMembers(const std::string& archive, const std::vector<std::string>& patterns,
                 const ArchiverOptions& opt, FILE* out, FILE* err);

// "1 file", "2 files".
std::string CountOfFiles(size_t n);
// A packed MS-DOS date and time as "YYYY-MM-DD hh:mm:ss".
std::string FormatDosDateTime(int32_t dos);
