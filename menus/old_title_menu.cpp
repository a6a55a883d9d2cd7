/*
 * Runs an older title screen: a column of named buttons leads to the options, the manual or the
 * character choice, and practice adds a stage list. The panel slides the column in, waits out a
 * click's blink, then runs the handler for that button's name. Each submenu is opened with a
 * callback that brings the column back, and a finished character choice fades the screen to black
 * before the game starts. Busy flags on the panel and its submenus cover the animations, and a
 * single raised flag makes the panel refuse input. Later code reads the practice flag and start
 * stage from GameContext.
 */
#include "menus/old_title_menu.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "core/common_util.h"
#include "core/routine_controller.h"
#include "data/game_settings.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "menus/menu_button_list.h"
#include "presentation/menu_widgets.h"
#include "stg/game_context_run.h"
#include "stg/menu_input.h"
#include "stg/player_status.h"
#include "stg/sound_effects.h"

namespace qv {

namespace {

// Gives null both for a null component and for one whose transform is not a RectTransform, so
// callers need just one check.
eng::RectTransform* RectOf(const eng::Component* c) {
  return c ? dynamic_cast<eng::RectTransform*>(c->GetTransform()) : nullptr;
}

// The anchored x of a button from where it is to `x`.
eng::Tween AnchoredXTo(eng::RectTransform* rt, float x, float time) {
  // The tween outlives this call, so it holds a Ref and looks the transform up on each step. Once
  // the transform is gone, reads give 0 and writes do nothing.
  eng::Ref<eng::Transform> ref(rt);
  return eng::Tweens::To<float>(
             [ref] {
               auto* r = dynamic_cast<eng::RectTransform*>(ref.Get());
               return r ? r->GetAnchoredPosition().x : 0.0f;
             },
             [ref](float v) {
               if (auto* r = dynamic_cast<eng::RectTransform*>(ref.Get())) {
                 // y is read back on every step and written unchanged, so the slide moves the
                 // button along x alone.
                 eng::Vec2 p = r->GetAnchoredPosition();
                 p.x = v;
                 r->SetAnchoredPosition(p);
               }
             },
             x, time)
      .SetEase(eng::Ease::Linear);
}

void ClearUISelection() {
  if (UIMgr* mgr = UIMgr::PeekInstance()) mgr->ClearSelection();
}

// Covers a share of the remaining gap each frame, so the motion slows as it nears `to`. With rate
// 6 and a 1/60 s frame the share is 0.1: 0 goes to 0.1, then 0.19. The clamp stops a long frame
// from overshooting: at 0.5 s the raw share of 3 becomes 1 and the result is `to` itself.
float Approach(float from, float to, float rate) {
  return from + (to - from) * std::clamp(rate * eng::Time::DeltaTime(), 0.0f, 1.0f);
}

}  // namespace

// ---- button column ----

void MainMenuButtonCtrl::Init() {
  // A second call must not hook the buttons again, so the flag is checked before anything else.
  if (initialised_) return;
  initialised_ = true;
  buttons = HookMenuButtons(
      GetGameObject(), [this](MenuButton* b) { OnButtonClick(b); }, [this](MenuButton* b) { OnButtonSelect(b); },
      [this](MenuButton*) { OnButtonCancel(); });
}

// Skips buttons that no longer exist and returns the first with this exact object name, or null.
// The names are the keys that tie the column to the panel's handlers.
MenuButton* MainMenuButtonCtrl::Find(const std::string& name) const {
  for (const auto& ref : buttons)
    if (MenuButton* b = ref.Get(); b && b->GetGameObject()->GetName() == name) return b;
  return nullptr;
}

// Moves the cursor whether or not the sound is muted; selectSound silences the effect alone, which
// SelectByName relies on.
void MainMenuButtonCtrl::OnButtonSelect(MenuButton* b) {
  selected = b;
  if (MainMenuSelectCursor* cursor = selectCursor.Get()) cursor->FollowItem(b->GetTransform());
  if (selectSound) SoundEffects::PlaySE("se_select00");
}

void MainMenuButtonCtrl::OnButtonClick(MenuButton* b) {
  SoundEffects::PlaySE("se_ok00");
  if (onBtnClick) onBtnClick(b);
}

// Cancel on the title does not leave it. The first press moves the selection to btn_quit, and a
// press while btn_quit is already selected does nothing, not even a sound.
void MainMenuButtonCtrl::OnButtonCancel() {
  const MenuButton* current = selected.Get();
  if (current && current->GetGameObject()->GetName() == "btn_quit") return;
  // Selected without its own sound, because the cancel sound on the next line stands for the whole
  // action.
  SelectByName("btn_quit", false);
  SoundEffects::PlaySE("se_cancel00");
}

// Selects a button from code, with or without the select sound. An unknown name changes nothing.
void MainMenuButtonCtrl::SelectByName(const std::string& name, bool sound) {
  MenuButton* b = Find(name);
  if (!b) return;
  // The flag is changed just for this call and then put back to its former value, so a silent
  // selection does not mute the player's later moves.
  const bool old = selectSound;
  selectSound = sound;
  if (b->IsSelected())
    OnButtonSelect(b);  // no select event for the selected button; the cursor still comes back
  else
    b->Select();
  selectSound = old;
}

void MainMenuButtonCtrl::HideCursor() {
  if (MainMenuSelectCursor* c = selectCursor.Get()) c->SetVisible(false);
}

// Puts the buttons at hiddenX at once and keeps each one's y, which is where SlideIn expects to
// start from.
void MainMenuButtonCtrl::ResetToHidden() {
  HideCursor();
  for (const auto& ref : buttons)
    if (eng::RectTransform* rt = RectOf(ref.Get())) rt->SetAnchoredPosition({hiddenX, rt->GetAnchoredPosition().y});
}

// Brings the buttons to x 0 one after another. isBusy stays up until the last has arrived, and
// `then` runs after it is cleared.
void MainMenuButtonCtrl::SlideIn(std::function<void()> then) {
  slide_.Kill();
  isBusy = true;
  eng::Ref<MainMenuButtonCtrl> self(this);
  slide_ = eng::Tweens::NewSequence().SetLink(self);
  float at = 0.0f;
  for (const auto& ref : buttons) {
    if (eng::RectTransform* rt = RectOf(ref.Get())) slide_.Insert(at, AnchoredXTo(rt, 0.0f, kSlideInTime));
    // The offset grows even for a button that is gone, so the others keep their timing: the third
    // button starts at 2 * kStagger either way.
    at += kStagger;
  }
  slide_.OnComplete([self, then = std::move(then)] {
    if (auto* c = self.Get()) c->isBusy = false;
    if (then) then();
  });
}

// Counterpart of SlideIn. The cursor goes first, since the button it follows is about to leave.
void MainMenuButtonCtrl::SlideOut(bool animated, std::function<void()> then) {
  HideCursor();
  slide_.Kill();
  if (!animated) {
    for (const auto& ref : buttons)
      if (eng::RectTransform* rt = RectOf(ref.Get())) rt->SetAnchoredPosition({hiddenX, rt->GetAnchoredPosition().y});
    // Without animation `then` runs before this method returns, whereas the animated path calls it
    // from the tween's completion.
    if (then) then();
    return;
  }
  isBusy = true;
  eng::Ref<MainMenuButtonCtrl> self(this);
  slide_ = eng::Tweens::NewSequence().SetLink(self);
  float at = 0.0f;
  for (const auto& ref : buttons) {
    if (eng::RectTransform* rt = RectOf(ref.Get())) slide_.Insert(at, AnchoredXTo(rt, hiddenX, kSlideOutTime));
    at += kStagger;
  }
  // Each button's tween is linear; this ease is set on the sequence that holds them all.
  slide_.SetEase(eng::Ease::InSine).OnComplete([self, then = std::move(then)] {
    if (auto* c = self.Get()) c->isBusy = false;
    if (then) then();
  });
}

// ---- panel ----

void Panel_MainMenu::OnInit() {
  // Wires the two ways out of the menus into the panel: a click in the column goes to
  // OnMainButtonClicked, and a finished character choice goes to StartGameWithCharacter.
  if (MainMenuButtonCtrl* col = menuButtonCtrl.Get()) {
    col->Init();
    col->onBtnClick = [this](MenuButton* b) { OnMainButtonClicked(b); };
  }
  if (CharacterSelectMenuCtrl* c = characterSelectMenuCtrl.Get())
    c->onSelectFinish = [this](PlayerCharacter pc) { StartGameWithCharacter(pc); };
}

// Starts with the portrait at full alpha and the column hidden, then slides the buttons in after
// kSlideDelay. isBusy is raised now so that the wait refuses input as well as the slide.
void Panel_MainMenu::Show() {
  GetGameObject()->SetActive(true);
  if (MainMenuPortrait* portrait = mainMenuPortrait.Get()) portrait->Show(false);
  if (MainMenuButtonCtrl* col = menuButtonCtrl.Get()) col->ResetToHidden();
  isBusy = true;
  eng::Ref<Panel_MainMenu> self(this);
  RoutineController::DelayCall(kSlideDelay, [self] {
    // The panel may have been destroyed or hidden during the delay, so both are checked before the
    // slide starts.
    if (auto* p = self.Get(); p && p->IsShowing()) p->SlideInThenSelect("btn_gamestart");
  });
}

void Panel_MainMenu::SlideInThenSelect(const std::string& name) {
  MainMenuButtonCtrl* col = menuButtonCtrl.Get();
  if (!col) {
    // With no column there is no slide to end, so the flag raised by Show has to be lowered here
    // or the panel would go on refusing input.
    isBusy = false;
    return;
  }
  isBusy = true;
  eng::Ref<Panel_MainMenu> self(this);
  col->SlideIn([self, name] {
    auto* p = self.Get();
    if (!p) return;
    // The column has already cleared its own flag when this callback runs, so both are down by the
    // time the button is selected.
    p->isBusy = false;
    if (MainMenuButtonCtrl* c = p->menuButtonCtrl.Get()) c->SelectByName(name, false);
  });
}

// Closes the character and stage menus without animation, which also stops their tweens, so
// neither is left half faded for the next Show.
void Panel_MainMenu::Hide() {
  GetGameObject()->SetActive(false);
  if (eng::Image* mask = topBlackMask.Get()) mask->GetGameObject()->SetActive(false);
  if (CharacterSelectMenuCtrl* c = characterSelectMenuCtrl.Get()) c->Close(false);
  if (StageSelectMenuCtrl* s = stageSelectMenuCtrl.Get()) s->Close(false);
}

// Input is accepted only when the panel and all four of these parts are idle. A part that is not
// set counts as idle. For example, a character menu still fading out keeps the column from taking
// keys even after its slide has ended.
bool Panel_MainMenu::AcceptsInput() const {
  if (isBusy) return false;
  if (const auto* col = menuButtonCtrl.Get(); col && col->IsBusy()) return false;
  if (const auto* o = optionMenuCtrl.Get(); o && o->IsBusy()) return false;
  if (const auto* c = characterSelectMenuCtrl.Get(); c && c->IsBusy()) return false;
  if (const auto* s = stageSelectMenuCtrl.Get(); s && s->IsBusy()) return false;
  return true;
}

void Panel_MainMenu::OnMainButtonClicked(MenuButton* button) {
  if (!button) return;
  const std::string name = button->GetGameObject()->GetName();
  static const std::set<std::string> kKnown = {"btn_gamestart", "btn_practice", "btn_manual", "btn_option", "btn_quit"};
  // An unknown name is dropped before isBusy is raised, because no handler would follow to lower
  // it.
  if (!kKnown.count(name)) return;
  isBusy = true;
  eng::Ref<Panel_MainMenu> self(this);
  // Only the name is carried through the blink. The panel is looked up again afterwards, since it
  // may be gone by then.
  button->BlinkThenInvokeAfter(kClickWait, [self, name] {
    if (auto* p = self.Get()) p->RunHandler(name);
  });
}

void Panel_MainMenu::RunHandler(const std::string& name) {
  // Lowered before any branch, because quit and options return early. Submenus that animate raise
  // their own flags.
  isBusy = false;
  if (name == "btn_quit") {
    if (quitApplication) quitApplication();
    return;
  }
  // Must come before the submenus open: they select a button of their own as they do, and clearing
  // afterwards would drop that selection.
  ClearUISelection();
  MainMenuButtonCtrl* col = menuButtonCtrl.Get();
  if (name == "btn_option") {
    // Options leave the column where it is and hide just the cursor, so ReturnFromOptions needs to
    // reselect the button but not slide anything.
    if (col) col->HideCursor();
    if (OptionMenuCtrl* o = optionMenuCtrl.Get()) o->Open([this] { ReturnFromOptions(); });
    return;
  }
  if (MainMenuPortrait* portrait = mainMenuPortrait.Get()) portrait->Hide(true);
  if (name == "btn_manual") {
    if (col) col->SlideOut(true, {});
    if (MainMenuBg* bg = mainMenuBg.Get()) bg->FadeIn();
    if (ManualMenuCtrl* manual = manualMenuCtrl.Get()) manual->Open([this] { ReturnFromManual(); });
    return;
  }
  // The column vanishes at once here because the character choice takes its place in the same
  // step; the manual lets it slide out instead.
  if (col) col->SlideOut(false, {});
  OpenCharacterSelect(name == "btn_practice");
}

void Panel_MainMenu::OpenCharacterSelect(bool practice) {
  // Set before the menu opens. OnConfirm reads it to decide whether a stage must be chosen, and
  // StartGameWithCharacter to decide whether to keep that stage.
  GameContext::isPracticeMode = practice;
  if (CharacterSelectMenuCtrl* c = characterSelectMenuCtrl.Get()) c->Open([this] { ReturnFromCharacterSelect(); });
}

// Serves both btn_gamestart and btn_practice, and selects btn_gamestart in either case.
void Panel_MainMenu::ReturnFromCharacterSelect() {
  if (MainMenuPortrait* portrait = mainMenuPortrait.Get()) portrait->Show(true);
  SlideInThenSelect("btn_gamestart");
}

void Panel_MainMenu::ReturnFromManual() {
  if (MainMenuBg* bg = mainMenuBg.Get()) bg->FadeOut();
  if (MainMenuPortrait* portrait = mainMenuPortrait.Get()) portrait->Show(true);
  SlideInThenSelect("btn_manual");
}

void Panel_MainMenu::ReturnFromOptions() {
  if (MainMenuButtonCtrl* col = menuButtonCtrl.Get()) col->SelectByName("btn_option", false);
}

void Panel_MainMenu::StartGameWithCharacter(PlayerCharacter character) {
  ClearUISelection();
  PlayerStatus::character = character;
  // A normal game starts at stage 1, while practice keeps the stage stored by the stage list. If
  // stage 4 was picked, 4 stays, unless the Extra rank on the next line replaces it with 100.
  if (!GameContext::isPracticeMode) GameContext::startStage = 1;
  // This set chooses no difficulty: an Extra left in the run context starts the Extra stage.
  if (GameContext::gameRank == GameRank::Extra) GameContext::startStage = 100;
  FadeToBlackThen([] {
    if (startGame) startGame();
  });
}

// Fades topBlackMask in and runs `action` once the fade has ended. The panel counts as busy until
// then, so no other choice can be made by key.
void Panel_MainMenu::FadeToBlackThen(std::function<void()> action) {
  eng::Image* mask = topBlackMask.Get();
  if (mask) {
    mask->GetGameObject()->SetActive(true);
    // The mask may still hold the alpha of an earlier fade, so it is reset to avoid starting out
    // dark.
    CommonUtil::SetAlpha(mask, 0.0f);
  }
  isBusy = true;
  fade_.Kill();
  eng::Ref<eng::Image> maskRef(mask);
  eng::Ref<Panel_MainMenu> self(this);
  fade_ = eng::Tweens::Float(0.0f, kFadeTo, kFadeTime, [maskRef](float v) { CommonUtil::SetAlpha(maskRef.Get(), v); })
              .SetEase(eng::Ease::Linear)
              .SetLink(self)
              .OnComplete([self, action = std::move(action)] {
                if (auto* p = self.Get()) p->isBusy = false;
                if (action) action();
              });
}

// ---- background and portrait ----

void MainMenuBg::FadeIn() {
  // Alpha is zeroed before the object becomes active, so the background does not appear at its old
  // strength.
  if (eng::CanvasGroup* g = canvasGroup.Get()) g->SetAlpha(0.0f);
  state = FadeState::FadeIn;
  GetGameObject()->SetActive(true);
}

// Only switches the state; Update does the fading from whatever alpha is current, so a fade-in can
// be reversed halfway without a jump.
void MainMenuBg::FadeOut() { state = FadeState::FadeOut; }

// Advances the current fade by one frame and does nothing when no fade is set or the group is
// missing.
void MainMenuBg::Update() {
  eng::CanvasGroup* g = canvasGroup.Get();
  if (!g || state == FadeState::None) return;
  if (state == FadeState::FadeIn) {
    g->SetAlpha(Approach(g->GetAlpha(), 1.0f, 6.0f));
    // Each step covers only part of the gap, so the fade needs a cut-off to end. At 60 frames a
    // second the gap shrinks to 0.9 of itself per frame and falls below 0.001 after about 66
    // frames; the alpha is then set to exactly 1.
    if (std::fabs(1.0f - g->GetAlpha()) < 0.001f) {
      g->SetAlpha(1.0f);
      state = FadeState::None;
    }
    return;
  }
  g->SetAlpha(Approach(g->GetAlpha(), 0.0f, 4.0f));
  if (std::fabs(g->GetAlpha()) < 0.001f) {
    state = FadeState::None;
    // Switched off only when the fade has ended, so the background stays visible on its way out.
    GetGameObject()->SetActive(false);
  }
}

// Remembers the image's alpha as the level that Show fades to. Show and Hide both call this first,
// because reading it after a fade has changed the image would store the wrong level.
void MainMenuPortrait::Init() {
  if (initialised_) return;
  initialised_ = true;
  if (eng::Image* img = img_portrait.Get()) alpha_ = img->GetColor().a;
}

void MainMenuPortrait::SetAlpha(float a) {
  if (eng::Image* img = img_portrait.Get()) CommonUtil::SetAlpha(img, a);
}

void MainMenuPortrait::Show(bool animated) {
  Init();
  // A running Hide would switch the object off when it completes, so it is stopped before the
  // portrait is shown again.
  tween_.Kill();
  GetGameObject()->SetActive(true);
  if (!animated) {
    SetAlpha(alpha_);
    return;
  }
  SetAlpha(0.0f);
  eng::Ref<MainMenuPortrait> self(this);
  tween_ = eng::Tweens::Float(0.0f, alpha_, kFadeInTime, [self](float a) {
             if (auto* p = self.Get()) p->SetAlpha(a);
           }).SetLink(self);
}

void MainMenuPortrait::Hide(bool animated) {
  Init();
  tween_.Kill();
  if (!animated) {
    GetGameObject()->SetActive(false);
    return;
  }
  const eng::Image* img = img_portrait.Get();
  eng::Ref<MainMenuPortrait> self(this);
  // Starts from the present alpha rather than alpha_, so hiding during a fade-in continues
  // smoothly from there.
  tween_ = eng::Tweens::Float(img ? img->GetColor().a : 0.0f, 0.0f, kFadeOutTime,
                              [self](float a) {
                                if (auto* p = self.Get()) p->SetAlpha(a);
                              })
               .SetLink(self)
               .OnComplete([self] {
                 if (auto* p = self.Get()) p->GetGameObject()->SetActive(false);
               });
}

// ---- manual ----

void ManualMenuCtrl::Open(std::function<void()> back) {
  back_ = std::move(back);
  GetGameObject()->SetActive(true);
  MenuButton* cancel = btn_cancel.Get();
  if (!cancel) return;
  eng::Ref<ManualMenuCtrl> self(this);
  cancel->onCancel = [self](MenuButton*) {
    auto* m = self.Get();
    if (!m) return;
    SoundEffects::PlaySE("se_cancel00");
    m->GetGameObject()->SetActive(false);
    // The callback is moved out of the member before it runs, so it is used once and can safely be
    // replaced by another Open.
    if (auto back = std::exchange(m->back_, nullptr)) back();
  };
  cancel->Select();
}

// ---- character choice ----

float CharacterSelect_Character::GetAlpha() const {
  const eng::Image* img = img_character.Get();
  return img ? img->GetColor().a : 0.0f;
}

void CharacterSelect_Character::SetAlpha(float a) {
  if (eng::Image* img = img_character.Get()) CommonUtil::SetAlpha(img, a);
}

float CharacterSelect_CharacterInfo::GetAlpha() const {
  const eng::CanvasGroup* g = canvasGroup.Get();
  return g ? g->GetAlpha() : 0.0f;
}

void CharacterSelect_CharacterInfo::SetAlpha(float a) {
  if (eng::CanvasGroup* g = canvasGroup.Get()) g->SetAlpha(a);
}

// One button carries both confirm and cancel for this menu. Choosing a character is not a button
// action: Update reads left and right directly.
void CharacterSelectMenuCtrl::Awake() {
  if (MenuButton* ok = btn_OkAndCancel.Get()) {
    ok->onClick = [this](MenuButton*) { OnConfirm(); };
    ok->onCancel = [this](MenuButton*) { OnCancel(); };
  }
}

void CharacterSelectMenuCtrl::EnableInput(bool on) {
  inputEnabled = on;
  MenuButton* ok = btn_OkAndCancel.Get();
  if (on) {
    if (ok) ok->Select();
  } else if (ok && ok->IsSelected()) {
    ClearUISelection();
  }
}

// Reopens on the character shown last time, because currentIndex is kept between visits.
void CharacterSelectMenuCtrl::Open(std::function<void()> back) {
  GetGameObject()->SetActive(true);
  // An animated Close leaves the group at alpha 0, so it must be restored or the menu would open
  // invisible.
  if (eng::CanvasGroup* g = canvasGroup.Get()) g->SetAlpha(1.0f);
  back_ = std::move(back);
  ShowItem(currentIndex, true);
  EnableInput(true);
  isBusy = true;
  // This handle may still hold the closing fade, whose completion would switch the menu off again.
  busy_.Kill();
  eng::Ref<CharacterSelectMenuCtrl> self(this);
  // The tween changes nothing and serves purely as a timer that lowers isBusy after kOpenBusyTime.
  busy_ = eng::Tweens::Float(0.0f, 1.0f, kOpenBusyTime, [](float) {}).SetLink(self).OnComplete([self] {
    if (auto* c = self.Get()) c->isBusy = false;
  });
}

void CharacterSelectMenuCtrl::Update() {
  if (!inputEnabled || isBusy || characterItems.empty() || !MenuInput::IsHorizontalPressed()) return;
  const int n = static_cast<int>(characterItems.size());
  const int step = MenuInput::GetHorizontalAxis() > 0.0f ? 1 : -1;
  SoundEffects::PlaySE("se_select00");
  // Adding n before the second remainder handles the step left from the first item, as % keeps a
  // negative sign in C++. With three items, index 0 and step -1 give -1, then 2; index 2 and step
  // 1 give 0.
  ShowItem(((currentIndex + step) % n + n) % n, false);
}

void CharacterSelectMenuCtrl::ShowItem(int index, bool opening) {
  // Rejects any index when the list is empty, and leaves currentIndex as it was.
  if (index < 0 || index >= static_cast<int>(characterItems.size())) return;
  currentIndex = index;
  for (int i = 0; i < static_cast<int>(characterItems.size()); ++i) {
    if (i == index) continue;
    const OldCharacterItem& other = characterItems[static_cast<std::size_t>(i)];
    if (auto* c = other.character.Get()) c->Hide(opening);
    if (auto* info = other.characterInfo.Get()) info->Hide(opening);
  }
  const OldCharacterItem& item = characterItems[static_cast<std::size_t>(index)];
  if (auto* c = item.character.Get()) {
    c->Show(false, opening);
    // Placed last among its siblings, after the items that are being hidden.
    c->GetTransform()->SetAsLastSibling();
  }
  if (auto* info = item.characterInfo.Get()) {
    info->Show(!opening, opening);
    info->GetTransform()->SetAsLastSibling();
  }
}

void CharacterSelectMenuCtrl::Finish(PlayerCharacter c) {
  SoundEffects::PlaySE("se_ok00");
  if (onSelectFinish) onSelectFinish(c);
}

void CharacterSelectMenuCtrl::OnConfirm() {
  if (currentIndex < 0 || currentIndex >= static_cast<int>(characterItems.size())) return;
  // Only the first character was ever finished in this set.
  if (characterItems[static_cast<std::size_t>(currentIndex)].planeType != PlayerCharacter::Velda) return;
  if (!GameContext::isPracticeMode) {
    Finish(PlayerCharacter::Velda);
    return;
  }
  SoundEffects::PlaySE("se_ok00");
  // Left, right and confirm must stop acting here while the stage list is open. Its back callback
  // turns them on again, which also reselects this menu's button.
  EnableInput(false);
  UIMgr* mgr = UIMgr::PeekInstance();
  Panel_MainMenu* panel = mgr ? mgr->GetPanel<Panel_MainMenu>() : nullptr;
  StageSelectMenuCtrl* stages = panel ? panel->stageSelectMenuCtrl.Get() : nullptr;
  if (!stages) return;
  eng::Ref<CharacterSelectMenuCtrl> self(this);
  stages->Open(
      [self](int stage) {
        // Stored before Finish, whose callback leads to StartGameWithCharacter, where practice
        // keeps this value.
        GameContext::startStage = stage;
        if (auto* c = self.Get()) c->Finish(PlayerCharacter::Velda);
      },
      [self] {
        if (auto* c = self.Get()) c->EnableInput(true);
      });
}

void CharacterSelectMenuCtrl::OnCancel() {
  SoundEffects::PlaySE("se_cancel00");
  // Copied first because Close clears back_. The callback then runs while this menu is still
  // fading, so the column slides in during the fade.
  std::function<void()> back = back_;
  Close(true);
  if (back) back();
}

// Drops the callback and the input, then either switches off at once or fades out from the current
// alpha.
void CharacterSelectMenuCtrl::Close(bool animated) {
  back_ = nullptr;
  EnableInput(false);
  busy_.Kill();
  if (!animated) {
    // No fade follows on this path to lower the flag, so it is done here.
    isBusy = false;
    GetGameObject()->SetActive(false);
    return;
  }
  for (const OldCharacterItem& item : characterItems)
    if (auto* info = item.characterInfo.Get(); info && info->IsShown()) info->Hide(false);
  isBusy = true;
  eng::CanvasGroup* g = canvasGroup.Get();
  eng::Ref<eng::CanvasGroup> group(g);
  eng::Ref<CharacterSelectMenuCtrl> self(this);
  busy_ = eng::Tweens::Float(g ? g->GetAlpha() : 1.0f, 0.0f, kCloseTime,
                             [group](float a) {
                               if (eng::CanvasGroup* cg = group.Get()) cg->SetAlpha(a);
                             })
              .SetLink(self)
              .OnComplete([self] {
                auto* c = self.Get();
                if (!c) return;
                c->isBusy = false;
                c->GetGameObject()->SetActive(false);
              });
}

// ---- stage choice ----

void StageSelectMenuCtrl::Init() {
  if (initialised_) return;
  initialised_ = true;
  eng::Ref<StageSelectMenuCtrl> self(this);
  std::vector<MenuButton*> found;
  GetGameObject()->GetComponentsInChildren(found, true);
  buttons.clear();
  for (std::size_t i = 0; i < found.size(); ++i) {
    MenuButton* b = found[i];
    buttons.emplace_back(b);
    const int stage = static_cast<int>(i) + 1;
    b->onClick = [self, stage](MenuButton*) {
      auto* s = self.Get();
      if (!s) return;
      SoundEffects::PlaySE("se_ok00");
      // Close clears chosen_, so it is copied first. The list is already switched off when the
      // callback receives the stage.
      std::function<void(int)> chosen = s->chosen_;
      s->Close(false);
      if (chosen) chosen(stage);
    };
    b->onSelect = [self](MenuButton*) {
      if (auto* s = self.Get(); s && s->selectSound) SoundEffects::PlaySE("se_select00");
    };
    b->onCancel = [self](MenuButton*) {
      auto* s = self.Get();
      if (!s) return;
      SoundEffects::PlaySE("se_cancel00");
      std::function<void()> back = s->back_;
      s->Close(true);
      if (back) back();
    };
  }
  // Must be read before Open shrinks the bar for its animation; read later, it would record the
  // collapsed size as the full one.
  if (eng::RectTransform* rt = RectOf(bgImg.Get())) fullSize_ = rt->GetSizeDelta();
}

void StageSelectMenuCtrl::EnableFirstSix() {
  // Indexes are one below the stage number, so stages 1 to kOpenStages can be pressed and the
  // later ones cannot.
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (MenuButton* b = buttons[i].Get()) b->SetInteractable(static_cast<int>(i) < kOpenStages);
}

void StageSelectMenuCtrl::Open(std::function<void(int)> chosen, std::function<void()> back) {
  Init();
  // A closing animation still under way would switch the list off at its end, so it is stopped
  // first.
  tween_.Kill();
  GetGameObject()->SetActive(true);
  chosen_ = std::move(chosen);
  back_ = std::move(back);
  if (!buttons.empty())
    if (MenuButton* first = buttons.front().Get()) {
      const bool old = selectSound;
      // The first button is selected by code, so its select sound is muted for this call and the
      // old setting is restored after it.
      selectSound = false;
      first->Select();
      selectSound = old;
    }
  EnableFirstSix();
  isBusy = true;
  eng::Ref<eng::Transform> bar(RectOf(bgImg.Get()));
  auto size = [bar] {
    auto* r = dynamic_cast<eng::RectTransform*>(bar.Get());
    return r ? r->GetSizeDelta() : eng::Vec2(0.0f);
  };
  auto setSize = [bar](eng::Vec2 v) {
    if (auto* r = dynamic_cast<eng::RectTransform*>(bar.Get())) r->SetSizeDelta(v);
  };
  // The bar opens in two steps: first to full width as a thin strip, then to full height. If the
  // full size were 600 by 300, it would go from 0 by 5 to 600 by 10, then to 600 by 300.
  setSize({0.0f, 5.0f});
  eng::Ref<StageSelectMenuCtrl> self(this);
  tween_ = eng::Tweens::NewSequence().SetLink(self);
  tween_.Append(eng::Tweens::To<eng::Vec2>(size, setSize, {fullSize_.x, 10.0f}, kStepTime).SetEase(eng::Ease::Linear));
  tween_.Append(eng::Tweens::To<eng::Vec2>(size, setSize, fullSize_, kStepTime).SetEase(eng::Ease::Linear));
  tween_.OnComplete([self] {
    if (auto* s = self.Get()) s->isBusy = false;
  });
}

// The animated close keeps the full width and shrinks the height to 0, then switches the object
// off. Both callbacks are cleared at once, so callers copy the one they need beforehand.
void StageSelectMenuCtrl::Close(bool animated) {
  tween_.Kill();
  chosen_ = nullptr;
  back_ = nullptr;
  if (!animated) {
    isBusy = false;
    GetGameObject()->SetActive(false);
    return;
  }
  eng::Ref<eng::Transform> bar(RectOf(bgImg.Get()));
  eng::Ref<StageSelectMenuCtrl> self(this);
  tween_ = eng::Tweens::NewSequence().SetLink(self);
  tween_.Append(eng::Tweens::To<eng::Vec2>(
                    [bar] {
                      auto* r = dynamic_cast<eng::RectTransform*>(bar.Get());
                      return r ? r->GetSizeDelta() : eng::Vec2(0.0f);
                    },
                    [bar](eng::Vec2 v) {
                      if (auto* r = dynamic_cast<eng::RectTransform*>(bar.Get())) r->SetSizeDelta(v);
                    },
                    {fullSize_.x, 0.0f}, kStepTime)
                    .SetEase(eng::Ease::Linear));
  tween_.OnComplete([self] {
    if (auto* s = self.Get()) s->GetGameObject()->SetActive(false);
  });
}

// ---- options ----

void OptionMenuArrow::SetVisible(bool visible) { GetGameObject()->SetActive(visible); }

void OptionMenuArrow::SetPositions(const eng::Vec3& leftWorld, const eng::Vec3& rightWorld) {
  if (eng::Image* l = arrow_left.Get()) l->GetTransform()->SetPosition(leftWorld);
  if (eng::Image* r = arrow_right.Get()) r->GetTransform()->SetPosition(rightWorld);
}

void OptionMenuItemBase::InitOnce() {
  if (isInitialised) return;
  // Set before OnInit runs, so a Refresh made from inside OnInit does not start it again.
  isInitialised = true;
  OnInit();
}

// Only the focused row reacts to left and right, and not while the menu is sliding. A row without
// an owner skips the sliding check.
void OptionMenuItemBase::Update() {
  const OptionMenuCtrl* menu = owner.Get();
  if (!isFocused || (menu && menu->IsBusy()) || !MenuInput::IsHorizontalPressed()) return;
  if (MenuInput::GetHorizontalAxis() > 0.0f)
    Increase();
  else
    Decrease();
}

namespace {
// Shows the shared arrow pair at a row's two markers, in world coordinates. A marker that is not
// set puts its arrow at the world origin.
void ShowArrowAt(OptionMenuArrow* arrow, const eng::Ref<eng::Transform>& left, const eng::Ref<eng::Transform>& right) {
  if (!arrow) return;
  arrow->SetVisible(true);
  const eng::Transform* l = left.Get();
  const eng::Transform* r = right.Get();
  arrow->SetPositions(l ? l->GetPosition() : eng::Vec3(0.0f), r ? r->GetPosition() : eng::Vec3(0.0f));
}
}  // namespace

void OptionMenu_BGMVolume::Refresh() {
  InitOnce();
  if (eng::Text* t = lb_Volume.Get()) t->SetText(std::to_string(GameSettings::bgmVolume));
}

void OptionMenu_BGMVolume::Decrease() {
  if (GameSettings::bgmVolume <= 0) return;
  // Moves in steps of 10 and stops at the ends: 5 goes to 0 here, and 95 goes to 100 in Increase.
  // At the end itself both return early, so nothing is applied again.
  GameSettings::bgmVolume = std::clamp(GameSettings::bgmVolume - 10, 0, 100);
  Refresh();
  GameSettings::ApplyBgmVolume();
}

void OptionMenu_BGMVolume::Increase() {
  if (GameSettings::bgmVolume >= 100) return;
  GameSettings::bgmVolume = std::clamp(GameSettings::bgmVolume + 10, 0, 100);
  Refresh();
  GameSettings::ApplyBgmVolume();
}

void OptionMenu_BGMVolume::AttachArrow(OptionMenuArrow* arrow) { ShowArrowAt(arrow, pos_leftArrow, pos_rightArrow); }

void OptionMenu_FullScreen::AttachArrow(OptionMenuArrow* arrow) { ShowArrowAt(arrow, pos_leftArrow, pos_rightArrow); }

// Shows the one label that matches the stored window mode. A value outside 0 to 2 leaves the
// labels and currentIndex alone.
void OptionMenu_FullScreen::Refresh() {
  InitOnce();
  const int mode = static_cast<int>(GameSettings::windowMode);
  if (mode < 0 || mode > 2) return;
  currentIndex = mode;
  // The order must match the numeric values of WindowMode, since the mode is used directly as the
  // index.
  const eng::Ref<eng::GameObject>* items[] = {&item_Windowed, &item_MaxWindowed, &item_TrueFullScreen};
  for (int i = 0; i < 3; ++i)
    if (eng::GameObject* go = items[i]->Get()) go->SetActive(i == currentIndex);
}

void OptionMenu_FullScreen::Step(int by) {
  SoundEffects::PlaySE("se_select00");
  // Wraps in both directions over three modes: from 0 a step of -1 gives 2, and from 2 a step of 1
  // gives 0.
  currentIndex = ((currentIndex + by) % 3 + 3) % 3;
  // Stored before Refresh, which reads currentIndex back from the setting and would otherwise undo
  // the step.
  GameSettings::windowMode = static_cast<WindowMode>(currentIndex);
  Refresh();
  GameSettings::ApplyWindowMode();
}

// Collects the rows, gives each its owner so it can see when the menu is sliding, and hooks the
// buttons. Clicking does nothing; selecting a button focuses its row and cancel closes the menu.
void OptionMenuCtrl::Awake() {
  std::vector<OptionMenuItemBase*> found;
  GetGameObject()->GetComponentsInChildren(found, true);
  rows.clear();
  for (OptionMenuItemBase* row : found) {
    row->owner = this;
    rows.emplace_back(row);
  }
  eng::Ref<OptionMenuCtrl> self(this);
  buttons = HookMenuButtons(
      GetGameObject(), [](MenuButton*) {},
      [self](MenuButton* b) {
        auto* m = self.Get();
        if (!m) return;
        m->FocusItem(b->GetComponentInParent<OptionMenuItemBase>());
        if (m->selectSound) SoundEffects::PlaySE("se_select00");
      },
      [self](MenuButton*) {
        auto* m = self.Get();
        if (!m) return;
        SoundEffects::PlaySE("se_cancel00");
        // The way back runs only after the slide has ended and the menu is off, and taking it out
        // of back_ keeps it from running twice.
        m->Close([self] {
          if (auto* menu = self.Get())
            if (auto back = std::exchange(menu->back_, nullptr)) back();
        });
      });
}

// Rereads the settings whenever the menu is enabled, so values changed elsewhere show correctly.
void OptionMenuCtrl::OnEnable() {
  for (const auto& ref : rows)
    if (OptionMenuItemBase* row = ref.Get()) row->Refresh();
}

// Blurs the old row before focusing the new one, so two rows never answer left and right together.
// Null, as for a button outside any row, just removes the focus.
void OptionMenuCtrl::FocusItem(OptionMenuItemBase* focused) {
  for (const auto& ref : rows) {
    OptionMenuItemBase* row = ref.Get();
    if (!row || row == focused || !row->isFocused) continue;
    row->isFocused = false;
    row->OnBlur();
  }
  if (!focused) return;
  if (!focused->isFocused) {
    focused->isFocused = true;
    focused->OnFocus();
  }
  // Done even if the row already had the focus: Close hides the arrow without blurring the row, so
  // reopening on the same row must show it again.
  focused->AttachArrow(menuArrow.Get());
}

// Moves the root and fades it together, both driven by one t from 0 to 1. From x 400 to 0, t =
// 0.25 gives x 300, with alpha a quarter of the way. isBusy covers the whole slide and is lowered
// before `then` runs.
void OptionMenuCtrl::Slide(float fromX, float toX, float fromAlpha, float toAlpha, std::function<void()> then) {
  slide_.Kill();
  isBusy = true;
  eng::Ref<eng::Transform> rootRef(root.Get());
  eng::Ref<eng::CanvasGroup> group(rootCanvasGroup.Get());
  eng::Ref<OptionMenuCtrl> self(this);
  slide_ = eng::Tweens::Float(0.0f, 1.0f, kSlideTime,
                              [rootRef, group, fromX, toX, fromAlpha, toAlpha](float t) {
                                if (eng::Transform* r = rootRef.Get()) {
                                  eng::Vec3 p = r->GetLocalPosition();
                                  p.x = fromX + t * (toX - fromX);
                                  r->SetLocalPosition(p);
                                }
                                if (eng::CanvasGroup* g = group.Get())
                                  g->SetAlpha(fromAlpha + t * (toAlpha - fromAlpha));
                              })
               .SetEase(eng::Ease::Linear)
               .SetLink(self)
               .OnComplete([self, then = std::move(then)] {
                 if (auto* m = self.Get()) m->isBusy = false;
                 if (then) then();
               });
}

void OptionMenuCtrl::Open(std::function<void()> back) {
  GetGameObject()->SetActive(true);
  back_ = std::move(back);
  // Always starts on btn_BGMVolume, selected silently. Its select handler focuses the row and
  // places the arrow.
  for (const auto& ref : buttons)
    if (MenuButton* b = ref.Get(); b && b->GetGameObject()->GetName() == "btn_BGMVolume") {
      const bool old = selectSound;
      selectSound = false;
      b->Select();
      selectSound = old;
      break;
    }
  Slide(posX_Hide, posX_Show, 0.0f, 1.0f, {});
}

// Slides out from the present position and alpha, so closing partway through an opening does not
// jump. Without a root or group, the fully shown values are used.
void OptionMenuCtrl::Close(std::function<void()> then) {
  const eng::Transform* r = root.Get();
  const eng::CanvasGroup* g = rootCanvasGroup.Get();
  eng::Ref<OptionMenuCtrl> self(this);
  Slide(r ? r->GetLocalPosition().x : posX_Show, posX_Hide, g ? g->GetAlpha() : 1.0f, 0.0f,
        [self, then = std::move(then)] {
          auto* m = self.Get();
          if (!m) return;
          // The arrow is hidden separately and stays until the slide is over; FocusItem shows it
          // again on the next opening.
          if (OptionMenuArrow* arrow = m->menuArrow.Get()) arrow->SetVisible(false);
          m->GetGameObject()->SetActive(false);
          if (then) then();
        });
}

}  // namespace qv
