#include "stages/st06/havil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "stage_boss_checks.h"
#include "stg/game_context_plane.h"
#include "stg/time_controller.h"

namespace qv {
namespace {

constexpr const char* kProfile = "Barrages/St03/Boss/Boss_Talvin_SC01_N";

// What the fight asks of the play panel, with the step it asked on.
struct HavilShow : BossPresentation {
  const int* clock = nullptr;
  std::vector<std::string> calls;
  void Note(const std::string& what) { calls.push_back(what + "@" + std::to_string(*clock)); }
  void SetBackFire(BossCommonBase*, bool on) override { Note(on ? "fire" : "fire-off"); }
  void PlayBossBGM(const std::string& name) override { Note("bgm:" + name); }
  void StopAllMusic(bool fade) override { Note(fade ? "music-fade" : "music-stop"); }
  void Shake(std::int32_t frames) override { Note("shake:" + std::to_string(frames)); }
  void StartPostBattleDialog(std::int32_t frame, const std::string& key) override {
    Note("post:" + std::to_string(frame) + ":" + key);
  }
  bool Has(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }
  int CountOf(const std::string& prefix) const {
    return int(
        std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
  }
};

// A Havil form built in code, one attack per life, not yet spawned.
template <class Boss, class... Attacks>
Boss* Build(const std::vector<std::int32_t>& limits, std::vector<BossBarrageCtrlBase*>* attacks = nullptr) {
  eng::GameObject* go = eng::GameObject::Create("havil");
  auto* boss = go->AddComponent<Boss>();
  boss->m_StartPosition = {0.0f, 200.0f};
  boss->m_BGMName = "bgm_boss_havil";
  eng::GameObject* wings = eng::GameObject::Create("wings");
  wings->GetTransform()->SetParent(go->GetTransform(), false);
  wings->SetActive(false);
  boss->wingsObj = wings;
  eng::GameObject* holderGo = eng::GameObject::Create("lifes");
  holderGo->GetTransform()->SetParent(go->GetTransform(), false);
  auto* holder = holderGo->AddComponent<BossLifeHolder>();
  holder->rank = GameContext::gameRank;
  std::size_t i = 0;
  auto add = [&](BossBarrageCtrlBase* attack) {
    attack->SetHPAndDuration(1000, limits[i++]);
    attack->barrageProfile = eng::Resources::Load<BarrageProfile>(kProfile);
    auto* life = attack->GetGameObject()->template AddComponent<BossLife>();
    life->barrage1 = attack;
    holder->lifes.push_back(life);
    if (attacks) attacks->push_back(attack);
  };
  auto lifeObject = [&] {
    eng::GameObject* l = eng::GameObject::Create("life");
    l->GetTransform()->SetParent(holderGo->GetTransform(), false);
    return l;
  };
  (add(lifeObject()->template AddComponent<Attacks>()), ...);
  return boss;
}

class HavilTest : public StageBossTest {
 protected:
  void SetUp() override {
    StageBossTest::SetUp();
    show.clock = &step;
    BossPresentation::installed = &show;
    time = TimeController::GetInstance();
  }
  void TearDown() override {
    BossPresentation::installed = nullptr;
    GameContext::bombActive = false;
    GameContext::gameRank = GameRank::Normal;
    PlayerStatus::specialCardFlag = false;
    if (time) time->ResetAll();
    StageBossTest::TearDown();
  }
  static void Spawn(BossCommonBase* boss) {
    boss->Initialize();
    boss->Spawn();
  }
  void StartOf(BossBarrageCtrlBase* attack) {
    StepUntil([&] { return attack->frameCounter == 1 && GameContext::currentBoss.Get() == attack->boss; });
  }
  HavilShow show;
  TimeController* time = nullptr;
};

// The defeat: slow motion at half speed for five real seconds from its first
// step, the big burst and the post-battle task 89 steps later with frame 200
// and no dialog, though Havil speaks before her fight.
TEST_F(HavilTest, TheDefeatRunsInSlowMotionAndItsTaskOpensNoDialog) {
  Boss_Havil* boss = Build<Boss_Havil, Boss_Havil_SC01>({2400});
  EXPECT_EQ(boss->dialogStageId, 6);
  Spawn(boss);
  EXPECT_TRUE(boss->endDialogKey.empty());
  StepUntil([&] { return boss->isDamageable; });
  ShootDown(boss);
  StepUntil([&] { return show.Has("fire-off@" + std::to_string(step)); });
  const int start = step;
  ASSERT_TRUE(time->IsSlowMotion());
  EXPECT_EQ(time->GetSlowMotionScale(), 0.5f);
  EXPECT_NEAR(time->GetSlowMotionTimeLeft(), 5.0f, 0.02f);
  Step(88);
  EXPECT_EQ(show.CountOf("post:"), 0);
  Step();
  EXPECT_TRUE(show.Has("post:200:@" + std::to_string(start + 89)));
}

// With the last spell open, all music fades out at the hand-over, and the
// form appears 260 steps of its spawn task later: its own music and its
// wings on its first step, no back fire.
TEST_F(HavilTest, TheLastSpellComesInSilenceTwoHundredSixtyTaskStepsLaterWithItsWings) {
  GameContext::gameRank = GameRank::Hard;
  PlayerStatus::SetBorderMaxForStage(6, true);
  PlayerStatus::borderCount = PlayerStatus::borderMax;
  Boss_Havil* boss = Build<Boss_Havil, Boss_Havil_SC01>({2400});
  BossLSC_Havil* form = nullptr;
  boss->GetGameObject()->AddComponent<BossLSC>()->lscTemplate = [&]() -> BossCommonBase* {
    form = Build<BossLSC_Havil, Boss_Havil_FSC01>({3000});
    return form;
  };
  Spawn(boss);
  ASSERT_TRUE(boss->hasLastSpellCard);
  StepUntil([&] { return boss->isDamageable; });
  ShootDown(boss);
  StepUntil([&] { return show.CountOf("music-fade") > 0; });
  const int handOver = step;
  EXPECT_TRUE(show.Has("music-fade@" + std::to_string(handOver)));
  EXPECT_EQ(show.CountOf("post:"), 0);
  Step(258);
  EXPECT_EQ(form, nullptr);
  Step();
  ASSERT_NE(form, nullptr);
  const std::size_t before = show.calls.size();
  Step();
  EXPECT_TRUE(form->wingsObj->ActiveSelf());
  std::vector<std::string> after(show.calls.begin() + before, show.calls.end());
  EXPECT_EQ(after, std::vector<std::string>{"bgm:bgm_boss_havil@" + std::to_string(step)});
  eng::DestroyImmediate(form->GetGameObject());
}

// The fourth non-spell: wings and a 100-step shake at 60, the barrage at 180,
// hops at 600, 1000, ...; the third hops at 410, 810, ....
TEST_F(HavilTest, TheThirdAndFourthNonSpellsHopOnTheirOwnBeatsAndTheFourthOpensTheWings) {
  struct Case {
    bool fourth;
    std::vector<std::int32_t> hops;
  } cases[] = {{false, {410, 810, 1210}}, {true, {600, 1000}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fourth ? "NSC04" : "NSC03");
    std::vector<BossBarrageCtrlBase*> attacks;
    Boss_Havil* boss = c.fourth ? Build<Boss_Havil, Boss_Havil_NSC04>({1300}, &attacks)
                                : Build<Boss_Havil, Boss_Havil_NSC03>({1300}, &attacks);
    Spawn(boss);
    BossBarrageCtrlBase* attack = attacks[0];
    StartOf(attack);
    std::vector<std::int32_t> hops;
    eng::Vec2 last = boss->GetTargetPosition();
    while (!attack->IsEnded()) {
      if (c.fourth && attack->frameCounter == 59) {
        EXPECT_FALSE(boss->wingsObj->ActiveSelf());
        Step();
        EXPECT_TRUE(boss->wingsObj->ActiveSelf());
        EXPECT_TRUE(show.Has("shake:100@" + std::to_string(step)));
      }
      if (c.fourth && attack->frameCounter == 179) {
        EXPECT_FALSE(boss->isDamageable);
        Step();
        EXPECT_TRUE(boss->isDamageable);
      }
      Step();
      const eng::Vec2 now = boss->GetTargetPosition();
      if (now != last) hops.push_back(attack->frameCounter);
      last = now;
    }
    EXPECT_EQ(hops, c.hops);
    eng::DestroyImmediate(boss->GetGameObject());
    GameContext::currentBoss.Reset();
  }
}

class HavilPhaseTest : public HavilTest {
 protected:
  Boss_Havil_SC06* CardOf(std::int32_t hp2, std::int32_t hp3, std::int32_t hp4) {
    std::vector<BossBarrageCtrlBase*> attacks;
    Boss_Havil* boss = Build<Boss_Havil, Boss_Havil_SC06>({3600}, &attacks);
    auto* card = static_cast<Boss_Havil_SC06*>(attacks[0]);
    card->barrage_p1 = card->barrage_p2 = card->barrage_p3 = card->barrage_p4 =
        eng::ResourceRef<BarrageProfile>(kProfile);
    card->hp_p2 = hp2;
    card->hp_p3 = hp3;
    card->hp_p4 = hp4;
    Spawn(boss);
    StartOf(card);
    return card;
  }
  using Phase = Boss_Havil_SC06::CardPhase;
};

// Thresholds at or above the full hit points pass at once: the card is in
// P2 after its first update, before any barrage of P1, which opens P2's on
// the next.
TEST_F(HavilPhaseTest, AThresholdAboveTheFullHitPointsPassesOnTheFirstUpdate) {
  Boss_Havil_SC06* card = CardOf(1000, 0, 0);
  EXPECT_EQ(card->phase, Phase::P2);
  EXPECT_EQ(card->phaseFrame, 0);
  EXPECT_FALSE(card->boss->isDamageable);
  EXPECT_TRUE(PlayerStatus::specialCardFlag);
  Step();
  EXPECT_EQ(card->phaseFrame, 1);
  EXPECT_TRUE(card->boss->isDamageable);
}

// The hit points run on through the phases; each threshold clears the field
// and the next phase fires on its first update. Timed out, the card finishes
// and Velda's bomb no longer counts it special.
TEST_F(HavilPhaseTest, EachThresholdClearsTheFieldAndStartsTheNextPhase) {
  Boss_Havil_SC06* card = CardOf(750, 500, 250);
  StepUntil([&] { return card->phaseFrame == Boss_Havil_SC06::kFirstBarrageAt; });
  EXPECT_TRUE(card->boss->isDamageable);
  Step(60);
  ASSERT_GT(rig.LiveBullets(), 0);
  for (Phase next : {Phase::P2, Phase::P3, Phase::P4}) {
    card->TakeDamage({250.0f, 0.0f, 1});
    EXPECT_FALSE(card->IsEnded());
    Step();
    EXPECT_EQ(card->phase, next);
    EXPECT_EQ(rig.LiveBullets(), 0);
    Step(40);
  }
  EXPECT_TRUE(PlayerStatus::specialCardFlag);
  StepUntil([&] { return card->IsFinished(); });
  EXPECT_EQ(card->phase, Phase::P4);
  EXPECT_FALSE(PlayerStatus::specialCardFlag);
}

// While a bomb is active: a third of each damage, so a bomb's own spell
// damage counts a sixth; in P4 none. The first two final cards take the
// same third.
TEST_F(HavilPhaseTest, ABombDoesASixthOfItsDamageBeforeTheLastPhaseAndNoneInIt) {
  Boss_Havil_SC06* card = CardOf(0, 0, 0);
  GameContext::bombActive = true;
  const float full = card->GetCurrentHP();
  card->TakeDamage({0.0f, 600.0f, 1});
  EXPECT_FLOAT_EQ(full - card->GetCurrentHP(), 100.0f);
  card->phase = Phase::P4;
  card->TakeDamage({300.0f, 600.0f, 1});
  EXPECT_FLOAT_EQ(full - card->GetCurrentHP(), 100.0f);
  GameContext::bombActive = false;
  card->TakeDamage({300.0f, 600.0f, 1});
  EXPECT_FLOAT_EQ(full - card->GetCurrentHP(), 700.0f);

  auto* fsc = eng::GameObject::Create("fsc01")->AddComponent<Boss_Havil_FSC01>();
  fsc->SetHPAndDuration(5000, 3000);
  fsc->InitBarrage();
  for (bool bomb : {true, false}) {
    GameContext::bombActive = bomb;
    const float hp = fsc->GetCurrentHP();
    fsc->TakeDamage({300.0f, 600.0f, 1});
    EXPECT_FLOAT_EQ(hp - fsc->GetCurrentHP(), bomb ? 200.0f : 600.0f) << bomb;
  }
  eng::DestroyImmediate(fsc->GetGameObject());
}

}  // namespace
}  // namespace qv
