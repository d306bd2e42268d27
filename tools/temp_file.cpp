#include "tools/temp_file.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <set>
#include <thread>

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

// Makes something under a temporary name of its own in dir, by make(name),
// with the register's lock held: a few tries, since a name may be taken, by
// a file of the user's or another run. The failure of the last try.
template <typename Make>
os::Status MakeUnderNewName(Register& reg, const os::Directory& dir, std::string& name, Make make) {
  for (int attempt = 0;; ++attempt) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "tc%08llx.tmp",
                  static_cast<unsigned long long>(reg.names() & 0xFFFFFFFF));
    name = buf;
    const os::Status made = make(name);
    if (made) return made;
    const os::Result<os::PathKind> kind = dir.KindOf(name);
    if (attempt == 20 || !kind || *kind == os::PathKind::kMissing) return made;
  }
}

// For the tests alone: TCOMPRESS_TEST_LINK_PAUSE_MS holds a link's two
// steps that long apart, so that an interrupt can be sent between them.
void PauseBetweenLinkSteps() {
  static const long ms = [] {
    const char* v = std::getenv("TCOMPRESS_TEST_LINK_PAUSE_MS");
    return v ? std::strtol(v, nullptr, 10) : 0L;
  }();
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace

TempFile::TempFile(std::shared_ptr<const os::Directory> dir, const std::string& display_name)
    : dir_(std::move(dir)) {
  Register& reg = TheRegister();
  std::lock_guard<std::mutex> hold(reg.lock);
  const os::Status made = MakeUnderNewName(reg, *dir_, name_, [&](const std::string& name) {
    os::Result<os::File> file = dir_->CreateNew(name);
    if (!file) return file.status();
    file_ = std::make_unique<SysFile>(std::move(*file), display_name);
    return os::Status();
  });
  if (!made) throw ESystemError(msg::SystemFailure(display_name + ": cannot create", made));
  reg.files.insert(this);
}

void TempFile::PlaceLink(const os::Directory& dir, const std::string& name,
                         const std::string& target, bool replace, const std::string& display_name) {
  const auto fail = [&](const os::Status& why) {
    throw ESystemError(msg::SystemFailure(display_name + ": cannot make the link", why));
  };
  Register& reg = TheRegister();
  std::lock_guard<std::mutex> hold(reg.lock);  // an interrupt's clean-up waits for both steps
  std::string made;
  if (const os::Status linked = MakeUnderNewName(
          reg, dir, made, [&](const std::string& n) { return dir.MakeLink(n, target); });
      !linked)
    fail(linked);
  PauseBetweenLinkSteps();
  if (const os::Status renamed = dir.Rename(made, name, replace); !renamed) {
    (void)dir.Remove(made);  // the link just made, nothing else
    fail(renamed);
  }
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
