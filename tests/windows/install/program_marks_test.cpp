// The marks of a Windows program, read back from the built files: the
// application manifest (execution level, supported versions, UTF-8 narrow
// strings, per-monitor DPI awareness), the icon with its images up to 256
// pixels, and the version resource of the setup program, the product and its
// uninstaller.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Program {
  std::string path;
  const char* level;
  const char* description;
};

std::vector<Program> Programs() {
  return {
      {TARN_SETUP_PROGRAM, "asInvoker", "Tarnlink Setup"},
      {(fs::path(TARN_PAYLOAD_DIR) / "untarn.exe").string(), "asInvoker", "Tarnlink Uninstall"},
      {(fs::path(TARN_PAYLOAD_DIR) / "Tarnlink.exe").string(), "asInvoker", "Tarnlink FTP client"}};
}

std::string Resource(HMODULE m, LPCSTR type, LPCSTR name) {
  HRSRC r = FindResourceA(m, name, type);
  if (!r) return std::string();
  HGLOBAL g = LoadResource(m, r);
  return std::string(static_cast<const char*>(LockResource(g)), SizeofResource(m, r));
}

std::string VersionString(const std::string& file, const char* name) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(file.c_str(), &ignored);
  if (size == 0) return "<no version resource>";
  std::vector<char> data(size);
  if (!GetFileVersionInfoA(file.c_str(), 0, size, data.data())) return "<unreadable>";
  char* value = nullptr;
  UINT length = 0;
  const std::string query = std::string("\\StringFileInfo\\040904E4\\") + name;
  if (!VerQueryValueA(data.data(), query.c_str(), reinterpret_cast<void**>(&value), &length))
    return "<missing>";
  return std::string(value);
}

TEST(ProgramMarks, ManifestIconAndVersionOfEachProgram) {
  for (const Program& p : Programs()) {
    SCOPED_TRACE(p.path);
    HMODULE m = LoadLibraryExA(p.path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(m, nullptr);
    const std::string manifest = Resource(m, MAKEINTRESOURCEA(24), MAKEINTRESOURCEA(1));
    EXPECT_NE(manifest.find(std::string("level=\"") + p.level + "\""), std::string::npos)
        << manifest;
    EXPECT_NE(manifest.find("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"),
              std::string::npos);  // Windows 10 and 11
    EXPECT_NE(manifest.find("{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"),
              std::string::npos);  // Windows 7
    EXPECT_NE(manifest.find(">UTF-8</activeCodePage>"), std::string::npos) << manifest;
    EXPECT_NE(manifest.find(">PerMonitorV2,PerMonitor</dpiAwareness>"), std::string::npos);
    EXPECT_NE(manifest.find(">true/pm</dpiAware>"), std::string::npos);
    // The icon group: a 6-byte header, then 14 bytes an image whose first
    // byte is its width (0 for 256).
    const std::string group = Resource(m, MAKEINTRESOURCEA(14), MAKEINTRESOURCEA(1));
    ASSERT_GE(group.size(), 6u) << "no icon";
    std::string widths;
    for (size_t at = 6; at + 14 <= group.size(); at += 14)
      widths += std::to_string(static_cast<unsigned char>(group[at])
                                   ? static_cast<unsigned char>(group[at])
                                   : 256) +
                " ";
    EXPECT_EQ(widths, "16 20 24 32 40 48 64 256 ");
    FreeLibrary(m);
    EXPECT_EQ(VersionString(p.path, "ProductVersion"), "2.51");
    EXPECT_EQ(VersionString(p.path, "ProductName"), "Tarnlink");
    EXPECT_EQ(VersionString(p.path, "FileDescription"), p.description);
  }
}

}  // namespace
