/*
 * Runs numbered jobs on the calling thread and its helpers and commits the results in the order of
 * their numbers. Each Worker takes the next job under the lock and works without it; whoever
 * finishes the job that is due commits it and the finished ones after it. Commits, failures and
 * Release wake the jobs that wait in Reserve.
 */
#include "tools/ordered_jobs.h"

#include <algorithm>
#include <thread>

OrderedJobs::OrderedJobs(size_t jobs, unsigned threads, int64_t budget_bytes)
    : jobs_(jobs),
      threads_(static_cast<unsigned>(std::max<size_t>(1, std::min<size_t>(threads, jobs)))),
      done_(jobs, false),
      budget_free_(budget_bytes) {}

void OrderedJobs::Run(const std::function<void(size_t)>& work,
                      const std::function<void(size_t)>& commit) {
  std::vector<std::thread> helpers;
  for (unsigned t = 1; t < threads_; ++t) helpers.emplace_back([&] { Worker(work, commit); });
  Worker(work, commit);
  for (std::thread& h : helpers) h.join();
  if (failure_) std::rethrow_exception(failure_);
}

void OrderedJobs::Worker(const std::function<void(size_t)>& work,
                         const std::function<void(size_t)>& commit) {
  std::unique_lock<std::mutex> hold(lock_);
  for (;;) {
    if (failure_ || next_job_ == jobs_) return;
    const size_t i = next_job_++;
    hold.unlock();
    try {
      work(i);
    } catch (...) {
      hold.lock();
      if (!failure_) failure_ = std::current_exception();
      changed_.notify_all();
      return;
    }
    hold.lock();
    done_[i] = true;
    // Commit whatever is due, unless another thread is at it already.
    while (!committing_ && !failure_ && next_commit_ < jobs_ && done_[next_commit_]) {
      committing_ = true;
      const size_t k = next_commit_;
      hold.unlock();
      std::exception_ptr failed;
      try {
        commit(k);
      } catch (...) {
        failed = std::current_exception();
      }
      hold.lock();
      committing_ = false;
      ++next_commit_;
      if (failed && !failure_) failure_ = failed;
    }
    changed_.notify_all();
  }
}

bool OrderedJobs::Reserve(size_t i, int64_t bytes) {
  std::unique_lock<std::mutex> hold(lock_);
  for (;;) {
    if (budget_free_ >= bytes) {
      budget_free_ -= bytes;
      return true;
    }
    if (failure_) throw Stopped{};  // the job ends; Run raises the first failure
    // The job whose turn it is must not wait: the budget may be held by later jobs, which cannot
    // commit and release it before this one has.
    if (next_commit_ == i) return false;
    changed_.wait(hold);
  }
}

void OrderedJobs::Release(int64_t bytes) {
  std::lock_guard<std::mutex> hold(lock_);
  budget_free_ += bytes;
  changed_.notify_all();
}

bool OrderedJobs::Stopping() const {
  std::lock_guard<std::mutex> hold(lock_);
  return failure_ != nullptr;
}
