// The GUI tests' main: GoogleTest, and a watchdog that ends the run if a test
// ever stops in a message loop, so that a fault shows as a failure, not a hang.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  std::thread([] {
    std::this_thread::sleep_for(std::chrono::seconds(90));
    std::fprintf(stderr, "GUI tests: no end after 90 seconds, a test is stuck\n");
    std::fflush(stderr);
    std::_Exit(3);
  }).detach();
  return RUN_ALL_TESTS();
}
