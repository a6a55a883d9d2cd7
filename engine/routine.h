#pragma once
// Routines: C++20 coroutines that span frames.
//
//   eng::Routine Blink(Ref<Thing> t) {
//     co_await eng::WaitSeconds{0.5f};      // scaled time (held while time scale is 0)
//     co_await eng::WaitRealSeconds{1.0f};  // real time
//     co_await eng::NextFrame{};
//     co_await Other();                     // nested: runs now, we resume the frame it ends
//     co_await someAsyncOperation;          // std::shared_ptr<AsyncOperation>
//   }
//
// A routine is lazy: nothing runs until it is started on a Behaviour
// (StartRoutine) or globally (Routines::Start); starting runs its first step
// inside the call.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "engine/event.h"
#include "engine/object.h"

namespace eng {

class Behaviour;

// Work that completes on a later frame (scene loads, resource loads, ...).
class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  bool IsDone() const { return done_; }
  float Progress() const { return done_ ? 1.0f : progress_; }
  void SetProgress(float p) { progress_ = p; }
  // Marks the operation done and raises Completed once.
  void Finish();
  Event<> Completed;

 private:
  bool done_ = false;
  float progress_ = 0.0f;
};
using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

struct NextFrame {};
struct WaitSeconds {
  float seconds;
};
struct WaitRealSeconds {
  float seconds;
};
struct WaitUntil {
  std::function<bool()> condition;
};
struct WaitWhile {
  std::function<bool()> condition;
};

class Routine;

// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { None, Frame, ScaledTime, RealTime, Nested, Async, Until };
  Kind kind = Kind::None;
  std::uint64_t frame = 0;          // Frame: the frame the wait was made in
  double until = 0.0;               // ScaledTime / RealTime: clock value to reach
  std::function<bool()> condition;  // Until
  AsyncOperationPtr operation;      // Async

  static RoutineWait Frame();
  static RoutineWait Scaled(float seconds);
  static RoutineWait Real(float seconds);
};

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool Valid() const { return static_cast<bool>(handle_); }
  bool Done() const { return !handle_ || handle_.done(); }

  // Runs the routine up to its next wait. Returns false once it has ended.
  // Used by schedulers and by code that drives a routine by hand.
  bool Advance();
  const RoutineWait& CurrentWait() const;
  // The routine this one waits on (a co_await of a Routine), or null.
  Routine* NestedChild() const;
  // Hands the nested routine to the caller; this routine then resumes at its
  // next Advance as though the child had ended.
  Routine TakeNestedChild();

  struct promise_type {
    RoutineWait wait;
    std::unique_ptr<Routine> child;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    std::suspend_always await_transform(NextFrame);
    std::suspend_always await_transform(WaitSeconds w);
    std::suspend_always await_transform(WaitRealSeconds w);
    std::suspend_always await_transform(WaitUntil w);
    std::suspend_always await_transform(WaitWhile w);
    std::suspend_always await_transform(Routine&& nested);
    std::suspend_always await_transform(AsyncOperationPtr op);
    std::suspend_always await_transform(const RoutineWait& w);
  };

 private:
  Handle handle_;
};

// Identifies a started routine so it can be stopped.
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

// The global routine scheduler. Routines with an owner stop when the owner is
// destroyed or its object is deactivated.
class Routines {
 public:
  static RoutineHandle Start(Routine routine, Behaviour* owner = nullptr);
  static void Stop(RoutineHandle handle);
  static void StopAll(const Behaviour* owner);
  static bool IsRunning(RoutineHandle handle);
  static int Count();

  // Engine internals: one pass per frame, after Update.
  static void RunPass();
  static void Clear();
};

}  // namespace eng
