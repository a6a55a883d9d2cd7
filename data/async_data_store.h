#pragma once
// Base of the stores that load on the thread pool and hand their result back
// to the main thread. A routine waits on one with
//   co_await eng::WaitWhile{[&] { return store.KeepWaiting(); }};

#include <functional>
#include <memory>

namespace qv {

class AsyncDataStore {
 public:
  virtual ~AsyncDataStore() = default;

  // True while not loaded; the first call that finds the store loaded runs
  // OnLoadFinished and returns false.
  virtual bool KeepWaiting();
  virtual const void* Current() const { return nullptr; }
  virtual void Reset() {}
  // Starts loading; the store becomes loaded on the main thread, later.
  virtual void LoadAsync() = 0;
  virtual bool IsLoaded() const { return loaded_; }
  virtual void OnLoadFinished() {}

  // Calls progressCallback, when set, with the value clamped to 0..1.
  void ReportProgress(float value) const;
  std::function<void(float)> progressCallback;

 protected:
  // Main thread only.
  bool loaded_ = false;
  // Completions of thread-pool work hold a weak copy and do nothing once the
  // store is gone.
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace qv
