// The text-file layer: create a file anew, write lines ended by CR LF, close.
// Every failure of open, write and close raises EInOutError with the system's
// error code ("File access denied", "Invalid filename", "Disk full" ...).
// Bytes are written as they are held (ANSI), unbuffered, so a line that could
// not be written is reported at once. A file still open is closed when the
// object goes, so the lines written before a failure are kept.
#pragma once

#include <string>

#include "platform/files.h"

class TTextFile {
 public:
  TTextFile() = default;
  TTextFile(const TTextFile&) = delete;
  TTextFile& operator=(const TTextFile&) = delete;

  // Creates (or empties) the file for writing.
  void Rewrite(const std::string& path);
  // Writes to a file already open for writing (and emptied) instead.
  void Attach(THandle handle, const std::string& path);
  void WriteLine(const std::string& text);
  void Close();
  bool IsOpen() const { return handle_.valid(); }
  const std::string& Path() const { return path_; }

 private:
  THandle handle_;
  std::string path_;
};
