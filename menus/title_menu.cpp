/*
 * Drives the title screen: a column of buttons that slides in, and a panel that opens the menu
 * behind the clicked button and takes the player back or on into a game. Show plays the intro and
 * selects a button; a click blinks, then opens a menu with a callback that restores the title.
 * Choosing a character or a replay stores the choice in shared game state and fades to black
 * before the start callback runs. The isBusy flags of panel and column block input while something
 * moves, and tween callbacks hold Refs because the panel may be hidden or destroyed before they
 * fire.
 */
#include "menus/title_menu.h"

#include "core/common_util.h"
#include "core/game_system.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/sprite.h"
#include "engine/transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "menus/character_select_menu.h"
#include "menus/manual_menu.h"
#include "menus/menu_button_list.h"
#include "menus/option_menu.h"
#include "menus/player_data_menu.h"
#include "menus/rank_select_menu.h"
#include "menus/replay_menu.h"
#include "menus/stage_select_menu.h"
#include "menus/title_menu_parts.h"
#include "presentation/menu_widgets.h"
#include "stg/game_context_run.h"
#include "stg/player_status.h"
#include "stg/sound_effects.h"

namespace qv {

namespace {

// Null when the component is null or when its transform is not a RectTransform, so callers can
// pass an unresolved Ref's pointer directly.
eng::RectTransform* RectOf(const eng::Component* c) {
  return c ? dynamic_cast<eng::RectTransform*>(c->GetTransform()) : nullptr;
}

// Both ends of the tween resolve the transform again on each call, so a button destroyed during a
// slide makes the tween do nothing rather than write through a dead pointer.
eng::Tween AnchoredTo(eng::RectTransform* rt, eng::Vec2 end, float time) {
  eng::Ref<eng::Transform> ref(rt);
  return eng::Tweens::To<eng::Vec2>(
      [ref] {
        auto* r = dynamic_cast<eng::RectTransform*>(ref.Get());
        return r ? r->GetAnchoredPosition() : eng::Vec2(0.0f);
      },
      [ref](eng::Vec2 p) {
        if (auto* r = dynamic_cast<eng::RectTransform*>(ref.Get())) r->SetAnchoredPosition(p);
      },
      end, time);
}

}  // namespace

// ---- button column ----

void Qvn_MainMenuButtonCtrl::Init() {
  // A second Init would hook the buttons' callbacks again. The order of the list made here is also
  // the order for SelectByIndex and for the slide's stagger.
  if (initialised_) return;
  initialised_ = true;
  buttons = HookMenuButtons(
      GetGameObject(), [this](MenuButton* c) { OnButtonClick(c); }, [this](MenuButton* s) { OnButtonSelect(s); },
      [this](MenuButton*) { OnButtonCancel(); });
  // An iPhone app is never quit from inside.
  if (GameSystem::platformType == PlatformType::iOS)
    if (MenuButton* quit = Find("btn_quit")) quit->GetGameObject()->SetActive(false);
}

// Finds inactive buttons too; callers that select must check for that, as SelectByIndex does. Null
// when no button has the name.
MenuButton* Qvn_MainMenuButtonCtrl::Find(const std::string& name) const {
  for (const auto& ref : buttons)
    if (MenuButton* b = ref.Get(); b && b->GetGameObject()->GetName() == name) return b;
  return nullptr;
}

// Runs for selections by the player and by code alike. The cursor and lastSelected are updated in
// both cases, while the sound and the shake depend on selectFeedback, which SelectByIndex switches
// for the length of its call.
void Qvn_MainMenuButtonCtrl::OnButtonSelect(MenuButton* b) {
  lastSelected = b;
  if (MainMenuSelectCursor* cursor = selectCursor.Get()) cursor->FollowItem(b->GetTransform());
  if (selectFeedback) {
    SoundEffects::PlaySelectSE();
    b->Shake(false);
  }
}

void Qvn_MainMenuButtonCtrl::OnButtonClick(MenuButton* b) {
  SoundEffects::PlaySE("se_ok00");
  if (onBtnClick) onBtnClick(b);
}

void Qvn_MainMenuButtonCtrl::OnButtonCancel() {
  MenuButton* quit = Find("btn_quit");
  // Cancel first moves the selection to quit; pressed again there, it does nothing and stays
  // silent. The test on quit keeps two null pointers from counting as a match.
  if (lastSelected.Get() == quit && quit) return;
  SelectByName("btn_quit", false);
  SoundEffects::PlaySE("se_cancel00");
}

void Qvn_MainMenuButtonCtrl::SelectByName(const std::string& name, bool feedback) {
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (MenuButton* b = buttons[i].Get(); b && b->GetGameObject()->GetName() == name) {
      SelectByIndex(static_cast<int>(i), feedback);
      return;
    }
}

void Qvn_MainMenuButtonCtrl::SelectByIndex(int index, bool feedback) {
  if (buttons.empty()) return;
  // An index outside the list falls back to the first button: with 8 buttons, both -1 and 8 become
  // 0.
  if (index < 0 || index >= static_cast<int>(buttons.size())) index = 0;
  MenuButton* b = buttons[static_cast<std::size_t>(index)].Get();
  if (!b || !b->GetGameObject()->ActiveSelf()) return;
  // OnButtonSelect reads the flag as a member, because the select event carries no feedback
  // argument. The old value is put back afterwards, so a silent selection by code does not mute
  // the player's next move. This relies on the event arriving within Select.
  const bool old = selectFeedback;
  selectFeedback = feedback;
  if (b->IsSelected()) {
    OnButtonSelect(b);  // already selected: no select event, the cursor still comes back
  } else {
    b->Select();
  }
  selectFeedback = old;
}

void Qvn_MainMenuButtonCtrl::SetButtonInteractable(const std::string& name, bool interactable) {
  if (MenuButton* b = Find(name)) b->SetInteractable(interactable);
}

void Qvn_MainMenuButtonCtrl::HideCursor() {
  if (MainMenuSelectCursor* c = selectCursor.Get()) c->SetVisible(false);
}

// Places inactive buttons as well, unlike the slides, so one that is activated later does not
// appear at its old place.
void Qvn_MainMenuButtonCtrl::ResetToHidden() {
  HideCursor();
  for (const auto& ref : buttons)
    if (eng::RectTransform* rt = RectOf(ref.Get())) rt->SetAnchoredPosition(hiddenOffset);
}

// The busy flag is normally cleared when a slide completes. A stopped slide cannot be relied on to
// get there, so the flag is cleared by hand.
void Qvn_MainMenuButtonCtrl::StopSlide() {
  slide_.Kill();
  slide_ = {};
  isBusy = false;
}

void Qvn_MainMenuButtonCtrl::SlideIn(std::function<void()> then) {
  // A slide still under way is dropped first, otherwise two tweens would pull the same buttons to
  // different places.
  StopSlide();
  SlideVisibleTo({0, 0}, kSlideInTime, std::nullopt, eng::Ease::Linear, std::move(then));
}

void Qvn_MainMenuButtonCtrl::SlideOut(bool animated, std::function<void()> then) {
  HideCursor();
  StopSlide();
  // Without animation the buttons jump, the column never becomes busy, and then runs before
  // SlideOut returns.
  if (!animated) {
    for (const auto& ref : buttons)
      if (MenuButton* b = ref.Get(); b && b->GetGameObject()->ActiveSelf())
        if (eng::RectTransform* rt = RectOf(b)) rt->SetAnchoredPosition(hiddenOffset);
    if (then) then();
    return;
  }
  SlideVisibleTo(hiddenOffset, kSlideOutTime, eng::Ease::Linear, eng::Ease::InSine, std::move(then));
}

// The buttons move one after another, kStagger apart; the column is busy until the last arrives.
void Qvn_MainMenuButtonCtrl::SlideVisibleTo(eng::Vec2 target, float time, std::optional<eng::Ease> buttonEase,
                                            eng::Ease columnEase, std::function<void()> then) {
  isBusy = true;
  eng::Ref<Qvn_MainMenuButtonCtrl> self(this);
  slide_ = eng::Tweens::NewSequence().SetLink(self);
  // Counts the active buttons only, so a hidden one leaves no pause: with the third button hidden,
  // the fourth starts at 2 * kStagger. A button without a RectTransform does not move but still
  // takes its turn.
  int k = 0;
  for (const auto& ref : buttons) {
    MenuButton* b = ref.Get();
    if (!b || !b->GetGameObject()->ActiveSelf()) continue;
    if (eng::RectTransform* rt = RectOf(b)) {
      eng::Tween t = AnchoredTo(rt, target, time);
      if (buttonEase) t.SetEase(*buttonEase);
      slide_.Insert(kStagger * static_cast<float>(k), std::move(t));
    }
    ++k;
  }
  // The slide and the busy flag are cleared before then runs, so a callback that starts another
  // slide does not have its new state wiped afterwards.
  slide_.SetEase(columnEase).OnComplete([self, then = std::move(then)] {
    auto* c = self.Get();
    if (!c) return;
    c->slide_ = {};
    c->isBusy = false;
    if (then) then();
  });
}

// ---- title panel ----

void Qvn_Panel_MainMenu::OnInit() {
  instance_ = this;
  if (Qvn_MainMenuButtonCtrl* col = menuButtonCtrl.Get()) {
    // The column's buttons must be hooked before a click can reach the handler set on the next
    // line.
    col->Init();
    col->onBtnClick = [this](MenuButton* b) { OnTitleButtonClick(b); };
  }
  if (Qvn_ManualMenuCtrl* manual = manualMenuCtrl.Get()) manual->Init();
  // The normal and the extra rank menu get the same wiring. Each leads to the one character menu,
  // and the back callback remembers which rank menu opened it, so going back restores the rank
  // header and returns to that menu.
  for (Qvn_RankSelectMenuCtrl* m : {rankSelectMenuCtrl.Get(), rankExtraSelectMenuCtrl.Get()}) {
    if (!m) continue;
    m->Init();
    m->onGoToPlaneSelect = [this](Qvn_RankSelectMenuCtrl* from) {
      eng::Ref<Qvn_RankSelectMenuCtrl> back(from);
      SetHeader(Qvn_MenuTitleType::PlayerSelect);
      eng::Ref<Qvn_Panel_MainMenu> self(this);
      if (Qvn_CharacterSelectMenuCtrl* c = characterSelectMenuCtrl.Get())
        c->Open([self, back] {
          if (auto* p = self.Get()) p->SetHeader(Qvn_MenuTitleType::RankSelect);
          if (back) back->OnPlaneSelectBack();
        });
    };
  }
  if (Qvn_CharacterSelectMenuCtrl* c = characterSelectMenuCtrl.Get())
    c->onSelectFinish = [this](PlayerCharacter pc) { OnPlaneChosen(pc); };
  if (Qvn_ReplayMenuCtrl* r = replayMenuCtrl.Get())
    r->onSelectFinish = [this](const std::string& name, std::int32_t stage) { OnReplayChosen(name, stage); };
}

void Qvn_Panel_MainMenu::OnDestroy() {
  // Only the registered panel clears the pointer, so a newer panel that has already taken its
  // place stays registered.
  if (instance_.Get() == this) instance_.Reset();
}

// One busy part is enough to refuse input: the panel itself, the button column or a menu opened
// from it. Parts that are not assigned count as idle.
bool Qvn_Panel_MainMenu::AcceptsInput() const {
  if (isBusy) return false;
  if (const auto* col = menuButtonCtrl.Get(); col && col->IsBusy()) return false;
  for (const Qvn_RankSelectMenuCtrl* m : {rankSelectMenuCtrl.Get(), rankExtraSelectMenuCtrl.Get()})
    if (m && m->IsBusy()) return false;
  if (const auto* c = characterSelectMenuCtrl.Get(); c && c->IsBusy()) return false;
  if (const auto* s = stageSelectMenuCtrl.Get(); s && s->IsBusy()) return false;
  if (const auto* m = manualMenuCtrl.Get(); m && m->IsBusy()) return false;
  if (const auto* r = playerDataMenuCtrl.Get(); r && r->IsBusy()) return false;
  if (const auto* o = optionMenuCtrl.Get(); o && o->IsBusy()) return false;
  if (const auto* r = replayMenuCtrl.Get(); r && r->IsBusy()) return false;
  return true;
}

void Qvn_Panel_MainMenu::RefreshExtraButton() {
  // When no unlock check has been set, the extra button counts as locked.
  if (Qvn_MainMenuButtonCtrl* col = menuButtonCtrl.Get())
    col->SetButtonInteractable("btn_extrastart", isAnyExtraStageUnlocked && isAnyExtraStageUnlocked());
}

void Qvn_Panel_MainMenu::Show() {
  // An intro left from an earlier Show is stopped first, so its callbacks cannot start a second
  // slide or select a button too early.
  intro_.Kill();
  GetGameObject()->SetActive(true);
  if (Qvn_MenuTitleCtrl* header = menuTitleCtrl.Get()) header->ShowTitle(Qvn_MenuTitleType::None);
  Qvn_MainMenuButtonCtrl* col = menuButtonCtrl.Get();
  if (col) col->ResetToHidden();
  // Asked again on each showing, since a stage may have been unlocked since the last one.
  RefreshExtraButton();
  isBusy = true;
  eng::Ref<Qvn_Panel_MainMenu> self(this);
  intro_ = eng::Tweens::NewSequence().SetLink(self);
  intro_.InsertCallback(kPortraitDelay, [self] {
    if (auto* p = self.Get())
      if (Qvn_MainMenuPortrait* portrait = p->mainMenuPortrait.Get()) portrait->Show(true, true);
  });
  // The intro only triggers the slide, which then runs as the column's own tween. The panel stays
  // busy until the last button arrives, and that can be after intro_ has completed, so Hide has to
  // stop both.
  intro_.InsertCallback(kSlideDelay, [self] {
    auto* p = self.Get();
    Qvn_MainMenuButtonCtrl* c = p ? p->menuButtonCtrl.Get() : nullptr;
    if (!c) return;
    c->SlideIn([self] {
      auto* panel = self.Get();
      // The panel may have been hidden during the slide; selecting then would give focus to a
      // button that is not on screen.
      if (!panel || !panel->IsShowing()) return;
      panel->isBusy = false;
      // Feedback is off because the panel makes this selection, so no select sound or shake
      // accompanies it.
      panel->menuButtonCtrl->SelectByName("btn_gamestart", false);
    });
  });
  intro_.OnComplete([self] {
    if (auto* p = self.Get()) p->intro_ = {};
  });
}

void Qvn_Panel_MainMenu::Hide() {
  // Everything that could still finish later stops here, and no busy flag
  // survives: a stale one would refuse input on the next showing.
  intro_.Kill();
  intro_ = {};
  fade_.Kill();
  fade_ = {};
  isBusy = false;
  if (Qvn_MainMenuButtonCtrl* col = menuButtonCtrl.Get()) col->StopSlide();
  for (Qvn_RankSelectMenuCtrl* m : {rankSelectMenuCtrl.Get(), rankExtraSelectMenuCtrl.Get()})
    if (m) m->Close(false);
  if (Qvn_CharacterSelectMenuCtrl* c = characterSelectMenuCtrl.Get()) c->Close(false);
  if (Qvn_StageSelectMenuCtrl* s = stageSelectMenuCtrl.Get()) s->Close(false);
  if (Qvn_PlayerDataMenuCtrl* r = playerDataMenuCtrl.Get()) r->Close(false);
  if (Qvn_ReplayMenuCtrl* r = replayMenuCtrl.Get()) r->Close(false);
  // FadeToBlackThen leaves the mask active and black when it ends. It is switched off here, or the
  // next showing would start covered.
  if (eng::Image* mask = topBlackMask.Get()) mask->GetGameObject()->SetActive(false);
  if (Qvn_MainMenuBg* bg = mainMenuBg.Get()) bg->Hide(false);
  if (Qvn_MenuTitleCtrl* header = menuTitleCtrl.Get()) header->Hide();
  GetGameObject()->SetActive(false);
  // Nothing of the title draws until it shows again, and its pictures (two
  // backgrounds, the sheets, four portraits) are the biggest a run would
  // otherwise carry: they go, and their first draw reads them again.
  std::vector<eng::Image*> images;
  // The second argument includes inactive children, which is needed because the panel has just
  // been deactivated. This also comes after the deactivation so that nothing draws a texture again
  // once it is evicted.
  GetGameObject()->GetComponentsInChildren(images, true);
  for (const eng::Image* img : images)
    for (const auto* sprite : {img->GetSprite().get(), img->GetOverrideSprite().get()})
      if (sprite && sprite->GetTexture()) sprite->GetTexture()->Evict();
}

void Qvn_Panel_MainMenu::OnTitleButtonClick(MenuButton* button) {
  if (!button) return;
  const std::string name = button->GetGameObject()->GetName();
  static const std::set<std::string> kKnown = {"btn_gamestart",  "btn_extrastart", "btn_practice", "btn_replay",
                                               "btn_playerdata", "btn_manual",     "btn_option",   "btn_quit"};
  // Unknown names leave before isBusy is set, so a button without an action cannot lock the panel.
  if (!kKnown.count(name)) return;
  // Remembered for ReturnToTitleButtons, since start and practice open the same rank menu and that
  // menu does not tell which button led to it.
  lastButtonName = name;
  isBusy = true;
  eng::Ref<Qvn_Panel_MainMenu> self(this);
  // The action waits for the blink to end with the panel busy, so a second click cannot slip in.
  // The name is captured by value and the panel by Ref, so neither depends on the button still
  // being there.
  button->BlinkThenInvoke([self, name] {
    auto* p = self.Get();
    if (!p || !p->IsShowing()) return;
    p->isBusy = false;
    // Quit leaves before the selection is cleared and the portrait hidden, so the title stays as
    // it was when no quit callback is set.
    if (name == "btn_quit") {
      if (quitGame) quitGame();
      return;
    }
    // The selection is dropped before a menu opens, so the clicked title button no longer holds
    // it. Each way back selects a button again.
    if (UIMgr* mgr = UIMgr::PeekInstance()) mgr->ClearSelection();
    if (Qvn_MainMenuPortrait* portrait = p->mainMenuPortrait.Get()) portrait->Hide(true);
    if (name == "btn_gamestart") {
      p->OpenRankMenu(p->rankSelectMenuCtrl.Get(), false);
    } else if (name == "btn_extrastart") {
      p->OpenRankMenu(p->rankExtraSelectMenuCtrl.Get(), false);
    } else if (name == "btn_practice") {
      // Practice uses the normal rank menu; only the flag passed along makes the difference, and
      // OnPlaneChosen reads it later.
      p->OpenRankMenu(p->rankSelectMenuCtrl.Get(), true);
    } else if (name == "btn_playerdata") {
      p->OpenPlayerData();
    } else if (name == "btn_manual") {
      p->OpenManual();
    } else if (name == "btn_option") {
      p->OpenOptions();
    } else if (name == "btn_replay") {
      p->OpenReplayMenu();
    } else {
      p->ReturnWithoutScreen(name);
    }
  });
}

void Qvn_Panel_MainMenu::OpenRankMenu(Qvn_RankSelectMenuCtrl* menu, bool practice) {
  // The column is moved away at once, unlike for the other menus, which hide just the cursor. That
  // is why the way back from here goes through ReturnToTitleButtons and slides the column in
  // again.
  if (Qvn_MainMenuButtonCtrl* col = menuButtonCtrl.Get()) col->SlideOut(false, {});
  // Set before the menu opens, so the mode of an earlier visit is already replaced by then.
  GameContext::isPracticeMode = practice;
  if (Qvn_MainMenuBg* bg = mainMenuBg.Get()) bg->Show(true);
  if (menu) menu->Open([this] { ReturnToTitleButtons(); });
  SetHeader(Qvn_MenuTitleType::RankSelect);
}

void Qvn_Panel_MainMenu::SetHeader(Qvn_MenuTitleType type) {
  if (Qvn_MenuTitleCtrl* header = menuTitleCtrl.Get()) header->SetTitle(type);
}

void Qvn_Panel_MainMenu::ShowPortraitAgain() {
  if (Qvn_MainMenuPortrait* portrait = mainMenuPortrait.Get()) portrait->Show(true, false);
}

void Qvn_Panel_MainMenu::OpenPlayerData() {
  Qvn_PlayerDataMenuCtrl* r = playerDataMenuCtrl.Get();
  // The click has already hidden the portrait and cleared the selection, so a missing menu must
  // still restore both or the title would be left without a selected button.
  if (!r) return ReturnWithoutScreen("btn_playerdata");
  if (Qvn_MainMenuButtonCtrl* col = menuButtonCtrl.Get()) col->HideCursor();
  r->Open([this] { ReturnFromPlayerData(); });
  SetHeader(Qvn_MenuTitleType::PlayerData);
}

void Qvn_Panel_MainMenu::ReturnFromPlayerData() {
  ShowPortraitAgain();
  SetHeader(Qvn_MenuTitleType::None);
  // Selecting the button again also brings back the cursor that was hidden on opening. The column
  // never moved, so no slide is needed.
  if (Qvn_MainMenuButtonCtrl* col = menuButtonCtrl.Get()) col->SelectByName("btn_playerdata", false);
}

void Qvn_Panel_MainMenu::OpenManual() {
  Qvn_ManualMenuCtrl* m = manualMenuCtrl.Get();
  if (!m) return ReturnWithoutScreen("btn_manual");
  if (Qvn_MainMenuButtonCtrl* col = menuButtonCtrl.Get()) col->HideCursor();
  // The header is left alone when the manual opens, so the way back has none to reset.
  m->Open([this] { ReturnFromManual(); });
}

void Qvn_Panel_MainMenu::ReturnFromManual() {
  ShowPortraitAgain();
  if (Qvn_MainMenuButtonCtrl* col = menuButtonCtrl.Get()) col->SelectByName("btn_manual", false);
}

void Qvn_Panel_MainMenu::OpenOptions() {
  Qvn_OptionMenuCtrl* options = optionMenuCtrl.Get();
  if (!options) {
    ReturnWithoutScreen("btn_option");
    return;
  }
  if (Qvn_MainMenuButtonCtrl* col = menuButtonCtrl.Get()) col->HideCursor();
  options->Open([this] { ReturnFromOptions(); });
}

void Qvn_Panel_MainMenu::ReturnFromOptions() {
  // Same order as the other returns: the portrait comes back first, then the button that opened
  // the menu is selected without sound.
  ShowPortraitAgain();
  if (Qvn_MainMenuButtonCtrl* col = menuButtonCtrl.Get()) col->SelectByName("btn_option", false);
}

void Qvn_Panel_MainMenu::OpenReplayMenu() {
  Qvn_ReplayMenuCtrl* r = replayMenuCtrl.Get();
  if (!r) return ReturnWithoutScreen("btn_replay");
  if (Qvn_MainMenuButtonCtrl* col = menuButtonCtrl.Get()) col->HideCursor();
  // This callback covers only leaving the menu without a choice. A chosen replay arrives through
  // onSelectFinish, which OnInit connects to OnReplayChosen.
  r->Open([this] { ReturnFromReplayMenu(); });
}

void Qvn_Panel_MainMenu::ReturnFromReplayMenu() {
  ShowPortraitAgain();
  if (Qvn_MainMenuButtonCtrl* col = menuButtonCtrl.Get()) col->SelectByName("btn_replay", false);
}

void Qvn_Panel_MainMenu::ReturnWithoutScreen(const std::string& name) {
  ShowPortraitAgain();
  if (Qvn_MainMenuButtonCtrl* col = menuButtonCtrl.Get()) col->SelectByName(name, false);
}

void Qvn_Panel_MainMenu::ReturnToTitleButtons() {
  Qvn_MainMenuButtonCtrl* col = menuButtonCtrl.Get();
  // Without a column there is nothing to slide or select, so the background and header are left as
  // they are too.
  if (!col) return;
  ShowPortraitAgain();
  if (Qvn_MainMenuBg* bg = mainMenuBg.Get()) bg->Hide(true);
  SetHeader(Qvn_MenuTitleType::None);
  // The button that opened the menu is selected again: after btn_practice the player is back on
  // btn_practice. Before a first click the name is empty and btn_gamestart is used.
  const std::string reselect = lastButtonName.empty() ? "btn_gamestart" : lastButtonName;
  // Stays set until the slide has finished, so no button can be clicked while it is still moving.
  isBusy = true;
  eng::Ref<Qvn_Panel_MainMenu> self(this);
  col->SlideIn([self, reselect] {
    auto* p = self.Get();
    if (!p || !p->IsShowing()) return;
    p->isBusy = false;
    p->menuButtonCtrl->SelectByName(reselect, false);
  });
}

void Qvn_Panel_MainMenu::OnPlaneChosen(PlayerCharacter character) {
  if (UIMgr* mgr = UIMgr::PeekInstance()) mgr->ClearSelection();
  PlayerStatus::character = character;
  // A practice run keeps the start stage already stored, while a normal run begins at the first.
  // The rank test comes second and wins over both, so the Extra rank starts the extra stage
  // whatever was stored.
  if (!GameContext::isPracticeMode) GameContext::startStage = StageIds::First;
  if (GameContext::gameRank == GameRank::Extra) GameContext::startStage = StageIds::Extra;
  FadeToBlackThen([] {
    if (startGame) startGame();
  });
}

void Qvn_Panel_MainMenu::OnReplayChosen(const std::string& fileName, std::int32_t stage) {
  // A practice choice made earlier in the session would otherwise still be set while the replay
  // starts.
  GameContext::isPracticeMode = false;
  GameContext::startStage = stage;
  // The file name is captured by value because the fade outlives this call and its argument.
  FadeToBlackThen([fileName] {
    if (UIMgr* mgr = UIMgr::PeekInstance()) mgr->ClearSelection();
    if (startReplay) startReplay(fileName);
  });
}

// The action runs when the fade ends, even without a mask, so the delay is the same either way. It
// is dropped if the panel has been destroyed by then.
void Qvn_Panel_MainMenu::FadeToBlackThen(std::function<void()> action) {
  eng::Image* mask = topBlackMask.Get();
  if (mask) {
    mask->GetGameObject()->SetActive(true);
    // The mask may still be opaque from the last fade; it is cleared on activation so that the
    // screen does not flash black.
    CommonUtil::SetAlpha(mask, 0.0f);
  }
  // Keeps a second choice from being made during the fade, which would restart it with another
  // action.
  isBusy = true;
  fade_.Kill();
  eng::Ref<eng::Image> maskRef(mask);
  eng::Ref<Qvn_Panel_MainMenu> self(this);
  // Past 1 the alpha clamps: black from about 0.867 s, the action at 1.3 s.
  fade_ = eng::Tweens::Float(0.0f, kFadeTo, kFadeTime,
                             [maskRef](float v) {
                               if (maskRef) CommonUtil::SetAlpha(maskRef.Get(), v);
                             })
              .SetEase(eng::Ease::Linear)
              .SetLink(self)
              .OnComplete([self, action = std::move(action)] {
                auto* p = self.Get();
                if (!p) return;
                // The panel's own state is settled before the action, which may hide this panel or
                // start another fade.
                p->fade_ = {};
                p->isBusy = false;
                if (action) action();
              });
}

}  // namespace qv
