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

TempFile::TempFile(std::shared_ptr<const os::Directory> dir, const std::string& display_name)
    : dir_(std::move(dir)) {
  Register& reg = TheRegister();
  std::lock_guard<std::mutex> hold(reg.lock);
  // A few tries: a name may be taken, by a file of the user's or another run.
  for (int attempt = 0;; ++attempt) {
    char name[32];
    std::snprintf(name, sizeof name, "tc%08llx.tmp",
                  static_cast<unsigned long long>(reg.names() & 0xFFFFFFFF));
    name_ = name;
    os::Result<os::File> file = dir_->CreateNew(name_);
    if (file) {
      file_ = std::make_unique<SysFile>(std::move(*file), display_name);
      break;
    }
    const os::Result<os::PathKind> kind = dir_->KindOf(name_);
    if (attempt == 20 || !kind || *kind == os::PathKind::kMissing)
      throw ESystemError(msg::SystemFailure(display_name + ": cannot create", file.status()));
  }
  reg.files.insert(this);
}

TempFile::~TempFile() {
  Register& reg = TheRegister();
  std::lock_guard<std::mutex> hold(reg.lock);
  if (committed_) return;
  file_.reset();  // closed, errors ignored: the file goes anyway
  dir_->Remove(name_);
  reg.files.erase(this);
}

bool TempFile::Commit(const std::string& final_name, bool replace) {
  Register& reg = TheRegister();
  std::lock_guard<std::mutex> hold(reg.lock);
  file_->Close();
  if (const os::Status renamed = dir_->Rename(name_, final_name, replace); !renamed) {
    const os::Result<os::PathKind> kind = dir_->KindOf(final_name);
    if (!replace && kind && *kind != os::PathKind::kMissing) return false;
    throw ESystemError(msg::SystemFailure(DisplayPath(dir_->PathOf(final_name)) +
                                              ": cannot rename " +
                                              DisplayPath(dir_->PathOf(name_)) + " to it",
                                          renamed));
  }
  committed_ = true;
  reg.files.erase(this);
  return true;
}

void TempFile::RemoveAllAndExit() {
  Register& reg = TheRegister();
  reg.lock.lock();  // for good: no temporary file is made or renamed from now on
  for (const TempFile* f : reg.files) f->dir_->Remove(f->name_);
  std::fputs("tcompress: interrupted\n", stderr);
  std::fflush(stderr);
  sys::ExitNow(130);
}
