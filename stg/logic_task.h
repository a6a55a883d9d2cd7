#pragma once
// Frame-driven stage-flow jobs. A task advances only when the stage ticks it,
// so it stops with the stage clock and replays exactly. Tasks are shared
// objects: make them with LogicTask::Create<T>(...); the controller keeps a
// started stage task alive until it stops.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/component.h"

namespace qv {

class LogicObjController;
class StageRegistry;

class LogicTask : public std::enable_shared_from_this<LogicTask> {
 public:
  virtual ~LogicTask();
  LogicTask(const LogicTask&) = delete;
  LogicTask& operator=(const LogicTask&) = delete;

  // Makes a task and runs its create hooks once.
  template <typename T, typename... Args>
  static std::shared_ptr<T> Create(Args&&... args) {
    auto task = std::make_shared<T>(std::forward<Args>(args)...);
    task->EnsureCreated();
    return task;
  }

  // Runs OnCreate and OnInit the first time only.
  void EnsureCreated();

  // When not started: frame 0, started, OnStart.
  void Start();
  // When started and not finished: frame + 1, OnUpdate.
  void Tick();
  // When started: not started, OnStop, then leaves its parent and lets go of
  // its children.
  void Stop();
  // When not finished: finished, OnFinish. A finished task never ticks again.
  virtual void Finish();
  void FinishTask();  // the same, not overridable
  virtual void SetFrame(std::int32_t frame) { frame_ = frame; }

  std::int32_t GetFrame() const { return frame_; }
  bool IsCreated() const { return created_; }
  bool IsStarted() const { return started_; }
  bool IsFinished() const { return finished_; }
  std::int32_t GetListIndex() const { return listIndex_; }

  // Parent and children; children keep the order they were added in.
  void SetParent(const std::shared_ptr<LogicTask>& parent) { parent_ = parent; }
  std::shared_ptr<LogicTask> GetParent() const { return parent_.lock(); }
  void AddChild(const std::shared_ptr<LogicTask>& child);
  void RemoveChild(const LogicTask* child);
  const std::vector<std::shared_ptr<LogicTask>>& GetChildren() const { return children_; }
  // Stops then finishes every child, then forgets them.
  void StopAndFinishChildren();

 protected:
  LogicTask() = default;

  virtual void OnCreate() {}
  virtual void OnInit() {}
  virtual void OnStart() {}
  virtual void OnStop() {}
  virtual void OnUpdate() {}
  virtual void OnFinish() {}

 private:
  friend class LogicObjController;
  void Detach();

  std::int32_t listIndex_ = -1;
  std::int32_t frame_ = 0;
  bool created_ = false;
  bool started_ = false;
  bool finished_ = false;
  std::weak_ptr<LogicTask> parent_;
  std::vector<std::shared_ptr<LogicTask>> children_;
  bool clearingChildren_ = false;
};

// A task of the running stage: listed in the stage director's controller from
// its start to its stop or finish.
class StageLogicTask : public LogicTask {
 public:
  // Needs a stage director; stage tasks are only started inside a stage.
  virtual void Register();
  // Does nothing without a stage director.
  virtual void Unregister();

 protected:
  void OnStart() override { Register(); }
  void OnStop() override { Unregister(); }
  void OnFinish() override { Unregister(); }

 private:
  // The director it registered with: it leaves that one's list, whichever
  // director is published when it ends.
  eng::Ref<StageRegistry> registeredWith_;
};

// Runs an action on its trigger frame, then ends.
class DelayedActionTask : public StageLogicTask {
 public:
  DelayedActionTask(std::int32_t triggerFrame, std::function<void()> action)
      : triggerFrame(triggerFrame), action(std::move(action)) {}

  std::int32_t triggerFrame;
  std::function<void()> action;

 protected:
  void OnUpdate() override;
  void OnStop() override;
};

// Scene component with the task life cycle, listed in the same controller.
// The game makes none; the stage flow only stops them with the rest.
class LogicObject_Component : public eng::Component {
 public:
  std::int32_t objIndex = -1;
  std::int32_t frameTime = 0;
  std::int32_t poolID = -1;

  // When not started: frame time 0, started, OnStart.
  void Start();
  // When started: not started, OnStop.
  void Stop();
  // When started and not destroyed: frame time + 1, OnUpdate.
  void Tick();
  // Once: destroyed, then OnDestroyed.
  virtual void Destroy();
  virtual void SetFrameTime(std::int32_t frame) { frameTime = frame; }

  bool IsCreated() const { return created_; }
  bool IsStarted() const { return started_; }
  bool IsDestroyed() const { return destroyed_; }

 protected:
  void Awake() override;
  void OnDestroy() override;

  virtual void OnCreated() {}
  virtual void OnCreatedLate() {}
  virtual void OnStart() {}
  virtual void OnStop() {}
  virtual void OnUpdate() {}
  virtual void OnDestroyed() {}

 private:
  bool created_ = false;
  bool started_ = false;
  bool destroyed_ = false;
};

class ValueChanger;

// A logic object that lists itself in the stage's controller while started
// and runs its own value changers once per step.
class LogicObjectCommon_Component : public LogicObject_Component {
 public:
  // Takes a changer obtained from ValueChangerPool; it is stepped from the
  // next update on and recycled when finished or when this object goes.
  void AddTween(ValueChanger* changer);
  std::size_t TweenCount() const;

  virtual void Register();
  // Does nothing without a stage director.
  virtual void Unregister();

 protected:
  void OnStart() override { Register(); }
  void OnStop() override { Unregister(); }
  void OnUpdate() override;
  void OnDestroyed() override;

 private:
  std::unique_ptr<std::vector<ValueChanger*>> tweens_;  // made on the first AddTween
  eng::Ref<StageRegistry> registeredWith_;              // see StageLogicTask
};

// The stage's live tasks (and logic objects), ticked once per stage step after
// the play-field objects. Removal only empties a slot; the lists are compacted
// once at the end of the step, keeping their order.
class LogicObjController {
 public:
  LogicObjController() = default;
  ~LogicObjController();
  LogicObjController(const LogicObjController&) = delete;
  LogicObjController& operator=(const LogicObjController&) = delete;

  // Absent or already listed tasks are refused.
  void AddTask(const std::shared_ptr<LogicTask>& task);
  // Refused unless the task's slot really holds it.
  void RemoveTask(LogicTask* task);
  void AddObject(LogicObject_Component* object);
  void RemoveObject(LogicObject_Component* object);

  void Step() {
    TickAll();
    CompactAll();
  }
  // Every task, then every object, in list order; each pass reads its length
  // once, so what is added during the pass waits for the next step.
  void TickAll();
  void CompactAll();
  // Stops and finishes every task; stops and destroys every object.
  void StopAll();

  std::int32_t LiveCount() const { return liveTasks_ + liveObjects_; }
  std::int32_t LiveTaskCount() const { return liveTasks_; }
  std::int32_t LiveObjectCount() const { return liveObjects_; }
  const std::vector<std::shared_ptr<LogicTask>>& Tasks() const { return tasks_; }
  const std::vector<LogicObject_Component*>& Objects() const { return objects_; }

 private:
  std::vector<std::shared_ptr<LogicTask>> tasks_;
  std::int32_t removedTasks_ = 0;
  std::int32_t liveTasks_ = 0;
  std::vector<LogicObject_Component*> objects_;
  std::int32_t removedObjects_ = 0;
  std::int32_t liveObjects_ = 0;
};

}  // namespace qv
