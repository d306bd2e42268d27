#include "tools/temp_file.h"

#include <cstdio>
#include <mutex>
#include <random>
#include <set>

#include "tools/errors.h"
#include "tools/member_names.h"
#include "tools/platform.h"

namespace {

struct Register {
  std::mutex lock;
  std::set<const TempFile*> files;
  std::mt19937_64 names{std::random_device{}()};
};

Register& TheRegister() {
  static Register r;
  return r;
}

}  // namespace

TempFile::TempFile(std::shared_ptr<const sys::Directory> dir, const std::string& display_name)
    : dir_(std::move(dir)) {
  Register& reg = TheRegister();
  std::lock_guard<std::mutex> hold(reg.lock);
  // A few tries: a name may be taken, by a file of the user's or another run.
  for (int attempt = 0;; ++attempt) {
    char name[32];
    std::snprintf(name, sizeof name, "tc%08llx.tmp",
                  static_cast<unsigned long long>(reg.names() & 0xFFFFFFFF));
    name_ = name;
    os::File file;
    std::string why;
    if (dir_->CreateNew(name_, file, why)) {
      file_ = std::make_unique<SysFile>(std::move(file), display_name);
      break;
    }
    sys::PathKind kind;
    std::string ignored;
    if (attempt == 20 || !dir_->KindOf(name_, kind, ignored) || kind == sys::PathKind::kMissing)
      throw ESystemError(display_name + ": cannot create: " + why);
  }
  reg.files.insert(this);
}

TempFile::~TempFile() {
  Register& reg = TheRegister();
  std::lock_guard<std::mutex> hold(reg.lock);
  if (committed_) return;
  file_.reset();  // closed, errors ignored: the file goes anyway
  std::string ignored;
  dir_->Remove(name_, ignored);
  reg.files.erase(this);
}

bool TempFile::Commit(const std::string& final_name, bool replace) {
  Register& reg = TheRegister();
  std::lock_guard<std::mutex> hold(reg.lock);
  file_->Close();
  std::string why;
  if (!dir_->Rename(name_, final_name, replace, why)) {
    sys::PathKind kind;
    std::string ignored;
    if (!replace && dir_->KindOf(final_name, kind, ignored) && kind != sys::PathKind::kMissing)
      return false;
    throw ESystemError(DisplayPath(dir_->PathOf(final_name)) + ": cannot rename " +
                       DisplayPath(dir_->PathOf(name_)) + " to it: " + why);
  }
  committed_ = true;
  reg.files.erase(this);
  return true;
}

void TempFile::RemoveAllAndExit() {
  Register& reg = TheRegister();
  reg.lock.lock();  // for good: no temporary file is made or renamed from now on
  std::string ignored;
  for (const TempFile* f : reg.files) f->dir_->Remove(f->name_, ignored);
  std::fputs("tcompress: interrupted\n", stderr);
  std::fflush(stderr);
  sys::ExitNow(130);
}
