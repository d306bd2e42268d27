// A new member whose stream is made in pieces (compress/lh5_pieces.h) on
// several threads: its pieces are joined into the archive in their order as
// their turns come, in either format, and the member is completed, or stored
// instead when its stream outgrows the file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "compress/archive_writer.h"
#include "compress/lh5_pieces.h"
#include "compress/lha_writer.h"
#include "tools/archiver.h"
#include "tools/collect_files.h"

// What a new member came to: its sizes and the method it was written with.
struct MemberOutcome {
  int64_t expanded = 0;
  int64_t stored = 0;
  std::string method;
};
MemberOutcome OutcomeOf(const TArchiveFileRecord& record);
MemberOutcome OutcomeOf(const TLhaWriter::Written& written);

class PiecedMember {
 public:
  // The member of file f, to be begun at the archive's position; lha: in an
  // LHA archive.
  PiecedMember(TCompress& comp, TStream& archive, const InputFile& f, const ArchiverOptions& opt,
               bool lha);
  ~PiecedMember();

  // The variant f's stream is made of in pieces; null when it is made in one run.
  static const lh5::Variant* VariantFor(const TCompress& comp, const InputFile& f,
                                        const ArchiverOptions& opt, bool lha);

  // Joins the next piece; the first begins the member. EUnableToCompress
  // when the stream would outgrow the file (Store it instead).
  void Append(const lh5::Piece& piece);
  // After the last piece.
  MemberOutcome End();
  // The file as it is instead, read from source's start.
  MemberOutcome Store(TStream& source);
  // Where the member begins in the archive.
  int64_t Start() const { return start_; }

 private:
  const int64_t start_;
  const int32_t size_;
  std::unique_ptr<TArchiveWriter> own_;
  TArchiveWriter::Begun own_member_;
  std::unique_ptr<TLhaWriter> lha_;
  TLhaWriter::Begun lha_member_;
  std::unique_ptr<lh5::PieceJoiner> joiner_;
};
