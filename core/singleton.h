#pragma once
// One lazily made instance per type for plain (non-component) managers. The
// instance is never released.
//
// Publication is race-free: other threads see the instance only after its
// OnInit has returned (or thrown), through an acquire/release pair. The
// creating thread itself sees it while OnInit runs, so OnInit may reach its
// own type through GetInstance.

#include <atomic>
#include <mutex>

namespace qv {

template <typename T>
class Singleton {
 public:
  static T& GetInstance() {
    if (T* p = instance_.load(std::memory_order_acquire)) return *p;
    if (creatingHere_) return *creatingHere_;
    std::lock_guard lock(creationLock_);
    if (T* p = instance_.load(std::memory_order_relaxed)) return *p;
    T* made = new T();  // a throwing constructor stores nothing
    creatingHere_ = made;
    // Stored and published even when OnInit throws: it is not tried again.
    struct Publish {
      T* p;
      ~Publish() {
        instance_.store(p, std::memory_order_release);
        creatingHere_ = nullptr;
      }
    } publish{made};
    made->InitOnce();
    return *made;
  }

  // The instance or null; never creates.
  static T* PeekInstance() {
    if (T* p = instance_.load(std::memory_order_acquire)) return p;
    return creatingHere_;
  }

  void InitOnce() {
    if (initialised_.exchange(true)) return;
    OnInit();
  }

  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;

 protected:
  Singleton() = default;
  virtual ~Singleton() = default;
  virtual void OnInit() {}

 private:
  std::atomic<bool> initialised_{false};
  static inline std::atomic<T*> instance_{nullptr};
  static inline thread_local T* creatingHere_ = nullptr;
  static inline std::mutex creationLock_;
};

}  // namespace qv
