// One run at a time of a program that runs with administrator rights (the
// setup, the uninstaller): a mutex of the program's name that a program
// without those rights cannot take first.
//  - On Windows the name lies in a private namespace bound to the
//    Administrators group: only a process whose token holds that group can
//    make or open the namespace.
//  - Where the system has no private namespaces (Wine has none), the name
//    lies in the global namespace, and the mutex is made with the
//    Administrators group as its owner and access for that group and the
//    system alone.
// A mutex that exists already counts as another run of the program only when
// its owner is the Administrators group or the owner this process gives its
// own objects; anything else (another program that took the name) is passed
// by, to the next of a few names tried in turn, so that no other program
// can keep this one from running.
#pragma once

#include <windows.h>

#include <string>

class TSingleInstance {
 public:
  explicit TSingleInstance(const std::string& name);
  ~TSingleInstance();
  TSingleInstance(const TSingleInstance&) = delete;
  TSingleInstance& operator=(const TSingleInstance&) = delete;

  // False when another run of the program holds the name.
  bool First() const { return first_; }
  // The name of the mutex held or found ("Global\Tarnlink Setup").
  const std::wstring& MutexName() const { return mutex_name_; }

 private:
  HANDLE boundary_ = nullptr;
  HANDLE namespace_ = nullptr;
  HANDLE mutex_ = nullptr;
  bool first_ = true;
  std::wstring mutex_name_;
};
