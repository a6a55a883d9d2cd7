#include "stages/st03/background_st03.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/resources.h"
#include "engine/testing.h"
#include "engine/transform.h"
#include "tests/presentation/background_rig.h"
#include "tests/stages/flight_background_checks.h"

namespace qv {
namespace {

TEST(BackgroundScenes, StageThreeLoadsItsOwnScriptAndLayersAndFliesOnceStarted) {
  eng::EngineTestScope engine;
  BackgroundRig rig(384.0f, 448.0f);
  BgCtrl_St03* script = flight_checks::Load<BgCtrl_St03>(engine, "BG_St03");
  ASSERT_NE(script, nullptr);
  flight_checks::ExpectFliesOnceStarted(engine, *script, rig);
  // The water's surface (in the canopy's slot), the mist banks and the haze
  // draw in the ground's one pass; the ripples and the mist drift.
  flight_checks::ExpectStackedGround(
      engine, "St03", {{"_MainTex", "ground"}, {"_CanopyTex", "water"}, {"_MistTex", "mist"}, {"_FogTex", "fog"}},
      {"_CanopyTex", "_MistTex"});
}

// The moon's reflection travels with the camera, as a reflection of something
// far off does, ends softly on every side and shimmers.
TEST(BackgroundScenes, StageThreesMoonReflectionTravelsWithTheCameraFadesAtItsEdgesAndShimmers) {
  eng::EngineTestScope engine;
  BackgroundRig rig(384.0f, 448.0f);
  BgCtrl_St03* script = flight_checks::Load<BgCtrl_St03>(engine, "BG_St03");
  ASSERT_NE(script, nullptr);
  eng::GameObject* moon = eng::FindGameObject("moon");
  ASSERT_NE(moon, nullptr);
  EXPECT_EQ(moon->GetTransform()->GetParent(), script->bgCamMove->GetTransform());
  auto* r = moon->GetComponent<eng::MeshRenderer>();
  EXPECT_EQ(r->GetRenderLayer(), kBackgroundRenderLayer);
  eng::Material* m = r->GetSharedMaterial();
  EXPECT_EQ(m->MainTexture(), eng::Resources::Load<eng::Texture>("Sprites/Backgrounds/St03/moon"));
  // Clear on the rim of its rect, seen in the middle.
  const eng::Mesh& mesh = *moon->GetComponent<eng::MeshFilter>()->GetMesh();
  ASSERT_EQ(mesh.colors.size(), mesh.vertices.size());
  const eng::Vec3 lo = mesh.GetBounds().Min() + eng::Vec3(1e-4f), hi = mesh.GetBounds().Max() - eng::Vec3(1e-4f);
  float most = 0.0f;
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
    const eng::Vec3 v = mesh.vertices[i];
    const bool rim = v.x <= lo.x || v.x >= hi.x || v.z <= lo.z || v.z >= hi.z;
    if (rim) {
      EXPECT_EQ(mesh.colors[i].a, 0.0f) << "vertex " << i;
    }
    most = std::max(most, mesh.colors[i].a);
  }
  EXPECT_EQ(most, 1.0f);
  const eng::Vec2 offset = m->MainTextureOffset();
  engine.Frames(5);
  EXPECT_NE(m->MainTextureOffset(), offset);
}

TEST(BackgroundScenes, StageThreesLoopIsSeamlessAndItsFrameStaysDarkUnderTheBullets) {
  flight_checks::ExpectSeamlessDarkLoopOnGl<BgCtrl_St03>("BG_St03", "qv_bg_st03.png");
}

}  // namespace
}  // namespace qv
