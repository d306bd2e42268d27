// What Wine does with operations relative to a held directory handle when
// the directory is swapped for a link from outside Wine: opens, a deletion
// through a handle, a file made and a file renamed relative to the handle,
// and a name looked up relative to it. Run by bench/wine_handle_ops.sh, which
// makes C:\probe\sub (the held directory) and C:\probe\vict (the link's
// target, files of the same names), and exchanges sub with a link to vict
// when this program says "ready"; it then prints what happened, and the
// script shows which files went.
#include <windows.h>
#include <winternl.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

void WaitFor(const char* flag) {
  const std::string f = std::string("C:\\probe\\") + flag;
  while (GetFileAttributesA(f.c_str()) == INVALID_FILE_ATTRIBUTES) Sleep(20);
  DeleteFileA(f.c_str());
}

void Say(const char* flag) {
  const std::string f = std::string("C:\\probe\\") + flag;
  CloseHandle(CreateFileA(f.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
}

HANDLE Relative(HANDLE root, const wchar_t* name, ACCESS_MASK access, ULONG disposition,
                NTSTATUS& status) {
  UNICODE_STRING u{static_cast<USHORT>(wcslen(name) * 2), static_cast<USHORT>(wcslen(name) * 2),
                   const_cast<PWSTR>(name)};
  OBJECT_ATTRIBUTES a;
  InitializeObjectAttributes(&a, &u, OBJ_CASE_INSENSITIVE, root, nullptr);
  IO_STATUS_BLOCK io;
  HANDLE h = nullptr;
  status = NtCreateFile(&h, access | SYNCHRONIZE | FILE_READ_ATTRIBUTES, &a, &io, nullptr, 0, 7,
                        disposition,
                        FILE_NON_DIRECTORY_FILE | FILE_SYNCHRONOUS_IO_NONALERT |
                            FILE_OPEN_REPARSE_POINT | FILE_OPEN_FOR_BACKUP_INTENT,
                        nullptr, 0);
  return h;
}

std::string NameOf(HANDLE h) {
  char b[600];
  const DWORD n = GetFinalPathNameByHandleA(h, b, sizeof b, 0);
  return n ? std::string(b, n) : "(none)";
}

std::string Content(HANDLE h) {
  char b[64] = {};
  DWORD n = 0;
  ReadFile(h, b, sizeof b - 1, &n, nullptr);
  std::string s(b, n);
  while (!s.empty() && s.back() == '\n') s.pop_back();
  return s;
}

NTSTATUS MarkDeleted(HANDLE h) {
  FILE_DISPOSITION_INFORMATION d{TRUE};
  IO_STATUS_BLOCK io;
  return NtSetInformationFile(h, &io, &d, sizeof d, FileDispositionInformation);
}

NTSTATUS RenameTo(HANDLE h, HANDLE root, const wchar_t* name) {
  char buf[sizeof(FILE_RENAME_INFORMATION) + 64] = {};
  auto* r = reinterpret_cast<FILE_RENAME_INFORMATION*>(buf);
  r->ReplaceIfExists = TRUE;
  r->RootDirectory = root;
  r->FileNameLength = static_cast<ULONG>(wcslen(name) * 2);
  memcpy(r->FileName, name, r->FileNameLength);
  IO_STATUS_BLOCK io;
  return NtSetInformationFile(h, &io, r, sizeof buf, FileRenameInformation);
}

}  // namespace

int main() {
  setvbuf(stdout, nullptr, _IONBF, 0);
  const HANDLE dir =
      CreateFileA("C:\\probe\\sub", FILE_LIST_DIRECTORY | FILE_TRAVERSE | SYNCHRONIZE,
                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                  FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  NTSTATUS st;
  const HANDLE a = Relative(dir, L"a", GENERIC_READ | DELETE, FILE_OPEN, st);
  printf("a: opened before the swap (%lx), reads \"%s\", named %s\n", st, Content(a).c_str(),
         NameOf(a).c_str());
  printf("a: marked for deletion before the swap (%lx)\n", MarkDeleted(a));
  const HANDLE f = Relative(dir, L"f.tmp", GENERIC_WRITE | DELETE, FILE_CREATE, st);
  printf("f.tmp: made before the swap (%lx), named %s\n", st, NameOf(f).c_str());
  Say("ready");
  WaitFor("swapped");
  CloseHandle(a);
  printf("a: closed after the swap\n");
  const HANDLE b = Relative(dir, L"b", GENERIC_READ | DELETE, FILE_OPEN, st);
  printf("b: opened after the swap (%lx), reads \"%s\", named %s\n", st, Content(b).c_str(),
         NameOf(b).c_str());
  printf("b: marked for deletion (%lx) and closed\n", MarkDeleted(b));
  CloseHandle(b);
  const HANDLE c = Relative(dir, L"c.tmp", GENERIC_WRITE | DELETE, FILE_CREATE, st);
  printf("c.tmp: made after the swap (%lx), named %s\n", st, NameOf(c).c_str());
  printf("c.tmp: renamed to d.txt relative to the held directory (%lx)\n",
         RenameTo(c, dir, L"d.txt"));
  CloseHandle(c);
  printf("f.tmp: renamed over d.txt relative to the held directory (%lx)\n",
         RenameTo(f, dir, L"d.txt"));
  CloseHandle(f);
  Say("done");
  return 0;
}
