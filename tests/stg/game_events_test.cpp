/*
 * Checks that event handlers run in the order they were added and stop once removed, and that the
 * context and input settings start with the expected values. Events and settings are static and
 * shared by the whole process, so handlers that capture locals are removed before their test ends.
 */
#include "stg/game_events.h"

#include <gtest/gtest.h>

#include <vector>

#include "stg/game_context_app.h"
#include "stg/game_context_run.h"

namespace qv {
namespace {

TEST(GameEvents, HandlersRunInSubscriptionOrderAndUnsubscribe) {
  std::vector<int> calls;
  auto first = GameEvents::BossSpellStart.Add([&](const BossSpellStartArgs& a) { calls.push_back(1); });
  auto second = GameEvents::BossSpellStart.Add([&](const BossSpellStartArgs& a) {
    EXPECT_EQ(a.spellID, "4-2-0");
    calls.push_back(2);
  });
  GameEvents::BossSpellStart.Invoke({"4-2-0"});
  GameEvents::BossSpellStart.Remove(first);
  GameEvents::BossSpellStart.Invoke({"4-2-0"});
  GameEvents::BossSpellStart.Remove(second);
  // The first Invoke adds 1 and 2, the second only 2.
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
  // Nobody listening: nothing happens.
  GameEvents::BossSpawn.Invoke({});
  GameEvents::PlayEDStart.Invoke({});
}

// Holds only while no earlier test in the process has changed these statics.
TEST(GameContext, ProcessStartValues) {
  EXPECT_FALSE(GameContext::bootComplete);
  EXPECT_EQ(GameContext::moveControl, MoveControlType::Keyboard);
  EXPECT_EQ(GameContext::gameRank, GameRank::Easy);
  EXPECT_EQ(GameContext::practiceMode, PracticeMode::Stage);
  EXPECT_EQ(GameContext::startStage, 1);
  EXPECT_EQ(InputSettings::inputSource, InputSourceType::VirtualButton);
  EXPECT_EQ(InputSettings::touchMoveMode, TouchMoveMode::TouchPad);
}

}  // namespace
}  // namespace qv
