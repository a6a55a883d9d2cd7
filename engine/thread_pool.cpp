/*
 * Submit feeds a queue that the WorkerLoop threads drain, while Shutdown and Stop both end those
 * threads through EndWorkers. mutex_ guards the queue, the worker list, the busy count and the
 * flags; joinMutex_ is taken before it, so one caller at a time ends workers. Items run with
 * mutex_ released, so an item can itself call Submit.
 */
#include "engine/thread_pool.h"

#include <exception>

#include "engine/log.h"

namespace eng {

int ThreadPool::DefaultWorkerCount() {
  // hardware_concurrency() may return 0 when the count is unknown: 0 - 1 is below 2 and gives 2,
  // while 8 gives 7.
  int hw = static_cast<int>(std::thread::hardware_concurrency());
  return hw - 1 < 2 ? 2 : hw - 1;
}

ThreadPool::ThreadPool(int workers) { workerCount_ = workers > 0 ? workers : DefaultWorkerCount(); }

ThreadPool::~ThreadPool() { Shutdown(); }

void ThreadPool::StartWorkersLocked() {
  workers_.reserve(static_cast<std::size_t>(workerCount_));
  for (int i = 0; i < workerCount_; ++i) workers_.emplace_back([this] { WorkerLoop(); });
}

bool ThreadPool::Submit(WorkItem item) {
  if (!item) return false;
  {
    std::lock_guard lock(mutex_);
    if (closed_ || stopping_) return false;
    if (workers_.empty()) StartWorkersLocked();
    queue_.push_back(std::move(item));
  }
  wake_.notify_one();
  return true;
}

void ThreadPool::Shutdown() { EndWorkers(false, true); }

void ThreadPool::Stop() { EndWorkers(true, false); }

void ThreadPool::EndWorkers(bool dropQueued, bool close) {
  std::lock_guard joinLock(joinMutex_);
  std::deque<WorkItem> dropped;
  std::vector<std::thread> ending;
  bool onWorker = false;
  {
    std::lock_guard lock(mutex_);
    if (close) closed_ = true;
    if (dropQueued) dropped.swap(queue_);
    for (auto& t : workers_) onWorker = onWorker || t.get_id() == std::this_thread::get_id();
    stopping_ = !workers_.empty();
    // A work item cannot join its own worker: that is left for later.
    if (!onWorker) ending.swap(workers_);
  }
  wake_.notify_all();
  dropped.clear();  // their captures go outside the lock
  if (onWorker) return;
  for (auto& t : ending)
    if (t.joinable()) t.join();
  {
    std::lock_guard lock(mutex_);
    stopping_ = false;
  }
  // Stop may have emptied the queue with no worker left to report it, so WaitIdle callers are
  // woken here as well.
  idle_.notify_all();
}

void ThreadPool::WaitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && busy_ == 0; });
}

void ThreadPool::WorkerLoop() {
  for (;;) {
    WorkItem item;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      // Testing the queue rather than stopping_ makes workers finish queued items first, which
      // Shutdown relies on; Stop has already swapped the queue empty.
      if (queue_.empty()) return;  // stopping and drained
      item = std::move(queue_.front());
      queue_.pop_front();
      ++busy_;
    }
    try {
      item();
    } catch (const std::exception& e) {
      Log::Error("ThreadPool: work item failed: {0}", e.what());
    } catch (...) {
      Log::Error("ThreadPool: work item failed: unknown error");
    }
    item = nullptr;  // release captures outside the lock, before reporting idle
    {
      std::lock_guard lock(mutex_);
      --busy_;
      if (queue_.empty() && busy_ == 0) idle_.notify_all();
    }
  }
}

ThreadPool& ThreadPool::Shared() {
  static ThreadPool pool;
  return pool;
}

}  // namespace eng
