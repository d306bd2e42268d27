// x, t and p: expanding members.
//
// x and t expand several members at once, each with its own engine and its
// own reading of the archive; what they leave (files renamed into place,
// messages) follows archive order. x writes each member under a temporary
// name in its directory and renames it into place only after its checksum
// passed (a stored member's too); it never writes through a link, neither
// one in the member's place (it is replaced with -f, not followed) nor one
// among its directories (the member is refused). Every step after a
// directory's check goes relative to that directory held open
// (held_directories.h), never again by its path.
#include <filesystem>
#include <memory>

#include "base/os_directory.h"
#include "base/os_seam.h"
#include "base/win_path.h"
#include "compress/tcompress.h"
#include "tools/archiver.h"
#include "tools/errors.h"
#include "tools/held_directories.h"
#include "tools/lha_index.h"
#include "tools/lha_member.h"
#include "tools/member_names.h"
#include "tools/ordered_jobs.h"
#include "tools/platform.h"
#include "tools/report.h"
#include "tools/selected_members.h"
#include "tools/temp_file.h"
#include "tools/utf8_path.h"

namespace {

unsigned Threads(const ArchiverOptions& opt) {
  return opt.jobs > 0 ? opt.jobs : sys::CoreCount();
}

// Passes what is written on to out and adds up the bytes: the engine takes a
// stored member's bytes as they stand, the archiver checks them against the
// record's sum like any other member's.
class SummingStream : public TStream {
 public:
  explicit SummingStream(TStream& out) : out_(out) {}
  int64_t Read(void*, int64_t) override { return 0; }
  int64_t Write(const void* buffer, int64_t count) override {
    const int64_t n = out_.Write(buffer, count);
    const auto* p = static_cast<const uint8_t*>(buffer);
    for (int64_t i = 0; i < n; ++i) sum_ += p[i];
    return n;
  }
  int64_t Seek(int64_t offset, SeekOrigin origin) override { return out_.Seek(offset, origin); }
  int32_t Sum() const { return static_cast<int32_t>(sum_); }

 private:
  TStream& out_;
  uint32_t sum_ = 0;
};

// Expands one member into out through an engine of its own, reading the
// archive through a file of its own: raises the engine's errors.
void ExpandMember(const std::string& archive, const SelectedMembers& sel, const ArchiveMember& m,
                  const ArchiverOptions& opt, TStream& out, ProgressBar& bar) {
  if (m.lha) return ExpandLhaMember(archive, m, opt, out, bar);
  SysFile in(archive, DisplayPath(archive));
  in.SetPosition(m.data_pos);
  TCompress comp;
  ConfigureEngine(opt, comp);
  FileProgress progress(bar, m.record.ExpandedSize);
  comp.OnShowProgress = [&](int32_t& percent) { progress.Percent(percent); };
  const TArchiveFileRecord& r = m.record;
  if (r.Method != cmStored) {
    comp.ExpandEntry(out, in, r.CompressedSize, r.ExpandedSize, r.Checksum, r.Method,
                     sel.index.method_id, r.Lock);
    return;
  }
  SummingStream summed(out);
  comp.ExpandEntry(summed, in, r.CompressedSize, r.ExpandedSize, r.Checksum, r.Method,
                   sel.index.method_id, r.Lock);
  // The engine's rule for the other methods, with the archiver's key of 0.
  if (summed.Sum() == r.Checksum) return;
  if (r.Lock > 0) throw EInvalidKey(msg::kInvalidKey);
  throw EBadChecksum(msg::kBadChecksum);
}

// A stream onto standard output, for p: written only, never positioned.
class OutputStream : public TStream {
 public:
  explicit OutputStream(FILE* out) : out_(out) {}
  int64_t Read(void*, int64_t) override { return 0; }
  int64_t Write(const void* buffer, int64_t count) override {
    if (count > 0 &&
        std::fwrite(buffer, 1, static_cast<size_t>(count), out_) != static_cast<size_t>(count))
      throw ESystemError(msg::SystemFailure("standard output: cannot write", os::StreamError()));
    return count;
  }
  int64_t Seek(int64_t, SeekOrigin) override {
    throw ESystemError("standard output: cannot be positioned");
  }

 private:
  FILE* out_;
};

}  // namespace

int ExtractArchive(const std::string& archive, const std::vector<std::string>& patterns,
                   const ArchiverOptions& opt, FILE* out, FILE* err) {
  if (opt.force && opt.keep) throw EUsage("-f and -k exclude each other");
  Report report(out, err, opt);
  const SelectedMembers sel = SelectMembers(archive, patterns, report);
  if (!opt.directory.empty() && !os::DirectoryExists(opt.directory)) {
    std::error_code ec;
    std::filesystem::create_directories(PathOf(opt.directory), ec);
    if (ec)
      throw ESystemError(DisplayPath(opt.directory) +
                         ": cannot create the directory: " + ec.message());
  }
  HeldDirectories dirs(opt.directory);
  ProgressBar& bar = report.StartProgress(sel.ExpandedBytes());

  struct Outcome {
    std::string target;              // for messages
    std::string name;                // in the member's held directory
    std::unique_ptr<TempFile> temp;  // expanded and checked, waiting for its turn
    bool made = false;               // a directory made, or a link to make in its turn
    std::string error;
  };
  std::vector<Outcome> outcomes(sel.members.size());
  std::vector<const ArchiveMember*> directories;  // made, in archive order
  const auto work = [&](size_t i) {
    const ArchiveMember& m = *sel.members[i];
    Outcome& o = outcomes[i];
    try {
      CheckExtractableName(m.name);
      o.target = TargetPathFor(opt.directory, m.name);
      if (const os::Status fits = os::PathFits(o.target); !fits)
        throw ESystemError(msg::SystemFailure(DisplayPath(o.target), fits));
      if (IsMadeNotWritten(m)) {
        if (m.lha->directory) MakeLhaDirectory(dirs, m);
        o.made = true;
        return;
      }
      o.name = FileNamePart(m.name, kEitherSlash);
      if (o.name.empty() || o.name == ".")
        throw EFileExists(DisplayPath(o.target) + ": is a directory");
      const std::shared_ptr<const os::Directory> dir = dirs.For(m.name);
      const os::Result<os::PathKind> kind = dir->KindOf(o.name);
      if (!kind) throw ESystemError(msg::SystemFailure(DisplayPath(o.target), kind.status()));
      if (*kind == os::PathKind::kDirectory)
        throw EFileExists(DisplayPath(o.target) + ": is a directory");
      if (*kind == os::PathKind::kOther)
        throw EFileExists(DisplayPath(o.target) + ": is not a regular file");
      if (*kind != os::PathKind::kMissing) {
        if (opt.keep) return;
        if (!opt.force)
          throw EFileExists(DisplayPath(o.target) +
                            ": exists; not replaced (-f replaces, -k skips)");
      }
      o.temp = std::make_unique<TempFile>(dir, DisplayPath(o.target));
      SysFile& file = o.temp->Stream();
      ExpandMember(archive, sel, m, opt, file, bar);
      if (m.lha) {
        SetLhaFileProperties(file, m);
      } else {
        file.SetDosDateTime(m.record.FileDate);
        // Read-only, hidden, system and archive: no bit that would make a file something else.
        file.SetAttributes(m.record.Attributes & 0x27);
      }
      file.Close();
    } catch (const std::exception& e) {
      o.temp.reset();  // a file that failed is removed
      o.error = MemberError(m, e);
    }
  };
  const auto commit = [&](size_t i) {
    Outcome& o = outcomes[i];
    if (!o.error.empty()) return report.Error(o.error);
    if (o.made) {
      // Links are made in archive order, so that a later member's directory
      // is checked against what the earlier ones made.
      try {
        const ArchiveMember& m = *sel.members[i];
        if (m.lha->directory) directories.push_back(&m);
        if (m.lha->directory || MakeLhaLink(dirs, m, o.target, opt.force, opt.keep))
          report.Line("extracting: %s", DisplayPath(o.target).c_str());
      } catch (const std::exception& e) {
        report.Error(MemberError(*sel.members[i], e));
      }
      return;
    }
    if (!o.temp) return;  // kept as it was (-k)
    if (o.temp->Commit(o.name, opt.force))
      report.Line("extracting: %s", DisplayPath(o.target).c_str());
    else if (!opt.keep)
      report.Error(DisplayPath(o.target) + ": exists; not replaced (-f replaces, -k skips)");
    o.temp.reset();
  };
  OrderedJobs(sel.members.size(), Threads(opt), 0).Run(work, commit);
  OrderDeepestFirst(directories);
  for (const ArchiveMember* m : directories) {
    try {
      SetLhaDirectoryProperties(dirs, *m);
    } catch (const std::exception& e) {
      report.Error(MemberError(*m, e));
    }
  }
  return report.Status();
}

int TestArchive(const std::string& archive, const std::vector<std::string>& patterns,
                const ArchiverOptions& opt, FILE* out, FILE* err) {
  Report report(out, err, opt);
  const SelectedMembers sel = SelectMembers(archive, patterns, report);
  ProgressBar& bar = report.StartProgress(sel.ExpandedBytes());
  std::vector<std::string> errors(sel.members.size());
  const auto work = [&](size_t i) {
    try {
      if (IsMadeNotWritten(*sel.members[i])) return;
      TNullStream nowhere;
      ExpandMember(archive, sel, *sel.members[i], opt, nowhere, bar);
    } catch (const std::exception& e) {
      errors[i] = MemberError(*sel.members[i], e);
    }
  };
  const auto commit = [&](size_t i) {
    if (!errors[i].empty()) return report.Error(errors[i]);
    report.Line("testing: %s OK", DisplayName(sel.members[i]->name).c_str());
  };
  OrderedJobs(sel.members.size(), Threads(opt), 0).Run(work, commit);
  bar.Clear();
  if (report.Errors() == 0)
    report.Line("%s: %s OK", DisplayPath(archive).c_str(),
                CountOfFiles(sel.members.size()).c_str());
  return report.Status();
}

int PrintMembers(const std::string& archive, const std::vector<std::string>& patterns,
                 const ArchiverOptions& opt, FILE* out, FILE* err) {
  // Nothing but the members' bytes goes to out: every line of the report goes to err.
  Report report(err, err, opt);
  const SelectedMembers sel = SelectMembers(archive, patterns, report);
  ProgressBar& bar = report.StartProgress(sel.ExpandedBytes());
  sys::SetBinary(out);
  OutputStream stream(out);
  for (const ArchiveMember* m : sel.members) {
    if (IsMadeNotWritten(*m)) continue;
    try {
      ExpandMember(archive, sel, *m, opt, stream, bar);
    } catch (const std::exception& e) {
      std::fflush(out);
      report.Error(MemberError(*m, e));
    }
  }
  std::fflush(out);
  return report.Status();
}
