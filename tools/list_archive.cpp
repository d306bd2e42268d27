// l: one line per member (size, stored size, method, date, checksum, name);
// with -v also the ratio and a totals line that says what it counts.
#include <algorithm>
#include <cstdio>

#include "tools/archiver.h"
#include "tools/lha_member.h"
#include "tools/member_names.h"
#include "tools/report.h"
#include "tools/selected_members.h"

// Unpacks the date from the high 16 bits and the time from the low 16. 0x5A216000 has 45 in its
// year bits, month 1, day 1 and hour 12, and gives "2025-01-01 12:00:00". Seconds are kept in
// steps of two, so an odd second cannot appear. Nothing is checked: a date of 0 prints as month
// 00, day 00.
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
  // This also keeps the division below from dividing by zero.
  if (size <= 0) return "     -";
  // The division drops the fraction: 2 bytes stored of 3 show as 66%. A member that grew shows
  // more than 100%.
  std::snprintf(buf, sizeof buf, " %4lld%%", static_cast<long long>(stored * 100 / size));
  return buf;
}
}  // namespace

int ListArchive(const std::string& archive, const std::vector<std::string>& patterns,
                const ArchiverOptions& opt, FILE* out, FILE* err) {
  Report report(out, err, opt);
  const SelectedMembers sel = SelectMembers(archive, patterns, report);
  // The columns are built in a pass of their own because the owner column's width must be known
  // before the heading is printed. Both branches of the loop add exactly one entry, so columns[i]
  // belongs to sel.members[i].
  std::vector<LhaColumns> columns;
  for (const ArchiveMember* m : sel.members) {
    if (m->lha) {
      columns.push_back(LhaColumnsOf(*m));
      continue;
    }
    const TArchiveFileRecord& r = m->record;
    char sum[16];
    std::snprintf(sum, sizeof sum, "%08X", static_cast<uint32_t>(r.Checksum));
    columns.push_back({MethodName(r.Method), FormatDosDateTime(r.FileDate), sum, "", ""});
  }
  // -v adds the ratio, and the owners where the format keeps them (LHA's).
  const char* ratio_head = opt.verbose ? " Ratio" : "";
  const bool owners = opt.verbose && sel.index.lha;
  int owner_width = 0;
  if (owners) {
    owner_width = 5;  // "Owner"
    for (const LhaColumns& c : columns)
      owner_width = std::max(owner_width, static_cast<int>(c.owner.size()));
  }
  // Pads to the column's width plus one blank: with "1000/100" as the longest owner the width is
  // 8, and "Owner" gets four blanks after it. The text must not be longer than owner_width, or the
  // unsigned subtraction would wrap; the maximum taken above ensures that. Without the column it
  // gives an empty string, so the heading and the rows keep one format string.
  const auto owner_cell = [&](const std::string& text) {
    return owners ? text + std::string(static_cast<size_t>(owner_width) - text.size() + 1, ' ')
                  : std::string();
  };
  std::fprintf(out, "%10s %10s%s %-6s %-19s %-8s  %s%s\n", "Size", "Stored", ratio_head, "Method",
               "Date", "Checksum", owner_cell("Owner").c_str(), "Name");
  // The totals are 64-bit because the sum of many 32-bit sizes can pass 2 GiB.
  int64_t size = 0, stored = 0;
  for (size_t i = 0; i < sel.members.size(); ++i) {
    const ArchiveMember* m = sel.members[i];
    const TArchiveFileRecord& r = m->record;
    const std::string ratio = opt.verbose ? Ratio(r.CompressedSize, r.ExpandedSize) : std::string();
    const LhaColumns& c = columns[i];
    std::fprintf(out, "%10d %10d%s %-6s %-19s %-8s  %s%s%s\n", r.ExpandedSize, r.CompressedSize,
                 ratio.c_str(), c.method.c_str(), c.date.c_str(), c.checksum.c_str(),
                 owner_cell(c.owner).c_str(), DisplayName(m->name).c_str(), c.name_suffix.c_str());
    size += r.ExpandedSize;
    stored += r.CompressedSize;
  }
  if (opt.verbose) {
    // The totals under the columns, then what they count.
    std::string what = CountOfFiles(sel.members.size()) + ", " + std::to_string(size) +
                       " bytes expanded from " + std::to_string(stored) + " stored";
    if (!sel.index.lha) what += ", archive total " + std::to_string(sel.index.header.TotalSize);
    // The ratio here is that of the two totals, not the mean of the members' ratios, so large
    // members weigh more.
    std::fprintf(out, "%10lld %10lld%s %-6s %s bytes\n", static_cast<long long>(size),
                 static_cast<long long>(stored), Ratio(stored, size).c_str(),
                 Printable(sel.index.method_id).c_str(), what.c_str());
  }
  return report.Status();
}
