#include "flow/fight_preview.h"

#include "actors/boss_barrage.h"
#include "actors/boss_common_base.h"
#include "engine/game_object.h"
#include "engine/render/sprite_ref.h"
#include "engine/render/sprite_renderer.h"
#include "engine/transform.h"
#include "flow/stage_director.h"
#include "stg/game_context.h"
#include "stg/game_input.h"

namespace qv {

namespace {

class PreviewBoss : public BossCommonBase {};

PreviewBoss* MakeBoss() {
  eng::GameObject* go = eng::GameObject::Create("Boss_Oyla_Preview");
  go->GetTransform()->SetPosition({0.0f, 120.0f, 0.0f});
  auto* body = eng::GameObject::Create("body");
  body->GetTransform()->SetParent(go->GetTransform(), false);
  auto* sprite = body->AddComponent<eng::SpriteRenderer>();
  sprite->SetSprite(eng::SpriteRef("Sprites/Boss/oyla", "oyla_idle_0").Get());
  sprite->SetSortingLayerName("boss");
  auto* boss = go->AddComponent<PreviewBoss>();
  boss->m_BGMName = "bgm_boss_oyla";
  eng::GameObject* holderGo = eng::GameObject::Create("lifes");
  holderGo->GetTransform()->SetParent(go->GetTransform(), false);
  auto* holder = holderGo->AddComponent<BossLifeHolder>();
  holder->rank = GameContext::gameRank;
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
    card->key = i == 0 ? "1-1" : "1-2";
    card->bonus = 1000000;
    card->script.barrageAt = 1;
    life->barrage2 = card;
    holder->lifes.push_back(life);
  }
  boss->Initialize();
  return boss;
}

class FightPreview : public eng::Behaviour {
 public:
  bool skipDialog = false;

 protected:
  void FixedUpdate() override {
    if (!boss_) {
      if (GameContext::stageState != GameControllerState::Play || !GameContext::stageDirector) return;
      if (++wait_ < 60) return;
      boss_ = MakeBoss();
      boss_->Spawn();
      return;
    }
    BossCommonBase* boss = boss_.Get();
    if (!boss) return;
    if (skipDialog) VirtualButtonState::keyCtrl = GameContext::dialogActive;
    const BossBarrageCtrlBase* attack = boss->CurrentBarrage();
    if (skipDialog && boss->barrageIndex == 0 && attack && boss->isDamageable && !attack->IsFinished())
      boss->TakeDamage({100000.0f, 0.0f, 1});
  }

 private:
  eng::Ref<BossCommonBase> boss_;
  int wait_ = 0;
};

}  // namespace

void StartFightPreview(bool skipDialog) {
  eng::GameObject* go = eng::GameObject::Create("FightPreview");
  eng::DontDestroyOnLoad(go);
  go->AddComponent<FightPreview>()->skipDialog = skipDialog;
}

}  // namespace qv
