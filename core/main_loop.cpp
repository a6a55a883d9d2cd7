#include "core/main_loop.h"

#include <deque>
#include <mutex>
#include <thread>

#include "engine/game_object.h"
#include "engine/log.h"

namespace qv {
namespace {

// Static initialisation runs on the main thread, before any worker exists.
const std::thread::id gMainThread = std::this_thread::get_id();

std::recursive_mutex& QueueLock() {
  static std::recursive_mutex m;
  return m;
}
std::mutex& CreationLock() {
  static std::mutex m;
  return m;
}
// Kept apart from the component so a worker can post before (or while) the
// queue object is being made.
std::deque<MainLoop::Action>& Queue() {
  static std::deque<MainLoop::Action> q;
  return q;
}

eng::Ref<MainLoop> gInstance;

}  // namespace

bool MainLoop::IsMainThread() { return std::this_thread::get_id() == gMainThread; }

MainLoop* MainLoop::GetInstance() {
  if (MainLoop* m = gInstance.Get(); m && !m->IsDestroying()) return m;
  std::lock_guard lock(CreationLock());
  EnsureCreated();
  return gInstance.Get();
}

void MainLoop::EnsureCreated() {
  if (MainLoop* m = gInstance.Get(); m && !m->IsDestroying()) return;
  if (MainLoop* found = eng::FindObjectOfType<MainLoop>()) {
    gInstance = found;
    return;
  }
  eng::GameObject* go = eng::GameObject::Create("[MainLoop]");
  go->SetHiddenInHierarchy(true);
  gInstance = go->AddComponent<MainLoop>();
}

void MainLoop::Awake() {
  eng::DontDestroyOnLoad(GetGameObject());
  gInstance = this;
}

void MainLoop::OnDestroy() {
  if (MainLoop* current = gInstance.Get(); current && current != this) return;
  gInstance.Reset();
  // The queue goes with its object, as at the end of the process.
  std::lock_guard lock(QueueLock());
  Queue().clear();
}

void MainLoop::Enqueue(Action action) {
  if (!action) return;
  std::lock_guard lock(QueueLock());
  Queue().push_back(std::move(action));
}

void MainLoop::Post(Action action) {
  if (!action) return;
  if (IsMainThread()) {
    if (MainLoop* m = GetInstance()) {
      m->Enqueue(std::move(action));
      return;
    }
  }
  std::lock_guard lock(QueueLock());
  Queue().push_back(std::move(action));
}

std::size_t MainLoop::PendingCount() {
  std::lock_guard lock(QueueLock());
  return Queue().size();
}

void MainLoop::RunPass() {
  std::lock_guard lock(QueueLock());
  auto& q = Queue();
  try {
    while (!q.empty()) {
      Action a = std::move(q.front());
      q.pop_front();
      if (a) a();
    }
  } catch (const std::exception& e) {
    eng::Log::Error("MainLoop: action failed: {0}", e.what());
  } catch (...) {
    eng::Log::Error("MainLoop: action failed: unknown error");
  }
}

void MainLoop::Update() { RunPass(); }

void TaskDispatcher::RunOnThreadPool(std::function<void()> action) {
  if (!action) return;
  Submit(std::move(action));
}

void TaskDispatcher::RunOnMainThread(std::function<void()> action) {
  if (!action) return;
  MainLoop::Post(std::move(action));
}

bool TaskDispatcher::Submit(std::function<void()> item) {
  // Make the queue before the pool, so that at exit the pool (whose workers
  // may still post) is torn down first.
  QueueLock();
  Queue();
  if (eng::ThreadPool::Shared().Submit(std::move(item))) return true;
  eng::Log::Warn("TaskDispatcher: the thread pool refused a work item (shut down)");
  return false;
}

}  // namespace qv
