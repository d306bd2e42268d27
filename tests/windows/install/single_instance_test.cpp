// One run at a time: the second run of a program finds the first's name;
// a name that another program took, under the old form or the new, does
// not keep the program from running.
#include "platform/single_instance.h"

#include <gtest/gtest.h>

// sddl.h needs windows.h before it.
#include <sddl.h>

#include <string>

namespace {

// A mutex as another program makes it: owned by Everyone, or with no
// security of its own.
class ForeignMutex {
 public:
  ForeignMutex(const wchar_t* name, const wchar_t* security) {
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, FALSE};
    if (security)
      ConvertStringSecurityDescriptorToSecurityDescriptorW(security, SDDL_REVISION_1,
                                                           &sa.lpSecurityDescriptor, nullptr);
    handle_ = CreateMutexW(security ? &sa : nullptr, TRUE, name);
    if (sa.lpSecurityDescriptor) LocalFree(sa.lpSecurityDescriptor);
  }
  ~ForeignMutex() {
    if (handle_) CloseHandle(handle_);
  }
  ForeignMutex(const ForeignMutex&) = delete;
  ForeignMutex& operator=(const ForeignMutex&) = delete;
  bool Made() const { return handle_ != nullptr; }

 private:
  HANDLE handle_ = nullptr;
};

TEST(SingleInstance, TheSecondRunFindsTheFirst) {
  const TSingleInstance first("Tarn Instance Test");
  EXPECT_TRUE(first.First());
  {
    const TSingleInstance second("Tarn Instance Test");
    EXPECT_FALSE(second.First());
    EXPECT_EQ(second.MutexName(), first.MutexName());
  }
  const TSingleInstance other_program("Tarn Instance Test Other");
  EXPECT_TRUE(other_program.First());
}

TEST(SingleInstance, ANameTakenByAnotherProgramDoesNotBlock) {
  // The old form of the name, and the new one under two kinds of owner.
  const ForeignMutex old_form(L"Local\\Tarn Taken Test", nullptr);
  const ForeignMutex no_owner(L"Global\\Tarn Taken Test", nullptr);
  const ForeignMutex everyone(L"Global\\Tarn Taken Test 2", L"O:WDD:(A;;GA;;;WD)");
  ASSERT_TRUE(old_form.Made() && no_owner.Made() && everyone.Made());
  const TSingleInstance first("Tarn Taken Test");
  EXPECT_TRUE(first.First());
  EXPECT_EQ(first.MutexName(), L"Global\\Tarn Taken Test 3");
  const TSingleInstance second("Tarn Taken Test");
  EXPECT_FALSE(second.First());
}

}  // namespace
