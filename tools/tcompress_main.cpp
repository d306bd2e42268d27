// tcompress: create, list, extract and test multi-file archives.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

#include "compress/exceptions.h"
#include "tools/archiver.h"

namespace {

const char kUsage[] =
    "Usage: tcompress COMMAND [OPTIONS] ARCHIVE [ARGS]\n"
    "\n"
    "Commands:\n"
    "  a [-m METHOD] [-C DIR] ARCHIVE PATH...  create ARCHIVE from files and directories\n"
    "  l ARCHIVE                               list the files: size, stored size, method, date, checksum\n"
    "  x ARCHIVE [DIR]                         extract into DIR (default: the current directory)\n"
    "  t ARCHIVE                               test: expand every file without writing, check checksums\n"
    "\n"
    "Options:\n"
    "  -m METHOD  non, rle, lzh or lh5 (default lzh); a file that does not shrink is stored\n"
    "  --fast     lzh and lh5: a quicker search for matches; any expander reads the streams,\n"
    "             which differ from the exact ones of the default\n"
    "  -C DIR     take the PATHs relative to DIR, and store them so\n"
    "  -q         print nothing but errors\n"
    "  -h, --help show this help\n";

bool ParseMethod(const std::string& s, TCompressMethod& m) {
  static const struct {
    const char* name;
    TCompressMethod method;
  } kMethods[] = {{"non", cmStored}, {"rle", cmRLE}, {"lzh", cmLZH}, {"lh5", cmLH5}};
  for (const auto& k : kMethods)
    if (s == k.name) {
      m = k.method;
      return true;
    }
  return false;
}

int UsageError(const std::string& what) {
  std::fprintf(stderr, "tcompress: %s\nTry 'tcompress --help'.\n", what.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  for (const std::string& a : args)
    if (a == "-h" || a == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
  if (args.empty()) return UsageError("no command given");
  const std::string command = args[0];
  ArchiverOptions opt;
  opt.progress = isatty(fileno(stderr)) != 0;
  std::vector<std::string> rest;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "-m" || a == "-C") {
      if (i + 1 >= args.size()) return UsageError("option " + a + " needs a value");
      const std::string& v = args[++i];
      if (a == "-m" && !ParseMethod(v, opt.method)) return UsageError("unknown method '" + v + "'");
      if (a == "-C") opt.change_dir = v;
    } else if (a == "-q") {
      opt.quiet = true;
    } else if (a == "--fast") {
      opt.fast = true;
    } else if (a.size() > 1 && a[0] == '-' && rest.empty()) {
      return UsageError("unknown option '" + a + "'");
    } else {
      rest.push_back(a);
    }
  }
  try {
    if (command == "a") {
      if (rest.size() < 2) return UsageError("'a' needs an archive and at least one path");
      CreateArchive(rest[0], std::vector<std::string>(rest.begin() + 1, rest.end()), opt, stdout);
    } else if (command == "l") {
      if (rest.size() != 1) return UsageError("'l' needs one archive");
      ListArchive(rest[0], stdout);
    } else if (command == "x") {
      if (rest.empty() || rest.size() > 2) return UsageError("'x' needs an archive and at most one directory");
      ExtractArchive(rest[0], rest.size() == 2 ? rest[1] : std::string(), opt, stdout);
    } else if (command == "t") {
      if (rest.size() != 1) return UsageError("'t' needs one archive");
      TestArchiveFile(rest[0], opt, stdout);
    } else {
      return UsageError("unknown command '" + command + "'");
    }
  } catch (const std::exception& e) {
    std::fflush(stdout);
    std::fprintf(stderr, "tcompress: %s\n", e.what());
    return 1;
  }
  return 0;
}
