// The run set-up walked as a player does, through the game's UI root and the
// menu input module: "btn_gamestart" by Z, "Hard" by the arrows and Z, one
// swipe to the second character, Z on OK; the run-start hook then sees the
// run context the menus wrote.

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/testing.h"
#include "engine/tween/tween.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "menus/character_select_menu.h"
#include "menus/my_standalone_input_module.h"
#include "menus/title_menu.h"
#include "menus/title_panels_builder.h"
#include "menus/ui_event_helper.h"
#include "presentation/menu_widgets.h"
#include "presentation/ui_mgr.h"
#include "presentation/ui_root_builder.h"
#include "stg/game_context_run.h"
#include "stg/player_status.h"
#include "tests/menus/menu_test_support.h"

namespace qv {
namespace {

class TitleWalkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UIMgr::ResetTypeForTesting();
    UIEventHelper::Reset();
    GameContext::gameRank = GameRank::Easy;
    PlayerStatus::character = PlayerCharacter::Velda;
    Qvn_Panel_MainMenu::startGame = [this] {
      ++starts;
      rank = GameContext::gameRank;
      character = PlayerStatus::character;
      stage = GameContext::startStage;
    };
    ui = BuildUIRoot([&](UIRoot& root) {
      InstallMenuInputModule(root);
      title = BuildTitlePanels(root.titleLayer);
    });
    engine.Frame();
    ui.manager->ShowPanel(title);
  }
  void TearDown() override {
    eng::TweenManager::KillAll();
    Qvn_Panel_MainMenu::startGame = nullptr;
    UIMgr::ResetTypeForTesting();
    UIEventHelper::Reset();
    GameContext::gameRank = GameRank::Normal;
    PlayerStatus::character = PlayerCharacter::Velda;
  }
  void Seconds(double s) { testing::RunSeconds(engine, s); }
  void Press(eng::KeyCode k) { testing::TapKey(engine, input, k); }
  std::string Selected() const {
    eng::GameObject* go = ui.manager->GetEventSystem()->currentSelectedGameObject();
    return go ? go->GetName() : std::string();
  }

  eng::EngineTestScope engine;
  eng::ScriptedInput input{540, 960};
  UIRoot ui;
  Qvn_Panel_MainMenu* title = nullptr;
  int starts = 0;
  GameRank rank = GameRank::Easy;
  PlayerCharacter character = PlayerCharacter::Velda;
  int stage = 0;
};

TEST_F(TitleWalkTest, KeysAndOneSwipeStartAHardRunWithTheSecondCharacter) {
  Seconds(2.3);  // past the tap guard that follows a selection
  ASSERT_EQ(Selected(), "btn_gamestart");
  Press(eng::KeyCode::Z);
  Seconds(1.5);
  ASSERT_EQ(GameContext::gameRank, GameRank::Normal);
  ASSERT_EQ(Selected(), "Normal");
  Press(eng::KeyCode::DownArrow);
  EXPECT_EQ(GameContext::gameRank, GameRank::Hard);
  Seconds(0.3);
  Press(eng::KeyCode::Z);
  Seconds(1.5);
  Qvn_CharacterSelectMenuCtrl* carousel = title->characterSelectMenuCtrl.Get();
  ASSERT_TRUE(carousel->GetGameObject()->ActiveInHierarchy());
  ASSERT_EQ(Selected(), "btn_ok");

  // One quick swipe to the left over the cards.
  const int f = input.TouchDown({270, 560});
  engine.Frame();
  for (float x : {240.0f, 200.0f, 150.0f}) {
    input.TouchMove(f, {x, 560});
    engine.Frame();
  }
  input.TouchUp(f);
  engine.Frame();
  EXPECT_EQ(carousel->currentIndex, 1);
  // The swipe area is no control: OK keeps the selection, so Z confirms.
  ASSERT_EQ(Selected(), "btn_ok");
  Seconds(0.3);
  Press(eng::KeyCode::Z);
  Seconds(1.5);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(rank, GameRank::Hard);
  EXPECT_EQ(character, PlayerCharacter::Taskel);
  EXPECT_EQ(stage, 1);

  // The run start hides the title: nothing left refusing input.
  ui.manager->HidePanel(title);
  EXPECT_TRUE(ui.manager->CurrentPanelAcceptsInput());
}

}  // namespace
}  // namespace qv
