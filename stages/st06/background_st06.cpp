#include "stages/st06/background_st06.h"

#include <memory>
#include <string>

#include "engine/anim/particle_renderer.h"
#include "engine/anim/particle_system.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "engine/render/sprite.h"
#include "engine/resources.h"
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

namespace {

using eng::Color;
using eng::GameObject;

// The first camera's fortress: the curtain wall ahead, the near towers to
// either side, the starry sky far behind. The camera looks a little up at
// the wall and rises past its battlements.
constexpr float kWallZ = 16.0f, kTowerZ = 11.0f, kNightSkyZ = 70.0f;
constexpr float kCamera1Pitch = -8.0f;
// The climb and the dawn lie far along z, past the first camera's far plane;
// the second camera rises from 22 to 32 units over the sea of clouds at y 0
// (its root's local y goes from -8 to 2), looking a little down at it.
constexpr float kClimbZ = 1000.0f, kClimbY = 30.0f, kRoot2StartY = -8.0f, kCamera2Pitch = 10.0f;
// The dawn sky stands beyond the sea's far edge, its foot under the horizon,
// within the far plane (400 along the camera's view, which looks down).
constexpr float kSeaFar = 390.0f, kDawnSkyZ = 396.0f;
// The climb's sky is a wall of cloud: an opaque sheet filling the view from
// 45 units off (so nothing need draw behind it), passing down; nearer
// clouds pass faster before it.
constexpr float kCloudWallZ = 45.0f, kNearCloudZ = 20.0f;

// Light added over what lies behind: the sparkles and the sun's glow.
const char* AdditiveShader() {
  static const char* name = [] {
    eng::Shader::RegisterSprite("Background/Additive", eng::BlendMode::Additive);
    return "Background/Additive";
  }();
  return name;
}

// An upright quad facing the cameras (which look along +z) at depth z, with
// the texture's rect (u0, v0)-(u1, v1) across it, blended over what lies
// behind (or opaque when it hides it all) unless a shader is given; null
// when the texture is missing.
GameObject* Upright(const char* name, GameObject* parent, const std::string& texture, eng::WrapMode wrap, float x0,
                    float x1, float y0, float y1, float z, eng::Vec4 uv, int order, Color tint,
                    const char* shader = nullptr) {
  std::shared_ptr<eng::Texture> tex = bg::LoadTexture(texture, wrap);
  if (!tex) return nullptr;
  auto mesh = std::make_shared<eng::Mesh>(name);
  mesh->vertices = {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}};
  mesh->uv = {{uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}, {uv.x, uv.w}};
  mesh->triangles = {0, 1, 2, 0, 2, 3};
  mesh->RecalculateBounds();
  GameObject* go = bg::Child(name, parent);
  go->AddComponent<eng::MeshFilter>()->SetMesh(mesh);
  auto* r = go->AddComponent<eng::MeshRenderer>();
  if (!shader) shader = tint.a >= 1.0f && tex->IsOpaque() ? "Sprites/Opaque" : "Sprites/Default";
  auto m = std::make_shared<eng::Material>(eng::Shader::Find(shader), name);
  m->SetMainTexture(tex);
  m->SetMainColor(tint);
  r->SetSharedMaterial(m);
  r->SetSortingLayerName("Default");
  r->SetSortingOrder(order);
  r->SetRenderLayer(kBackgroundRenderLayer);
  return go;
}

// A tiled upright quad whose texture drifts by `drift` (uv a second).
GameObject* DriftingSheet(const char* name, GameObject* parent, const std::string& texture, float halfWidth, float y0,
                          float y1, float z, float tile, int order, Color tint, eng::Vec2 drift) {
  GameObject* go = Upright(name, parent, texture, eng::WrapMode::Repeat, -halfWidth, halfWidth, y0, y1, z,
                           eng::Vec4(0.0f, 0.0f, 2.0f * halfWidth / tile, (y1 - y0) / tile), order, tint);
  if (!go) return nullptr;
  auto* d = go->AddComponent<TextureDrift>();
  d->texture = "_MainTex";
  d->speed = drift;
  return go;
}

constexpr Color kStone(0.95f, 0.95f, 1.0f, 1.0f);

void Fortress(GameObject* root) {
  GameObject* f = bg::Child("fortress", root);
  // Only the sky above what the wall and towers hide from every height of
  // the rise: their tops (13 and 14.3) seen from the rise's top (9.8) meet
  // the sky at 23.8 and 38.4.
  Upright("night_sky", f, "St06/night_sky", eng::WrapMode::Clamp, -40.0f, 40.0f, 20.0f, 68.0f, kNightSkyZ,
          eng::Vec4(0, 0, 1, 1), 0, Color(1.0f, 1.0f, 1.0f, 1.0f));
  Upright("wall", f, "St06/wall", eng::WrapMode::Clamp, -9.0f, 9.0f, -8.0f, 24.0f, kWallZ, eng::Vec4(0, 0, 1, 1), 1,
          kStone);
  // The towers' texture has its inner edge on the left; the left tower's is mirrored.
  Upright("tower_left", f, "St06/tower", eng::WrapMode::Clamp, -6.3f, -3.8f, -6.0f, 26.0f, kTowerZ,
          eng::Vec4(1, 0, 0, 1), 3, kStone);
  Upright("tower_right", f, "St06/tower", eng::WrapMode::Clamp, 3.8f, 6.3f, -6.0f, 26.0f, kTowerZ,
          eng::Vec4(0, 0, 1, 1), 3, kStone);
}

// The sparkles rising round the second camera as it climbs: a slow, sparse
// stream of faint gold and pale blue glints from below the view, fading in
// and out; soft, so that they never pass for bullets.
eng::ParticleSystem* Sparkles(GameObject* root2) {
  GameObject* go = bg::Child("sparkles", root2, {0.0f, -14.0f, 14.0f});
  auto* ps = go->AddComponent<eng::ParticleSystem>();
  eng::ParticleSettings& s = ps->Settings();
  s.playOnAwake = false;
  s.looping = true;
  s.duration = 10.0f;
  s.startLifetime = eng::ParticleRange(7.0f, 10.0f);
  s.startSpeed = eng::ParticleRange(1.4f, 2.6f);
  s.startSize = eng::ParticleRange(0.3f, 0.75f);
  s.startRotation = eng::ParticleRange(0.0f, 0.8f);
  s.startColor = eng::ParticleColor(Color(0.85f, 0.7f, 0.42f, 0.75f), Color(0.6f, 0.66f, 0.85f, 0.6f));
  s.rateOverTime = 10.0f;
  s.maxParticles = 200;
  s.shapeRadius = 9.0f;
  s.shapeAngle = 90.0f;
  s.shapeArc = 30.0f;
  s.colorOverLifetime = eng::Gradient(
      {{0.0f, Color(1, 1, 1, 0)}, {0.2f, Color(1, 1, 1, 1)}, {0.7f, Color(1, 1, 1, 1)}, {1.0f, Color(1, 1, 1, 0)}});
  // The same glints on every run, so frames of the scene can be compared.
  s.autoRandomSeed = false;
  s.randomSeed = 606;
  auto* r = go->AddComponent<eng::ParticleSystemRenderer>();
  auto sprite = eng::Resources::Load<eng::Sprite>("Sprites/Backgrounds/St06/sparkle");
  if (!sprite) eng::Log::Error("Background: sprite \"Sprites/Backgrounds/St06/sparkle\" is missing; no sparkles");
  r->SetSprite(sprite);
  r->SetSharedMaterial(std::make_shared<eng::Material>(eng::Shader::Find(AdditiveShader()), "sparkles"));
  r->SetSortingLayerName("Default");
  r->SetSortingOrder(10);
  r->SetRenderLayer(kBackgroundRenderLayer);
  return ps;
}

// The clouds the second camera climbs through, passing down before the
// cloud wall, darker and faster.
GameObject* Clouds(GameObject* root) {
  GameObject* clouds = bg::Child("clouds", root);
  DriftingSheet("cloud_near", clouds, "St06/cloud", 14.0f, 0.0f, 44.0f, kClimbZ + kNearCloudZ, 20.0f, 2,
                Color(0.72f, 0.72f, 0.78f, 0.9f), eng::Vec2(-0.006f, 0.09f));
  return clouds;
}

// Above the clouds at dawn: the sea of clouds with a higher deck of billows
// and wisps over it, hazed warm toward the horizon, under the dawn sky with
// the sun low ahead.
GameObject* Dawn(GameObject* root) {
  GameObject* dawn = bg::Child("sky2", root);
  Upright("dawn_sky", dawn, "St06/dawn_sky", eng::WrapMode::Clamp, -230.0f, 230.0f, -4.0f, 200.0f, kClimbZ + kDawnSkyZ,
          eng::Vec4(0, 0, 1, 1), 0, Color(1.0f, 1.0f, 1.0f, 1.0f));
  if (GameObject* sea = bg::StackedGround(dawn, "St06/cloud_sea", 240.0f, kClimbZ - 10.0f, kClimbZ + kSeaFar, 48.0f,
                                          Color(1.0f, 1.0f, 1.0f, 1.0f),
                                          bg::Plane{"St06/cloud_deck", 5.0f, 64.0f, Color(1.0f, 1.0f, 1.0f, 0.9f)},
                                          bg::Plane{"St06/mist", 10.0f, 40.0f, Color(1.0f, 0.8f, 0.7f, 0.35f)},
                                          "St06/dawn_haze", Color(1.0f, 1.0f, 1.0f, 1.0f))) {
    auto* deck = sea->AddComponent<TextureDrift>();
    deck->texture = "_CanopyTex";
    deck->speed = eng::Vec2(0.0f, 0.006f);
    auto* wisps = sea->AddComponent<TextureDrift>();
    wisps->texture = "_MistTex";
    wisps->speed = eng::Vec2(0.004f, 0.012f);
  }
  // Before the sea's far part, where the horizon seen through them is at
  // about y 3: the haze along it and the sun's light.
  Upright("horizon", dawn, "St06/horizon", eng::WrapMode::Clamp, -200.0f, 200.0f, -10.0f, 14.0f, kClimbZ + 350.0f,
          eng::Vec4(0, 0, 1, 1), 1, Color(1.0f, 1.0f, 1.0f, 1.0f));
  Upright("sun_glow", dawn, "St06/sun_glow", eng::WrapMode::Clamp, -60.0f, 60.0f, -30.0f, 40.0f, kClimbZ + 340.0f,
          eng::Vec4(0, 0, 1, 1), 2, Color(1.0f, 1.0f, 1.0f, 1.0f), AdditiveShader());
  dawn->SetActive(false);
  return dawn;
}

}  // namespace

// Stage 6: the Sleepless Fortress by night, the first camera rising up its
// wall past lit windows and banners to the battlements, its towers to either
// side and the keep's spires against the stars; then the second camera
// climbing through the clouds among rising sparkles; then above them, over a
// sea of clouds under the dawn sun. Cold blue stone by night, rose and muted
// gold at dawn, dark enough for the bullets throughout.
void BuildStage06Background(eng::Scene& scene) {
  GameObject* root = GameObject::Create(scene.GetName());
  GameObject* root1 = bg::Child("CamRoot1", root);
  BackgroundCamera* cam1 = bg::Camera("Camera1", root1, {0.0f, 0.0f, 0.0f}, kCamera1Pitch,
                                      Color(0.03f, 0.04f, 0.07f, 1.0f), BackgroundCamera::CtrlType::Manual);
  Fortress(root);
  GameObject* climb = bg::Child("Climb", root, {0.0f, kClimbY, kClimbZ});
  GameObject* root2 = bg::Child("CamRoot2", climb, {0.0f, kRoot2StartY, 0.0f});
  BackgroundCamera* cam2 = bg::Camera("Camera2", root2, {0.0f, 0.0f, 0.0f}, kCamera2Pitch,
                                      Color(0.07f, 0.08f, 0.13f, 1.0f), BackgroundCamera::CtrlType::Manual);
  // It covers the view from the climb's foot (22) to its top (32).
  GameObject* sky1 = DriftingSheet("sky1", root, "St06/cloud_wall", 30.0f, -24.0f, 56.0f, kClimbZ + kCloudWallZ, 32.0f,
                                   0, Color(1.0f, 1.0f, 1.0f, 1.0f), eng::Vec2(0.004f, 0.05f));
  if (!sky1) sky1 = bg::Child("sky1", root);
  GameObject* cloud = Clouds(root);
  GameObject* sky2 = Dawn(root);
  auto* script = root->AddComponent<BgCtrl_St06>();
  script->bgCamera1 = cam1;
  script->bgCamera2 = cam2;
  script->camRoot1 = root1->GetTransform();
  script->camRoot2 = root2->GetTransform();
  script->cloudObj = cloud;
  script->eff_particle = Sparkles(root2);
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
