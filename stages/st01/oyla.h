#pragma once
// Stage 1's boss, Oyla: the mid-boss, the main boss, her last-spell form and
// their eight attacks. Which attacks a fight has, with which barrages, hit
// points and time limits, is authored in the life-holder templates.

#include <cstdint>
#include <string>

#include "actors/boss_barrage.h"
#include "actors/boss_common_base.h"
#include "engine/fields.h"
#include "stages/authored_attack.h"

namespace qv {

class Boss_Oyla : public BossCommonBase {
 public:
  Boss_Oyla() { dialogStageId = 1; }
  static void Describe(eng::FieldList<Boss_Oyla>& f) { f.Base<BossCommonBase>(); }
};

class BossLSC_Oyla : public BossLSCBase {
 public:
  BossLSC_Oyla() { dialogStageId = 1; }
  static void Describe(eng::FieldList<BossLSC_Oyla>& f) { f.Base<BossLSCBase>(); }
};

// Flies in to its home point, fights, then leaves toward the upper left.
class Boss_Oyla_M : public BossCommonBase {
 public:
  Boss_Oyla_M() {
    sequence = BossSequence::Mid;
    midEnding = MidBossEnding::Exit;
  }
  static void Describe(eng::FieldList<Boss_Oyla_M>& f) { f.Base<BossCommonBase>(); }
};

// Non-spell attacks: the barrage at once, a hop inside the home rectangle
// every `period` frames.
class OylaNonSpell : public AuthoredAttack<ScriptedNotSpellCard> {
 protected:
  OylaNonSpell(std::int32_t period, std::int32_t finishDelay);
};

class Boss_Oyla_NSC01 : public OylaNonSpell {
 public:
  Boss_Oyla_NSC01() : OylaNonSpell(270, 0) {}
  static void Describe(eng::FieldList<Boss_Oyla_NSC01>& f) { DescribeAttack(f); }
};
class Boss_Oyla_NSC02 : public OylaNonSpell {
 public:
  Boss_Oyla_NSC02() : OylaNonSpell(270, 0) {}
  static void Describe(eng::FieldList<Boss_Oyla_NSC02>& f) { DescribeAttack(f); }
};
class Boss_Oyla_M_NSC01 : public OylaNonSpell {
 public:
  Boss_Oyla_M_NSC01() : OylaNonSpell(265, 0) {}
  static void Describe(eng::FieldList<Boss_Oyla_M_NSC01>& f) { DescribeAttack(f); }
};
class Boss_Oyla_M_NSC02 : public OylaNonSpell {
 public:
  Boss_Oyla_M_NSC02() : OylaNonSpell(265, 30) {}
  static void Describe(eng::FieldList<Boss_Oyla_M_NSC02>& f) { DescribeAttack(f); }
};

// Spell cards: the Attack pose and a flip reset at 90, a hover once settled,
// the Idle pose again at the end.
class OylaSpell : public AuthoredAttack<ScriptedSpellCard> {
 public:
  void EndBarrage(bool clearBullets) override;

 protected:
  OylaSpell(const char* cardKey, std::int32_t cardBonus, bool startMove, std::int32_t barrageFrame,
            std::int32_t finishDelay, bool idleAtEnd);
  bool idleAtEnd_;
};

// Alternates its poses: Attack for 240 of every 430 frames. Only its first
// emitter sits at the anchor.
class Boss_Oyla_SC01 : public OylaSpell {
 public:
  static constexpr std::int32_t kPoseCycle = 430;
  Boss_Oyla_SC01() : OylaSpell("1-1", 10'000'000, true, 90, 60, true) {
    script.poses = {{90, BossAnimState::Attack, kPoseCycle}, {330, BossAnimState::Idle, kPoseCycle}};
  }
  static void Describe(eng::FieldList<Boss_Oyla_SC01>& f) { DescribeAttack(f); }
  eng::Transform* GetBarragePosition(std::size_t index) const override {
    return index == 0 ? barragePosObj.Get() : nullptr;
  }
};
class Boss_Oyla_SC02 : public OylaSpell {
 public:
  Boss_Oyla_SC02() : OylaSpell("1-2", 10'000'000, true, 110, 0, true) {}
  static void Describe(eng::FieldList<Boss_Oyla_SC02>& f) { DescribeAttack(f); }
};
// Stays where the previous attack left the boss.
class Boss_Oyla_FSC : public OylaSpell {
 public:
  Boss_Oyla_FSC() : OylaSpell("1-fsc", 99'999'990, false, 110, 0, true) {}
  static void Describe(eng::FieldList<Boss_Oyla_FSC>& f) { DescribeAttack(f); }
};
class Boss_Oyla_M_SC01 : public OylaSpell {
 public:
  Boss_Oyla_M_SC01() : OylaSpell("1-m-1", 10'000'000, true, 110, 60, true) {}
  static void Describe(eng::FieldList<Boss_Oyla_M_SC01>& f) { DescribeAttack(f); }
};

void RegisterOylaTypes();

}  // namespace qv
