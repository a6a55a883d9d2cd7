#include "stages/st04/background_st04.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "engine/time.h"
#include "engine/ui/animation_curve.h"
#include "presentation/background_parts.h"
#include "presentation/background_scene.h"

namespace qv {

using eng::Color;
using eng::GameObject;
using eng::Vec3;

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

namespace {

// The shrine's ground in one opaque pass: the grass (tiled), the stone court
// over it (one picture round the floor's centre) and the bronze floor over
// that, its picture turned by "_Angle" (radians) about the same centre; then
// haze by the distance from the eye, as far things fade by day. The gate
// pillars draw with it too, with no court or floor. The turn and the court's
// place are linear in the position, so the vertices work them out.
constexpr const char* kShrineVertex = R"(#version 330 core
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec2 a_UV;
uniform mat4 u_ViewProj;
uniform vec4 _MainTex_ST;
uniform vec4 _Disc;
uniform float _Angle;
out vec2 v_UV;
out vec4 v_FloorUV;
out vec3 v_Ray;
void main() {
  gl_Position = u_ViewProj * vec4(a_Position, 1.0);
  v_UV = a_UV * _MainTex_ST.xy + _MainTex_ST.zw;
  vec2 d = a_Position.xz - _Disc.xy;
  float c = cos(_Angle), s = sin(_Angle);
  v_FloorUV = vec4(d / (2.0 * _Disc.w) + 0.5, vec2(c * d.x - s * d.y, s * d.x + c * d.y) / (2.0 * _Disc.z) + 0.5);
  vec4 eye = inverse(u_ViewProj) * vec4(0.0, 0.0, 1.0, 0.0);
  v_Ray = a_Position - eye.xyz / eye.w;
}
)";

constexpr const char* kShrineFragment = R"(#version 330 core
in vec2 v_UV;
in vec4 v_FloorUV;
in vec3 v_Ray;
uniform sampler2D _MainTex;
uniform sampler2D _CourtTex;
uniform sampler2D _DiscTex;
uniform vec4 _Color;
uniform vec4 _CourtColor;
uniform vec4 _DiscColor;
uniform vec4 _Haze;
uniform vec4 _HazeColor;
out vec4 fragColor;
void main() {
  vec3 c = texture(_MainTex, v_UV).rgb * _Color.rgb;
  vec4 court = texture(_CourtTex, v_FloorUV.xy) * _CourtColor;
  c = mix(c, court.rgb, court.a);
  vec4 disc = texture(_DiscTex, v_FloorUV.zw) * _DiscColor;
  c = mix(c, disc.rgb, disc.a);
  float haze = smoothstep(_Haze.x, _Haze.y, length(v_Ray)) * _Haze.z;
  fragColor = vec4(mix(c, _HazeColor.rgb, haze), 1.0);
}
)";

const char* ShrineShader() {
  static const char* name = [] {
    eng::Shader::Register(std::make_shared<eng::Shader>("Background/ShrineGround", eng::BlendMode::Opaque,
                                                        kShrineVertex, kShrineFragment));
    return "Background/ShrineGround";
  }();
  return name;
}

// The flight's gates: one every 12 units along the path, so the loop's 48
// units hold a whole number of them; their beams are in the canopy.
constexpr float kGateEvery = 12.0f, kPillarX = 1.97f, kPillarHalf = 0.2f, kBeamHeight = 6.0f;

// The pillars as upright quads facing the camera, in one mesh over the
// flight's length; hazed with distance as the ground's fog hazes.
void GatePillars(GameObject* root) {
  std::shared_ptr<eng::Texture> tex = bg::LoadTexture("St04/pillar", eng::WrapMode::Clamp);
  if (!tex) return;
  auto mesh = std::make_shared<eng::Mesh>("pillars");
  for (float z = -3 * kGateEvery; z <= 252.0f; z += kGateEvery)
    for (float side : {-1.0f, 1.0f}) {
      const float x = side * kPillarX;
      const auto at = std::uint32_t(mesh->vertices.size());
      mesh->vertices.insert(mesh->vertices.end(), {{x - kPillarHalf, 0.0f, z},
                                                   {x + kPillarHalf, 0.0f, z},
                                                   {x + kPillarHalf, kBeamHeight, z},
                                                   {x - kPillarHalf, kBeamHeight, z}});
      mesh->uv.insert(mesh->uv.end(), {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}});
      mesh->triangles.insert(mesh->triangles.end(), {at, at + 1, at + 2, at, at + 2, at + 3});
    }
  mesh->RecalculateBounds();
  GameObject* go = bg::Child("pillars", root);
  go->AddComponent<eng::MeshFilter>()->SetMesh(mesh);
  auto* r = go->AddComponent<eng::MeshRenderer>();
  auto m = std::make_shared<eng::Material>(eng::Shader::Find(ShrineShader()), "pillars");
  m->SetMainTexture(tex);
  m->SetMainColor(Color(0.95f, 0.95f, 0.95f, 1.0f));
  m->SetColor("_CourtColor", Color(1.0f, 1.0f, 1.0f, 0.0f));
  m->SetColor("_DiscColor", Color(1.0f, 1.0f, 1.0f, 0.0f));
  m->SetVector("_Haze", eng::Vec4(18.0f, 38.0f, 0.3f, 0.0f));
  m->SetColor("_HazeColor", Color(0.46f, 0.49f, 0.5f, 1.0f));
  r->SetSharedMaterial(m);
  r->SetSortingLayerName("Default");
  r->SetSortingOrder(1);
  r->SetRenderLayer(kBackgroundRenderLayer);
}

// The shrine lies far ahead of the flight, out of the first camera's sight.
constexpr float kShrineZ = 600.0f, kDiscRadius = 10.0f, kCourtHalf = 16.0f;
constexpr float kFieldZ0 = 540.0f, kFieldZ1 = 790.0f, kFieldHalf = 140.0f;

// The turning floor on its court in the grass, reaching out to the hills.
GameObject* ShrineGround(GameObject* root) {
  GameObject* go = bg::Layer("mirror_floor", root, "St04/field", kFieldHalf, 0.0f, kFieldZ0, kFieldZ1, 24.0f, 0,
                             Color(0.95f, 0.95f, 0.95f, 1.0f));
  if (!go) return nullptr;
  auto* r = go->GetComponent<eng::MeshRenderer>();
  auto m = std::make_shared<eng::Material>(eng::Shader::Find(ShrineShader()), "mirror_floor");
  m->SetMainTexture(r->GetSharedMaterial()->MainTexture());
  m->SetMainColor(r->GetSharedMaterial()->MainColor());
  // A missing court or floor is left out: with no texture the slot reads
  // white, which would pave the grass bright.
  auto over = [&](const char* slot, const char* colourSlot, const char* file, Color colour) {
    std::shared_ptr<eng::Texture> tex = bg::LoadTexture(file, eng::WrapMode::Clamp);
    m->SetTexture(slot, tex);
    m->SetColor(colourSlot, tex ? colour : Color(1.0f, 1.0f, 1.0f, 0.0f));
  };
  over("_CourtTex", "_CourtColor", "St04/court", Color(0.95f, 0.95f, 0.95f, 1.0f));
  over("_DiscTex", "_DiscColor", "St04/mirror", Color(1.0f, 1.0f, 1.0f, 1.0f));
  m->SetVector("_Disc", eng::Vec4(0.0f, kShrineZ, kDiscRadius, kCourtHalf));
  m->SetFloat("_Angle", 0.0f);
  m->SetVector("_Haze", eng::Vec4(30.0f, 140.0f, 0.85f, 0.0f));
  m->SetColor("_HazeColor", Color(0.42f, 0.43f, 0.42f, 1.0f));
  r->SetSharedMaterial(m);
  return go;
}

// The hills ahead: an upright picture across the far end of the grass, seen
// once the camera looks ahead.
void Hills(GameObject* root) {
  std::shared_ptr<eng::Texture> tex = bg::LoadTexture("St04/hills", eng::WrapMode::Repeat);
  if (!tex) return;
  constexpr float kHalf = 220.0f, kBottom = -4.0f, kTop = 124.0f;
  auto mesh = std::make_shared<eng::Mesh>("hills");
  mesh->vertices = {
      {-kHalf, kBottom, kFieldZ1}, {kHalf, kBottom, kFieldZ1}, {kHalf, kTop, kFieldZ1}, {-kHalf, kTop, kFieldZ1}};
  mesh->uv = {{-1.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
  mesh->triangles = {0, 1, 2, 0, 2, 3};
  mesh->RecalculateBounds();
  GameObject* go = bg::Child("hills", root);
  go->AddComponent<eng::MeshFilter>()->SetMesh(mesh);
  auto* r = go->AddComponent<eng::MeshRenderer>();
  auto m = std::make_shared<eng::Material>(eng::Shader::Find("Sprites/Opaque"), "hills");
  m->SetMainTexture(tex);
  r->SetSharedMaterial(m);
  r->SetSortingLayerName("Default");
  r->SetSortingOrder(-1);
  r->SetRenderLayer(kBackgroundRenderLayer);
}

// The second camera's holder: looking down on the floor, then lifting and
// tilting up to look ahead over the hills ("LookFront").
constexpr float kLookDownPitch = 80.0f, kLookFrontPitch = 12.0f, kLookFrontSeconds = 8.0f;

std::shared_ptr<eng::AnimatorController> CameraMoves() {
  auto controller = std::make_shared<eng::AnimatorController>();
  controller->name = "Anim/Background/St04_Camera2";
  eng::AnimatorLayer layer;
  layer.name = "Base";
  eng::AnimatorState still;
  still.name = "LookDown";
  eng::AnimatorState look;
  look.name = "LookFront";
  look.length = kLookFrontSeconds;
  const float t = kLookFrontSeconds;
  look.curves = {
      {"Camera2", "localEulerAngles.x", eng::AnimationCurve::EaseInOut(0, kLookDownPitch, t, kLookFrontPitch)},
      {"Camera2", "localPosition.y", eng::AnimationCurve::EaseInOut(0, 0, t, 4)},
      {"Camera2", "localPosition.z", eng::AnimationCurve::EaseInOut(0, 0, t, -24)}};
  layer.states = {still, look};
  controller->layers.push_back(std::move(layer));
  return controller;
}

}  // namespace

// The flight over the pampas grass along the gated path, under maples; then,
// behind the cover, the second camera over the shrine's turning mirror-floor,
// which at last lifts to look ahead over the hills. By day, muted and low in
// contrast under the bullets.
void BuildStage04Background(eng::Scene& scene) {
  GameObject* root = GameObject::Create(scene.GetName());
  GameObject* rig = bg::Child("CameraRoot", root);
  // 48 units is a whole number of every layer's tiles and of the gates, so
  // the loop is seamless.
  BgCameraMoveController* move = bg::Flight(rig, 0.1f, 48.0f);
  BackgroundCamera* cam1 = bg::Camera("Camera", rig, {0.0f, 14.0f, -6.0f}, 52.0f, Color(0.46f, 0.49f, 0.5f, 1.0f),
                                      BackgroundCamera::CtrlType::Manual);
  if (GameObject* grass =
          bg::StackedGround(root, "St04/ground", 60.0f, -40.0f, 260.0f, 24.0f, Color(0.95f, 0.95f, 0.95f, 1.0f),
                            bg::Plane{"St04/canopy", kBeamHeight, 24.0f, Color(0.95f, 0.95f, 0.95f, 1.0f)},
                            bg::Plane{"St04/wind", 1.5f, 48.0f, Color(1.0f, 1.0f, 1.0f, 1.0f)}, "St04/fog",
                            Color(1.0f, 1.0f, 1.0f, 1.0f))) {
    auto* wind = grass->AddComponent<TextureDrift>();
    wind->texture = "_MistTex";
    wind->speed = eng::Vec2(0.02f, 0.012f);
  }
  GatePillars(root);

  GameObject* shrine = ShrineGround(root);
  Hills(root);
  GameObject* holder = bg::Child("CameraPos2", root, {0.0f, 24.0f, kShrineZ - 4.0f});
  // Darker than the sky, so a gap in the far scenery would show.
  BackgroundCamera* cam2 = bg::Camera("Camera2", holder, {0.0f, 0.0f, 0.0f}, kLookDownPitch,
                                      Color(0.3f, 0.32f, 0.34f, 1.0f), BackgroundCamera::CtrlType::Manual);
  auto* anim = holder->AddComponent<eng::Animator>();
  anim->SetController(CameraMoves());

  auto* script = root->AddComponent<BgCtrl_St04>();
  script->bgCamMove1 = move;
  script->bgCamera1 = cam1;
  script->bgCamera2 = cam2;
  // The cover is full (3 s after it starts) before the cameras switch, late
  // in the stage; the floor turns some 23 s before the camera looks ahead.
  script->maskFadeInAtFrame = 7380;
  script->pos2AtFrame = 7570;
  script->maskFadeOutAtFrame = 7600;
  if (shrine) script->ground = shrine->GetComponent<eng::MeshRenderer>();
  script->groundRotateSpeed_P1 = 2.0f;
  script->camAnim = anim;
  script->p2AtFrame = 9000;
}

}  // namespace qv
