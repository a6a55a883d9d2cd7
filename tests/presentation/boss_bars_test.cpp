/*
 * Checks the boss status bar of the HUD and the parts it holds: timer, life bar, life icons and
 * spell card banner, plus the separate boss position marker. The fixture puts up the HUD and takes
 * the published bar, and the tests then drive its setters directly and read back texts, colours,
 * fills and active flags. Fades and fills are advanced with Seconds, so those expectations depend
 * on the order of calls and the time spent between them.
 */
#include "presentation/boss_bars.h"

#include <gtest/gtest.h>

#include <string>

#include "data/data_manager.h"
#include "engine/log.h"
#include "ui_fixture.h"

namespace qv {
namespace {

class BossBarsTest : public testing::UIRootTest {
 protected:
  void SetUp() override {
    // The order matters: the bar is looked up after the HUD is up, and the fatal assertion keeps a
    // test body from running with a null pointer.
    UIRootTest::SetUp();
    ShowHud();
    bar = BossStatusBar::Published();
    ASSERT_NE(bar, nullptr);
  }
  BossStatusBar* bar = nullptr;
};

TEST_F(BossBarsTest, TheTimerShowsSecondsAndTenthsTintedAsTimeRunsOut) {
  bar->ShowWithMode(BossStatusBar::BarMode::Single);
  struct Row {
    int frames;
    const char* whole;
    const char* tenths;
    float gb;  // green and blue of the tint
  };
  // The expected values follow 60 frames to a second and 6 to a tenth, both rounded down: 599
  // gives 9 whole seconds with 59 frames left, and 59 / 6 is 9. The tint changes just below 600
  // and again just below 300, so both sides of each border are listed. 7000 frames would be over
  // 116 seconds, and the display stops at 99.0 rather than 99.6.
  for (const Row& r : {Row{600, "10", "0", 1.0f}, Row{599, "9", "9", 0.75f}, Row{300, "5", "0", 0.75f},
                       Row{299, "4", "9", 0.51f}, Row{7000, "99", "0", 1.0f}, Row{0, "0", "0", 0.51f}}) {
    bar->SetTimeFrames(r.frames);
    EXPECT_EQ(bar->lb_time->GetText(), r.whole) << r.frames;
    EXPECT_EQ(bar->lb_time_decimals->GetText(), r.tenths) << r.frames;
    for (eng::Text* t : {bar->lb_time.Get(), bar->lb_time_decimals.Get(), bar->lb_time_point.Get()}) {
      EXPECT_EQ(t->GetColor().r, 1.0f) << r.frames;
      EXPECT_FLOAT_EQ(t->GetColor().g, r.gb) << r.frames;
      EXPECT_FLOAT_EQ(t->GetColor().b, r.gb) << r.frames;
    }
  }
  bar->SetTimeVisible(false);
  EXPECT_FALSE(bar->lb_time->GetGameObject()->ActiveSelf());
}

TEST_F(BossBarsTest, ANewLifeFadesTheBarInAndFillsItOverASecondUpToTheHitPoints) {
  EXPECT_FALSE(bar->GetGameObject()->ActiveSelf());
  bar->ShowWithMode(BossStatusBar::BarMode::Double);
  EXPECT_TRUE(bar->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(bar->separator->ActiveSelf());
  EXPECT_EQ(bar->barCanvasGroup->alpha, 0.0f);
  EXPECT_EQ(bar->lifeBar->fillAmount, 0.0f);
  Seconds(0.25);
  // Alpha runs about twice as fast as the fill, so the bar is fully visible before it is full.
  EXPECT_NEAR(bar->barCanvasGroup->alpha, 0.5f, 0.04f);
  EXPECT_NEAR(bar->lifeBar->fillAmount, 0.25f, 0.02f);
  // Damage during the fill-in lowers where it stops: first attack at half.
  bar->SetLife(0.5f, 1.0f);
  // In Double mode the first ratio weighs three quarters and the second one quarter: 0.75 * 0.5 +
  // 0.25 * 1.0 = 0.625.
  EXPECT_FLOAT_EQ(bar->TargetFill(), 0.625f);
  EXPECT_EQ(bar->GetFillState(), BossStatusBar::FillState::Begin);
  Seconds(1.0);
  EXPECT_EQ(bar->GetFillState(), BossStatusBar::FillState::Update);
  EXPECT_FLOAT_EQ(bar->lifeBar->fillAmount, 0.625f);
  EXPECT_EQ(bar->barCanvasGroup->alpha, 1.0f);
  // From now on the hit points show at once.
  bar->SetLife(0.0f, 0.5f);
  // The first attack is used up and the second is at half: 0.75 * 0 + 0.25 * 0.5 = 0.125, with no
  // time passing in between.
  EXPECT_FLOAT_EQ(bar->lifeBar->fillAmount, 0.125f);

  // A life of one attack: the ratio itself, no separator; shown again, no second fade.
  bar->ShowWithMode(BossStatusBar::BarMode::Single);
  EXPECT_FALSE(bar->separator->ActiveSelf());
  EXPECT_EQ(bar->barCanvasGroup->alpha, 1.0f);
  EXPECT_EQ(bar->lifeBar->fillAmount, 0.0f) << "each new life fills in from empty";
  EXPECT_FLOAT_EQ(bar->ComputeFill(0.3f, 0.9f), 0.3f);

  // Opens the banner first, so that Hide has something to close along with the bar.
  bar->bossSCBar->ShowWithSprite(nullptr, "1-1");
  bar->Hide();
  EXPECT_FALSE(bar->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(bar->bossSCBar->IsShowing());
}

TEST_F(BossBarsTest, LifeIconsAreReleasedFromTheEndAndReusedFromTheSpares) {
  BossLifeCountBar* icons = bar->lifeCountBar.Get();
  bar->ShowWithMode(BossStatusBar::BarMode::Double);
  icons->SetCount(3);
  EXPECT_EQ(icons->ShownCount(), 3u);
  EXPECT_EQ(icons->InstantiatedCount(), 3);
  eng::Transform* first = icons->GetTransform()->GetChild(0);
  // Going from 3 to 1 switches off the last two icons and keeps them as spares, so the
  // instantiated count stays at 3 when they are needed again.
  icons->SetCount(1);
  EXPECT_EQ(icons->ShownCount(), 1u);
  EXPECT_EQ(icons->SpareCount(), 2u);
  EXPECT_TRUE(first->GetGameObject()->ActiveSelf()) << "the first stays";
  EXPECT_FALSE(icons->GetTransform()->GetChild(2)->GetGameObject()->ActiveSelf());
  icons->SetCount(3);
  EXPECT_EQ(icons->InstantiatedCount(), 3) << "the spares come back";
  EXPECT_EQ(icons->SpareCount(), 0u);
  // A negative count acts as zero: all three icons become spares.
  icons->SetCount(-2);
  EXPECT_EQ(icons->ShownCount(), 0u);
  EXPECT_EQ(icons->SpareCount(), 3u);
}

TEST_F(BossBarsTest, TheBannerShowsTheTitlePictureTheHistoryAndTheBonus) {
  BossSCbar* sc = bar->bossSCBar.Get();
  bar->ShowWithMode(BossStatusBar::BarMode::Double);
  // Without the data manager there is no history to show.
  sc->ShowSpellCard("星符「夏夜的晚星」", "1-1");
  EXPECT_TRUE(sc->IsShowing());
  EXPECT_TRUE(sc->root->ActiveSelf());
  ASSERT_TRUE(sc->img_sc_name->GetSprite());
  EXPECT_EQ(sc->img_sc_name->GetSprite()->Name(), "星符「夏夜的晚星」");
  EXPECT_TRUE(sc->img_sc_name->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(sc->lb_sc_name->GetGameObject()->ActiveSelf());
  EXPECT_EQ(sc->lb_History->GetText(), "");

  auto* data = eng::GameObject::Create("DataManager")->AddComponent<DataManager>();
  PlayerStatus::character = PlayerCharacter::Pirell;
  GameContext::gameRank = GameRank::Hard;
  // The record must match the character and rank set above, because the banner is given only the
  // card id. The reference writes straight into the store, before the next ShowSpellCard reads it
  // as bonuses/plays.
  SpellPlayInfoData& info =
      data->GetPlayerSaveStore().GetOrAddSpellPlayInfo(PlayerCharacter::Pirell, GameRank::Hard, "1-2");
  info.bonusCount = 2;
  info.playCount = 7;
  {
    eng::LogCapture log(eng::LogLevel::Warning);
    sc->ShowSpellCard("No Such Title", "1-2");
    EXPECT_TRUE(log.Contains("not find scNameSprite! scName = No Such Title"));
  }
  EXPECT_FALSE(sc->img_sc_name->GetGameObject()->ActiveSelf()) << "no picture";
  EXPECT_EQ(sc->lb_History->GetText(), "2/7");
  sc->RefreshHistory("1-fsc");
  EXPECT_EQ(sc->lb_History->GetText(), "0/0") << "a card without a record";

  sc->SetFailed(false);
  sc->SetBonusScore(1234560);
  EXPECT_EQ(sc->lb_BonusScore->GetText(), "1234560");
  // Repeating false must leave the score text alone; only true replaces it.
  sc->SetFailed(false);
  EXPECT_EQ(sc->lb_BonusScore->GetText(), "1234560");
  sc->SetFailed(true);
  EXPECT_EQ(sc->lb_BonusScore->GetText(), "Failed");
  sc->Hide();
  EXPECT_FALSE(sc->root->ActiveSelf());
  // Removes the manager at once, so it does not outlive this test.
  eng::DestroyImmediate(data->GetGameObject());
}

TEST_F(BossBarsTest, TheMarkerShowsOnlyWhileABossIsLive) {
  auto* marker =
      ui.hud->GetTransform()->Find("BossPositionMarker")->GetGameObject()->GetComponent<BossPositionMarker>();
  ASSERT_NE(marker, nullptr);
  // This test starts no boss, so a frame's update must leave the marker hidden.
  engine.Frame();
  EXPECT_FALSE(marker->IsShown());
  EXPECT_FALSE(marker->img_marker->GetGameObject()->ActiveSelf());
}

}  // namespace
}  // namespace qv
