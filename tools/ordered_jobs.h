// Jobs done on several threads whose results are taken in their order: the
// archive is written, files are renamed into place and messages printed as
// if everything ran one after the other, whatever finishes first.
//
// work(i) may run on any thread, at the same time as other work. commit(i)
// runs once work(i) and every commit before it are done, one commit at a
// time, in the order of i. With one thread it is work(0), commit(0),
// work(1), commit(1) ...
//
// A job that wants to hold its result in memory until its turn asks for room
// from a fixed budget first (Reserve). When there is none, it waits until
// there is, or until it is the next to be committed: then everything before
// it is done, and it may write its result straight to where commit would
// have put it, without holding it. The memory held by finished results is
// thus never more than the budget.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <vector>

class OrderedJobs {
 public:
  OrderedJobs(size_t jobs, unsigned threads, int64_t budget_bytes);

  // Runs every job; an exception from work or commit stops the jobs not yet
  // started and is raised here once the running ones have ended.
  void Run(const std::function<void(size_t)>& work, const std::function<void(size_t)>& commit);

  // For work(i): true when bytes of the budget are now held for job i (give
  // them back with Release once committed); false when job i is the next to
  // be committed and should write its result itself. Once a job has failed
  // it raises Stopped instead, which ends the asking job quietly.
  struct Stopped {};
  bool Reserve(size_t i, int64_t bytes);
  void Release(int64_t bytes);
  // True once a job has failed: long work may stop early.
  bool Stopping() const;

 private:
  void Worker(const std::function<void(size_t)>& work, const std::function<void(size_t)>& commit);

  const size_t jobs_;
  const unsigned threads_;
  mutable std::mutex lock_;
  std::condition_variable changed_;
  size_t next_job_ = 0;
  size_t next_commit_ = 0;
  bool committing_ = false;
  std::vector<bool> done_;
  int64_t budget_free_;
  std::exception_ptr failure_;
};
