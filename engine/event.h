#pragma once
// Multicast event. Handlers may be added or removed while the event is being
// raised, from any thread; a handler removed before a raise starts is never
// called by it, one removed during a raise is not called afterwards.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace eng {

template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using HandlerId = std::uint64_t;

  HandlerId Add(Handler handler) {
    std::lock_guard lock(mutex_);
    HandlerId id = ++nextId_;
    handlers_.push_back(std::make_shared<Entry>(id, std::move(handler)));
    return id;
  }

  void Remove(HandlerId id) {
    std::lock_guard lock(mutex_);
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
      if ((*it)->id == id) {
        (*it)->live.store(false, std::memory_order_release);
        handlers_.erase(it);
        return;
      }
    }
  }

  void Clear() {
    std::lock_guard lock(mutex_);
    for (auto& e : handlers_) e->live.store(false, std::memory_order_release);
    handlers_.clear();
  }

  bool Empty() const {
    std::lock_guard lock(mutex_);
    return handlers_.empty();
  }

  // Handlers run in the order they were added.
  void Invoke(Args... args) const {
    std::vector<std::shared_ptr<Entry>> snapshot;
    {
      std::lock_guard lock(mutex_);
      snapshot = handlers_;
    }
    for (auto& e : snapshot)
      if (e->live.load(std::memory_order_acquire)) e->fn(args...);
  }

 private:
  struct Entry {
    Entry(HandlerId i, Handler f) : id(i), fn(std::move(f)) {}
    HandlerId id;
    Handler fn;
    // Written under the lock, read by raises on other threads without it.
    std::atomic<bool> live{true};
  };
  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<Entry>> handlers_;
  HandlerId nextId_ = 0;
};

}  // namespace eng
