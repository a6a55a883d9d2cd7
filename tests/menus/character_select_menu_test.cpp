// The character carousel: wrapping both ways with a sound per step, reopening
// where it was left, refusing an unknown character, swipes only while the OK
// button is shown, and no busy flag left behind by a close mid-animation.

#include "menus/character_select_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/testing.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "menus/ui_event_helper.h"
#include "presentation/menu_widgets.h"
#include "stg/sound_effects.h"
#include "tests/menus/menu_test_support.h"

namespace qv {
namespace {

using testing::SoundLog;

// Builds a four-character carousel by hand under a canvas, with the sounds caught in a log, and
// drives it through the menu's own methods, swipe events and button callbacks. SetUp wires the
// widgets and leaves the menu inactive, so each test starts by opening it. The number of frames a
// test steps decides whether it meets the menu settled or in the middle of an animation, which the
// busy checks depend on.
class CarouselTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SoundEffects::Install(&sounds);
    auto* c = eng::GameObject::CreateWithTransform<eng::RectTransform>("Canvas");
    c->AddComponent<eng::Canvas>();
    eng::GameObject::Create("EventSystem")->AddComponent<eng::EventSystem>();
    // Declared after the canvas and the event system, the batch covers the menu's objects and
    // lives to the end of SetUp, past the wiring and the final SetActive(false).
    eng::ActivationBatch batch;
    go = Rect("CharacterSelect", c);
    auto* group = go->AddComponent<eng::CanvasGroup>();
    auto* swipe = Rect("swipe", go)->AddComponent<UIDragEventListener>();
    eng::GameObject* ok = Rect("btn_ok", go);
    ok->AddComponent<MyButton>()->SetTargetGraphic(ok->AddComponent<eng::Image>());
    auto* okButton = ok->AddComponent<MenuButton>();
    menu = go->AddComponent<Qvn_CharacterSelectMenuCtrl>();
    menu->dragEventListener = swipe;
    menu->okBtnObj = ok;
    menu->btn_OkAndCancel = okButton;
    menu->canvasGroup = group;
    for (int i = 0; i < 4; ++i) {
      CharacterItem item;
      item.planeType = static_cast<PlayerCharacter>(i);
      eng::GameObject* card = Rect("card", go);
      auto* cc = card->AddComponent<Qvn_CharacterSelect_Character>();
      cc->img_character = card->AddComponent<eng::Image>();
      auto* cs = card->AddComponent<UIPositionSaver>();
      cs->pos1 = {-800, 0, 0};
      eng::GameObject* info = Rect("info", go);
      auto* ci = info->AddComponent<Qvn_CharacterSelect_CharacterInfo>();
      ci->canvasGroup = info->AddComponent<eng::CanvasGroup>();
      info->AddComponent<UIPositionSaver>()->pos1 = {800, 0, 0};
      item.character = cc;
      item.characterInfo = ci;
      menu->characterItems.push_back(item);
    }
    go->SetActive(false);
  }
  void TearDown() override {
    eng::TweenManager::KillAll();
    SoundEffects::Uninstall(&sounds);
  }
  static eng::GameObject* Rect(const char* name, eng::GameObject* parent) {
    auto* g = eng::GameObject::CreateWithTransform<eng::RectTransform>(name);
    g->GetTransform()->SetParent(parent->GetTransform(), false);
    return g;
  }
  void OpenSettled() {
    menu->Open({});
    // Fifteen frames outlast the opening animation; a menu still busy after them is reported here.
    engine.Frames(15);
    ASSERT_FALSE(menu->IsBusy());
  }
  bool CardShown(int i) const { return menu->characterItems[static_cast<std::size_t>(i)].character->IsShown(); }

  eng::EngineTestScope engine;
  SoundLog sounds;
  eng::GameObject* go = nullptr;
  Qvn_CharacterSelectMenuCtrl* menu = nullptr;
};

TEST_F(CarouselTest, WrapsBothWaysWithASoundPerStepAndReopensWhereLeft) {
  OpenSettled();
  EXPECT_TRUE(CardShown(0));
  menu->PreviousPlane();
  // With four characters, one step back from 0 lands on 3, and the next step forward from 3 lands
  // on 0.
  EXPECT_EQ(menu->currentIndex, 3);
  EXPECT_TRUE(CardShown(3));
  EXPECT_FALSE(CardShown(0));
  menu->NextPlane();
  EXPECT_EQ(menu->currentIndex, 0);
  // One sound for each of the two steps; the opening adds none.
  EXPECT_EQ(sounds.Count("se_select00"), 2);
  menu->NextPlane();  // Taskel
  menu->Close(false);
  OpenSettled();
  EXPECT_EQ(menu->currentIndex, 1);
  EXPECT_TRUE(CardShown(1));
  EXPECT_FALSE(CardShown(0));
}

TEST_F(CarouselTest, SwipesBrowseOnlyWhileOkIsShownAndSettled) {
  menu->Open({});
  // No frame has run since Open, so this swipe falls into the settling time and must be ignored.
  menu->dragEventListener->DispatchSwipe({-200, 0});
  EXPECT_EQ(menu->currentIndex, 0) << "still settling";
  engine.Frames(15);
  menu->dragEventListener->DispatchSwipe({-200, 0});
  EXPECT_EQ(menu->currentIndex, 1) << "a left swipe shows the next";
  menu->dragEventListener->DispatchSwipe({200, 0});
  EXPECT_EQ(menu->currentIndex, 0);
  // The same left swipe that moved 0 to 1 above must leave 0 once the button is hidden.
  menu->SetOkButtonVisible(false);
  EXPECT_FALSE(menu->okBtnObj->ActiveSelf());
  menu->dragEventListener->DispatchSwipe({-200, 0});
  EXPECT_EQ(menu->currentIndex, 0);
}

TEST_F(CarouselTest, ConfirmHandsTheCharacterOverButRefusesAnUnknownOne) {
  std::vector<PlayerCharacter> chosen;
  menu->onSelectFinish = [&](PlayerCharacter c) { chosen.push_back(c); };
  OpenSettled();
  menu->NextPlane();
  // Drops the sound of the step, so that the exact comparison below sees the confirm alone.
  sounds.played.clear();
  menu->btn_OkAndCancel->onClick(menu->btn_OkAndCancel.Get());
  EXPECT_EQ(chosen, std::vector<PlayerCharacter>{PlayerCharacter::Taskel});
  EXPECT_EQ(sounds.played, std::vector<std::string>{"se_ok00"});
  // The value 4 lies outside the 0 to 3 that SetUp hands out; the refusal shows as no second entry
  // in chosen and no sound at all.
  menu->characterItems[1].planeType = static_cast<PlayerCharacter>(4);
  sounds.played.clear();
  menu->ConfirmPlane();
  EXPECT_EQ(chosen.size(), 1u);
  EXPECT_TRUE(sounds.played.empty());
}

TEST_F(CarouselTest, CancelRunsTheBackActionAndClosingMidFadeLeavesNothingBusy) {
  int backs = 0;
  menu->Open([&] { ++backs; });
  engine.Frames(15);
  menu->btn_OkAndCancel->onCancel(menu->btn_OkAndCancel.Get());
  EXPECT_EQ(backs, 1);
  EXPECT_EQ(sounds.Count("se_cancel00"), 1);
  // Cancel has already run the back action, but the menu stays busy with its fade, so the close
  // below meets a raised flag.
  EXPECT_TRUE(menu->IsBusy());
  menu->Close(false);  // the title hides mid-fade
  EXPECT_FALSE(menu->IsBusy());
  // Forty more frames give a leftover fade callback the time to run; it must neither show the menu
  // nor make it busy again.
  engine.Frames(40);
  EXPECT_FALSE(go->ActiveSelf());
  EXPECT_FALSE(menu->IsBusy());

  menu->Open({});
  // Again no frame has passed since Open, so this close cuts off the opening animation instead of
  // the closing one.
  menu->Close(false);  // mid-settle
  EXPECT_FALSE(menu->IsBusy());
}

}  // namespace
}  // namespace qv
