// TShortcut: makes one shortcut file per call in a shell folder of the
// current user, named after its description, and says where it put it.
#pragma once

#include <string>

#include "shell/link_data.h"

// The file that CreateLink makes for a LinkFolder value and a description:
// <folder directory>\<path below it>\<description>.lnk. Raises
// ERegistryException when the shell folder cannot be found.
std::string ShortcutFilePath(const std::string& link_folder, const std::string& description);
// The directory of the shell folder a LinkFolder value names (its part
// before the first backslash).
std::string ShortcutFolderDirectory(const std::string& link_folder);

class TShortcut {
 public:
  TLinkDataOptions Options;
  // A shell folder name, optionally followed by a backslash and a path below
  // that folder: "Desktop", "SendTo", "Start Menu\Programs".
  std::string LinkFolder;
  // The link's description and the base name of its file.
  std::string Description;
  // Full path of the file the link points to.
  std::string FileName;

  // Writes <folder directory>\<path below it>\<Description>.lnk, creating
  // missing directories, and returns that path. Raises ERegistryException
  // when the shell folder cannot be found; a link that cannot be saved is
  // not reported.
  std::string CreateLink() const;
};
