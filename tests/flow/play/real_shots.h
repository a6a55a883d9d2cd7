#pragma once
// The balance rig: a character's real shots against a boss fight.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "actors/boss_barrage.h"
#include "actors/boss_common_base.h"
#include "actors/my_plane_common_base.h"
#include "barrage/my_plane_factory.h"
#include "barrage/stage_flow_tasks.h"
#include "engine/resources.h"
#include "engine/template.h"
#include "play_rig.h"
#include "stg/game_input.h"
#include "stg/logic_task.h"
#include "stg/player_status.h"
#include "stg/stage_registry.h"

namespace qv {

// The reference pilot: a character's own plane at power 4 with the shot held,
// directly under the boss, never hit and never bombing. Its real shots and
// options bring each attack down; returns each attack's end as a share of
// its time limit, -1 for one that timed out. A long fight may be measured
// in parts: the attacks before `first` are shot down as soon as they can be
// hurt, and the rig stops after `count` measured attacks.
inline std::vector<float> RealShotShares(PlayRig& rig, PlayerCharacter who, const char* body, const char* lifes,
                                         std::size_t first = 0, std::size_t count = SIZE_MAX) {
  std::vector<float> shares;
  if (!rig.LoadPlane(who)) return shares;
  // Shots fired outside a playing stage do no damage.
  const GameControllerState state = GameContext::stageState;
  GameContext::stageState = GameControllerState::Play;
  PlayerStatus::power = 400;
  auto* plane = dynamic_cast<MyPlaneCommonBase*>(rig.factories.myPlaneFactory.CreatePlane(who, {0, -160, 0}));
  if (!plane) return shares;
  plane->Spawn();
  plane->RefreshPowerLevel();
  GameInput::keyZ.Latch(true);
  auto b = eng::Resources::Load<eng::ObjectTemplate>(body);
  auto l = eng::Resources::Load<eng::ObjectTemplate>(lifes);
  auto* boss = b && l ? dynamic_cast<BossCommonBase*>(SpawnBossFromTemplates(*b, l.get())) : nullptr;
  if (!boss) return shares;
  eng::Ref<BossCommonBase> ref = boss;
  std::size_t seen = 0;
  for (int step = 0; step < 30000 && ref.Get() && !ref->IsDestroyed(); ++step) {
    const eng::Vec3 at = boss->GetTransform()->GetPosition();
    plane->GetTransform()->SetPosition({at.x, -160.0f, 0.0f});
    plane->SetInvincible(600, false);
    PlayerStatus::power = 400;
    if (std::size_t(boss->barrageIndex) < first && boss->isDamageable) boss->TakeDamage({1.0e7f, 0.0f, 1});
    rig.Step();
    if (LogicObjController* tasks = StageRegistry::LogicTasks()) tasks->Step();
    if (!ref.Get() || ref->IsDestroyed()) break;
    const BossBarrageCtrlBase* a = boss->CurrentBarrage();
    if (a && a->IsEnded() && std::size_t(boss->barrageIndex) == seen) {
      if (seen >= first) shares.push_back(a->isDefeated ? float(a->endFrame) / float(a->totalDurationFrame) : -1.0f);
      ++seen;
      if (shares.size() >= count) break;
    }
  }
  GameInput::keyZ.Clear();
  if (ref.Get() && !ref->IsDestroyed()) eng::DestroyImmediate(ref->GetGameObject());
  GameContext::currentBoss.Reset();
  eng::DestroyImmediate(plane->GetGameObject());
  rig.Controller().ReleaseAllItems();
  PlayerStatus::power = 100;
  GameContext::stageState = state;
  return shares;
}

// Each attack fell between `lo` and `hi` of its time limit (the reference
// pilot's band is narrower than the others'), or, where `survival` marks it,
// ran to its limit.
inline void ExpectSharesWithin(const std::vector<float>& shares, PlayerCharacter who,
                               const std::vector<bool>& survival = {}) {
  const bool reference = who == PlayerCharacter::Velda;
  const float lo = reference ? 0.4f : 0.3f, hi = reference ? 0.8f : 0.9f;
  for (std::size_t i = 0; i < shares.size(); ++i) {
    if (i < survival.size() && survival[i]) {
      EXPECT_EQ(shares[i], -1.0f) << "attack " << i << " is survived, not shot down";
      continue;
    }
    EXPECT_GE(shares[i], lo) << "attack " << i << (shares[i] < 0 ? " timed out" : "");
    EXPECT_LE(shares[i], hi) << "attack " << i;
  }
}

}  // namespace qv
