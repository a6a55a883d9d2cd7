#include "engine/thread_pool.h"

#include "engine/log.h"

#include <exception>

namespace eng {

int ThreadPool::DefaultWorkerCount() {
  int hw = static_cast<int>(std::thread::hardware_concurrency());
  return hw - 1 < 2 ? 2 : hw - 1;
}

ThreadPool::ThreadPool(int workers) {
  int n = workers > 0 ? workers : DefaultWorkerCount();
  workerCount_ = n;
  workers_.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) workers_.emplace_back([this] { WorkerLoop(); });
}

ThreadPool::~ThreadPool() { Shutdown(); }

bool ThreadPool::Submit(WorkItem item) {
  if (!item) return false;
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return false;
    queue_.push_back(std::move(item));
  }
  wake_.notify_one();
  return true;
}

void ThreadPool::Shutdown() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  std::lock_guard joinLock(joinMutex_);
  for (auto& t : workers_) {
    // A work item cannot join its own worker; the destructor joins it later.
    if (t.get_id() == std::this_thread::get_id()) return;
  }
  for (auto& t : workers_)
    if (t.joinable()) t.join();
  workers_.clear();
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
