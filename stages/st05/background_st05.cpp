#include "stages/st05/background_st05.h"

#include <cmath>

#include "effects/anim_components.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources.h"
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

namespace {

// The flight's loop: a whole number of every layer's tiles along z.
constexpr float kLoop = 64.0f;
// The stairway runs along x 0; the ramparts 20 units to its left.
constexpr float kRampartX = -20.0f;
// Height of the ramparts, the stairs and the terrace above the cloud sea.
constexpr float kFortressY = 4.0f;
// The gate's wall stands across the stairs this far along, out of the
// flight's sight; its texture is 28 x 9 1/3 units.
constexpr float kGateZ = 200.0f, kGateHalfWidth = 14.0f, kGateHeight = 28.0f / 3.0f;
// Where the camera rests before the gate: low over the terrace, looking on
// at the gate rather than down.
const eng::Vec3 kCameraInFlight{0.0f, 14.0f, -6.0f};
constexpr float kPitchInFlight = 52.0f;
const eng::Vec3 kCameraAtGate{0.0f, 10.0f, kGateZ - 12.0f};
constexpr float kPitchAtGate = 15.0f;

// Soft cloud banks before the camera, as children of it: (x, y, distance,
// scale, drift across), each drifting to and fro so the fog rolls.
struct Bank {
  float x, y, d, scale, drift, seconds;
};
constexpr Bank kBanks[] = {{-1.6f, 1.2f, 4.0f, 0.034f, 0.8f, 7.0f},
                           {1.8f, 0.2f, 4.5f, 0.04f, -0.9f, 9.0f},
                           {-0.6f, -1.6f, 5.0f, 0.045f, 1.0f, 8.0f},
                           {1.2f, -2.4f, 3.6f, 0.03f, -0.7f, 6.0f},
                           {0.0f, 2.4f, 5.5f, 0.05f, 0.6f, 10.0f}};

GameObject* FogBanks(GameObject* camera) {
  GameObject* fog = bg::Child("fog", camera);
  auto sprite = eng::Resources::Load<eng::Sprite>("Sprites/Backgrounds/St05/cloudbank");
  if (!sprite) eng::Log::Error("Background: sprite \"Sprites/Backgrounds/St05/cloudbank\" is missing; no fog");
  int i = 0;
  for (const Bank& b : kBanks) {
    GameObject* bank = bg::Child("bank", fog, {b.x, b.y, b.d});
    bank->GetTransform()->SetLocalScale({b.scale, b.scale, 1.0f});
    auto* r = bank->AddComponent<eng::SpriteRenderer>();
    r->SetSprite(sprite);
    r->SetFlipX(i % 2 == 1);
    r->SetColor(Color(0.8f, 0.78f, 0.86f, 0.75f));
    r->SetSortingLayerName("Default");
    r->SetSortingOrder(10 + i);
    r->SetRenderLayer(kBackgroundRenderLayer);
    auto* roll = bank->AddComponent<MovePositionAnimation>();
    roll->startPos = {b.x - b.drift, b.y, b.d};
    roll->endPos = {b.x + b.drift, b.y, b.d};
    roll->time = b.seconds;
    roll->loopType = FadeLoopType::PingPang;
    roll->curveType = FadeCurveType::Cos;
    roll->playOnAwake = true;
    ++i;
  }
  fog->SetActive(false);
  return fog;
}

// The terrace at the top of the stairs and the gate's wall across them; the
// wall is a layer stood up (its local z is height).
void Gate(GameObject* root) {
  bg::Layer("terrace", root, "St05/terrace", kGateHalfWidth, kFortressY, kGateZ - 10.0f, kGateZ, 8.0f, 1,
            Color(0.8f, 0.8f, 0.86f, 1.0f));
  GameObject* wall = bg::Child("gateWall", root, {0.0f, kFortressY, kGateZ});
  if (GameObject* gate = bg::Layer("gate", wall, "St05/gate", kGateHalfWidth, 0.0f, 0.0f, kGateHeight,
                                   2.0f * kGateHalfWidth, 2, Color(0.8f, 0.8f, 0.86f, 1.0f))) {
    gate->GetComponent<eng::MeshRenderer>()->GetSharedMaterial()->SetTextureScale(
        "_MainTex", eng::Vec2(1.0f, 2.0f * kGateHalfWidth / kGateHeight));
    wall->GetTransform()->SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
  }
}

}  // namespace

// Ramparts and a stone stairway on the fortress's ridge above a sea of clouds
// at dusk: the clouds far below, the fortress's stone nearer the camera (so it
// passes faster), wisps drifting over it and haze far off; the camera flies
// along the ramparts, then brakes sideways onto the stairway. Fog banks
// before the camera hide its move to the terrace before the great gate.
// Deep violet and slate with embers of watch fires, dark under the bullets.
void BuildStage05Background(eng::Scene& scene) {
  GameObject* root = GameObject::Create(scene.GetName());
  GameObject* horizontal = bg::Child("HorizontalRoot", root, {kRampartX, 0.0f, 0.0f});
  GameObject* rig = bg::Child("CameraRoot", horizontal);
  BgCameraMoveController* move = bg::Flight(rig, 0.08f, kLoop);
  BackgroundCamera* cam = bg::Camera("Camera", rig, kCameraInFlight, kPitchInFlight, Color(0.07f, 0.055f, 0.1f, 1.0f),
                                     BackgroundCamera::CtrlType::Auto);
  if (GameObject* ground =
          bg::StackedGround(root, "St05/ground", 60.0f, -40.0f, 260.0f, 32.0f, Color(0.85f, 0.85f, 0.9f, 1.0f),
                            bg::Plane{"St05/fortress", kFortressY, 64.0f, Color(0.85f, 0.85f, 0.9f, 1.0f)},
                            bg::Plane{"St05/mist", 8.0f, 64.0f, Color(0.6f, 0.58f, 0.7f, 0.4f)}, "St05/fog",
                            Color(0.45f, 0.42f, 0.5f, 1.0f))) {
    // The fortress's tile is 64 units across and 32 along.
    ground->GetComponent<eng::MeshRenderer>()->GetSharedMaterial()->SetTextureScale("_CanopyTex",
                                                                                    eng::Vec2(1.0f, 2.0f));
    auto* drift = ground->AddComponent<TextureDrift>();
    drift->texture = "_MistTex";
    drift->speed = eng::Vec2(0.008f, 0.002f);
  }
  Gate(root);
  // Holder 2 turned so that the camera, at its placement in the flight,
  // rests before the gate.
  GameObject* holder2 = bg::Child("CameraHolder2", root);
  eng::Transform* h = holder2->GetTransform();
  h->SetLocalEulerAngles({kPitchAtGate - kPitchInFlight, 0.0f, 0.0f});
  h->SetLocalPosition(kCameraAtGate - h->TransformDirection(kCameraInFlight));
  GameObject* fog = FogBanks(cam->GetGameObject());
  auto* script = root->AddComponent<BgCtrl_St05>();
  script->bgCamera = cam->GetTransform();
  script->bgCameraHolder2 = h;
  script->bgCamMove = move;
  script->camHorizontalMoveRoot = horizontal->GetTransform();
  // 20 units at 0.1 a step, slowing evenly: about 400 steps, nearly 7 s.
  script->horizontalMoveSpeed = 0.1f;
  script->fogFadeGroup = fog->AddComponent<SpriteFadeGroup>();
  script->p1MoveToStairsAtFrame = 3000;
  script->p1ShowFogAtFrame = 7200;
  script->p2AtFrame = 7800;
}

}  // namespace qv
