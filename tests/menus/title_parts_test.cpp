// The title as built for the game: the portrait's entrance, the header and
// the set-up background following the screens, the background's glide to the
// highlighted difficulty, the hide at the run start, and what the carousel's
// information panels say.

#include <gtest/gtest.h>

#include <string>

#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/testing.h"
#include "engine/transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "menus/character_select_menu.h"
#include "menus/my_standalone_input_module.h"
#include "menus/title_menu.h"
#include "menus/title_menu_parts.h"
#include "menus/title_panels_builder.h"
#include "menus/ui_event_helper.h"
#include "presentation/menu_widgets.h"
#include "presentation/ui_mgr.h"
#include "presentation/ui_root_builder.h"
#include "stg/game_context_run.h"
#include "tests/menus/menu_test_support.h"

namespace qv {
namespace {

using Title = Qvn_MenuTitleType;

// Uses the game's own builders, so the panels come with their saved positions and links, and most
// tests drive them by key presses as a player would.
class TitlePartsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UIMgr::ResetTypeForTesting();
    UIEventHelper::Reset();
    GameContext::gameRank = GameRank::Normal;
    ui = BuildUIRoot([&](UIRoot& root) {
      InstallMenuInputModule(root);
      title = BuildTitlePanels(root.titleLayer);
    });
    // One frame runs on the finished hierarchy before the tests touch it.
    engine.Frame();
    // Plain pointers for short access. They point into the hierarchy that SetUp builds anew for
    // each test, so they must not be kept beyond it.
    bg = title->mainMenuBg.Get();
    portrait = title->mainMenuPortrait.Get();
    header = title->menuTitleCtrl.Get();
  }
  void TearDown() override {
    eng::TweenManager::KillAll();
    UIMgr::ResetTypeForTesting();
    UIEventHelper::Reset();
    GameContext::gameRank = GameRank::Normal;
  }
  void Seconds(double s) { testing::RunSeconds(engine, s); }
  void Press(eng::KeyCode k) { testing::TapKey(engine, input, k); }
  eng::Vec3 BgRoot() const { return bg->bgRoot->GetLocalPosition(); }
  // The expected places are read from the position list on the background's own root, so the tests
  // hold when the layout changes and fix only which slot belongs to which rank.
  eng::Vec3 Slot(int i) const {
    return bg->bgRoot->GetGameObject()->GetComponent<UIPositionListSaver>()->posList[static_cast<std::size_t>(i)];
  }
  float BgAlpha() const { return bg->bgImage->GetColor().a; }
  bool BgShown() const { return bg->GetGameObject()->ActiveInHierarchy(); }
  // Both parts must hold: the object is active along with its parents, and the item itself says
  // that it is shown.
  bool ItemShown(const eng::Ref<Qvn_MenuTitleItem>& item) const {
    return item->GetGameObject()->ActiveInHierarchy() && item->IsShown();
  }

  // Members are destroyed in reverse order, so the UI root and the scripted input go before the
  // engine they were used with.
  eng::EngineTestScope engine;
  eng::ScriptedInput input{540, 960};
  UIRoot ui;
  Qvn_Panel_MainMenu* title = nullptr;
  Qvn_MainMenuBg* bg = nullptr;
  Qvn_MainMenuPortrait* portrait = nullptr;
  Qvn_MenuTitleCtrl* header = nullptr;
};

TEST_F(TitlePartsTest, PortraitSlidesInAtSevenTenthsAndFadesOutOnAClick) {
  ui.manager->ShowPanel(title);
  const UIPositionSaver* pos = portrait->GetGameObject()->GetComponent<UIPositionSaver>();
  // The entrance is due at 0.7 s. The checks stand on both sides of it, at 0.65 s (still switched
  // off) and 0.75 s (on, but barely moved and mostly transparent).
  Seconds(0.65);
  EXPECT_FALSE(portrait->GetGameObject()->ActiveSelf());
  Seconds(0.1);
  ASSERT_TRUE(portrait->GetGameObject()->ActiveSelf());
  EXPECT_GT(portrait->GetTransform()->GetLocalPosition().x, pos->pos2.x + 1.0f) << "still sliding from pos1";
  EXPECT_LT(portrait->img_portrait->GetColor().a, 0.5f);
  // Now 1.6 s after the showing, so the slide and the fade must have ended exactly on their
  // targets.
  Seconds(0.85);
  EXPECT_FLOAT_EQ(portrait->GetTransform()->GetLocalPosition().x, pos->pos2.x);
  EXPECT_FLOAT_EQ(portrait->img_portrait->GetColor().a, 1.0f);

  // Brings the time to 2.6 s. The intro must be over before the key, since the title takes no
  // input until its first button is selected.
  Seconds(1.0);
  Press(eng::KeyCode::Z);  // "btn_gamestart": the blink, then the portrait fades
  // Falls between the end of the blink and the end of the fade: the portrait is still active but
  // no longer opaque. It is switched off only once the fade is done.
  Seconds(0.6);
  EXPECT_TRUE(portrait->GetGameObject()->ActiveSelf());
  EXPECT_LT(portrait->img_portrait->GetColor().a, 1.0f);
  Seconds(0.4);
  EXPECT_FALSE(portrait->GetGameObject()->ActiveSelf());
}

TEST_F(TitlePartsTest, HeaderAndBackgroundFollowTheSetUpScreens) {
  ui.manager->ShowPanel(title);
  // Past the end of the intro, so the Z below lands on a selected button.
  Seconds(2.3);
  EXPECT_EQ(header->currentTitle, Title::None);
  EXPECT_FALSE(BgShown());

  Press(eng::KeyCode::Z);  // to the difficulty menu
  Seconds(1.5);
  EXPECT_EQ(header->currentTitle, Title::RankSelect);
  EXPECT_TRUE(ItemShown(header->item_RankSelect));
  ASSERT_TRUE(BgShown());
  EXPECT_GT(BgAlpha(), 0.9f);

  Press(eng::KeyCode::DownArrow);  // Hard: the background glides to its band
  Seconds(2.0);
  // Slot 2 belongs to Hard. The glide is checked to within half a unit, not for an exact hit.
  EXPECT_NEAR(BgRoot().y, Slot(2).y, 0.5f);

  Press(eng::KeyCode::Z);  // to the carousel
  Seconds(2.5);
  EXPECT_EQ(header->currentTitle, Title::PlayerSelect);
  EXPECT_TRUE(ItemShown(header->item_PlayerSelect));
  EXPECT_FALSE(header->item_RankSelect->GetGameObject()->ActiveSelf()) << "glided out and switched off";

  Press(eng::KeyCode::X);  // back to the difficulty menu
  Seconds(1.0);
  EXPECT_EQ(header->currentTitle, Title::RankSelect);

  Press(eng::KeyCode::X);  // back to the title
  Seconds(2.0);
  EXPECT_EQ(header->currentTitle, Title::None);
  EXPECT_FALSE(header->item_RankSelect->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(BgShown()) << "faded out and switched off";
  EXPECT_TRUE(portrait->GetGameObject()->ActiveSelf()) << "the portrait is back";
  // After going two screens deep and back, the title must take input again, which shows that no
  // step on the way left it busy.
  EXPECT_TRUE(title->AcceptsInput());
}

TEST_F(TitlePartsTest, BackgroundGlidesToTheRankSlotAndExtraScrollsToNormal) {
  ui.manager->ShowPanel(title);
  GameContext::gameRank = GameRank::Lunatic;
  bg->Show(true);
  // The rank is already Lunatic, yet the background enters at slot 1 and glides to slot 3 from
  // there. Entering at the rank's own slot would leave no glide to see.
  EXPECT_EQ(BgRoot(), Slot(1)) << "enters at slot 1";
  EXPECT_FLOAT_EQ(BgAlpha(), 0.0f);
  EXPECT_FLOAT_EQ(bg->bgRoot->GetLocalScale().x, 1.15f);
  Seconds(3.0);
  EXPECT_NEAR(BgRoot().y, Slot(3).y, 0.5f);
  EXPECT_NEAR(BgAlpha(), 1.0f, 0.01f);
  EXPECT_NEAR(bg->bgRoot->GetLocalScale().x, 1.0f, 0.01f);

  struct Case {
    // Extra has no slot of its own and shares slot 1 with Normal.
    GameRank rank;
    int slot;
  } cases[] = {{GameRank::Easy, 0}, {GameRank::Extra, 1}, {GameRank::Hard, 2}};
  for (const Case& c : cases) {
    // Only the static rank is written and nothing is called on the background: while active it
    // follows the rank by itself.
    GameContext::gameRank = c.rank;
    Seconds(3.0);
    EXPECT_NEAR(BgRoot().y, Slot(c.slot).y, 0.5f) << static_cast<int>(c.rank);
  }
  // Shown again at once while active: snaps to the current slot.
  GameContext::gameRank = GameRank::Easy;
  // Without the animated entrance there is no glide, so the position is right in the same frame.
  bg->Show(false);
  EXPECT_EQ(BgRoot(), Slot(0));

  bg->Hide(true);
  // The hide is animated, so the object has to stay active while it fades and is switched off only
  // at the end.
  Seconds(0.2);
  EXPECT_TRUE(BgShown());
  Seconds(3.0);
  EXPECT_FALSE(BgShown());
  EXPECT_FLOAT_EQ(BgAlpha(), 0.0f);
  EXPECT_EQ(bg->fadeState, Qvn_MainMenuBg::FadeState::None);
}

TEST_F(TitlePartsTest, RunStartHideTakesTheBackgroundAndHeaderAtOnce) {
  ui.manager->ShowPanel(title);
  Seconds(2.3);
  Press(eng::KeyCode::Z);
  // Chosen so that the fade-in and the header's glide are both still running when the panel is
  // hidden.
  Seconds(0.7);  // mid fade-in, header gliding
  ASSERT_TRUE(BgShown());
  // No frame runs between this and the checks, so the hide has to switch everything off within the
  // call and not leave it to an animation.
  ui.manager->HidePanel(title);
  EXPECT_FALSE(BgShown());
  EXPECT_EQ(header->currentTitle, Title::None);
  EXPECT_FALSE(header->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(header->item_RankSelect->GetGameObject()->ActiveSelf());

  // The next showing starts from the plain title again.
  ui.manager->ShowPanel(title);
  // Waits through a full intro again, so that anything left over from the cut-off screens would
  // have shown itself.
  Seconds(2.3);
  EXPECT_TRUE(header->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(header->item_RankSelect->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(BgShown());
  EXPECT_EQ(eng::EventSystem::current()->currentSelectedGameObject()->GetName(), "btn_gamestart");
}

TEST_F(TitlePartsTest, EachInformationPanelNamesItsOwnCharacter) {
  // Indexed by the numeric value of planeType, so the order must match the PlayerCharacter
  // enumeration. The items themselves may stand in any order in the carousel.
  static const char* const kNames[] = {"Velda", "Taskel", "Pirell", "Wenla"};
  for (const CharacterItem& item : title->characterSelectMenuCtrl->characterItems) {
    eng::Transform* info = item.characterInfo->GetTransform();
    const auto* name = info->Find("lb_name")->GetGameObject()->GetComponent<eng::Text>();
    EXPECT_EQ(name->GetText(), kNames[static_cast<int>(item.planeType)]);
    for (const char* line : {"lb_shot", "lb_bombs"}) {
      eng::Transform* t = info->Find(line);
      ASSERT_NE(t, nullptr) << line;
      // Asks for more than eight characters, so an empty or very short text fails without the
      // wording being fixed here.
      EXPECT_GT(t->GetGameObject()->GetComponent<eng::Text>()->GetText().size(), 8u) << line;
    }
  }
}

}  // namespace
}  // namespace qv
