#pragma once
// Stage 3's mid-boss, Drusa, a mist spirit of the lake: two spell cards and
// no dialog. She vanishes where she stands once her last card is over.

#include <cstdint>

#include "actors/boss_barrage.h"
#include "actors/boss_common_base.h"
#include "engine/fields.h"
#include "stages/authored_attack.h"

namespace qv {

class Boss_Drusa_M : public BossCommonBase {
 public:
  Boss_Drusa_M() {
    sequence = BossSequence::Mid;
    midEnding = MidBossEnding::Vanish;
  }
  static void Describe(eng::FieldList<Boss_Drusa_M>& f) { f.Base<BossCommonBase>(); }
};

// Spell cards: a glide home in 60 frames, the flip reset at 61, a hover once
// settled, the barrage at 120.
class DrusaSpell : public AuthoredAttack<ScriptedSpellCard> {
 protected:
  DrusaSpell(const char* cardKey, std::int32_t finishDelay);
};

// Drifts a little about her home point: the first small move at 240, then
// one every 180 frames (210 on Hard, 285 on Lunatic).
class Boss_Drusa_M_SC01 : public DrusaSpell {
 public:
  static constexpr std::int32_t kFirstDrift = 240;
  static constexpr eng::Vec4 kDriftRect{-20.0f, 90.0f, 40.0f, 30.0f};
  Boss_Drusa_M_SC01() : DrusaSpell("3-m-1", 30) {}
  static void Describe(eng::FieldList<Boss_Drusa_M_SC01>& f) { DescribeAttack(f); }
  static std::int32_t DriftPeriod(GameRank rank);
  void UpdateBarrage() override;
};
class Boss_Drusa_M_SC02 : public DrusaSpell {
 public:
  Boss_Drusa_M_SC02() : DrusaSpell("3-m-2", 0) {}
  static void Describe(eng::FieldList<Boss_Drusa_M_SC02>& f) { DescribeAttack(f); }
};

void RegisterDrusaTypes();

}  // namespace qv
