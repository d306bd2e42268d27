/*
 * Turns the paths a user names into a list of files, each with its path, stored name and size.
 * Each path is walked depth first from a stack of pending entries: a regular file is added to the
 * list, a directory puts its entries on the stack. What cannot be taken is reported with its
 * reason and the walk goes on. The result follows the order of the arguments, and a path named
 * twice is found twice.
 */
#include "tools/collect_files.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

#include "compress/engine_errors.h"
#include "tools/member_names.h"
#include "tools/utf8_path.h"

namespace fs = std::filesystem;

namespace {

// The directories from a named one down to where the walk is, by their real
// paths: a directory met again on its own chain is a loop.
using Chain = std::vector<std::string>;

struct Pending {
  fs::path path;
  std::string stored_name;
  // Null for a path named by the user; the entries of one directory share one chain.
  std::shared_ptr<const Chain> chain;
};

class Walk {
 public:
  Walk(std::vector<InputFile>& found, const std::function<void(const std::string&)>& report,
       bool with_directories)
      : found_(found), report_(report), with_directories_(with_directories) {}

  void Run(Pending first) {
    stack_.push_back(std::move(first));
    while (!stack_.empty()) {
      // Taken off the stack before the visit, since Visit may push onto stack_ and move its
      // elements.
      Pending p = std::move(stack_.back());
      stack_.pop_back();
      Visit(p);
    }
  }

 private:
  void Skip(const fs::path& p, const std::string& why) {
    report_(DisplayPath(NameOf(p)) + ": " + why);
  }

  void Visit(const Pending& p) {
    std::error_code ec;
    // The entry itself is looked at first, then what it leads to, so that a broken link can be
    // told from a path that does not exist.
    const fs::file_status own = fs::symlink_status(p.path, ec);
    if (ec || !fs::exists(own))
      return Skip(p.path, ec ? ec.message() : "No such file or directory");
    const fs::file_status st = fs::status(p.path, ec);
    if (ec || !fs::exists(st)) {
      if (!fs::is_symlink(own)) return Skip(p.path, ec.message());
      if (ec == std::errc::too_many_symbolic_link_levels)
        return Skip(p.path, "symbolic link loop, skipped");
      std::error_code ignored;
      const std::string target = NameOf(fs::read_symlink(p.path, ignored));
      return Skip(p.path, "dangling symbolic link (to " + Printable(target) + "), skipped");
    }
    if (fs::is_directory(st)) return EnterDirectory(p);
    if (!fs::is_regular_file(st))
      return Skip(p.path, "not a regular file (a device, pipe or socket), skipped");
    if (p.stored_name.empty()) return Skip(p.path, "has no name to store it under");
    const auto size = fs::file_size(p.path, ec);
    if (ec) return Skip(p.path, ec.message());
    found_.push_back({NameOf(p.path), p.stored_name, static_cast<int64_t>(size)});
  }

  void EnterDirectory(const Pending& p) {
    std::error_code ec;
    const std::string real = NameOf(fs::canonical(p.path, ec));
    if (ec) return Skip(p.path, ec.message());
    // With a link in /a/b that leads to /a, the chain holds /a and /a/b, so /a is met again and
    // skipped. Two links side by side to one directory are both walked, as neither is on the
    // other's chain.
    if (p.chain && std::find(p.chain->begin(), p.chain->end(), real) != p.chain->end())
      return Skip(p.path, "symbolic link loop (leads back to " + Printable(real) + "), skipped");
    auto chain = std::make_shared<Chain>(p.chain ? *p.chain : Chain());
    chain->push_back(real);
    std::vector<std::string> names;
    for (fs::directory_iterator it(p.path, ec), end; !ec && it != end; it.increment(ec))
      names.push_back(NameOf(it->path().filename()));
    // Checked before anything is added: a directory that fails halfway through its listing gives
    // neither itself nor some of its entries.
    if (ec) return Skip(p.path, "cannot read the directory: " + ec.message());
    if (with_directories_ && !p.stored_name.empty())
      found_.push_back({NameOf(p.path), p.stored_name, 0, true});
    // The order of a directory_iterator is unspecified; sorting makes the result the same for the
    // same names.
    std::sort(names.begin(), names.end());
    // Pushed last first, so that they come off the stack in sorted order.
    for (auto it = names.rbegin(); it != names.rend(); ++it)
      stack_.push_back(
          {p.path / PathOf(*it), p.stored_name.empty() ? *it : p.stored_name + '\\' + *it, chain});
  }

  std::vector<InputFile>& found_;
  const std::function<void(const std::string&)>& report_;
  const bool with_directories_;
  std::vector<Pending> stack_;
};

}  // namespace

std::vector<InputFile> CollectFiles(const std::vector<std::string>& paths, const std::string& base,
                                    const std::function<void(const std::string&)>& report,
                                    bool with_directories) {
  std::vector<InputFile> found;
  Walk walk(found, report, with_directories);
  for (const std::string& arg : paths) {
    std::string stored;
    try {
      stored = StoredNameFor(arg);
    } catch (const Exception& e) {
      report(e.what());
      continue;
    }
    try {
      // An absolute arg replaces base here, by the rule of the path's / operator.
      walk.Run({base.empty() ? PathOf(arg) : PathOf(base) / PathOf(arg), stored, nullptr});
    } catch (const EUnsupportedFileName& e) {
      report(e.what());
    }
  }
  return found;
}
