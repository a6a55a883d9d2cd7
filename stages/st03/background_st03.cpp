#include "stages/st03/background_st03.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "presentation/background_parts.h"
#include "presentation/background_scene.h"

namespace qv {

using eng::Color;
using eng::GameObject;

namespace {

// Gives a layer a grid mesh over the same rect whose vertex alpha falls to 0
// at the rect's edges along the given profiles (one value per grid line, x
// then z), so it ends softly; uv keeps repeating every `tile` units.
void FadeEdges(GameObject* layer, float halfWidth, float y, float z0, float z1, float tile,
               const std::vector<float>& acrossX, const std::vector<float>& alongZ) {
  auto mesh = std::make_shared<eng::Mesh>(layer->GetName());
  const auto nx = std::uint32_t(acrossX.size()), nz = std::uint32_t(alongZ.size());
  for (std::uint32_t j = 0; j < nz; ++j)
    for (std::uint32_t i = 0; i < nx; ++i) {
      const float x = -halfWidth + 2.0f * halfWidth * float(i) / float(nx - 1);
      const float z = z0 + (z1 - z0) * float(j) / float(nz - 1);
      mesh->vertices.push_back({x, y, z});
      mesh->uv.push_back({x / tile, z / tile});
      mesh->colors.push_back(Color(1.0f, 1.0f, 1.0f, acrossX[i] * alongZ[j]));
    }
  for (std::uint32_t j = 0; j + 1 < nz; ++j)
    for (std::uint32_t i = 0; i + 1 < nx; ++i) {
      const std::uint32_t a = j * nx + i, b = a + 1, c = a + nx, d = c + 1;
      mesh->triangles.insert(mesh->triangles.end(), {a, d, b, a, c, d});
    }
  mesh->RecalculateBounds();
  layer->GetComponent<eng::MeshFilter>()->SetMesh(mesh);
}

}  // namespace

// The lake bed with the drowned palace, the rippled surface a little above it
// (so the roofs shift beneath the water as the camera passes), mist banks
// drifting over the water, haze far off, and the moon's reflection, which
// travels with the camera as a reflection does and shimmers as its glints
// slide. Deep teal and slate, kept dark under the bullets.
void BuildStage03Background(eng::Scene& scene) {
  GameObject* root = GameObject::Create(scene.GetName());
  GameObject* rig = bg::Child("CameraRoot", root);
  // 48 units is a whole number of every layer's tiles, so the loop is seamless.
  BgCameraMoveController* move = bg::Flight(rig, 0.07f, 48.0f);
  bg::Camera("Camera", rig, {0.0f, 14.0f, -6.0f}, 52.0f, Color(0.015f, 0.03f, 0.035f, 1.0f),
             BackgroundCamera::CtrlType::Auto);
  constexpr float kSurface = 1.2f;
  if (GameObject* ground =
          bg::StackedGround(root, "St03/ground", 60.0f, -40.0f, 260.0f, 24.0f, Color(0.85f, 0.9f, 0.9f, 1.0f),
                            bg::Plane{"St03/water", kSurface, 16.0f, Color(0.85f, 0.9f, 0.92f, 1.0f)},
                            bg::Plane{"St03/mist", 4.5f, 48.0f, Color(0.55f, 0.62f, 0.68f, 0.4f)}, "St03/fog",
                            Color(0.05f, 0.08f, 0.1f, 1.0f))) {
    auto* ripples = ground->AddComponent<TextureDrift>();
    ripples->texture = "_CanopyTex";
    ripples->speed = eng::Vec2(0.004f, -0.006f);
    auto* mist = ground->AddComponent<TextureDrift>();
    mist->texture = "_MistTex";
    mist->speed = eng::Vec2(0.009f, 0.0f);
  }
  constexpr float kHalfWidth = 3.2f, kNear = 8.0f, kFar = 30.0f, kGlints = 6.0f;
  if (GameObject* moon = bg::Layer("moon", rig, "St03/moon", kHalfWidth, kSurface + 0.05f, kNear, kFar, kGlints, 1,
                                   Color(0.8f, 0.86f, 0.9f, 0.55f))) {
    FadeEdges(moon, kHalfWidth, kSurface + 0.05f, kNear, kFar, kGlints, {0.0f, 0.3f, 0.75f, 1.0f, 0.75f, 0.3f, 0.0f},
              {0.0f, 0.35f, 0.8f, 1.0f, 0.85f, 0.5f, 0.0f});
    auto* shimmer = moon->AddComponent<TextureDrift>();
    shimmer->texture = "_MainTex";
    shimmer->speed = eng::Vec2(0.03f, 0.08f);
  }
  root->AddComponent<BgCtrl_St03>()->bgCamMove = move;
}

}  // namespace qv
