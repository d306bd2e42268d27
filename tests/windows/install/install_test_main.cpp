// The tests run on a thread with COM initialised, as the setup program's GUI
// thread is.
#include <gtest/gtest.h>

#include "shell/uptshell95.h"

int main(int argc, char** argv) {
  UPTShell95 com;
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
