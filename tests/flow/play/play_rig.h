#pragma once
// A headless play field for the barrage tests: the stage rig, the game's
// registered types, the real factories loaded from assets/, and a fixture
// plane that takes hits and counts grazes the way the player's collision
// check does (first hittable bullet only, then every grazeable one).

#include <cstdint>
#include <memory>
#include <string>

#include "barrage/barrage_compiler.h"
#include "barrage/bullet_object_cs.h"
#include "barrage/emitter_object_cs.h"
#include "barrage/my_plane_factory.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/routine.h"
#include "engine/transform.h"
#include "fixture_plane.h"
#include "flow/game_registration.h"
#include "flow/play_field.h"
#include "stg/game_context_fight.h"
#include "stg/game_context_plane.h"
#include "stg/game_context_run.h"
#include "stg/game_context_stage.h"
#include "stg/game_input.h"
#include "stg/my_plane_object.h"
#include "stg/stg_collider.h"
#include "tests/flow/stage_test_support.h"

namespace qv {

// A compiled bullet record from JSON fields; still and shown at once unless
// the fields say otherwise.
inline std::shared_ptr<BulletRuntimeData> StillBulletData(const std::string& fields) {
  BulletData d;
  d.moveSpeed = "0";
  d.useSpawnEffect = false;
  eng::ReadFields(eng::ParseJson("{" + fields + "}"), d);
  return std::make_shared<BulletRuntimeData>(BarrageCompiler::CompileBullet(d, "bullet"));
}

// The touch controls' road: the pad and the shot button write the virtual
// state, each step's latch takes it; the virtual shot key is held. Put back
// to the keyboard on leaving.
struct TouchPadScheme {
  TouchPadScheme() {
    GameContext::moveControl = MoveControlType::Touchpad;
    InputSettings::inputSource = InputSourceType::VirtualButton;
    InputSettings::touchMoveMode = TouchMoveMode::TouchPad;
    GameContext::stageState = GameControllerState::Play;
    GameInput::screenToFieldDelta = [](eng::Vec2 d) { return d; };
    GameInput::inputEnabled = true;
    VirtualButtonState::Reset();
    VirtualButtonState::virtualKeyShoot = true;
  }
  ~TouchPadScheme() {
    VirtualButtonState::Reset();
    GameInput::screenToFieldDelta = nullptr;
    GameContext::stageState = GameControllerState::None;
    GameContext::moveControl = MoveControlType::Keyboard;
  }
};

class PlayRig {
 public:
  PlayRig() {
    RegisterGameTypes();
    factories.LoadNow();
    factories.Publish();
    stage.stage->Stop();  // the rig steps the controller itself
    field = PlayField::Create(false);
    GameContext::bossFightActive = false;
    GameContext::playerPosition = {0.0f, -160.0f, 0.0f};
    StgRandom::SetSeed(1234);
  }
  ~PlayRig() {
    GameContext::bossFightActive = false;
    GameContext::playerPosition = {0.0f, 0.0f, 0.0f};
  }

  ObjController& Controller() { return field->objController; }
  // A character's plane from its template (loaded on a worker thread), or null.
  MyPlaneObject* LoadAndCreatePlane(PlayerCharacter who, eng::Vec3 at) {
    MyPlaneFactory& f = factories.myPlaneFactory;
    bool loaded = false;
    auto load = [&]() -> eng::Routine {
      co_await f.LoadPlane(who);
      loaded = true;
    };
    eng::Routines::Start(load());
    if (!stage.engine.FramesUntil([&] { return loaded; }, 200000)) return nullptr;
    return f.CreatePlane(who, at);
  }
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) field->objController.UpdateFrame();
  }

  // A profile read from JSON text (a BarrageProfile document without "$type").
  std::shared_ptr<BarrageProfile> Profile(const std::string& json, const std::string& name = "test") {
    auto p = std::make_shared<BarrageProfile>();
    eng::ReadFields(eng::ParseJson(json), *p);
    p->assetName = name;
    return p;
  }
  std::shared_ptr<const BarrageTemplate> Compile(const std::shared_ptr<BarrageProfile>& p) {
    return factories.compiler.CompileEx(p, false);
  }

  // An emitter playing root emitter i, placed at its record's position.
  EmitterObject_CS* StartEmitter(const std::shared_ptr<const BarrageTemplate>& barrage, std::size_t i = 0,
                                 bool stage = false) {
    EmitterObject_CS* e = stage ? factories.emitterFactory.AcquireStageEmitter() : factories.emitterFactory.Acquire();
    const EmitterTemplate* t = barrage->rootEmitters[i];
    e->Setup(barrage->Share(t), t->posX, t->posY, true);
    e->Spawn();
    return e;
  }

  FixturePlane* SpawnPlane(eng::Vec3 position, float hitRadius = 2.0f) {
    eng::GameObject* go = eng::GameObject::Create("plane");
    go->GetTransform()->SetPosition(position);
    auto* c = go->AddComponent<STGCollider>();
    c->type = ColliderType::Circle;
    c->circle_radius = hitRadius;
    auto* plane = go->AddComponent<FixturePlane>();
    plane->grazeRadius = 24.0f;
    plane->Initialize();
    plane->Spawn();
    return plane;
  }

  int LiveBullets() { return field->objController.bulletList.liveCount; }

  // A character's plane template, loaded on a worker thread: bound by frames, not time.
  bool LoadPlane(PlayerCharacter who) {
    bool loaded = false;
    auto load = [&]() -> eng::Routine {
      co_await factories.myPlaneFactory.LoadPlane(who);
      loaded = true;
    };
    eng::Routines::Start(load());
    return stage.engine.FramesUntil([&] { return loaded; }, 200000);
  }

  StageRig stage;
  FactorySet factories;
  StageDirector* field = nullptr;
};

}  // namespace qv
