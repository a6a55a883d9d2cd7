#pragma once
// Fire-and-forget worker pool for the few pieces of file work that leave the
// main thread. Work items run once, in no fixed order across workers; a work
// item that throws is caught and logged so that a worker never dies. Workers
// start at the first submit.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace eng {

class ThreadPool {
 public:
  using WorkItem = std::function<void()>;

  // workers <= 0 picks hardware threads - 1, at least 2.
  explicit ThreadPool(int workers = 0);
  ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  // Returns false (and drops the item) when the item is empty or the pool is
  // shutting down.
  bool Submit(WorkItem item);

  // Runs what is already queued, then joins every worker. Later submits are
  // refused. Safe to call more than once.
  void Shutdown();

  // Drops the items not yet started, lets the running ones end and joins
  // every worker, so nothing a work item touches or posts into is used after
  // this returns. The pool stays open: the next submit starts the workers
  // again (submits made while it stops are refused). Called on a worker, it
  // only drops the queue and tells the workers to end; the next call from
  // another thread (the destructor at the latest) joins them.
  void Stop();

  // Blocks until the queue is empty and no worker is running an item.
  void WaitIdle();

  int WorkerCount() const { return workerCount_; }

  // The process-wide pool used by TaskDispatcher.
  static ThreadPool& Shared();

  static int DefaultWorkerCount();

 private:
  void WorkerLoop();
  void StartWorkersLocked();
  void EndWorkers(bool dropQueued, bool close);

  std::mutex mutex_;
  std::mutex joinMutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<WorkItem> queue_;
  std::vector<std::thread> workers_;
  std::size_t busy_ = 0;
  int workerCount_ = 0;
  // Workers told to end (until joined); closed_ refuses submits for good.
  bool stopping_ = false;
  bool closed_ = false;
};

}  // namespace eng
