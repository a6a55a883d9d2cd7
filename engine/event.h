#pragma once
// Multicast event. Handlers may be added or removed while the event is being
// raised; a handler removed during a raise is not called afterwards.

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
    handlers_.push_back(std::make_shared<Entry>(Entry{id, std::move(handler), true}));
    return id;
  }

  void Remove(HandlerId id) {
    std::lock_guard lock(mutex_);
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
      if ((*it)->id == id) {
        (*it)->live = false;
        handlers_.erase(it);
        return;
      }
    }
  }

  void Clear() {
    std::lock_guard lock(mutex_);
    for (auto& e : handlers_) e->live = false;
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
      if (e->live) e->fn(args...);
  }

 private:
  struct Entry {
    HandlerId id;
    Handler fn;
    bool live;
  };
  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<Entry>> handlers_;
  HandlerId nextId_ = 0;
};

}  // namespace eng
