/*
 * Builds the index of an archive by walking its stream from the front. Without the magic, the
 * stream is first searched for an LHA archive, and it goes on to the checks of the other format
 * only when none is found. There each record's sizes give the place of the next, and the expanded
 * sizes are summed for a last check against the header.
 */
#include "tools/archive_index.h"

#include <algorithm>

#include "compress/engine_errors.h"
#include "compress/tcompress.h"
#include "tools/errors.h"
#include "tools/lha_index.h"

namespace {
[[noreturn]] void Truncated(const std::string& display_name) {
  throw EArchiveTruncated(display_name + ": " + msg::kTruncated);
}
}  // namespace

ArchiveIndex ReadArchiveIndex(TStream& archive, const std::string& display_name) {
  const int64_t size = archive.Size();
  archive.SetPosition(0);
  uint8_t magic[kArchiveMagic.size()] = {};
  if (size >= static_cast<int64_t>(sizeof magic)) archive.ReadBuffer(magic, sizeof magic);
  if (!std::equal(kArchiveMagic.begin(), kArchiveMagic.end(), magic)) {
    if (const int64_t start = FindLhaArchive(archive); start >= 0) {
      ArchiveIndex index;
      ReadLhaIndex(archive, start, display_name, index);
      return index;
    }
  }
  archive.SetPosition(0);
  if (size < kArchiveHeaderSize)
    throw ENotAnArchive(display_name + ": not an archive (" + std::to_string(size) +
                        " bytes, shorter than an archive header)");
  ArchiveIndex index;
  TCompress comp;
  // The engine's header errors, each in its own class, with the archive's name.
  const std::string prefix = display_name + ": ";
  // One catch per class, so that a caller can still tell the errors apart after the name is put in
  // front.
  try {
    comp.ReadArchiveHeader(archive, index.header, index.method_id);
  } catch (const EInvalidHeader& e) {
    throw EInvalidHeader(prefix + e.what());
  } catch (const EInvalidHeaderArchiveType& e) {
    throw EInvalidHeaderArchiveType(prefix + e.what());
  } catch (const EUnrecognizedCompressionMethod& e) {
    throw EUnrecognizedCompressionMethod(prefix + e.what());
  }
  int64_t total = 0;
  for (int64_t pos = kArchiveHeaderSize; pos < size;) {
    ArchiveMember m;
    m.record_pos = pos;
    if (size - pos < kFileRecordSize) Truncated(display_name);
    uint8_t bytes[kFileRecordSize];
    archive.SetPosition(pos);
    archive.ReadBuffer(bytes, kFileRecordSize);
    m.record = DecodeRecord(bytes);
    const TArchiveFileRecord& r = m.record;
    // Checked before the sizes are used: a negative name length would become a huge string size,
    // and a negative compressed size could move pos backwards.
    if (r.NameLength < 0 || r.CompressedSize < 0 || r.ExpandedSize < 0)
      throw ENotAnArchive(display_name + ": not an archive: a record at offset " +
                          std::to_string(pos) + " has a negative size");
    m.data_pos = pos + kFileRecordSize + r.NameLength;
    // This bounds the name too, before room is made for it. With size 100 and data_pos 90, 10
    // stored bytes end the loop at pos 100, while 20 are too many.
    if (m.data_pos + r.CompressedSize > size) Truncated(display_name);
    m.name.assign(static_cast<size_t>(r.NameLength), '\0');
    archive.ReadBuffer(m.name.data(), r.NameLength);
    total += r.ExpandedSize;
    pos = m.data_pos + r.CompressedSize;
    index.members.push_back(std::move(m));
  }
  // A file cut exactly between two records passes every check in the loop; the missing bytes show
  // only in the sum.
  if (total < index.header.TotalSize) Truncated(display_name);
  if (total > index.header.TotalSize)
    throw ENotAnArchive(display_name +
                        ": not an archive as its header describes: its records hold " +
                        std::to_string(total) + " bytes, beyond the header's total of " +
                        std::to_string(index.header.TotalSize));
  return index;
}
