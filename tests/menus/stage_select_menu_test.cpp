// The practice stage choice: what an entry's name means, which entries the
// save opens for a character and difficulty, the opening and closing of the
// box, and what choosing and cancelling report.

#include "menus/stage_select_menu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/data_manager.h"
#include "engine/game_object.h"
#include "engine/testing.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "presentation/menu_widgets.h"
#include "stg/game_context_run.h"
#include "stg/sound_effects.h"
#include "tests/engine/temp_data_root.h"
#include "tests/menus/menu_test_support.h"

namespace qv {
namespace {

using testing::SoundLog;

// Puts the stage choice on a bare canvas with its own event system and opens it against a save
// that each test fills in. The callbacks only record what they are given, so a test can check both
// what was reported and when, by running the engine for a set time between checks. The opening
// reads the save and the run's difficulty, so both must be set before OpenFor().
class StageSelectTest : public TempDataRoot {
 protected:
  void SetUp() override {
    TempDataRoot::SetUp();
    DataManager::ResetTypeForTesting();
    engine = std::make_unique<eng::EngineTestScope>();
    SoundEffects::Install(&sounds);
    InputSettings::inputSource = InputSourceType::Keyboard;
    GameContext::gameRank = GameRank::Normal;
    DataManager::GetInstance()->GetPlayerSaveStore().SetDataForTesting(PlayerSaveData{});
    auto* c = eng::GameObject::CreateWithTransform<eng::RectTransform>("Canvas");
    c->AddComponent<eng::Canvas>();
    eng::GameObject::Create("EventSystem")->AddComponent<eng::EventSystem>();
    menu = BuildStageSelectMenu(c);
  }
  void TearDown() override {
    eng::TweenManager::KillAll();
    SoundEffects::Uninstall(&sounds);
    InputSettings::inputSource = InputSourceType::VirtualButton;
    GameContext::gameRank = GameRank::Normal;
    engine.reset();
    DataManager::ResetTypeForTesting();
    TempDataRoot::TearDown();
  }
  // Adds the record when it is absent, so even the state None leaves a trace: the stage counts as
  // played, with its boss not met.
  static void Played(int stage, PlayerCharacter c, GameRank r, StageBossState boss) {
    DataManager::GetInstance()->GetPlayerSaveStore().GetOrAddPlayedStage(stage, c, r).bossState = boss;
  }
  // Keeps the menu's own button order, which lets a test compare the whole list and take its front
  // as the first open entry.
  std::vector<std::string> OpenEntries() const {
    std::vector<std::string> names;
    for (const auto& b : menu->buttons)
      if (b->IsInteractable()) names.push_back(b->GetGameObject()->GetName());
    return names;
  }
  static std::string Selected() {
    eng::GameObject* go = eng::EventSystem::current()->currentSelectedGameObject();
    return go ? go->GetName() : std::string();
  }
  eng::Vec2 BoxSize() const { return static_cast<eng::RectTransform*>(menu->bgImg->GetTransform())->GetSizeDelta(); }
  void OpenFor(PlayerCharacter c) {
    menu->Open(
        c,
        [this](int stage, bool boss) {
          chosen.push_back({stage, boss});
        },
        [this] { ++backs; });
  }

  std::unique_ptr<eng::EngineTestScope> engine;
  SoundLog sounds;
  Qvn_StageSelectMenuCtrl* menu = nullptr;
  std::vector<Qvn_StageSelectMenuCtrl::Target> chosen;
  int backs = 0;
};

TEST_F(StageSelectTest, AnEntrysNameGivesItsStageByTheLastDigitAndItsKindByTheWordStage) {
  struct Case {
    const char* name;
    int stage;
    bool boss;
  } cases[] = {
      {"btn_stage3", 3, false}, {"btn_boss6", 6, true}, {"btn_stage", 1, false},  {"btn_bossX", 1, true},
      {"btn_Stage2", 2, true},  {"stage9", 9, false},   {"btn_stage0", 0, false},
  };
  // One button is renamed for each case, so the name has to be read at the time of the call.
  eng::GameObject* go = eng::GameObject::Create("entry");
  auto* b = go->AddComponent<MenuButton>();
  for (const Case& c : cases) {
    go->SetName(c.name);
    const auto t = Qvn_StageSelectMenuCtrl::ParseTargetButton(b);
    EXPECT_EQ(t.stage, c.stage) << c.name;
    EXPECT_EQ(t.boss, c.boss) << c.name;
  }
}

TEST_F(StageSelectTest, TheSaveOpensEntriesOfThisCharacterOnTheRunsDifficultyOnly) {
  using PC = PlayerCharacter;
  // Meeting the boss is enough to open its entry, while stage 2 without a meeting opens the stage
  // alone. The records for Hard and for Taskel must not show up in Velda's Normal list.
  Played(1, PC::Velda, GameRank::Normal, StageBossState::Fighting);  // met, not defeated
  Played(2, PC::Velda, GameRank::Normal, StageBossState::None);
  Played(3, PC::Velda, GameRank::Hard, StageBossState::Defeated);
  Played(4, PC::Taskel, GameRank::Normal, StageBossState::Defeated);
  struct Case {
    PC character;
    GameRank rank;
    std::vector<std::string> open;
  } cases[] = {
      {PC::Velda, GameRank::Normal, {"btn_stage1", "btn_boss1", "btn_stage2"}},
      {PC::Velda, GameRank::Hard, {"btn_stage3", "btn_boss3"}},
      {PC::Taskel, GameRank::Normal, {"btn_stage4", "btn_boss4"}},
      // Never played here: the first entry alone, so practice still starts.
      {PC::Pirell, GameRank::Normal, {"btn_stage1"}},
      {PC::Velda, GameRank::Lunatic, {"btn_stage1"}},
  };
  ASSERT_EQ(menu->buttons.size(), 12u);
  for (const Case& c : cases) {
    GameContext::gameRank = c.rank;
    OpenFor(c.character);
    EXPECT_EQ(OpenEntries(), c.open) << static_cast<int>(c.character) << " on " << static_cast<int>(c.rank);
    EXPECT_EQ(Selected(), c.open.front()) << "the first open entry, silently";
    // Closes without the shrink, so the next case can open at once.
    menu->Close(false);
  }
  // Checked after the loop, so it covers the selection made by each of the openings.
  EXPECT_EQ(sounds.Count("se_select00"), 0);
}

TEST_F(StageSelectTest, TheBoxGrowsFromABarInTwoStepsAndShrinksAwayWhenLeft) {
  Played(1, PlayerCharacter::Velda, GameRank::Normal, StageBossState::None);
  OpenFor(PlayerCharacter::Velda);
  const eng::Vec2 full = menu->fullSize;
  // A box much taller than the 10 of the bar keeps the halfway check below from being met by the
  // bar itself.
  ASSERT_GT(full.y, 100.0f);
  EXPECT_EQ(BoxSize(), eng::Vec2(0.0f, 5.0f));
  EXPECT_TRUE(menu->IsBusy());
  // The first step widens the bar to the full width while its height goes from 5 to 10. The second
  // step then grows the height alone.
  testing::RunSeconds(*engine, 0.2);
  EXPECT_NEAR(BoxSize().x, full.x, 1.0f);
  EXPECT_NEAR(BoxSize().y, 10.0f, 1.0f);
  testing::RunSeconds(*engine, 0.1);
  // Halfway through the second step: a full height of 410 would give (10 + 410) / 2 = 210. The
  // tolerance of a twentieth of the height leaves room for whole frames.
  EXPECT_NEAR(BoxSize().y, (10.0f + full.y) / 2.0f, full.y * 0.05f);
  EXPECT_TRUE(menu->IsBusy());
  testing::RunSeconds(*engine, 0.12);
  EXPECT_FALSE(menu->IsBusy());
  // An exact comparison: the box must end on its full size, not merely near it.
  EXPECT_EQ(BoxSize(), full);

  // Cancel: the back action at once, the box shrinks to nothing and goes.
  menu->buttons.front()->onCancel(menu->buttons.front().Get());
  EXPECT_EQ(backs, 1);
  EXPECT_EQ(sounds.played.back(), "se_cancel00");
  testing::RunSeconds(*engine, 0.1);
  EXPECT_NEAR(BoxSize().y, full.y / 2.0f, full.y * 0.05f);
  EXPECT_TRUE(menu->GetGameObject()->ActiveSelf());
  testing::RunSeconds(*engine, 0.15);
  EXPECT_FALSE(menu->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(chosen.empty());
}

TEST_F(StageSelectTest, ChoosingAnEntryReportsItsStageAndKindAfterTheBlinkAndClosesAtOnce) {
  Played(2, PlayerCharacter::Velda, GameRank::Normal, StageBossState::Fighting);
  OpenFor(PlayerCharacter::Velda);
  // Past the end of the opening, so that a busy menu after the click can only mean the blink.
  testing::RunSeconds(*engine, 0.5);
  MenuButton* boss2 = nullptr;
  for (const auto& b : menu->buttons)
    if (b->GetGameObject()->GetName() == "btn_boss2") boss2 = b.Get();
  ASSERT_NE(boss2, nullptr);
  // The sound comes with the click, but the choice is reported only once the blink is over. By
  // then the menu is already inactive, and the back action must not have run.
  boss2->onClick(boss2);
  EXPECT_EQ(sounds.played.back(), "se_ok00");
  EXPECT_TRUE(menu->IsBusy()) << "blinking";
  EXPECT_TRUE(chosen.empty());
  testing::RunSeconds(*engine, 0.6);
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(chosen[0].stage, 2);
  EXPECT_TRUE(chosen[0].boss);
  EXPECT_FALSE(menu->IsBusy());
  EXPECT_FALSE(menu->GetGameObject()->ActiveSelf()) << "closed without the shrink";
  EXPECT_EQ(backs, 0);
}

}  // namespace
}  // namespace qv
