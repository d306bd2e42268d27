// The archive engine's own failures: what a damaged, foreign or unsafe archive
// and a failed compression raise. Every one carries only its message, so callers
// can catch one kind and show what() to the user unchanged.
#pragma once

#include <string>

#include "base/exceptions.h"

// The engine's own eight, in their order of declaration.
TARN_EXCEPTION_CLASS(ELZHBadDecodeTable, Exception);
TARN_EXCEPTION_CLASS(EUnableToCompress, Exception);
TARN_EXCEPTION_CLASS(EInsufficientDiskSpace, Exception);
TARN_EXCEPTION_CLASS(EUnrecognizedCompressionMethod, Exception);
TARN_EXCEPTION_CLASS(EInvalidHeaderArchiveType, Exception);
TARN_EXCEPTION_CLASS(EInvalidHeader, Exception);
TARN_EXCEPTION_CLASS(EBadChecksum, Exception);
TARN_EXCEPTION_CLASS(EInvalidKey, Exception);
// An archive whose records end before the header's total size is reached.
TARN_EXCEPTION_CLASS(EArchiveTruncated, Exception);
// A stored name that would place a file outside the target directory.
TARN_EXCEPTION_CLASS(EUnsafeFileName, Exception);
// A stored name longer than a record can count (32,767 bytes).
TARN_EXCEPTION_CLASS(EFileNameTooLong, Exception);

// Messages, exactly as the user sees them.
// The engine's own messages; those every program shares are in base/messages.h.
namespace msg {
inline constexpr const char* kBadDecodeTable = "Bad decode table in archive!";
inline constexpr const char* kCouldNotCompress = "Could not compress data";
inline constexpr const char* kNotEnoughSpace = "Not enough disk space to expand ";
inline constexpr const char* kArchiveTypeMulti = "Archive type must be caMulti";
inline constexpr const char* kBadHeader = "Can't recognize compressed file header";
inline constexpr const char* kBadChecksum = "Bad checksum during expansion -- data may be invalid";
inline constexpr const char* kInvalidKey = "File locked -- valid key required";
inline constexpr const char* kTruncated = "Archive is truncated -- files are missing";
std::string UnrecognizedMethod(const std::string& id);
std::string UnsafeFileName(const std::string& stored_name);
std::string FileNameTooLong(const std::string& stored_name);
}  // namespace msg
