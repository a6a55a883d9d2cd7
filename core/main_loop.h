#pragma once
// The main-thread action queue and the hop to and from the thread pool.
//
// Any thread may post; the queue runs once per rendered frame on the main
// thread, in posting order, while the queue lock is held. The lock is
// re-entrant, so an action posted by an action of the same pass runs in that
// pass; a worker that posts during a pass waits and lands in the next one.

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/behaviour.h"
#include "engine/thread_pool.h"

namespace qv {

class MainLoop : public eng::Behaviour {
 public:
  using Action = std::function<void()>;

  // The live queue object; made on first use. Main thread only.
  static MainLoop* GetInstance();
  // Finds or makes the hidden, persistent "[MainLoop]" object. Main thread only.
  static void EnsureCreated();

  // Appends under the queue lock; an empty action is ignored.
  void Enqueue(Action action);
  // Safe from any thread. On the main thread this makes the queue object when
  // it is missing; a worker never touches scene objects and its action waits
  // for the object that start-up makes.
  static void Post(Action action);

  // The per-frame pass. An action that throws ends the pass (logged); the
  // actions still queued run in the next pass, oldest first.
  void RunPass();

  // Actions waiting for the next pass.
  static std::size_t PendingCount();

  static bool IsMainThread();

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
};

// Outcome of a thread-pool work item, handed to its completion on the main
// thread. `error` holds the failure's text when the work threw.
template <typename R>
struct WorkResult {
  std::optional<R> value;
  std::optional<std::string> error;
  bool Ok() const { return !error.has_value(); }
};
template <>
struct WorkResult<void> {
  std::optional<std::string> error;
  bool Ok() const { return !error.has_value(); }
};

class TaskDispatcher {
 public:
  // Runs the action once on a pool worker; an empty action queues nothing. A
  // failing action is caught and logged by the pool.
  static void RunOnThreadPool(std::function<void()> action);
  // MainLoop::Post; an empty action is ignored.
  static void RunOnMainThread(std::function<void()> action);

  // Runs work on a pool worker, then always posts completion(WorkResult<R>)
  // back through the main-thread queue, with the value on success and the
  // error text on failure, so a waiter is never left hanging. R is what work
  // returns (void allowed).
  template <typename Work, typename Done>
  static void RunOnThreadPoolThen(Work work, Done completion);

 private:
  static bool Submit(std::function<void()> item);
};

template <typename Work, typename Done>
void TaskDispatcher::RunOnThreadPoolThen(Work work, Done completion) {
  using R = std::invoke_result_t<Work&>;
  struct State {
    Work work;
    Done done;
  };
  auto state = std::make_shared<State>(State{std::move(work), std::move(completion)});
  auto item = [state] {
    auto result = std::make_shared<WorkResult<R>>();
    try {
      if constexpr (std::is_void_v<R>)
        state->work();
      else
        result->value.emplace(state->work());
    } catch (const std::exception& e) {
      result->error = e.what();
    } catch (...) {
      result->error = "unknown error";
    }
    MainLoop::Post([state, result] { state->done(std::move(*result)); });
  };
  if (!Submit(std::move(item))) {
    auto result = std::make_shared<WorkResult<R>>();
    result->error = "the thread pool is shut down";
    MainLoop::Post([state, result] { state->done(std::move(*result)); });
  }
}

}  // namespace qv
