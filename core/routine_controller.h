#pragma once
// The hidden, persistent host for routines that static code starts: delayed
// calls in scaled or real time, next-frame calls, frame delays, and routines
// wrapped in a RoutineTask. Scene changes do not cancel them. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>

#include "core/scene_singleton.h"
#include "engine/event.h"
#include "engine/routine.h"

namespace qv {

class RoutineTask;

// Runs a routine to its end now, nested routines first, skipping timed and
// frame waits.
void DrainRoutine(eng::Routine& routine);

class RoutineController : public SceneSingleton<RoutineController> {
 public:
  using Action = std::function<void()>;

  // Scaled-time delay: a paused game (time scale 0) holds it.
  static void DelayCall(float seconds, Action action);
  // seconds <= 0 waits as for 0; the action never runs inside the call.
  static void DelayCallEx(float seconds, bool realTime, Action action);
  static void CallNextFrame(Action action);
  // frames <= 0 runs the action inside the call.
  static void DelayFrames(int frames, Action action);
  static eng::RoutineHandle StartRoutine(eng::Routine routine);
  // Null for an empty routine; the task is not started.
  static std::shared_ptr<RoutineTask> CreateTask(eng::Routine routine);

 protected:
  void OnInit() override;
};

// A routine that can be started, paused, resumed, stopped or run to its end at
// once, with a completion event. Hold it through the shared_ptr that
// CreateTask gives; a started task stays alive while its wrapper runs.
class RoutineTask : public std::enable_shared_from_this<RoutineTask> {
 public:
  explicit RoutineTask(eng::Routine routine);

  // Absent handle (and nothing started) when already running.
  eng::RoutineHandle Start();
  void Pause() { paused_ = true; }
  void Resume() { paused_ = false; }
  // Takes effect at the wrapper's next step; Finished fires then only when
  // notify is true.
  void Stop(bool notify);
  // Runs every remaining step now, nested routines first, skipping timed and
  // frame waits; then Finished when notify is true.
  void Complete(bool notify);

  bool IsRunning() const { return running_; }
  bool IsPaused() const { return paused_; }
  bool IsCompleting() const { return completing_; }

  eng::Event<> Finished;

 private:
  static eng::Routine Wrapper(std::shared_ptr<RoutineTask> task, std::uint64_t run);
  // One step of the innermost live routine; false once the whole routine has
  // ended. `wait` is what that step asks for.
  bool Step(eng::RoutineWait& wait);
  void EndWithNotify(bool notify);

  eng::Routine routine_;
  bool running_ = false;
  bool paused_ = false;
  bool notify_ = false;
  bool completing_ = false;
  bool stepping_ = false;  // inside the inner routine's code
  std::uint64_t run_ = 0;  // bumped on every Start and end, so a stale wrapper ends quietly
};

}  // namespace qv
