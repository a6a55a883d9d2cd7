#include "stages/ex/background_ex.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "engine/transform.h"
#include "presentation/background_parts.h"
#include "presentation/background_scene.h"
#include "stages/ex/garden_layout.h"

namespace qv {

using eng::Color;
using eng::GameObject;

namespace {

// Upright things in the garden (the gates) fade into the dusk haze with their
// distance from the eye, as the ground's own fog fades it ("_Haze": from, to,
// how much), and out of sight over the last 30 units before "_Haze".w, so
// the far end of their row never shows.
constexpr const char* kHazedVertex = R"(#version 330 core
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec2 a_UV;
uniform mat4 u_ViewProj;
uniform vec4 _MainTex_ST;
uniform vec4 _Haze;
out vec2 v_UV;
out vec2 v_Haze;
void main() {
  gl_Position = u_ViewProj * vec4(a_Position, 1.0);
  v_UV = a_UV * _MainTex_ST.xy + _MainTex_ST.zw;
  vec4 eye = inverse(u_ViewProj) * vec4(0.0, 0.0, 1.0, 0.0);
  float d = length(a_Position - eye.xyz / eye.w);
  v_Haze = vec2(smoothstep(_Haze.x, _Haze.y, d) * _Haze.z, 1.0 - smoothstep(_Haze.w - 30.0, _Haze.w, d));
}
)";

constexpr const char* kHazedFragment = R"(#version 330 core
in vec2 v_UV;
in vec2 v_Haze;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _HazeColor;
out vec4 fragColor;
void main() {
  vec4 c = texture(_MainTex, v_UV) * _Color;
  // Most of a tree's quad is clear: skipping those pixels saves their blend.
  if (c.a * v_Haze.y < 0.004) discard;
  fragColor = vec4(mix(c.rgb, _HazeColor.rgb, v_Haze.x), c.a * v_Haze.y);
}
)";

const char* HazedShader() {
  static const char* name = [] {
    eng::Shader::Register(
        std::make_shared<eng::Shader>("Background/HazedUpright", eng::BlendMode::Alpha, kHazedVertex, kHazedFragment));
    return "Background/HazedUpright";
  }();
  return name;
}

// The flight's loop: a whole number of every layer's tiles along z (the
// ground's and the crowns' 32 units, the haze's 64) and of the gates.
constexpr float kLoop = 64.0f;
// Low over the garden, looking on toward the horizon, so the sky shows above it.
constexpr float kCameraY = 11.0f, kCameraZ = -6.0f, kPitch = 24.0f;
// The violet the distance melts into, at the horizon.
const Color kHorizonHaze(0.173f, 0.149f, 0.251f, 1.0f);
// One gate every 16 units along the path, halfway between its flights of
// steps, 8 units wide and 7 high.
constexpr float kGateEvery = 16.0f, kGateFirst = -6.8f, kGateHalf = 4.0f, kGateHeight = 7.0f;
// Where the gate's picture (stages/ex/content/bg_art.cpp) has its pillars
// across and its beams up, in units from its foot's middle.
constexpr float kPillarsInner = 1.9f, kPillarsOuter = 2.6f, kBeamsFrom = 4.45f, kBeamsTo = 6.45f;
// Gates and trees have faded out of sight this far from the eye; their rows
// reach past that from anywhere in the loop.
constexpr float kGatesVanish = 130.0f, kGatesEnd = kLoop + kGatesVanish + kGateEvery;

// An upright quad facing the camera at depth z, centred on x, `half` wide to
// each side and from y0 to y1, showing the texture from u0 to u1 across and
// v0 to v1 up; added to a mesh.
void Upright(eng::Mesh& mesh, float x, float z, float half, float y0, float y1, float u0 = 0.0f, float u1 = 1.0f,
             float v0 = 0.0f, float v1 = 1.0f) {
  const auto at = std::uint32_t(mesh.vertices.size());
  mesh.vertices.insert(mesh.vertices.end(),
                       {{x - half, y0, z}, {x + half, y0, z}, {x + half, y1, z}, {x - half, y1, z}});
  mesh.uv.insert(mesh.uv.end(), {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}});
  mesh.triangles.insert(mesh.triangles.end(), {at, at + 1, at + 2, at, at + 2, at + 3});
}

std::shared_ptr<eng::Material> Hazed(const char* name, std::shared_ptr<eng::Texture> tex) {
  auto m = std::make_shared<eng::Material>(eng::Shader::Find(HazedShader()), name);
  m->SetMainTexture(std::move(tex));
  m->SetMainColor(Color(0.95f, 0.95f, 0.95f, 1.0f));
  m->SetVector("_Haze", eng::Vec4(12.0f, 90.0f, 0.9f, kGatesVanish));
  m->SetColor("_HazeColor", kHorizonHaze);
  return m;
}

GameObject* MeshObject(const char* name, GameObject* parent, std::shared_ptr<eng::Mesh> mesh,
                       std::shared_ptr<eng::Material> material, int order) {
  mesh->RecalculateBounds();
  GameObject* go = bg::Child(name, parent);
  go->AddComponent<eng::MeshFilter>()->SetMesh(std::move(mesh));
  auto* r = go->AddComponent<eng::MeshRenderer>();
  r->SetSharedMaterial(std::move(material));
  r->SetSortingLayerName("Default");
  r->SetSortingOrder(order);
  r->SetRenderLayer(kBackgroundRenderLayer);
  return go;
}

// The torii along the path, one mesh over the flight's length.
void Gates(GameObject* root) {
  std::shared_ptr<eng::Texture> tex = bg::LoadTexture("StEx/torii", eng::WrapMode::Clamp);
  if (!tex) return;
  auto mesh = std::make_shared<eng::Mesh>("gates");
  // Each gate in three pieces around what its picture holds (the pillars,
  // and the beams across their tops), not one quad: the near gates fill much
  // of the view, and their clear middle would all be blended for nothing.
  auto piece = [&](float z, float x0, float x1, float y0, float y1) {
    Upright(*mesh, 0.5f * (x0 + x1), z, 0.5f * (x1 - x0), y0, y1, (x0 + kGateHalf) / (2 * kGateHalf),
            (x1 + kGateHalf) / (2 * kGateHalf), y0 / kGateHeight, y1 / kGateHeight);
  };
  for (float z = kGateFirst; z <= kGatesEnd; z += kGateEvery) {
    piece(z, -kGateHalf, kGateHalf, kBeamsFrom, kBeamsTo);
    piece(z, -kPillarsOuter, -kPillarsInner, 0.0f, kBeamsFrom);
    piece(z, kPillarsInner, kPillarsOuter, 0.0f, kBeamsFrom);
  }
  MeshObject("gates", root, mesh, Hazed("gates", tex), 2);
}

// The maples and pines beside the path, standing where the ground's art
// draws their roots, tile after tile over the gates' length. One mesh drawn
// in its order, so the quads go from the farthest to the nearest.
void Trees(GameObject* root) {
  std::shared_ptr<eng::Texture> tex = bg::LoadTexture("StEx/trees", eng::WrapMode::Clamp);
  if (!tex) return;
  std::vector<garden::Tree> trees;
  for (float tile = -garden::kTileAlong; tile <= kGatesEnd; tile += garden::kTileAlong)
    for (garden::Tree t : garden::kTrees) {
      t.z += tile;
      if (t.z <= kGatesEnd) trees.push_back(t);
    }
  std::sort(trees.begin(), trees.end(), [](const garden::Tree& a, const garden::Tree& b) { return a.z > b.z; });
  auto mesh = std::make_shared<eng::Mesh>("trees");
  for (const garden::Tree& t : trees)
    Upright(*mesh, t.x, t.z, 0.5f * garden::kTreeWidth * t.scale, 0.0f, garden::kTreeHeight * t.scale,
            t.maple ? 0.0f : 0.5f, t.maple ? 0.5f : 1.0f);
  MeshObject("trees", root, mesh, Hazed("trees", tex), 1);
}

// The dusk sky over the far peaks, upright far ahead of the camera and moving
// with it, as something at the horizon does. Below the horizon its haze
// thickens from clear at its foot to whole over where the ground ends, the
// far distance the ground's own fog cannot reach. Only that band blends: the
// sky above it is drawn opaque, which costs the software renderer less.
constexpr float kSkyAhead = 180.0f, kSkyHalf = 100.0f, kSkyFoot = kCameraY - 18.0f, kSkyTop = kCameraY + 38.0f;
// The share of the sky's texture, from its foot, where its haze turns whole.
constexpr float kSkyWhole = 63.0f / 256.0f;

void Sky(GameObject* rig) {
  std::shared_ptr<eng::Texture> tex = bg::LoadTexture("StEx/sky", eng::WrapMode::Clamp);
  if (!tex) return;
  const float z = kCameraZ + kSkyAhead, whole = kSkyFoot + kSkyWhole * (kSkyTop - kSkyFoot);
  auto haze = std::make_shared<eng::Mesh>("skyHaze");
  Upright(*haze, 0.0f, z, kSkyHalf, kSkyFoot, whole, 0.0f, 1.0f, 0.0f, kSkyWhole);
  auto blended = std::make_shared<eng::Material>(eng::Shader::Find("Sprites/Default"), "skyHaze");
  blended->SetMainTexture(tex);
  MeshObject("skyHaze", rig, haze, blended, 3);
  auto sky = std::make_shared<eng::Mesh>("sky");
  Upright(*sky, 0.0f, z, kSkyHalf, whole, kSkyTop, 0.0f, 1.0f, kSkyWhole, 1.0f);
  auto opaque = std::make_shared<eng::Material>(eng::Shader::Find("Sprites/Opaque"), "sky");
  opaque->SetMainTexture(tex);
  MeshObject("sky", rig, sky, opaque, 3);
}

}  // namespace

// A low flight over a hermit's mountain garden in endless violet dusk: a stone
// path climbing in flights of steps through torii, between beds of raked
// gravel with their rocks, maples and pines on the moss, crags falling away
// at the sides, violet haze drifting over it all; ahead, the garden melts into
// the haze under a dusk sky over far peaks. Muted violet and slate, dark
// under the densest bullets.
void BuildStageExBackground(eng::Scene& scene) {
  GameObject* root = GameObject::Create(scene.GetName());
  GameObject* rig = bg::Child("CameraRoot", root);
  BgCameraMoveController* move = bg::Flight(rig, 0.08f, kLoop);
  bg::Camera("Camera", rig, {0.0f, kCameraY, kCameraZ}, kPitch, Color(0.086f, 0.075f, 0.165f, 1.0f),
             BackgroundCamera::CtrlType::Auto);
  // Wide and deep enough that its edges lie under the sky's haze, never
  // beside it. Two sheets of the same haze drift over the garden at two
  // heights, their own ways.
  if (GameObject* ground =
          bg::StackedGround(root, "StEx/ground", 320.0f, -40.0f, 600.0f, 32.0f, Color(0.92f, 0.92f, 0.94f, 1.0f),
                            bg::Plane{"StEx/haze", 1.5f, 64.0f, Color(1.0f, 1.0f, 1.0f, 0.8f)},
                            bg::Plane{"StEx/haze", 4.0f, 32.0f, Color(1.0f, 1.0f, 1.0f, 0.6f)}, "StEx/fog",
                            Color(1.0f, 1.0f, 1.0f, 1.0f))) {
    // The ground's tile is 64 units across and 32 along.
    ground->GetComponent<eng::MeshRenderer>()->GetSharedMaterial()->SetTextureScale("_MainTex", eng::Vec2(0.5f, 1.0f));
    for (auto [slot, speed] :
         {std::pair{"_CanopyTex", eng::Vec2(0.006f, 0.002f)}, std::pair{"_MistTex", eng::Vec2(-0.009f, 0.003f)}}) {
      auto* drift = ground->AddComponent<TextureDrift>();
      drift->texture = slot;
      drift->speed = speed;
    }
  }
  Trees(root);
  Gates(root);
  Sky(rig);
  root->AddComponent<BgCtrl_StEx>()->bgCamMove = move;
}

}  // namespace qv
