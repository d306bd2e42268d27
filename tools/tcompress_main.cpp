// tcompress: add to, list, extract, test and print multi-file archives.
#include <cstdio>
#include <string>
#include <vector>

#include "compress/engine_errors.h"
#include "tools/archiver.h"
#include "tools/command_line.h"
#include "tools/errors.h"
#include "tools/platform.h"
#include "tools/temp_file.h"

namespace {

// Status 2 marks a wrong command line, apart from the 1 of a failed run.
int UsageError(const std::string& what) {
  std::fprintf(stderr, "tcompress: %s\nTry 'tcompress --help'.\n", what.c_str());
  return 2;
}

int Run(const CommandLine& cl) {
  const ArchiverOptions& opt = cl.options;
  if (cl.command == "a") return CreateArchive(cl.archive, cl.operands, opt, stdout, stderr);
  if (cl.command == "l") return ListArchive(cl.archive, cl.operands, opt, stdout, stderr);
  if (cl.command == "x") return ExtractArchive(cl.archive, cl.operands, opt, stdout, stderr);
  if (cl.command == "t") return TestArchive(cl.archive, cl.operands, opt, stdout, stderr);
  // Whatever is not a, l, x or t ends here, so a new command needs its own test above.
  return PrintMembers(cl.archive, cl.operands, opt, stdout, stderr);
}

}  // namespace

int main(int argc, char** argv) {
  // An interrupt removes the temporary files being written and ends with 130.
  sys::CatchInterrupts(&TempFile::RemoveAllAndExit);
  CommandLine cl;
  try {
    cl = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const EUsage& e) {
    return UsageError(e.what());
  }
  // The comma prints the text, drops the result of fputs and returns 0, before any archive is
  // touched.
  if (cl.action == CommandLine::Action::kHelp) return std::fputs(kUsage, stdout), 0;
  if (cl.action == CommandLine::Action::kVersion) return std::fputs(kVersion, stdout), 0;
  // Tested on stderr because the bar is drawn there: redirecting stdout alone keeps the progress
  // line.
  cl.options.progress = sys::IsTerminal(stderr);
  try {
    const int status = Run(cl);
    std::fflush(stdout);
    return status;
  } catch (const EUsage& e) {
    // Usage errors that show up only once the command runs also end with 2.
    return UsageError(e.what());
  } catch (const std::exception& e) {
    // Pushes out the listing or data printed so far, so that it comes before the message.
    std::fflush(stdout);
    std::fprintf(stderr, "tcompress: %s\n", e.what());
    return 1;
  }
}
