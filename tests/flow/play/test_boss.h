#pragma once
// A boss for whole-fight tests and the determinism harness: the sequencer and
// body as every boss class has them, with lives of table-driven attacks that
// play one barrage profile.

#include <memory>
#include <string>
#include <vector>

#include "actors/boss_barrage.h"
#include "actors/boss_common_base.h"
#include "barrage/barrage_profile.h"
#include "engine/game_object.h"
#include "engine/resources.h"
#include "engine/template.h"
#include "engine/transform.h"
#include "stg/stg_collider.h"

namespace qv {

class FightTestBoss : public BossCommonBase {};

struct FightTestAttack {
  bool spellCard = false;
  std::int32_t hp = 1000;
  std::int32_t frames = 600;
  std::int32_t bonus = 20000000;  // spell cards only
};

// One life per attack, all playing `profile` from their first frame; with
// `perCharacter` its cards are per-character cards playing those barrages in
// character order instead.
inline FightTestBoss* MakeFightTestBoss(const std::vector<FightTestAttack>& attacks,
                                        std::shared_ptr<const BarrageProfile> profile, GameRank rank = GameRank::Normal,
                                        const std::vector<std::shared_ptr<const BarrageProfile>>& perCharacter = {}) {
  eng::GameObject* go = eng::GameObject::Create("fight_test_boss");
  auto* shape = go->AddComponent<STGCollider>();
  shape->type = ColliderType::Circle;
  shape->circle_radius = 24.0f;
  auto* boss = go->AddComponent<FightTestBoss>();
  boss->m_StartPosition = {0.0f, 120.0f};
  eng::GameObject* holderGo = eng::GameObject::Create("lifes");
  holderGo->GetTransform()->SetParent(go->GetTransform(), false);
  auto* holder = holderGo->AddComponent<BossLifeHolder>();
  holder->rank = rank;
  int n = 0;
  for (const FightTestAttack& a : attacks) {
    eng::GameObject* lifeGo = eng::GameObject::Create("life");
    lifeGo->GetTransform()->SetParent(holderGo->GetTransform(), false);
    auto* life = lifeGo->AddComponent<BossLife>();
    BossBarrageCtrlBase* attack = nullptr;
    if (a.spellCard && !perCharacter.empty()) {
      auto* card = lifeGo->AddComponent<ScriptedMultiCard>();
      card->key = "test-" + std::to_string(n) + "-";
      card->bonus = a.bonus;
      card->script.barrageAt = 1;
      for (const auto& p : perCharacter) card->barragesArray.push_back({p, false, {}});
      attack = card;
    } else if (a.spellCard) {
      auto* card = lifeGo->AddComponent<ScriptedSpellCard>();
      card->key = "test-" + std::to_string(n);
      card->bonus = a.bonus;
      card->script.barrageAt = 1;
      attack = card;
    } else {
      auto* plain = lifeGo->AddComponent<ScriptedNotSpellCard>();
      plain->script.barrageAt = 1;
      attack = plain;
    }
    attack->SetHPAndDuration(a.hp, a.frames);
    attack->barrageProfile = profile;
    life->barrage1 = attack;
    holder->lifes.push_back(life);
    ++n;
  }
  return boss;
}

// Dresses the boss as the boss templates are: magic circle, spell card
// circle and back fire under it, its defeat's bursts, and each card's
// background and cut-in.
inline void WearBossVisuals(FightTestBoss* boss) {
  auto load = [](const char* path) { return eng::Resources::Load<eng::ObjectTemplate>(path); };
  boss->m_EndEffect_Small = eng::ResourceRef<eng::ObjectTemplate>("Prefabs/Effect/eff_boss_end_small");
  boss->m_EndEffect_Big = eng::ResourceRef<eng::ObjectTemplate>("Prefabs/Effect/eff_boss_end_big");
  for (const char* part :
       {"Prefabs/Boss/boss_magic_circle", "Prefabs/Boss/boss_sc_circle", "Prefabs/Boss/boss_back_fire"})
    if (auto tpl = load(part)) tpl->Instantiate(boss->GetTransform());
  std::vector<BossSpellCard*> cards;
  boss->GetGameObject()->GetComponentsInChildren(cards, true);
  for (BossSpellCard* card : cards) {
    card->scBgObjTemplate = load("Prefabs/Effect/SpellCard/eff_sc_bg");
    card->scStartAnimObjTemplates = {load("Prefabs/Effect/SpellCard/eff_sc_start_oyla")};
  }
}

}  // namespace qv
