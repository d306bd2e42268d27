/*
 * Reads an archive as a header followed by records, each a fixed part, a name and the file's data.
 * Listing, expanding and testing first read the header, which settles the method id, and then go
 * through one shared walk that hands each record to a callback. Expanding and testing both decode
 * through ExpandEntry, into a file or into a stream that drops the bytes, and it also judges
 * checksums and keys. The header's total of expanded sizes is what reveals an archive whose
 * records end too soon.
 */
#include "compress/tcompress.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/os_seam.h"
#include "base/win_path.h"
#include "compress/codec_frame.h"
#include "compress/engine_errors.h"

namespace {

// A resource stream that keeps its module loaded while it is read.
class TResourceStream : public TReadOnlyMemoryStream {
 public:
  TResourceStream(os::Module module, const void* data, int64_t size)
      : TReadOnlyMemoryStream(data, size), module_(std::move(module)) {}

 private:
  // The base class holds only a pointer into the module's resource, so the module has to live as
  // long as the stream.
  os::Module module_;
};

}  // namespace

bool IsAbsoluteStoredName(const std::string& name) {
  return PathRootOf(name, kEitherSlash) != TPathRoot::kRelative;
}

bool HasParentReference(const std::string& name) {
  // Compares whole components: "a\..\b" is caught, while "a..b" is an ordinary name.
  for (const std::string_view part : PathComponents(name, kEitherSlash))
    if (part == "..") return true;
  return false;
}

void TCompress::SetTargetPath(const std::string& value) {
  // An empty path stays empty, so names remain relative to the current directory; a lone backslash
  // would mean the root of the drive.
  target_path_ = value.empty() ? value : WithTrailingBackslash(value);
}

std::unique_ptr<TStream> TCompress::OpenArchiveResource(const std::string& resource_name,
                                                        const std::string& module_name) {
  os::Module module = module_name.empty() ? os::Module::Self() : os::Module::Load(module_name);
  if (!module.IsLoaded()) throw EModuleNotLoaded(msg::CouldNotLoadModule(module_name));
  int64_t size = 0;
  const void* data = module.FindResourceBytes(resource_name, "TCOMPRESS", size);
  if (!data) throw EResNotFound(msg::ResourceNotFound(resource_name));
  return std::make_unique<TResourceStream>(std::move(module), data, size);
}

void TCompress::InitArchiveHeader(TArchiveHeader& header, const std::string& method_id,
                                  uint8_t archive_type, int32_t total_size) const {
  header = TArchiveHeader{};
  header.Magic = kArchiveMagic;
  // A short id is padded with NULs and a long one cut: "AB" becomes 'A', 'B', 0.
  for (size_t i = 0; i < 3; ++i) header.MethodID[i] = i < method_id.size() ? method_id[i] : '\0';
  header.TotalSize = total_size;
  header.ArchiveType = archive_type;
  header.Reserved = 0;
  header.KeyMark = Key > 0 ? 2 : 0;
}

void TCompress::ReadArchiveHeader(TStream& archive, TArchiveHeader& header,
                                  std::string& method_id) {
  method_id.assign(3, '\0');
  // Too few bytes for a header counts as an empty archive, not an error. Its TotalSize of 0 also
  // keeps the truncation checks of the callers from raising.
  if (archive.Size() - archive.Position() < kArchiveHeaderSize) {
    InitArchiveHeader(header, std::string(), caMulti, 0);
    return;
  }
  uint8_t bytes[kArchiveHeaderSize];
  archive.ReadBuffer(bytes, kArchiveHeaderSize);
  header = DecodeHeader(bytes);
  if (header.Magic != kArchiveMagic) throw EInvalidHeader(msg::kBadHeader);
  if (header.ArchiveType != caMulti) throw EInvalidHeaderArchiveType(msg::kArchiveTypeMulti);
  method_id.assign(header.MethodID.data(), 3);
  // Called for its exception: an unknown method stops the caller before it reads a record.
  RecognizeMethod(method_id);
}

TCompressMethod TCompress::RecognizeMethod(const std::string& method_id) {
  // The index found becomes the enum value, so kMethodIDs must stay in the order of
  // TCompressMethod.
  for (size_t i = 0; i < kMethodIDs.size(); ++i)
    if (method_id == kMethodIDs[i]) return static_cast<TCompressMethod>(i);
  if (OnRecognize) {
    bool recognized = false;
    OnRecognize(method_id, recognized);
    if (recognized) return cmCustom;
  }
  throw EUnrecognizedCompressionMethod(msg::UnrecognizedMethod(method_id));
}

bool TCompress::ReadFileRecord(TStream& archive, TArchiveFileRecord& record, std::string& name) {
  uint8_t bytes[kFileRecordSize];
  // The end of the archive and a record cut short both return false; WalkRecords tells them apart
  // only by the sizes it has added up.
  if (archive.Read(bytes, kFileRecordSize) != kFileRecordSize) return false;
  record = DecodeRecord(bytes);
  // Must come before the cast below, which would turn a negative length into an enormous one.
  if (record.NameLength < 0) return false;
  name.assign(static_cast<size_t>(record.NameLength), '\0');
  if (record.NameLength == 0) return true;
  return archive.Read(name.data(), record.NameLength) == record.NameLength;
}

namespace {

// A record whose sizes are negative is damaged: the walk ends there.
bool SizesAreSound(const TArchiveFileRecord& r) {
  // A negative CompressedSize would send the walk backwards to records it has already met, and a
  // negative ExpandedSize would lower the totals.
  return r.CompressedSize >= 0 && r.ExpandedSize >= 0;
}

// How a walk over the records ended: at a record that could not be read (or
// whose sizes are negative), or because the visit said so; and the expanded
// sizes of the records visited to their end, to tell a truncated archive.
struct TRecordWalkEnd {
  bool ran_out = false;
  int64_t expanded_met = 0;
};

// The one walk of the records after the header, which ReadFileList,
// ExpandFileList and TestArchive share: visit(record, name) is called with the
// stream at the record's data; when it returns true the stream is put after
// the data and the next record follows, when false the walk ends there.
template <typename Visit>
TRecordWalkEnd WalkRecords(TCompress& comp, TStream& archive, Visit visit) {
  TRecordWalkEnd end;
  TArchiveFileRecord record;
  std::string name;
  for (;;) {
    if (!comp.ReadFileRecord(archive, record, name) || !SizesAreSound(record)) {
      end.ran_out = true;
      return end;
    }
    // Taken before the visit, which may read all, some or none of the data. With data at 100 and a
    // CompressedSize of 40, the next record is read at 140 in each case.
    const int64_t data_pos = archive.Position();
    if (!visit(record, name)) return end;
    end.expanded_met += record.ExpandedSize;
    archive.SetPosition(data_pos + record.CompressedSize);
  }
}

}  // namespace

void TCompress::ReadFileList(TStream& archive, TStringList& list) {
  // With no room for a header and one record, the list is left as it was and the header is not
  // checked.
  if (archive.Size() - archive.Position() < kArchiveHeaderSize + kFileRecordSize) return;
  TArchiveHeader header;
  std::string method_id;
  ReadArchiveHeader(archive, header, method_id);
  WalkRecords(*this, archive, [&](const TArchiveFileRecord& record, const std::string& name) {
    auto info = std::make_unique<TCompressedFileInfo>();
    info->FileDate = record.FileDate;
    info->Attributes = record.Attributes;
    info->ExpandedSize = record.ExpandedSize;
    info->CompressedSize = record.CompressedSize;
    info->Method = static_cast<TCompressMethod>(record.Method);
    info->Checksum = record.Checksum;
    // The stream stands at the data here, so stepping back over the name and the fixed part gives
    // the start of the record, counted from the start of the stream.
    info->Position = static_cast<int32_t>(archive.Position() - kFileRecordSize - record.NameLength);
    info->Locked = record.Lock > 0;
    list.Add(name, std::move(info));
    return true;
  });
}

void TCompress::ExpandFileList(TStream& archive, TStringList* list) {
  std::vector<std::string> written;
  TArchiveHeader header;
  std::string method_id;
  ReadArchiveHeader(archive, header, method_id);
  int64_t running_total = 0;  // what stops the walk at the header's total
  const TRecordWalkEnd end =
      WalkRecords(*this, archive, [&](const TArchiveFileRecord& record, const std::string& name) {
        // Ends the walk once the files accounted for reach the header's total. Files that
        // OnCheckFile skips or that cannot be created are not added to running_total, though
        // expanded_met counts them.
        if (running_total >= header.TotalSize) return false;
        if (list && !NameInList(*list, name)) {
          // Files not asked for still count, or the total could not be reached when only some are
          // expanded.
          running_total += record.ExpandedSize;
          return true;
        }
        // Comes after the list test, so a refused name raises only when its file would really be
        // expanded.
        if (HasParentReference(name) || (IsAbsoluteStoredName(name) && !AllowAbsolutePaths))
          throw EUnsafeFileName(msg::UnsafeFileName(name));
        if (!os::SystemTakesName(name)) throw EUnsupportedFileName(msg::NameNeedsUtf8(name));

        std::string path = (!name.empty() && name[0] == '\\') ? name : target_path_ + name;
        if (OnCheckFile) {
          // The handler may change the path to redirect the file, empty it to skip the file, or
          // set it to "*" to end the walk. Ending it this way leaves ran_out false, so the archive
          // is not reported as truncated.
          OnCheckFile(path, pmExpand);
          if (path.empty()) return true;
          if (path == "*") return false;
        }
        if (FreeSpaceFor(path) < record.ExpandedSize)
          throw EInsufficientDiskSpace(std::string(msg::kNotEnoughSpace) + path);
        // Works on the path as OnCheckFile left it, so a redirected file gets its directories too.
        if (MakeDirectories) MakeDirectoryPath(DirectoryPart(path, kStoredNameDelimiters));

        std::unique_ptr<TFileStream> file;
        try {
          file = std::make_unique<TFileStream>(path, TFileStream::Mode::Create);
        } catch (const EFCreateError&) {
          if (ExceptionOnFileError) throw;
          return true;
        }
        try {
          ExpandEntry(*file, archive, record.CompressedSize, record.ExpandedSize, record.Checksum,
                      record.Method, method_id, record.Lock);
        } catch (const EInvalidKey&) {
          // A wrong key leaves no file behind, whereas the handler below keeps what was written
          // before any other failure.
          file->Close();
          os::RemoveFile(path);
          throw;
        } catch (...) {
          file->Close();
          os::SetAttributes(path, static_cast<uint16_t>(record.Attributes));
          throw;
        }
        // The date is set through the open file and after the last write, which would otherwise
        // change it again. The attributes go by path once the file is closed.
        file->SetDosDateTime(record.FileDate);
        written.push_back(path);
        file->Close();
        os::SetAttributes(path, static_cast<uint16_t>(record.Attributes));
        running_total += record.ExpandedSize;
        return true;
      });
  // Records that end before the header's total was met: files are missing.
  if (end.ran_out && end.expanded_met < header.TotalSize) throw EArchiveTruncated(msg::kTruncated);
  // The list is replaced only now because the walk looks names up in it; after an exception it
  // still holds the names asked for.
  if (list) {
    list->Clear();
    for (auto& p : written) list->Add(std::move(p));
  }
}

void TCompress::TestArchive(
    TStream& archive,
    const std::function<void(const std::string& name, const TArchiveFileRecord& record)>& on_file) {
  TArchiveHeader header;
  std::string method_id;
  ReadArchiveHeader(archive, header, method_id);
  const TRecordWalkEnd end =
      WalkRecords(*this, archive, [&](const TArchiveFileRecord& record, const std::string& name) {
        // Told before expanding, so that when an entry raises, the caller knows which file it was.
        if (on_file) on_file(name, record);
        TNullStream nowhere;
        ExpandEntry(nowhere, archive, record.CompressedSize, record.ExpandedSize, record.Checksum,
                    record.Method, method_id, record.Lock);
        return true;
      });
  // The visit always returns true, so the walk ends only when records run out or are damaged, and
  // the total alone shows whether any are missing.
  if (end.expanded_met < header.TotalSize) throw EArchiveTruncated(msg::kTruncated);
}

void TCompress::ExpandEntry(TStream& out, TStream& archive, int32_t compressed_size,
                            int32_t expanded_size, int32_t stored_checksum, uint8_t method,
                            const std::string& method_id, int32_t lock) {
  // A locked file without a key fails before any output is written. Stored files are exempt, as
  // their data is copied as it is.
  if (method != cmStored && lock > 0 && Key == 0) throw EInvalidKey(msg::kInvalidKey);
  int32_t checksum = 0;
  switch (method) {
    case cmStored:
      if (compressed_size > 0) out.CopyFrom(archive, compressed_size);
      return;  // stored files are not checksum-tested
    case cmRLE:
    case cmLZH:
    case cmLH5:
      try {
        RunExpander(*this, out, archive, compressed_size, expanded_size, method, checksum,
                    lock == 2);
      } catch (const ELZHBadDecodeTable&) {
        // A wrong key yields garbage that may not even form a decode table, so in a locked file
        // this is reported as a bad key; in an unlocked one the error passes on unchanged.
        if (lock > 0) throw EInvalidKey(msg::kInvalidKey);
        throw;
      } catch (const EBadChecksum&) {
        // A stream that ran past its stored data: in a locked file, as any
        // checksum that fails there, a wrong key.
        if (lock > 0) throw EInvalidKey(msg::kInvalidKey);
        throw;
      }
      break;
    case cmCustom:
      // The handler has to set checksum. Without a handler it stays 0, and the entry passes only
      // if the stored checksum is 0 too.
      if (OnExpand) OnExpand(out, archive, compressed_size, expanded_size, method_id, checksum);
      break;
    default:
      break;
  }
  if (checksum == stored_checksum) return;
  if (lock <= 0) throw EBadChecksum(msg::kBadChecksum);
  // A locked file may store its checksum with the key added: key 5 and checksum 100 match a stored
  // 105. The sum is unsigned because it may wrap, which is undefined for signed integers.
  if (static_cast<int32_t>(static_cast<uint32_t>(Key) + static_cast<uint32_t>(checksum)) ==
      stored_checksum)
    return;
  throw EInvalidKey(msg::kInvalidKey);
}

void TCompress::MakeDirectoryPath(const std::string& dir) {
  // Up from the deepest directory to the first that exists (or to a drive),
  // then down again creating each.
  for (const std::string& d :
       MissingDirectories(dir, TDirectoryWalk::kStoredName, os::DirectoryExists))
    if (const os::Status made = os::MakeDirectory(d); !made) throw EInOutError(made.code());
}

int32_t TCompress::FreeSpaceFor(const std::string& path) const {
  // The largest int32 stands for "no limit known", so the caller's comparison with a record's size
  // cannot fail when the check is off or the system gives no answer.
  if (!CheckSpaceBeforeExpand) return kMaxInt32;
  // Drives are numbered from 1, so "C:\x" gives 3; 0 is passed when the path has no drive root.
  const int drive = IsDriveRoot(PathRootOf(path, kEitherSlash)) ? UpperAZ(path[0]) - 'A' + 1 : 0;
  const os::Result<int64_t> free = os::FreeBytes(drive, path);
  if (!free) return kMaxInt32;
  int64_t free_bytes = std::min<int64_t>(*free, kMaxInt32);
  // A file already at the path is truncated when created, so its size counts as free: 1000 bytes
  // free and an old file of 500 allow 1500.
  if (os::Result<os::File> existing = os::File::OpenRead(path))
    free_bytes += std::max<int64_t>(existing->Seek(0, SeekOrigin::End).value_or(0), 0);
  return static_cast<int32_t>(std::min<int64_t>(free_bytes, kMaxInt32));
}

bool TCompress::NameInList(const TStringList& list, const std::string& name) {
  for (int i = 0; i < list.Count(); ++i)
    if (SameFileName(list[i], name)) return true;
  return false;
}
