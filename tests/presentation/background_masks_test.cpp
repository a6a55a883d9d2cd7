/*
 * Runs the two background masks and reads back their alpha and whether their sprite is drawn. The
 * bomb mask moves on by explicit Step() calls, so its alpha is checked at exact step numbers; the
 * other one fades over engine time and is checked within a tolerance. Each registers itself as the
 * instance of its type and is gone from there once its object is destroyed.
 */
#include "presentation/background_masks.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/game_object.h"
#include "engine/testing.h"

namespace qv {
namespace {

// The sprite renderer goes on first, so it is already there when the mask is added.
template <class T>
T* MakeMask(eng::SpriteRenderer*& renderer) {
  eng::GameObject* go = eng::GameObject::Create("mask");
  renderer = go->AddComponent<eng::SpriteRenderer>();
  return go->AddComponent<T>();
}

TEST(SpellBlackMask, BombDimsOverThirtyHoldsAndLightensOverSixtySteps) {
  eng::EngineTestScope engine;
  eng::SpriteRenderer* r = nullptr;
  auto* mask = MakeMask<SpellBlackMask>(r);
  EXPECT_EQ(SpellBlackMask::GetInstance(), mask);
  mask->Show(200);
  EXPECT_TRUE(r->IsEnabled());
  EXPECT_FLOAT_EQ(mask->GetAlpha(), 0.0f);
  // Dimming adds 1/60 a step, so step 15 has 0.25 and step 30 has 0.5. The 200 steps of Show(200)
  // hold it to 230, and 60 more bring it to zero at 290; the sprite goes off one step later.
  const std::map<int, float> expected = {{1, 0.5f / 30}, {15, 0.25f},  {30, 0.5f}, {31, 0.5f},
                                         {230, 0.5f},    {260, 0.25f}, {290, 0.0f}};
  for (int step = 1; step <= 290; ++step) {
    mask->Step();
    if (auto it = expected.find(step); it != expected.end()) {
      EXPECT_NEAR(mask->GetAlpha(), it->second, 1e-6f) << step;
    }
  }
  EXPECT_TRUE(r->IsEnabled());
  mask->Step();  // 291
  EXPECT_FALSE(r->IsEnabled());
  EXPECT_FALSE(mask->IsRunning());
  mask->Step();  // idle: nothing
  EXPECT_FALSE(r->IsEnabled());
}

TEST(SpellBlackMask, ANewBombRestartsFromClear) {
  eng::EngineTestScope engine;
  eng::SpriteRenderer* r = nullptr;
  auto* mask = MakeMask<SpellBlackMask>(r);
  mask->Show(300);
  for (int i = 0; i < 100; ++i) mask->Step();
  ASSERT_FLOAT_EQ(mask->GetAlpha(), 0.5f);
  mask->Show(230);
  EXPECT_FLOAT_EQ(mask->GetAlpha(), 0.0f);
  mask->Step();
  EXPECT_NEAR(mask->GetAlpha(), 0.5f / 30, 1e-6f);
  eng::DestroyImmediate(mask->GetGameObject());
  EXPECT_EQ(SpellBlackMask::GetInstance(), nullptr);
}

TEST(BackgroundMask, FadeOutDuringAFadeInRestartsFromFullAndEndsHidden) {
  eng::EngineTestScope engine;  // 1/60 s frames
  eng::SpriteRenderer* r = nullptr;
  auto* mask = MakeMask<BackgroundMask>(r);
  EXPECT_EQ(BackgroundMask::GetInstance(), mask);
  bool inDone = false, outDone = false;
  mask->FadeIn(2.0f, [&] { inDone = true; });
  engine.Frames(30);
  // 30 frames are 0.5 s of a 2 s fade, a quarter.
  EXPECT_NEAR(mask->GetAlpha(), 0.25f, 0.02f);
  mask->FadeOut(1.0f, [&] { outDone = true; });
  EXPECT_FLOAT_EQ(mask->GetAlpha(), 1.0f);
  engine.Frames(30);
  EXPECT_NEAR(mask->GetAlpha(), 0.5f, 0.02f);
  // 70 frames in all, past the 60 that a 1 s fade takes.
  engine.Frames(40);
  EXPECT_TRUE(outDone);
  EXPECT_FALSE(inDone);  // the stopped fade never finishes
  EXPECT_FALSE(r->IsEnabled());
  EXPECT_FALSE(mask->IsFading());
}

TEST(BackgroundMask, ShowFullLeavesARunningFadeToOverwriteItButStopAndShowFullEndsIt) {
  eng::EngineTestScope engine;
  eng::SpriteRenderer* r = nullptr;
  auto* mask = MakeMask<BackgroundMask>(r);
  mask->FadeOut(3.0f);
  engine.Frames(60);
  mask->ShowFull();
  EXPECT_FLOAT_EQ(mask->GetAlpha(), 1.0f);
  engine.Frames(1);
  // 61 of 180 frames leave about 0.66.
  EXPECT_LT(mask->GetAlpha(), 0.7f);  // the fade wrote its own value again
  mask->StopAndShowFull();
  engine.Frames(5);
  EXPECT_FLOAT_EQ(mask->GetAlpha(), 1.0f);
  EXPECT_TRUE(r->IsEnabled());
  mask->HideNow();
  EXPECT_FALSE(r->IsEnabled());
  eng::DestroyImmediate(mask->GetGameObject());
  EXPECT_EQ(BackgroundMask::GetInstance(), nullptr);
}

}  // namespace
}  // namespace qv
