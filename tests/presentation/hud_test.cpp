// The HUD: the score texts and the score roll, lives, bombs and the border
// row, the intro on real time, and when the pause key and focus loss open
// the pause menu.

#include <gtest/gtest.h>

#include "engine/input.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "tests/presentation/ui_fixture.h"

namespace qv {
namespace {

using HudTest = testing::UIRootTest;

// Reads the image object's own active flag, which is how the panel's images are switched on and
// off in these tests.
bool On(const eng::Ref<eng::Image>& img) { return img->GetGameObject()->ActiveSelf(); }

// A score is padded with zeros to ten digits, so 9,999,999,999 is the largest that fits. Where
// continues were used the scores end in 0, which leaves the last digit free for the count:
// 12,345,670 with 2 continues reads 0,012,345,672.
TEST(ScoreText, TenDigitsWithTheContinuesInTheLastDigit) {
  const struct {
    std::int64_t score;
    std::int32_t continues;
    const char* text;
  } cases[] = {
      {0, 0, "0,000,000,000"},
      {9'999'999'999, 0, "9,999,999,999"},
      {12'345'670, 2, "0,012,345,672"},
      {0, 9, "0,000,000,009"},
  };
  for (const auto& c : cases) EXPECT_EQ(ScorePanelCtrl::FormatScore(c.score, c.continues), c.text) << c.score;
}

// The run state is filled in before the HUD is shown, so the texts below must come from the
// refresh on show and not from later change notices.
TEST_F(HudTest, ShowRefreshesEveryTextFromTheRunState) {
  PlayerStatus::score = 12'345'670;
  PlayerStatus::continuePlay = 2;
  PlayerStatus::power = 400;
  PlayerStatus::graze = 12'345;
  PlayerStatus::maxItemScore = 100'000;
  GameContext::autoPreDeadSpell = true;
  GameContext::gameRank = GameRank::Lunatic;
  // Gives a record for Lunatic alone, so the 0,050,000,000 expected below also proves that the
  // current difficulty is passed to the hook.
  HudLinks::highScore = [](PlayerCharacter, GameRank r) -> std::int64_t {
    return r == GameRank::Lunatic ? 50'000'000 : 0;
  };
  ShowHud();
  ScorePanelCtrl* score = hud->scorePanel.Get();
  EXPECT_EQ(score->lb_Score->GetText(), "0,012,345,672");
  EXPECT_EQ(score->lb_HighestScore->GetText(), "0,050,000,000");
  // Power is kept in hundredths: 400 is shown as 4.00.
  EXPECT_EQ(score->lb_Power->GetText(), "4.00");
  EXPECT_EQ(score->lb_Graze->GetText(), "12,345");
  EXPECT_EQ(score->lb_HighestPoint->GetText(), "100,000");
  EXPECT_TRUE(On(score->img_autoSpell));
  EXPECT_EQ(score->img_rank->GetSprite(), score->rankSprites[3]);
  EXPECT_EQ(score->img_rank->GetRectTransform()->GetSizeDelta(), score->rankSprites[3]->Size());

  // The cast makes a value with no rank image. The sprite must be cleared, or the Lunatic image
  // set above would stay on screen.
  GameContext::gameRank = static_cast<GameRank>(7);
  score->RefreshRank();
  EXPECT_EQ(score->img_rank->GetSprite(), nullptr) << "an unknown difficulty shows no image";
  // No refresh is called here, so the label has to follow the change by itself: 400 - 300 = 100,
  // shown as 1.00.
  PlayerStatus::AddPower(-300);
  EXPECT_EQ(score->lb_Power->GetText(), "1.00");
}

TEST_F(HudTest, ScoreRollsTowardTheRunScore) {
  ShowHud();
  ScorePanelCtrl* score = hud->scorePanel.Get();
  // Raises the run score and counts the roll steps until the shown score meets it. RollScore is
  // called directly, so no frame time is involved, and the limit of 1,000 turns a roll that never
  // arrives into a failed count instead of an endless loop.
  auto stepsToReach = [&](std::int64_t add) {
    PlayerStatus::score += add;
    int steps = 0;
    while (score->ShownScore() != PlayerStatus::score && steps < 1000) {
      score->RollScore();
      ++steps;
    }
    return steps;
  };
  EXPECT_EQ(stepsToReach(500), 1) << "a step of 1,000 clamped back to the target";
  // At a flat 1,000 a step this gap would take 1,000 steps, so 33 shows that the step grows with
  // the distance. The roll starts from the 500 reached above and ends on 1,000,500.
  EXPECT_EQ(stepsToReach(1'000'000), 33);
  EXPECT_EQ(score->lb_Score->GetText(), "0,001,000,500");
  EXPECT_EQ(score->ShownHiScore(), score->ShownScore()) << "the hi-score follows past the record";
  EXPECT_EQ(score->lb_HighestScore->GetText(), "0,001,000,500");

  PlayerStatus::score = 20;
  score->RollScore();
  EXPECT_EQ(score->ShownScore(), 20) << "a falling score is shown at once";
  // The fall to 20 leaves the hi-score where the roll had carried it.
  EXPECT_EQ(score->ShownHiScore(), 1'000'500);

  // Fixed steps only: nothing rolls while the game is paused.
  PlayerStatus::score = 5'000'000;
  // Scaled time stands still, so ten rendered frames bring no fixed step and the shown score keeps
  // the 20 from above.
  eng::Time::SetTimeScale(0.0f);
  engine.Frames(10);
  EXPECT_EQ(score->ShownScore(), 20);
  eng::Time::SetTimeScale(1.0f);
  engine.Frames(2);
  EXPECT_GT(score->ShownScore(), 20);
}

TEST_F(HudTest, LivesBombsAndTheBorderRow) {
  // Two whole lives fill items 0 and 1, and the three fragments go to the next one, item 2, as
  // life_3. The items after it stay empty.
  PlayerStatus::lifeCount = 2;
  PlayerStatus::lifeFragmentCount = 3;
  PlayerStatus::spellcardCount = 0;
  PlayerStatus::spellcardFragmentCount = 2;
  PlayerStatus::borderMax = 3;
  PlayerStatus::borderCount = 1;
  ShowHud();
  std::vector<ScorePanel_LifeItem*> lives;
  hud->scorePanel->GetGameObject()->GetComponentsInChildren(lives, true);
  ASSERT_GE(lives.size(), 5u);
  // Names the one picture an item shows. The full picture is looked at first, and the fragment
  // array counts from 0 while the names count from 1, so life[2] gives "life_3".
  auto lifeState = [&](std::size_t i) {
    const ScorePanel_LifeItem* item = lives[i];
    if (On(item->life_full)) return std::string("full");
    for (int k = 0; k < 4; ++k)
      if (On(item->life[static_cast<std::size_t>(k)])) return "life_" + std::to_string(k + 1);
    return std::string("empty");
  };
  const char* expected[] = {"full", "full", "life_3", "empty", "empty"};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(lifeState(i), expected[i]) << "life item " << i;

  std::vector<ScorePanel_SpellcardItem*> bombs;
  hud->scorePanel->GetGameObject()->GetComponentsInChildren(bombs, true);
  EXPECT_FALSE(On(bombs[0]->sc_full));
  // The fragment picture sits at the count minus one, so two fragments light sc[1]. With no whole
  // bomb they belong to the first item.
  EXPECT_TRUE(On(bombs[0]->sc[1])) << "no bombs, two fragments";
  EXPECT_FALSE(On(bombs[1]->sc[1]));

  std::vector<ScorePanel_BorderItem*> border;
  // Passing true takes in inactive cells too. Without them border[3], which is hidden under a
  // quota of 3, would be missing from the list.
  hud->scorePanel->GetGameObject()->GetComponentsInChildren(border, true);
  ASSERT_GE(border.size(), 4u);
  EXPECT_TRUE(On(hud->scorePanel->img_border));
  EXPECT_TRUE(border[0]->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(On(border[0]->img_full));
  // One of the three borders is held, so cell 0 is full and cell 1 shows its background.
  EXPECT_TRUE(On(border[1]->img_bg));
  EXPECT_TRUE(border[2]->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(border[3]->GetGameObject()->ActiveSelf()) << "only the quota's cells show";

  // The row must clear on this call alone, including cell 0, which was full until now.
  PlayerStatus::SetBorderMaxForStage(1, true);  // Normal: no quota
  EXPECT_FALSE(On(hud->scorePanel->img_border));
  for (ScorePanel_BorderItem* b : border) EXPECT_FALSE(b->GetGameObject()->ActiveSelf());
}

TEST_F(HudTest, IntroFadesInOnRealTimeWithTheDifficultyLast) {
  // Scaled time is stopped before the HUD appears, so whatever fades in below can be running on
  // real time alone.
  eng::Time::SetTimeScale(0.0f);
  ShowHud();
  ScorePanelCtrl* score = hud->scorePanel.Get();
  auto alpha = [](const ScorePanelCtrl::TweenTargetInfo& tt) { return tt.canvasGroups.front()->alpha; };
  EXPECT_LT(alpha(score->tt_HScore), 0.1f);
  // Stops just short of 1.6 s, when the rank's fade begins: the graze group is already visible and
  // the rank is still at zero. The next wait brings the total to 1.65 s, and the one after it to
  // 2.15 s, when all the groups must be opaque.
  Seconds(1.55);
  EXPECT_FLOAT_EQ(alpha(score->tt_Rank), 0.0f);
  EXPECT_GT(alpha(score->tt_Graze), 0.0f);
  Seconds(0.1);
  EXPECT_GT(alpha(score->tt_Rank), 0.0f) << "the last fade starts at 1.6 s";
  Seconds(0.5);
  for (const auto* tt : {&score->tt_HScore, &score->tt_Score, &score->tt_Life, &score->tt_SpellCard, &score->tt_Border,
                         &score->tt_Power, &score->tt_HPoint, &score->tt_Graze, &score->tt_Rank})
    EXPECT_FLOAT_EQ(alpha(*tt), 1.0f);
  EXPECT_FALSE(score->IsIntroPlaying());
}

TEST_F(HudTest, PauseKeyOpensThePauseMenuOnlyInPlay) {
  ShowHud();
  // Holds the key down for a single frame and then releases it, so that each call counts as a new
  // press.
  auto pressCancel = [&] {
    MenuInput::cancel.isDown = true;
    engine.Frame();
    MenuInput::cancel.isDown = false;
  };
  // The refusals lift one condition at a time: no controller, then a controller in the wrong
  // state, then the right state but paused. The press that opens the menu comes after all three.
  pressCancel();
  EXPECT_FALSE(hud->IsAnyMenuOpen()) << "no game controller";
  SetStageState(GameControllerState::LoadingStage);
  pressCancel();
  EXPECT_FALSE(hud->IsAnyMenuOpen()) << "outside the Play state";
  SetStageState(GameControllerState::Play);
  GameContext::isPaused = true;
  pressCancel();
  EXPECT_FALSE(hud->IsAnyMenuOpen()) << "while paused";
  GameContext::isPaused = false;

  pressCancel();
  EXPECT_TRUE(hud->pauseMenu->IsOpen());
  EXPECT_TRUE(GameContext::isPaused);
  EXPECT_EQ(SoundCount("se_pause"), 1);
  EXPECT_TRUE(hud->pauseMenu->img_title->GetGameObject()->ActiveSelf());

  hud->pauseMenu->Close();
  // Closing and resuming first clears the pause, so the refusal below is due to the other menu and
  // not to the game being paused.
  TimeController::GetInstance()->Resume();
  // Activating the menu's object is enough for it to count as open; it need not be opened through
  // the HUD.
  hud->pauseMenu_ToBeContinue->GetGameObject()->SetActive(true);
  pressCancel();
  EXPECT_FALSE(hud->pauseMenu->IsOpen()) << "another menu is open";
  EXPECT_EQ(SoundCount("se_pause"), 1);
}

TEST_F(HudTest, FocusLossPausesExceptDuringAReplayOrWithTheOptionOff) {
  ShowHud();
  SetStageState();
  // The HUD gets one frame to react to the loss, then focus is given back so that the next call is
  // a fresh loss.
  auto loseFocus = [&] {
    eng::Application::NotifyFocus(false);
    engine.Frame();
    eng::Application::NotifyFocus(true);
  };
  // The case that opens the menu is kept for last, since an open menu would spoil the checks that
  // none is open.
  GameContext::isReplay = true;
  loseFocus();
  EXPECT_FALSE(hud->IsAnyMenuOpen()) << "a replay never pauses on focus loss";
  GameContext::isReplay = false;
  HudLinks::pauseOnFocusLoss = [] { return false; };
  loseFocus();
  EXPECT_FALSE(hud->IsAnyMenuOpen());
  // With no hook set, losing focus pauses the game: the option counts as on.
  HudLinks::pauseOnFocusLoss = nullptr;
  loseFocus();
  EXPECT_TRUE(hud->pauseMenu->IsOpen());
  EXPECT_TRUE(GameContext::isPaused);
}

TEST_F(HudTest, HideClosesTheMenusAndTheNote) {
  ShowHud();
  hud->OpenContinueMenu();
  EXPECT_TRUE(GameContext::isPaused);
  EXPECT_EQ(SoundCount("se_pause"), 0) << "the continue menu opens silently";
  hud->scoreNote->ShowStageClear(1000, nullptr);
  // Hiding goes through the manager while a menu is open and a note is playing, so the panel
  // itself has to close both.
  mgr->HidePanel<Panel_PlayUI>();
  EXPECT_FALSE(hud->IsShowing());
  EXPECT_FALSE(hud->pauseMenu_DeadAndContinuePlay->IsOpen());
  EXPECT_FALSE(hud->scoreNote->IsPlaying());
  EXPECT_TRUE(hud->AcceptsInput()) << "nothing left busy by the close";
}

TEST_F(HudTest, StageClearNoteShowsTheBonusAndEndsOnScaledTime) {
  ShowHud();
  ScoreNoteCtrl* note = hud->scoreNote.Get();
  int done = 0;
  // The returned 180 is the note's length in frames: 3 s at 60 frames a second, which is why 3.1 s
  // of scaled time below is just enough to end it.
  EXPECT_EQ(note->ShowStageClear(123456, [&] { ++done; }), 180);
  EXPECT_TRUE(On(note->img_StageClear));
  EXPECT_EQ(note->lb_StageBonusScore->GetText(), "123456") << "plain digits";
  eng::Time::SetTimeScale(0.0f);
  // Longer than the whole note, so an end on real time would show up here.
  Seconds(4.0);
  EXPECT_EQ(done, 0);
  eng::Time::SetTimeScale(1.0f);
  Seconds(3.1);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(On(note->img_StageClear));
  note->ShowStageClear(0, nullptr);
  EXPECT_FALSE(note->lb_StageBonusScore->GetGameObject()->ActiveSelf()) << "no bonus, no label";
}

TEST_F(HudTest, MainCameraFitsTheFieldKeepingItsAspect) {
  auto* cameraGo = eng::GameObject::Create("Main Camera");
  auto* camera = cameraGo->AddComponent<eng::Camera>();
  camera->SetMain(true);
  camera->SetOrthographic(true);
  // The cast holds because the tests run on the headless platform, whose window size can be set
  // from code.
  auto& platform = static_cast<eng::HeadlessPlatform&>(*eng::Engine::GetPlatform());
  // The portrait column is kept whole and centred: a very tall window shows
  // it with bands above and below.
  const struct {
    int w, h;
    float top;
  } windows[] = {{1080, 1920, 1.0f}, {540, 960, 1.0f}, {1920, 1080, 1.0f}, {600, 1600, 0.5f + 960.0f / 2880.0f}};
  // For 600 x 1600 the 9:16 column is 600 wide and about 1,067 high, two thirds of the window.
  // Centred, its top lies at 0.5 + 0.333 = 0.833 of the height.
  for (const auto& win : windows) {
    platform.SetScreenSize(win.w, win.h);
    engine.Frames(2);
    const eng::Rect v = camera->GetRect();
    // The camera rectangle is in fractions of the window, so each side is turned into pixels
    // before the ratio is taken.
    const float aspect = v.width * win.w / (v.height * win.h);
    EXPECT_NEAR(aspect, 384.0f / 448.0f, 1e-3f) << win.w << "x" << win.h;
    EXPECT_NEAR(v.y + v.height, win.top, 1e-3f) << "the field sits at the column's top " << win.w << "x" << win.h;
    EXPECT_NEAR(v.x + v.width * 0.5f, 0.5f, 1e-3f) << "centred";
    EXPECT_GE(v.x, -1e-4f);
    EXPECT_LE(v.x + v.width, 1.0f + 1e-4f);
    // The orthographic size is half the visible height: 448 / 2 = 224, whatever the window.
    EXPECT_FLOAT_EQ(camera->GetOrthographicSize(), 224.0f);
  }
  // Relies on 600 x 1600 being the last window in the table, since the camera still holds that
  // fit.
  EXPECT_NEAR(camera->GetRect().width * 600, 600.0f, 1.0f) << "a narrow window: the field fills the width";

  // A minimised window or an empty mark: at least a pixel, and no division by zero.
  for (eng::Vec2 screen : {eng::Vec2(0.0f), eng::Vec2(540.0f, 960.0f)}) {
    const eng::Rect v = PlayFieldCameraFit::FitViewport({0, 0, 0, 0}, screen);
    // The size is a fraction, so one pixel is 1/540 of a 540-wide screen. A zero screen counts as
    // one pixel wide, and the view must then fill it.
    EXPECT_GE(v.width * std::max(screen.x, 1.0f), 1.0f - 1e-4f);
    EXPECT_GE(v.height * std::max(screen.y, 1.0f), 1.0f - 1e-4f);
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.width) && std::isfinite(v.height));
  }
  platform.SetScreenSize(540, 960);
}

}  // namespace
}  // namespace qv
