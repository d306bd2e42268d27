// The setup program's own archive checked as a whole before anything is
// written: its bytes against the SHA-256 digest that the build stored beside
// it, so names, dates, attributes and every file's data, stored or
// compressed, are covered. (No file is expanded for this: the run checks
// each file's checksum as it expands it, and puts everything back when one
// fails.)
#pragma once

#include <memory>
#include <string>

#include "base/exceptions.h"
#include "compress/string_list.h"
#include "compress/tcompress.h"

// The archive does not match its digest, or the digest is missing.
TARN_EXCEPTION_CLASS(EDamagedSetup, Exception);

// The resources: the archive, and its digest as 64 hexadecimal digits.
inline constexpr char kArchiveResource[] = "data";
inline constexpr char kArchiveDigestResource[] = "data_sha256";

// The SHA-256 digest of the bytes, as 64 lower-case hexadecimal digits.
std::string Sha256Hex(const void* data, size_t size);

// The archive of the named module (empty: the program itself); raises
// EDamagedSetup when the module has none.
std::unique_ptr<TStream> OpenSetupArchive(TCompress& comp, const std::string& module);

// Checks the archive of the named module (empty: the program itself)
// against its digest, and lists its files from the same open, for the
// decisions before a run; raises EDamagedSetup.
TStringList CheckSetupArchive(TCompress& comp, const std::string& module);
