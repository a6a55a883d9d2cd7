#include "stages/st06/background_st06.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/testing.h"
#include "engine/transform.h"
#include "presentation/background_scene.h"
#include "tests/presentation/background_rig.h"

namespace qv {
namespace {

TEST(BgCtrl_St06, OnlyAStageStartedAtItsFirstFrameRaisesTheFirstCamera) {
  for (int start : {0, 10}) {
    eng::EngineTestScope engine;
    auto* script = eng::GameObject::Create("st06")->AddComponent<BgCtrl_St06>();
    eng::GameObject* root1 = eng::GameObject::Create("root1");
    script->camRoot1 = root1->GetTransform();
    script->bgCamera1 = ManualCamera("cam1");
    script->bgCamera2 = ManualCamera("cam2");
    eng::GameObject* sky2 = eng::GameObject::Create("sky2");
    sky2->SetActive(false);
    script->skyObj2 = sky2;
    script->p2AtFrame = 400;
    script->p3AtFrame = 500;
    script->StartBackground(start);
    for (int i = 0; i < 60; ++i) {
      script->Step();
      engine.Frame();
    }
    if (start == 0) {
      EXPECT_TRUE(script->IsRaisingCamera());
      EXPECT_GT(root1->GetTransform()->GetLocalPosition().y, 0.5f);
    } else {
      EXPECT_FALSE(script->IsRaisingCamera());
      EXPECT_EQ(root1->GetTransform()->GetLocalPosition().y, 0.0f);
    }
    while (script->Counter() < 500) script->Step();
    EXPECT_EQ(script->GetPhase(), BgCtrl_St06::Phase::P3);
    EXPECT_FALSE(script->IsRaisingCamera());
    EXPECT_TRUE(script->bgCamera2->IsAttached());
    EXPECT_TRUE(sky2->ActiveSelf());
  }
}

}  // namespace
}  // namespace qv
