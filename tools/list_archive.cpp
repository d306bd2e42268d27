// l: one line per member (size, stored size, method, date, checksum, name);
// with -v also the ratio and a totals line that says what it counts.
#include <cstdio>

#include "tools/archiver.h"
#include "tools/lha_member.h"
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

std::string CountOfFiles(size_t n) {
  return std::to_string(n) + (n == 1 ? " file" : " files");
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
    LhaColumns c;
    if (m->lha) {
      c = LhaColumnsOf(*m);
    } else {
      char sum[16];
      std::snprintf(sum, sizeof sum, "%08X", static_cast<uint32_t>(r.Checksum));
      c = {MethodName(r.Method), FormatDosDateTime(r.FileDate), sum, ""};
    }
    std::fprintf(out, "%10d %10d%s %-6s %-19s %-8s  %s%s\n", r.ExpandedSize, r.CompressedSize,
                 ratio.c_str(), c.method.c_str(), c.date.c_str(), c.checksum.c_str(),
                 DisplayName(m->name).c_str(), c.name_suffix.c_str());
    size += r.ExpandedSize;
    stored += r.CompressedSize;
  }
  if (opt.verbose) {
    // The totals under the columns, then what they count.
    std::string what = CountOfFiles(sel.members.size()) + ", " + std::to_string(size) +
                       " bytes expanded from " + std::to_string(stored) + " stored";
    if (!sel.index.lha) what += ", archive total " + std::to_string(sel.index.header.TotalSize);
    std::fprintf(out, "%10lld %10lld%s %-6s %s bytes\n", static_cast<long long>(size),
                 static_cast<long long>(stored), Ratio(stored, size).c_str(),
                 Printable(sel.index.method_id).c_str(), what.c_str());
  }
  return report.Status();
}
