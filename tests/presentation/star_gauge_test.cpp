/*
 * Drives the HUD's star point gauge and its music title banner by setting static game state,
 * running frames and reading back fill, position, alpha and active flags. Both widgets belong to
 * the HUD that the base fixture builds. Checks are timed in 1/60 s frames, so they fall before,
 * within and after a slide or fade. A running dialog holds both widgets back through one shared
 * flag.
 */
#include "presentation/star_gauge.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "presentation/ui_camera.h"
#include "stg/game_context_fight.h"
#include "stg/game_context_plane.h"
#include "tests/presentation/ui_fixture.h"

namespace qv {
namespace {

class StarGaugeTest : public testing::UIRootTest {
 protected:
  // The base call comes first because it builds the HUD. The game state is set before ShowHud(),
  // which runs a frame, so that first frame already sees a red gauge, no points and no dialog.
  void SetUp() override {
    UIRootTest::SetUp();
    SetStageState();
    GameContext::dialogActive = false;
    PlayerStatus::starPoint = 0;
    PlayerStatus::starPointType = StarShardColor::Red;
    // Far outside the screen, so the plane does not overlap the gauge and start a fade in tests
    // about something else.
    GameContext::playerScreenPosition = {-5000.0f, -5000.0f};
    ShowHud();
    gauge = hud->starPointBar.Get();
    music = hud->musicNameCtrl.Get();
    ASSERT_NE(gauge, nullptr);
    ASSERT_NE(music, nullptr);
  }
  // ResetRunState() does not touch these two values, so they are cleared here before the next
  // test.
  void TearDown() override {
    GameContext::dialogActive = false;
    PlayerStatus::starPoint = 0;
    UIRootTest::TearDown();
  }
  static float X(StarPointBar* bar) { return bar->GetTransform()->GetLocalPosition().x; }
  static bool Active(eng::Behaviour* b) { return b->GetGameObject()->ActiveSelf(); }
  // The banner finds its picture by sprite name, so the pixels do not matter. The buffer is 4 * 2
  // pixels of 4 bytes, 32 in all.
  std::shared_ptr<eng::Sprite> TitleSprite(const char* name) {
    auto tex = std::make_shared<eng::Texture>("t", 4, 2, std::vector<std::uint8_t>(32, 255));
    return std::make_shared<eng::Sprite>(name, tex, eng::Rect{0, 0, 4, 2});
  }

  // Owned by the HUD, not by the fixture.
  StarPointBarCtrl* gauge = nullptr;
  MusicNameCtrl* music = nullptr;
};

TEST_F(StarGaugeTest, EveryBarFillsByStarPointsUpToFull) {
  // Full is 3000 points: 1500 / 3000 = 0.5, and 3200 is capped at 1. The 0 after a full gauge
  // checks that the fill also goes down.
  for (auto [points, fill] : {std::pair{1500, 0.5f}, {3200, 1.0f}, {0, 0.0f}, {3000, 1.0f}}) {
    PlayerStatus::starPoint = points;
    gauge->RefreshFill();
    for (StarPointBar* bar : {gauge->redBar.Get(), gauge->greenBar.Get(), gauge->blueBar.Get()})
      EXPECT_FLOAT_EQ(bar->GetFill(), fill) << points;
    EXPECT_FLOAT_EQ(gauge->GetShownFill(), fill);
  }
}

TEST_F(StarGaugeTest, AColourChangeSlidesTheOldBarOutAndTheNewInButWaitsForARunningDialog) {
  StarPointBar* red = gauge->redBar.Get();
  StarPointBar* blue = gauge->blueBar.Get();
  ASSERT_TRUE(Active(red));
  ASSERT_FALSE(Active(blue));
  gauge->SetStarType(StarShardColor::Blue, true);
  EXPECT_TRUE(Active(blue));
  Seconds(0.25);
  // Both bars are in mid-slide: the new one travels from -200 towards 0 while the old one leaves
  // to the left.
  EXPECT_GT(X(blue), -200.0f);
  EXPECT_LT(X(blue), 0.0f);
  EXPECT_LT(X(red), 0.0f);
  // 0.25 s and 0.27 s round to 15 and 16 frames, about 0.52 s together, which is just past the end
  // of the slide.
  Seconds(0.27);
  EXPECT_EQ(X(blue), 0.0f);
  EXPECT_FALSE(Active(red));

  GameContext::dialogActive = true;
  // One frame is enough for the gauge to notice the flag and count as hidden, though the bars
  // still need time to slide out.
  engine.Frame();
  EXPECT_FALSE(gauge->IsBarVisible());
  Seconds(0.6);
  EXPECT_FALSE(Active(blue));  // every bar slid out for the dialog
  gauge->SetStarType(StarShardColor::Green, true);
  // The new colour is recorded at once, but its bar stays off until the dialog ends. Only then
  // does the green bar slide in.
  EXPECT_EQ(gauge->GetShownColor(), StarShardColor::Green);
  EXPECT_FALSE(Active(gauge->greenBar.Get()));
  GameContext::dialogActive = false;
  Seconds(0.6);
  EXPECT_TRUE(Active(gauge->greenBar.Get()));
  EXPECT_EQ(X(gauge->greenBar.Get()), 0.0f);
  EXPECT_FALSE(Active(blue));
}

TEST_F(StarGaugeTest, ThePlaneUnderTheGaugeMakesItSeeThroughInAThirdOfASecondAndLeavingReverses) {
  eng::RectTransform* range = gauge->playerOverlayRange.Get();
  ASSERT_NE(range, nullptr);
  UICamera* marker = ui.root->GetComponentInChildren<UICamera>(true);
  const eng::Camera* camera = marker ? marker->GetCamera() : nullptr;
  const auto corners = range->GetWorldCorners();
  const eng::Vec2 a = eng::RectTransformUtility::WorldToScreenPoint(camera, corners[0]);
  const eng::Vec2 b = eng::RectTransformUtility::WorldToScreenPoint(camera, corners[2]);
  eng::CanvasGroup* group = gauge->canvasGroup.Get();
  EXPECT_FLOAT_EQ(group->alpha, gauge->opaqueAlpha);

  // Corners 0 and 2 are diagonally opposite, so their average is the middle of the overlap range.
  GameContext::playerScreenPosition = (a + b) * 0.5f;
  engine.Frames(10);
  EXPECT_TRUE(gauge->IsPlayerOverlapping());
  // Ten frames are half of the fade, so alpha must not have reached its end value yet.
  EXPECT_GT(group->alpha, gauge->transparentAlpha);
  engine.Frames(10);  // 20 frames = 1/3 s
  EXPECT_NEAR(group->alpha, gauge->transparentAlpha, 1e-4f);
  EXPECT_EQ(gauge->GetFadeState(), StarPointBarCtrl::FadeState::None);

  // 50 pixels past corner 2 on both axes puts the plane outside the range.
  GameContext::playerScreenPosition = {b.x + 50.0f, b.y + 50.0f};
  engine.Frames(20);
  EXPECT_FALSE(gauge->IsPlayerOverlapping());
  EXPECT_NEAR(group->alpha, gauge->opaqueAlpha, 1e-4f);
}

TEST_F(StarGaugeTest, TheBannerSlidesInHoldsFourSecondsFadesAndTurnsItselfOff) {
  music->musicNameSprites = {TitleSprite("bgm_a"), TitleSprite("bgm_b")};
  music->Show("bgm_a", 0.0f);
  eng::Image* img = music->img_MusicName.Get();
  ASSERT_TRUE(img->GetGameObject()->ActiveSelf());
  EXPECT_EQ(img->GetSprite()->Name(), "bgm_a");
  // Checked before a frame runs: Show() itself places the title at its start position.
  EXPECT_FLOAT_EQ(img->GetTransform()->GetLocalPosition().y, music->startPosY);
  Seconds(0.35);
  EXPECT_NEAR(img->GetTransform()->GetLocalPosition().y, 0.0f, 1e-3f);
  Seconds(4.0);
  EXPECT_NEAR(img->GetColor().a, 1.0f, 0.05f);
  // The slide-in is over by 0.35 s and the hold lasts until 4.35 s. A quarter second later alpha
  // is near 0.5, half way through a fade of about 0.5 s.
  Seconds(0.25);
  EXPECT_NEAR(img->GetColor().a, 0.5f, 0.05f);
  // A new music while this one shows restarts with the new title.
  music->Show("bgm_b", 0.0f);
  EXPECT_EQ(img->GetSprite()->Name(), "bgm_b");
  // Show() must undo the half-finished fade, or the new title would start half transparent.
  EXPECT_FLOAT_EQ(img->GetColor().a, 1.0f);
  // A whole run takes about 0.35 + 4.0 + 0.5 = 4.85 s, so 4.9 s is just past its end.
  Seconds(4.9);
  EXPECT_FALSE(img->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(Active(music));
}

TEST_F(StarGaugeTest, ADialogPostponesTheBannerAndTheDelayThenRunsFromZero) {
  music->musicNameSprites = {TitleSprite("bgm_a")};
  music->Show("bgm_a", 1.0f);
  EXPECT_EQ(music->GetState(), MusicNameCtrl::ShowState::WaitDelay);
  Seconds(0.5);
  GameContext::dialogActive = true;
  music->Show("bgm_a", 1.0f);  // the music started while the dialog runs
  EXPECT_EQ(music->GetState(), MusicNameCtrl::ShowState::ShowAfterDialogFinish);
  // Three times the delay, which shows that the delay does not count down while the dialog runs.
  Seconds(3.0);
  EXPECT_FALSE(music->IsBannerPlaying());
  GameContext::dialogActive = false;
  // At 0.9 s the banner is still off, and at 1.05 s it plays. If the 0.5 s from before the dialog
  // counted, it would already be up at the first check.
  Seconds(0.9);
  EXPECT_FALSE(music->IsBannerPlaying());
  Seconds(0.15);
  EXPECT_TRUE(music->IsBannerPlaying());
}

TEST_F(StarGaugeTest, AMusicWithoutATitlePictureShowsNoBanner) {
  music->musicNameSprites = {TitleSprite("bgm_a")};
  music->Show("bgm_unknown", 0.0f);
  // With no sprite of that name, Show() leaves the whole widget switched off and starts no delay
  // or slide.
  EXPECT_FALSE(Active(music));
  EXPECT_FALSE(music->IsBannerPlaying());
}

TEST_F(StarGaugeTest, TheHudShowsTheTitleOfAMusicThatStartsWhileItIsShown) {
  music->musicNameSprites = {TitleSprite("bgm_a")};
  // The banner is expected in the same call, with no frame run in between.
  hud->OnBGMStarted("bgm_a");
  EXPECT_TRUE(music->IsBannerPlaying());
  hud->Hide();
  EXPECT_FALSE(Active(music));
  hud->OnBGMStarted("bgm_a");  // a hidden HUD shows nothing
  EXPECT_FALSE(Active(music));
}

}  // namespace
}  // namespace qv
