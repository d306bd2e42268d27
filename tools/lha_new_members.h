// What `a` needs to write LHA archives: whether the archive is one, and what
// a member keeps of its file.
#pragma once

#include <string>

#include "compress/lha_writer.h"
#include "tools/archiver.h"
#include "tools/collect_files.h"

// By the format asked for, or else by the name: *.lzh and *.lha, in any case.
bool WritesLhaArchive(const std::string& archive, ArchiveFormat format);

// The member's name, its last write as Unix time, and on a POSIX system its
// type and permission bits and its owner (Windows has none to give) with
// system id 'U' (Windows: 'W').
TLhaWriter::FileSpec LhaFileSpec(const InputFile& f);
