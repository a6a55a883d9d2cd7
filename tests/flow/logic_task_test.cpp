/*
 * Drives logic tasks and stage objects through a StageDirector's controllers and checks when they
 * are listed, ticked and let go. JournalTask writes each hook into a journal shared by the tasks
 * of a test, so the order across several tasks can be compared as one list of strings. Most task
 * tests call Start() and then Step() by hand, one step being one tick. Others replace or destroy
 * the director while tasks and objects are still listed with it.
 */
#include "stg/logic_task.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing.h"
#include "flow/stage_director.h"
#include "stg/bullet_object.h"
#include "stg/effect_object.h"
#include "stg/emitter_object.h"
#include "stg/game_context_published.h"
#include "stg/item_object.h"
#include "stg/my_plane_object.h"

namespace qv {
namespace {

// Records its hooks in a shared journal; optionally ends itself on a frame or
// starts another task while it ticks.
class JournalTask : public StageLogicTask {
 public:
  // The journal is borrowed, not owned, and has to outlive every hook that the task still runs.
  JournalTask(std::string name, std::vector<std::string>* journal) : name_(std::move(name)), journal_(journal) {}

  // Ticks count from 1, so -1 matches no frame and the task runs until it is stopped from outside.
  int endAtFrame = -1;
  std::shared_ptr<LogicTask> startOnFirstTick;
  std::shared_ptr<LogicTask> stopOnFirstTick;

 protected:
  void OnCreate() override { Note("create"); }
  void OnInit() override { Note("init"); }
  // The entry is written before the base class runs, so it stands ahead of anything the base call
  // sets off. The stop and finish hooks keep the same order.
  void OnStart() override {
    Note("start");
    StageLogicTask::OnStart();
  }
  void OnStop() override {
    Note("stop");
    StageLogicTask::OnStop();
  }
  void OnFinish() override {
    Note("finish");
    StageLogicTask::OnFinish();
  }
  // The frame has already been counted when this runs, so the first tick reads 1. The other tasks
  // are started or stopped from here to change the controller's list in the middle of its pass.
  void OnUpdate() override {
    Note("tick" + std::to_string(GetFrame()));
    if (GetFrame() == 1 && startOnFirstTick) startOnFirstTick->Start();
    if (GetFrame() == 1 && stopOnFirstTick) stopOnFirstTick->Stop();
    if (GetFrame() == endAtFrame) {
      // Stop() comes first so that the journal shows the full ending, stop and then finish.
      // Finish() alone on an unstarted task records no stop.
      Stop();
      Finish();
    }
  }

 private:
  void Note(const std::string& what) { journal_->push_back(name_ + ":" + what); }
  std::string name_;
  std::vector<std::string>* journal_;
};

class LogicTaskTest : public ::testing::Test {
 protected:
  // Adding the component is enough to publish the director in GameContext. The assertion makes
  // sure that tasks started by the test join this director and not one left over.
  void SetUp() override {
    director_ = eng::GameObject::Create("stage")->AddComponent<StageDirector>();
    ASSERT_EQ(GameContext::stageDirector.Get(), director_);
  }
  LogicObjController& Ctrl() { return director_->logicObjController; }
  std::shared_ptr<JournalTask> Make(const std::string& name) { return LogicTask::Create<JournalTask>(name, &journal_); }

  eng::EngineTestScope engine_;
  StageDirector* director_ = nullptr;
  std::vector<std::string> journal_;
};

// With endAtFrame at 3, five steps give just three ticks. The Stop() and Finish() calls after them
// find the task already ended and add no second entry.
TEST_F(LogicTaskTest, LifeCycleHooksRunOnceEachAndTicksCountFromOne) {
  auto a = Make("a");
  a->endAtFrame = 3;
  a->Start();
  a->Start();  // second start is ignored
  EXPECT_EQ(Ctrl().LiveTaskCount(), 1);
  for (int i = 0; i < 5; ++i) Ctrl().Step();
  a->Stop();
  a->Finish();
  EXPECT_EQ(journal_, (std::vector<std::string>{"a:create", "a:init", "a:start", "a:tick1", "a:tick2", "a:tick3",
                                                "a:stop", "a:finish"}));
  EXPECT_EQ(Ctrl().LiveTaskCount(), 0);
  EXPECT_TRUE(Ctrl().Tasks().empty());
  EXPECT_EQ(a->GetListIndex(), -1);
}

// Without a start there is nothing to stop, so no stop entry appears, while Finish() still counts.
// Starting afterwards runs the start hook, yet the frame stays 0 because the step passes over a
// finished task.
TEST_F(LogicTaskTest, StoppingAnUnstartedTaskDoesNothingAndAFinishedTaskNeverTicks) {
  auto a = Make("a");
  a->Stop();
  a->Finish();
  a->Start();  // listed again, but finished tasks do not tick
  Ctrl().Step();
  EXPECT_EQ(journal_, (std::vector<std::string>{"a:create", "a:init", "a:finish", "a:start"}));
  EXPECT_EQ(a->GetFrame(), 0);
}

TEST_F(LogicTaskTest, RemovalDuringThePassLeavesNoGapAndKeepsOrder) {
  auto a = Make("a");
  auto b = Make("b");
  auto c = Make("c");
  // Taking b out moves c from index 1 + 1 to index 1. A pass that closed the gap at once and went
  // on by index would skip c; the journal shows that c still gets its first tick in this step.
  a->stopOnFirstTick = b;  // b is removed in the middle of the pass, before its turn
  a->Start();
  b->Start();
  c->Start();
  // Drops the create, init and start entries, so the next comparison covers one step alone.
  journal_.clear();
  Ctrl().Step();
  EXPECT_EQ(journal_, (std::vector<std::string>{"a:tick1", "b:stop", "c:tick1"}));
  ASSERT_EQ(Ctrl().Tasks().size(), 2u);
  EXPECT_EQ(Ctrl().Tasks()[0].get(), a.get());
  EXPECT_EQ(Ctrl().Tasks()[1].get(), c.get());
  EXPECT_EQ(a->GetListIndex(), 0);
  EXPECT_EQ(c->GetListIndex(), 1);
  journal_.clear();
  Ctrl().Step();
  EXPECT_EQ(journal_, (std::vector<std::string>{"a:tick2", "c:tick2"}));
}

// The start hook runs at once, inside a's tick, but the first tick of the new task comes a step
// later. Its frame count then begins at 1, one behind the task that started it.
TEST_F(LogicTaskTest, TaskStartedDuringThePassWaitsForTheNextStep) {
  auto a = Make("a");
  auto late = Make("late");
  a->startOnFirstTick = late;
  a->Start();
  journal_.clear();
  Ctrl().Step();
  EXPECT_EQ(journal_, (std::vector<std::string>{"a:tick1", "late:start"}));
  journal_.clear();
  Ctrl().Step();
  EXPECT_EQ(journal_, (std::vector<std::string>{"a:tick2", "late:tick1"}));
}

TEST_F(LogicTaskTest, TaskEndingItselfIsKeptAliveThroughItsOwnTick) {
  // The controller holds the only reference; the task unlists itself in its
  // own update and must survive until the update returns.
  {
    auto a = Make("a");
    a->endAtFrame = 1;
    a->Start();
  }
  Ctrl().Step();
  EXPECT_EQ(journal_.back(), "a:finish");
  EXPECT_EQ(Ctrl().LiveCount(), 0);
}

// Removing the same task twice lowers the count by one, not two. The count is checked right after
// the removal, the list itself after the next step.
TEST_F(LogicTaskTest, RemoveOfUnlistedOrForeignTaskChangesNothing) {
  auto a = Make("a");
  auto never = Make("never");
  a->Start();
  Ctrl().RemoveTask(never.get());
  Ctrl().RemoveTask(nullptr);
  EXPECT_EQ(Ctrl().LiveTaskCount(), 1);
  Ctrl().RemoveTask(a.get());
  Ctrl().RemoveTask(a.get());
  EXPECT_EQ(Ctrl().LiveTaskCount(), 0);
  Ctrl().Step();
  EXPECT_TRUE(Ctrl().Tasks().empty());
}

TEST_F(LogicTaskTest, AddingAListedTaskTwiceIsRefused) {
  auto a = Make("a");
  a->Start();
  // Start() has already listed the task, so this is the second entry that has to be turned away;
  // otherwise it would tick twice per step.
  Ctrl().AddTask(a);
  EXPECT_EQ(Ctrl().LiveTaskCount(), 1);
  EXPECT_EQ(Ctrl().Tasks().size(), 1u);
}

// Each task is stopped and finished before the next one is touched, in the order of the list.
TEST_F(LogicTaskTest, StopAllStopsAndFinishesEveryTask) {
  auto a = Make("a");
  auto b = Make("b");
  a->Start();
  b->Start();
  journal_.clear();
  Ctrl().StopAll();
  EXPECT_EQ(journal_, (std::vector<std::string>{"a:stop", "a:finish", "b:stop", "b:finish"}));
  EXPECT_EQ(Ctrl().LiveCount(), 0);
}

// A delay of 3 means the third step: two steps leave the count at 0. The action is emptied
// afterwards, which also releases whatever the callable had captured.
TEST_F(LogicTaskTest, DelayedActionRunsOnItsFrameOnceAndForgetsTheAction) {
  int calls = 0;
  auto task = LogicTask::Create<DelayedActionTask>(3, [&] { ++calls; });
  task->Start();
  Ctrl().Step();
  Ctrl().Step();
  EXPECT_EQ(calls, 0);
  Ctrl().Step();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(task->IsFinished());
  EXPECT_FALSE(task->action);
  Ctrl().Step();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Ctrl().LiveCount(), 0);
}

TEST_F(LogicTaskTest, DelayedActionMayStopEveryTaskItself) {
  // The stage end runs from such an action and stops all tasks, this one too.
  auto other = Make("other");
  other->Start();
  int calls = 0;
  // StopAll() finishes this very task while its action is still running. The task must cope with
  // returning into its own tick already ended, and must not run the action again.
  auto task = LogicTask::Create<DelayedActionTask>(1, [&] {
    ++calls;
    Ctrl().StopAll();
  });
  task->Start();
  Ctrl().Step();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(task->IsFinished());
  EXPECT_TRUE(other->IsFinished());
  EXPECT_EQ(Ctrl().LiveCount(), 0);
  EXPECT_TRUE(Ctrl().Tasks().empty());
}

// Destroying the director resets the index of the tasks it listed to -1. Stop() and Finish() then
// have no controller to report to and must still bring the task to its finished state.
TEST_F(LogicTaskTest, UnregisterWithoutDirectorIsHarmless) {
  auto a = Make("a");
  a->Start();
  eng::DestroyImmediate(director_->GetGameObject());
  EXPECT_FALSE(GameContext::stageDirector);
  EXPECT_EQ(a->GetListIndex(), -1);
  a->Stop();
  a->Finish();
  EXPECT_TRUE(a->IsFinished());
}

// A second director published meanwhile (a stage after a stage) must not
// keep the first one's lists holding objects that are gone.
TEST_F(LogicTaskTest, TasksAndObjectsLeaveTheDirectorTheyJoined) {
  auto task = Make("task");
  task->Start();
  auto* object = eng::GameObject::Create("logic")->AddComponent<LogicObjectCommon_Component>();
  object->Register();
  // One task and one object: LiveCount() covers both kinds, LiveTaskCount() only tasks.
  ASSERT_EQ(Ctrl().LiveCount(), 2);
  // The second director takes over the published reference. From here on, anything that looked up
  // its list through GameContext when leaving would go to the wrong controller.
  auto* second = eng::GameObject::Create("next stage")->AddComponent<StageDirector>();
  ASSERT_EQ(GameContext::stageDirector.Get(), second);

  task->Stop();
  task->Finish();
  eng::DestroyImmediate(object->GetGameObject());
  EXPECT_EQ(Ctrl().LiveCount(), 0);
  journal_.clear();
  director_->logicObjController.Step();  // would step the freed object
  EXPECT_TRUE(journal_.empty());
  EXPECT_EQ(second->logicObjController.LiveCount(), 0);
}

class PoolItem : public ItemObject {};
class PoolPlane : public MyPlaneObject {
 public:
  PlayerCharacter GetCharacter() const override { return PlayerCharacter::Pirell; }
  // Does nothing, so the plane can take part in UpdateFrame() without any collision results.
  void CheckCollisions(ObjList<BulletObject>&, ObjList<EnemyObject>&, ObjList<ItemObject>&) override {}
};

TEST_F(LogicTaskTest, ItemsAndPlanesLeaveTheDirectorTheyJoined) {
  auto* item = eng::GameObject::Create("item")->AddComponent<PoolItem>();
  auto* plane = eng::GameObject::Create("plane")->AddComponent<PoolPlane>();
  item->Initialize();
  plane->Initialize();
  item->Spawn();
  plane->Spawn();
  ASSERT_EQ(director_->objController.GetItemCount(), 1);
  ASSERT_EQ(director_->objController.planeList.liveCount, 1);
  auto* second = eng::GameObject::Create("next stage")->AddComponent<StageDirector>();
  ASSERT_EQ(GameContext::stageDirector.Get(), second);
  // The two ways out are both covered: the item despawns, the plane is destroyed while still
  // spawned.
  item->Despawn();
  eng::DestroyImmediate(plane->GetGameObject());
  EXPECT_EQ(director_->objController.GetItemCount(), 0);
  EXPECT_EQ(director_->objController.planeList.liveCount, 0);
  director_->objController.UpdateFrame();  // would tick the freed plane
}

class PoolBullet : public BulletObject {};
class PoolEmitter : public EmitterObject {};
class PoolEffect : public EffectObject {};

TEST_F(LogicTaskTest, BulletsEmittersAndEffectsLeaveTheDirectorTheyJoined) {
  BaseObject* objects[] = {eng::GameObject::Create("bullet")->AddComponent<PoolBullet>(),
                           eng::GameObject::Create("emitter")->AddComponent<PoolEmitter>(),
                           eng::GameObject::Create("effect")->AddComponent<PoolEffect>()};
  for (BaseObject* o : objects) {
    o->Initialize();
    o->Spawn();
  }
  ObjController& first = director_->objController;
  ASSERT_EQ(first.bulletList.liveCount + first.emitterList.liveCount + first.effectList.liveCount, 3);
  auto* second = eng::GameObject::Create("next stage")->AddComponent<StageDirector>();
  ASSERT_EQ(GameContext::stageDirector.Get(), second);
  // The bullet leaves by Despawn(), the emitter and the effect by destruction of their objects.
  // The three live counts are added up, so 3 falls to 0 only if each list has let go of its own.
  objects[0]->Despawn();
  eng::DestroyImmediate(objects[1]->GetGameObject());
  eng::DestroyImmediate(objects[2]->GetGameObject());
  EXPECT_EQ(first.bulletList.liveCount + first.emitterList.liveCount + first.effectList.liveCount, 0);
  first.UpdateFrame();  // would tick the freed emitter and effect
}

// Needs no director: a plain LogicTask keeps its parent and children by itself.
TEST(LogicTaskChildren, StoppingAParentLetsGoOfItsChildren) {
  struct Plain : LogicTask {};
  auto parent = LogicTask::Create<Plain>();
  auto child = LogicTask::Create<Plain>();
  // The link has two halves, the child's parent and the parent's list, and each is set by its own
  // call. Stopping the child undoes both, which is why they are set again before the second part.
  child->SetParent(parent);
  parent->AddChild(child);
  parent->AddChild(child);  // no duplicates
  ASSERT_EQ(parent->GetChildren().size(), 1u);
  child->Start();
  child->Stop();  // leaves its parent
  EXPECT_TRUE(parent->GetChildren().empty());
  EXPECT_FALSE(child->GetParent());

  child->SetParent(parent);
  parent->AddChild(child);
  child->Start();
  parent->StopAndFinishChildren();
  EXPECT_TRUE(child->IsFinished());
  EXPECT_TRUE(parent->GetChildren().empty());
}

}  // namespace
}  // namespace qv
