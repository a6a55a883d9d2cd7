#pragma once
// The Extra stage's bosses: Talvin's mid-boss form with her three Extra
// cards, and Odra, whose cards mostly copy the pilot: a barrage, and for some
// a place or a damage rule, of each character's own, a key ending in the
// character's index, a spell portrait of that character at the card's start,
// and no damage at all while a bomb is active. Which attacks a fight has, with
// which barrages, hit points and time limits, is authored in the life-holder
// templates.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "actors/boss_barrage.h"
#include "actors/boss_common_base.h"
#include "engine/fields.h"
#include "engine/resources.h"
#include "engine/template.h"
#include "stages/authored_attack.h"
#include "stg/game_context_plane.h"
#include "stg/game_context_run.h"

namespace qv {

class Boss_Talvin_M : public BossCommonBase {
 public:
  Boss_Talvin_M() {
    sequence = BossSequence::Mid;
    midEnding = MidBossEnding::Vanish;
  }
  static void Describe(eng::FieldList<Boss_Talvin_M>& f) { f.Base<BossCommonBase>(); }
};

// Her Extra cards: a glide home in 60, the flip reset at 90, a hover from 101
// on, the barrage at 120.
class TalvinExtraSpell : public AuthoredAttack<ScriptedSpellCard> {
 protected:
  explicit TalvinExtraSpell(const char* cardKey);
};
class Boss_Talvin_M_SC01 : public TalvinExtraSpell {
 public:
  Boss_Talvin_M_SC01() : TalvinExtraSpell("ex-m-1") {}
  static void Describe(eng::FieldList<Boss_Talvin_M_SC01>& f) { DescribeAttack(f); }
};
class Boss_Talvin_M_SC02 : public TalvinExtraSpell {
 public:
  Boss_Talvin_M_SC02() : TalvinExtraSpell("ex-m-2") {}
  static void Describe(eng::FieldList<Boss_Talvin_M_SC02>& f) { DescribeAttack(f); }
};
class Boss_Talvin_M_SC03 : public TalvinExtraSpell {
 public:
  Boss_Talvin_M_SC03() : TalvinExtraSpell("ex-m-3") {}
  static void Describe(eng::FieldList<Boss_Talvin_M_SC03>& f) { DescribeAttack(f); }
};

class Boss_Odra : public BossCommonBase {
 public:
  Boss_Odra() { dialogStageId = 100; }
  static void Describe(eng::FieldList<Boss_Odra>& f) { f.Base<BossCommonBase>(); }
};

class BossLSC_Odra : public BossLSCBase {
 public:
  BossLSC_Odra() { dialogStageId = 100; }
  static void Describe(eng::FieldList<BossLSC_Odra>& f) { f.Base<BossLSCBase>(); }
};

// Non-spell attacks: the barrage at once, a hop inside the home rectangle on
// frames f with f % every == at (never with every 0).
class OdraNonSpell : public AuthoredAttack<ScriptedNotSpellCard> {
 protected:
  OdraNonSpell(std::int32_t every, std::int32_t at);
};
#define QV_ODRA_NON_SPELL(Name, every, at)                               \
  class Name : public OdraNonSpell {                                     \
   public:                                                               \
    Name() : OdraNonSpell(every, at) {}                                  \
    static void Describe(eng::FieldList<Name>& f) { DescribeAttack(f); } \
  };
QV_ODRA_NON_SPELL(Boss_Odra_NSC01, 0, 0)
QV_ODRA_NON_SPELL(Boss_Odra_NSC02, 400, 370)
QV_ODRA_NON_SPELL(Boss_Odra_NSC03, 0, 0)
QV_ODRA_NON_SPELL(Boss_Odra_NSC04, 400, 330)
QV_ODRA_NON_SPELL(Boss_Odra_NSC05, 400, 360)
QV_ODRA_NON_SPELL(Boss_Odra_NSC06, 350, 0)
QV_ODRA_NON_SPELL(Boss_Odra_NSC07, 400, 375)
QV_ODRA_NON_SPELL(Boss_Odra_NSC08, 240, 160)
#undef QV_ODRA_NON_SPELL

// Odra's card bases: the portrait of the pilot added to the start animations,
// no damage during a bomb, and an optional glide when the card ends.
template <class Scripted>
class OdraCard : public AuthoredAttack<Scripted> {
 public:
  bool useMultiSpellPortrait = false;
  std::vector<eng::ResourceRef<eng::ObjectTemplate>> spellPortraitTemplates;

  template <class T>
  static void DescribeOdraCard(eng::FieldList<T>& f) {
    AuthoredAttack<Scripted>::DescribeAttack(f);
    f.Add("useMultiSpellPortrait", &OdraCard::useMultiSpellPortrait)
        .Add("spellPortraitTemplates", &OdraCard::spellPortraitTemplates);
  }

  void InitBarrage() override {
    AuthoredAttack<Scripted>::InitBarrage();
    if (!useMultiSpellPortrait || spellPortraitTemplates.empty()) return;
    const auto c = static_cast<std::size_t>(PortraitIndex());
    if (c >= spellPortraitTemplates.size()) return;
    std::shared_ptr<const eng::ObjectTemplate> portrait = spellPortraitTemplates[c].Get();
    auto& anims = this->scStartAnimObjTemplates;
    if (portrait && std::find(anims.begin(), anims.end(), portrait) == anims.end()) anims.push_back(portrait);
  }
  void TakeDamage(const DamageInfo& info) override {
    if (GameContext::bombActive) return;
    AuthoredAttack<Scripted>::TakeDamage(info);
  }
  void EndBarrage(bool clearBullets) override {
    AuthoredAttack<Scripted>::EndBarrage(clearBullets);
    if (endMove && this->boss) this->boss->MoveToInFrames(endMove->point, endMove->frames);
  }

  // The pilot whose portrait shows: Velda for anything but the other three.
  static std::int32_t PortraitIndex() {
    const auto c = static_cast<std::int32_t>(GameContext::GetCurrentPlaneType());
    return c >= 1 && c <= 3 ? c : 0;
  }

 protected:
  OdraCard(const char* cardKey, bool survivalCard, std::int32_t finishDelay) {
    this->key = cardKey;
    this->bonus = 40'000'000;
    this->survival = survivalCard;
    this->script.startMove = AttackScript::Move{kBossHome, 60};
    this->script.flipResetAt = 90;
    this->script.barrageAt = 120;
    this->script.finishDelay = finishDelay;
  }
  std::optional<AttackScript::Move> endMove;
};
using Boss_Odra_SpellCardBase = OdraCard<ScriptedSpellCard>;
using Boss_Odra_SpellCardBase_Multi = OdraCard<ScriptedMultiCard>;

// The start point of one character's copy of a card; -1: nobody's.
struct OdraCharacterStart {
  std::int32_t character = -1;
  eng::Vec2 point{0.0f, 0.0f};
};

// A copied card whose start point may be the chosen character's own.
class OdraCopiedCard : public Boss_Odra_SpellCardBase_Multi {
 public:
  void InitBarrage() override;

 protected:
  using CharacterStart = OdraCharacterStart;
  OdraCopiedCard(const char* stem, std::int32_t finishDelay, CharacterStart start = {},
                 std::optional<AttackScript::Move> end = std::nullopt);
  CharacterStart start_;
};

#define QV_ODRA_CARD_DESCRIBE(Name) \
  static void Describe(eng::FieldList<Name>& f) { DescribeOdraCard(f); }

class Boss_Odra_SC01 : public OdraCopiedCard {
 public:
  Boss_Odra_SC01() : OdraCopiedCard("ex-1-", 60, {2, {0.0f, 0.0f}}, AttackScript::Move{kBossHome, 58}) {}
  QV_ODRA_CARD_DESCRIBE(Boss_Odra_SC01)
};
class Boss_Odra_SC02 : public OdraCopiedCard {
 public:
  Boss_Odra_SC02() : OdraCopiedCard("ex-2-", 60) {}
  QV_ODRA_CARD_DESCRIBE(Boss_Odra_SC02)
};
class Boss_Odra_SC03 : public OdraCopiedCard {
 public:
  Boss_Odra_SC03() : OdraCopiedCard("ex-3-", 60, {0, {0.0f, 75.0f}}, AttackScript::Move{kBossHome, 58}) {}
  QV_ODRA_CARD_DESCRIBE(Boss_Odra_SC03)
};
// Wenla's copy is hardened early: three tenths of any damage until 620.
class Boss_Odra_SC04 : public OdraCopiedCard {
 public:
  static constexpr std::int32_t kHardenedThrough = 620;
  static constexpr float kHardenedScale = 0.3f;
  Boss_Odra_SC04() : OdraCopiedCard("ex-4-", 60, {1, {0.0f, 80.0f}}, AttackScript::Move{kBossHome, 58}) {}
  QV_ODRA_CARD_DESCRIBE(Boss_Odra_SC04)
  void TakeDamage(const DamageInfo& info) override;
};
class Boss_Odra_SC05 : public OdraCopiedCard {
 public:
  Boss_Odra_SC05() : OdraCopiedCard("ex-5-", 60) {}
  QV_ODRA_CARD_DESCRIBE(Boss_Odra_SC05)
};
class Boss_Odra_SC06 : public OdraCopiedCard {
 public:
  Boss_Odra_SC06() : OdraCopiedCard("ex-6-", 60) {}
  QV_ODRA_CARD_DESCRIBE(Boss_Odra_SC06)
};
// Taskel's copy follows the player across: a glide over her every 780 frames from 849.
class Boss_Odra_SC07 : public OdraCopiedCard {
 public:
  static constexpr std::int32_t kFollowFirst = 849, kFollowEvery = 780, kFollowFrames = 50;
  Boss_Odra_SC07() : OdraCopiedCard("ex-7-", 100, {}, AttackScript::Move{kBossHome, 60}) {}
  QV_ODRA_CARD_DESCRIBE(Boss_Odra_SC07)
  void UpdateBarrage() override;
};

class OdraSingleCard : public Boss_Odra_SpellCardBase {
 protected:
  OdraSingleCard(const char* cardKey, bool survivalCard, std::int32_t finishDelay)
      : Boss_Odra_SpellCardBase(cardKey, survivalCard, finishDelay) {}
};
class Boss_Odra_SC08 : public OdraSingleCard {
 public:
  Boss_Odra_SC08() : OdraSingleCard("ex-8", false, 60) {}
  QV_ODRA_CARD_DESCRIBE(Boss_Odra_SC08)
};
// A survival card: she rises above the field, shots pass through her from
// 220, and she comes back down for its last 100 frames.
class Boss_Odra_SC09 : public OdraSingleCard {
 public:
  static constexpr eng::Vec2 kAbove{0.0f, 450.0f};
  static constexpr std::int32_t kGlideFrames = 150, kUntouchableAt = 220, kReturnBefore = 100;
  Boss_Odra_SC09() : OdraSingleCard("ex-9", true, 60) {}
  QV_ODRA_CARD_DESCRIBE(Boss_Odra_SC09)
  void UpdateBarrage() override;
};
class Boss_Odra_SC10 : public OdraSingleCard {
 public:
  Boss_Odra_SC10() : OdraSingleCard("ex-10", false, 0) {}
  QV_ODRA_CARD_DESCRIBE(Boss_Odra_SC10)
};
class Boss_Odra_FSC : public OdraSingleCard {
 public:
  Boss_Odra_FSC() : OdraSingleCard("ex-fsc", false, 0) { script.startMove = AttackScript::Move{{0.0f, 80.0f}, 60}; }
  QV_ODRA_CARD_DESCRIBE(Boss_Odra_FSC)
};
#undef QV_ODRA_CARD_DESCRIBE

void RegisterExtraBossTypes();

}  // namespace qv
