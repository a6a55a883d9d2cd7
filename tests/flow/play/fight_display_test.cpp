/*
 * Plays a boss fight through the real play panel and reads the results off the HUD widgets instead
 * of mocks. The fixture builds the UI and panel, announces a stage start, then picks up the
 * published status bar and dialog controller. Logic advances through the fixture's Step, while
 * rendered frames are asked for separately from the engine, so a test decides which of the two
 * moves a widget. Game-wide statics carry the character, rank, dialog flag and current boss
 * between these parts, which is why they are set before each test and cleared after it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "actors/boss_barrage.h"
#include "actors/boss_common_base.h"
#include "engine/render/camera.h"
#include "play_rig.h"
#include "presentation/boss_bars.h"
#include "presentation/dialog_display.h"
#include "presentation/hud.h"
#include "presentation/panel_play.h"
#include "presentation/sound_mgr.h"
#include "presentation/ui_mgr.h"
#include "presentation/ui_root_builder.h"
#include "stg/game_events.h"
#include "stg/game_input.h"
#include "stg/logic_task.h"
#include "stg/player_status.h"
#include "stg/stage_registry.h"

namespace qv {
namespace {

// Adds nothing to its base, so the behaviour under test is entirely the common boss code's.
class FightBoss : public BossCommonBase {};

// A boss fight on the game's own HUD: the play panel hands the fight its
// bars, banner and dialog, as in a stage.
class FightDisplayTest : public ::testing::Test {
 protected:
  // The statics are set before the UI is built, and the bar and dialog are fetched only after
  // StageStart has gone out. The closing asserts matter because Step and the tests use these
  // pointers unchecked; a fatal failure here keeps the test body from running.
  void SetUp() override {
    UIMgr::ResetTypeForTesting();
    PlayerStatus::ResetForNewRun();
    PlayerStatus::character = PlayerCharacter::Velda;
    GameContext::gameRank = GameRank::Normal;
    GameContext::dialogActive = false;
    ui = BuildUIRoot();
    ui.manager->ShowPanel<Panel_PlayUI>();
    rig.stage.engine.Frame();
    panel = eng::GameObject::Create("Panel_Play")->AddComponent<Panel_Play>();
    GameEvents::StageStart.Invoke({1});
    bar = BossStatusBar::Published();
    dialog = DialogController::Published();
    ASSERT_TRUE(bar && dialog);
    ASSERT_EQ(panel->bossStatusBar.Get(), bar);
  }
  void TearDown() override {
    if (panel) eng::DestroyImmediate(panel->GetGameObject());
    GameInput::keyCtrl.Clear();
    GameContext::currentBoss.Reset();
    GameContext::dialogActive = false;
    UIMgr::ResetTypeForTesting();
  }

  // Objects, tasks, then the dialog, as the stage clock steps them.
  void Step(bool ctrl = false) {
    // The key is set before anything steps, so the whole step sees one state; a plain Step() lets
    // go of a Ctrl held by the step before.
    GameInput::keyCtrl.Latch(ctrl);
    rig.Step();
    if (LogicObjController* tasks = StageRegistry::LogicTasks()) tasks->Step();
    panel->TickDialog();
  }

  // Steps until done, at most 300; how many it took.
  int StepUntil(const std::function<bool()>& done) {
    // The condition is tested before each step, so one that already holds costs 0 steps. A result
    // of 300 can also mean it was never met, so callers that depend on it check again.
    int n = 0;
    while (!done() && n < 300) {
      Step();
      ++n;
    }
    return n;
  }

  // Builds a boss with two lives, the first a lone attack and the second an attack followed by a
  // spell card. Initialize comes last, once the lives hang under the boss; spawning is left to the
  // test.
  FightBoss* MakeBoss() {
    eng::GameObject* go = eng::GameObject::Create("boss");
    auto* boss = go->AddComponent<FightBoss>();
    boss->m_BGMName = "bgm_boss_oyla";
    boss->dialogStageId = 1;  // speaks Oyla's dialogs
    eng::GameObject* holderGo = eng::GameObject::Create("lifes");
    holderGo->GetTransform()->SetParent(go->GetTransform(), false);
    auto* holder = holderGo->AddComponent<BossLifeHolder>();
    auto life = [&](bool two) {
      eng::GameObject* lifeGo = eng::GameObject::Create("life");
      lifeGo->GetTransform()->SetParent(holderGo->GetTransform(), false);
      auto* l = lifeGo->AddComponent<BossLife>();
      auto* first = lifeGo->AddComponent<ScriptedNotSpellCard>();
      // 1000 hit points and 600 steps: at 60 steps a second the timer starts at 10, and 250 damage
      // takes a quarter of the bar.
      first->SetHPAndDuration(1000, 600);
      first->script.barrageAt = 1;
      l->barrage1 = first;
      if (two) {
        auto* card = lifeGo->AddComponent<ScriptedSpellCard>();
        card->SetHPAndDuration(1000, 1800);
        card->key = "1-1";
        card->bonus = 1000000;
        card->script.barrageAt = 1;
        l->barrage2 = card;
      }
      holder->lifes.push_back(l);
    };
    life(false);
    life(true);
    boss->Initialize();
    return boss;
  }

  // Declared before ui, so the rig is constructed first and destroyed last.
  PlayRig rig;
  UIRoot ui;
  Panel_Play* panel = nullptr;
  BossStatusBar* bar = nullptr;
  DialogController* dialog = nullptr;
};

TEST_F(FightDisplayTest, TheFightDrivesTheDialogBarsIconsTimerAndBanner) {
  FightBoss* boss = MakeBoss();
  boss->Spawn();
  // The stage's pre-battle dialog for the character holds the fight back.
  ASSERT_TRUE(GameContext::dialogActive);
  ASSERT_NE(dialog->FindCharacter("Oyla"), nullptr);
  ASSERT_NE(dialog->FindCharacter("Velda"), nullptr);
  EXPECT_EQ(boss->fightState, BossFightState::Dialog);
  Step(true);
  Step(true);
  ASSERT_EQ(dialog->CurrentLine()->characterName, "Oyla");
  EXPECT_TRUE(dialog->FindCharacter("Oyla")->nameCard->GetGameObject()->ActiveSelf()) << "her name at her entrance";
  SoundMgr* sound = rig.stage.sound;
  EXPECT_TRUE(sound->IsPlayingBGM(BGMChannel::Boss, "bgm_boss_oyla")) << "and her music";
  eng::AudioSource* music = sound->GetChannelPlayer(BGMChannel::Boss)->Source();
  // Counts the two steps already taken, so the whole dialog must end within 400.
  int steps = 2;
  while (GameContext::dialogActive && steps < 400) {
    Step(true);
    ++steps;
  }
  ASSERT_FALSE(GameContext::dialogActive);
  EXPECT_FALSE(bar->GetGameObject()->ActiveSelf());

  // The first life: one attack, one life still to come. The fight's own
  // call for the music leaves the music the dialog started alone.
  Step();
  rig.stage.engine.Frame();  // a rendered frame, and the music moves on
  // Only a rendered frame moves the playback position, so across a bare Step it changes only if
  // the track is restarted. It must be above 0 first, or a restart from the beginning would go
  // unnoticed.
  const int playedTo = music->TimeSamples();
  ASSERT_GT(playedTo, 0);
  Step();
  EXPECT_EQ(music->TimeSamples(), playedTo);
  ASSERT_TRUE(bar->GetGameObject()->ActiveSelf());
  EXPECT_EQ(bar->Mode(), BossStatusBar::BarMode::Single);
  // The life being fought is not counted: of two lives, one icon remains.
  EXPECT_EQ(bar->lifeCountBar->ShownCount(), 1u);
  EXPECT_FALSE(bar->lb_time->GetGameObject()->ActiveSelf());
  for (int i = 0; i < 70; ++i) {
    Step();
    rig.stage.engine.Frame();
  }
  EXPECT_FLOAT_EQ(bar->lifeBar->fillAmount, 1.0f);
  // A timer that never appears makes StepUntil return 300, which fails this bound too.
  EXPECT_LE(StepUntil([&] { return bar->lb_time->GetGameObject()->ActiveSelf(); }), 76);
  EXPECT_EQ(bar->lb_time->GetText(), "10") << "the attack's 600 steps";
  // 60 of the 600 steps leave 540, which is 9.0 seconds: "9" and decimals "0".
  for (int i = 0; i < 60; ++i) Step();
  EXPECT_EQ(bar->lb_time->GetText(), "9");
  EXPECT_EQ(bar->lb_time_decimals->GetText(), "0");
  boss->TakeDamage({250.0f, 0.0f, 1});
  EXPECT_FLOAT_EQ(bar->lifeBar->fillAmount, 0.75f);

  // Shot down: the second life, attack and card, no lives to come.
  boss->TakeDamage({100000.0f, 0.0f, 1});
  Step();
  Step();
  EXPECT_EQ(bar->Mode(), BossStatusBar::BarMode::Double);
  EXPECT_EQ(bar->lifeCountBar->ShownCount(), 0u);
  EXPECT_EQ(bar->GetFillState(), BossStatusBar::FillState::Begin);
  BossSCbar* sc = bar->bossSCBar.Get();
  // Waits until the second life's attack can be hurt, so that the next blow ends it and brings on
  // the card.
  StepUntil([&] { return boss->isDamageable; });
  boss->TakeDamage({100000.0f, 0.0f, 1});
  StepUntil([&] { return sc->IsShowing(); });
  ASSERT_TRUE(sc->IsShowing());
  ASSERT_TRUE(sc->img_sc_name->GetSprite());
  EXPECT_EQ(sc->img_sc_name->GetSprite()->Name(), "星符「夏夜的晚星」");
  EXPECT_EQ(sc->lb_BonusScore->GetText(), "1000000");

  // The boss leaving hides bar and banner.
  boss->Despawn();
  EXPECT_FALSE(bar->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(sc->IsShowing());

  // A line that stops the music once it is shown in full fades it out.
  auto quiet = std::make_shared<DialogProfile>();
  DialogData line;
  line.characterName = "Oyla";
  line.content = "...";
  line.eventData = {{true, DialogEventType::StopBGM, DialogEventTrigger::OnSayEnd}};
  quiet->dialogDatas = {line};
  // The boss's music has to outlast its despawn, or there would be nothing left to fade below.
  ASSERT_TRUE(sound->IsPlayingBGM(BGMChannel::Boss, "bgm_boss_oyla"));
  dialog->StartDialog(quiet);
  ASSERT_TRUE(GameContext::dialogActive);
  // After three steps the three-character line is not yet complete, so no fade may have begun;
  // checking on both sides of the fourth step pins the event to the line's end.
  Step();
  Step();
  Step();
  EXPECT_EQ(sound->GetChannelPlayer(BGMChannel::Boss)->GetFadeState(), BGMPlayer::FadeState::None);
  Step();  // the third character: shown in full
  EXPECT_EQ(sound->GetChannelPlayer(BGMChannel::Boss)->GetFadeState(), BGMPlayer::FadeState::FadeOut);
}

TEST_F(FightDisplayTest, TheMarkerFollowsTheBossAlongTheFieldFoot) {
  eng::GameObject* camGo = eng::GameObject::Create("FieldCamera");
  camGo->GetTransform()->SetLocalPosition({0.0f, 0.0f, -10.0f});
  auto* camera = camGo->AddComponent<eng::Camera>();
  camera->SetMain(true);
  camera->SetOrthographic(true);
  camera->SetOrthographicSize(224.0f);
  auto* marker =
      ui.hud->GetTransform()->Find("BossPositionMarker")->GetGameObject()->GetComponent<BossPositionMarker>();
  ASSERT_NE(marker, nullptr);
  eng::Transform* img = marker->img_marker->GetTransform();
  // With a camera but no boss, the marker must stay hidden.
  rig.stage.engine.Frame();
  EXPECT_FALSE(marker->IsShown());

  FightBoss* boss = MakeBoss();
  GameContext::dialogActive = true;  // keeps the fight in its dialog state
  boss->Spawn();
  boss->GetTransform()->SetPosition({0.0f, 100.0f, 0.0f});
  rig.stage.engine.Frame();
  ASSERT_TRUE(marker->IsShown());
  EXPECT_TRUE(img->GetGameObject()->ActiveSelf());
  // Kept as a value, the reference for both later offsets, since the image itself moves on.
  const eng::Vec3 centre = img->GetPosition();
  boss->GetTransform()->SetPosition({96.0f, 100.0f, 0.0f});
  rig.stage.engine.Frame();
  const eng::Vec3 right = img->GetPosition();
  EXPECT_GT(right.x, centre.x);
  EXPECT_EQ(right.y, centre.y) << "only X follows";
  boss->GetTransform()->SetPosition({-96.0f, 100.0f, 0.0f});
  rig.stage.engine.Frame();
  // Compares offsets, not positions: if x = 96 puts the image 20 right of centre, x = -96 must put
  // it 20 left.
  EXPECT_NEAR(img->GetPosition().x - centre.x, centre.x - right.x, 0.01f) << "symmetric about the centre";

  boss->Despawn();
  rig.stage.engine.Frame();
  EXPECT_FALSE(marker->IsShown());
  EXPECT_FALSE(img->GetGameObject()->ActiveSelf());
  // Besides being hidden, the image goes back to x = 0 and does not keep the last boss position.
  EXPECT_NEAR(img->GetPosition().x, 0.0f, 1e-3f);
  GameContext::dialogActive = false;
}

}  // namespace
}  // namespace qv
