#pragma once
// Gorrim: a boss that no stage sends. It fights only where a stage data names
// its template: it glides into place and plays its first attack without end,
// with no dialog, music, life display or defeat.

#include <cstdint>
#include <string>

#include "actors/boss_barrage.h"
#include "actors/boss_common_base.h"
#include "engine/fields.h"
#include "stages/authored_attack.h"

namespace qv {

class Boss_Gorrim : public BossCommonBase {
 public:
  static constexpr eng::Vec2 kHome{0.0f, 130.0f};
  // The step after the spawn on which the first attack is taken up.
  static constexpr std::int32_t kFirstAttackStep = 105;
  float startMoveSpeed = 6.0f;

  static void Describe(eng::FieldList<Boss_Gorrim>& f) {
    f.Base<BossCommonBase>().Add("startMoveSpeed", &Boss_Gorrim::startMoveSpeed);
  }
  // Its own poses: it also turns while dead, and the pose shows from the
  // next animator update.
  void SetAnimState(BossAnimState s) override;

 protected:
  void OnSpawn() override;
  // The body, then a sequence that takes up the first attack and never looks
  // at its finish.
  void OnUpdate() override;
};

// Counts its frames; no barrage, and it never ends itself.
class Boss_Gorrim_NSC01 : public AuthoredAttack<BossNotSpellCard> {
 public:
  static void Describe(eng::FieldList<Boss_Gorrim_NSC01>& f) { DescribeAttack(f); }
};

// A card without time limit, end or finish: the pose at 90, the barrage at
// 110, a slow hover from 6 on.
class Boss_Gorrim_SC01 : public AuthoredAttack<BossSpellCard> {
 public:
  static constexpr std::int32_t kPoseAt = 90, kBarrageAt = 110, kHoverAfter = 5, kHoverPeriod = 132;
  static void Describe(eng::FieldList<Boss_Gorrim_SC01>& f) { DescribeAttack(f); }
  std::string GetSpellCardKey() const override { return "null"; }
  void UpdateBarrage() override;
};

void RegisterUnusedBossTypes();

}  // namespace qv
