// Jobs on several threads, taken in their order: commits in order whatever
// finishes first, the memory budget held to, and the first failure raised.
#include "tools/ordered_jobs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace {

TEST(OrderedJobs, CommitsInOrderWhateverFinishesFirst) {
  for (unsigned threads : {1u, 2u, 8u}) {
    const size_t n = 40;
    OrderedJobs jobs(n, threads, 0);
    std::vector<size_t> committed;
    jobs.Run(
        [&](size_t i) {  // later jobs finish sooner
          std::this_thread::sleep_for(std::chrono::microseconds(((n - i) % 7) * 300));
        },
        [&](size_t i) { committed.push_back(i); });
    ASSERT_EQ(committed.size(), n);
    for (size_t i = 0; i < n; ++i) EXPECT_EQ(committed[i], i) << threads;
  }
}

TEST(OrderedJobs, HeldMemoryStaysWithinTheBudget) {
  // Each job wants 40 of a budget of 100: at most two are held at once; a
  // job that finds no room waits to be next and then holds nothing.
  const int64_t budget = 100;
  OrderedJobs jobs(30, 8, budget);
  std::atomic<int64_t> held{0}, most{0};
  std::vector<char> reserved(30);  // one byte each: written from several threads
  std::atomic<size_t> next{0};
  jobs.Run(
      [&](size_t i) {
        reserved[i] = jobs.Reserve(i, 40);
        if (reserved[i]) {
          const int64_t now = held += 40;
          for (int64_t m = most; now > m && !most.compare_exchange_weak(m, now);) {
          }
        } else {
          EXPECT_EQ(next.load(), i);  // every commit before it is done
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      },
      [&](size_t i) {
        if (reserved[i]) {
          held -= 40;
          jobs.Release(40);
        }
        next = i + 1;
      });
  EXPECT_LE(most.load(), budget);
  EXPECT_EQ(held.load(), 0);
}

TEST(OrderedJobs, TheFirstFailureStopsTheRest) {
  OrderedJobs jobs(100, 4, 0);
  std::atomic<int> worked{0};
  EXPECT_THROW(jobs.Run(
                   [&](size_t i) {
                     ++worked;
                     if (i == 3) throw std::runtime_error("job 3");
                     // The later ones last until the failure is seen, however
                     // late job 3's thread gets to run it.
                     while (i > 3 && !jobs.Stopping()) std::this_thread::yield();
                   },
                   [](size_t) {}),
               std::runtime_error);
  // Jobs 0 to 3 and at most one more on each of the other three threads.
  EXPECT_LE(worked.load(), 7);
}

}  // namespace
