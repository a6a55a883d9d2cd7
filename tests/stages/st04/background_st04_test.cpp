#include "stages/st04/background_st04.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing.h"
#include "presentation/background_masks.h"
#include "presentation/background_scene.h"
#include "stg/game_context_published.h"
#include "tests/presentation/background_rig.h"

namespace qv {
namespace {

TEST(BgCtrl_St04, SwitchesCamerasOnItsFrameUnlessTheStageStartedPastIt) {
  for (int start : {0, 2000}) {
    eng::EngineTestScope engine;
    auto* script = eng::GameObject::Create("st04")->AddComponent<BgCtrl_St04>();
    EXPECT_EQ(GameContext::backgroundScript.Get(), script);
    script->bgCamera1 = ManualCamera("cam1");
    script->bgCamera2 = ManualCamera("cam2");
    script->pos2AtFrame = 1800;
    script->maskFadeInAtFrame = 1500;
    script->maskFadeOutAtFrame = 1810;
    script->p2AtFrame = 3000;
    script->StartBackground(start);
    EXPECT_TRUE(script->bgCamera1->IsAttached());
    for (int n = start + 1; n < 1800; ++n) script->Step();
    EXPECT_EQ(script->GetCameraPhase(), BgCtrl_St04::CameraPhase::Pos1) << start;
    script->Step();  // step 1800 (or 2001)
    if (start == 0) {
      EXPECT_EQ(script->GetCameraPhase(), BgCtrl_St04::CameraPhase::Pos2);
      EXPECT_FALSE(script->bgCamera1->IsAttached());
      EXPECT_TRUE(script->bgCamera2->IsAttached());
    } else {
      EXPECT_EQ(script->Counter(), 2001);
      EXPECT_EQ(script->GetCameraPhase(), BgCtrl_St04::CameraPhase::Pos1);
      EXPECT_TRUE(script->bgCamera1->IsAttached());
      EXPECT_FALSE(script->bgCamera2->IsAttached());
    }
    eng::DestroyImmediate(script->GetGameObject());
    EXPECT_EQ(GameContext::backgroundScript.Get(), nullptr);
  }
}

TEST(BgCtrl_St04, TheGroundTurnsInThePositionTwoPhaseAndTheMaskFollowsItsFrames) {
  eng::EngineTestScope engine;
  eng::GameObject* maskGo = eng::GameObject::Create("mask");
  maskGo->AddComponent<eng::SpriteRenderer>();
  auto* mask = maskGo->AddComponent<BackgroundMask>();
  mask->SetAlpha(0.0f);
  eng::GameObject* ground = eng::GameObject::Create("ground");
  auto* groundRenderer = ground->AddComponent<eng::MeshRenderer>();
  auto* script = eng::GameObject::Create("st04")->AddComponent<BgCtrl_St04>();
  script->ground = groundRenderer;
  script->groundRotateSpeed_P1 = 60.0f;  // one degree a step
  script->maskFadeInAtFrame = 2;
  script->pos2AtFrame = 3;
  script->maskFadeOutAtFrame = 4;
  script->p2AtFrame = 100;
  script->StartBackground(0);
  script->Step();
  EXPECT_FALSE(mask->IsFading());
  script->Step();  // 2: the cover fades in
  EXPECT_TRUE(mask->IsFading());
  script->Step();  // 3: position two, no turn yet
  EXPECT_FLOAT_EQ(script->GroundAngle(), 0.0f);
  script->Step();  // 4: the cover fades out; the ground turns from here on
  EXPECT_FLOAT_EQ(mask->GetAlpha(), 1.0f);
  for (int i = 0; i < 9; ++i) script->Step();
  EXPECT_NEAR(script->GroundAngle(), 10.0f, 1e-3f);
  EXPECT_NEAR(groundRenderer->GetSharedMaterial()->GetFloat("_Angle"), 10.0f * 0.017453292f, 1e-5f);
}

}  // namespace
}  // namespace qv
