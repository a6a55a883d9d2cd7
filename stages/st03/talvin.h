#pragma once
// Stage 3's boss, Talvin, keeper of the palace beneath the lake: the main
// boss, the last-spell form and their seven attacks. Which attacks a fight
// has, with which barrages, hit points and time limits, is authored in the
// life-holder templates.

#include <cstdint>

#include "actors/boss_barrage.h"
#include "actors/boss_common_base.h"
#include "engine/fields.h"
#include "stages/authored_attack.h"

namespace qv {

class Boss_Talvin : public BossCommonBase {
 public:
  Boss_Talvin() { dialogStageId = 3; }
  static void Describe(eng::FieldList<Boss_Talvin>& f) { f.Base<BossCommonBase>(); }
};

class BossLSC_Talvin : public BossLSCBase {
 public:
  BossLSC_Talvin() { dialogStageId = 3; }
  static void Describe(eng::FieldList<BossLSC_Talvin>& f) { f.Base<BossLSCBase>(); }
};

// Non-spell attacks: the barrage at once, a hop inside the home rectangle
// every 200 frames.
class TalvinNonSpell : public AuthoredAttack<ScriptedNotSpellCard> {
 public:
  static constexpr std::int32_t kHopPeriod = 200;

 protected:
  TalvinNonSpell();
};

class Boss_Talvin_NSC01 : public TalvinNonSpell {
 public:
  static void Describe(eng::FieldList<Boss_Talvin_NSC01>& f) { DescribeAttack(f); }
};
class Boss_Talvin_NSC02 : public TalvinNonSpell {
 public:
  static void Describe(eng::FieldList<Boss_Talvin_NSC02>& f) { DescribeAttack(f); }
};
class Boss_Talvin_NSC03 : public TalvinNonSpell {
 public:
  static void Describe(eng::FieldList<Boss_Talvin_NSC03>& f) { DescribeAttack(f); }
};

// Spell cards: a glide of 60 frames, the flip reset at 90, the barrage at 120.
class TalvinSpell : public AuthoredAttack<ScriptedSpellCard> {
 protected:
  TalvinSpell(const char* cardKey, std::int32_t cardBonus, eng::Vec2 startPoint, bool hover, std::int32_t finishDelay);
};

// Fought from the middle of the field: Attack for 300 of every 363 frames;
// at its end the Idle pose and the glide home.
class Boss_Talvin_SC01 : public TalvinSpell {
 public:
  static constexpr std::int32_t kPoseCycle = 363;
  Boss_Talvin_SC01() : TalvinSpell("3-1", 20'000'000, {0.0f, 0.0f}, false, 100) {
    script.poses = {{121, BossAnimState::Attack, kPoseCycle}, {421, BossAnimState::Idle, kPoseCycle}};
  }
  static void Describe(eng::FieldList<Boss_Talvin_SC01>& f) { DescribeAttack(f); }
  void EndBarrage(bool clearBullets) override;
};
// Attack for 180 of every 200 frames; Idle again at its end.
class Boss_Talvin_SC02 : public TalvinSpell {
 public:
  static constexpr std::int32_t kPoseCycle = 200;
  Boss_Talvin_SC02() : TalvinSpell("3-2", 20'000'000, kBossHome, true, 100) {
    script.poses = {{121, BossAnimState::Attack, kPoseCycle}, {301, BossAnimState::Idle, kPoseCycle}};
  }
  static void Describe(eng::FieldList<Boss_Talvin_SC02>& f) { DescribeAttack(f); }
  void EndBarrage(bool clearBullets) override;
};
class Boss_Talvin_SC03 : public TalvinSpell {
 public:
  Boss_Talvin_SC03() : TalvinSpell("3-3", 20'000'000, kBossHome, true, 0) {}
  static void Describe(eng::FieldList<Boss_Talvin_SC03>& f) { DescribeAttack(f); }
};
class Boss_Talvin_FSC : public TalvinSpell {
 public:
  Boss_Talvin_FSC() : TalvinSpell("3-fsc", 99'999'990, kBossHome, true, 0) {}
  static void Describe(eng::FieldList<Boss_Talvin_FSC>& f) { DescribeAttack(f); }
};

void RegisterTalvinTypes();

}  // namespace qv
