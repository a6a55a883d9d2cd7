#pragma once
// Stage 6's boss, Havil: the main boss, the last-spell form and their
// thirteen attacks. The last main stage ends differently: the music fades
// before the last spell, the defeat runs in slow motion and opens no dialog,
// the boss wears wings her fourth non-spell and her last-spell form reveal,
// and one card runs in four phases. Which attacks a fight has, with which
// barrages, hit points and time limits, is authored in the life-holder
// templates.

#include <cstdint>
#include <memory>

#include "actors/boss_barrage.h"
#include "actors/boss_common_base.h"
#include "barrage/barrage_profile.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "engine/resources.h"
#include "stages/authored_attack.h"
#include "stg/game_context_plane.h"

namespace qv {

// The values both of Havil's forms share.
class HavilBody {
 public:
  eng::Ref<eng::GameObject> wingsObj;
  void ShowWings(bool play);

 protected:
  static void SetUp(BossCommonBase& boss);
};

class Boss_Havil : public BossCommonBase, public HavilBody {
 public:
  static constexpr std::int32_t kLastSpellLead = 200;
  Boss_Havil();
  static void Describe(eng::FieldList<Boss_Havil>& f) {
    f.Base<BossCommonBase>().Add("wingsObj", &Boss_Havil::wingsObj);
  }
};

class BossLSC_Havil : public BossLSCBase, public HavilBody {
 public:
  BossLSC_Havil();
  static void Describe(eng::FieldList<BossLSC_Havil>& f) {
    f.Base<BossLSCBase>().Add("wingsObj", &BossLSC_Havil::wingsObj);
  }

 protected:
  // Its wings open instead of the back fire.
  void OnLastSpellEntry() override { ShowWings(true); }
};

// Non-spell attacks: a hop inside the home rectangle, 20 to 50 away.
class HavilNonSpell : public AuthoredAttack<ScriptedNotSpellCard> {
 protected:
  HavilNonSpell(std::int32_t period, std::int32_t from, std::int32_t barrageAt);
};

class Boss_Havil_NSC01 : public HavilNonSpell {
 public:
  Boss_Havil_NSC01() : HavilNonSpell(350, 0, 1) {}
  static void Describe(eng::FieldList<Boss_Havil_NSC01>& f) { DescribeAttack(f); }
};
class Boss_Havil_NSC02 : public HavilNonSpell {
 public:
  Boss_Havil_NSC02() : HavilNonSpell(300, 0, 1) {}
  static void Describe(eng::FieldList<Boss_Havil_NSC02>& f) { DescribeAttack(f); }
};
class Boss_Havil_NSC03 : public HavilNonSpell {
 public:
  Boss_Havil_NSC03() : HavilNonSpell(400, 10, 1) {}
  static void Describe(eng::FieldList<Boss_Havil_NSC03>& f) { DescribeAttack(f); }
};
// Her wings open at 60 with a long shake; the barrage follows at 180.
class Boss_Havil_NSC04 : public HavilNonSpell {
 public:
  static constexpr std::int32_t kWingsAt = 60, kShakeSteps = 100;
  Boss_Havil_NSC04() : HavilNonSpell(400, 200, 180) {}
  static void Describe(eng::FieldList<Boss_Havil_NSC04>& f) { DescribeAttack(f); }
  void UpdateBarrage() override;
};

// Spell cards: a glide home in 60, the flip reset at 61, a hover from 61 on,
// the barrage at 120.
class HavilSpell : public AuthoredAttack<ScriptedSpellCard> {
 protected:
  HavilSpell(const char* cardKey, std::int32_t cardBonus, bool survivalCard, std::int32_t finishDelay);
};

// While a player bomb is active the normal and the spell damage each count a third.
template <class Card>
class BombHardened : public Card {
 public:
  using Card::Card;
  void TakeDamage(const DamageInfo& info) override { Card::TakeDamage(GameContext::bombActive ? Thirds(info) : info); }
  static DamageInfo Thirds(const DamageInfo& info) {
    return {info.normalDamage / 3.0f, info.spellDamage / 3.0f, info.damageCount};
  }
};

class Boss_Havil_SC01 : public HavilSpell {
 public:
  Boss_Havil_SC01() : HavilSpell("6-1", 35'000'000, false, 0) {}
  static void Describe(eng::FieldList<Boss_Havil_SC01>& f) { DescribeAttack(f); }
};
class Boss_Havil_SC02 : public HavilSpell {
 public:
  Boss_Havil_SC02() : HavilSpell("6-2", 35'000'000, false, 60) {}
  static void Describe(eng::FieldList<Boss_Havil_SC02>& f) { DescribeAttack(f); }
};
class Boss_Havil_SC03 : public HavilSpell {
 public:
  Boss_Havil_SC03() : HavilSpell("6-3", 35'000'000, false, 0) {}
  static void Describe(eng::FieldList<Boss_Havil_SC03>& f) { DescribeAttack(f); }
};
class Boss_Havil_SC04 : public HavilSpell {
 public:
  Boss_Havil_SC04() : HavilSpell("6-4", 35'000'000, false, 100) {}
  static void Describe(eng::FieldList<Boss_Havil_SC04>& f) { DescribeAttack(f); }
};
class Boss_Havil_SC05 : public HavilSpell {
 public:
  Boss_Havil_SC05() : HavilSpell("6-5", 35'000'000, true, 60) {}
  static void Describe(eng::FieldList<Boss_Havil_SC05>& f) { DescribeAttack(f); }
};

// Four phases, each its own barrage: the card's hit points run on across
// them, and each threshold they fall to clears the field (no items) and
// starts the next. While it runs, Velda's bomb knows the card is special.
class Boss_Havil_SC06 : public HavilSpell {
 public:
  enum class CardPhase : std::int32_t { P1 = 0, P2 = 1, P3 = 2, P4 = 3 };
  static constexpr std::int32_t kFirstBarrageAt = 120;

  eng::ResourceRef<BarrageProfile> barrage_p1, barrage_p2, barrage_p3, barrage_p4;
  std::int32_t hp_p2 = 0, hp_p3 = 0, hp_p4 = 0;
  CardPhase phase = CardPhase::P1;
  std::int32_t phaseFrame = 0;

  Boss_Havil_SC06() : HavilSpell("6-6", 35'000'000, false, 0) { script.barrageAt.reset(); }
  static void Describe(eng::FieldList<Boss_Havil_SC06>& f) {
    DescribeAttack(f);
    f.Add("barrage_p1", &Boss_Havil_SC06::barrage_p1)
        .Add("barrage_p2", &Boss_Havil_SC06::barrage_p2)
        .Add("barrage_p3", &Boss_Havil_SC06::barrage_p3)
        .Add("barrage_p4", &Boss_Havil_SC06::barrage_p4)
        .Add("hp_p2", &Boss_Havil_SC06::hp_p2)
        .Add("hp_p3", &Boss_Havil_SC06::hp_p3)
        .Add("hp_p4", &Boss_Havil_SC06::hp_p4);
  }
  void InitBarrage() override;
  void StartBarrage() override;
  void UpdateBarrage() override;
  // In P4 a bomb does nothing; before it, a third.
  void TakeDamage(const DamageInfo& info) override;

 private:
  void StepPhase();
  void NextPhase(CardPhase next);
  std::shared_ptr<const BarrageProfile> profiles_[4];
};

class Boss_Havil_FSC01 : public BombHardened<HavilSpell> {
 public:
  Boss_Havil_FSC01() : BombHardened<HavilSpell>("6-fsc1", 99'999'990, false, 0) {}
  static void Describe(eng::FieldList<Boss_Havil_FSC01>& f) { DescribeAttack(f); }
};
class Boss_Havil_FSC02 : public BombHardened<HavilSpell> {
 public:
  Boss_Havil_FSC02() : BombHardened<HavilSpell>("6-fsc2", 99'999'990, false, 0) {}
  static void Describe(eng::FieldList<Boss_Havil_FSC02>& f) { DescribeAttack(f); }
};
class Boss_Havil_FSC03 : public HavilSpell {
 public:
  Boss_Havil_FSC03() : HavilSpell("6-fsc3", 99'999'990, true, 0) {}
  static void Describe(eng::FieldList<Boss_Havil_FSC03>& f) { DescribeAttack(f); }
};

void RegisterHavilTypes();

}  // namespace qv
