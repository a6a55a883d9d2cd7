/*
 * Brings a boss built in code into a running stage and, if asked, hurries through its opening.
 * FightPreview counts fixed steps once play has begun, spawns the entry effect, and creates the
 * boss when the effect's trigger step comes. MakeBoss assembles the whole object tree, with body,
 * life holder and attacks, before initializing it. From then on each step can hold the dialog skip
 * key and shoot down the first attack.
 */
#include "flow/fight_preview.h"

#include <string>

#include "actors/boss_barrage.h"
#include "actors/boss_common_base.h"
#include "effects/effect_factory.h"
#include "effects/effect_kinds.h"
#include "effects/shared_effect_templates.h"
#include "engine/game_object.h"
#include "engine/render/sprite_ref.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources.h"
#include "engine/template.h"
#include "engine/transform.h"
#include "flow/stage_director.h"
#include "stages/stage_table.h"
#include "stg/game_context_factories.h"
#include "stg/game_context_fight.h"
#include "stg/game_context_published.h"
#include "stg/game_context_run.h"
#include "stg/game_context_stage.h"
#include "stg/game_input.h"

namespace qv {

namespace {

class PreviewBoss : public BossCommonBase {};

constexpr float kBossY = 120.0f;

std::shared_ptr<const eng::ObjectTemplate> Template(const char* path) {
  return eng::Resources::Load<eng::ObjectTemplate>(path);
}

// Returns a boss that is initialized but not yet spawned; the caller does that. Templates that
// fail to load are left out, so the boss can appear without a circle or the fire.
PreviewBoss* MakeBoss() {
  eng::GameObject* go = eng::GameObject::Create("Boss_Oyla_Preview");
  go->GetTransform()->SetPosition({0.0f, kBossY, 0.0f});
  // The circles and fire every boss template wears.
  for (const char* part :
       {"Prefabs/Boss/boss_magic_circle", "Prefabs/Boss/boss_sc_circle", "Prefabs/Boss/boss_back_fire"})
    if (auto tpl = Template(part)) tpl->Instantiate(go->GetTransform());
  auto* body = eng::GameObject::Create("body");
  body->GetTransform()->SetParent(go->GetTransform(), false);
  auto* sprite = body->AddComponent<eng::SpriteRenderer>();
  sprite->SetSprite(eng::SpriteRef("Sprites/Boss/oyla", "oyla_idle_0").Get());
  sprite->SetSortingLayerName("boss");
  auto* boss = go->AddComponent<PreviewBoss>();
  boss->m_BGMName = std::string(StageTable::Find(1)->bossMusic);
  boss->dialogStageId = 1;  // Oyla's dialogs
  eng::GameObject* holderGo = eng::GameObject::Create("lifes");
  holderGo->GetTransform()->SetParent(go->GetTransform(), false);
  auto* holder = holderGo->AddComponent<BossLifeHolder>();
  holder->rank = GameContext::gameRank;
  // Three lifes, each with a plain attack of 1200 HP followed by a spell card of 1500 HP. The list
  // order in the holder is the order they were made in.
  for (int i = 0; i < 3; ++i) {
    eng::GameObject* lifeGo = eng::GameObject::Create("life");
    lifeGo->GetTransform()->SetParent(holderGo->GetTransform(), false);
    auto* life = lifeGo->AddComponent<BossLife>();
    auto* attack = lifeGo->AddComponent<ScriptedNotSpellCard>();
    attack->SetHPAndDuration(1200, 1800);
    attack->script.barrageAt = 1;
    life->barrage1 = attack;
    auto* card = lifeGo->AddComponent<ScriptedSpellCard>();
    card->SetHPAndDuration(1500, 2400);
    // The first life uses card "1-1"; the second and third share "1-2".
    card->key = i == 0 ? "1-1" : "1-2";
    card->bonus = 1000000;
    card->script.barrageAt = 1;
    card->scBgObjTemplate = Template("Prefabs/Effect/SpellCard/eff_sc_bg");
    if (auto cutIn = Template("Prefabs/Effect/SpellCard/eff_sc_start_oyla"))
      card->scStartAnimObjTemplates.push_back(cutIn);
    life->barrage2 = card;
    holder->lifes.push_back(life);
  }
  // Initialize comes after the holder, lifes and attacks are all in the tree, so whatever it looks
  // up there is complete.
  boss->Initialize();
  return boss;
}

class FightPreview : public eng::Behaviour {
 public:
  bool skipDialog = false;

 protected:
  void FixedUpdate() override {
    if (!boss_) {
      // Steps count only while the stage state is Play and a director exists, so time spent
      // loading does not use up the delay.
      if (GameContext::stageState != GameControllerState::Play || !GameContext::stageDirector) return;
      ++wait_;
      // The entry effect comes first and the boss appears inside it, as a
      // stage boss does.
      if (wait_ == kEntryAt) bossAt_ = kEntryAt + SpawnEntryEffect();
      // bossAt_ starts equal to kEntryAt, which makes steps 1 to 29 return here. At step 30 it is
      // moved on by the effect's trigger frame: a trigger of 40 puts the boss at step 70, while a
      // missing effect adds 0 and the boss appears in step 30 itself.
      if (wait_ < bossAt_) return;
      boss_ = MakeBoss();
      boss_->Spawn();
      return;
    }
    BossCommonBase* boss = boss_.Get();
    if (!boss) return;
    // The key follows dialogActive both ways, so it is released on the first step after the dialog
    // ends and does not stay held into the fight.
    if (skipDialog) VirtualButtonState::keyCtrl = GameContext::dialogActive;
    // Only the attack at index 0 is shot down, and only while the boss can be damaged and the
    // attack is unfinished. The amount is far above the attack's 1200 HP, so one hit is enough;
    // the spell card after it plays normally.
    const BossBarrageCtrlBase* attack = boss->CurrentBarrage();
    if (skipDialog && boss->barrageIndex == 0 && attack && boss->isDamageable && !attack->IsFinished())
      boss->TakeDamage({100000.0f, 0.0f, 1});
  }

 private:
  static constexpr int kEntryAt = 30;

  // Returns the steps until the boss shows.
  static int SpawnEntryEffect() {
    // Any missing piece, whether the templates, the factory or the spawned effect, gives 0, which
    // means the boss appears without waiting. The position is set before Spawn so the effect
    // starts where the boss will stand.
    SharedEffectTemplates* shared = GameContext::sharedEffectTemplates;
    EffectFactory* factory = GameContext::effectFactory;
    if (!shared || !shared->bossSpawnEffect || !factory) return 0;
    auto* fx = factory->SpawnEffect<BossSpawnEffect>(shared->bossSpawnEffect, true);
    if (!fx) return 0;
    fx->GetTransform()->SetPosition({0.0f, kBossY, 0.0f});
    fx->Spawn();
    return fx->triggerSpawnBossFrame;
  }

  eng::Ref<BossCommonBase> boss_;
  int wait_ = 0;
  int bossAt_ = kEntryAt;
};

}  // namespace

void StartFightPreview(bool skipDialog) {
  eng::GameObject* go = eng::GameObject::Create("FightPreview");
  eng::DontDestroyOnLoad(go);
  // skipDialog is set right after the component is added, before its first FixedUpdate reads it.
  go->AddComponent<FightPreview>()->skipDialog = skipDialog;
}

}  // namespace qv
