/*
 * Assembles a play field outside the normal run flow and starts a stage's waves in it.
 * StartStagePreview publishes the factories, loads the data and builds the field, background,
 * controller and plane, in that order, and calls OnStageStart last. Behaviours placed in the scene
 * then work frame by frame: the pilot holds fire and steers a character's plane, while another
 * waits for the background script. The factories stay in a static until StopStagePreview or the
 * next start.
 */
#include "flow/stage_preview.h"

#include <algorithm>
#include <memory>

#include "barrage/my_plane_factory.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_ref.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/template.h"
#include "engine/transform.h"
#include "flow/game_controller.h"
#include "flow/game_director.h"
#include "flow/game_registration.h"
#include "flow/play_field.h"
#include "presentation/background_masks.h"
#include "presentation/background_scene.h"
#include "presentation/bg_ctrl_base.h"
#include "stg/game_context_published.h"
#include "stg/game_context_run.h"
#include "stg/game_input.h"
#include "stg/my_plane_object.h"
#include "stg/player_status.h"
#include "stg/stg_collider.h"
#include "stg/stg_math.h"

namespace qv {

namespace {

// Takes no hits and shoots nothing; drifts left and right so aimed shots move.
class PreviewPlane : public MyPlaneObject {
 public:
  PlayerCharacter GetCharacter() const override { return PlayerCharacter::Velda; }
  // Left empty, so none of the three lists is tested against this plane: bullets, enemies and
  // items pass through it.
  void CheckCollisions(ObjList<BulletObject>&, ObjList<EnemyObject>&, ObjList<ItemObject>&) override {}

 protected:
  void OnUpdate() override {
    // A full sweep takes 600 frames, 0.6 degrees each: at frameTime 150 the angle is 90 and x is
    // 120, at 300 it is back at 0, at 450 it is -120.
    const float x = StgMath::SinDeg(static_cast<float>(frameTime) * 0.6f) * 120.0f;
    GetTransform()->SetPosition({x, StgConstants::DefaultPlayerPosition.y, 0.0f});
    // Runs after the move, so the base update works from this frame's position.
    MyPlaneObject::OnUpdate();
  }
};

// Keeps the character's plane firing and out of harm, as the touch
// controls' shot toggle would, and sweeps it along the bottom on the pad.
class PreviewPilot : public eng::Behaviour {
 public:
  eng::Ref<MyPlaneObject> plane;

 protected:
  void LateUpdate() override {
    VirtualButtonState::virtualKeyShoot = true;
    ++frame_;
    // The horizontal part is 1.2 at the start of the cycle, 0 at frame 150 and -1.2 at frame 300.
    // Over 600 frames the two directions cancel out, so the input itself favours neither side.
    VirtualButtonState::SetMoveVector({StgMath::CosDeg(static_cast<float>(frame_) * 0.6f) * 1.2f, 0.0f});
    // Renewed on each LateUpdate rather than once, so the protection does not lapse while the
    // pilot lives.
    if (MyPlaneObject* p = plane.Get()) p->SetInvincible(600, false);
  }

 private:
  std::int32_t frame_ = 0;
};

// Starts the background script once the stage's background scene is in,
// and lifts the cover.
class PreviewBackgroundStart : public eng::Behaviour {
 protected:
  void Update() override {
    BgCtrlBase* script = GameContext::backgroundScript.Get();
    // The background scene may need some frames to come in, so this asks again each frame until
    // its script has published itself.
    if (!script) return;
    const StageDirector* stage = dynamic_cast<StageDirector*>(StageRegistry::Running());
    // The stage may have counted on while the scene was loading, so the script starts at the
    // stage's present frame. Without a running director it starts at 0.
    script->StartBackground(stage ? stage->GetFrame() : 0);
    if (BackgroundMask* mask = BackgroundMask::GetInstance()) mask->FadeOut(0.5f);
    // Ends the polling; otherwise the next Update would start the background again.
    eng::Destroy(GetGameObject());
  }
};

// Created empty on first use. Resetting it when no preview has run does nothing.
std::unique_ptr<FactorySet>& PreviewFactories() {
  static std::unique_ptr<FactorySet> factories;
  return factories;
}

}  // namespace

void StopStagePreview() { PreviewFactories().reset(); }

MyPlaneObject* PlacePreviewPlane() {
  eng::GameObject* go = eng::GameObject::Create("PreviewPlane");
  go->GetTransform()->SetPosition(StgConstants::DefaultPlayerPosition);
  auto* sprite = go->AddComponent<eng::SpriteRenderer>();
  sprite->SetSprite(eng::SpriteRef("Sprites/placeholder_generic", "plane").Get());
  sprite->SetSortingLayerName("player");
  auto* collider = go->AddComponent<STGCollider>();
  collider->circle_radius = 2.0f;
  return go->AddComponent<PreviewPlane>();
}

bool StartStagePreview(const std::string& path, std::optional<PlayerCharacter> character, std::int32_t powerLevel) {
  RegisterGameTypes();
  auto& factories = PreviewFactories();
  // The new set is built before an older one is destroyed by the assignment. When a later step
  // fails, the set stays here until the next start or StopStagePreview.
  factories = std::make_unique<FactorySet>();
  factories->LoadNow();
  factories->Publish();
  auto data = eng::Resources::Load<StageData>(path);
  if (!data) {
    eng::Log::Error("Stage preview: \"{0}\" is no stage data", path);
    return false;
  }
  // The result is not used; the call is made for its effect, ahead of the play field.
  GameDirector::GetInstance();
  StageDirector* director = PlayField::Create(true);
  PlaySceneBackground::Build(director->GetGameObject()->GetComponentInChildren<eng::Camera>(true));
  if (!data->bgSceneName.empty()) {
    eng::SceneManager::LoadScene(data->bgSceneName, eng::LoadSceneMode::Additive);
    // The cover stays up until this behaviour finds the script and fades it out. A stage without a
    // background scene has no such script to wait for, so the other branch hides the cover at
    // once.
    eng::GameObject::Create("PreviewBackgroundStart")->AddComponent<PreviewBackgroundStart>();
  } else if (BackgroundMask* mask = BackgroundMask::GetInstance()) {
    mask->HideNow();
  }
  auto* controller = eng::GameObject::Create("GameController")->AddComponent<GameController>();
  controller->SetStageData(data);

  if (character) {
    auto tpl = eng::Resources::Load<eng::ObjectTemplate>(MyPlaneFactory::PathOf(*character));
    eng::GameObject* go = tpl ? tpl->Instantiate(StgConstants::DefaultPlayerPosition, eng::Quat(1, 0, 0, 0)) : nullptr;
    MyPlaneObject* plane = go ? go->GetComponent<MyPlaneObject>() : nullptr;
    // Covers a missing template, a failed instantiation and a template without a plane component;
    // the stage is not started in any of these cases.
    if (!plane) {
      eng::Log::Error("Stage preview: no plane for character {0}", static_cast<int>(*character));
      return false;
    }
    // The pilot steers by writing a pad vector, so touch-pad movement has to be the chosen
    // control.
    GameContext::moveControl = MoveControlType::Touchpad;
    // Level 3 gives 300; levels outside the range are clamped first, so 0 gives 100 and 9 gives
    // 400. Set before Initialize and Spawn, so both find the chosen power.
    PlayerStatus::power = std::clamp(powerLevel, 1, 4) * 100;
    plane->Initialize();
    plane->Spawn();
    eng::GameObject::Create("PreviewPilot")->AddComponent<PreviewPilot>()->plane = plane;
    controller->OnStageStart(true, 0);
    return true;
  }

  MyPlaneObject* plane = PlacePreviewPlane();
  plane->Initialize();
  plane->Spawn();

  controller->OnStageStart(true, 0);
  return true;
}

}  // namespace qv
