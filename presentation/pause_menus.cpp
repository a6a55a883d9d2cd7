/*
 * Runs the pause menus and the yes/no box they ask through. OpenWith settles which buttons show,
 * slides them in and selects the first; OnClick then blinks the button and acts, or opens the box,
 * whose yes closes the menu before the action runs. Requests such as restart leave through
 * HudLinks, and saving a replay goes through the replay-save panel first. The busy flags of menu
 * and box cover slides, fades and blinks, and IsBusy joins the two. Callbacks hold a Ref and check
 * it, since a blink or a panel may end after the menu is gone.
 */
#include "presentation/pause_menus.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/rect_transform.h"
#include "presentation/hud.h"
#include "presentation/hud_links.h"
#include "presentation/menu_widgets.h"
#include "stg/game_context_replay.h"
#include "stg/time_controller.h"

namespace qv {

namespace {

// Compared with the names of the buttons' game objects, so a renamed object gets the click sound
// but no action.
constexpr std::string_view kUnPause = "btn_UnPause";
constexpr std::string_view kContinue = "btn_continuePlay";
constexpr std::string_view kRestart = "btn_restart";
constexpr std::string_view kReturnToTitle = "btn_returnToTitle";
constexpr std::string_view kSaveReplay = "btn_SaveReplayAndReturnToTitle";

void ClearUISelection() {
  if (UIMgr* mgr = UIMgr::PeekInstance()) mgr->ClearSelection();
}

void Resume() {
  if (TimeController* time = TimeController::GetInstance()) time->Resume();
}

// A null root gives an empty list, and the loops over it then do nothing.
std::vector<eng::Ref<MenuButton>> CollectMenuButtons(eng::GameObject* root) {
  std::vector<MenuButton*> found;
  if (root) root->GetComponentsInChildren(found, true);
  return {found.begin(), found.end()};
}

// Selects the button with the feedback flag set to `feedback` for the call.
void SelectWithFeedback(bool& flag, MenuButton* button, bool feedback) {
  // The onSelect handler reads this flag while Select runs; restoring it keeps a silent selection
  // from muting later ones.
  const bool saved = flag;
  flag = feedback;
  button->Select();
  flag = saved;
}

// Null for an empty slot or a component without a RectTransform, which the callers skip.
eng::RectTransform* RectOf(eng::Component* c) {
  return c ? dynamic_cast<eng::RectTransform*>(c->GetTransform()) : nullptr;
}

// The accessors hold a Ref, not the raw pointer: if the rect goes away in mid-slide, the getter
// answers zero and the setter does nothing.
eng::Tween AnchoredTween(eng::RectTransform* rt, eng::Vec2 end) {
  eng::Ref<eng::Transform> ref(rt);
  return eng::Tweens::To<eng::Vec2>(
             [ref] {
               auto* r = dynamic_cast<eng::RectTransform*>(ref.Get());
               return r ? r->GetAnchoredPosition() : eng::Vec2(0.0f);
             },
             [ref](eng::Vec2 p) {
               if (auto* r = dynamic_cast<eng::RectTransform*>(ref.Get())) r->SetAnchoredPosition(p);
             },
             end, PauseMenuCtrlBase::kSlideTime)
      .SetEase(eng::Ease::Linear);
}

void SelectionFeedback(bool flag, MenuButton* button) {
  if (!flag) return;
  // The sound plays on every control scheme; the unforced shake after it is left out on touch.
  UISound::PlaySelect();
  button->ShakeWithStrength(MenuButton::kShakeStrength, false);
}

}  // namespace

// ---- PauseMenu_ConfirmMenu ----

void PauseMenu_ConfirmMenu::Init() {
  // Open calls this each time, but the resting position may be read only before the box first
  // moves. A second read could take the closed position for the resting one and push the box a
  // further kClosedOffsetX away.
  if (initialised_) return;
  initialised_ = true;
  buttons_ = CollectMenuButtons(GetGameObject());
  eng::Ref<PauseMenu_ConfirmMenu> self(this);
  for (const auto& ref : buttons_) {
    MenuButton* b = ref.Get();
    b->onClick = [self](MenuButton* button) {
      if (auto* box = self.Get()) box->OnClick(button);
    };
    b->onSelect = [self](MenuButton* button) {
      if (auto* box = self.Get()) SelectionFeedback(box->selectFeedback_, button);
    };
    b->onDeselect = nullptr;
    b->onSubmit = nullptr;
    // The cancel key answers no, whichever button of the box is selected.
    b->onCancel = [self](MenuButton*) {
      auto* box = self.Get();
      if (!box) return;
      UISound::Play("se_cancel00");
      box->Close(true, box->no_);
    };
  }
  if (eng::Transform* t = btnTweenRoot.Get()) rest_ = t->GetLocalPosition();
  closed_ = rest_ + eng::Vec3(kClosedOffsetX, 0.0f, 0.0f);
}

void PauseMenu_ConfirmMenu::Select(std::string_view name, bool feedback) {
  for (const auto& ref : buttons_)
    if (MenuButton* b = ref.Get(); b && b->GetGameObject()->GetName() == name) {
      SelectWithFeedback(selectFeedback_, b, feedback);
      return;
    }
}

void PauseMenu_ConfirmMenu::Open(MenuButton* clicked, std::function<void()> yes, std::function<void()> no) {
  // A fade-out still running would end by switching the reopened box off.
  tween_.Kill();
  GetGameObject()->SetActive(true);
  // Has to come before Select, which searches the list filled here, and before the root moves to
  // closed_, since the resting position is recorded here.
  Init();
  if (eng::Transform* root = btnRoot.Get(); root && clicked) {
    eng::Vec3 p = root->GetPosition();
    // Just the height follows the clicked button; x and z stay as they are.
    p.y = clicked->GetTransform()->GetPosition().y;
    root->SetPosition(p);
  }
  // Yes is the starting choice, selected without sound or shake because the player did not move to
  // it.
  Select("btn_yes", false);
  yes_ = std::move(yes);
  no_ = std::move(no);
  if (eng::CanvasGroup* g = canvasGroup.Get()) g->alpha = 0.0f;
  if (eng::Transform* t = btnTweenRoot.Get()) t->SetLocalPosition(closed_);
  busy_ = true;
  eng::Ref<PauseMenu_ConfirmMenu> self(this);
  tween_ = eng::Tweens::Float(0.0f, 1.0f, kTweenTime,
                              [self](float t) {
                                auto* box = self.Get();
                                if (!box) return;
                                if (eng::CanvasGroup* g = box->canvasGroup.Get()) g->alpha = std::clamp(t, 0.0f, 1.0f);
                                // At t = 0.25 the root has gone a quarter of the way from closed_
                                // to rest_, and the alpha is 0.25.
                                if (eng::Transform* tr = box->btnTweenRoot.Get())
                                  tr->SetLocalPosition(box->closed_ + (box->rest_ - box->closed_) * t);
                              })
               .SetEase(eng::Ease::Linear)
               .SetUpdate(true)
               .SetLink(self)
               .OnComplete([self] {
                 if (auto* box = self.Get()) box->busy_ = false;
               });
}

// Both routes run `then` after the box is switched off: at once without animation, otherwise at
// the end of the fade.
void PauseMenu_ConfirmMenu::Close(bool animated, std::function<void()> then) {
  // `then` is held by value, so a caller can pass no_ itself and still have it run after the
  // member is cleared.
  yes_ = nullptr;
  no_ = nullptr;
  tween_.Kill();
  busy_ = false;
  if (!animated) {
    // A menu closes its box even when it was never opened; the check then leaves the current
    // selection alone.
    if (GetGameObject()->ActiveSelf()) {
      ClearUISelection();
      GetGameObject()->SetActive(false);
    }
    if (then) then();
    return;
  }
  busy_ = true;
  // Starting from the present alpha and position avoids a jump when the box closes while still
  // opening: from alpha 0.4, halfway through gives 0.2.
  const float startAlpha = canvasGroup ? canvasGroup->alpha : 1.0f;
  const eng::Vec3 startPos = btnTweenRoot ? btnTweenRoot->GetLocalPosition() : closed_;
  eng::Ref<PauseMenu_ConfirmMenu> self(this);
  tween_ = eng::Tweens::Float(0.0f, 1.0f, kTweenTime,
                              [self, startAlpha, startPos](float t) {
                                auto* box = self.Get();
                                if (!box) return;
                                if (eng::CanvasGroup* g = box->canvasGroup.Get()) g->alpha = startAlpha * (1.0f - t);
                                if (eng::Transform* tr = box->btnTweenRoot.Get())
                                  tr->SetLocalPosition(startPos + (box->closed_ - startPos) * t);
                              })
               .SetEase(eng::Ease::Linear)
               .SetUpdate(true)
               .SetLink(self)
               .OnComplete([self, then = std::move(then)] {
                 auto* box = self.Get();
                 if (!box) return;
                 box->busy_ = false;
                 // Cleared before `then`, because the no action selects a button of the menu and a
                 // later clear would undo that.
                 ClearUISelection();
                 box->GetGameObject()->SetActive(false);
                 if (then) then();
               });
}

void PauseMenu_ConfirmMenu::OnClick(MenuButton* button) {
  const std::string& name = button->GetGameObject()->GetName();
  if (name == "btn_yes") {
    UISound::Play("se_ok00");
    // Holds the box busy through the blink and its delay, until the action below lowers it.
    busy_ = true;
    eng::Ref<PauseMenu_ConfirmMenu> self(this);
    button->BlinkThenInvoke([self] {
      auto* box = self.Get();
      if (!box) return;
      box->busy_ = false;
      // Copied out first, since Close empties yes_. The action then runs with the box already
      // hidden, so the menu's own call to Close finds nothing left to switch off.
      std::function<void()> yes = box->yes_;
      box->Close(false, std::move(yes));
    });
  } else if (name == "btn_no") {
    UISound::Play("se_cancel00");
    Close(true, no_);
  }
}

void PauseMenu_ConfirmMenu::OnDisable() {
  // Killed without its end step; a box switched off is not busy.
  tween_.Kill();
  busy_ = false;
}

// ---- PauseMenuCtrlBase ----

void PauseMenuCtrlBase::CollectButtons() {
  // Wiring happens once; a button added under btnsRoot afterwards gets no handlers from here.
  if (collected_) return;
  collected_ = true;
  buttons_ = CollectMenuButtons(btnsRoot ? btnsRoot->GetGameObject() : nullptr);
  eng::Ref<PauseMenuCtrlBase> self(this);
  for (const auto& ref : buttons_) {
    MenuButton* b = ref.Get();
    b->onClick = [self](MenuButton* button) {
      if (auto* menu = self.Get()) menu->OnClick(button);
    };
    b->onSelect = [self](MenuButton* button) {
      if (auto* menu = self.Get()) menu->OnSelectFeedback(button);
    };
    // The cancel key does nothing in these menus.
    b->onDeselect = [](MenuButton*) {};
    b->onSubmit = [](MenuButton*) {};
    b->onCancel = [](MenuButton*) {};
  }
}

// The first match wins; null when this menu has no such button.
MenuButton* PauseMenuCtrlBase::FindButton(std::string_view name) const {
  for (const auto& ref : buttons_)
    if (MenuButton* b = ref.Get(); b && b->GetGameObject()->GetName() == name) return b;
  return nullptr;
}

// The box counts too, so the menu reads as busy while the box fades or its yes button blinks.
bool PauseMenuCtrlBase::IsBusy() const {
  const PauseMenu_ConfirmMenu* box = confirmMenu.Get();
  return busy_ || (box && box->IsBusy());
}

void PauseMenuCtrlBase::SelectButtonByName(std::string_view name, bool withFeedback) {
  for (std::size_t i = 0; i < buttons_.size(); ++i)
    if (MenuButton* b = buttons_[i].Get(); b && b->GetGameObject()->GetName() == name) {
      SelectButtonAt(static_cast<int>(i), withFeedback);
      return;
    }
}

void PauseMenuCtrlBase::SelectButtonAt(int index, bool withFeedback) {
  if (buttons_.empty()) return;
  // An index out of range falls back to the first button: with four buttons, both -1 and 4 select
  // button 0. Visibility is not checked here, so callers pass a button that is shown.
  if (index < 0 || index >= static_cast<int>(buttons_.size())) index = 0;
  if (MenuButton* b = buttons_[static_cast<std::size_t>(index)].Get())
    SelectWithFeedback(selectFeedback_, b, withFeedback);
}

// Switches the button's parent object, not the button, and IsButtonVisible reads that same parent.
// A name this menu lacks is ignored.
void PauseMenuCtrlBase::SetButtonVisible(std::string_view name, bool visible) {
  MenuButton* b = FindButton(name);
  eng::Transform* parent = b ? b->GetTransform()->GetParent() : nullptr;
  if (parent) parent->GetGameObject()->SetActive(visible);
}

bool PauseMenuCtrlBase::IsButtonVisible(const MenuButton* button) {
  eng::Transform* parent = button ? button->GetTransform()->GetParent() : nullptr;
  return parent && parent->GetGameObject()->ActiveSelf();
}

void PauseMenuCtrlBase::ResetLayout() {
  if (eng::RectTransform* title = RectOf(img_title.Get())) {
    eng::Vec2 p = title->GetAnchoredPosition();
    // The slide moves the title along x alone, so its authored y is kept.
    p.x = kTitleStartX;
    title->SetAnchoredPosition(p);
  }
  // Hidden buttons go to the start as well; the slide skips them, so they wait there until an
  // opening that shows them.
  for (const auto& ref : buttons_)
    if (eng::RectTransform* rt = RectOf(ref.Get())) rt->SetAnchoredPosition(kButtonStart);
}

void PauseMenuCtrlBase::OpenWith(bool showTitle, bool showResume) {
  CollectButtons();
  // Killed before the reset, or an earlier slide could go on writing positions over it.
  slide_.Kill();
  ResetLayout();
  // Visibility must be settled before the loop below, which counts the shown buttons to time the
  // slide.
  ApplyOpenRules(showTitle, showResume);
  // Comes after the menu's own rules and applies to all the menus: saving is offered only while a
  // replay is being recorded.
  SetButtonVisible(kSaveReplay, GameContext::IsRecordingReplay());
  GetGameObject()->SetActive(true);
  busy_ = true;

  eng::Ref<PauseMenuCtrlBase> self(this);
  slide_ = eng::Tweens::NewSequence().SetUpdate(true).SetLink(self);
  if (eng::RectTransform* title = RectOf(img_title.Get())) {
    eng::Ref<eng::Transform> ref(title);
    slide_.Insert(0.0f, eng::Tweens::To<float>(
                            [ref] {
                              auto* r = dynamic_cast<eng::RectTransform*>(ref.Get());
                              return r ? r->GetAnchoredPosition().x : 0.0f;
                            },
                            [ref](float x) {
                              if (auto* r = dynamic_cast<eng::RectTransform*>(ref.Get()))
                                r->SetAnchoredPosition({x, r->GetAnchoredPosition().y});
                            },
                            0.0f, kSlideTime)
                            .SetEase(eng::Ease::Linear));
  }
  // Counts shown buttons only, so a hidden one leaves no gap: with buttons 0, 1 and 3 shown, they
  // start at 0, 1 and 2 times kSlideStagger.
  int k = 0;
  int firstVisible = -1;
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    MenuButton* b = buttons_[i].Get();
    if (!b || !IsButtonVisible(b)) continue;
    // An index into buttons_, not a count of shown buttons, because SelectButtonAt takes a list
    // index. With button 0 hidden this becomes 1 while k is still 0.
    if (firstVisible < 0) firstVisible = static_cast<int>(i);
    if (eng::RectTransform* rt = RectOf(b)) slide_.Insert(kSlideStagger * k, AnchoredTween(rt, {0.0f, 0.0f}));
    ++k;
  }
  slide_.OnComplete([self, firstVisible] {
    auto* menu = self.Get();
    if (!menu) return;
    menu->slide_ = {};
    menu->busy_ = false;
    // With nothing shown the index is still -1, which SelectButtonAt would turn into 0 and so
    // select a hidden button.
    if (firstVisible >= 0) menu->SelectButtonAt(firstVisible, false);
  });
}

void PauseMenuCtrlBase::Close() {
  // A late end of the slide must not select a button in a closed menu, and
  // an action dropped with a button's blink must not leave the menu busy.
  slide_.Kill();
  slide_ = {};
  busy_ = false;
  // Closed without a callback, so the box's no action cannot select a button in the menu being
  // closed.
  if (PauseMenu_ConfirmMenu* box = confirmMenu.Get()) box->Close(false, nullptr);
  GetGameObject()->SetActive(false);
}

void PauseMenuCtrlBase::OnSelectFeedback(MenuButton* button) { SelectionFeedback(selectFeedback_, button); }

void PauseMenuCtrlBase::BlinkThen(MenuButton* button, std::function<void()> action) {
  busy_ = true;
  eng::Ref<PauseMenuCtrlBase> self(this);
  button->BlinkThenInvoke([self, action = std::move(action)] {
    auto* menu = self.Get();
    if (!menu) return;
    // Lowered before the action, which may close the menu or open a panel and should not find it
    // busy. If the menu is gone by then, the action is dropped.
    menu->busy_ = false;
    action();
  });
}

void PauseMenuCtrlBase::Ask(MenuButton* button, std::function<void()> yes) {
  PauseMenu_ConfirmMenu* box = confirmMenu.Get();
  // Without a box the question cannot be put, and the action does not run unasked.
  if (!box) return;
  eng::Ref<PauseMenuCtrlBase> self(this);
  // The name is kept instead of the button, which is looked up again if the answer is no.
  std::string name = button->GetGameObject()->GetName();
  box->Open(
      button,
      [self, yes = std::move(yes)] {
        auto* menu = self.Get();
        if (!menu) return;
        // Menu and selection are gone before the action runs, so a restart or a return to title
        // starts with no pause menu on screen.
        menu->Close();
        ClearUISelection();
        yes();
      },
      [self, name] {
        if (auto* menu = self.Get()) menu->SelectButtonByName(name, false);
      });
}

void PauseMenuCtrlBase::OnClick(MenuButton* button) {
  // Plays for whichever button was clicked, before its name is matched.
  UISound::Play("se_ok00");
  const std::string& name = button->GetGameObject()->GetName();
  eng::Ref<PauseMenuCtrlBase> self(this);
  auto closeAndClear = [self] {
    if (auto* menu = self.Get()) menu->Close();
    ClearUISelection();
  };
  if (name == kUnPause) {
    // The menu stays up for the blink; time resumes only once it has closed.
    BlinkThen(button, [closeAndClear] {
      closeAndClear();
      Resume();
    });
  } else if (name == kContinue) {
    BlinkThen(button, [closeAndClear] {
      closeAndClear();
      // Time is resumed before the continue event goes out, so its listeners are called after the
      // pause has been lifted.
      Resume();
      HudLinks::continueGame.Invoke();
    });
  } else if (name == kRestart) {
    // No blink here: the box opens at once, and its yes button blinks before the action.
    Ask(button, [] { HudLinks::restartGame.Invoke(); });
  } else if (name == kReturnToTitle) {
    Ask(button, [] { HudLinks::returnToTitle.Invoke(); });
  } else if (name == kSaveReplay) {
    BlinkThen(button, [self] {
      if (auto* menu = self.Get()) menu->SaveReplayStep();
    });
  }
}

void PauseMenuCtrlBase::SaveReplayStep() {
  busy_ = false;
  ClearUISelection();
  eng::Ref<PauseMenuCtrlBase> self(this);
  auto cancel = [self] {
    // The play panel takes the focus back before the button is selected, so the selection is the
    // last thing set.
    if (UIMgr* mgr = UIMgr::PeekInstance()) mgr->FocusPanel<Panel_PlayUI>();
    if (auto* menu = self.Get()) menu->SelectButtonByName(kSaveReplay, false);
  };
  UIMgr* mgr = UIMgr::PeekInstance();
  ReplaySavePanelBase* panel = mgr ? mgr->FindPanelOf<ReplaySavePanelBase>() : nullptr;
  if (!panel) {
    eng::Log::Warn("PauseMenu: no replay-save panel is registered; the replay is not saved");
    // Takes the same way back as a cancelled save, leaving the menu open with its save button
    // selected.
    cancel();
    return;
  }
  mgr->ShowPanel(panel);
  panel->onCancel = cancel;
  eng::Ref<ReplaySavePanelBase> savePanel(panel);
  panel->onSaved = [self, savePanel] {
    ReplaySavePanelBase* p = savePanel.Get();
    // Dropped before the panel is hidden, so nothing the hiding sets off can select a button in a
    // menu about to close.
    if (p) p->onCancel = nullptr;
    if (UIMgr* m = UIMgr::PeekInstance(); m && p) m->HidePanel(p);
    if (auto* menu = self.Get()) menu->Close();
    ClearUISelection();
    // Reached even when the panel or the menu no longer exists: once the replay is saved, the
    // return to title goes ahead.
    HudLinks::returnToTitle.Invoke();
  };
}

// ---- the three menus ----

void PauseMenuCtrl::ApplyOpenRules(bool showTitle, bool showResume) {
  if (eng::Image* title = img_title.Get()) title->GetGameObject()->SetActive(showTitle);
  // Hiding the resume button also moves the starting selection, since OpenWith picks the first
  // button still shown.
  SetButtonVisible(kUnPause, showResume);
}

void PauseMenuCtrl_DeadAndContinuePlay::ApplyOpenRules(bool, bool) {
  // Both arguments go unused, so the title is left as it is; continuing is offered only outside a
  // replay.
  SetButtonVisible(kContinue, !GameContext::isReplay);
}

}  // namespace qv
