// Writes a shell link file (.lnk) through the shell's own link object.
#pragma once

#include <windows.h>

#include <string>

#include "shell/link_data.h"

// Saves the link described by data as file_name (an existing file is
// replaced). Returns S_OK, or the status of the COM call that failed: the
// link object cannot be made (COM not initialised, say) or the file cannot
// be saved. The setters' own statuses are not examined.
HRESULT WriteShellLink(const std::string& file_name, const TLinkData& data);

// The target path stored in the shell link file_name, as written (not
// resolved); empty when the file cannot be loaded as a shell link.
std::string ReadShellLinkPath(const std::string& file_name);
