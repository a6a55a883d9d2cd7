#pragma once
// Stage 2's boss, Mivo the huntress: the mid-boss, the main boss, her
// last-spell form, the second mid-boss form that stage 5 brings, and their
// attacks. Which attacks a fight has, with which barrages, hit points and time
// limits, is authored in the life-holder templates.

#include <cstdint>
#include <string>

#include "actors/boss_barrage.h"
#include "actors/boss_common_base.h"
#include "engine/fields.h"
#include "engine/math_types.h"
#include "stages/authored_attack.h"

namespace qv {

class Boss_Mivo : public BossCommonBase {
 public:
  Boss_Mivo() { dialogStageId = 2; }
  static void Describe(eng::FieldList<Boss_Mivo>& f) { f.Base<BossCommonBase>(); }
};

class BossLSC_Mivo : public BossLSCBase {
 public:
  BossLSC_Mivo() { dialogStageId = 2; }
  static void Describe(eng::FieldList<BossLSC_Mivo>& f) { f.Base<BossLSCBase>(); }
};

// Flies in to her home point, fights, then leaves toward the upper left.
class Boss_Mivo_M : public BossCommonBase {
 public:
  Boss_Mivo_M() {
    sequence = BossSequence::Mid;
    midEnding = MidBossEnding::Exit;
  }
  static void Describe(eng::FieldList<Boss_Mivo_M>& f) { f.Base<BossCommonBase>(); }
};

// Stage 5's mid-boss: she speaks before the fight and vanishes after it.
class Boss_Mivo_M2 : public BossCommonBase {
 public:
  Boss_Mivo_M2() {
    sequence = BossSequence::Mid;
    midEnding = MidBossEnding::Vanish;
    dialogStageId = 5;
    midEntryDialog = true;
  }
  static void Describe(eng::FieldList<Boss_Mivo_M2>& f) { f.Base<BossCommonBase>(); }
};

// Non-spell attacks: the barrage at once, a hop inside the home rectangle
// every `period` frames (none with period 0).
class MivoNonSpell : public AuthoredAttack<ScriptedNotSpellCard> {
 protected:
  explicit MivoNonSpell(std::int32_t period);
};

class Boss_Mivo_NSC01 : public MivoNonSpell {
 public:
  Boss_Mivo_NSC01() : MivoNonSpell(300) {}
  static void Describe(eng::FieldList<Boss_Mivo_NSC01>& f) { DescribeAttack(f); }
};
class Boss_Mivo_NSC02 : public MivoNonSpell {
 public:
  Boss_Mivo_NSC02() : MivoNonSpell(300) {}
  static void Describe(eng::FieldList<Boss_Mivo_NSC02>& f) { DescribeAttack(f); }
};
class Boss_Mivo_M_NSC01 : public MivoNonSpell {
 public:
  Boss_Mivo_M_NSC01() : MivoNonSpell(270) {}
  static void Describe(eng::FieldList<Boss_Mivo_M_NSC01>& f) { DescribeAttack(f); }
};
// Stands still the whole attack.
class Boss_Mivo_M2_NSC01 : public MivoNonSpell {
 public:
  Boss_Mivo_M2_NSC01() : MivoNonSpell(0) {}
  static void Describe(eng::FieldList<Boss_Mivo_M2_NSC01>& f) { DescribeAttack(f); }
};

// Spell cards: a 60-frame glide home, the flip reset at `flipAt`, a hover
// from `hoverAfter` on, the barrage at 120; with `idleAtEnd` the Idle pose
// again when the card ends.
class MivoSpell : public AuthoredAttack<ScriptedSpellCard> {
 public:
  void EndBarrage(bool clearBullets) override;

 protected:
  MivoSpell(const char* cardKey, std::int32_t cardBonus, std::int32_t flipAt, std::int32_t hoverAfter,
            std::int32_t finishDelay, bool idleAtEnd);
  bool idleAtEnd_;
};

// Poses by difficulty: Easy draws the bow for 150 of every 180 frames, Hard
// keeps it drawn from 150 on, the others 220 of every 270.
class Boss_Mivo_SC01 : public MivoSpell {
 public:
  Boss_Mivo_SC01() : MivoSpell("2-1", 15'000'000, 90, 100, 60, true) {}
  static void Describe(eng::FieldList<Boss_Mivo_SC01>& f) { DescribeAttack(f); }
  void InitBarrage() override;
};

// Swings from side to side every 180 frames from 221 on, starting on the
// player's side; at the time limit (not when shot down) she glides home.
class Boss_Mivo_SC02 : public MivoSpell {
 public:
  static constexpr std::int32_t kSwing = 180;
  static constexpr std::int32_t kSwingsAfter = 220;
  // x from -90 to -40 and from 90 to 140, y from 90 to 130.
  static constexpr eng::Vec4 kLeftRect{-90.0f, 90.0f, 50.0f, 40.0f};
  static constexpr eng::Vec4 kRightRect{90.0f, 90.0f, 50.0f, 40.0f};

  Boss_Mivo_SC02() : MivoSpell("2-2", 15'000'000, 90, 100, 60, false) {}
  static void Describe(eng::FieldList<Boss_Mivo_SC02>& f) { DescribeAttack(f); }
  void StartBarrage() override;
  void UpdateBarrage() override;

  std::int32_t sideCounter = 0;
  eng::Vec4 leftRect = kLeftRect;
  eng::Vec4 rightRect = kRightRect;
  bool nextRight = false;
};

class Boss_Mivo_SC03 : public MivoSpell {
 public:
  Boss_Mivo_SC03() : MivoSpell("2-3", 15'000'000, 90, 100, 0, false) {}
  static void Describe(eng::FieldList<Boss_Mivo_SC03>& f) { DescribeAttack(f); }
};

// The bow drawn for 90 of every 350 frames.
class Boss_Mivo_FSC : public MivoSpell {
 public:
  static constexpr std::int32_t kPoseCycle = 350;
  Boss_Mivo_FSC() : MivoSpell("2-fsc", 99'999'990, 90, 100, 0, true) {
    script.poses = {{90, BossAnimState::Attack, kPoseCycle}, {180, BossAnimState::Idle, kPoseCycle}};
  }
  static void Describe(eng::FieldList<Boss_Mivo_FSC>& f) { DescribeAttack(f); }
};

class Boss_Mivo_M_SC01 : public MivoSpell {
 public:
  Boss_Mivo_M_SC01() : MivoSpell("2-m-1", 15'000'000, 61, 60, 30, false) {}
  static void Describe(eng::FieldList<Boss_Mivo_M_SC01>& f) { DescribeAttack(f); }
};

// A 240-frame pose cycle whose Idle comes later on Easy, sooner on Hard.
class Boss_Mivo_M2_SC01 : public MivoSpell {
 public:
  static constexpr std::int32_t kPoseCycle = 240;
  Boss_Mivo_M2_SC01() : MivoSpell("5-m-1", 30'000'000, 61, 60, 0, true) {}
  static void Describe(eng::FieldList<Boss_Mivo_M2_SC01>& f) { DescribeAttack(f); }
  void InitBarrage() override;
};

void RegisterMivoTypes();

}  // namespace qv
