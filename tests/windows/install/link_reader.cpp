/*
 * Loads a .lnk file through the shell's COM link object and copies its properties into a
 * LinkFields, throwing if the object cannot be made or the file not loaded; COM must already be
 * initialized on the calling thread.
 */
#include "tests/windows/install/link_reader.h"

#include <shlobj.h>

#include <stdexcept>

#include "shell/com_ptr.h"

LinkFields ReadLink(const std::string& lnk_path) {
  ComPtr<IShellLinkA> link;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                              link.PutVoid())))
    throw std::runtime_error("no shell link object");
  ComPtr<IPersistFile> file;
  if (FAILED(link->QueryInterface(IID_IPersistFile, file.PutVoid())))
    throw std::runtime_error("no IPersistFile");
  WCHAR wide[MAX_PATH];
  MultiByteToWideChar(CP_ACP, 0, lnk_path.c_str(), -1, wide, MAX_PATH);
  if (FAILED(file->Load(wide, STGM_READ))) throw std::runtime_error("cannot load " + lnk_path);
  LinkFields f;
  char buf[MAX_PATH * 2] = {};
  // SLGP_RAWPATH gives the path as stored, with environment variables unexpanded.
  link->GetPath(buf, sizeof buf, nullptr, SLGP_RAWPATH);
  f.target = buf;
  // Emptied before each getter, so one that writes nothing yields an empty field and not the
  // previous one's text.
  buf[0] = '\0';
  link->GetDescription(buf, sizeof buf);
  f.description = buf;
  buf[0] = '\0';
  link->GetWorkingDirectory(buf, sizeof buf);
  f.work_dir = buf;
  buf[0] = '\0';
  link->GetIconLocation(buf, sizeof buf, &f.icon_index);
  f.icon_path = buf;
  buf[0] = '\0';
  link->GetArguments(buf, sizeof buf);
  f.arguments = buf;
  link->GetHotkey(&f.hot_key);
  return f;
}
