/*
 * Schedules file replacements for the next boot, lists those waiting and cancels the ones with a
 * given source. Scheduling goes through MoveFileExW, while listing and cancelling work on the
 * registry value that holds the pending operations. That value is a flat list of strings, source
 * then target, so both walk it two at a time.
 */
#include "platform/boot_renames.h"

#include <windows.h>
#include <winternl.h>

#include "base/win_path.h"
#include "platform/wide_text.h"

extern "C" NTSTATUS NTAPI NtOpenKey(PHANDLE key, ACCESS_MASK access, POBJECT_ATTRIBUTES attributes);

namespace {

constexpr wchar_t kNtPrefix[] = L"\\??\\";

// The session manager's key by its full name, as the system's own
// MoveFileEx reaches it: never a predefined root that this process has
// redirected (RegOverridePredefKey).
class TSessionManagerKey {
 public:
  explicit TSessionManagerKey(REGSAM access) {
    // The UNICODE_STRING and the attributes only point at this text, so it must live until
    // NtOpenKey returns.
    std::wstring name = L"\\Registry\\Machine\\" + WideText(kSessionManagerKey);
    UNICODE_STRING text;
    RtlInitUnicodeString(&text, name.c_str());
    OBJECT_ATTRIBUTES attributes;
    InitializeObjectAttributes(&attributes, &text, OBJ_CASE_INSENSITIVE, nullptr, nullptr);
    HANDLE handle = nullptr;
    const NTSTATUS status = NtOpenKey(&handle, access, &attributes);
    // Zero and positive statuses are successes; a negative one is converted to a Win32 code, the
    // same kind of error the Reg functions return.
    if (status >= 0)
      key_ = static_cast<HKEY>(handle);
    else
      code_ = static_cast<LONG>(RtlNtStatusToDosError(status));
  }
  ~TSessionManagerKey() {
    if (key_) RegCloseKey(key_);
  }
  TSessionManagerKey(const TSessionManagerKey&) = delete;
  TSessionManagerKey& operator=(const TSessionManagerKey&) = delete;
  HKEY get() const { return key_; }
  LONG code() const { return code_; }

 private:
  HKEY key_ = nullptr;
  LONG code_ = ERROR_SUCCESS;
};

// The value's strings, the empty ones included (a deletion's target is
// one); nothing when the value is not there.
std::vector<std::wstring> ReadPendingStrings(os::Status& status) {
  std::vector<std::wstring> strings;
  const TSessionManagerKey key(KEY_QUERY_VALUE);
  if (!key.get()) {
    status = os::Status::FromSystem(static_cast<int>(key.code()));
    return strings;
  }
  const std::wstring value_name = WideText(kPendingRenamesValue);
  DWORD type = 0, size = 0;
  LONG rc = RegQueryValueExW(key.get(), value_name.c_str(), nullptr, &type, nullptr, &size);
  // The size is in bytes, hence the division; the spare character makes room for an odd byte
  // count.
  std::wstring data(size / sizeof(wchar_t) + 1, L'\0');
  if (rc == ERROR_SUCCESS)
    rc = RegQueryValueExW(key.get(), value_name.c_str(), nullptr, &type,
                          reinterpret_cast<BYTE*>(data.data()), &size);
  // A missing value means nothing is pending, so the status stays successful.
  if (rc == ERROR_FILE_NOT_FOUND) return strings;
  if (rc != ERROR_SUCCESS) {
    status = os::Status::FromSystem(static_cast<int>(rc));
    return strings;
  }
  data.resize(size / sizeof(wchar_t));
  // Strings one after another, each ended by a zero; the list by another
  // (a deletion's empty target is a zero of its own before that one).
  if (data.size() >= 2 && data.compare(data.size() - 2, 2, std::wstring(2, L'\0')) == 0)
    data.pop_back();
  // For example, A, 0, 0, 0 lost its last zero above, and the remaining A, 0, 0 gives "A" and an
  // empty string: a deletion pair.
  size_t start = 0;
  for (size_t end; (end = data.find(L'\0', start)) != std::wstring::npos; start = end + 1)
    strings.push_back(data.substr(start, end - start));
  if (start < data.size()) strings.push_back(data.substr(start));
  return strings;
}

std::string PathOf(std::wstring text) {
  if (text.compare(0, 4, kNtPrefix) == 0) text = text.substr(4);
  return NarrowText(text);
}

}  // namespace

os::Status ScheduleReplacement(const std::string& source, const std::string& target) {
  // Success means only that the move is recorded; the files stay as they are until the restart.
  return os::Checked(MoveFileExW(WideText(source).c_str(), WideText(target).c_str(),
                                 MOVEFILE_DELAY_UNTIL_REBOOT | MOVEFILE_REPLACE_EXISTING));
}

std::vector<TBootRename> ScheduledBootRenames() {
  os::Status status;
  const std::vector<std::wstring> strings = ReadPendingStrings(status);
  std::vector<TBootRename> renames;
  for (size_t i = 0; i + 1 < strings.size(); i += 2) {
    TBootRename r;
    r.source = PathOf(strings[i]);
    std::wstring target = strings[i + 1];
    r.replace = !target.empty() && target[0] == L'!';
    if (r.replace) target = target.substr(1);
    r.target = PathOf(target);
    renames.push_back(std::move(r));
  }
  return renames;
}

os::Status CancelBootRenames(const std::string& source) {
  os::Status status;
  const std::vector<std::wstring> strings = ReadPendingStrings(status);
  if (!status) return status;
  std::wstring kept;
  bool changed = false;
  for (size_t i = 0; i + 1 < strings.size(); i += 2) {
    if (SameFileName(PathOf(strings[i]), source)) {
      changed = true;
      continue;
    }
    // The raw strings are copied back, prefix and replace mark included; an empty target leaves
    // just its zero, which keeps the pairs aligned.
    kept += strings[i] + L'\0' + strings[i + 1] + L'\0';
  }
  // With no match the value is left untouched and the key is not opened for writing.
  if (!changed) return {};
  const TSessionManagerKey key(KEY_SET_VALUE);
  if (!key.get()) return os::Status::FromSystem(static_cast<int>(key.code()));
  const std::wstring value_name = WideText(kPendingRenamesValue);
  LONG rc;
  if (kept.empty()) {
    rc = RegDeleteValueW(key.get(), value_name.c_str());
  } else {
    // This zero ends the list, after the one that ends the last string.
    kept += L'\0';
    rc = RegSetValueExW(key.get(), value_name.c_str(), 0, REG_MULTI_SZ,
                        reinterpret_cast<const BYTE*>(kept.data()),
                        static_cast<DWORD>(kept.size() * sizeof(wchar_t)));
  }
  return rc == ERROR_SUCCESS ? os::Status() : os::Status::FromSystem(static_cast<int>(rc));
}
