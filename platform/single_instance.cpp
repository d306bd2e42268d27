// The one-run-at-a-time mutex: its name in a private namespace bound to the
// Administrators group where the system has them, else in the global
// namespace with a security descriptor that only administrators and the
// system may use.
#include "platform/single_instance.h"

// aclapi.h and sddl.h need windows.h before them.
// clang-format off
#include <aclapi.h>
#include <sddl.h>
// clang-format on

#include <utility>

#include "platform/wide_text.h"

namespace {

// The private namespace's name, and its boundary's.
constexpr wchar_t kNamespace[] = L"TarnSetup";
// How many names are tried while other programs hold them.
constexpr int kNames = 8;
// Owned by the Administrators group; full access for it and for the system,
// none for anyone else.
constexpr wchar_t kMutexSecurity[] = L"O:BAD:P(A;;GA;;;BA)(A;;GA;;;SY)";
constexpr wchar_t kNamespaceSecurity[] = L"D:P(A;;GA;;;BA)(A;;GA;;;SY)";

// A security descriptor made from its text, freed when the object goes.
class TSecurity {
 public:
  explicit TSecurity(const wchar_t* text) {
    ConvertStringSecurityDescriptorToSecurityDescriptorW(text, SDDL_REVISION_1, &sd_, nullptr);
  }
  ~TSecurity() {
    if (sd_) LocalFree(sd_);
  }
  TSecurity(const TSecurity&) = delete;
  TSecurity& operator=(const TSecurity&) = delete;
  SECURITY_ATTRIBUTES* Attributes() {
    attributes_ = {sizeof attributes_, sd_, FALSE};
    return sd_ ? &attributes_ : nullptr;
  }

 private:
  PSECURITY_DESCRIPTOR sd_ = nullptr;
  SECURITY_ATTRIBUTES attributes_{};
};

bool IsAdministratorsSid(PSID sid) {
  BYTE admins[SECURITY_MAX_SID_SIZE];
  DWORD size = sizeof admins;
  return CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, admins, &size) &&
         EqualSid(sid, admins);
}

// The owner this process gives the objects it makes.
bool IsOwnDefaultOwner(PSID sid) {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
  BYTE buffer[sizeof(TOKEN_OWNER) + SECURITY_MAX_SID_SIZE];
  DWORD size = 0;
  const bool same = GetTokenInformation(token, TokenOwner, buffer, sizeof buffer, &size) &&
                    EqualSid(sid, reinterpret_cast<TOKEN_OWNER*>(buffer)->Owner);
  CloseHandle(token);
  return same;
}

// True when the existing mutex is one that another run of this program made.
bool MadeByThisProgram(HANDLE mutex) {
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR sd = nullptr;
  if (GetSecurityInfo(mutex, SE_KERNEL_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr,
                      nullptr, &sd) != ERROR_SUCCESS)
    return false;
  const bool ours = owner && (IsAdministratorsSid(owner) || IsOwnDefaultOwner(owner));
  LocalFree(sd);
  return ours;
}

}  // namespace

TSingleInstance::TSingleInstance(const std::string& name) {
  std::wstring prefix = L"Global\\";
  // The private namespace where the system has one: Wine's
  // CreateBoundaryDescriptorW returns nothing, and the calls after it are
  // not there at all, so they are made only behind a boundary.
  boundary_ = CreateBoundaryDescriptorW(kNamespace, 0);
  if (boundary_) {
    BYTE admins[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof admins;
    if (CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, admins, &size) &&
        AddSIDToBoundaryDescriptor(&boundary_, admins)) {
      TSecurity security(kNamespaceSecurity);
      namespace_ = CreatePrivateNamespaceW(security.Attributes(), boundary_, kNamespace);
      if (!namespace_ && GetLastError() == ERROR_ALREADY_EXISTS)
        namespace_ = OpenPrivateNamespaceW(boundary_, kNamespace);
    }
    if (namespace_) prefix = std::wstring(kNamespace) + L"\\";
  }
  TSecurity security(kMutexSecurity);
  for (int i = 0; i < kNames; ++i) {
    mutex_name_ = prefix + WideText(name) + (i == 0 ? L"" : L" " + WideText(std::to_string(i + 1)));
    mutex_ = CreateMutexW(security.Attributes(), FALSE, mutex_name_.c_str());
    if (!mutex_ && GetLastError() == ERROR_INVALID_OWNER)  // not elevated: the default owner
      mutex_ = CreateMutexW(nullptr, FALSE, mutex_name_.c_str());
    if (mutex_ && GetLastError() != ERROR_ALREADY_EXISTS) return;  // the first
    if (mutex_ && MadeByThisProgram(mutex_)) {
      first_ = false;
      return;
    }
    // Another program's: passed by.
    if (mutex_) CloseHandle(std::exchange(mutex_, nullptr));
  }
}

TSingleInstance::~TSingleInstance() {
  if (mutex_) CloseHandle(mutex_);
  if (namespace_) ClosePrivateNamespace(namespace_, 0);
  if (boundary_) DeleteBoundaryDescriptor(boundary_);
}
