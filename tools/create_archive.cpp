// a: add files to an archive, or make a new one: ours, or an LHA archive.
//
// The new archive is written beside the old one under a temporary name: the
// header, the members kept from the old archive (copied as they are, record
// or header, name and data, without being compressed again), then the new
// files in their order (add_members.h), so the bytes are the same for any
// number of threads. The header's total size is written again at the end (an LHA
// archive has no header: its members, each with a header of its own, and the
// byte that ends it), and the archive is renamed over the old one only when
// it is complete.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>

#include "base/os_directory.h"
#include "base/os_seam.h"
#include "base/win_path.h"
#include "compress/archive_writer.h"
#include "compress/codec_frame.h"
#include "compress/lha_writer.h"
#include "compress/tcompress.h"
#include "tools/add_members.h"
#include "tools/archive_index.h"
#include "tools/archiver.h"
#include "tools/collect_files.h"
#include "tools/errors.h"
#include "tools/held_directories.h"
#include "tools/lha_index.h"
#include "tools/lha_new_members.h"
#include "tools/member_names.h"
#include "tools/platform.h"
#include "tools/report.h"
#include "tools/sys_file.h"
#include "tools/temp_file.h"
#include "tools/utf8_path.h"

namespace {

// The archive's own path: nothing but a regular file is replaced by the new
// archive (a link is not followed, a device or a pipe is not written to).
// True when there is an archive to add to.
bool CheckArchivePlace(const std::string& archive) {
  const std::string shown = DisplayPath(archive);
  if (NamesADevice(archive))
    throw ENotReplaceable(shown + ": names a device; no archive is written to it");
  const os::Result<os::PathKind> kind = os::KindOf(archive);
  if (!kind) throw ESystemError(msg::SystemFailure(shown, kind.status()));
  switch (*kind) {
    case os::PathKind::kMissing:
      return false;
    case os::PathKind::kFile:
      return true;
    case os::PathKind::kLink:
      throw ENotReplaceable(shown + ": is a symbolic link; no archive is written over it");
    case os::PathKind::kDirectory:
      throw ENotReplaceable(shown + ": is a directory");
    case os::PathKind::kOther:
      break;
  }
  throw ENotReplaceable(
      shown + ": is not a regular file (a device, pipe or socket); no archive is written over it");
}

// A member's name as a new file's is compared with it: letters A to Z
// without regard to case, a slash (as LHA members are read) the same as a
// backslash (as new names are stored).
std::string MemberKey(const std::string& name) {
  std::string key = UpperAZ(name);
  std::replace(key.begin(), key.end(), '/', '\\');
  return key;
}

// What a member kept from the old archive takes there (header or record,
// name and data), and its size expanded: an LHA member's from its header,
// which holds sizes past 2 GiB too.
int64_t CarriedBytes(const ArchiveMember& m) {
  return m.lha ? m.data_pos - m.record_pos + static_cast<int64_t>(m.lha->header.stored_size)
               : m.EncodedSize();
}
int64_t ExpandedBytes(const ArchiveMember& m) {
  return m.lha ? static_cast<int64_t>(m.lha->header.size) : m.record.ExpandedSize;
}

}  // namespace

int CreateArchive(const std::string& archive, const std::vector<std::string>& paths,
                  const ArchiverOptions& opt, FILE* out, FILE* err) {
  Report report(out, err, opt);
  const std::string shown = DisplayPath(archive);
  const bool lha = WritesLhaArchive(archive, opt.format);
  if (lha ? !opt.method_in_lha : !opt.method_in_own_format)
    throw EUsage(
        "method " + opt.method_name + " is not one of " +
        (lha ? "LHA archives (non, lzh, lh5, lh6, lh7)" : "this format (non, rle, lzh, lh5)"));
  const bool adding = CheckArchivePlace(archive);
  std::unique_ptr<SysFile> old;
  ArchiveIndex old_index;
  if (adding) {
    old = std::make_unique<SysFile>(archive);
    old_index = ReadArchiveIndex(*old, shown);
    // Members are carried over as they are: into an archive of their own format only.
    if (old_index.lha && !lha)
      throw ENotAnArchive(shown +
                          ": an LHA archive; a adds to it as one with --format=lha (or a name "
                          "ending in .lzh or .lha)");
    if (lha && !old_index.lha)
      throw ENotAnArchive(shown + ": not an LHA archive; a adds to it with --format=spis");
    if (lha && FindLhaArchive(*old) > 0)
      throw EUnsupported(shown +
                         ": a self-extracting LHA archive, which a does not add to (its "
                         "program would not come along)");
  }

  std::vector<InputFile> inputs = CollectFiles(
      paths, opt.directory, [&](const std::string& problem) { report.Error(problem); }, lha);
  // Not the archive itself, and each name once (the first of them).
  std::vector<InputFile> files;
  std::set<std::string> names;
  for (InputFile& f : inputs) {
    std::error_code ec;
    if (adding && std::filesystem::equivalent(PathOf(f.path), PathOf(archive), ec)) continue;
    if (names.insert(f.stored_name).second) files.push_back(std::move(f));
  }
  int64_t total = 0;
  std::set<std::string> replaced;
  for (const InputFile& f : files) {
    replaced.insert(MemberKey(f.stored_name));
    if (f.size > kMaxInt32)
      throw ETooLarge(DisplayPath(f.path) + ": too large for an archive (" +
                      std::to_string(f.size) + " bytes; a file may hold at most 2147483647)");
    total += f.size;
  }
  std::vector<const ArchiveMember*> kept;
  for (const ArchiveMember& m : old_index.members) {
    if (replaced.count(MemberKey(m.name)) == 0) {
      kept.push_back(&m);
      total += ExpandedBytes(m);
    }
  }
  if (!lha && total > kMaxInt32)
    throw ETooLarge(shown + ": would hold " + std::to_string(total) +
                    " bytes; an archive may hold at most 2147483647");
  if (files.empty() && report.Errors() > 0)
    return report.Status();  // nothing to add: nothing written

  std::string archive_name;
  TempFile temp(OpenHeldParent(archive, archive_name), shown);
  SysFile& file = temp.Stream();
  TCompress comp;
  ConfigureEngine(opt, comp);
  if (!lha) TArchiveWriter(comp, file, opt.method, static_cast<int32_t>(total));
  int64_t written_total = 0;
  size_t written_files = kept.size();
  for (const ArchiveMember* m : kept) {
    old->SetPosition(m->record_pos);
    file.CopyFrom(*old, CarriedBytes(*m));
    written_total += ExpandedBytes(*m);
  }

  ProgressBar& bar = report.StartProgress(total - written_total);
  const AddedMembers added = AddMembers(files, opt, lha, file, report, bar);
  written_total += added.expanded;
  written_files += added.files;
  bar.Clear();

  // The total of what is there (a file may have been left out or changed
  // its size), and nothing after the last member.
  if (lha) {
    TLhaWriter(comp, file).Finish();
    file.SetEnd();
  } else {
    if (written_total > kMaxInt32)
      throw ETooLarge(shown + ": files grew beyond 2 GiB in all while they were read");
    file.SetEnd();
    TArchiveHeader header;
    comp.InitArchiveHeader(header, MethodName(opt.method), caMulti,
                           static_cast<int32_t>(written_total));
    const auto header_bytes = EncodeHeader(header);
    file.SetPosition(0);
    file.WriteBuffer(header_bytes.data(), kArchiveHeaderSize);
  }
  old.reset();
  temp.Commit(archive_name, true);
  report.Line("%s: %llu files, %lld bytes", shown.c_str(),
              static_cast<unsigned long long>(written_files),
              static_cast<long long>(written_total));
  return report.Status();
}
