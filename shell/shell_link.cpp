#include "shell/shell_link.h"

#include <shlobj.h>

#include "shell/com_ptr.h"

namespace {

// The fields of the record that its options select, in a fixed order.
void FillLink(IShellLinkA& link, const TLinkData& data) {
  link.SetPath(data.Path.c_str());
  const TLinkDataOptions o = data.Options;
  if (o.Contains(ldoUseDesc)) link.SetDescription(data.Desc.c_str());
  if (o.Contains(ldoUseArgs)) link.SetArguments(data.Args.c_str());
  if (o.Contains(ldoUseIcon)) link.SetIconLocation(data.IconPath.c_str(), data.IconIndex);
  if (o.Contains(ldoUseWorkDir)) link.SetWorkingDirectory(data.WorkDir.c_str());
  if (o.Contains(ldoUseHotKey)) link.SetHotkey(data.HotKey);
  if (o.Contains(ldoUseShowCmd)) link.SetShowCmd(data.ShowCmd);
}

// The ANSI file name in UTF-16, at most MAX_PATH - 1 characters; a name that
// does not fit becomes the empty name, whose save then fails.
void WidenFileName(const std::string& file_name, WCHAR (&wide)[MAX_PATH]) {
  if (MultiByteToWideChar(CP_ACP, 0, file_name.c_str(), -1, wide, MAX_PATH) == 0) wide[0] = L'\0';
}

// "Remember" passed with every bit set, as a true Boolean of the platform's
// class library is.
constexpr BOOL kRemember = -1;

}  // namespace

HRESULT WriteShellLink(const std::string& file_name, const TLinkData& data) {
  ComPtr<IShellLinkA> link;
  HRESULT status = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                    link.PutVoid());
  if (FAILED(status)) return status;
  ComPtr<IPersistFile> file;  // released before the link object
  status = link->QueryInterface(IID_IPersistFile, file.PutVoid());
  if (FAILED(status)) return status;
  FillLink(*link.get(), data);
  WCHAR wide[MAX_PATH];
  WidenFileName(file_name, wide);
  return file->Save(wide, kRemember);
}

std::string ReadShellLinkPath(const std::string& file_name) {
  ComPtr<IShellLinkA> link;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                              link.PutVoid())))
    return {};
  ComPtr<IPersistFile> file;
  if (FAILED(link->QueryInterface(IID_IPersistFile, file.PutVoid()))) return {};
  WCHAR wide[MAX_PATH];
  WidenFileName(file_name, wide);
  if (wide[0] == L'\0' || FAILED(file->Load(wide, STGM_READ))) return {};
  char path[MAX_PATH] = {};
  if (FAILED(link->GetPath(path, sizeof path, nullptr, SLGP_RAWPATH))) return {};
  return path;
}
