// The archive opened, read and checked as a whole, and the members that the
// command line's patterns select, in archive order. A pattern that selects
// nothing is an error ("PATTERN: not found in archive").
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tools/archive_index.h"
#include "tools/sys_file.h"

class Report;

struct SelectedMembers {
  std::unique_ptr<SysFile> file;
  ArchiveIndex index;
  std::vector<const ArchiveMember*> members;
  int64_t ExpandedBytes() const;
};

SelectedMembers SelectMembers(const std::string& archive, const std::vector<std::string>& patterns,
                              Report& report);

// The message of a member's failure: the engine's own with the member's name
// in front, the archiver's (which name their file already) as they are.
std::string MemberError(const ArchiveMember& member, const std::exception& e);
