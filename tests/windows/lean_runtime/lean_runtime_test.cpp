// The standard library's errors in a program linked with the lean runtime:
// each is raised with the library's text (the numbers filled in), caught by
// catch (const std::exception&), and the classes without a text keep their
// own types. Exits 1 naming each case that fails.
#include <cstdio>
#include <exception>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "base/fixed_digits.h"

namespace {

int failures = 0;

void Fail(const std::string& what) {
  std::fputs(("FAILED: " + what + "\n").c_str(), stderr);
  ++failures;
}

// Runs raise, which must throw a std::exception whose what() is expected.
void ExpectText(const char* name, const std::function<void()>& raise, const std::string& expected) {
  try {
    raise();
    Fail(std::string(name) + ": nothing was thrown");
  } catch (const std::exception& e) {
    if (e.what() != expected)
      Fail(std::string(name) + ": \"" + e.what() + "\" instead of \"" + expected + "\"");
  } catch (...) {
    Fail(std::string(name) + ": not a std::exception");
  }
}

}  // namespace

int main() {
  const std::string abc = "abc";
  const std::vector<int> three(3);
  struct TextCase {
    const char* name;
    std::function<void()> raise;
    std::string expected;
  };
  const TextCase cases[] = {
      {"substr past the end", [&] { (void)abc.substr(5); },
       "basic_string::substr: __pos (which is 5) > this->size() (which is 3)"},
      {"string at", [&] { (void)abc.at(7); },
       "basic_string::at: __n (which is 7) >= this->size() (which is 3)"},
      {"vector at", [&] { (void)three.at(4); },
       "vector::_M_range_check: __n (which is 4) >= this->size() (which is 3)"},
      {"string from null", [] { std::string s(static_cast<const char*>(nullptr)); },
       "basic_string: construction from null is not valid"},
      {"string too long",
       [&] {
         std::string s;
         s.reserve(s.max_size() + 1);
       },
       "basic_string::_M_create"},
      {"our own Exception", [] { throw Exception("Stream read error"); }, "Stream read error"},
  };
  for (const TextCase& c : cases) ExpectText(c.name, c.raise, c.expected);

  try {
    std::optional<int> none;
    (void)none.value();
    Fail("bad_optional_access: nothing was thrown");
  } catch (const std::bad_optional_access&) {
  }
  try {
    std::function<void()> empty;
    empty();
    Fail("bad_function_call: nothing was thrown");
  } catch (const std::bad_function_call&) {
  }
  try {
    std::vector<char> huge;
    huge.reserve(huge.max_size());
    Fail("bad_alloc: nothing was thrown");
  } catch (const std::bad_alloc&) {
  }
  if (FixedDigits(42, 4) != "0042") Fail("FixedDigits");
  return failures == 0 ? 0 : 1;
}
