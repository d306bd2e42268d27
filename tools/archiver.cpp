#include "tools/archiver.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "compress/archive_writer.h"
#include "compress/codec_frame.h"
#include "compress/exceptions.h"
#include "compress/os_seam.h"
#include "compress/stream.h"
#include "compress/tcompress.h"
#include "tools/progress_bar.h"

namespace fs = std::filesystem;

std::string StoredNameFor(const std::string& relative_path) {
  std::string p = relative_path;
  for (char& c : p)
    if (c == '/') c = '\\';
  if (p.size() >= 2 && p[1] == ':') p.erase(0, 2);
  std::string out;
  size_t start = 0;
  for (size_t i = 0; i <= p.size(); ++i) {
    if (i == p.size() || p[i] == '\\') {
      const std::string part = p.substr(start, i - start);
      start = i + 1;
      if (part.empty() || part == ".") continue;
      if (part == "..") throw Exception("Refusing a path with \"..\": " + relative_path);
      if (!out.empty()) out += '\\';
      out += part;
    }
  }
  return out;
}

std::string FormatDosDateTime(int32_t dos) {
  const auto d = static_cast<uint32_t>(dos);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04u-%02u-%02u %02u:%02u:%02u", ((d >> 25) & 0x7F) + 1980, (d >> 21) & 0x0F,
                (d >> 16) & 0x1F, (d >> 11) & 0x1F, (d >> 5) & 0x3F, (d & 0x1F) * 2);
  return buf;
}

namespace {

struct Entry {
  fs::path path;
  std::string stored_name;
  int64_t size;
};

std::vector<Entry> CollectFiles(const std::vector<std::string>& args, const std::string& change_dir) {
  std::vector<Entry> entries;
  const fs::path base = change_dir.empty() ? fs::path() : fs::path(change_dir);
  for (const std::string& arg : args) {
    const fs::path full = base / arg;
    std::error_code ec;
    const auto status = fs::status(full, ec);
    if (ec || !fs::exists(status)) throw EInOutError(2);
    if (fs::is_directory(status)) {
      std::vector<fs::path> found;
      for (const auto& de : fs::recursive_directory_iterator(full))
        if (de.is_regular_file()) found.push_back(de.path());
      std::sort(found.begin(), found.end());
      for (const fs::path& f : found) {
        const fs::path rel = fs::path(arg) / fs::relative(f, full);
        entries.push_back({f, StoredNameFor(rel.generic_string()), static_cast<int64_t>(fs::file_size(f))});
      }
    } else {
      entries.push_back({full, StoredNameFor(fs::path(arg).generic_string()), static_cast<int64_t>(fs::file_size(full))});
    }
  }
  return entries;
}

int Percent(int64_t part, int64_t whole) { return whole > 0 ? static_cast<int>(part * 100 / whole) : 100; }

}  // namespace

void CreateArchive(const std::string& archive, const std::vector<std::string>& paths, const ArchiverOptions& opt,
                   FILE* out) {
  const std::vector<Entry> entries = CollectFiles(paths, opt.change_dir);
  int64_t total = 0;
  for (const Entry& e : entries) total += e.size;
  if (total > kMaxInt32) throw Exception("Archive would hold more than 2 GiB of data");

  // Written beside the target and renamed at the end, so that a failure leaves
  // no partial archive and keeps an existing one.
  const std::string temp = archive + ".part";
  TCompress comp;
  comp.CompressionLevel = opt.fast ? clFast : clExact;
  ProgressBar bar(stderr, opt.progress);
  comp.OnShowProgress = [&](int32_t& percent) { bar.Update(percent); };
  try {
    TFileStream file(temp, TFileStream::Mode::Create);
    TArchiveWriter writer(comp, file, opt.method, static_cast<int32_t>(total));
    for (const Entry& e : entries) {
      const os::FileStamp stamp = os::ReadFileStamp(e.path.string());
      TFileStream source(e.path.string(), TFileStream::Mode::OpenRead);
      bar.Start(e.stored_name);
      const TArchiveFileRecord r =
          writer.AddFile({e.stored_name, stamp.dos_date_time, static_cast<int16_t>(stamp.attributes)}, source,
                         static_cast<int32_t>(e.size), opt.method);
      bar.Done();
      if (!opt.quiet)
        std::fprintf(out, "adding: %s (%s, %d -> %d bytes, %d%%)\n", e.stored_name.c_str(),
                     MethodName(r.Method).c_str(), r.ExpandedSize, r.CompressedSize,
                     Percent(r.CompressedSize, r.ExpandedSize));
    }
    if (!file.Close()) throw EInOutError(os::LastErrorCode());
  } catch (...) {
    os::RemoveFile(temp);
    throw;
  }
  std::error_code ec;
  fs::rename(temp, archive, ec);
  if (ec) {
    os::RemoveFile(temp);
    throw Exception("Cannot rename " + temp + " to " + archive + ": " + ec.message());
  }
  if (!opt.quiet) std::fprintf(out, "%zu files, %lld bytes\n", entries.size(), static_cast<long long>(total));
}

void ListArchive(const std::string& archive, FILE* out) {
  TCompress comp;
  TFileStream file(archive, TFileStream::Mode::OpenRead);
  TArchiveHeader header;
  std::string id;
  comp.ReadArchiveHeader(file, header, id);
  file.SetPosition(0);
  TStringList list;
  comp.ReadFileList(file, list);
  std::fprintf(out, "%10s %10s %-6s %-19s %-8s  %s\n", "Size", "Stored", "Method", "Date", "Checksum", "Name");
  int64_t size = 0, stored = 0;
  for (int i = 0; i < list.Count(); ++i) {
    const TCompressedFileInfo& f = *list.Info(i);
    std::fprintf(out, "%10d %10d %-6s %-19s %08X  %s\n", f.ExpandedSize, f.CompressedSize,
                 MethodName(f.Method).c_str(), FormatDosDateTime(f.FileDate).c_str(),
                 static_cast<uint32_t>(f.Checksum), list[i].c_str());
    size += f.ExpandedSize;
    stored += f.CompressedSize;
  }
  std::fprintf(out, "%10lld %10lld %-6s %d files, archive total %d bytes\n", static_cast<long long>(size),
               static_cast<long long>(stored), id.c_str(), list.Count(), header.TotalSize);
}

void ExtractArchive(const std::string& archive, const std::string& dir, const ArchiverOptions& opt, FILE* out) {
  TCompress comp;
  comp.SetTargetPath(dir);
  comp.MakeDirectories = true;
  comp.ExceptionOnFileError = true;
  ProgressBar bar(stderr, opt.progress);
  comp.OnCheckFile = [&](std::string& path, TCProcessMode) {
    bar.Done();
    if (!opt.quiet) std::fprintf(out, "extracting: %s\n", os::NativePath(path).c_str());
    bar.Start(path);
  };
  comp.OnShowProgress = [&](int32_t& percent) { bar.Update(percent); };
  TFileStream file(archive, TFileStream::Mode::OpenRead);
  comp.ExpandFileList(file, nullptr);
}

void TestArchiveFile(const std::string& archive, const ArchiverOptions& opt, FILE* out) {
  TCompress comp;
  ProgressBar bar(stderr, opt.progress);
  comp.OnShowProgress = [&](int32_t& percent) { bar.Update(percent); };
  TFileStream file(archive, TFileStream::Mode::OpenRead);
  int files = 0;
  comp.TestArchive(file, [&](const std::string& name, const TArchiveFileRecord&) {
    bar.Done();
    if (!opt.quiet) std::fprintf(out, "testing: %s\n", name.c_str());
    bar.Start(name);
    ++files;
  });
  bar.Done();
  std::fprintf(out, "%s: %d files OK\n", archive.c_str(), files);
}
