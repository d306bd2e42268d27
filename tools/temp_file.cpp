#include "tools/temp_file.h"

#include <cstdio>
#include <mutex>
#include <random>
#include <set>

#include "compress/os_seam.h"
#include "tools/errors.h"
#include "tools/member_names.h"
#include "tools/platform.h"

namespace {

struct Register {
  std::mutex lock;
  std::set<std::string> paths;
  std::mt19937_64 names{std::random_device{}()};
};

Register& TheRegister() {
  static Register r;
  return r;
}

}  // namespace

TempFile::TempFile(const std::string& dir, const std::string& display_name) {
  Register& reg = TheRegister();
  std::lock_guard<std::mutex> hold(reg.lock);
  std::string prefix = dir;
  if (!prefix.empty() && prefix.back() != '/' && prefix.back() != '\\')
    prefix += sys::PathSeparator();
  // A few tries: a name may be taken, by a file of the user's or another run.
  for (int attempt = 0;; ++attempt) {
    char name[32];
    std::snprintf(name, sizeof name, "tc%08llx.tmp",
                  static_cast<unsigned long long>(reg.names() & 0xFFFFFFFF));
    path_ = prefix + name;
    try {
      file_ = std::make_unique<SysFile>(path_, SysFile::Mode::kCreateNew, display_name);
      break;
    } catch (const ESystemError&) {
      sys::PathKind kind;
      std::string why;
      if (attempt == 20 || !sys::KindOf(path_, kind, why) || kind == sys::PathKind::kMissing) throw;
    }
  }
  reg.paths.insert(path_);
}

TempFile::~TempFile() {
  Register& reg = TheRegister();
  std::lock_guard<std::mutex> hold(reg.lock);
  if (committed_) return;
  file_.reset();  // closed, errors ignored: the file goes anyway
  os::RemoveFile(path_);
  reg.paths.erase(path_);
}

bool TempFile::Commit(const std::string& final_path, bool replace) {
  Register& reg = TheRegister();
  std::lock_guard<std::mutex> hold(reg.lock);
  file_->Close();
  std::string why;
  if (!sys::Rename(path_, final_path, replace, why)) {
    sys::PathKind kind;
    std::string ignored;
    if (!replace && sys::KindOf(final_path, kind, ignored) && kind != sys::PathKind::kMissing)
      return false;
    throw ESystemError(DisplayPath(final_path) + ": cannot rename " + DisplayPath(path_) +
                       " to it: " + why);
  }
  committed_ = true;
  reg.paths.erase(path_);
  return true;
}

void TempFile::RemoveAllAndExit() {
  Register& reg = TheRegister();
  reg.lock.lock();  // for good: no temporary file is made or renamed from now on
  for (const std::string& p : reg.paths) os::RemoveFile(p);
  std::fputs("tcompress: interrupted\n", stderr);
  std::fflush(stderr);
  sys::ExitNow(130);
}
