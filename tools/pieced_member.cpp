/*
 * Writes one new member from pieces of a compressed stream, in either archive format. The
 * constructor sets just one of lha_ and own_, and End and Store go by which it is. Pieces go
 * through the joiner, whose length and check value End hands to the writer.
 */
#include "tools/pieced_member.h"

#include "base/os_seam.h"
#include "tools/lha_new_members.h"

MemberOutcome OutcomeOf(const TArchiveFileRecord& record) {
  return {record.ExpandedSize, record.CompressedSize, MethodName(record.Method)};
}

MemberOutcome OutcomeOf(const TLhaWriter::Written& written) {
  // Takes the three characters after the first of the method's id: "-lh5-" gives "lh5".
  return {written.original_size, written.compressed_size,
          std::string(lha::MethodId(written.method)).substr(1, 3)};
}

PiecedMember::PiecedMember(TCompress& comp, TStream& archive, const InputFile& f,
                           const ArchiverOptions& opt, bool lha)
    : start_(archive.Position()), size_(static_cast<int32_t>(f.size)) {
  int64_t limit = 0;
  if (lha) {
    lha_ = std::make_unique<TLhaWriter>(comp, archive);
    lha_member_ = lha_->BeginFile(LhaFileSpec(f), size_, opt.lha_method);
    limit = TLhaWriter::StreamLimit(size_);
  } else {
    // A file whose stamp cannot be read still gets its member, with a default stamp.
    const os::FileStamp stamp = os::ReadFileStamp(f.path).value_or(os::FileStamp{});
    own_ = std::make_unique<TArchiveWriter>(comp, archive);
    own_member_ = own_->BeginFile(
        {f.stored_name, stamp.dos_date_time, static_cast<int16_t>(stamp.attributes)}, size_,
        opt.method);
    // In this format the stream may be no longer than the file itself.
    limit = size_;
  }
  joiner_ = std::make_unique<lh5::PieceJoiner>(archive, limit);
}

PiecedMember::~PiecedMember() = default;

const lh5::Variant* PiecedMember::VariantFor(const TCompress& comp, const InputFile& f,
                                             const ArchiverOptions& opt, bool lha) {
  if (f.directory) return nullptr;
  if (lha) return TLhaWriter::PiecedVariant(comp, opt.lha_method, f.size);
  return TArchiveWriter::InPieces(comp, opt.method, f.size) ? &lh5::kLh5 : nullptr;
}

void PiecedMember::Append(const lh5::Piece& piece) {
  joiner_->Append(piece);
}

MemberOutcome PiecedMember::End() {
  // Finish comes first, since the writer needs the stream's length to complete the member.
  const int64_t stream = joiner_->Finish();
  if (lha_) return OutcomeOf(lha_->EndFile(lha_member_, stream, joiner_->Crc()));
  return OutcomeOf(own_->EndFile(own_member_, stream, joiner_->Sum()));
}

MemberOutcome PiecedMember::Store(TStream& source) {
  // Making the pieces may have left source at another position.
  source.SetPosition(0);
  if (lha_) return OutcomeOf(lha_->StoreFile(lha_member_, source));
  return OutcomeOf(own_->StoreFile(own_member_, source));
}
