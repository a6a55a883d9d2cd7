/*
 * Runs the stage backgrounds from fixed-step counters: StartBackground arms a script, then each
 * Step adds one to the counter and fires whatever is set for exactly that frame. Within a run the
 * phases of stages 4 to 6 only move forward, and an event is tested only while its own phase is
 * current. Scene references are checked for null before use, so a missing part does not stop the
 * timing.
 */
#include "presentation/bg_ctrl_stages.h"

#include <cmath>

#include "effects/anim_components.h"
#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/template.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/tween/transform_tweens.h"
#include "presentation/background_masks.h"
#include "presentation/background_scene.h"

namespace qv {

namespace {
void MaskFadeIn(float s) {
  if (BackgroundMask* m = BackgroundMask::GetInstance()) m->FadeIn(s);
}
void MaskFadeOut(float s) {
  if (BackgroundMask* m = BackgroundMask::GetInstance()) m->FadeOut(s);
}
void SetMove(BgCameraMoveController* c, bool on) {
  if (c) c->startMove = on;
}
}  // namespace

// The start frame is ignored, because a looping flight has no timed events to skip.
void BgCtrl_Flight::StartBackground(std::int32_t) { SetMove(bgCamMove.Get(), true); }

// ---- stage 4 ----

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
    // Returning here holds the ground still during Pos1, the switching step included, so
    // maskFadeOutAtFrame and p2AtFrame must lie after pos2AtFrame to take effect.
    return;
  }
  if (n == maskFadeOutAtFrame) MaskFadeOut(3.0f);
  angle_ = std::fmod(angle_ + groundRotateSpeed_P1 * eng::Time::FixedDeltaTime(), 360.0f);
  // The factor is pi / 180: an angle_ of 90 degrees is written as about 1.571 radians.
  if (groundMaterial_) groundMaterial_->SetFloat("_Angle", angle_ * 0.017453292f);
  if (groundPhase_ == GroundPhase::P1 && n == p2AtFrame) {
    if (eng::Animator* a = camAnim.Get()) a->Play("LookFront", 0, 0.0f);
    groundPhase_ = GroundPhase::P2;
  }
}

// ---- stage 5 ----

void BgCtrl_St05::Awake() {
  BgCtrlBase::Awake();
  if (SpriteFadeGroup* g = fogFadeGroup.Get()) g->Init();
}

void BgCtrl_St05::StartBackground(std::int32_t f) {
  Begin(f);
  SetMove(bgCamMove.Get(), true);
}

// Recomputes speed² / (2 * distance), the constant deceleration that would stop the root at the
// target, from the current gap on each call. With x at -10, target 0 and speed 1 it gives -0.05,
// moves x to -9 and leaves a speed of 0.95. The step never subtracts from x, so the root has to
// start below the target, and a zero speed never closes a gap.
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
  // The rest of the way fits in one step, so snapping to the target prevents an overshoot.
  p.x = target;
  speed = 0.0f;
  deceleration = 0.0f;
  root->SetLocalPosition(p);
  return true;
}

void BgCtrl_St05::Step() {
  // P2 ends all stepping, braking included: a brake still unfinished at p2AtFrame gets its last
  // step there.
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
      // The callback runs when the fade ends, and the fog object may be gone by then, so it holds
      // a Ref and checks it again.
      g->FadeOut(2.0f, [fog] {
        if (eng::GameObject* go = fog.Get()) go->SetActive(false);
      });
    }
    phase_ = Phase::P2;
  }
  if (braking_ && BrakeStep(camHorizontalMoveRoot.Get(), 0.0f, speed_, deceleration_)) braking_ = false;
}

// ---- stage 6 ----

void BgCtrl_St06::StartBackground(std::int32_t f) {
  Begin(f);
  phase_ = Phase::P1;
  if (BackgroundCamera* c = bgCamera1.Get()) c->Attach();
}

void BgCtrl_St06::StopTweens() {
  if (tween1_.IsActive()) tween1_.Kill();
  if (tween2_.IsActive()) tween2_.Kill();
}

void BgCtrl_St06::Step() {
  if (!running_) return;
  const std::int32_t c = counter_;
  const std::int32_t n = ++counter_;
  switch (phase_) {
    case Phase::P1:
      // Only a stage started at its first frame raises the first camera.
      if (c == 0)
        if (eng::Transform* r = camRoot1.Get()) tween1_ = eng::DoLocalMoveY(r, 9.8f, 6.0f).SetEase(eng::Ease::Linear);
      if (n == p1MaskFadeInAtFrame) MaskFadeIn(2.0f);
      if (n == p2AtFrame) {
        // Killed before the cameras change, so the first root's move does not run on into P2.
        StopTweens();
        if (BackgroundCamera* cam = bgCamera1.Get()) cam->Detach();
        if (BackgroundCamera* cam = bgCamera2.Get()) cam->Attach();
        MaskFadeOut(2.0f);
        phase_ = Phase::P2;
      }
      break;
    case Phase::P2:
      // P2's frames also count from the stage's start, and must be greater than p2AtFrame because
      // this case first runs one step after the change.
      if (n == p2PlayEffAtFrame)
        if (eng::ParticleSystem* ps = eff_particle.Get()) ps->Play(true);
      if (n == p2CameraMoveUpAtFrame)
        if (eng::Transform* r = camRoot2.Get()) tween2_ = eng::DoLocalMoveY(r, 2.0f, 4.0f).SetEase(eng::Ease::Linear);
      if (n == p2MaskFadeInAtFrame) MaskFadeIn(2.0f);
      if (n == p3AtFrame) {
        StopTweens();
        if (eng::GameObject* go = cloudObj.Get()) go->SetActive(false);
        if (eng::ParticleSystem* ps = eff_particle.Get()) {
          ps->Stop(true);
          ps->Clear(true);
        }
        if (eng::GameObject* go = skyObj1.Get()) go->SetActive(false);
        if (eng::GameObject* go = skyObj2.Get()) go->SetActive(true);
        MaskFadeOut(2.0f);
        phase_ = Phase::P3;
      }
      break;
    case Phase::P3: break;
  }
}

void BgCtrl_St06::OnDestroy() {
  BgCtrlBase::OnDestroy();
  StopTweens();
}

// Pairs each concrete script with its class name as a string; the shared bases BgCtrl_Flight and
// BgCtrl_Phased are left out.
void RegisterBgCtrlTypes() {
  using eng::ComponentTypes;
  ComponentTypes::Register<BgCtrl_St01>("BgCtrl_St01");
  ComponentTypes::Register<BgCtrl_St02>("BgCtrl_St02");
  ComponentTypes::Register<BgCtrl_St03>("BgCtrl_St03");
  ComponentTypes::Register<BgCtrl_StEx>("BgCtrl_StEx");
  ComponentTypes::Register<BgCtrl_St04>("BgCtrl_St04");
  ComponentTypes::Register<BgCtrl_St05>("BgCtrl_St05");
  ComponentTypes::Register<BgCtrl_St06>("BgCtrl_St06");
}

}  // namespace qv
