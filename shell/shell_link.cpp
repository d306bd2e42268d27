#include "shell/shell_link.h"

#include <shlobj.h>

#include "platform/wide_text.h"
#include "shell/com_ptr.h"

namespace {

// The fields of the record that its options select, in a fixed order. The
// link object's wide interface: its narrow one converts with the system's
// code page, and a path of characters outside it would lose them.
void FillLink(IShellLinkW& link, const TLinkData& data) {
  link.SetPath(WideText(data.Path).c_str());
  const TLinkDataOptions o = data.Options;
  if (o.Contains(ldoUseDesc)) link.SetDescription(WideText(data.Desc).c_str());
  if (o.Contains(ldoUseArgs)) link.SetArguments(WideText(data.Args).c_str());
  if (o.Contains(ldoUseIcon)) link.SetIconLocation(WideText(data.IconPath).c_str(), data.IconIndex);
  if (o.Contains(ldoUseWorkDir)) link.SetWorkingDirectory(WideText(data.WorkDir).c_str());
  if (o.Contains(ldoUseHotKey)) link.SetHotkey(data.HotKey);
  if (o.Contains(ldoUseShowCmd)) link.SetShowCmd(data.ShowCmd);
}

// The file name in UTF-16, at most MAX_PATH - 1 characters; a name that
// does not fit becomes the empty name, whose save then fails.
std::wstring WidenFileName(const std::string& file_name) {
  std::wstring wide = WideText(file_name);
  return wide.size() < MAX_PATH ? wide : std::wstring();
}

// "Remember" passed with every bit set, as a true Boolean of the platform's
// class library is.
constexpr BOOL kRemember = -1;

}  // namespace

HRESULT WriteShellLink(const std::string& file_name, const TLinkData& data) {
  ComPtr<IShellLinkW> link;
  HRESULT status = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                    link.PutVoid());
  if (FAILED(status)) return status;
  ComPtr<IPersistFile> file;  // released before the link object
  status = link->QueryInterface(IID_IPersistFile, file.PutVoid());
  if (FAILED(status)) return status;
  FillLink(*link.get(), data);
  return file->Save(WidenFileName(file_name).c_str(), kRemember);
}

std::string ReadShellLinkPath(const std::string& file_name) {
  ComPtr<IShellLinkW> link;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              link.PutVoid())))
    return {};
  ComPtr<IPersistFile> file;
  if (FAILED(link->QueryInterface(IID_IPersistFile, file.PutVoid()))) return {};
  const std::wstring wide = WidenFileName(file_name);
  if (wide.empty() || FAILED(file->Load(wide.c_str(), STGM_READ))) return {};
  WCHAR path[MAX_PATH] = {};
  if (FAILED(link->GetPath(path, MAX_PATH, nullptr, SLGP_RAWPATH))) return {};
  return NarrowText(path);
}
