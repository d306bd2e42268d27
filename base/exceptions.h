// The program-wide exception base, the macro that declares a class of it, and
// the errors of streams and the file system that every layer raises. Every
// failure is a class of its own that carries only its message, so callers can
// catch one kind and show what() to the user unchanged.
#pragma once

#include <exception>
#include <string>

#include "base/messages.h"

// The platform's base exception class: every error of the program derives from it.
// It keeps its message itself rather than deriving from std::runtime_error, whose
// reference-counted string would bring a second string implementation into every
// statically linked program.
class Exception : public std::exception {
 public:
  explicit Exception(const std::string& message) : message_(message) {}
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// An exception class of its own that carries only its message: every
// failure of the programs is one, declared with this where it is raised.
//   TARN_EXCEPTION_CLASS(EDamagedSetup, Exception);
#define TARN_EXCEPTION_CLASS(Name, Base)                         \
  class Name : public Base {                                     \
   public:                                                       \
    explicit Name(const std::string& message) : Base(message) {} \
  }

// A name outside ASCII on a system whose narrow strings are not UTF-8.
TARN_EXCEPTION_CLASS(EUnsupportedFileName, Exception);
// A library named for OpenArchiveResource that the system cannot load.
TARN_EXCEPTION_CLASS(EModuleNotLoaded, Exception);

// Platform errors the engine raises: streams and the file system.
TARN_EXCEPTION_CLASS(EStreamError, Exception);
TARN_EXCEPTION_CLASS(EReadError, EStreamError);
TARN_EXCEPTION_CLASS(EWriteError, EStreamError);
TARN_EXCEPTION_CLASS(EFCreateError, EStreamError);
TARN_EXCEPTION_CLASS(EFOpenError, EStreamError);
TARN_EXCEPTION_CLASS(EResNotFound, Exception);

// The codes EInOutError carries: the system's own error code where a system
// call failed (those below are the ones it has words for), or one of the
// text-file layer's.
inline constexpr int kFileNotFoundErrorCode = 2;
inline constexpr int kInvalidFileNameErrorCode = 3;
inline constexpr int kTooManyOpenFilesErrorCode = 4;
inline constexpr int kAccessDeniedErrorCode = 5;
// A write that did not complete.
inline constexpr int kDiskFullErrorCode = 101;
// A line written to, or a close of, a text file that is not open.
inline constexpr int kFileNotOpenErrorCode = 103;

// Input/output error with its code: "File not found", "Invalid filename",
// "Too many open files", "File access denied", "Disk full", "File not open"
// for the codes above, "I/O error %d" for any other.
class EInOutError : public Exception {
 public:
  explicit EInOutError(int error_code);
  int ErrorCode() const { return error_code_; }
  static std::string MessageFor(int error_code);

 private:
  int error_code_;
};
