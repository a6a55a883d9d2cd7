/*
 * Checks that start-up sets frame pacing and records the platform, that the platform id picks the
 * matching SDK bridge, and that the bridge is made on first use. Start-up runs when GetInstance
 * first makes the object, and its results land in static and engine-wide settings. Since those can
 * carry over between tests, the start-up test puts them in a known state first.
 */
#include "core/game_system.h"

#include <gtest/gtest.h>

#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/testing.h"

namespace {

using qv::GameSystem;
using qv::PlatformType;
using qv::SDKManager;

TEST(GameSystem, PlatformIdTable) {
  const struct {
    int id;
    PlatformType type;
  } cases[] = {
      {0, PlatformType::MacOS},      {1, PlatformType::MacOS},    {2, PlatformType::Windows},
      {3, PlatformType::Unknown},    {4, PlatformType::Unknown},  {5, PlatformType::Unknown},
      {6, PlatformType::Unknown},    {7, PlatformType::Windows},  {8, PlatformType::iOS},
      {9, PlatformType::Unknown},    {10, PlatformType::Unknown}, {11, PlatformType::Android},
      {12, PlatformType::Unknown},   {13, PlatformType::Unknown}, {-1, PlatformType::Unknown},
      {1000, PlatformType::Unknown},
  };
  for (const auto& c : cases) EXPECT_EQ(GameSystem::PlatformFromId(c.id), c.type) << "id " << c.id;
}

TEST(GameSystem, InitialisationSetsPacingAndPlatform) {
  eng::EngineTestScope engine;
  GameSystem::ResetTypeForTesting();
  // Both values are set to ones that start-up must replace; otherwise the checks for 60 and the
  // platform below could pass on leftovers.
  GameSystem::platformType = PlatformType::Unknown;
  eng::Application::SetTargetFrameRate(-1);
  EXPECT_EQ(GameSystem::platformType, PlatformType::Unknown);

  GameSystem* gs = GameSystem::GetInstance();
  ASSERT_NE(gs, nullptr);
  gs->InitOnce();  // start-up calls it again; nothing happens
  EXPECT_EQ(GameSystem::GetTargetFrameRate(), 60);
  // Compared through the same mapping so that the test holds on whichever platform runs it.
  EXPECT_EQ(GameSystem::platformType, GameSystem::PlatformFromId(eng::Application::PlatformId()));
  EXPECT_EQ(gs->GetGameObject()->GetName(), "[GameSystem]");
  EXPECT_TRUE(gs->GetGameObject()->IsHiddenInHierarchy());
  EXPECT_TRUE(gs->GetGameObject()->GetScene()->IsPersistent());
}

TEST(GameSystem, VSyncAndFrameRateSwitches) {
  eng::EngineTestScope engine;
  GameSystem::SetVSyncOn(true);
  EXPECT_TRUE(GameSystem::IsVSyncOn());
  EXPECT_EQ(eng::Application::VSyncCount(), 1);
  // A count of 2 also reads as on, so IsVSyncOn is no test for exactly 1.
  eng::Application::SetVSyncCount(2);
  EXPECT_TRUE(GameSystem::IsVSyncOn());
  GameSystem::SetVSyncOn(false);
  EXPECT_FALSE(GameSystem::IsVSyncOn());
  GameSystem::SetTargetFrameRate(120);
  EXPECT_EQ(GameSystem::GetTargetFrameRate(), 120);
}

TEST(SDKManager, BridgeClassFollowsThePlatform) {
  eng::EngineTestScope engine;
  SDKManager* android = SDKManager::CreateForPlatform(11);
  SDKManager* ios = SDKManager::CreateForPlatform(8);
  SDKManager* windows = SDKManager::CreateForPlatform(2);
  EXPECT_NE(dynamic_cast<qv::SDK_Android*>(android), nullptr);
  EXPECT_NE(dynamic_cast<qv::SDK_IOS*>(ios), nullptr);
  // Id 2 maps to Windows, which gets neither of the two special bridges.
  EXPECT_EQ(dynamic_cast<qv::SDK_Android*>(windows), nullptr);
  EXPECT_EQ(dynamic_cast<qv::SDK_IOS*>(windows), nullptr);
  for (SDKManager* b : {android, ios, windows}) {
    EXPECT_EQ(b->GetGameObject()->GetName(), "SDKManager");
    EXPECT_FALSE(b->GetGameObject()->IsHiddenInHierarchy());
    EXPECT_TRUE(b->GetGameObject()->GetScene()->IsPersistent());
    b->Init();  // does nothing
  }
}

TEST(SDKManager, MadeOnFirstUseAndAbsentAfterDestruction) {
  eng::EngineTestScope engine;
  SDKManager::ResetForTesting();
  SDKManager* b = SDKManager::GetInstance();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(SDKManager::GetInstance(), b);
  eng::Destroy(b->GetGameObject());
  // The frame carries out the destruction. From then on GetInstance gives null instead of making a
  // second bridge, so callers must expect null late in a run.
  engine.Frame();
  EXPECT_EQ(SDKManager::GetInstance(), nullptr);
  EXPECT_EQ(eng::FindGameObject("SDKManager"), nullptr);
}

}  // namespace
