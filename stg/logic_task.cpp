/*
 * Runs the stage's per-step logic, which comes in two kinds: tasks held by shared pointer and
 * components held by plain pointer. Both are listed in a LogicObjController, which ticks the tasks
 * first and then the components. An entry knows its own slot, and removal only empties that slot,
 * so entries may come and go during a walk. CompactAll closes the gaps and renumbers the entries;
 * it must not run inside TickAll or StopAll, whose loops rely on slots staying where they are.
 */
#include "stg/logic_task.h"

#include <algorithm>

#include "engine/compact_slots.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "stg/stage_registry.h"
#include "stg/stg_math.h"
#include "stg/value_changer.h"

namespace qv {

namespace {

// Does nothing unless a slot was emptied since the last call. After B is removed from A, B, C, the
// list becomes A, C and the index of C goes from 2 to 1.
template <typename Entry, typename SetIndex>
void CompactSlots(std::vector<Entry>& list, std::int32_t& removedCount, SetIndex setIndex) {
  if (removedCount <= 0) return;
  eng::CompactSlots(list, setIndex);
  removedCount = 0;
}

}  // namespace

// ---- LogicTask ----

LogicTask::~LogicTask() = default;

void LogicTask::EnsureCreated() {
  if (created_) return;
  // Set before the hooks, so a hook that calls EnsureCreated again does not run them twice.
  created_ = true;
  OnCreate();
  OnInit();
}

// A stopped task can be started again and counts from 0, but once finished_ is set Tick ignores
// it.
void LogicTask::Start() {
  if (started_) return;
  frame_ = 0;
  started_ = true;
  OnStart();
}

void LogicTask::Tick() {
  if (!started_ || finished_) return;
  // Counted before the update, so the first OnUpdate after Start sees frame 1.
  ++frame_;
  OnUpdate();
}

void LogicTask::Stop() {
  if (!started_) return;
  // Cleared first, so a Stop called from OnStop returns at once.
  started_ = false;
  // Keeps this task alive while its hooks run, even when the controller held
  // the last reference.
  auto self = weak_from_this().lock();
  OnStop();
  Detach();
}

void LogicTask::Finish() { FinishTask(); }

// Independent of Stop: it neither clears started_ nor detaches the task, which is why callers here
// use Stop and then Finish.
void LogicTask::FinishTask() {
  if (finished_) return;
  finished_ = true;
  auto self = weak_from_this().lock();
  OnFinish();
}

// Cuts the links both ways. The children are let go, not stopped; StopAndFinishChildren does that.
// The parent may hold the last reference to this task, so the caller needs one of its own, as Stop
// has.
void LogicTask::Detach() {
  if (auto parent = parent_.lock()) parent->RemoveChild(this);
  parent_.reset();
  for (auto& child : children_) child->parent_.reset();
  children_.clear();
}

// Null, the task itself and a child already listed are ignored. The child's parent_ is not set
// here.
void LogicTask::AddChild(const std::shared_ptr<LogicTask>& child) {
  if (!child || child.get() == this) return;
  if (std::find(children_.begin(), children_.end(), child) != children_.end()) return;
  children_.push_back(child);
}

void LogicTask::RemoveChild(const LogicTask* child) {
  if (clearingChildren_) return;
  auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == child; });
  if (it != children_.end()) children_.erase(it);
}

void LogicTask::StopAndFinishChildren() {
  // Each child's Stop comes back to RemoveChild through Detach. The flag makes that call do
  // nothing, and the list is cleared in one go at the end.
  clearingChildren_ = true;
  // A child's hooks may add children to this task; walk a copy.
  auto children = children_;
  for (auto& child : children) {
    child->Stop();
    child->Finish();
  }
  children_.clear();
  clearingChildren_ = false;
}

// ---- StageLogicTask ----

void StageLogicTask::Register() {
  LogicObjController* tasks = StageRegistry::LogicTasks();
  if (!tasks) {
    eng::Log::Error("StageLogicTask: Register() without a stage director; the task will not tick");
    return;
  }
  auto self = weak_from_this().lock();
  if (!self) {
    eng::Log::Error("StageLogicTask: a task not made by LogicTask::Create cannot be listed");
    return;
  }
  tasks->AddTask(self);
  // Remembered so that Unregister goes to the director that was running now, not to whichever runs
  // later.
  registeredWith_ = StageRegistry::Running();
}

// RemoveTask drops the controller's reference, so the caller must hold another one; Stop does
// while OnStop runs.
void StageLogicTask::Unregister() {
  if (StageRegistry* director = registeredWith_.Get()) director->logicObjController.RemoveTask(this);
  registeredWith_.Reset();
}

// ---- DelayedActionTask ----

void DelayedActionTask::OnUpdate() {
  // With triggerFrame 3 the action runs on the third tick after Start.
  if (GetFrame() != triggerFrame) return;
  // Taken out first: the action may stop this task (ending the stage stops
  // every task), and stopping drops the action while it would still run.
  if (auto run = std::move(action)) {
    // A moved-from callable need not be empty, so it is emptied explicitly.
    action = nullptr;
    run();
  }
  // Both calls do nothing if the action has already stopped and finished this task.
  Stop();
  Finish();
}

void DelayedActionTask::OnStop() {
  StageLogicTask::OnStop();
  // Releases whatever the action captured, even if it never ran.
  action = nullptr;
}

// ---- LogicObject_Component ----

void LogicObject_Component::Awake() {
  if (created_) return;
  created_ = true;
  OnCreated();
  OnCreatedLate();
}

void LogicObject_Component::Start() {
  if (started_) return;
  frameTime = 0;
  started_ = true;
  OnStart();
}

void LogicObject_Component::Stop() {
  if (!started_) return;
  started_ = false;
  OnStop();
}

void LogicObject_Component::Tick() {
  if (!started_ || destroyed_) return;
  ++frameTime;
  OnUpdate();
}

// Reached by a direct call or through the engine's OnDestroy; the flag lets OnDestroyed run once
// whichever comes first. It does not call OnStop.
void LogicObject_Component::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  OnDestroyed();
}

void LogicObject_Component::OnDestroy() { Destroy(); }

// ---- LogicObjectCommon_Component ----

void LogicObjectCommon_Component::AddTween(ValueChanger* changer) {
  if (!changer) return;
  if (!tweens_) tweens_ = std::make_unique<std::vector<ValueChanger*>>();
  tweens_->push_back(changer);
}

std::size_t LogicObjectCommon_Component::TweenCount() const {
  if (!tweens_) return 0;
  // Slots emptied during OnUpdate stay null until its end and are not counted.
  return static_cast<std::size_t>(std::count_if(tweens_->begin(), tweens_->end(), [](auto* t) { return t; }));
}

void LogicObjectCommon_Component::Register() {
  LogicObjController* tasks = StageRegistry::LogicTasks();
  if (!tasks) {
    eng::Log::Error("LogicObjectCommon_Component: Register() without a stage director; the object will not tick");
    return;
  }
  tasks->AddObject(this);
  registeredWith_ = StageRegistry::Running();
}

void LogicObjectCommon_Component::Unregister() {
  if (StageRegistry* director = registeredWith_.Get()) director->logicObjController.RemoveObject(this);
  registeredWith_.Reset();
}

void LogicObjectCommon_Component::OnUpdate() {
  if (!tweens_) return;
  bool emptied = false;
  // Indexed: a changer's setter may add another changer.
  for (std::size_t i = 0; i < tweens_->size(); ++i) {
    // The size is read again on each turn, so a changer added by a setter is stepped in this same
    // pass.
    ValueChanger* changer = (*tweens_)[i];
    if (!changer) continue;
    changer->Step();
    if (changer->IsFinished()) {
      changer->Recycle();
      (*tweens_)[i] = nullptr;
      emptied = true;
    }
  }
  // Closed up after the walk, so no changer shifts to another index and misses its step.
  if (emptied) StgMath::CompactList(tweens_.get());
}

void LogicObjectCommon_Component::OnDestroyed() {
  Unregister();
  // Their getters and setters point at this object.
  if (tweens_) {
    for (ValueChanger* changer : *tweens_)
      if (changer) changer->Recycle();
    tweens_->clear();
  }
}

// ---- LogicObjController ----

LogicObjController::~LogicObjController() {
  // Whatever is still listed goes with the stage, without its hooks.
  for (auto& task : tasks_)
    if (task) task->listIndex_ = -1;
  // With -1 a later removal returns at its first check instead of looking up a slot that is gone.
  for (auto* object : objects_)
    if (object) object->objIndex = -1;
}

void LogicObjController::AddTask(const std::shared_ptr<LogicTask>& task) {
  if (!task) return;
  // -1 means unlisted. A second listing would overwrite the index and leave the first slot
  // impossible to remove.
  if (task->listIndex_ != -1) {
    eng::Log::Warn("LogicObjController: a task is already listed at {0}; refused", task->listIndex_);
    return;
  }
  task->listIndex_ = static_cast<std::int32_t>(tasks_.size());
  tasks_.push_back(task);
  ++liveTasks_;
}

// The slot is emptied, not erased, which keeps the other indices valid. The list size stays the
// live count plus the removed count: 5 slots with 2 removed leave 3 live.
void LogicObjController::RemoveTask(LogicTask* task) {
  if (!task || task->listIndex_ < 0) return;
  const auto index = static_cast<std::size_t>(task->listIndex_);
  if (index >= tasks_.size() || tasks_[index].get() != task) {
    eng::Log::Warn("LogicObjController: slot {0} does not hold the task being removed; refused", task->listIndex_);
    return;
  }
  task->listIndex_ = -1;
  ++removedTasks_;
  --liveTasks_;
  tasks_[index].reset();  // may destroy the task: nothing touches it after this
}

void LogicObjController::AddObject(LogicObject_Component* object) {
  if (!object) return;
  if (object->objIndex != -1) {
    eng::Log::Warn("LogicObjController: object '{0}' is already listed at {1}; refused",
                   object->GetGameObject() ? object->GetGameObject()->GetName() : std::string(), object->objIndex);
    return;
  }
  object->objIndex = static_cast<std::int32_t>(objects_.size());
  // Not owned: the object must be unlisted before it is deleted.
  objects_.push_back(object);
  ++liveObjects_;
}

void LogicObjController::RemoveObject(LogicObject_Component* object) {
  if (!object || object->objIndex < 0) return;
  const auto index = static_cast<std::size_t>(object->objIndex);
  if (index >= objects_.size() || objects_[index] != object) {
    eng::Log::Warn("LogicObjController: slot {0} does not hold the object being removed; refused", object->objIndex);
    return;
  }
  objects_[index] = nullptr;
  object->objIndex = -1;
  ++removedObjects_;
  --liveObjects_;
}

void LogicObjController::TickAll() {
  // Taken once, so a task added by a tick waits for the next TickAll.
  const std::size_t taskCount = tasks_.size();
  for (std::size_t i = 0; i < taskCount; ++i) {
    // A local reference: the task may unlist itself while it ticks.
    if (std::shared_ptr<LogicTask> task = tasks_[i]) task->Tick();
  }
  // Taken after the tasks have run, so an object listed by a task already ticks in this pass.
  const std::size_t objectCount = objects_.size();
  for (std::size_t i = 0; i < objectCount; ++i) {
    if (LogicObject_Component* object = objects_[i]) object->Tick();
  }
}

void LogicObjController::CompactAll() {
  CompactSlots(tasks_, removedTasks_, [](std::shared_ptr<LogicTask>& t, std::int32_t i) { t->listIndex_ = i; });
  CompactSlots(objects_, removedObjects_, [](LogicObject_Component* o, std::int32_t i) { o->objIndex = i; });
}

// Entries listed by the hooks during the walk are not stopped. No slot is emptied here directly;
// that is left to the hooks, such as OnDestroyed calling Unregister.
void LogicObjController::StopAll() {
  const std::size_t taskCount = tasks_.size();
  for (std::size_t i = 0; i < taskCount && i < tasks_.size(); ++i) {
    if (std::shared_ptr<LogicTask> task = tasks_[i]) {
      task->Stop();
      task->Finish();
    }
  }
  const std::size_t objectCount = objects_.size();
  for (std::size_t i = 0; i < objectCount && i < objects_.size(); ++i) {
    if (LogicObject_Component* object = objects_[i]) {
      object->Stop();
      object->Destroy();
    }
  }
}

}  // namespace qv
