/*
 * Plays stage 5's mid-boss Mivo and boss Zelpa step by step and checks hops, bonuses, poses, the
 * mid-boss's dialog, the cards met on each rank and the time real shots need. The fixture listens
 * for spell bonuses during each test and offers a way to reach a given attack of Zelpa and to list
 * the hops of the current one. A recording presentation stamps what the fight asks of the screen
 * with the test's step count, so that requests can be compared with the steps on which they should
 * come. Bosses, rank, score and the installed presentation are global, so rounds within one test
 * clean up before the next spawn. The closing suite plays one fight per test for each pairing of
 * character and boss.
 */
#include "stages/st05/zelpa.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "actors/boss_barrage.h"
#include "actors/boss_common_base.h"
#include "barrage/stage_data.h"
#include "barrage/stage_flow_tasks.h"
#include "effects/spell_card_anims.h"
#include "engine/resources.h"
#include "engine/template.h"
#include "flow/game_controller.h"
#include "play_rig.h"
#include "real_shots.h"
#include "stage_boss_checks.h"
#include "stages/st02/mivo.h"
#include "stages/stage_table.h"
#include "stg/game_context_fight.h"
#include "stg/game_events.h"
#include "stg/logic_task.h"
#include "stg/player_status.h"
#include "stg/stage_registry.h"

namespace qv {
namespace {

// What the fight asks of the screen, by the step it asks: the back fire, the
// mid-boss's dialog (started or not, as the case says) and the big end effect.
struct FightLog : BossPresentation {
  // Has to be set before the fight can ask for anything, since each note reads the step through
  // it, and the counter has to outlive the log.
  const int* clock = nullptr;
  bool midDialog = false;
  std::vector<std::string> calls;
  // Gives entries such as "shake:50@812": what was asked, then the step.
  void Note(const std::string& what) { calls.push_back(what + "@" + std::to_string(*clock)); }
  void SetBackFire(BossCommonBase*, bool on) override { Note(on ? "fire" : "fire-off"); }
  bool StartMidBeginDialog(BossCommonBase* boss) override {
    Note("mid-dialog:" + std::to_string(boss->dialogStageId));
    // The flag and the return value must agree: the boss learns from the result whether a dialog
    // has started, and the test later closes it by clearing the flag.
    GameContext::dialogActive = midDialog;
    return midDialog;
  }
  void Shake(std::int32_t frames) override { Note("shake:" + std::to_string(frames)); }
};

class ZelpaTest : public StageBossTest {
 protected:
  void SetUp() override {
    StageBossTest::SetUp();
    // The handler captures the fixture, so its id is kept and the handler removed in TearDown,
    // before the fixture is destroyed.
    bonusId =
        GameEvents::BossSpellGetBonus.Add([this](const BossSpellGetBonusArgs& a) { captured.push_back(a.spellID); });
  }
  void TearDown() override {
    GameEvents::BossSpellGetBonus.Remove(bonusId);
    // A failed ASSERT leaves a test before its own reset, when the log it installed is already
    // gone. Clearing the pointer ahead of the base's teardown keeps that log from being called.
    BossPresentation::installed = nullptr;
    StageBossTest::TearDown();
    GameContext::gameRank = GameRank::Normal;
  }

  // Zelpa on Normal at the start of attack `index`, the attacks before it
  // shot down as soon as they can be hurt.
  BossCommonBase* ZelpaAt(std::size_t index) {
    BossCommonBase* boss = SpawnFromTemplates("Prefabs/Boss/Boss_Zelpa", "Prefabs/Boss/Zelpa_Lifes_N");
    if (!boss) return nullptr;
    // Runs on past earlier attacks even when they are in StartBarrage themselves, and stops on the
    // first step where the wanted one is. With index 0 nothing is shot. The index must exist in
    // the fight, as the loop has no other end.
    while (std::size_t(boss->barrageIndex) < index || boss->fightState != BossFightState::StartBarrage) {
      if (boss->isDamageable && std::size_t(boss->barrageIndex) < index) ShootDown(boss);
      Step();
    }
    return boss;
  }

  static eng::Vec2 At(const BossCommonBase* boss) {
    const eng::Vec3 p = boss->GetTransform()->GetPosition();
    return {p.x, p.y};
  }

  // The attack frames on which the boss was sent to a new point, each hop
  // checked to land in the home rectangle 20 to 50 units away.
  std::vector<std::int32_t> HopsUntilEnd(BossCommonBase* boss) {
    std::vector<std::int32_t> hops;
    BossBarrageCtrlBase* attack = boss->CurrentBarrage();
    eng::Vec2 last = boss->GetTargetPosition();
    while (!attack->IsEnded()) {
      // The length of a hop is measured from where the body stood before the step, not from the
      // previous target, which it may not have reached yet.
      const eng::Vec2 from = At(boss);
      Step();
      const eng::Vec2 now = boss->GetTargetPosition();
      // Any change of target counts as a hop, with no exception for hovering, so this fits only
      // attacks that do not bob: a lift of ten from rest would fail the lower bound of 20.
      if (now != last) {
        hops.push_back(attack->frameCounter);
        const float d = std::hypot(now.x - from.x, now.y - from.y);
        // The small margin covers float rounding in the distance; the rectangle below is checked
        // without one.
        EXPECT_GE(d, 20.0f - 1e-3f) << "at frame " << attack->frameCounter;
        EXPECT_LE(d, 50.0f + 1e-3f) << "at frame " << attack->frameCounter;
        EXPECT_TRUE(now.x >= -50.0f && now.x <= 50.0f && now.y >= 100.0f && now.y <= 150.0f) << now.x << ", " << now.y;
      }
      last = now;
    }
    return hops;
  }

  // The ids of the spell cards whose bonus was paid, in order. Cards shot down on the way to an
  // attack land here too, so a test clears it before the part it measures.
  std::vector<std::string> captured;
  int bonusId = 0;
};

// The third non-spell holds still for 550 frames and then hops every 640;
// one due on the last frame of its limit is still asked for before the
// timeout ends it.
TEST_F(ZelpaTest, EachNonSpellHopsOnItsOwnFramesUpToItsLastUpdate) {
  struct Case {
    const char* name;
    // A plain function pointer, which the lambdas below convert to because they capture nothing.
    // It lets one table hold attacks of different classes, each a template argument of its host.
    BossCommonBase* (*make)(std::int32_t limit);
    std::int32_t limit;
    std::vector<std::int32_t> hops;
  };
  auto nsc01 = [](std::int32_t limit) -> BossCommonBase* {
    return MidBossInCode<Boss_Mivo_M, Boss_Zelpa_NSC01>(GameRank::Normal, {limit});
  };
  auto nsc02 = [](std::int32_t limit) -> BossCommonBase* {
    return MidBossInCode<Boss_Mivo_M, Boss_Zelpa_NSC02>(GameRank::Normal, {limit});
  };
  auto nsc03 = [](std::int32_t limit) -> BossCommonBase* {
    return MidBossInCode<Boss_Mivo_M, Boss_Zelpa_NSC03>(GameRank::Normal, {limit});
  };
  // NSC01 hops every 350 frames, so a limit of 1100 leaves room for 350, 700 and 1050. NSC03
  // starts at 550 and adds 640: 1190 fits into 1500, but 1830 does not. The limits 349 and 549
  // stop one frame short of the first hop, while 550 and 700 put a hop on the very last frame.
  const Case cases[] = {
      {"NSC01", nsc01, 349, {}},         {"NSC01", nsc01, 1100, {350, 700, 1050}},
      {"NSC02", nsc02, 700, {350, 700}}, {"NSC03", nsc03, 549, {}},
      {"NSC03", nsc03, 550, {550}},      {"NSC03", nsc03, 1500, {550, 1190}},
  };
  for (const Case& c : cases) {
    BossCommonBase* boss = c.make(c.limit);
    StepUntil([&] { return boss->fightState == BossFightState::StartBarrage; });
    // The first hop is measured from the body's position, so the boss must already be at rest at
    // home.
    ASSERT_EQ(At(boss), (eng::Vec2{0.0f, 112.0f})) << "the entry move has settled";
    EXPECT_EQ(HopsUntilEnd(boss), c.hops) << c.name << " with a limit of " << c.limit;
    // With nobody shooting, the attack must run to its limit and end exactly there.
    EXPECT_EQ(boss->CurrentBarrage()->endFrame, c.limit) << c.name;
    eng::DestroyImmediate(boss->GetGameObject());
    GameContext::currentBoss.Reset();
  }
}

TEST_F(ZelpaTest, TheOathCardShotDownAtOncePaysNearlyItsBonusAndTimedOutCleanPaysHalf) {
  struct Case {
    bool shotDown;
    std::int64_t low, high;
  };
  // The full bonus is 30,000,000. Shot down as soon as it can be hurt, the card may have lost at
  // most 1,000,000 of it; timed out, it pays exactly half, so both bounds are equal.
  for (const Case& c : {Case{true, 29'000'000, 30'000'000}, Case{false, 15'000'000, 15'000'000}}) {
    captured.clear();
    BossCommonBase* boss = ZelpaAt(3);
    ASSERT_TRUE(boss);
    auto* card = dynamic_cast<Boss_Zelpa_SC02*>(boss->CurrentBarrage());
    ASSERT_TRUE(card);
    EXPECT_EQ(card->spellCardTitle, "Oath「Promise Kept at Dusk」") << "the catalog's title";
    // Both cases start measuring on the same step, the first on which the card can be hurt.
    StepUntil([&] { return boss->isDamageable; });
    captured.clear();  // the first card, shot down on the way
    // The score already holds what earlier attacks paid, so only the difference is compared.
    const std::int64_t before = PlayerStatus::score;
    if (c.shotDown) ShootDown(boss);
    // The room of 3000 steps is for the case that lets the card run out.
    StepUntil([&] { return card->IsEnded(); }, 3000);
    EXPECT_EQ(card->isDefeated, c.shotDown);
    EXPECT_GE(PlayerStatus::score - before, c.low) << (c.shotDown ? "shot down" : "timed out");
    EXPECT_LE(PlayerStatus::score - before, c.high) << (c.shotDown ? "shot down" : "timed out");
    // One entry only: the bonus is announced once, and for a timed-out card as well.
    EXPECT_EQ(captured, std::vector<std::string>{"5-2"});
    // The finish delay is 60.
    Step(59);
    EXPECT_FALSE(card->IsFinished());
    Step();
    EXPECT_TRUE(card->IsFinished());
    eng::DestroyImmediate(boss->GetGameObject());
    GameContext::currentBoss.Reset();
  }
}

TEST_F(ZelpaTest, TheCardsGlideHomeFlipBackAndHoverWithoutEverChangingPose) {
  BossCommonBase* boss = ZelpaAt(1);
  ASSERT_TRUE(boss);
  auto* card = boss->CurrentBarrage();
  ASSERT_TRUE(dynamic_cast<Boss_Zelpa_SC01*>(card));
  StepUntil([&] { return card->frameCounter == 60; });
  EXPECT_EQ(At(boss), (eng::Vec2{0.0f, 112.0f})) << "home in 60 steps";
  // Flipped by hand on the frame before the reset. Otherwise a boss that had never been flipped
  // would pass the next check.
  boss->SetFlipX(true);
  Step();
  EXPECT_FALSE(boss->flipped) << "the flip reset at 61";
  // The hover lifts the target 10 units on the boss's own beat, so within
  // one period of 80 from 61 on.
  bool hovered = false;
  // The beat belongs to the boss and not to the card, so the frame of the lift is not fixed;
  // watching from 61 up to 140 is enough to catch it.
  while (card->frameCounter < 60 + 80) {
    // Once the target has been seen away from home this stays true, even after the hover has come
    // back down.
    hovered = hovered || boss->GetTargetPosition() != eng::Vec2{0.0f, 112.0f};
    if (card->frameCounter == 119 || card->frameCounter == 120) {
      // One condition covers both frames: not to be hurt at 119, to be hurt at 120.
      EXPECT_EQ(boss->isDamageable, card->frameCounter == 120) << "the barrage at 120";
    }
    Step();
  }
  EXPECT_TRUE(hovered) << "the hover from 61 on";
  StepUntil([&] { return card->frameCounter == 1000; });
  EXPECT_EQ(boss->animState, BossAnimState::Idle);
}

TEST_F(ZelpaTest, HerFormsCarryTheStageFiveDialogsAndTheCardsTheirKeysAndDelays) {
  // The forms and cards here are built bare, without game object, template or fight, so the values
  // checked are those their constructors set.
  Boss_Zelpa main;
  BossLSC_Zelpa last;
  EXPECT_EQ(main.dialogStageId, 5);
  EXPECT_EQ(main.sequence, BossSequence::Main);
  EXPECT_EQ(last.dialogStageId, 5);
  struct Card {
    // The common base lets six different card classes share one table and one set of checks.
    ZelpaSpell* card;
    const char* key;
    std::int32_t bonus, delay;
  };
  Boss_Zelpa_SC01 s1;
  Boss_Zelpa_SC02 s2;
  Boss_Zelpa_SC03 s3;
  Boss_Zelpa_SC04 s4;
  Boss_Zelpa_SC05 s5;
  Boss_Zelpa_FSC fsc;
  // Only the first card has a delay of 30, and only the last spell pays 99,999,990. The delay of
  // 60 on "5-2" is the one that the oath card's test counts out in steps.
  for (const Card& c :
       {Card{&s1, "5-1", 30'000'000, 30}, Card{&s2, "5-2", 30'000'000, 60}, Card{&s3, "5-3", 30'000'000, 60},
        Card{&s4, "5-4", 30'000'000, 60}, Card{&s5, "5-5", 30'000'000, 0}, Card{&fsc, "5-fsc", 99'999'990, 0}}) {
    EXPECT_EQ(c.card->GetSpellCardKey(), c.key);
    EXPECT_EQ(c.card->bonus, c.bonus) << c.key;
    EXPECT_FALSE(c.card->survival) << c.key;
    EXPECT_EQ(c.card->script.finishDelay, c.delay) << c.key;
    // An empty list means that the script never asks for a pose, which fits the first card still
    // being Idle at its frame 1000.
    EXPECT_TRUE(c.card->script.poses.empty()) << c.key;
  }
}

// Mivo comes on her frame of the stage data; on her 105th step she asks for
// the stage 5 mid-boss dialog. Without one her back fire and first attack
// start at once; with one they wait for it to close. After her last attack
// she vanishes with the big end effect.
TEST_F(ZelpaTest, TheStageDataBringsMivoWhoSpeaksFightsAndVanishes) {
  for (bool dialog : {false, true}) {
    FightLog show;
    // The log reads the fixture's own counter, so its stamps and the steps computed below share
    // one scale.
    show.clock = &step;
    show.midDialog = dialog;
    BossPresentation::installed = &show;
    auto data = eng::Resources::Load<StageData>("_StageDatas/StageData05_N");
    ASSERT_TRUE(data);
    // Counted from zero in each round, before the tasks start, so that the second round's steps do
    // not build on the first's.
    step = 0;
    const int tasks = GameController::StartBossTasks(*data, 0);
    EXPECT_EQ(tasks, 2);
    // One step before her frame nobody is there yet; the single step after it must bring her.
    Step(data->midBoss.startFrame - 1);
    EXPECT_EQ(Live(), nullptr);
    Step();
    auto* mivo = dynamic_cast<Boss_Mivo_M2*>(Live());
    ASSERT_NE(mivo, nullptr);
    const int arrived = step;
    StepUntil([&] { return !show.calls.empty(); });
    EXPECT_EQ(show.calls.front(), "mid-dialog:5@" + std::to_string(arrived + 105)) << "her 105th step";
    if (dialog) {
      // Far longer than the start of an attack would need, so a counter still at 0 shows that the
      // fight really waits for the dialog.
      Step(200);
      EXPECT_EQ(mivo->fightState, BossFightState::Dialog);
      EXPECT_EQ(mivo->CurrentBarrage()->frameCounter, 0) << "no attack while she speaks";
      // Clearing the flag is all it takes to close the dialog; the boss sees it on her next step.
      GameContext::dialogActive = false;
    }
    // Had she arrived on step 1000, she would ask on 1105. Without a dialog the back fire comes on
    // that same step; with one, 200 steps pass to 1305 and the fire comes on 1306. It has to be
    // computed before stepping on, since `step` moves.
    const int fireAt = dialog ? step + 1 : arrived + 105;
    StepUntil([&] { return show.calls.size() >= 2; });
    EXPECT_EQ(show.calls[1], "fire@" + std::to_string(fireAt));
    EXPECT_EQ(mivo->barrageIndex, 0);
    EXPECT_EQ(mivo->fightState, BossFightState::StartBarrage);
    EXPECT_TRUE(dynamic_cast<Boss_Mivo_M2_NSC01*>(mivo->CurrentBarrage()));

    // Follows the boss through her end, when the object may be destroyed and the plain pointer
    // must no longer be used.
    eng::Ref<Boss_Mivo_M2> ref = mivo;
    StepUntil([&] { return mivo->isDamageable; });
    ShootDown(mivo);
    StepUntil([&] { return mivo->barrageIndex == 1 && mivo->isDamageable; });
    EXPECT_EQ(dynamic_cast<BossSpellCard*>(mivo->CurrentBarrage())->GetSpellCardKey(), "5-m-1");
    ShootDown(mivo);
    StepUntil([&] { return mivo->fightState == BossFightState::EndBarrage; });
    Step();
    // The last entry is compared, so other requests made during the fight do not matter, but the
    // shake has to be the final one and fall on this very step.
    EXPECT_EQ(show.calls.back(), "shake:50@" + std::to_string(step)) << "the big end effect";
    EXPECT_TRUE(!ref.Get() || !ref->IsSpawned()) << "gone on the step after her last attack";
    // The final boss's task goes with this round.
    if (LogicObjController* logic = StageRegistry::LogicTasks()) logic->StopAll();
    // `show` lives for one round only, so it is taken out before the next round builds another.
    BossPresentation::installed = nullptr;
  }
}

// Every card a run can meet, mid-boss, boss and last spell, per difficulty;
// every barrage and wave of the run loads.
TEST_F(ZelpaTest, EachDifficultyMeetsExactlyTheCatalogsStageFiveCards) {
  for (GameRank rank : {GameRank::Easy, GameRank::Normal, GameRank::Hard, GameRank::Lunatic}) {
    const std::vector<std::string> met = CardsARunMeets(5, rank);
    // Only neighbouring entries are compared, so this relies on equal keys standing next to each
    // other.
    EXPECT_EQ(std::adjacent_find(met.begin(), met.end()), met.end()) << "a key twice in a run";
    EXPECT_EQ(met, CatalogCards(5, rank)) << int(rank);
    auto data = eng::Resources::Load<StageData>(*StageTable::DataPath(rank, 5));
    ASSERT_TRUE(data);
    // Equality makes this a check in both directions: a last spell boss on Easy or Normal would
    // fail as well as a missing one on the two higher ranks.
    EXPECT_EQ(data->lscBoss.IsSet(), rank == GameRank::Hard || rank == GameRank::Lunatic);
    EXPECT_EQ(data->bgmName, "bgm_St05");
    EXPECT_EQ(data->bgSceneName, "BG_St05");
    EXPECT_EQ(data->stageTitle.templatePath, "Prefabs/Effect/eff_stage_title_St05");
    EXPECT_LT(data->midBoss.startFrame, data->finalBoss.startFrame);
    ExpectEveryWaveAndAttackLoads(*data);
  }
}

TEST_F(ZelpaTest, OnLunaticTheUnlockedLastSpellIsHerFortressCard) {
  GameContext::gameRank = GameRank::Lunatic;
  // The maximum comes first because the count is then filled up to it, and both precede the spawn,
  // after which the boss must already report a last spell.
  PlayerStatus::SetBorderMaxForStage(5, true);
  PlayerStatus::borderCount = PlayerStatus::borderMax;
  BossCommonBase* boss = SpawnFinalBoss("_StageDatas/StageData05_L");
  ASSERT_TRUE(boss);
  ASSERT_TRUE(boss->hasLastSpellCard);
  ShootDownUntilGone(boss);
  // The form that casts the last spell is a new boss object, so it is looked up afresh once the
  // old one is gone.
  StepUntil([&] { return Live() != nullptr; }, 200);
  auto* form = dynamic_cast<BossLSC_Zelpa*>(Live());
  ASSERT_NE(form, nullptr);
  Step(2);
  auto* card = dynamic_cast<Boss_Zelpa_FSC*>(Live()->CurrentBarrage());
  ASSERT_TRUE(card);
  EXPECT_EQ(card->GetSpellCardKey(), "5-fsc");
  EXPECT_EQ(card->spellCardTitle, "Chaos「Fortress at the End of the World」");
}

// The bodies wear the parts their sequences switch on; each card names its
// boss's cut-in, and brings it and its background at its start and takes
// them away at its end.
TEST_F(ZelpaTest, TheBodiesWearTheirPartsAndTheCardsBringTheirBackgroundAndCutIn) {
  for (const BodyParts& w : {BodyParts{"Prefabs/Boss/Boss_Mivo_M2", true, true, true},
                             BodyParts{"Prefabs/Boss/Boss_Zelpa", true, true, true},
                             BodyParts{"Prefabs/Boss/BossLSC_Zelpa", false, true, true}})
    ExpectWears(w);
  struct Cut {
    const char* lifes;
    const char* cutIn;
    // The exact number of cards expected, so that a missing card cannot slip through the loop
    // unseen.
    std::size_t cards;
  };
  for (const Cut& c : {Cut{"Prefabs/Boss/Mivo_M2_Lifes_N", "Prefabs/Effect/SpellCard/eff_sc_start_mivo", 1},
                       Cut{"Prefabs/Boss/Zelpa_Lifes_N", "Prefabs/Effect/SpellCard/eff_sc_start_zelpa", 6}}) {
    auto tpl = eng::Resources::Load<eng::ObjectTemplate>(c.lifes);
    ASSERT_TRUE(tpl);
    eng::GameObject* go = tpl->Instantiate();
    std::vector<BossSpellCard*> cards;
    go->GetComponentsInChildren(cards, true);
    EXPECT_EQ(cards.size(), c.cards) << c.lifes;
    for (BossSpellCard* card : cards) {
      auto* authored = dynamic_cast<AuthoredAttack<ScriptedSpellCard>*>(card);
      ASSERT_TRUE(authored) << card->GetSpellCardKey();
      // Must hold before the first path is read, hence an ASSERT and not an EXPECT.
      ASSERT_EQ(authored->scStartAnimPaths.size(), 1u) << card->GetSpellCardKey();
      EXPECT_EQ(authored->scStartAnimPaths[0].Path(), c.cutIn) << card->GetSpellCardKey();
      EXPECT_EQ(authored->scBgPath.Path(), "Prefabs/Effect/SpellCard/eff_sc_bg") << card->GetSpellCardKey();
    }
    eng::DestroyImmediate(go);
  }

  BossCommonBase* boss = SpawnFromTemplates("Prefabs/Boss/Boss_Mivo_M2", "Prefabs/Boss/Mivo_M2_Lifes_N");
  ASSERT_NE(boss, nullptr);
  // Mivo's card is her second attack, so her first has to be shot down before the card's visuals
  // can be watched.
  StepUntil([&] { return boss->isDamageable; });
  ShootDown(boss);
  StepUntil([&] { return boss->barrageIndex == 1 && boss->fightState == BossFightState::StartBarrage; });
  // The checks begin one step into the card and not on the step where its StartBarrage state is
  // first seen.
  Step();
  auto* card = dynamic_cast<Boss_Mivo_M2_SC01*>(boss->CurrentBarrage());
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->spellCardTitle, "Sentinel「Lantern at the Gate」");
  ExpectCardVisualsComeAndGo(boss, card);
}

// The hit points against each character's real shots at power 4: Velda's
// bring every Normal attack down within 40-80 % of its limit, the others'
// within 30-90 %. One fight a test, to keep each short.
struct Balance {
  PlayerCharacter who;
  const char* body;
  const char* lifes;
  // The number of attacks expected in the fight; FightName also tells the two fights apart by it.
  std::size_t attacks;
};

// Inherits the fixture's set-up and teardown, but not its tests, which are not run again for each
// parameter.
class ZelpaBalance : public ZelpaTest, public ::testing::WithParamInterface<Balance> {};

TEST_P(ZelpaBalance, RealShotsBringEachNormalAttackDownWithinItsShareOfTheLimit) {
  const Balance& f = GetParam();
  const bool reference = f.who == PlayerCharacter::Velda;
  const float lo = reference ? 0.4f : 0.3f, hi = reference ? 0.8f : 0.9f;
  const std::vector<float> shares = RealShotShares(rig, f.who, f.body, f.lifes);
  // Stops here when attacks are missing or extra, since the loop alone would not notice.
  ASSERT_EQ(shares.size(), f.attacks) << f.body;
  for (std::size_t i = 0; i < shares.size(); ++i) {
    // A negative share stands for an attack that timed out; it lies below both lower bounds, and
    // the message says so.
    EXPECT_GE(shares[i], lo) << f.body << " attack " << i << (shares[i] < 0 ? " timed out" : "");
    EXPECT_LE(shares[i], hi) << f.body << " attack " << i;
  }
}

// Four characters against two bosses give eight fights. Zelpa's nine attacks include the six cards
// counted in her life template.
std::vector<Balance> Fights() {
  std::vector<Balance> out;
  for (PlayerCharacter who :
       {PlayerCharacter::Velda, PlayerCharacter::Taskel, PlayerCharacter::Pirell, PlayerCharacter::Wenla}) {
    out.push_back({who, "Prefabs/Boss/Boss_Mivo_M2", "Prefabs/Boss/Mivo_M2_Lifes_N", 2});
    out.push_back({who, "Prefabs/Boss/Boss_Zelpa", "Prefabs/Boss/Zelpa_Lifes_N", 9});
  }
  return out;
}

std::string FightName(const ::testing::TestParamInfo<Balance>& info) {
  static const char* const kNames[] = {"Velda", "Taskel", "Pirell", "Wenla"};
  // Yields names such as "VeldaAgainstMivo". Test names must be unique within the suite, so a
  // further fight would need more than the attack count to be told apart, and the name table has
  // to follow the enum's order.
  return std::string(kNames[int(info.param.who)]) + (info.param.attacks == 2 ? "AgainstMivo" : "AgainstZelpa");
}

INSTANTIATE_TEST_SUITE_P(Characters, ZelpaBalance, ::testing::ValuesIn(Fights()), FightName);

}  // namespace
}  // namespace qv
