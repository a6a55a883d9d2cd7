#include "stages/st05/background_st05.h"

#include <cmath>

#include "effects/anim_components.h"
#include "engine/game_object.h"
#include "engine/render/sprite_ref.h"
#include "engine/render/sprite_renderer.h"
#include "engine/template.h"
#include "engine/transform.h"
#include "presentation/background_parts.h"
#include "presentation/background_scene.h"

namespace qv {

using eng::Color;
using eng::GameObject;

void BgCtrl_St05::Awake() {
  BgCtrlBase::Awake();
  if (SpriteFadeGroup* g = fogFadeGroup.Get()) g->Init();
}

void BgCtrl_St05::StartBackground(std::int32_t f) {
  Begin(f);
  SetMove(bgCamMove.Get(), true);
}

bool BgCtrl_St05::BrakeStep(eng::Transform* root, float target, float& speed, float& deceleration) {
  if (!root) return true;
  eng::Vec3 p = root->GetLocalPosition();
  const float d = std::fabs(target - p.x);
  if (d > std::fabs(speed)) {
    deceleration = speed * speed / (-2.0f * d);
    if (speed < 0.0f) speed = 0.0f;
    p.x += speed;
    speed += deceleration;
    root->SetLocalPosition(p);
    return false;
  }
  p.x = target;
  speed = 0.0f;
  deceleration = 0.0f;
  root->SetLocalPosition(p);
  return true;
}

void BgCtrl_St05::Step() {
  if (!running_ || phase_ != Phase::P1) return;
  const std::int32_t n = ++counter_;
  if (n == p1MoveToStairsAtFrame) {
    braking_ = true;
    speed_ = horizontalMoveSpeed;
  }
  if (n == p1ShowFogAtFrame) {
    if (SpriteFadeGroup* g = fogFadeGroup.Get()) {
      g->GetGameObject()->SetActive(true);
      g->FadeIn(3.0f);
    }
  }
  if (n == p2AtFrame) {
    SetMove(bgCamMove.Get(), false);
    if (eng::Transform* cam = bgCamera.Get(); cam && bgCameraHolder2.Get())
      cam->SetParent(bgCameraHolder2.Get(), false);
    if (SpriteFadeGroup* g = fogFadeGroup.Get()) {
      eng::Ref<eng::GameObject> fog = g->GetGameObject();
      g->FadeOut(2.0f, [fog] {
        if (eng::GameObject* go = fog.Get()) go->SetActive(false);
      });
    }
    phase_ = Phase::P2;
  }
  if (braking_ && BrakeStep(camHorizontalMoveRoot.Get(), 0.0f, speed_, deceleration_)) braking_ = false;
}

void BuildStage05Background(eng::Scene& scene) {
  GameObject* rig = nullptr;
  BackgroundCamera* cam = nullptr;
  GameObject* root = bg::PlainGround(scene.GetName().c_str(), Color(0.5f, 0.55f, 0.5f, 1.0f), rig, cam);
  GameObject* horizontal = bg::Child("HorizontalRoot", root, {-20.0f, 0.0f, 0.0f});
  rig->GetTransform()->SetParent(horizontal->GetTransform(), false);
  GameObject* holder2 = bg::Child("CameraHolder2", root, {0.0f, 6.0f, 120.0f});
  GameObject* fog = bg::Child("fog", root, {0.0f, 4.0f, 40.0f});
  auto* fogSprite = fog->AddComponent<eng::SpriteRenderer>();
  fogSprite->SetSprite(eng::SpriteRef("Sprites/Effects/effects", "white").Get());
  fogSprite->SetColor(Color(0.3f, 0.32f, 0.36f, 0.4f));
  fogSprite->SetRenderLayer(kBackgroundRenderLayer);
  fog->GetTransform()->SetLocalScale({20.0f, 8.0f, 1.0f});
  auto* fogGroup = fog->AddComponent<SpriteFadeGroup>();
  fog->SetActive(false);
  auto* script = root->AddComponent<BgCtrl_St05>();
  script->bgCamera = cam->GetTransform();
  script->bgCameraHolder2 = holder2->GetTransform();
  script->bgCamMove = bg::Flight(rig, 0.1f, 48.0f);
  script->camHorizontalMoveRoot = horizontal->GetTransform();
  script->horizontalMoveSpeed = 0.1f;
  script->fogFadeGroup = fogGroup;
  script->p1MoveToStairsAtFrame = 1200;
  script->p1ShowFogAtFrame = 1500;
  script->p2AtFrame = 3000;
}

}  // namespace qv
