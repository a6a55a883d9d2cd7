#include "stages/st04/fennix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "actors/boss_barrage.h"
#include "actors/boss_common_base.h"
#include "actors/my_plane_common_base.h"
#include "barrage/my_plane_factory.h"
#include "barrage/stage_data.h"
#include "data/player_save_store.h"
#include "data/spell_card_catalog.h"
#include "effects/spell_card_anims.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources.h"
#include "engine/template.h"
#include "play_rig.h"
#include "real_shots.h"
#include "sound_log.h"
#include "stage_boss_checks.h"
#include "stages/stage_table.h"
#include "stg/game_context_plane.h"
#include "stg/game_context_run.h"
#include "stg/game_input.h"
#include "stg/player_status.h"

namespace qv {
namespace {

constexpr PlayerCharacter kCharacters[] = {PlayerCharacter::Velda, PlayerCharacter::Taskel, PlayerCharacter::Pirell,
                                           PlayerCharacter::Wenla};
constexpr GameRank kRanks[] = {GameRank::Easy, GameRank::Normal, GameRank::Hard, GameRank::Lunatic};

std::string PilotName(PlayerCharacter who) {
  static const char* const kNames[] = {"Velda", "Taskel", "Pirell", "Wenla"};
  return kNames[int(who)];
}

// Hosts one of her attacks on a field of its own: a boss that fights it as a
// mid-boss would, so no dialog or defeat comes between. Her body has a
// circle to be hit and a sprite to be seen.
class FennixHost : public BossCommonBase {
 public:
  FennixHost() { sequence = BossSequence::Mid; }

 protected:
  void OnPreInitialize() override {
    auto* shape = GetGameObject()->AddComponent<STGCollider>();
    shape->type = ColliderType::Circle;
    shape->circle_radius = 24.0f;
    GetGameObject()->AddComponent<eng::SpriteRenderer>();
    BossCommonBase::OnPreInitialize();
  }
};

// What the banner was asked to show.
struct BannerLog : BossPresentation {
  std::vector<std::pair<std::string, std::string>> shown;  // title, key
  void ShowSpellCard(const std::string& title, const std::string& key) override { shown.emplace_back(title, key); }
};

class FennixTest : public StageBossTest {
 protected:
  void SetUp() override {
    StageBossTest::SetUp();
    flying_ = PlayerStatus::character;
    GameContext::playerPosition = {0.0f, -160.0f, 0.0f};
  }
  void TearDown() override {
    StageBossTest::TearDown();
    PlayerStatus::character = flying_;
    GameContext::playerPosition = {0.0f, 0.0f, 0.0f};
    BossPresentation::installed = nullptr;
  }
  void Kill(BossCommonBase* boss) {
    eng::DestroyImmediate(boss->GetGameObject());
    GameContext::currentBoss.Reset();
  }
  // One attack flown by `who` on `rank` with the time limit given, stepped
  // to its first frame.
  template <class Attack>
  FennixHost* Host(PlayerCharacter who, GameRank rank, std::int32_t limit) {
    PlayerStatus::character = who;
    FennixHost* boss = MidBossInCode<FennixHost, Attack>(rank, {limit});
    StepUntil([&] { return boss->fightState == BossFightState::StartBarrage; });
    return boss;
  }

  PlayerCharacter flying_ = PlayerCharacter::Velda;
};

TEST_F(FennixTest, HerFormsSpeakStageFourDialogs) {
  Boss_Fennix main;
  BossLSC_Fennix last;
  EXPECT_EQ(main.dialogStageId, 4);
  EXPECT_EQ(main.sequence, BossSequence::Main);
  EXPECT_EQ(last.dialogStageId, 4);
}

// Frames where her pose changes, by card, character and difficulty, and the
// pose she holds at each.
TEST_F(FennixTest, HerCardsTurnTheirPosesOnTheFramesOfTheCharacterTheyCopy) {
  using S = BossAnimState;
  using P = PlayerCharacter;
  struct Row {
    const char* name;
    std::function<FennixHost*()> fight;
    std::vector<std::pair<int, BossAnimState>> poses;
  };
  auto sc01 = [this] { return Host<Boss_Fennix_SC01>(P::Velda, GameRank::Normal, 2400); };
  auto sc02 = [this](P who) { return [this, who] { return Host<Boss_Fennix_SC02>(who, GameRank::Normal, 2400); }; };
  auto sc03 = [this](P who, std::int32_t limit) {
    return [this, who, limit] { return Host<Boss_Fennix_SC03>(who, GameRank::Normal, limit); };
  };
  auto sc04 = [this](P who, GameRank r) { return [this, who, r] { return Host<Boss_Fennix_SC04>(who, r, 2280); }; };
  const Row rows[] = {
      {"SC01",
       sc01,
       {{99, S::Idle}, {100, S::Attack}, {339, S::Attack}, {340, S::Idle}, {650, S::Attack}, {890, S::Idle}}},
      {"SC02 Velda",
       sc02(P::Velda),
       {{99, S::Idle}, {100, S::Attack}, {279, S::Attack}, {280, S::Idle}, {510, S::Attack}, {690, S::Idle}}},
      {"SC02 Taskel", sc02(P::Taskel), {{99, S::Idle}, {100, S::Attack}, {1200, S::Attack}}},
      {"SC02 Pirell", sc02(P::Pirell), {{134, S::Idle}, {135, S::Attack}, {1200, S::Attack}}},
      {"SC02 Wenla", sc02(P::Wenla), {{99, S::Idle}, {100, S::Attack}, {1200, S::Attack}}},
      // With a limit of 950 her last 20 frames start at 930: the Idle due
      // then never comes and the Attack pose holds to the end, which idles.
      {"SC03 Velda",
       sc03(P::Velda, 950),
       {{100, S::Attack}, {450, S::Idle}, {580, S::Attack}, {930, S::Attack}, {949, S::Attack}, {950, S::Idle}}},
      {"SC03 Velda, long",
       sc03(P::Velda, 2400),
       {{449, S::Attack}, {450, S::Idle}, {580, S::Attack}, {930, S::Idle}, {1060, S::Attack}}},
      {"SC03 Taskel", sc03(P::Taskel, 2400), {{100, S::Attack}, {504, S::Attack}, {505, S::Idle}, {700, S::Attack}}},
      {"SC03 Pirell",
       sc03(P::Pirell, 2400),
       {{100, S::Attack}, {349, S::Attack}, {350, S::Idle}, {400, S::Attack}, {650, S::Idle}}},
      {"SC03 Wenla",
       sc03(P::Wenla, 2400),
       {{100, S::Attack}, {399, S::Attack}, {400, S::Idle}, {475, S::Attack}, {775, S::Idle}}},
      // Velda's phoenix: no pose after 1920, so the Attack due at 1939 never comes.
      {"SC04 Velda",
       sc04(P::Velda, GameRank::Normal),
       {{129, S::Idle},
        {130, S::Attack},
        {260, S::Idle},
        {331, S::Attack},
        {1868, S::Idle},
        {1939, S::Idle},
        {2100, S::Idle}}},
      {"SC04 Taskel Hard",
       sc04(P::Taskel, GameRank::Hard),
       {{120, S::Idle},
        {121, S::Attack},
        {250, S::Idle},
        {301, S::Idle},
        {321, S::Attack},
        {450, S::Idle},
        {521, S::Attack}}},
      {"SC04 Taskel Lunatic",
       sc04(P::Taskel, GameRank::Lunatic),
       {{121, S::Attack}, {250, S::Idle}, {301, S::Attack}, {430, S::Idle}, {481, S::Attack}}},
      {"SC04 Taskel Easy", sc04(P::Taskel, GameRank::Easy), {{121, S::Attack}, {250, S::Idle}, {301, S::Attack}}},
      {"SC04 Pirell", sc04(P::Pirell, GameRank::Normal), {{121, S::Idle}, {150, S::Idle}, {1000, S::Idle}}},
      {"SC04 Wenla", sc04(P::Wenla, GameRank::Normal), {{149, S::Idle}, {150, S::Attack}, {1000, S::Attack}}},
  };
  for (const Row& row : rows) {
    FennixHost* boss = row.fight();
    ExpectPosesAt(boss, row.poses, row.name);
    Kill(boss);
  }
}

// Velda's phoenix changes no pose after 1920: the Attack pose put on there
// holds, though her cycle would idle at 2069, until the end idles.
TEST_F(FennixTest, VeldasPhoenixSetsNoPoseAfterFrame1920) {
  FennixHost* boss = Host<Boss_Fennix_SC04>(PlayerCharacter::Velda, GameRank::Hard, 2280);
  const BossBarrageCtrlBase* card = boss->CurrentBarrage();
  StepUntil([&] { return card->frameCounter == 1920; });
  ASSERT_EQ(boss->animState, BossAnimState::Idle);
  boss->SetAnimState(BossAnimState::Attack);  // the hover's moves leave an Attack pose alone
  int lastAttack = 0;
  StepUntil([&] {
    if (!card->IsEnded() && boss->animState == BossAnimState::Attack) lastAttack = card->frameCounter;
    return card->IsEnded();
  });
  EXPECT_EQ(lastAttack, 2279);
  EXPECT_EQ(boss->animState, BossAnimState::Idle) << "the end idles";
}

// With the barrage at frame 120 she is hidden and shots pass through her to
// the end; the card survived pays 25,000,000 + 2,000,000 per difficulty step.
TEST_F(FennixTest, TheMirrorCardHidesHerLetsEveryShotPassAndPaysItsSurvivalBonus) {
  struct Case {
    GameRank rank;
    std::int64_t bonus;
  };
  for (const Case c : {Case{GameRank::Easy, 25'000'000}, Case{GameRank::Lunatic, 31'000'000}}) {
    SCOPED_TRACE(int(c.rank));
    ASSERT_TRUE(rig.LoadPlane(PlayerCharacter::Velda));
    const GameControllerState state = GameContext::stageState;
    GameContext::stageState = GameControllerState::Play;  // shots do damage only in play
    PlayerStatus::power = 400;
    auto* plane = dynamic_cast<MyPlaneCommonBase*>(
        rig.factories.myPlaneFactory.CreatePlane(PlayerCharacter::Velda, {0, -160, 0}));
    ASSERT_NE(plane, nullptr);
    plane->Spawn();
    plane->RefreshPowerLevel();
    GameInput::keyZ.Latch(true);
    SoundLog sounds;
    FennixHost* boss = Host<Boss_Fennix_SC05>(PlayerCharacter::Velda, c.rank, 600);
    const BossBarrageCtrlBase* card = boss->CurrentBarrage();
    eng::SpriteRenderer* sprite = boss->GetSpriteRenderer();
    ASSERT_NE(sprite, nullptr);
    int hitsBefore = 0, hitsAfter = 0;
    std::int64_t scoreBefore = 0;
    while (!card->IsEnded()) {
      const eng::Vec3 at = boss->GetTransform()->GetPosition();
      plane->GetTransform()->SetPosition({at.x, -160.0f, 0.0f});
      plane->SetInvincible(600, false);
      const int before = sounds.Count("se_damage01");
      scoreBefore = PlayerStatus::score;
      Step();
      (card->frameCounter < 120 ? hitsBefore : hitsAfter) += sounds.Count("se_damage01") - before;
      if (card->frameCounter == 119) {
        EXPECT_TRUE(sprite->IsEnabled());
      }
      if (card->frameCounter == 120) {
        EXPECT_TRUE(boss->IsCollisionDisabled());
        EXPECT_FALSE(sprite->IsEnabled());
      }
    }
    EXPECT_GT(hitsBefore, 0) << "her body took the shots before";
    EXPECT_EQ(hitsAfter, 0);
    EXPECT_TRUE(boss->IsCollisionDisabled()) << "to the end";
    EXPECT_EQ(PlayerStatus::score - scoreBefore, c.bonus);
    GameInput::keyZ.Clear();
    Kill(boss);
    eng::DestroyImmediate(plane->GetGameObject());
    rig.Controller().ReleaseAllItems();
    PlayerStatus::power = 100;
    GameContext::stageState = state;
    PlayerStatus::score = 0;
  }
}

// Pirell fights the copies of her own spells: the keys end in her index, the
// banner shows their titles and the save store records the captures under
// them.
TEST_F(FennixTest, ARunWithPirellFightsHerCopiesUnderPirellsKeys) {
  PlayerStatus::character = PlayerCharacter::Pirell;
  GameContext::gameRank = GameRank::Normal;
  BannerLog banner;
  BossPresentation::installed = &banner;
  PlayerSaveStore store;
  store.SetDataForTesting({});
  store.SubscribeGameEvents();
  BossCommonBase* boss = SpawnFromTemplates("Prefabs/Boss/Boss_Fennix", "Prefabs/Boss/Fennix_Lifes_N");
  ASSERT_NE(boss, nullptr);
  ShootDownUntilGone(boss);
  store.UnsubscribeGameEvents();
  BossPresentation::installed = nullptr;
  std::map<std::string, std::string> titles;
  for (const auto& [title, key] : banner.shown) titles[key] = title;
  for (const char* key : {"4-2-2", "4-3-2", "4-4-2"}) {
    ASSERT_TRUE(titles.count(key)) << key;
    EXPECT_EQ(titles[key], SpellCardCatalog::GetSpellCardTitle(key, GameRank::Normal));
    EXPECT_FALSE(titles[key].empty());
    const auto& infos = store.GetData()->spellInfos;
    auto info = std::find_if(infos.begin(), infos.end(), [&](const SpellPlayInfoData& i) {
      return i.spellID == key && i.planeType == int(PlayerCharacter::Pirell);
    });
    ASSERT_NE(info, infos.end()) << key;
    EXPECT_EQ(info->playCount, 1) << key;
    EXPECT_EQ(info->bonusCount, 1) << key;
  }
  for (const auto& [key, title] : titles) {
    if (SpellCardCatalog::IsCharacterSpecific(key)) {
      EXPECT_EQ(key.back(), '2') << key << " is another character's";
    }
  }
  GameContext::gameRank = GameRank::Normal;
}

// Every card a run can meet on each difficulty, for each character.
TEST_F(FennixTest, EachDifficultyAndCharacterMeetsExactlyTheCatalogsStageFourCards) {
  for (GameRank rank : kRanks) {
    for (PlayerCharacter who : kCharacters) {
      const std::vector<std::string> met = CardsARunMeets(4, rank, who);
      EXPECT_EQ(std::adjacent_find(met.begin(), met.end()), met.end()) << "a key twice in a run";
      EXPECT_EQ(met, CatalogCards(4, rank, who)) << int(rank) << " " << PilotName(who);
    }
    auto data = eng::Resources::Load<StageData>(*StageTable::DataPath(rank, 4));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->lscBoss.IsSet(), rank == GameRank::Hard || rank == GameRank::Lunatic);
    EXPECT_FALSE(data->midBoss.IsSet()) << "no mid-boss";
    EXPECT_EQ(data->bgmName, "bgm_St04");
    EXPECT_EQ(data->bgSceneName, "BG_St04");
    EXPECT_EQ(data->stageTitle.templatePath, "Prefabs/Effect/eff_stage_title_St04");
    EXPECT_GT(data->finalBoss.startFrame, 60 * 125) << "about 2:15 of waves first";
  }
}

TEST_F(FennixTest, HerBodiesWearTheirPartsAndHerCardsBringTheirBackgroundAndCutIn) {
  for (const BodyParts& w : {BodyParts{"Prefabs/Boss/Boss_Fennix", true, true, true},
                             BodyParts{"Prefabs/Boss/BossLSC_Fennix", false, true, true}})
    ExpectWears(w);
  PlayerStatus::character = PlayerCharacter::Taskel;
  BossCommonBase* boss = SpawnFromTemplates("Prefabs/Boss/Boss_Fennix", "Prefabs/Boss/Fennix_Lifes_N");
  ASSERT_NE(boss, nullptr);
  EXPECT_EQ(boss->m_BGMName, "bgm_boss_fennix");
  // To the copied blades of life 2, Taskel's own.
  while (boss->barrageIndex < 3 || boss->fightState != BossFightState::StartBarrage) {
    if (boss->isDamageable && boss->barrageIndex < 3) ShootDown(boss);
    Step();
  }
  Step();
  auto* card = dynamic_cast<Boss_Fennix_SC02*>(boss->CurrentBarrage());
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->GetSpellCardKey(), "4-2-1");
  EXPECT_EQ(card->spellCardTitle, "Mimic Sign「Silver Blade Tempest」");
  ASSERT_NE(card->GetBarrageProfile(), nullptr) << "Taskel's barrage";
  ASSERT_EQ(card->scStartAnimPaths.size(), 1u);
  EXPECT_EQ(card->scStartAnimPaths[0].Path(), "Prefabs/Effect/SpellCard/eff_sc_start_fennix");
  ExpectCardVisualsComeAndGo(boss, card);
}

// The hit points against each character's real shots at power 4: Velda's
// bring every Normal attack that can be shot down within 40-80 % of its
// limit, the others' within 30-90 %, each on its own version of a copied
// card. The two survival cards run to their limits.
class FennixBalance : public FennixTest, public ::testing::WithParamInterface<PlayerCharacter> {};

TEST_P(FennixBalance, RealShotsBringEachNormalAttackDownWithinItsShareOfTheLimit) {
  const PlayerCharacter who = GetParam();
  PlayerStatus::character = who;
  // Normal's order: NSC01, SC01, NSC02, SC02, SC03, SC04, FSC, SC05.
  const std::vector<bool> survival = {false, false, false, false, false, true, false, true};
  const std::vector<float> shares = RealShotShares(rig, who, "Prefabs/Boss/Boss_Fennix", "Prefabs/Boss/Fennix_Lifes_N");
  ASSERT_EQ(shares.size(), survival.size());
  ExpectSharesWithin(shares, who, survival);
}

INSTANTIATE_TEST_SUITE_P(Characters, FennixBalance, ::testing::ValuesIn(kCharacters),
                         [](const ::testing::TestParamInfo<PlayerCharacter>& info) { return PilotName(info.param); });

}  // namespace
}  // namespace qv
