// The archiver's verbs over the engine: create, list, extract and test.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "compress/archive_format.h"

struct ArchiverOptions {
  TCompressMethod method = cmLZH;
  bool fast = false;       // --fast: LZH and LH5 at the fast level, not the exact streams
  std::string change_dir;  // -C: names are taken relative to this directory
  bool quiet = false;
  bool progress = false;  // draw a progress bar on the terminal
};

// Each returns normally or raises the engine's exception.
void CreateArchive(const std::string& archive, const std::vector<std::string>& paths, const ArchiverOptions& opt,
                   FILE* out);
void ListArchive(const std::string& archive, FILE* out);
void ExtractArchive(const std::string& archive, const std::string& dir, const ArchiverOptions& opt, FILE* out);
void TestArchiveFile(const std::string& archive, const ArchiverOptions& opt, FILE* out);

// "c:\x\y" style stored name from a relative path with '/' or '\' separators;
// leading separators, "." parts and drive letters are dropped, ".." refused.
std::string StoredNameFor(const std::string& relative_path);
// A packed MS-DOS date and time as "YYYY-MM-DD hh:mm:ss".
std::string FormatDosDateTime(int32_t dos);
