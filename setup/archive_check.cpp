// The check of the setup's own archive: its bytes hashed with SHA-256
// through the system's CNG provider and compared with the digest the build
// stored beside it.
#include "setup/archive_check.h"

// bcrypt.h needs windows.h before it.
// clang-format off
#include <windows.h>
#include <bcrypt.h>
// clang-format on

#include <memory>
#include <vector>

namespace {

constexpr char kDamaged[] =
    "This setup program is damaged: its files are not the ones it was built with. "
    "Obtain a new copy of it and run that.";
constexpr char kNoArchive[] =
    "This setup program is damaged: the files it installs are missing from it. "
    "Obtain a new copy of it and run that.";

// Reads from the stream's current position and leaves it at the end, so a caller that reads the
// stream again must move it back first.
std::vector<uint8_t> ReadAll(TStream& s) {
  std::vector<uint8_t> bytes(static_cast<size_t>(s.Size() - s.Position()));
  // An empty vector's data() may be null, so nothing is read when nothing is left.
  if (!bytes.empty()) s.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  return bytes;
}

struct Algorithm {
  BCRYPT_ALG_HANDLE h = nullptr;
  ~Algorithm() {
    if (h) BCryptCloseAlgorithmProvider(h, 0);
  }
};
struct Hash {
  BCRYPT_HASH_HANDLE h = nullptr;
  ~Hash() {
    if (h) BCryptDestroyHash(h);
  }
};

}  // namespace

std::string Sha256Hex(const void* data, size_t size) {
  // Declared before the hash so that it is destroyed after it: the hash object goes first, then
  // the provider it was created from, also when the throw below leaves early.
  Algorithm alg;
  Hash hash;
  UCHAR digest[32];
  // Each call needs the one before it; the chain stops at the first status other than 0, so digest
  // is read only when all four succeeded.
  if (BCryptOpenAlgorithmProvider(&alg.h, BCRYPT_SHA256_ALGORITHM, nullptr, 0) != 0 ||
      BCryptCreateHash(alg.h, &hash.h, nullptr, 0, nullptr, 0, 0) != 0 ||
      BCryptHashData(hash.h, static_cast<PUCHAR>(const_cast<void*>(data)), static_cast<ULONG>(size),
                     0) != 0 ||
      BCryptFinishHash(hash.h, digest, sizeof digest, 0) != 0)
    throw EDamagedSetup("The setup program cannot check its files: the system offers no SHA-256.");
  static const char kHex[] = "0123456789abcdef";
  std::string hex;
  for (UCHAR b : digest) {
    // High half first: the byte 0xA7 gives "a", then "7", and 32 bytes give 64 digits.
    hex += kHex[b >> 4];
    hex += kHex[b & 15];
  }
  return hex;
}

std::unique_ptr<TStream> OpenSetupArchive(TCompress& comp, const std::string& module) {
  try {
    return comp.OpenArchiveResource(kArchiveResource, module);
  } catch (const EResNotFound&) {
    throw EDamagedSetup(kNoArchive);
  }
}

TStringList CheckSetupArchive(TCompress& comp, const std::string& module) {
  // Opened before the digest, so that a module without an archive is reported as missing its
  // files.
  const auto archive = OpenSetupArchive(comp, module);
  std::string stored;
  try {
    const auto digest = comp.OpenArchiveResource(kArchiveDigestResource, module);
    const std::vector<uint8_t> text = ReadAll(*digest);
    stored.assign(text.begin(), text.end());
  } catch (const EResNotFound&) {
    throw EDamagedSetup(kDamaged);
  }
  const std::vector<uint8_t> bytes = ReadAll(*archive);
  // A text shorter than 64 characters is refused without hashing. Anything after the first 64 is
  // ignored, and those must be lower case, as Sha256Hex writes them.
  if (stored.size() < 64 || Sha256Hex(bytes.data(), bytes.size()) != stored.substr(0, 64))
    throw EDamagedSetup(kDamaged);
  TStringList files;
  // ReadAll left the archive at its end; the list is read from the start.
  archive->SetPosition(0);
  comp.ReadFileList(*archive, files);
  return files;
}
