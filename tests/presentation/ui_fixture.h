/*
 * Gives UI tests a fresh UI root on a headless engine and helpers to run time, read the selection,
 * count menu sounds and click buttons. Run state, singletons, time scale and the sound sink are
 * static and outlive a test, so they are reset both before the UI is built and after the test.
 * Derived fixtures that override SetUp or TearDown have to call the base versions.
 */
#pragma once
// A headless engine with the game's UI root, the run state at its
// process-start values and the menu sounds captured.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "engine/game_object.h"
#include "engine/testing.h"
#include "engine/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/event_system.h"
#include "presentation/hud.h"
#include "presentation/hud_links.h"
#include "presentation/menu_widgets.h"
#include "presentation/pause_menus.h"
#include "presentation/ui_mgr.h"
#include "presentation/ui_root_builder.h"
#include "stg/game_context_app.h"
#include "stg/game_context_replay.h"
#include "stg/game_context_run.h"
#include "stg/game_context_stage.h"
#include "stg/menu_input.h"
#include "stg/player_status.h"
#include "stg/time_controller.h"

namespace qv::testing {

// Covers just the statics listed here. A test that changes any other static has to restore it
// itself.
inline void ResetRunState() {
  PlayerStatus::character = PlayerCharacter::Velda;
  PlayerStatus::lifeCount = 2;
  PlayerStatus::lifeFragmentCount = 0;
  PlayerStatus::spellcardCount = 3;
  PlayerStatus::spellcardFragmentCount = 0;
  PlayerStatus::borderMax = 0;
  PlayerStatus::borderCount = 0;
  PlayerStatus::power = 100;
  PlayerStatus::score = 0;
  PlayerStatus::maxItemScore = 0;
  PlayerStatus::graze = 0;
  PlayerStatus::continuePlay = 0;
  GameContext::isPaused = false;
  GameContext::isReplay = false;
  GameContext::autoPreDeadSpell = false;
  GameContext::gameRank = GameRank::Normal;
  InputSettings::inputSource = InputSourceType::VirtualButton;
  MenuInput::cancel = {};
  HudLinks::highScore = nullptr;
  HudLinks::pauseOnFocusLoss = nullptr;
  HudLinks::restartGame.Clear();
  HudLinks::returnToTitle.Clear();
  HudLinks::continueGame.Clear();
  // Clearing the sink matters at teardown: UIRootTest installs a lambda that holds its own
  // pointer, which would dangle once the fixture is destroyed.
  UISound::sink = nullptr;
  GameContext::isRecordingReplay = false;
  GameContext::stageState = GameControllerState::None;
}

class UIRootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetRunState();
    UIMgr::ResetTypeForTesting();
    TimeController::ResetTypeForTesting();
    // Installed after ResetRunState(), which clears the sink, and before the UI is built, so
    // sounds made during the build are recorded too.
    UISound::sink = [this](std::string_view name) { sounds.emplace_back(name); };
    ui = BuildUIRoot();
    mgr = ui.manager;
    hud = ui.hud;
  }
  void TearDown() override {
    // Running tweens are stopped while the objects they animate still exist. The engine member is
    // destroyed only after TearDown returns.
    eng::TweenManager::KillAll();
    UIMgr::ResetTypeForTesting();
    TimeController::ResetTypeForTesting();
    // A scale left at another value would change how fast the next test's scaled time runs.
    eng::Time::SetTimeScale(1.0f);
    ResetRunState();
  }

  // Runs frames for that many seconds of real time (1/60 s frames).
  void Seconds(double s) { engine.Frames(static_cast<int>(std::lround(s * 60.0))); }
  // Null when there is no event system or nothing is selected. SelectedName() turns that into an
  // empty string.
  eng::GameObject* Selected() const {
    eng::EventSystem* es = mgr->GetEventSystem();
    return es ? es->currentSelectedGameObject() : nullptr;
  }
  std::string SelectedName() const {
    eng::GameObject* go = Selected();
    return go ? go->GetName() : std::string();
  }
  // Counts exact name matches since SetUp. The list is not cleared between steps of a test.
  int SoundCount(std::string_view name) const {
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), std::string(name)));
  }
  // The stage state the game controller publishes: Play, as during a stage.
  void SetStageState(GameControllerState state = GameControllerState::Play) { GameContext::stageState = state; }
  // The HUD shown as at a stage start.
  void ShowHud() {
    // The extra frame lets the shown panel update once before a test looks at it.
    mgr->ShowPanel<Panel_PlayUI>();
    engine.Frame();
  }
  // Clicks a menu button the way the event system's submit does.
  static void Click(PauseMenuCtrlBase* menu, std::string_view name) {
    MenuButton* b = menu->FindButton(name);
    // Ends only this helper: the calling test records a fatal failure but runs on after Click().
    ASSERT_NE(b, nullptr) << name;
    b->GetButton()->onClick.Invoke();
  }

  // Declared first, so it is built before the other members and destroyed after them.
  eng::EngineTestScope engine;
  UIRoot ui;
  UIMgr* mgr = nullptr;
  Panel_PlayUI* hud = nullptr;
  std::vector<std::string> sounds;
};

}  // namespace qv::testing
