// The scene objects that publish themselves in the run context do so for
// exactly their own lifetime.

#include <gtest/gtest.h>

#include "actors/boss_common_base.h"
#include "engine/render/camera.h"
#include "engine/testing.h"
#include "flow/stage_director.h"
#include "menus/panel_virtual_button.h"
#include "presentation/bg_ctrl_base.h"
#include "stg/effect_object.h"
#include "stg/game_context_fight.h"
#include "stg/game_context_plane.h"
#include "stg/game_context_published.h"
#include "stg/game_events.h"
#include "stg/item_object.h"
#include "stg/logic_task.h"
#include "stg/my_plane_object.h"
#include "stg/value_changer.h"

namespace qv {
namespace {

// Bullet hits do nothing here, so nothing but the test's own Spawn, Despawn and destroy calls
// changes the boss.
class TestBoss : public BossCommonBase {
 public:
  void CheckPlayerBulletHits(ObjList<MyBulletObjectBase>&) override {}
};

struct TestBackground : BgCtrlBase {};

TEST(RunContextWriters, BossIsPublishedFromSpawnToDespawnOrDestruction) {
  eng::EngineTestScope engine;
  auto* boss = eng::GameObject::Create("boss")->AddComponent<TestBoss>();
  boss->Initialize();
  // Initialize alone must not publish the boss; only Spawn does.
  EXPECT_FALSE(GameContext::currentBoss);
  boss->Spawn();
  EXPECT_EQ(GameContext::currentBoss.Get(), boss);
  boss->Despawn();
  EXPECT_FALSE(GameContext::currentBoss);
  // The same object spawns again without a second Initialize. This time it is destroyed while
  // still spawned, so destruction itself has to clear the pointer without a Despawn before it.
  boss->Spawn();
  eng::DestroyImmediate(boss->GetGameObject());
  EXPECT_FALSE(GameContext::currentBoss);
}

TEST(RunContextWriters, BackgroundScriptAndStageDirectorFollowTheirObjects) {
  eng::EngineTestScope engine;
  auto* bg = eng::GameObject::Create("bg")->AddComponent<TestBackground>();
  // Neither object is initialized or spawned: adding the component is enough to publish both.
  auto* director = eng::GameObject::Create("stage")->AddComponent<StageDirector>();
  EXPECT_EQ(GameContext::backgroundScript.Get(), bg);
  EXPECT_EQ(GameContext::stageDirector.Get(), director);
  // A second script replaces the first; the first going away leaves it alone.
  auto* next = eng::GameObject::Create("bg2")->AddComponent<TestBackground>();
  // By now the published script is next, so the destroyed bg may clear the pointer only if it
  // still names bg. An unconditional clear would fail the check below.
  eng::DestroyImmediate(bg->GetGameObject());
  EXPECT_EQ(GameContext::backgroundScript.Get(), next);
  eng::DestroyImmediate(next->GetGameObject());
  eng::DestroyImmediate(director->GetGameObject());
  EXPECT_FALSE(GameContext::backgroundScript);
  EXPECT_FALSE(GameContext::stageDirector);
}

TEST(RunContextWriters, TouchControlsHideAtTheEndingStartOnlyWhileEnabled) {
  eng::EngineTestScope engine;
  auto* go = eng::GameObject::Create("touch");
  auto* panel = go->AddComponent<Panel_VirtualButton>();
  EXPECT_FALSE(GameContext::touchControls) << "published only while shown";
  panel->Show();
  EXPECT_EQ(GameContext::touchControls.Get(), panel);
  // The handler runs inside Invoke: the checks that follow pass no frame in between.
  GameEvents::PlayEDStart.Invoke({});
  EXPECT_FALSE(go->ActiveSelf());
  EXPECT_FALSE(GameContext::touchControls);
  // Disabled: no longer listening, so showing it again sticks.
  panel->Show();
  // Disabling the component ends the listening but leaves the game object active, so the
  // ActiveSelf check tells a missed event from a handled one.
  panel->SetEnabled(false);
  GameEvents::PlayEDStart.Invoke({});
  EXPECT_TRUE(go->ActiveSelf());
  // The panel goes away while disabled and still shown, a path on which no hide has run since the
  // last Show.
  eng::DestroyImmediate(go);
  EXPECT_FALSE(GameContext::touchControls);
  GameEvents::PlayEDStart.Invoke({});  // nobody left listening
}

class FadingLogic : public LogicObjectCommon_Component {
 public:
  // Read and written by the changer through the two lambdas in the test.
  float alpha = 0.0f;
  int updates = 0;

 protected:
  void OnUpdate() override {
    // Counts the update calls, so the test can tell that a stopped object gets no more of them.
    ++updates;
    LogicObjectCommon_Component::OnUpdate();
  }
};

TEST(LogicObjects, ListedWhileStartedAndRunTheirChangersToTheEnd) {
  eng::EngineTestScope engine;
  auto* director = eng::GameObject::Create("stage")->AddComponent<StageDirector>();
  auto& ctrl = director->logicObjController;
  auto* obj = eng::GameObject::Create("fade")->AddComponent<FadingLogic>();
  // Creation comes with AddComponent, but the controller lists the object only after Start.
  EXPECT_TRUE(obj->IsCreated());
  obj->Start();
  EXPECT_EQ(ctrl.LiveObjectCount(), 1);
  auto* fade = FloatValueChanger::Obtain();
  // Linear from 0 to 1.0 over 4 steps. The lambdas hold a bare obj pointer, so the changer has to
  // be done before obj is destroyed; the TweenCount check shows that it is.
  fade->Setup([obj] { return obj->alpha; }, 1.0f, ChangeMode::Linear, 4, CalculateMode::Addtive,
              [obj](float v) { obj->alpha = v; });
  obj->AddTween(fade);
  // The controller is stepped by hand, without engine frames, so exactly four updates take place.
  for (int i = 0; i < 4; ++i) ctrl.Step();
  EXPECT_FLOAT_EQ(obj->alpha, 1.0f);
  // A finished changer leaves the object's list by itself, in the same step that brings it to its
  // end value.
  EXPECT_EQ(obj->TweenCount(), 0u);
  EXPECT_EQ(obj->frameTime, 4);
  obj->Stop();
  // A step after Stop: the object is unlisted and updates stays at 4, so this fifth step did not
  // reach OnUpdate.
  ctrl.Step();
  EXPECT_EQ(ctrl.LiveObjectCount(), 0);
  EXPECT_EQ(obj->updates, 4);

  // Destruction unlists it too.
  obj->Start();
  EXPECT_EQ(ctrl.LiveObjectCount(), 1);
  // The live count drops at once, while the list itself is checked only after one more Step, which
  // must get by without the destroyed object.
  eng::DestroyImmediate(obj->GetGameObject());
  EXPECT_EQ(ctrl.LiveObjectCount(), 0);
  ctrl.Step();
  EXPECT_TRUE(ctrl.Objects().empty());
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// A fixed character and an empty collision check: the plane can spawn and step beside the item
// without collecting it through that check.
class Plane : public MyPlaneObject {
 public:
  PlayerCharacter GetCharacter() const override { return PlayerCharacter::Velda; }
  void CheckCollisions(ObjList<BulletObject>&, ObjList<EnemyObject>&, ObjList<ItemObject>&) override {}
};
struct Item : ItemObject {};
struct Effect : EffectObject {};

TEST(RunContextWriters, PlaneItemsAndEffectsAreListedWhileSpawned) {
  eng::EngineTestScope engine;
  auto* director = eng::GameObject::Create("stage")->AddComponent<StageDirector>();
  ObjController& ctrl = director->objController;
  auto* planeGo = eng::GameObject::Create("plane");
  // Placed before Spawn, because spawning already publishes the position: the first check of
  // playerPosition comes before any step.
  planeGo->GetTransform()->SetPosition({0, -160, 0});
  auto* plane = planeGo->AddComponent<Plane>();
  auto* item = eng::GameObject::Create("item")->AddComponent<Item>();
  auto* effect = eng::GameObject::Create("effect")->AddComponent<Effect>();
  // The list's type is spelled out because the three pointers have different types, from which no
  // common one would be deduced.
  for (BaseObject* o : std::initializer_list<BaseObject*>{plane, item, effect}) {
    o->Initialize();
    o->Spawn();
  }
  EXPECT_EQ(GameContext::player.Get(), plane);
  EXPECT_EQ(GameContext::playerPosition, eng::Vec3(0, -160, 0));
  EXPECT_EQ(ctrl.planeList.liveCount, 1);
  EXPECT_EQ(ctrl.GetItemCount(), 1);
  EXPECT_EQ(ctrl.GetEffectCount(), 1);
  // Every step the plane publishes where it is, on screen too.
  auto* camGo = eng::GameObject::Create("Main Camera");
  camGo->GetTransform()->SetPosition({0, 0, -10});
  auto* cam = camGo->AddComponent<eng::Camera>();
  cam->SetMain(true);
  // Moving the transform publishes nothing by itself; the one UpdateFrame after it does.
  planeGo->GetTransform()->SetPosition({10, -150, 0});
  ctrl.UpdateFrame();
  EXPECT_EQ(GameContext::playerPosition, eng::Vec3(10, -150, 0));
  // The expected point comes from the same camera, so the check does not depend on the screen's
  // size.
  const eng::Vec3 screen = cam->WorldToScreenPoint({10, -150, 0});
  EXPECT_EQ(GameContext::playerScreenPosition, eng::Vec2(screen.x, screen.y));
  plane->Despawn();
  item->Despawn();
  EXPECT_FALSE(GameContext::player);
  EXPECT_EQ(GameContext::playerPosition, eng::Vec3(10, -150, 0));  // kept while no plane lives
  EXPECT_EQ(ctrl.planeList.liveCount, 0);
  EXPECT_EQ(ctrl.GetItemCount(), 0);
  // From here the plane and the effect, which was never despawned, are destroyed while spawned.
  // Their counts must fall without a Despawn call.
  plane->Spawn();
  eng::DestroyImmediate(planeGo);
  eng::DestroyImmediate(effect->GetGameObject());
  EXPECT_FALSE(GameContext::player);
  EXPECT_EQ(ctrl.planeList.liveCount, 0);
  EXPECT_EQ(ctrl.GetEffectCount(), 0);
  // The counts are already 0; this step also has to leave the lists without entries for the
  // destroyed objects.
  ctrl.UpdateFrame();
  EXPECT_TRUE(ctrl.planeList.empty());
  EXPECT_TRUE(ctrl.effectList.empty());
}

}  // namespace
}  // namespace qv
