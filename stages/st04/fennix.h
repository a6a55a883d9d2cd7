#pragma once
// Stage 4's boss, Fennix the mirror-mimic fox of the noon shrine: the main
// boss, the last-spell form and their eight attacks. Three of her cards copy
// the player: each character meets a barrage of its own and a key ending in
// the character's index. Which attacks a fight has, with which barrages, hit
// points and time limits, is authored in the life-holder templates.

#include <cstdint>
#include <limits>

#include "actors/boss_barrage.h"
#include "actors/boss_common_base.h"
#include "engine/fields.h"
#include "stages/authored_attack.h"

namespace qv {

class Boss_Fennix : public BossCommonBase {
 public:
  Boss_Fennix() { dialogStageId = 4; }
  static void Describe(eng::FieldList<Boss_Fennix>& f) { f.Base<BossCommonBase>(); }
};

class BossLSC_Fennix : public BossLSCBase {
 public:
  BossLSC_Fennix() { dialogStageId = 4; }
  static void Describe(eng::FieldList<BossLSC_Fennix>& f) { f.Base<BossLSCBase>(); }
};

// Non-spell attacks: the barrage at once, a hop inside the home rectangle
// every `period` frames.
class FennixNonSpell : public AuthoredAttack<ScriptedNotSpellCard> {
 protected:
  explicit FennixNonSpell(std::int32_t period);
};

class Boss_Fennix_NSC01 : public FennixNonSpell {
 public:
  Boss_Fennix_NSC01() : FennixNonSpell(272) {}
  static void Describe(eng::FieldList<Boss_Fennix_NSC01>& f) { DescribeAttack(f); }
};
class Boss_Fennix_NSC02 : public FennixNonSpell {
 public:
  Boss_Fennix_NSC02() : FennixNonSpell(276) {}
  static void Describe(eng::FieldList<Boss_Fennix_NSC02>& f) { DescribeAttack(f); }
};

// Spell cards: a 60-frame glide home, the flip reset at 61, a hover from 61
// on (unless `hover` is off), the barrage at 120; with `idleAtEnd` the Idle
// pose again when the card ends. Poses stop being set past `posesThrough`,
// and `posesStopBeforeEnd` frames before the time limit when it is above 0.
template <class Card>
class FennixCard : public AuthoredAttack<Card> {
 public:
  void UpdateBarrage() override {
    const std::int32_t f = this->frameCounter + 1;  // the frame this update runs
    if (f > posesThrough || (posesStopBeforeEnd > 0 && f >= this->totalDurationFrame - posesStopBeforeEnd))
      this->script.poses.clear();
    AuthoredAttack<Card>::UpdateBarrage();
  }
  void EndBarrage(bool clearBullets) override {
    AuthoredAttack<Card>::EndBarrage(clearBullets);
    if (idleAtEnd_ && this->boss) this->boss->SetAnimState(BossAnimState::Idle);
  }

 protected:
  FennixCard(const char* cardKey, std::int32_t cardBonus, bool survivalCard, bool hover, std::int32_t finishDelay,
             bool idleAtEnd)
      : idleAtEnd_(idleAtEnd) {
    this->key = cardKey;
    this->bonus = cardBonus;
    this->survival = survivalCard;
    this->script.startMove = AttackScript::Move{kBossHome, 60};
    this->script.flipResetAt = 61;
    if (hover) {
      this->script.hoverPeriod = 80;
      this->script.hoverAfter = 60;
    }
    this->script.barrageAt = 120;
    this->script.finishDelay = finishDelay;
  }
  std::int32_t posesThrough = std::numeric_limits<std::int32_t>::max();
  std::int32_t posesStopBeforeEnd = 0;

 private:
  bool idleAtEnd_;
};

using FennixSpell = FennixCard<ScriptedSpellCard>;
using FennixMirrorCard = FennixCard<ScriptedMultiCard>;

class Boss_Fennix_SC01 : public FennixSpell {
 public:
  static constexpr std::int32_t kPoseCycle = 550;
  Boss_Fennix_SC01() : FennixSpell("4-1", 25'000'000, false, true, 30, true) {
    script.poses = {{100, BossAnimState::Attack, kPoseCycle}, {340, BossAnimState::Idle, kPoseCycle}};
  }
  static void Describe(eng::FieldList<Boss_Fennix_SC01>& f) { DescribeAttack(f); }
};

// The copied cards pick their poses by the character they copy, once the
// character is chosen in the init.
class Boss_Fennix_SC02 : public FennixMirrorCard {
 public:
  Boss_Fennix_SC02() : FennixMirrorCard("4-2-", 25'000'000, false, true, 60, true) {}
  static void Describe(eng::FieldList<Boss_Fennix_SC02>& f) { DescribeAttack(f); }
  void InitBarrage() override;
};

// Velda's version sets no pose in its last 20 frames.
class Boss_Fennix_SC03 : public FennixMirrorCard {
 public:
  Boss_Fennix_SC03() : FennixMirrorCard("4-3-", 25'000'000, false, true, 60, true) {}
  static void Describe(eng::FieldList<Boss_Fennix_SC03>& f) { DescribeAttack(f); }
  void InitBarrage() override;
};

// A survival card. Velda's version sets no pose after frame 1920; Taskel's
// cycle is longer on Hard.
class Boss_Fennix_SC04 : public FennixMirrorCard {
 public:
  static constexpr std::int32_t kVeldaPosesThrough = 1920;
  Boss_Fennix_SC04() : FennixMirrorCard("4-4-", 25'000'000, true, true, 60, true) {}
  static void Describe(eng::FieldList<Boss_Fennix_SC04>& f) { DescribeAttack(f); }
  void InitBarrage() override;
};

// A survival card without a hover: with the barrage she hides and shots
// pass through her; only the defeat drift shows her again.
class Boss_Fennix_SC05 : public FennixSpell {
 public:
  Boss_Fennix_SC05() : FennixSpell("4-5", 25'000'000, true, false, 0, false) {}
  static void Describe(eng::FieldList<Boss_Fennix_SC05>& f) { DescribeAttack(f); }
  void UpdateBarrage() override;
};

class Boss_Fennix_FSC : public FennixSpell {
 public:
  Boss_Fennix_FSC() : FennixSpell("4-fsc", 99'999'990, false, true, 0, false) {}
  static void Describe(eng::FieldList<Boss_Fennix_FSC>& f) { DescribeAttack(f); }
};

void RegisterFennixTypes();

}  // namespace qv
