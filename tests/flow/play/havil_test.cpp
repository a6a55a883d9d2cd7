#include "stages/st06/havil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "barrage/stage_data.h"
#include "engine/anim/animator.h"
#include "real_shots.h"
#include "stage_boss_checks.h"
#include "stages/stage_table.h"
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

// ---- the fight as the stage data brings it ----

class HavilContentTest : public HavilTest {
 protected:
  void SetUp() override {
    HavilTest::SetUp();
    flying_ = PlayerStatus::character;
  }
  void TearDown() override {
    PlayerStatus::character = flying_;
    HavilTest::TearDown();
  }
  // Havil on Normal at the start of attack `index`, the attacks before it
  // shot down as soon as they can be hurt (the survival card timed out).
  BossCommonBase* HavilAt(std::size_t index) {
    BossCommonBase* boss = SpawnFromTemplates("Prefabs/Boss/Boss_Havil", "Prefabs/Boss/Havil_Lifes_N");
    if (!boss) return nullptr;
    while (std::size_t(boss->barrageIndex) < index || boss->fightState != BossFightState::StartBarrage) {
      if (boss->isDamageable && std::size_t(boss->barrageIndex) < index) ShootDown(boss);
      Step();
    }
    return boss;
  }

 private:
  PlayerCharacter flying_ = PlayerCharacter::Velda;
};

// Every card a run meets per difficulty is the catalog's, with no mid-boss and
// the last-spell form on Hard and Lunatic; every wave and attack loads, and the
// zenith card's four phases load with thresholds falling in order under its
// hit points.
TEST_F(HavilContentTest, EachDifficultyMeetsExactlyTheCatalogsStageSixCards) {
  for (GameRank rank : {GameRank::Easy, GameRank::Normal, GameRank::Hard, GameRank::Lunatic}) {
    SCOPED_TRACE(int(rank));
    const std::vector<std::string> met = CardsARunMeets(6, rank);
    EXPECT_EQ(std::adjacent_find(met.begin(), met.end()), met.end()) << "a key twice in a run";
    EXPECT_EQ(met, CatalogCards(6, rank));
    auto data = eng::Resources::Load<StageData>(*StageTable::DataPath(rank, 6));
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->midBoss.templatePath.empty());
    EXPECT_EQ(data->lscBoss.IsSet(), rank == GameRank::Hard || rank == GameRank::Lunatic);
    EXPECT_EQ(data->bgmName, "bgm_St06");
    EXPECT_EQ(data->bgSceneName, "BG_St06");
    EXPECT_EQ(data->stageTitle.templatePath, "Prefabs/Effect/eff_stage_title_St06");
    ExpectEveryWaveAndAttackLoads(*data);

    auto tpl = eng::Resources::Load<eng::ObjectTemplate>(data->finalBoss.barrageTemplate);
    ASSERT_TRUE(tpl);
    eng::GameObject* go = tpl->Instantiate();
    auto* card = go->GetComponentInChildren<Boss_Havil_SC06>(true);
    ASSERT_NE(card, nullptr);
    for (const auto* phase : {&card->barrage_p1, &card->barrage_p2, &card->barrage_p3, &card->barrage_p4})
      EXPECT_NE(phase->Get(), nullptr) << phase->Path();
    EXPECT_LT(card->hp_p2, card->totalHP);
    EXPECT_LT(card->hp_p3, card->hp_p2);
    EXPECT_LT(card->hp_p4, card->hp_p3);
    EXPECT_GT(card->hp_p4, 0);
    eng::DestroyImmediate(go);
  }
}

// Both bodies carry their wings hidden, with the animator state the
// last-spell form plays; the main body wears every part, the last-spell
// form the card circle only; each card brings Havil's cut-in and the card
// background, and takes them away at its end.
TEST_F(HavilContentTest, HerBodiesWearTheirPartsAndHiddenWingsAndHerCardsTheirCutIn) {
  for (const BodyParts& w : {BodyParts{"Prefabs/Boss/Boss_Havil", true, true, true},
                             BodyParts{"Prefabs/Boss/BossLSC_Havil", false, true, false}})
    ExpectWears(w);
  for (const char* path : {"Prefabs/Boss/Boss_Havil", "Prefabs/Boss/BossLSC_Havil"}) {
    auto tpl = eng::Resources::Load<eng::ObjectTemplate>(path);
    ASSERT_TRUE(tpl) << path;
    eng::GameObject* go = tpl->Instantiate();
    auto* body = dynamic_cast<HavilBody*>(go->GetComponent<BossCommonBase>());
    ASSERT_NE(body, nullptr) << path;
    eng::GameObject* wings = body->wingsObj.Get();
    ASSERT_NE(wings, nullptr) << path;
    EXPECT_EQ(wings->GetTransform()->GetParent(), go->GetTransform()) << path;
    EXPECT_FALSE(wings->ActiveSelf()) << path;
    body->ShowWings(true);
    auto* anim = wings->GetComponent<eng::Animator>();
    ASSERT_NE(anim, nullptr) << path;
    EXPECT_EQ(anim->GetCurrentStateName(), "play") << path;
    eng::DestroyImmediate(go);
  }

  auto lifes = eng::Resources::Load<eng::ObjectTemplate>("Prefabs/Boss/Havil_Lifes_N");
  ASSERT_TRUE(lifes);
  eng::GameObject* go = lifes->Instantiate();
  std::vector<BossSpellCard*> cards;
  go->GetComponentsInChildren(cards, true);
  EXPECT_EQ(cards.size(), 9u);
  for (BossSpellCard* card : cards) {
    auto* authored = dynamic_cast<AuthoredAttack<ScriptedSpellCard>*>(card);
    ASSERT_TRUE(authored) << card->GetSpellCardKey();
    ASSERT_EQ(authored->scStartAnimPaths.size(), 1u) << card->GetSpellCardKey();
    EXPECT_NE(authored->scStartAnimPaths[0].Get(), nullptr) << card->GetSpellCardKey();
    EXPECT_EQ(authored->scBgPath.Path(), "Prefabs/Effect/SpellCard/eff_sc_bg") << card->GetSpellCardKey();
  }
  eng::DestroyImmediate(go);

  BossCommonBase* boss = HavilAt(1);
  ASSERT_NE(boss, nullptr);
  Step();
  auto* card = dynamic_cast<Boss_Havil_SC01*>(boss->CurrentBarrage());
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->spellCardTitle, "Dawn Sign「First Light over the Peaks」");
  StepUntil([&] { return boss->isDamageable; });
  ExpectCardVisualsComeAndGo(boss, card);
}

// The zenith card as authored: its first phase fires at 120; each threshold
// crossed clears the field and the next phase's barrage fills it again at
// once; shot down in the last phase, the card ends.
TEST_F(HavilContentTest, TheZenithCardCrossesItsAuthoredThresholdsPhaseByPhase) {
  BossCommonBase* boss = HavilAt(9);
  ASSERT_NE(boss, nullptr);
  auto* card = dynamic_cast<Boss_Havil_SC06*>(boss->CurrentBarrage());
  ASSERT_NE(card, nullptr);
  StepUntil([&] { return card->phaseFrame == Boss_Havil_SC06::kFirstBarrageAt; });
  Step(80);
  EXPECT_GT(rig.LiveBullets(), 20);
  using Phase = Boss_Havil_SC06::CardPhase;
  const std::int32_t thresholds[] = {card->hp_p2, card->hp_p3, card->hp_p4};
  const Phase phases[] = {Phase::P1, Phase::P2, Phase::P3, Phase::P4};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i + 2);
    // Just short of the threshold: still this phase.
    card->TakeDamage({card->GetCurrentHP() - float(thresholds[i]) - 1.0f, 0.0f, 1});
    Step();
    EXPECT_EQ(card->phase, phases[i]);
    card->TakeDamage({1.0f, 0.0f, 1});
    Step();
    EXPECT_EQ(card->phase, phases[i + 1]);
    EXPECT_EQ(rig.LiveBullets(), 0) << "cleared";
    Step(80);
    EXPECT_GT(rig.LiveBullets(), 20) << "the next phase fires";
  }
  EXPECT_FALSE(card->IsEnded());
  ShootDown(boss);
  Step();
  EXPECT_TRUE(card->IsEnded());
  EXPECT_TRUE(card->isDefeated);
}

// On Hard the unlocked last spell is her winged form from the stage data: all
// music fades at the hand-over, the form comes 260 task steps later, and on
// its first step its own music starts and its wings open with their "play"
// state; its first card is the genesis.
TEST_F(HavilContentTest, OnHardTheUnlockedLastSpellComesInSilenceAndOpensItsWingsForTheGenesis) {
  GameContext::gameRank = GameRank::Hard;
  PlayerStatus::SetBorderMaxForStage(6, true);
  PlayerStatus::borderCount = PlayerStatus::borderMax;
  BossCommonBase* boss = SpawnFinalBoss("_StageDatas/StageData06_H");
  ASSERT_TRUE(boss);
  ASSERT_TRUE(boss->hasLastSpellCard);
  ShootDownUntilGone(boss);
  StepUntil([&] { return show.CountOf("music-fade") > 0; });
  const auto fade = std::find_if(show.calls.begin(), show.calls.end(),
                                 [](const std::string& c) { return c.rfind("music-fade@", 0) == 0; });
  const int handOver = std::stoi(fade->substr(fade->find('@') + 1));
  const int played = show.CountOf("bgm:");
  StepUntil([&] { return Live() != nullptr; }, 400);
  EXPECT_EQ(step, handOver + 259);
  EXPECT_EQ(show.CountOf("bgm:"), played) << "silence until the form's first step";
  auto* form = dynamic_cast<BossLSC_Havil*>(Live());
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(form->wingsObj->ActiveSelf());
  const std::size_t before = show.calls.size();
  Step();
  EXPECT_EQ(std::vector<std::string>(show.calls.begin() + before, show.calls.end()),
            std::vector<std::string>{"bgm:bgm_boss_havil@" + std::to_string(step)});
  ASSERT_TRUE(form->wingsObj->ActiveSelf());
  EXPECT_EQ(form->wingsObj->GetComponent<eng::Animator>()->GetCurrentStateName(), "play");
  Step();
  auto* card = dynamic_cast<Boss_Havil_FSC01*>(form->CurrentBarrage());
  ASSERT_TRUE(card);
  EXPECT_EQ(card->GetSpellCardKey(), "6-fsc1");
  EXPECT_EQ(card->spellCardTitle, "Genesis「Light Before the First Day」");
}

// The hit points against each character's real shots at power 4: Velda's
// bring every Normal attack down within 40-80 % of its limit, the others'
// within 30-90 %; the two survival cards run to their limits.
class HavilBalance : public HavilContentTest, public ::testing::WithParamInterface<PlayerCharacter> {};

TEST_P(HavilBalance, RealShotsBringEachNormalAttackDownWithinItsShareOfTheLimit) {
  const PlayerCharacter who = GetParam();
  PlayerStatus::character = who;
  // Normal's order: NSC01, SC01, NSC02, SC02, NSC03, SC03, NSC04, SC04, SC05, SC06, FSC01, FSC02, FSC03.
  const std::vector<bool> survival = {false, false, false, false, false, false, false,
                                      false, true,  false, false, false, true};
  const std::vector<float> shares = RealShotShares(rig, who, "Prefabs/Boss/Boss_Havil", "Prefabs/Boss/Havil_Lifes_N");
  ASSERT_EQ(shares.size(), survival.size());
  ExpectSharesWithin(shares, who, survival);
}

std::string PilotName(const ::testing::TestParamInfo<PlayerCharacter>& info) {
  static const char* const kNames[] = {"Velda", "Taskel", "Pirell", "Wenla"};
  return kNames[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Characters, HavilBalance,
                         ::testing::Values(PlayerCharacter::Velda, PlayerCharacter::Taskel, PlayerCharacter::Pirell,
                                           PlayerCharacter::Wenla),
                         PilotName);

}  // namespace
}  // namespace qv
