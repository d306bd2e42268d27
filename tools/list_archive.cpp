// l: one line per member (size, stored size, method, date, checksum, name);
// with -v also the ratio and a totals line.
#include <cstdio>

#include "tools/archiver.h"
#include "tools/member_names.h"
#include "tools/report.h"
#include "tools/selected_members.h"

std::string FormatDosDateTime(int32_t dos) {
  const auto d = static_cast<uint32_t>(dos);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04u-%02u-%02u %02u:%02u:%02u", ((d >> 25) & 0x7F) + 1980,
                (d >> 21) & 0x0F, (d >> 16) & 0x1F, (d >> 11) & 0x1F, (d >> 5) & 0x3F,
                (d & 0x1F) * 2);
  return buf;
}

namespace {
// Stored size in percent of the size, in a column of six; "-" for an empty file.
std::string Ratio(int64_t stored, int64_t size) {
  char buf[16];
  if (size <= 0) return "     -";
  std::snprintf(buf, sizeof buf, " %4lld%%", static_cast<long long>(stored * 100 / size));
  return buf;
}
}  // namespace

int ListArchive(const std::string& archive, const std::vector<std::string>& patterns,
                const ArchiverOptions& opt, FILE* out, FILE* err) {
  Report report(out, err, opt);
  const SelectedMembers sel = SelectMembers(archive, patterns, report);
  const char* ratio_head = opt.verbose ? " Ratio" : "";
  std::fprintf(out, "%10s %10s%s %-6s %-19s %-8s  %s\n", "Size", "Stored", ratio_head, "Method",
               "Date", "Checksum", "Name");
  int64_t size = 0, stored = 0;
  for (const ArchiveMember* m : sel.members) {
    const TArchiveFileRecord& r = m->record;
    const std::string ratio = opt.verbose ? Ratio(r.CompressedSize, r.ExpandedSize) : std::string();
    std::fprintf(out, "%10d %10d%s %-6s %-19s %08X  %s\n", r.ExpandedSize, r.CompressedSize,
                 ratio.c_str(), MethodName(r.Method).c_str(), FormatDosDateTime(r.FileDate).c_str(),
                 static_cast<uint32_t>(r.Checksum), DisplayName(m->name).c_str());
    size += r.ExpandedSize;
    stored += r.CompressedSize;
  }
  if (opt.verbose)
    std::fprintf(out, "%10lld %10lld%s %-6s %zu files, archive total %d bytes\n",
                 static_cast<long long>(size), static_cast<long long>(stored),
                 Ratio(stored, size).c_str(), Printable(sel.index.method_id).c_str(),
                 sel.members.size(), sel.index.header.TotalSize);
  return report.Status();
}
