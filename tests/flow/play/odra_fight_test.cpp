// Odra's fight as authored: her templates, her barrages for each pilot, and
// what her cards pay and refuse on the Extra difficulty.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "actors/boss_barrage.h"
#include "actors/boss_common_base.h"
#include "barrage/barrage_compiler.h"
#include "data/spell_card_catalog.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/template.h"
#include "real_shots.h"
#include "stage_boss_checks.h"
#include "stages/ex/odra.h"
#include "stg/game_context_plane.h"
#include "stg/player_status.h"

namespace qv {
namespace {

using P = PlayerCharacter;
constexpr P kPilots[] = {P::Velda, P::Taskel, P::Pirell, P::Wenla};
constexpr const char* kBody = "Prefabs/Boss/Boss_Odra";
constexpr const char* kLifes = "Prefabs/Boss/Odra_Lifes_X";
constexpr const char* kLscBody = "Prefabs/Boss/BossLSC_Odra";
constexpr const char* kLscLifes = "Prefabs/Boss/OdraLSC_Lifes_X";

std::string PilotName(P who) {
  static const char* const kNames[] = {"Velda", "Taskel", "Pirell", "Wenla"};
  return kNames[int(who)];
}

// What the banner was asked to pay.
struct CardLog : BossPresentation {
  std::vector<std::int64_t> paid;
  void ShowSpellCardBonus(std::int64_t bonus) override { paid.push_back(bonus); }
};

class OdraFightTest : public StageBossTest {
 protected:
  void SetUp() override {
    StageBossTest::SetUp();
    flying_ = PlayerStatus::character;
    GameContext::gameRank = GameRank::Extra;
    BossPresentation::installed = &log_;
  }
  void TearDown() override {
    BossPresentation::installed = nullptr;
    GameContext::bombActive = false;
    GameContext::gameRank = GameRank::Normal;
    PlayerStatus::character = flying_;
    StageBossTest::TearDown();
  }
  CardLog log_;
  P flying_ = P::Velda;
};

// Both life holders as each pilot meets them: every attack has its barrage,
// every barrage compiles without a word in the log, and the cards' keys are
// the catalog's Extra cards for that pilot, each with its title.
TEST_F(OdraFightTest, EveryAttackLoadsForEveryPilotUnderTheCatalogsKeys) {
  for (P who : kPilots) {
    SCOPED_TRACE(PilotName(who));
    PlayerStatus::character = who;
    std::vector<std::string> keys;
    for (const char* path : {kLifes, kLscLifes}) {
      auto tpl = eng::Resources::Load<eng::ObjectTemplate>(path);
      ASSERT_TRUE(tpl) << path;
      eng::GameObject* go = tpl->Instantiate();
      ASSERT_EQ(go->GetComponent<BossLifeHolder>()->rank, GameRank::Extra) << path;
      std::vector<BossBarrageCtrlBase*> attacks;
      go->GetComponentsInChildren(attacks, true);
      for (BossBarrageCtrlBase* a : attacks) {
        a->InitBarrage();  // a copied card chooses the pilot's barrage
        if (auto* multi = dynamic_cast<BossSpellCard_Multi*>(a)) {
          EXPECT_EQ(multi->barragesArray.size(), 4u) << multi->GetSpellCardKey();
        }
        if (auto* card = dynamic_cast<BossSpellCard*>(a)) keys.push_back(card->GetSpellCardKey());
        std::shared_ptr<const BarrageProfile> profile = a->GetBarrageProfile();
        ASSERT_NE(profile, nullptr) << path;
        const std::string what = profile->description.value_or(path);
        eng::LogCapture words(eng::LogLevel::Warning);
        EXPECT_TRUE(rig.factories.compiler.Compile(profile)) << what;
        for (const std::string& line : words.Lines()) ADD_FAILURE() << what << ": " << line;
      }
      eng::DestroyImmediate(go);
    }
    std::vector<std::string> catalog;
    for (const std::string& key : SpellCardCatalog::FilterForCharacter(who, GameRank::Extra))
      if (key.rfind("ex-", 0) == 0 && key.rfind("ex-m-", 0) != 0) catalog.push_back(key);
    std::sort(keys.begin(), keys.end());
    std::sort(catalog.begin(), catalog.end());
    EXPECT_EQ(keys, catalog);
    for (const std::string& key : keys) EXPECT_FALSE(SpellCardCatalog::GetSpellCardTitle(key, GameRank::Extra).empty());
  }
}

TEST_F(OdraFightTest, HerBodiesWearTheirPartsAndHerMusicAndHerCardsShowThePilotBesideHer) {
  for (const BodyParts& w : {BodyParts{kBody, true, true, true}, BodyParts{kLscBody, false, true, true}})
    ExpectWears(w);
  PlayerStatus::character = P::Wenla;
  BossCommonBase* boss = SpawnFromTemplates(kBody, kLifes);
  ASSERT_NE(boss, nullptr);
  EXPECT_EQ(boss->m_BGMName, "bgm_boss_odra");
  StepUntil([&] { return boss->isDamageable; });
  ShootDown(boss);
  StepUntil([&] { return boss->barrageIndex == 1 && boss->fightState == BossFightState::StartBarrage; });
  Step();
  auto* card = dynamic_cast<Boss_Odra_SC01*>(boss->CurrentBarrage());
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->GetSpellCardKey(), "ex-1-3");
  EXPECT_EQ(card->spellCardTitle, "Gate Sign「Doorway of the Rolling Thunder」");
  ASSERT_EQ(card->scStartAnimObjTemplates.size(), 2u) << "her cut-in and Wenla's portrait";
  EXPECT_EQ(card->scStartAnimObjTemplates[1],
            eng::Resources::Load<eng::ObjectTemplate>("Prefabs/Effect/SpellCard/eff_sc_pilot_wenla"));
  ASSERT_EQ(card->startAnimInstances.size(), 2u);
  for (const auto& shown : card->startAnimInstances) {
    ASSERT_NE(shown.Get(), nullptr);
    EXPECT_NE(shown->GetComponent<SpellCardStartAnim>(), nullptr);
  }
  ShootDown(boss);
  StepUntil([&] { return card->IsEnded(); });
  EXPECT_TRUE(card->startAnimInstances.empty());
}

// The whole fight and its last spell shot down card by card: a bomb does a
// card no harm, and a card captured cleanly pays at most 40,000,000 (the
// survival card, run out, its 50,000,000).
TEST_F(OdraFightTest, ABombHurtsNoCardAndACapturePaysAtMostItsExtraBonus) {
  PlayerStatus::character = P::Pirell;
  std::map<std::string, std::int64_t> paid;
  for (const auto& [body, lifes] : {std::pair{kBody, kLifes}, std::pair{kLscBody, kLscLifes}}) {
    BossCommonBase* boss = SpawnFromTemplates(body, lifes);
    ASSERT_NE(boss, nullptr) << body;
    eng::Ref<BossCommonBase> ref = boss;
    while (ref.Get() && !ref->IsDestroyed()) {
      BossBarrageCtrlBase* a = boss->CurrentBarrage();
      auto* card = dynamic_cast<BossSpellCard*>(a);
      if (boss->isDamageable && card && !card->isSurvival) {
        const float full = card->GetCurrentHP();
        GameContext::bombActive = true;
        boss->TakeDamage({1.0e7f, 1.0e7f, 1});
        GameContext::bombActive = false;
        EXPECT_EQ(card->GetCurrentHP(), full) << card->GetSpellCardKey();
        EXPECT_FALSE(card->IsEnded()) << card->GetSpellCardKey();
        const std::size_t before = log_.paid.size();
        ShootDown(boss);
        Step();
        ASSERT_EQ(log_.paid.size(), before + 1) << card->GetSpellCardKey();
        paid[card->GetSpellCardKey()] = log_.paid.back();
        continue;
      }
      if (boss->isDamageable && !card) ShootDown(boss);
      const std::size_t before = log_.paid.size();
      Step();
      if (card && card->isSurvival && card->IsEnded() && log_.paid.size() == before + 1)
        paid[card->GetSpellCardKey()] = log_.paid.back();
    }
  }
  ASSERT_EQ(paid.size(), 11u) << "her ten cards, the survival card among them, and the last spell";
  for (const auto& [key, bonus] : paid) {
    if (key == "ex-9") {
      EXPECT_EQ(bonus, 50'000'000);
    } else {
      EXPECT_GE(bonus, 38'000'000) << key;
      EXPECT_LE(bonus, 40'000'000) << key;
    }
  }
  EXPECT_TRUE(paid.count("ex-1-2") && paid.count("ex-7-2")) << "Pirell's own copies";
}

// With the Extra stage's quota of last-spell points met, her last form
// follows her defeat and declares her gate.
TEST_F(OdraFightTest, WithTheQuotaMetHerLastFormFollowsWithTheGate) {
  PlayerStatus::SetBorderMaxForStage(100, true);
  ASSERT_GT(PlayerStatus::borderMax, 0);
  PlayerStatus::borderCount = PlayerStatus::borderMax;
  auto load = [](const char* p) { return eng::Resources::Load<eng::ObjectTemplate>(p); };
  auto body = load(kBody);
  ASSERT_TRUE(body);
  auto* boss =
      dynamic_cast<BossCommonBase*>(SpawnBossFromTemplates(*body, load(kLifes).get(), load(kLscBody), load(kLscLifes)));
  ASSERT_NE(boss, nullptr);
  ASSERT_TRUE(boss->hasLastSpellCard);
  ShootDownUntilGone(boss);
  StepUntil([&] { return Live() != nullptr; }, 200);
  ASSERT_NE(dynamic_cast<BossLSC_Odra*>(Live()), nullptr);
  Step(2);
  auto* card = dynamic_cast<Boss_Odra_FSC*>(Live()->CurrentBarrage());
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->GetSpellCardKey(), "ex-fsc");
  EXPECT_EQ(card->spellCardTitle, "霞符「幻紫仙门」");
}

// A copied card whose list lacks the pilot's barrage says so once and fires
// nothing; the pilots it has still get theirs.
TEST_F(OdraFightTest, ACopiedCardWithoutThePilotsBarrageLogsItAndFiresNothing) {
  for (P who : {P::Wenla, P::Velda}) {
    SCOPED_TRACE(PilotName(who));
    PlayerStatus::character = who;
    BossCommonBase* boss = SpawnFromTemplates(kBody, kLifes);
    ASSERT_NE(boss, nullptr);
    StepUntil([&] { return boss->isDamageable; });
    ShootDown(boss);
    StepUntil([&] { return boss->barrageIndex == 1 && boss->fightState == BossFightState::StartBarrage; });
    auto* card = dynamic_cast<Boss_Odra_SC01*>(boss->CurrentBarrage());
    ASSERT_NE(card, nullptr);
    card->barragesArray.resize(3);  // no Wenla
    card->SelectBarrageForCharacter();
    eng::LogCapture words(eng::LogLevel::Error);
    StepUntil([&] { return card->frameCounter == 150; });
    const bool lacking = who == P::Wenla;
    EXPECT_EQ(words.Count(eng::LogLevel::Error), lacking ? 1 : 0);
    EXPECT_EQ(words.Contains("CreateBarrage(): profile == null"), lacking);
    EXPECT_EQ(rig.LiveBullets() == 0, lacking);
    eng::DestroyImmediate(boss->GetGameObject());
    GameContext::currentBoss.Reset();
    rig.Controller().ReleaseAllItems();
  }
}

// Her hit points against each pilot's real shots at power 4 (the pilot never
// bombs, so no card refuses a shot): Velda's bring each attack down within
// 40-80 % of its limit, the others' within 30-90 %, each pilot on her own
// copies of the cards; the survival card runs to its limit. The fight is
// measured in three parts and the last spell on its own, to keep each short.
struct Part {
  P who;
  std::size_t first, count;  // attacks of the main fight; count 0: the last spell
};

class OdraBalance : public OdraFightTest, public ::testing::WithParamInterface<Part> {};

TEST_P(OdraBalance, RealShotsBringEachAttackDownWithinItsShareOfTheLimit) {
  const Part& part = GetParam();
  PlayerStatus::character = part.who;
  BossPresentation::installed = nullptr;
  const bool reference = part.who == P::Velda;
  const float lo = reference ? 0.4f : 0.3f, hi = reference ? 0.8f : 0.9f;
  const bool last = part.count == 0;
  const std::vector<float> shares = last ? RealShotShares(rig, part.who, kLscBody, kLscLifes)
                                         : RealShotShares(rig, part.who, kBody, kLifes, part.first, part.count);
  ASSERT_EQ(shares.size(), last ? 1u : part.count);
  for (std::size_t i = 0; i < shares.size(); ++i) {
    const std::size_t attack = part.first + i;
    if (!last && attack == 16) {
      EXPECT_EQ(shares[i], -1.0f) << "the survival card is survived, not shot down";
      continue;
    }
    EXPECT_GE(shares[i], lo) << "attack " << attack << (shares[i] < 0 ? " timed out" : "");
    EXPECT_LE(shares[i], hi) << "attack " << attack;
  }
}

std::vector<Part> Parts() {
  std::vector<Part> out;
  for (P who : kPilots)
    for (Part p : {Part{who, 0, 6}, Part{who, 6, 6}, Part{who, 12, 6}, Part{who, 0, 0}}) out.push_back(p);
  return out;
}

INSTANTIATE_TEST_SUITE_P(Pilots, OdraBalance, ::testing::ValuesIn(Parts()),
                         [](const ::testing::TestParamInfo<Part>& info) {
                           const Part& p = info.param;
                           return PilotName(p.who) + (p.count == 0 ? std::string("LastSpell")
                                                                   : "Attacks" + std::to_string(p.first) + "To" +
                                                                         std::to_string(p.first + p.count - 1));
                         });

}  // namespace
}  // namespace qv
