#include "stages/ex/background_ex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/resources.h"
#include "engine/testing.h"
#include "engine/transform.h"
#include "presentation/background_scene.h"
#include "tests/presentation/background_rig.h"
#include "tests/stages/flight_background_checks.h"

namespace qv {
namespace {

TEST(BackgroundScenes, ExtraStageLoadsItsOwnScriptAndLayersAndFliesOnceStarted) {
  eng::EngineTestScope engine;
  BackgroundRig rig(384.0f, 448.0f);
  BgCtrl_StEx* script = flight_checks::Load<BgCtrl_StEx>(engine, "BG_StEx");
  ASSERT_NE(script, nullptr);
  flight_checks::ExpectFliesOnceStarted(engine, *script, rig);
  // The garden, two sheets of haze drifting over it their own ways and the
  // distance draw in the ground's one pass.
  flight_checks::ExpectStackedGround(
      engine, "StEx", {{"_MainTex", "ground"}, {"_CanopyTex", "haze"}, {"_MistTex", "haze"}, {"_FogTex", "fog"}},
      {"_CanopyTex", "_MistTex"});
}

eng::MeshRenderer* RendererOf(const char* name) {
  eng::GameObject* go = eng::FindGameObject(name);
  EXPECT_NE(go, nullptr) << name;
  return go ? go->GetComponent<eng::MeshRenderer>() : nullptr;
}

// The world bounds of an object's mesh (the scene's meshes are moved, never turned).
eng::Bounds WorldBounds(const char* name) {
  eng::GameObject* go = eng::FindGameObject(name);
  const eng::Bounds local = go->GetComponent<eng::MeshFilter>()->GetMesh()->GetBounds();
  return eng::Bounds::FromMinMax(go->GetTransform()->TransformPoint(local.Min()),
                                 go->GetTransform()->TransformPoint(local.Max()));
}

// Whether the sky's texture is opaque from share v of its height (from its
// foot) up, as its opaque part needs.
bool SkyOpaqueFrom(float v) {
  auto tex = eng::Resources::Load<eng::Texture>("Sprites/Backgrounds/StEx/sky");
  EXPECT_NE(tex, nullptr);
  if (!tex || !tex->KeepPixels()) return false;
  for (int y = int(v * float(tex->Height())); y < tex->Height(); ++y)
    for (int x = 0; x < tex->Width(); x += 16)
      if (tex->GetPixel(x, y).a < 1.0f) return false;
  return true;
}

// Wherever the camera is in its loop: the sky shows above the garden, moving
// with the camera as the horizon does; its haze turns whole where its opaque
// part starts, and the ground ends only under that, never beside the view; gates stand from behind the camera
// out to where they have faded away, and so do the trees, so none pops up in
// sight or leaves a gap; and the sky draws over the gates, the gates over the
// trees beside the path and the trees over the ground.
TEST(BackgroundScenes, ExtraStagesSkyRidesTheCameraAndHidesWhereTheGardenAndItsGatesEnd) {
  eng::EngineTestScope engine;
  BackgroundRig rig(384.0f, 448.0f);
  BgCtrl_StEx* script = flight_checks::Load<BgCtrl_StEx>(engine, "BG_StEx");
  ASSERT_NE(script, nullptr);
  eng::Camera* cam = flight_checks::FlightCamera(*script);
  ASSERT_NE(cam, nullptr);
  eng::GameObject* sky = eng::FindGameObject("sky");
  eng::GameObject* skyHaze = eng::FindGameObject("skyHaze");
  ASSERT_NE(sky, nullptr);
  ASSERT_NE(skyHaze, nullptr);
  EXPECT_EQ(sky->GetTransform()->GetParent(), script->bgCamMove->GetTransform());
  EXPECT_EQ(skyHaze->GetTransform()->GetParent(), script->bgCamMove->GetTransform());
  eng::MeshRenderer* ground = RendererOf("ground");
  eng::MeshRenderer* trees = RendererOf("trees");
  eng::MeshRenderer* gates = RendererOf("gates");
  ASSERT_NE(ground, nullptr);
  ASSERT_NE(trees, nullptr);
  ASSERT_NE(gates, nullptr);
  EXPECT_LT(ground->GetSortingOrder(), trees->GetSortingOrder());
  EXPECT_LT(trees->GetSortingOrder(), gates->GetSortingOrder());
  EXPECT_LT(gates->GetSortingOrder(), sky->GetComponent<eng::MeshRenderer>()->GetSortingOrder());
  EXPECT_LT(gates->GetSortingOrder(), skyHaze->GetComponent<eng::MeshRenderer>()->GetSortingOrder());
  // The opaque part shows the texture from where it is opaque, the haze below
  // it the rest, meeting it; the haze is clear at its foot.
  const eng::Mesh& skyMesh = *sky->GetComponent<eng::MeshFilter>()->GetMesh();
  const float wholeFrom = std::min(skyMesh.uv[0].y, skyMesh.uv[2].y);
  EXPECT_TRUE(SkyOpaqueFrom(wholeFrom)) << "the opaque sky shows texels that are not";
  const eng::Mesh& hazeMesh = *skyHaze->GetComponent<eng::MeshFilter>()->GetMesh();
  EXPECT_EQ(std::max(hazeMesh.uv[0].y, hazeMesh.uv[2].y), wholeFrom);
  EXPECT_EQ(WorldBounds("skyHaze").Max().y, WorldBounds("sky").Min().y);
  auto skyTex = eng::Resources::Load<eng::Texture>("Sprites/Backgrounds/StEx/sky");
  ASSERT_NE(skyTex, nullptr);
  EXPECT_EQ(skyTex->GetPixel(skyTex->Width() / 2, 0).a, 0.0f) << "the sky's foot hides the garden";

  BgCameraMoveController* move = script->bgCamMove.Get();
  eng::Transform* t = move->GetTransform();
  for (float z : {move->loopPosStart, move->loopPosEnd}) {
    SCOPED_TRACE(z);
    const eng::Vec3 p = t->GetLocalPosition();
    t->SetLocalPosition({p.x, p.y, z});
    const eng::Vec3 eye = cam->GetTransform()->GetPosition();
    const eng::Bounds s = WorldBounds("sky");
    const eng::Vec3 horizon = cam->WorldToViewportPoint({0.0f, eye.y, s.Max().z});
    EXPECT_GT(horizon.y, 0.6f) << "the sky takes too much of the view";
    EXPECT_LT(horizon.y, 0.95f) << "no sky shows";
    const eng::Vec3 haze = cam->WorldToViewportPoint({0.0f, s.Min().y, s.Max().z});
    const eng::Bounds g = WorldBounds("ground");
    const eng::Vec3 farEdge = cam->WorldToViewportPoint({0.0f, 0.0f, g.Max().z});
    EXPECT_GT(farEdge.y, haze.y) << "the garden's far edge shows below the sky's haze";
    EXPECT_LT(farEdge.y, horizon.y);
    for (float side : {-1.0f, 1.0f}) {
      const eng::Vec3 corner = cam->WorldToViewportPoint({side * g.Max().x, 0.0f, g.Max().z});
      EXPECT_TRUE(corner.x < 0.0f || corner.x > 1.0f) << "the garden's side edge shows";
    }
    for (const char* row : {"gates", "trees"}) {
      SCOPED_TRACE(row);
      const eng::Bounds b = WorldBounds(row);
      EXPECT_LT(b.Min().z, eye.z) << "one pops up in sight";
      const float vanish = RendererOf(row)->GetSharedMaterial()->GetVector("_Haze").w;
      EXPECT_GT(vanish, 0.0f);
      EXPECT_GT(b.Max().z, eye.z + vanish) << "the row ends in sight";
    }
  }
}

// The trees are drawn in their mesh's order, which must run from the
// farthest to the nearest (the camera always looks along +z), and stand clear
// of the gates over the path.
TEST(BackgroundScenes, ExtraStagesTreesDrawFarthestFirstAndStandClearOfTheGates) {
  eng::EngineTestScope engine;
  BackgroundRig rig(384.0f, 448.0f);
  ASSERT_NE(flight_checks::Load<BgCtrl_StEx>(engine, "BG_StEx"), nullptr);
  eng::GameObject* trees = eng::FindGameObject("trees");
  ASSERT_NE(trees, nullptr);
  const eng::Mesh& mesh = *trees->GetComponent<eng::MeshFilter>()->GetMesh();
  ASSERT_GE(mesh.vertices.size(), 4u);
  const float gateHalf = WorldBounds("gates").extents.x;
  for (std::size_t q = 0; q + 3 < mesh.vertices.size(); q += 4) {
    if (q >= 4) {
      EXPECT_LE(mesh.vertices[q].z, mesh.vertices[q - 4].z) << "tree " << q / 4 << " is drawn after a nearer one";
    }
    const float left = mesh.vertices[q].x, right = mesh.vertices[q + 1].x;
    EXPECT_TRUE(left >= gateHalf || right <= -gateHalf) << "tree " << q / 4 << " reaches over the gates";
  }
}

// A gate is drawn as a few pieces of its picture; every texel the picture
// paints falls in one of them, so no part of the gate is cut away.
TEST(BackgroundScenes, ExtraStagesGatePiecesHoldAllOfTheGatesPicture) {
  eng::EngineTestScope engine;
  BackgroundRig rig(384.0f, 448.0f);
  ASSERT_NE(flight_checks::Load<BgCtrl_StEx>(engine, "BG_StEx"), nullptr);
  eng::GameObject* gates = eng::FindGameObject("gates");
  ASSERT_NE(gates, nullptr);
  const eng::Mesh& mesh = *gates->GetComponent<eng::MeshFilter>()->GetMesh();
  // The pieces of the first gate: the quads at its depth.
  struct Rect {
    float u0, v0, u1, v1;
  };
  std::vector<Rect> pieces;
  for (std::size_t q = 0; q + 3 < mesh.vertices.size() && mesh.vertices[q].z == mesh.vertices[0].z; q += 4)
    pieces.push_back({mesh.uv[q].x, mesh.uv[q].y, mesh.uv[q + 2].x, mesh.uv[q + 2].y});
  ASSERT_FALSE(pieces.empty());
  auto tex = eng::Resources::Load<eng::Texture>("Sprites/Backgrounds/StEx/torii");
  ASSERT_NE(tex, nullptr);
  ASSERT_TRUE(tex->KeepPixels());
  int painted = 0, cut = 0;
  for (int y = 0; y < tex->Height(); ++y)
    for (int x = 0; x < tex->Width(); ++x) {
      if (tex->GetPixel(x, y).a <= 0.0f) continue;
      ++painted;
      const float u = (float(x) + 0.5f) / float(tex->Width()), v = (float(y) + 0.5f) / float(tex->Height());
      if (std::none_of(pieces.begin(), pieces.end(),
                       [&](const Rect& r) { return u >= r.u0 && u <= r.u1 && v >= r.v0 && v <= r.v1; }))
        ++cut;
    }
  EXPECT_GT(painted, 0);
  EXPECT_EQ(cut, 0) << "texels of the gate fall outside its pieces";
}

TEST(BackgroundScenes, ExtraStagesLoopIsSeamlessAndItsFrameStaysDarkUnderTheBullets) {
  flight_checks::ExpectSeamlessDarkLoopOnGl<BgCtrl_StEx>("BG_StEx", "qv_bg_stex.png");
}

}  // namespace
}  // namespace qv
