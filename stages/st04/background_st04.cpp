#include "stages/st04/background_st04.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/time.h"
#include "presentation/background_parts.h"
#include "presentation/background_scene.h"

namespace qv {

void BgCtrl_St04::Awake() {
  BgCtrlBase::Awake();
  if (eng::MeshRenderer* g = ground.Get()) groundMaterial_ = g->GetMaterialInstance();
  groundPhase_ = GroundPhase::P1;
}

void BgCtrl_St04::StartBackground(std::int32_t f) {
  cameraPhase_ = CameraPhase::Pos1;
  groundPhase_ = GroundPhase::P1;
  Begin(f);
  if (!groundMaterial_)
    if (eng::MeshRenderer* g = ground.Get()) groundMaterial_ = g->GetMaterialInstance();
  angle_ = groundMaterial_ ? groundMaterial_->GetFloat("_Angle") : 0.0f;
  SetMove(bgCamMove1.Get(), true);
  if (BackgroundCamera* c = bgCamera1.Get()) c->Attach();
}

void BgCtrl_St04::Step() {
  if (!running_) return;
  const std::int32_t n = ++counter_;
  if (cameraPhase_ == CameraPhase::Pos1) {
    if (n == maskFadeInAtFrame) MaskFadeIn(3.0f);
    if (n == pos2AtFrame) {
      SetMove(bgCamMove1.Get(), false);
      if (BackgroundCamera* c = bgCamera1.Get()) c->Detach();
      if (BackgroundCamera* c = bgCamera2.Get()) c->Attach();
      cameraPhase_ = CameraPhase::Pos2;
    }
    return;
  }
  if (n == maskFadeOutAtFrame) MaskFadeOut(3.0f);
  angle_ = std::fmod(angle_ + groundRotateSpeed_P1 * eng::Time::FixedDeltaTime(), 360.0f);
  if (groundMaterial_) groundMaterial_->SetFloat("_Angle", angle_ * 0.017453292f);
  if (groundPhase_ == GroundPhase::P1 && n == p2AtFrame) {
    if (eng::Animator* a = camAnim.Get()) a->Play("LookFront", 0, 0.0f);
    groundPhase_ = GroundPhase::P2;
  }
}

void BuildStage04Background(eng::Scene& scene) {
  using eng::Color;
  using eng::GameObject;
  GameObject* rig = nullptr;
  BackgroundCamera* cam1 = nullptr;
  GameObject* ground = nullptr;
  GameObject* root = bg::PlainGround(scene.GetName().c_str(), Color(0.55f, 0.5f, 0.6f, 1.0f), rig, cam1,
                                     BackgroundCamera::CtrlType::Manual, &ground);
  GameObject* pos2 = bg::Child("CameraPos2", root, {0.0f, 30.0f, 20.0f});
  BackgroundCamera* cam2 = bg::Camera("Camera2", pos2, {0.0f, 0.0f, 0.0f}, 85.0f, Color(0.02f, 0.02f, 0.03f, 1.0f),
                                      BackgroundCamera::CtrlType::Manual);
  auto* script = root->AddComponent<BgCtrl_St04>();
  script->bgCamMove1 = bg::Flight(rig, 0.1f, 48.0f);
  script->bgCamera1 = cam1;
  script->bgCamera2 = cam2;
  script->maskFadeInAtFrame = 1500;
  script->pos2AtFrame = 1700;
  script->maskFadeOutAtFrame = 1710;
  if (ground) script->ground = ground->GetComponent<eng::MeshRenderer>();
  script->groundRotateSpeed_P1 = 4.0f;
  script->p2AtFrame = 3600;
}

}  // namespace qv
