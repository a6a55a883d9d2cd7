// The difficulty choice: opening resets silently, browsing writes the run's
// difficulty and glides the root, OK and cancel, and a menu closed while it
// flies in or fades is never left busy.

#include "menus/rank_select_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "engine/game_object.h"
#include "engine/testing.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "presentation/menu_widgets.h"
#include "stg/game_context_run.h"
#include "stg/sound_effects.h"
#include "tests/menus/menu_test_support.h"

namespace qv {
namespace {

using testing::SoundLog;

// Tests both rank menus on a small hierarchy built by hand, without the title or an input module:
// the tests call Select, onClick and onCancel on the buttons directly. Open resets the rank and
// starts the fly-in, Select writes GameContext::gameRank and moves the root, and a click blinks,
// hands over to the next screen and fades out until OnPlaneSelectBack returns. IsBusy is true
// while such an animation runs, so the tests let frames pass between the steps. The Menu parameter
// picks the class under test and whether a fifth button exists.
template <typename Menu>
class RankMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SoundEffects::Install(&sounds);
    // Differs from the Normal that Open must set, so the reset is visible; with Normal here the
    // check would pass even if Open did nothing.
    GameContext::gameRank = GameRank::Easy;
    auto* c = eng::GameObject::CreateWithTransform<eng::RectTransform>("Canvas");
    c->AddComponent<eng::Canvas>();
    eng::GameObject::Create("EventSystem")->AddComponent<eng::EventSystem>();
    // Lives to the end of SetUp, so it spans the whole assembly: the menu's fields are filled and
    // the object is switched off before the batch ends.
    eng::ActivationBatch batch;
    go = eng::GameObject::CreateWithTransform<eng::RectTransform>("RankSelect");
    go->GetTransform()->SetParent(c->GetTransform(), false);
    auto* group = go->AddComponent<eng::CanvasGroup>();
    auto* rootGo = eng::GameObject::CreateWithTransform<eng::RectTransform>("root");
    rootGo->GetTransform()->SetParent(go->GetTransform(), false);
    auto* list = rootGo->AddComponent<UIPositionListSaver>();
    // Slots run against the button order: Lunatic uses slot 0 (y 300), Hard slot 1 (100), Normal
    // slot 2 (-100) and Easy slot 3 (-300). Button 1, Normal, thus takes slot 3 - 1 = 2.
    list->posList = {{0, 300, 0}, {0, 100, 0}, {0, -100, 0}, {0, -300, 0}};
    std::vector<const char*> names = {"Easy", "Normal", "Hard", "Lunatic"};
    // The Extra menu gets a fifth button but no fifth slot, since its root stays at slot 0.
    if constexpr (std::is_same_v<Menu, Qvn_RankExtraSelectMenuCtrl>) names.push_back("Extra");
    for (const char* name : names) {
      auto* b = eng::GameObject::CreateWithTransform<eng::RectTransform>(name);
      b->GetTransform()->SetParent(rootGo->GetTransform(), false);
      auto* img = b->AddComponent<eng::Image>();
      b->AddComponent<MyButton>()->SetTargetGraphic(img);
      b->AddComponent<MenuButton>();
      auto* saver = b->AddComponent<UIPositionSaver>();
      // Where a button waits when the menu opens; the fly-in takes it from here to the origin.
      saver->pos1 = {-600, 0, 0};
      saver->pos2 = {600, 0, 0};
    }
    menu = go->AddComponent<Menu>();
    menu->root = rootGo->GetTransform();
    menu->positionListSaver = list;
    menu->canvasGroup = group;
    go->SetActive(false);
  }
  void TearDown() override {
    eng::TweenManager::KillAll();
    SoundEffects::Uninstall(&sounds);
    GameContext::gameRank = GameRank::Normal;
  }
  // SetUp does not fill menu->buttons; the menu gathers them itself, so tests call this after
  // Open. An unknown name gives null, which the callers use unchecked.
  MenuButton* Button(const char* name) {
    for (auto& b : menu->buttons)
      if (b->GetGameObject()->GetName() == name) return b.Get();
    return nullptr;
  }
  // Counts 60 frames to the second and rounds to the nearest, so a product just under a whole
  // number does not lose a frame: 0.35 s is 21 frames.
  void Seconds(double s) { engine.Frames(static_cast<int>(s * 60.0 + 0.5)); }
  eng::Vec3 RootPos() const { return menu->root->GetLocalPosition(); }

  eng::EngineTestScope engine;
  SoundLog sounds;
  eng::GameObject* go = nullptr;
  Menu* menu = nullptr;
};

using RankSelect = RankMenuTest<Qvn_RankSelectMenuCtrl>;
using RankExtra = RankMenuTest<Qvn_RankExtraSelectMenuCtrl>;

TEST_F(RankSelect, OpenResetsToNormalSilentlyAndFliesInLastButtonFirst) {
  int backs = 0;
  menu->Open([&] { ++backs; });
  EXPECT_EQ(GameContext::gameRank, GameRank::Normal);
  EXPECT_EQ(RootPos(), eng::Vec3(0, -100, 0)) << "the root jumps to the Normal slot";
  EXPECT_TRUE(sounds.played.empty());
  EXPECT_TRUE(menu->IsBusy());
  EXPECT_EQ(Button("Easy")->GetTransform()->GetLocalPosition(), eng::Vec3(-600, 0, 0));
  // At 0.5 s the last button has landed while the first is still on its way; the further 0.35 s
  // makes 0.85 s, just past the whole fly-in.
  Seconds(0.5);
  EXPECT_NE(Button("Easy")->GetTransform()->GetLocalPosition(), eng::Vec3(0.0f)) << "button 0 starts last";
  EXPECT_EQ(Button("Lunatic")->GetTransform()->GetLocalPosition(), eng::Vec3(0.0f));
  Seconds(0.35);
  EXPECT_FALSE(menu->IsBusy()) << "four buttons fly in within 0.8 s";

  // Browse to Hard, close, reopen: Normal again.
  Button("Hard")->Select();
  EXPECT_EQ(GameContext::gameRank, GameRank::Hard);
  EXPECT_EQ(sounds.played, std::vector<std::string>{"se_select00"});
  menu->Close(false);
  menu->Open({});
  EXPECT_EQ(GameContext::gameRank, GameRank::Normal);
  // Still the one sound from browsing to Hard: neither the immediate close nor the second opening
  // adds any.
  EXPECT_EQ(sounds.played.size(), 1u);
}

TEST_F(RankSelect, SelectionGlidesTheRootToItsSlot) {
  menu->Open({});
  Seconds(1.0);
  struct Case {
    const char* name;
    eng::Vec3 slot;
  };
  // Ordered so that each choice differs from the one before, starting from Normal at y -100: to
  // 300, to -300, to 100. A repeated slot would leave nothing to glide and fail the "no jump"
  // check.
  const Case cases[] = {{"Lunatic", {0, 300, 0}}, {"Easy", {0, -300, 0}}, {"Hard", {0, 100, 0}}};
  for (const Case& c : cases) {
    Button(c.name)->Select();
    EXPECT_NE(RootPos(), c.slot) << c.name << ": glides, no jump";
    Seconds(1.5);
    // The glide is compared with a tolerance of half a unit, not for exact equality.
    EXPECT_NEAR(RootPos().y, c.slot.y, 0.5f) << c.name;
  }
}

TEST_F(RankSelect, OtherNamesActAsNormal) {
  for (const char* name : {"Extra", "Medium"}) {
    auto* odd = eng::GameObject::CreateWithTransform<eng::RectTransform>(name);
    odd->AddComponent<MyButton>();
    // These buttons are not part of the menu, so the name alone decides. This menu takes even
    // "Extra" as Normal.
    EXPECT_EQ(menu->RankFromButton(odd->AddComponent<MenuButton>()), GameRank::Normal) << name;
  }
  EXPECT_EQ(menu->ButtonNameForRank(GameRank::Extra), "");
}

TEST_F(RankSelect, CancelClosesThenRunsTheBackAction) {
  int backs = 0;
  menu->Open([&] { ++backs; });
  Seconds(1.0);
  Button("Normal")->onCancel(Button("Normal"));
  // The back action has run before a single frame passes, while the menu is still busy closing.
  EXPECT_EQ(backs, 1);
  EXPECT_EQ(sounds.played.back(), "se_cancel00");
  EXPECT_TRUE(menu->IsBusy());
  Seconds(0.6);
  EXPECT_FALSE(go->ActiveSelf());
  EXPECT_FALSE(menu->IsBusy());
}

TEST_F(RankSelect, ClosedMidAnimationIsNeverLeftBusy) {
  // While flying in, while closing, while fading out, while fading in.
  const std::vector<std::function<void()>> starts = {
      [&] { menu->Open({}); },
      [&] {
        menu->Open({});
        // One second is longer than the 0.8 s fly-in, so the busy state seen afterwards belongs to
        // the close or fade that follows.
        Seconds(1.0);
        menu->Close(true);
      },
      [&] {
        menu->Open({});
        Seconds(1.0);
        menu->FadeOut();
      },
      [&] {
        menu->Open({});
        Seconds(1.0);
        menu->FadeIn();
      },
  };
  // All cases share one menu, so each also starts from whatever the case before it left behind.
  for (std::size_t i = 0; i < starts.size(); ++i) {
    starts[i]();
    engine.Frame();
    ASSERT_TRUE(menu->IsBusy()) << i;
    menu->Close(false);
    EXPECT_FALSE(menu->IsBusy()) << i;
    // Long enough for any animation cut short by Close to have reached its end, had it gone on
    // running.
    Seconds(1.0);
    EXPECT_FALSE(go->ActiveSelf()) << i << ": a stale completion must not reactivate it";
    EXPECT_FALSE(menu->IsBusy()) << i;
  }
}

TEST_F(RankSelect, OkFadesOutAndHandsOverThenBackReselectsSilently) {
  int opened = 0;
  // Stands in for the next screen and counts the hand-overs; it opens nothing, so the test plays
  // the return itself with OnPlaneSelectBack.
  menu->onGoToPlaneSelect = [&](Qvn_RankSelectMenuCtrl*) { ++opened; };
  menu->Open({});
  Seconds(1.0);
  Button("Lunatic")->Select();
  // Drops the sound of the selection above, so the log holds only what the click plays.
  sounds.played.clear();
  Button("Lunatic")->onClick(Button("Lunatic"));
  EXPECT_EQ(sounds.played, std::vector<std::string>{"se_ok00"});
  EXPECT_TRUE(menu->IsBusy());
  Seconds(0.6);  // the blink
  EXPECT_EQ(opened, 1);
  Seconds(0.4);
  EXPECT_FALSE(go->ActiveSelf());
  menu->OnPlaneSelectBack();
  // Coming back keeps the chosen rank, unlike Open, which would have reset it to Normal.
  EXPECT_EQ(GameContext::gameRank, GameRank::Lunatic);
  EXPECT_EQ(RootPos(), eng::Vec3(0, 300, 0)) << "no glide on the way back";
  // The one entry is still the click's "se_ok00"; selecting the button again added none.
  EXPECT_EQ(sounds.played.size(), 1u);
  Seconds(0.35);
  EXPECT_FALSE(menu->IsBusy());
}

TEST_F(RankExtra, EveryButtonMeansExtraAndTheRootStaysAtSlotZero) {
  menu->Open({});
  EXPECT_EQ(GameContext::gameRank, GameRank::Extra);
  Seconds(1.0);
  // Even a button named for another rank writes Extra here and leaves the root where it is.
  Button("Easy")->Select();
  Seconds(1.0);
  EXPECT_EQ(GameContext::gameRank, GameRank::Extra);
  EXPECT_EQ(RootPos(), eng::Vec3(0, 300, 0));
}

}  // namespace
}  // namespace qv
