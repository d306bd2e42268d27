// How a call into the operating system fails: every file-system and
// registry call below the programs returns an os::Status (or an
// os::Result<T> that holds a value or the Status) that carries the system's
// error code with it, never a flag and a global to read later. The words for
// a code come from one place, SystemErrorText.
//
//   os::Status s = os::MakeDirectory(path);
//   if (!s) throw ESomething(msg::SystemFailure("Cannot create " + path, s));
#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <utility>

namespace os {

// The system's own words for one of its error codes (a Win32 error code on
// Windows, an errno value on Linux), without the full stop and line end the
// system puts after them: "Access is denied", "No space left on device";
// "system error N" when the system has no words for it. Every message of
// the programs that gives a system's reason takes it from here.
std::string SystemErrorText(unsigned long native_code);

// Failures the programs find themselves, beside the system's: codes with
// bit 29 set, which Windows leaves to applications and no errno reaches.
enum class OwnFailure : int {
  // A name that was something else at every look (another process swapping it).
  kChangedWhileOpened = (1 << 29) | 1,
  // A file that the system made or renamed elsewhere than in the directory
  // held open (Wine follows a Unix link that took the directory's place).
  kMovedMeanwhile = (1 << 29) | 2,
  // A symbolic link asked for where the archiver makes none (Windows).
  kLinksNotMade = (1 << 29) | 3,
};
// The words for one of those codes; nullptr for any other code.
const char* OwnFailureText(unsigned long code);

// Success, or one failure of the system with its code.
class Status {
 public:
  constexpr Status() = default;
  // The failure the system reports with this code of its own (a Win32 error
  // code on Windows, an errno value on Linux); 0 is success.
  static Status FromSystem(int native_code);
  static Status Own(OwnFailure failure);

  bool ok() const { return native_code_ == 0; }
  explicit operator bool() const { return ok(); }
  // The failure as a Windows system error code on both systems (errno is
  // mapped on Linux: 2 not found, 3 bad path, 4 too many files, 5 access
  // denied, 183 exists, 112 disk full), so that the engine's messages are
  // the same everywhere; 0 on success.
  int code() const { return code_; }
  // The code as the system gave it (errno on Linux).
  int native_code() const { return native_code_; }
  // Nothing of that name, or a directory on the way missing (codes 2 and 3).
  bool not_found() const { return code_ == 2 || code_ == 3; }
  // SystemErrorText of the failure; empty on success.
  std::string message() const { return ok() ? std::string() : SystemErrorText(native_code_); }

  bool operator==(const Status&) const = default;

 private:
  constexpr Status(int code, int native_code) : code_(code), native_code_(native_code) {}
  int code_ = 0;
  int native_code_ = 0;
};

// The failure the system reports for the calling thread's last call
// (GetLastError() on Windows, errno on Linux): read it at once, before any
// other call, where the failing call returned.
Status LastError();
// Success when the call that has just returned succeeded, otherwise
// LastError(): for the system's calls that return a BOOL.
inline Status Checked(bool succeeded) {
  return succeeded ? Status() : LastError();
}

// A value, or the failure that kept it from being made.
template <typename T>
class Result {
 public:
  Result(T value) : value_(std::move(value)) {}  // NOLINT: a value converts
  // A failure; a Status that is ok() here would hold no value.
  Result(Status failure) : status_(failure) { assert(!failure.ok()); }  // NOLINT: converts

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  const Status& status() const { return status_; }
  // The value; only when ok().
  T& value() & { return *value_; }
  const T& value() const& { return *value_; }
  T&& value() && { return std::move(*value_); }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }
  T& operator*() & { return *value_; }
  const T& operator*() const& { return *value_; }
  T value_or(T other) const& { return value_ ? *value_ : std::move(other); }

 private:
  std::optional<T> value_;
  Status status_;
};

}  // namespace os
