/*
 * Opens an archive, reads its index and gathers the members that the patterns select.
 */
#include "tools/selected_members.h"

#include "tools/errors.h"
#include "tools/member_names.h"
#include "tools/report.h"

int64_t SelectedMembers::ExpandedBytes() const {
  int64_t n = 0;
  for (const ArchiveMember* m : members) n += m->record.ExpandedSize;
  return n;
}

SelectedMembers SelectMembers(const std::string& archive, const std::vector<std::string>& patterns,
                              Report& report) {
  SelectedMembers s;
  s.file = std::make_unique<SysFile>(archive);
  s.index = ReadArchiveIndex(*s.file, DisplayPath(archive));
  MemberSelection selection(patterns);
  // The selection points into s.index, so the index must stay unchanged while members is in use.
  for (const ArchiveMember& m : s.index.members)
    if (selection.Selects(m.name)) s.members.push_back(&m);
  // An unmatched pattern is reported and counted in the report, but the members found are still
  // returned.
  for (const std::string& p : selection.Unmatched())
    report.Error(Printable(p) + ": not found in archive");
  return s;
}

std::string MemberError(const ArchiveMember& member, const std::exception& e) {
  if (dynamic_cast<const ENamedError*>(&e)) return e.what();
  return DisplayName(member.name) + ": " + e.what();
}
