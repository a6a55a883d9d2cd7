#pragma once
// Stage 5's boss, Zelpa, warden of the sleepless gate: the main boss, the
// last-spell form and their nine attacks. Which attacks a fight has, with
// which barrages, hit points and time limits, is authored in the life-holder
// templates. Her attacks change no poses.

#include <cstdint>

#include "actors/boss_barrage.h"
#include "actors/boss_common_base.h"
#include "engine/fields.h"
#include "stages/authored_attack.h"

namespace qv {

class Boss_Zelpa : public BossCommonBase {
 public:
  Boss_Zelpa() { dialogStageId = 5; }
  static void Describe(eng::FieldList<Boss_Zelpa>& f) { f.Base<BossCommonBase>(); }
};

class BossLSC_Zelpa : public BossLSCBase {
 public:
  BossLSC_Zelpa() { dialogStageId = 5; }
  static void Describe(eng::FieldList<BossLSC_Zelpa>& f) { f.Base<BossLSCBase>(); }
};

// Non-spell attacks: the barrage at once, a short hop inside the home
// rectangle every 350 frames.
class ZelpaNonSpell : public AuthoredAttack<ScriptedNotSpellCard> {
 public:
  static constexpr std::int32_t kHopPeriod = 350;
  static constexpr float kHopMin = 20.0f, kHopMax = 50.0f;

 protected:
  ZelpaNonSpell();
};

class Boss_Zelpa_NSC01 : public ZelpaNonSpell {
 public:
  static void Describe(eng::FieldList<Boss_Zelpa_NSC01>& f) { DescribeAttack(f); }
};
class Boss_Zelpa_NSC02 : public ZelpaNonSpell {
 public:
  static void Describe(eng::FieldList<Boss_Zelpa_NSC02>& f) { DescribeAttack(f); }
};
// Holds her ground for 550 frames, then hops every 640. The hop is asked for
// before the time limit is checked, so one due on the last frame still comes.
class Boss_Zelpa_NSC03 : public ZelpaNonSpell {
 public:
  static constexpr std::int32_t kFirstHop = 550, kHopEvery = 640;
  Boss_Zelpa_NSC03();
  static void Describe(eng::FieldList<Boss_Zelpa_NSC03>& f) { DescribeAttack(f); }
  void UpdateBarrage() override;
};

// Spell cards: a 60-frame glide home, the flip reset at 61, a hover from 61
// on, the barrage at 120.
class ZelpaSpell : public AuthoredAttack<ScriptedSpellCard> {
 protected:
  ZelpaSpell(const char* cardKey, std::int32_t cardBonus, std::int32_t finishDelay);
};

class Boss_Zelpa_SC01 : public ZelpaSpell {
 public:
  Boss_Zelpa_SC01() : ZelpaSpell("5-1", 30'000'000, 30) {}
  static void Describe(eng::FieldList<Boss_Zelpa_SC01>& f) { DescribeAttack(f); }
};
class Boss_Zelpa_SC02 : public ZelpaSpell {
 public:
  Boss_Zelpa_SC02() : ZelpaSpell("5-2", 30'000'000, 60) {}
  static void Describe(eng::FieldList<Boss_Zelpa_SC02>& f) { DescribeAttack(f); }
};
class Boss_Zelpa_SC03 : public ZelpaSpell {
 public:
  Boss_Zelpa_SC03() : ZelpaSpell("5-3", 30'000'000, 60) {}
  static void Describe(eng::FieldList<Boss_Zelpa_SC03>& f) { DescribeAttack(f); }
};
class Boss_Zelpa_SC04 : public ZelpaSpell {
 public:
  Boss_Zelpa_SC04() : ZelpaSpell("5-4", 30'000'000, 60) {}
  static void Describe(eng::FieldList<Boss_Zelpa_SC04>& f) { DescribeAttack(f); }
};
class Boss_Zelpa_SC05 : public ZelpaSpell {
 public:
  Boss_Zelpa_SC05() : ZelpaSpell("5-5", 30'000'000, 0) {}
  static void Describe(eng::FieldList<Boss_Zelpa_SC05>& f) { DescribeAttack(f); }
};
class Boss_Zelpa_FSC : public ZelpaSpell {
 public:
  Boss_Zelpa_FSC() : ZelpaSpell("5-fsc", 99'999'990, 0) {}
  static void Describe(eng::FieldList<Boss_Zelpa_FSC>& f) { DescribeAttack(f); }
};

void RegisterZelpaTypes();

}  // namespace qv
