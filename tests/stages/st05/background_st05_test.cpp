#include "stages/st05/background_st05.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/testing.h"
#include "engine/transform.h"

namespace qv {
namespace {

TEST(BgCtrl_St05, BrakesEvenlyOntoTheTargetAndMovesTheCameraToItsSecondHolder) {
  eng::EngineTestScope engine;
  eng::GameObject* root = eng::GameObject::Create("horizontal");
  root->GetTransform()->SetLocalPosition({-10.0f, 0, 0});
  float speed = 1.0f, decel = 0.0f;
  float lastX = -10.0f;
  int steps = 0;
  while (!BgCtrl_St05::BrakeStep(root->GetTransform(), 0.0f, speed, decel) && steps < 1000) {
    const float x = root->GetTransform()->GetLocalPosition().x;
    EXPECT_GT(x, lastX);
    EXPECT_LT(x, 0.0f);
    lastX = x;
    ++steps;
  }
  EXPECT_LT(steps, 1000);
  EXPECT_EQ(root->GetTransform()->GetLocalPosition().x, 0.0f);
  EXPECT_EQ(speed, 0.0f);

  auto* script = eng::GameObject::Create("st05")->AddComponent<BgCtrl_St05>();
  eng::GameObject* camera = eng::GameObject::Create("camera");
  camera->GetTransform()->SetLocalPosition({1, 2, 3});
  eng::GameObject* holder = eng::GameObject::Create("holder2");
  holder->GetTransform()->SetPosition({50, 0, 0});
  script->bgCamera = camera->GetTransform();
  script->bgCameraHolder2 = holder->GetTransform();
  script->p2AtFrame = 5;
  script->StartBackground(0);
  for (int i = 0; i < 5; ++i) script->Step();
  EXPECT_EQ(script->GetPhase(), BgCtrl_St05::Phase::P2);
  EXPECT_EQ(camera->GetTransform()->GetParent(), holder->GetTransform());
  EXPECT_EQ(camera->GetTransform()->GetLocalPosition(), eng::Vec3(1, 2, 3));
}

}  // namespace
}  // namespace qv
