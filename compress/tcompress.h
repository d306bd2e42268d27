// TCompress: the component through which an application reaches multi-file
// archives. It opens an archive from a module's resources, lists it, and expands
// chosen files into a target directory (directories, free space, dates,
// attributes, checksums), calling the application back for each file, for
// progress and for methods it does not know itself.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "compress/archive_format.h"
#include "compress/events.h"
#include "compress/stream.h"
#include "compress/string_list.h"

// How the LZ compressors look for matches. clExact writes the streams of the
// archive format bit for bit, as every compressor of it does; clFast writes
// a valid stream of the same method from a quicker, bounded search, which
// every expander reads. Expansion is the same for both.
enum TCompressionLevel : uint8_t { clExact = 0, clFast = 1 };

class TCompress {
 public:
  // Events; empty means the default behaviour.
  TCompressEvent OnCompress;  // hook of the compression side; nothing here raises it
  TExpandEvent OnExpand;      // expands files of method 3 ("CUS")
  TFilenameCheckEvent OnCheckFile;
  TRecognizeEvent OnRecognize;
  TShowProgressEvent OnShowProgress;

  // Directory relative names expand into; setting it adds a trailing backslash.
  const std::string& TargetPath() const { return target_path_; }
  void SetTargetPath(const std::string& value);

  bool MakeDirectories = false;
  bool ExceptionOnFileError = false;
  int32_t Key = 0;
  bool CheckSpaceBeforeExpand = false;
  TCompressionLevel CompressionLevel = clExact;
  // Stored names that are absolute (a leading backslash or slash, or a drive
  // letter) are refused unless this is set; then a leading backslash names a
  // path on the current drive, used unchanged. ".." is refused always.
  bool AllowAbsolutePaths = false;

  // A new read-only stream over the resource of type TCOMPRESS with that name,
  // in the named module (empty: the program's own). The caller owns it.
  std::unique_ptr<TStream> OpenArchiveResource(const std::string& resource_name,
                                               const std::string& module_name);

  // Appends every archived file's stored name, with its description attached.
  void ReadFileList(TStream& archive, TStringList& list);
  // Expands the files named in the list (all when list is null) into TargetPath;
  // afterwards the list holds the full paths written, in archive order.
  void ExpandFileList(TStream& archive, TStringList* list);
  // Expands every file into nowhere and checks it (checksums, data not cut
  // short, archive not truncated); on_file is told of each file first.
  void TestArchive(TStream& archive,
                   const std::function<void(const std::string& name,
                                            const TArchiveFileRecord& record)>& on_file = {});
  void ExpandEntry(TStream& out, TStream& archive, int32_t compressed_size, int32_t expanded_size,
                   int32_t stored_checksum, uint8_t method, const std::string& method_id,
                   int32_t lock);

  // The archive format.
  void ReadArchiveHeader(TStream& archive, TArchiveHeader& header, std::string& method_id);
  void InitArchiveHeader(TArchiveHeader& header, const std::string& method_id, uint8_t archive_type,
                         int32_t total_size) const;
  bool ReadFileRecord(TStream& archive, TArchiveFileRecord& record, std::string& name);
  TCompressMethod RecognizeMethod(const std::string& method_id);

  // Helpers.
  void MakeDirectoryPath(const std::string& dir);
  int32_t FreeSpaceFor(const std::string& path) const;
  static bool NameInList(const TStringList& list, const std::string& name);

 private:
  std::string target_path_;
};

// True when a stored name would be written outside the target directory:
// absolute (leading backslash or slash, drive letter) or with a ".." part.
bool IsAbsoluteStoredName(const std::string& name);
bool HasParentReference(const std::string& name);
