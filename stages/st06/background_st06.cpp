#include "stages/st06/background_st06.h"

#include "engine/anim/particle_system.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/tween/transform_tweens.h"
#include "presentation/background_parts.h"
#include "presentation/background_scene.h"

namespace qv {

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
        StopTweens();
        if (BackgroundCamera* cam = bgCamera1.Get()) cam->Detach();
        if (BackgroundCamera* cam = bgCamera2.Get()) cam->Attach();
        MaskFadeOut(2.0f);
        phase_ = Phase::P2;
      }
      break;
    case Phase::P2:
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

void BuildStage06Background(eng::Scene& scene) {
  using eng::Color;
  using eng::GameObject;
  GameObject* root1 = nullptr;
  BackgroundCamera* cam1 = nullptr;
  GameObject* root = bg::PlainGround(scene.GetName().c_str(), Color(0.45f, 0.45f, 0.6f, 1.0f), root1, cam1,
                                     BackgroundCamera::CtrlType::Manual);
  GameObject* root2 = bg::Child("CamRoot2", root, {0.0f, -6.0f, 60.0f});
  BackgroundCamera* cam2 = bg::Camera("Camera2", root2, {0.0f, 14.0f, 0.0f}, 40.0f, Color(0.03f, 0.03f, 0.06f, 1.0f),
                                      BackgroundCamera::CtrlType::Manual);
  GameObject* cloud = bg::Child("cloud", root, {0.0f, 10.0f, 30.0f});
  GameObject* sky1 = bg::Child("sky1", root);
  GameObject* sky2 = bg::Child("sky2", root);
  sky2->SetActive(false);
  GameObject* particles = bg::Child("particles", root, {0.0f, 8.0f, 70.0f});
  auto* ps = particles->AddComponent<eng::ParticleSystem>();
  ps->Settings().playOnAwake = false;
  auto* script = root->AddComponent<BgCtrl_St06>();
  script->bgCamera1 = cam1;
  script->bgCamera2 = cam2;
  script->camRoot1 = root1->GetTransform();
  script->camRoot2 = root2->GetTransform();
  script->cloudObj = cloud;
  script->eff_particle = ps;
  script->skyObj1 = sky1;
  script->skyObj2 = sky2;
  script->p1MaskFadeInAtFrame = 1800;
  script->p2AtFrame = 1920;
  script->p2PlayEffAtFrame = 2000;
  script->p2CameraMoveUpAtFrame = 2400;
  script->p2MaskFadeInAtFrame = 3600;
  script->p3AtFrame = 3720;
}

}  // namespace qv
