#pragma once
// What the stage bosses' tests share: their fixture, a mid-boss built in code, the spell
// cards a run of a stage meets at a difficulty beside the catalog's, and the
// parts a body template wears.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "actors/boss_barrage.h"
#include "actors/boss_common_base.h"
#include "barrage/stage_data.h"
#include "barrage/stage_flow_tasks.h"
#include "data/spell_card_catalog.h"
#include "effects/spell_card_anims.h"
#include "engine/resources.h"
#include "engine/template.h"
#include "play_rig.h"
#include "presentation/magic_circle.h"
#include "stages/authored_attack.h"
#include "stages/stage_table.h"
#include "stg/game_context_fight.h"
#include "stg/logic_task.h"
#include "stg/player_status.h"
#include "stg/stage_registry.h"

namespace qv {

// The fixture of the stage bosses' tests: a play rig stepped with its logic
// tasks, a fresh run's status, and no boss left behind.
class StageBossTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameContext::dialogActive = false;
    PlayerStatus::ResetForNewRun();
    PlayerStatus::borderMax = 0;
    PlayerStatus::ResetSpellCardFailFlags();
  }
  void TearDown() override {
    if (BossCommonBase* b = Live()) eng::DestroyImmediate(b->GetGameObject());
    GameContext::currentBoss.Reset();
    GameContext::bossFightActive = false;
  }

  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      ++step;
      rig.Step();
      if (LogicObjController* tasks = StageRegistry::LogicTasks()) tasks->Step();
    }
  }
  void StepUntil(const std::function<bool()>& done, int limit = 20000) {
    for (int i = 0; i < limit && !done(); ++i) Step();
    ASSERT_TRUE(done()) << "not reached in " << limit << " steps";
  }
  // Steps the boss's current attack to each frame in turn and checks its pose there.
  void ExpectPosesAt(const BossCommonBase* boss, const std::vector<std::pair<int, BossAnimState>>& poses,
                     const std::string& name) {
    const BossBarrageCtrlBase* attack = boss->CurrentBarrage();
    for (const auto& [frame, state] : poses) {
      StepUntil([&] { return attack->frameCounter == frame; });
      EXPECT_EQ(boss->animState, state) << name << " at frame " << frame;
    }
  }
  // The card's background and cut-in are up while it runs, and gone once it
  // is shot down and has ended.
  void ExpectCardVisualsComeAndGo(BossCommonBase* boss, const BossSpellCard* card) {
    eng::GameObject* bg = card->bgAnimInstance.Get();
    ASSERT_NE(bg, nullptr);
    EXPECT_NE(bg->GetComponent<SpellCardBgAnim>(), nullptr);
    ASSERT_EQ(card->startAnimInstances.size(), 1u);
    ASSERT_NE(card->startAnimInstances[0].Get(), nullptr);
    EXPECT_NE(card->startAnimInstances[0]->GetComponent<SpellCardStartAnim>(), nullptr);
    ShootDown(boss);
    StepUntil([&] { return card->IsEnded(); });
    EXPECT_EQ(card->bgAnimInstance.Get(), nullptr);
    EXPECT_TRUE(card->startAnimInstances.empty());
  }
  static BossCommonBase* Live() { return dynamic_cast<BossCommonBase*>(GameContext::currentBoss.Get()); }
  static void ShootDown(BossCommonBase* boss) { boss->TakeDamage({1.0e7f, 0.0f, 1}); }
  static BossCommonBase* SpawnFromTemplates(const std::string& body, const std::string& lifes) {
    auto b = eng::Resources::Load<eng::ObjectTemplate>(body);
    auto l = eng::Resources::Load<eng::ObjectTemplate>(lifes);
    if (!b || !l) return nullptr;
    return dynamic_cast<BossCommonBase*>(SpawnBossFromTemplates(*b, l.get()));
  }

  // The final boss of a stage data asset, with the last-spell form it names.
  static BossCommonBase* SpawnFinalBoss(const std::string& dataPath) {
    auto data = eng::Resources::Load<StageData>(dataPath);
    if (!data) return nullptr;
    auto load = [](const std::string& p) { return eng::Resources::Load<eng::ObjectTemplate>(p); };
    auto body = load(data->finalBoss.templatePath);
    if (!body) return nullptr;
    return dynamic_cast<BossCommonBase*>(SpawnBossFromTemplates(*body, load(data->finalBoss.barrageTemplate).get(),
                                                                load(data->lscBoss.templatePath),
                                                                load(data->lscBoss.barrageTemplate)));
  }
  // Shoots each attack down as soon as it can be hurt, until the boss is gone.
  void ShootDownUntilGone(BossCommonBase* boss) {
    eng::Ref<BossCommonBase> ref = boss;
    while (ref.Get() && !ref->IsDestroyed()) {
      if (boss->isDamageable) ShootDown(boss);
      Step();
    }
  }

  PlayRig rig;
  int step = 0;
};

// A mid-boss of class `Boss` built in code on `rank`, one attack per life
// with the given time limits, initialised and spawned above the field.
template <class Boss, class... Attacks>
Boss* MidBossInCode(GameRank rank, const std::vector<std::int32_t>& limits) {
  eng::GameObject* go = eng::GameObject::Create("mid_boss");
  auto* boss = go->AddComponent<Boss>();
  boss->m_StartPosition = {0.0f, 260.0f};
  eng::GameObject* holderGo = eng::GameObject::Create("lifes");
  holderGo->GetTransform()->SetParent(go->GetTransform(), false);
  auto* holder = holderGo->AddComponent<BossLifeHolder>();
  holder->rank = rank;
  std::size_t i = 0;
  auto add = [&](auto* attack) {
    attack->SetHPAndDuration(1000, limits[i++]);
    auto* life = attack->GetGameObject()->template AddComponent<BossLife>();
    life->barrage1 = attack;
    holder->lifes.push_back(life);
  };
  auto lifeObject = [&] {
    eng::GameObject* l = eng::GameObject::Create("life");
    l->GetTransform()->SetParent(holderGo->GetTransform(), false);
    return l;
  };
  (add(lifeObject()->template AddComponent<Attacks>()), ...);
  boss->Initialize();
  boss->Spawn();
  return boss;
}

// Every wave of a stage data loads (a barrage that would not compile does
// not), and every attack in its bosses' life holders has its barrage.
inline void ExpectEveryWaveAndAttackLoads(const StageData& data) {
  for (const auto& wave : data.stageProfiles) EXPECT_NE(wave.Get(), nullptr) << wave.Path();
  for (const TemplatePath& path :
       {data.midBoss.barrageTemplate, data.finalBoss.barrageTemplate, data.lscBoss.barrageTemplate}) {
    if (path.empty()) continue;
    auto tpl = eng::Resources::Load<eng::ObjectTemplate>(path);
    ASSERT_TRUE(tpl) << path;
    eng::GameObject* go = tpl->Instantiate();
    std::vector<BossBarrageCtrlBase*> attacks;
    go->GetComponentsInChildren(attacks, true);
    for (BossBarrageCtrlBase* a : attacks) {
      const auto* card = dynamic_cast<AuthoredAttack<ScriptedSpellCard>*>(a);
      const auto* plain = dynamic_cast<AuthoredAttack<ScriptedNotSpellCard>*>(a);
      EXPECT_TRUE(card || plain) << path;
      if (card || plain) {
        EXPECT_NE(card ? card->profilePath.Get() : plain->profilePath.Get(), nullptr) << path;
      }
    }
    eng::DestroyImmediate(go);
  }
}

// The card keys of the mid-boss, the boss and the last spell of `stage` at
// `rank` flown by `who`, sorted (a key met twice shows twice); each life
// holder is checked to carry the rank.
inline std::vector<std::string> CardsARunMeets(int stage, GameRank rank, PlayerCharacter who = PlayerCharacter::Velda) {
  std::vector<std::string> met;
  auto data = eng::Resources::Load<StageData>(*StageTable::DataPath(rank, stage));
  EXPECT_TRUE(data) << "stage " << stage;
  if (!data) return met;
  for (const TemplatePath& path :
       {data->midBoss.barrageTemplate, data->finalBoss.barrageTemplate, data->lscBoss.barrageTemplate}) {
    if (path.empty()) continue;
    auto tpl = eng::Resources::Load<eng::ObjectTemplate>(path);
    EXPECT_TRUE(tpl) << path;
    if (!tpl) continue;
    eng::GameObject* go = tpl->Instantiate();
    std::vector<BossSpellCard*> cards;
    go->GetComponentsInChildren(cards, true);
    const PlayerCharacter flying = PlayerStatus::character;
    PlayerStatus::character = who;
    for (BossSpellCard* c : cards) {
      // A per-character card's key holds the index its init chooses.
      if (auto* multi = dynamic_cast<BossSpellCard_Multi*>(c)) multi->SelectBarrageForCharacter();
      met.push_back(c->GetSpellCardKey());
    }
    PlayerStatus::character = flying;
    auto* holder = go->GetComponent<BossLifeHolder>();
    EXPECT_TRUE(holder && holder->rank == rank) << path;
    eng::DestroyImmediate(go);
  }
  std::sort(met.begin(), met.end());
  return met;
}

// The catalog's keys of `stage` at `rank` for `who`, sorted.
inline std::vector<std::string> CatalogCards(int stage, GameRank rank, PlayerCharacter who = PlayerCharacter::Velda) {
  const std::string prefix = std::to_string(stage) + "-";
  std::vector<std::string> keys;
  for (const std::string& key : SpellCardCatalog::FilterForCharacter(who, rank))
    if (key.rfind(prefix, 0) == 0) keys.push_back(key);
  std::sort(keys.begin(), keys.end());
  return keys;
}

// Which of the shared parts a body template wears.
struct BodyParts {
  const char* body;
  bool circle, scCircle, fire;
};

// The body wears exactly the parts given, the circles hidden until the fight
// and a card show them.
inline void ExpectWears(const BodyParts& w) {
  auto tpl = eng::Resources::Load<eng::ObjectTemplate>(w.body);
  ASSERT_TRUE(tpl) << w.body;
  eng::GameObject* go = tpl->Instantiate();
  MagicCircleBase* circle = go->GetComponentInChildren<MagicCircleBase>(true);
  SCCircle* scCircle = go->GetComponentInChildren<SCCircle>(true);
  EXPECT_EQ(circle != nullptr, w.circle) << w.body;
  EXPECT_EQ(scCircle != nullptr, w.scCircle) << w.body;
  EXPECT_EQ(go->GetComponentInChildren<BackFire>(true) != nullptr, w.fire) << w.body;
  if (circle) {
    EXPECT_FALSE(circle->GetGameObject()->ActiveSelf()) << "hidden until the fight begins";
  }
  if (scCircle) {
    EXPECT_FALSE(scCircle->GetGameObject()->ActiveSelf()) << "hidden until a card starts";
  }
  eng::DestroyImmediate(go);
}

}  // namespace qv
