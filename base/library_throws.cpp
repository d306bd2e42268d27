// The standard library's helpers that raise its exceptions (std::__throw_*),
// in place of the library's own for the programs that link this file: those
// build std::logic_error and its kin, whose reference-counted string brings a
// second implementation of std::string (some 25 KB) into every statically
// linked program. These raise the same what() texts as classes that keep the
// text themselves; catch (const std::exception&) catches them as before. The
// classes of the standard without a text (std::bad_alloc ...) are raised as
// they are. A helper left out here would bring the library's whole set back,
// and its definitions would then clash with these: the link fails instead.
#include <cstdarg>
#include <cstddef>
#include <exception>
#include <new>
#include <string>
#include <typeinfo>
#include <utility>

namespace {

// An error that the standard library raises with a text. Not an Exception:
// the places that catch the program's own errors leave these to go on as
// before.
class ELibraryError : public std::exception {
 public:
  explicit ELibraryError(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

[[noreturn]] void Raise(const char* text) {
  throw ELibraryError(text ? text : "");
}

}  // namespace

namespace std {

void __throw_bad_exception() {
  throw bad_exception();
}
void __throw_bad_alloc() {
  throw bad_alloc();
}
void __throw_bad_array_new_length() {
  throw bad_array_new_length();
}
void __throw_bad_cast() {
  throw bad_cast();
}
void __throw_bad_typeid() {
  throw bad_typeid();
}
void __throw_logic_error(const char* text) {
  Raise(text);
}
void __throw_domain_error(const char* text) {
  Raise(text);
}
void __throw_invalid_argument(const char* text) {
  Raise(text);
}
void __throw_length_error(const char* text) {
  Raise(text);
}
void __throw_out_of_range(const char* text) {
  Raise(text);
}
void __throw_runtime_error(const char* text) {
  Raise(text);
}
void __throw_range_error(const char* text) {
  Raise(text);
}
void __throw_overflow_error(const char* text) {
  Raise(text);
}
void __throw_underflow_error(const char* text) {
  Raise(text);
}

// The text with its conversions filled in: %s, %zu and %% are the ones the
// library's own texts use.
void __throw_out_of_range_fmt(const char* format, ...) {
  std::string text;
  va_list args;
  va_start(args, format);
  for (const char* p = format; p && *p; ++p) {
    if (p[0] == '%' && p[1] == 's') {
      text += va_arg(args, const char*);
      ++p;
    } else if (p[0] == '%' && p[1] == 'z' && p[2] == 'u') {
      text += std::to_string(va_arg(args, size_t));
      p += 2;
    } else if (p[0] == '%' && p[1] == '%') {
      text += '%';
      ++p;
    } else {
      text += *p;
    }
  }
  va_end(args);
  throw ELibraryError(std::move(text));
}

}  // namespace std
