/*
 * Runs actions and routines on one hidden, persistent component, so code without a component of
 * its own can wait for time or frames. The static calls wrap an action in a small coroutine and
 * start it on the host; when the host is gone the work is dropped with a warning. A RoutineTask is
 * instead stepped by its own wrapper coroutine, which checks the pause, stop and run number
 * between steps. Complete bypasses the wrapper and drains the routine on the spot.
 */
#include "core/routine_controller.h"

#include "engine/game_object.h"
#include "engine/log.h"

namespace qv {
namespace {

using eng::Routine;
using eng::RoutineWait;

Routine DelayRoutine(float seconds, bool realTime, RoutineController::Action action) {
  // A NaN fails this comparison too, so it waits like 0.
  const float d = seconds > 0.0f ? seconds : 0.0f;
  if (d == 0.0f)
    co_await eng::NextFrame{};  // a zero delay still waits for a later frame
  else if (realTime)
    co_await eng::WaitRealSeconds{d};
  else
    co_await eng::WaitSeconds{d};
  action();
}

Routine NextFrameRoutine(RoutineController::Action action) {
  co_await eng::NextFrame{};
  action();
}

Routine FrameDelayRoutine(int frames, RoutineController::Action action) {
  for (int counted = 0; counted < frames; ++counted) co_await eng::NextFrame{};
  action();
}

RoutineController* Host() {
  RoutineController* host = RoutineController::GetInstance();
  if (!host) eng::Log::Warn("RoutineController: the host is gone (shutting down?); routine dropped");
  return host;
}

}  // namespace

// Works depth first: a live child is drained before its parent advances, since the parent's wait
// is only over once the child is done. A routine that never ends keeps this call from returning.
void DrainRoutine(Routine& r) {
  for (;;) {
    if (r.CurrentWait().kind == RoutineWait::Kind::Nested)
      if (Routine* child = r.NestedChild(); child && !child->Done()) DrainRoutine(*child);
    if (!r.Advance()) return;
  }
}

void RoutineController::OnInit() {
  eng::DontDestroyOnLoad(GetGameObject());
  GetGameObject()->SetHiddenInHierarchy(true);
}

void RoutineController::DelayCall(float seconds, Action action) { DelayCallEx(seconds, false, std::move(action)); }

void RoutineController::DelayCallEx(float seconds, bool realTime, Action action) {
  if (!action) return;
  // The qualified name is needed: the static StartRoutine of this class hides the base one.
  if (RoutineController* host = Host())
    host->eng::Behaviour::StartRoutine(DelayRoutine(seconds, realTime, std::move(action)));
}

void RoutineController::CallNextFrame(Action action) {
  if (!action) return;
  if (RoutineController* host = Host()) host->eng::Behaviour::StartRoutine(NextFrameRoutine(std::move(action)));
}

void RoutineController::DelayFrames(int frames, Action action) {
  if (!action) return;
  if (RoutineController* host = Host())
    host->eng::Behaviour::StartRoutine(FrameDelayRoutine(frames, std::move(action)));
}

eng::RoutineHandle RoutineController::StartRoutine(Routine routine) {
  if (!routine.Valid()) return {};
  RoutineController* host = Host();
  return host ? host->eng::Behaviour::StartRoutine(std::move(routine)) : eng::RoutineHandle{};
}

std::shared_ptr<RoutineTask> RoutineController::CreateTask(Routine routine) {
  if (!routine.Valid()) return nullptr;
  return std::make_shared<RoutineTask>(std::move(routine));
}

RoutineTask::RoutineTask(Routine routine) : routine_(std::move(routine)) {}

eng::RoutineHandle RoutineTask::Start() {
  if (running_) return {};
  running_ = true;
  notify_ = true;
  // The wrapper remembers this number and gives up its claim once run_ has moved on.
  const std::uint64_t run = ++run_;
  RoutineController* host = Host();
  if (!host) {
    running_ = false;
    return {};
  }
  return host->eng::Behaviour::StartRoutine(Wrapper(shared_from_this(), run));
}

// Only sets flags; the wrapper sees them when its current wait is over. A Start before then takes
// a new run number and goes on with the same routine_ from where it stood.
void RoutineTask::Stop(bool notify) {
  running_ = false;
  paused_ = false;
  notify_ = notify;
}

bool RoutineTask::Step(RoutineWait& wait) {
  for (;;) {
    if (!routine_.Valid() || routine_.Done()) return false;
    // The innermost routine that is not waiting on a live nested one.
    Routine* r = &routine_;
    while (r->CurrentWait().kind == RoutineWait::Kind::Nested) {
      Routine* child = r->NestedChild();
      if (!child || child->Done()) break;
      r = child;
    }
    // Lets Complete detect a call made from the code that Advance is running.
    stepping_ = true;
    const bool more = r->Advance();
    stepping_ = false;
    if (more) {
      if (r->CurrentWait().kind == RoutineWait::Kind::Nested) continue;  // a nested routine starts at once
      wait = r->CurrentWait();
      return true;
    }
    if (r == &routine_) return false;
    // A nested routine ended: its parent resumes in the same step.
  }
}

// Taking the shared_ptr by value keeps the task alive in the coroutine frame.
Routine RoutineTask::Wrapper(std::shared_ptr<RoutineTask> task, std::uint64_t run) {
  while (task->run_ == run && task->running_) {
    // A pause set during a wait lets that wait run out first, then polls once a frame.
    if (task->paused_) {
      co_await eng::NextFrame{};
      continue;
    }
    RoutineWait wait;
    if (!task->Step(wait)) {
      task->running_ = false;
      break;
    }
    co_await wait;
  }
  // Complete, or a later Start, has taken over: end quietly.
  if (task->run_ != run) co_return;
  ++task->run_;
  task->EndWithNotify(task->notify_);
}

void RoutineTask::EndWithNotify(bool notify) {
  if (notify) Finished.Invoke();
  // Makes the task single-use: a later Start finds no routine to step and ends at once.
  routine_ = Routine{};
  Finished.Clear();
}

void RoutineTask::Complete(bool notify) {
  if (stepping_) {
    // Draining would resume the very routine that is running now.
    eng::Log::Error("RoutineTask: Complete() called from inside its own routine; ignored");
    return;
  }
  running_ = false;
  paused_ = false;
  notify_ = false;
  completing_ = true;
  ++run_;  // a scheduled wrapper ends at its next step without raising Finished
  if (routine_.Valid()) DrainRoutine(routine_);
  completing_ = false;
  EndWithNotify(notify);
}

}  // namespace qv
