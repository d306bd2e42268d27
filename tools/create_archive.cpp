// a: add files to an archive, or make a new one: ours, or an LHA archive
// (new ones only: adding to an LHA archive needs its reader).
//
// The new archive is written beside the old one under a temporary name: the
// header, the members kept from the old archive (copied as they are, record,
// name and data), then the new files in their order. Those are compressed on
// several threads, each file with its own engine, into memory within the
// memory budget (or straight into the archive when a file's turn has come),
// and written in their order, so the bytes are the same for any number of
// threads. The header's total size is written again at the end (an LHA
// archive has no header: its members, each with a header of its own, and the
// byte that ends it), and the archive is renamed over the old one only when
// it is complete.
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
#include "tools/archive_index.h"
#include "tools/archiver.h"
#include "tools/collect_files.h"
#include "tools/errors.h"
#include "tools/held_directories.h"
#include "tools/lha_new_members.h"
#include "tools/member_names.h"
#include "tools/ordered_jobs.h"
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

int Percent(int64_t part, int64_t whole) {
  return whole > 0 ? static_cast<int>(part * 100 / whole) : 100;
}

// One new file's outcome, from its work to its commit.
struct Added {
  std::unique_ptr<TMemoryStream> held;  // record, name and data, when held in memory
  int64_t reserved = 0;
  int64_t expanded = 0;
  int64_t stored = 0;
  std::string method;
  std::string error;  // the file is left out
};

std::string ShortId(lha::Method m) {
  return std::string(lha::MethodId(m)).substr(1, 3);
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
  if (adding && lha)
    throw EUnsupported(
        shown +
        ": exists; adding to an existing LHA archive is not supported yet (give a new "
        "name, or remove it first)");
  std::unique_ptr<SysFile> old;
  ArchiveIndex old_index;
  if (adding) {
    old = std::make_unique<SysFile>(archive);
    old_index = ReadArchiveIndex(*old, shown);
    // Its members cannot be carried over as records of our own format.
    if (old_index.lha) throw ENotAnArchive(shown + ": an LHA archive, which a does not add to");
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
    replaced.insert(UpperAZ(f.stored_name));
    if (f.size > kMaxInt32)
      throw ETooLarge(DisplayPath(f.path) + ": too large for an archive (" +
                      std::to_string(f.size) + " bytes; a file may hold at most 2147483647)");
    total += f.size;
  }
  std::vector<const ArchiveMember*> kept;
  for (const ArchiveMember& m : old_index.members) {
    if (replaced.count(UpperAZ(m.name)) == 0) {
      kept.push_back(&m);
      total += m.record.ExpandedSize;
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
    file.CopyFrom(*old, m->EncodedSize());
    written_total += m->record.ExpandedSize;
  }

  ProgressBar& bar = report.StartProgress(total - written_total);
  std::vector<Added> added(files.size());
  OrderedJobs jobs(files.size(), opt.jobs > 0 ? opt.jobs : sys::CoreCount(), opt.memory_budget);
  const auto work = [&](size_t i) {
    const InputFile& f = files[i];
    Added& a = added[i];
    int64_t start = 0;  // where the archive was when this file began writing straight into it
    bool straight = false;
    try {
      std::unique_ptr<SysFile> source;
      int64_t size = 0;
      if (!f.directory) {
        source = std::make_unique<SysFile>(f.path);
        size = source->Size();
        if (size > kMaxInt32)
          throw ETooLarge(DisplayPath(f.path) +
                          ": grew too large for an archive while it was read");
      }
      TCompress engine;
      ConfigureEngine(opt, engine);
      FileProgress progress(bar, size);
      engine.OnShowProgress = [&](int32_t& percent) {
        progress.Percent(percent);
        if (jobs.Stopping())
          percent = -1;  // another file failed the run: no need to finish this one
      };
      // The member written into out, in the archive's format.
      const auto add_into = [&](TStream& into) {
        if (lha) {
          TLhaWriter writer(engine, into);
          const TLhaWriter::FileSpec spec = LhaFileSpec(f);
          const TLhaWriter::Written w =
              f.directory
                  ? writer.AddDirectory(spec)
                  : writer.AddFile(spec, *source, static_cast<int32_t>(size), opt.lha_method);
          a.expanded = w.original_size;
          a.stored = w.compressed_size;
          a.method = ShortId(w.method);
          return;
        }
        const os::FileStamp stamp = os::ReadFileStamp(f.path).value_or(os::FileStamp{});
        const TArchiveWriter::FileSpec member{f.stored_name, stamp.dos_date_time,
                                              static_cast<int16_t>(stamp.attributes)};
        TArchiveWriter writer(engine, into);
        const TArchiveFileRecord record =
            writer.AddFile(member, *source, static_cast<int32_t>(size), opt.method);
        a.expanded = record.ExpandedSize;
        a.stored = record.CompressedSize;
        a.method = MethodName(record.Method);
      };
      // Room for the data as it stands, its record or header and the name.
      const int64_t reserve =
          size + kFileRecordSize + 64 + static_cast<int64_t>(f.stored_name.size());
      if (jobs.Reserve(i, reserve)) {
        a.reserved = reserve;
        a.held = std::make_unique<TMemoryStream>();
        a.held->Data().reserve(static_cast<size_t>(reserve));
        add_into(*a.held);
      } else {
        // Every file before this one is written, none after it will be
        // until it is: the archive is this thread's alone.
        straight = true;
        start = file.Position();
        add_into(file);
      }
      // The engine takes a short read for the end of the input: a file that
      // shrank while it was read would be stored cut short.
      if (source && source->Position() != size)
        throw ESystemError(DisplayPath(f.path) + ": changed while it was read");
    } catch (const Exception& e) {
      if (file.Failed()) throw;  // the archive itself cannot be written: the end of the run
      if (straight) file.SetPosition(start);  // the next file writes over what this one began
      a.held.reset();
      a.error =
          dynamic_cast<const ENamedError*>(&e) ? e.what() : DisplayPath(f.path) + ": " + e.what();
    }
  };
  const auto commit = [&](size_t i) {
    Added& a = added[i];
    if (a.held) {
      file.WriteBuffer(a.held->Data().data(), static_cast<int64_t>(a.held->Data().size()));
      a.held.reset();
    }
    if (a.reserved > 0) jobs.Release(a.reserved);
    if (!a.error.empty()) return report.Error(a.error);
    written_total += a.expanded;
    ++written_files;
    report.Line("adding: %s (%s, %lld -> %lld bytes, %d%%)",
                DisplayName(files[i].stored_name).c_str(), a.method.c_str(),
                static_cast<long long>(a.expanded), static_cast<long long>(a.stored),
                Percent(a.stored, a.expanded));
  };
  jobs.Run(work, commit);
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
