#include "tools/add_members.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "base/os_seam.h"
#include "compress/codec_frame.h"
#include "compress/tcompress.h"
#include "tools/errors.h"
#include "tools/lha_new_members.h"
#include "tools/member_names.h"
#include "tools/ordered_jobs.h"
#include "tools/pieced_member.h"
#include "tools/platform.h"
#include "tools/progress_bar.h"
#include "tools/report.h"
#include "tools/sys_file.h"

namespace {

int Percent(int64_t part, int64_t whole) {
  return whole > 0 ? static_cast<int>(part * 100 / whole) : 100;
}

// A job: a whole file, or one piece of a file made in pieces.
struct Job {
  size_t file = 0;
  int32_t piece = 0;
  int32_t pieces = 1;
  const lh5::Variant* variant = nullptr;  // the pieces' variant; null for a whole file
};

// One new file's outcome, from its work to its commit.
struct Added {
  std::unique_ptr<TMemoryStream> held;  // a whole file's member, when held in memory
  int64_t reserved = 0;
  MemberOutcome outcome;
  std::string error;  // the file is left out
  // A file in pieces whose member is complete, or left out: the pieces
  // still to come are not needed.
  std::atomic<bool> settled{false};
};

// One piece's stream, from its work to its turn.
struct PieceResult {
  std::optional<lh5::Piece> held;
  int64_t reserved = 0;
  std::string error;
};

class MemberJobs {
 public:
  MemberJobs(const std::vector<InputFile>& files, const ArchiverOptions& opt, bool lha,
             SysFile& archive, Report& report, ProgressBar& bar)
      : files_(files),
        opt_(opt),
        lha_(lha),
        archive_(archive),
        report_(report),
        bar_(bar),
        added_(files.size()) {
    ConfigureEngine(opt, comp_);
    for (size_t i = 0; i < files.size(); ++i) {
      const lh5::Variant* variant = PiecedMember::VariantFor(comp_, files[i], opt, lha);
      const int32_t pieces = variant ? lh5::PieceCount(files[i].size) : 1;
      for (int32_t k = 0; k < pieces; ++k) jobs_.push_back({i, k, pieces, variant});
    }
    pieces_.resize(jobs_.size());
  }

  AddedMembers Run() {
    OrderedJobs jobs(jobs_.size(), opt_.jobs > 0 ? opt_.jobs : sys::CoreCount(),
                     opt_.memory_budget);
    ordered_ = &jobs;
    jobs.Run([this](size_t j) { jobs_[j].variant ? WorkPiece(j) : WorkFile(j); },
             [this](size_t j) { jobs_[j].variant ? CommitPiece(j) : CommitFile(j); });
    return totals_;
  }

 private:
  // The engine of one job, its progress on the bar.
  void Configure(TCompress& engine, FileProgress& progress) const {
    ConfigureEngine(opt_, engine);
    engine.OnShowProgress = [&progress, this](int32_t& percent) {
      progress.Percent(percent);
      if (ordered_->Stopping())
        percent = -1;  // another file failed the run: no need to finish this one
    };
  }

  static std::string ErrorText(const InputFile& f, const Exception& e) {
    return dynamic_cast<const ENamedError*>(&e) ? e.what() : DisplayPath(f.path) + ": " + e.what();
  }
  static ESystemError Changed(const InputFile& f) {
    return ESystemError(DisplayPath(f.path) + ": changed while it was read");
  }

  void WorkFile(size_t j) {
    const size_t i = jobs_[j].file;
    const InputFile& f = files_[i];
    Added& a = added_[i];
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
      FileProgress progress(bar_, size);
      Configure(engine, progress);
      // The member written into out, in the archive's format.
      const auto add_into = [&](TStream& into) {
        if (lha_) {
          TLhaWriter writer(engine, into);
          const TLhaWriter::FileSpec spec = LhaFileSpec(f);
          a.outcome =
              OutcomeOf(f.directory ? writer.AddDirectory(spec)
                                    : writer.AddFile(spec, *source, static_cast<int32_t>(size),
                                                     opt_.lha_method));
          return;
        }
        const os::FileStamp stamp = os::ReadFileStamp(f.path).value_or(os::FileStamp{});
        const TArchiveWriter::FileSpec member{f.stored_name, stamp.dos_date_time,
                                              static_cast<int16_t>(stamp.attributes)};
        TArchiveWriter writer(engine, into);
        a.outcome =
            OutcomeOf(writer.AddFile(member, *source, static_cast<int32_t>(size), opt_.method));
      };
      // Room for the data as it stands, its record or header and the name.
      const int64_t reserve =
          size + kFileRecordSize + 64 + static_cast<int64_t>(f.stored_name.size());
      if (ordered_->Reserve(j, reserve)) {
        a.reserved = reserve;
        a.held = std::make_unique<TMemoryStream>();
        a.held->Data().reserve(static_cast<size_t>(reserve));
        add_into(*a.held);
      } else {
        // Every file before this one is written, none after it will be
        // until it is: the archive is this thread's alone.
        straight = true;
        start = archive_.Position();
        add_into(archive_);
      }
      // The engine takes a short read for the end of the input: a file that
      // shrank while it was read would be stored cut short.
      if (source && source->Position() != size) throw Changed(f);
    } catch (const Exception& e) {
      if (archive_.Failed()) throw;  // the archive itself cannot be written: the end of the run
      if (straight) archive_.SetPosition(start);  // the next file writes over what this one began
      a.held.reset();
      a.error = ErrorText(f, e);
    }
  }

  void CommitFile(size_t j) {
    const size_t i = jobs_[j].file;
    Added& a = added_[i];
    if (a.held) {
      archive_.WriteBuffer(a.held->Data().data(), static_cast<int64_t>(a.held->Data().size()));
      a.held.reset();
    }
    if (a.reserved > 0) ordered_->Release(a.reserved);
    Reported(i);
  }

  void WorkPiece(size_t j) {
    const Job& job = jobs_[j];
    const InputFile& f = files_[job.file];
    PieceResult& r = pieces_[j];
    const int64_t length = std::min(lh5::kPieceSize, f.size - job.piece * lh5::kPieceSize);
    FileProgress progress(bar_, length);
    if (added_[job.file].settled) return;
    try {
      SysFile source(f.path);
      if (source.Size() != f.size) throw Changed(f);
      TCompress engine;
      Configure(engine, progress);
      lh5::Piece piece = lh5::CompressPiece(engine, *job.variant, source, 0, f.size, job.piece);
      if (piece.size != length) throw Changed(f);
      const auto bytes = static_cast<int64_t>(piece.bytes.size());
      if (ordered_->Reserve(j, bytes)) {
        r.reserved = bytes;
        r.held = std::move(piece);
      } else {
        Join(job, piece);  // its turn has come: every job before it is committed
      }
    } catch (const Exception& e) {
      if (archive_.Failed()) throw;
      r.error = ErrorText(f, e);
    }
  }

  void CommitPiece(size_t j) {
    const Job& job = jobs_[j];
    PieceResult& r = pieces_[j];
    if (r.held) {
      Join(job, *r.held);
      r.held.reset();
    }
    if (r.reserved > 0) ordered_->Release(r.reserved);
    if (!r.error.empty()) LeaveOut(job.file, r.error);
    if (job.piece + 1 < job.pieces) return;
    if (!added_[job.file].settled) Settle(job.file, [this] { return open_->End(); });
    Reported(job.file);
  }

  // The next piece of the member being written; the first begins it.
  void Join(const Job& job, const lh5::Piece& piece) {
    if (added_[job.file].settled) return;
    Settle(job.file, [&]() -> std::optional<MemberOutcome> {
      if (job.piece == 0)
        open_ = std::make_unique<PiecedMember>(comp_, archive_, files_[job.file], opt_, lha_);
      open_->Append(piece);
      return std::nullopt;
    });
  }

  // Runs step on the member being written: an outcome completes it; a
  // stream that outgrows the file has it stored instead; a failure leaves
  // it out.
  template <typename Step>
  void Settle(size_t i, Step step) {
    const InputFile& f = files_[i];
    Added& a = added_[i];
    try {
      std::optional<MemberOutcome> outcome;
      try {
        outcome = step();
      } catch (const EUnableToCompress&) {
        SysFile source(f.path);
        if (source.Size() != f.size) throw Changed(f);
        outcome = open_->Store(source);
      }
      if (outcome) {
        a.outcome = *outcome;
        a.settled = true;
        open_.reset();
      }
    } catch (const Exception& e) {
      if (archive_.Failed()) throw;
      LeaveOut(i, ErrorText(f, e));
    }
  }

  // The member of file i is left out: what it began is written over.
  void LeaveOut(size_t i, const std::string& error) {
    Added& a = added_[i];
    if (a.settled) return;
    a.error = error;
    a.settled = true;
    if (open_) {
      archive_.SetPosition(open_->Start());
      open_.reset();
    }
  }

  void Reported(size_t i) {
    const Added& a = added_[i];
    if (!a.error.empty()) return report_.Error(a.error);
    totals_.expanded += a.outcome.expanded;
    ++totals_.files;
    report_.Line(
        "adding: %s (%s, %lld -> %lld bytes, %d%%)", DisplayName(files_[i].stored_name).c_str(),
        a.outcome.method.c_str(), static_cast<long long>(a.outcome.expanded),
        static_cast<long long>(a.outcome.stored), Percent(a.outcome.stored, a.outcome.expanded));
  }

  const std::vector<InputFile>& files_;
  const ArchiverOptions& opt_;
  const bool lha_;
  SysFile& archive_;
  Report& report_;
  ProgressBar& bar_;
  TCompress comp_;
  std::vector<Job> jobs_;
  std::vector<Added> added_;
  std::vector<PieceResult> pieces_;
  OrderedJobs* ordered_ = nullptr;
  // The member in pieces being written (one at a time: jobs are committed in
  // order), from its first piece's turn to its last.
  std::unique_ptr<PiecedMember> open_;
  AddedMembers totals_;
};

}  // namespace

AddedMembers AddMembers(const std::vector<InputFile>& files, const ArchiverOptions& opt, bool lha,
                        SysFile& archive, Report& report, ProgressBar& bar) {
  return MemberJobs(files, opt, lha, archive, report, bar).Run();
}
