// The programs' own handler for an exception that nothing caught: it names
// the exception's message on standard error and aborts. It takes the place
// of the runtime's default ("verbose") handler under that handler's name,
// which keeps the runtime's own out of the statically linked programs, and
// with it the C++ name demangler it brings (some 45 KB each). A program may
// still install a handler of its own with std::set_terminate.
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace __gnu_cxx {

void __verbose_terminate_handler() {
  if (const std::exception_ptr current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const std::exception& e) {
      // Pieces rather than fprintf, which would bring the whole printf family.
      std::fputs("terminate called after an uncaught exception: ", stderr);
      std::fputs(e.what(), stderr);
      std::fputs("\n", stderr);
    } catch (...) {
      std::fputs("terminate called after an uncaught exception\n", stderr);
    }
  } else {
    std::fputs("terminate called without an active exception\n", stderr);
  }
  std::abort();
}

}  // namespace __gnu_cxx
