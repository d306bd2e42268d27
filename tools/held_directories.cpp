#include "tools/held_directories.h"

#include <vector>

#include "base/win_path.h"
#include "tools/errors.h"
#include "tools/member_names.h"

namespace {
// Held directories beyond this many are let go (and opened again when a
// member needs one), so that a tree of many directories does not run out of
// descriptors.
constexpr size_t kMostHeld = 512;
}  // namespace

std::shared_ptr<const os::Directory> OpenHeldDirectory(const std::string& path) {
  os::Result<os::Directory> dir = os::Directory::Open(path);
  if (!dir)
    throw ESystemError(msg::SystemFailure(DisplayPath(path.empty() ? "." : path), dir.status()));
  return std::make_shared<os::Directory>(std::move(*dir));
}

std::shared_ptr<const os::Directory> OpenHeldParent(const std::string& path, std::string& name) {
#ifdef _WIN32
  constexpr const char* kDelimiters = kStoredNameDelimiters;  // the colon of a drive too
#else
  constexpr const char* kDelimiters = kNativeSeparators;
#endif
  name = FileNamePart(path, kDelimiters);
  return OpenHeldDirectory(DirectoryPart(path, kDelimiters));
}

std::shared_ptr<const os::Directory> HeldDirectories::For(const std::string& stored_name) {
  // The directories on the way to the member, below the target.
  const std::string directory = DirectoryPart(stored_name, kEitherSlash);
  std::vector<std::string> parts;
  for (const std::string_view part : PathNames(directory, kEitherSlash))
    if (part != ".") parts.emplace_back(part);
  std::string key;
  for (const std::string& part : parts) key += (key.empty() ? "" : "\\") + part;
  std::lock_guard<std::mutex> hold(lock_);
  if (key.empty()) return root_;
  if (const auto held = held_.find(key); held != held_.end()) return held->second;

  std::shared_ptr<const os::Directory> dir = root_;
  key.clear();
  for (const std::string& part : parts) {
    key += (key.empty() ? "" : "\\") + part;
    if (const auto held = held_.find(key); held != held_.end()) {
      dir = held->second;
      continue;
    }
    const std::string path = dir->PathOf(part);
    os::OpenedChild child = dir->OpenChild(part);
    switch (child.result) {
      case os::Directory::Child::kOpened:
        break;
      case os::Directory::Child::kLink:
        throw ERefusedName(DisplayName(stored_name) + ": Cannot extract through symlink " +
                           DisplayPath(path));
      case os::Directory::Child::kNotDirectory:
        throw ERefusedName(DisplayName(stored_name) + ": " + DisplayPath(path) +
                           " is not a directory");
      case os::Directory::Child::kNotMade:
        throw ESystemError(
            msg::SystemFailure(DisplayPath(path) + ": cannot create the directory", child.status));
      case os::Directory::Child::kFailed:
        throw ESystemError(msg::SystemFailure(DisplayPath(path), child.status));
    }
    if (held_.size() >= kMostHeld) held_.clear();  // those in use stay open with their users
    dir = held_.emplace(key, std::make_shared<os::Directory>(std::move(child.dir))).first->second;
  }
  return dir;
}
