/*
 * Runs a small menu of stage and boss entries and builds its box in code. Open hooks the buttons
 * once, sets which entries the save allows, selects the first open one and grows the background in
 * two steps, with isBusy set until the growth ends. A click blinks, closes the box and reports the
 * target parsed from the button's name; a cancel starts the closing animation and then runs the
 * back action. The tween changes only the background's rectangle, and RevealWithBoxHeight turns
 * that height into the alpha of the entries and the dimming.
 */
#include "menus/stage_select_menu.h"

#include <algorithm>
#include <string>

#include "data/data_manager.h"
#include "engine/game_object.h"
#include "engine/render/sprite.h"
#include "engine/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "menus/menu_button_list.h"
#include "presentation/menu_widgets.h"
#include "presentation/ui_root_builder.h"
#include "stg/game_context_run.h"
#include "stg/sound_effects.h"

namespace qv {

namespace {

eng::RectTransform* RectOf(const eng::Component* c) {
  return c ? dynamic_cast<eng::RectTransform*>(c->GetTransform()) : nullptr;
}

// The rectangle's size to `end`, linear.
eng::Tween SizeTo(eng::RectTransform* rt, eng::Vec2 end, float time) {
  eng::Ref<eng::Transform> ref(rt);
  return eng::Tweens::To<eng::Vec2>(
             [ref] {
               auto* r = dynamic_cast<eng::RectTransform*>(ref.Get());
               return r ? r->GetSizeDelta() : eng::Vec2(0.0f);
             },
             [ref](eng::Vec2 v) {
               if (auto* r = dynamic_cast<eng::RectTransform*>(ref.Get())) r->SetSizeDelta(v);
             },
             end, time)
      .SetEase(eng::Ease::Linear);
}

}  // namespace

void Qvn_StageSelectMenuCtrl::Init() {
  // Both Awake and Open call Init; the flag keeps the button handlers from being hooked twice.
  if (initialised_) return;
  initialised_ = true;
  buttons = HookMenuButtons(
      GetGameObject(), [this](MenuButton* b) { OnTargetClick(b); },
      [this](MenuButton*) {
        if (selectFeedback) SoundEffects::PlaySelectSE();
      },
      [this](MenuButton*) { OnTargetCancel(); });
  // Has to be read before Open shrinks the rectangle, since this is the size the opening grows
  // back to.
  if (eng::RectTransform* rt = RectOf(bgImg.Get())) fullSize = rt->GetSizeDelta();
}

// For instance, btn_stage3 gives stage 3 and btn_boss3 gives the boss of stage 3. Only the last
// character counts, so a name ending in 12 gives stage 2; a null button gives the default, stage 1
// without boss.
Qvn_StageSelectMenuCtrl::Target Qvn_StageSelectMenuCtrl::ParseTargetButton(const MenuButton* button) {
  Target t;
  if (!button) return t;
  const std::string& name = button->GetGameObject()->GetName();
  if (!name.empty() && name.back() >= '0' && name.back() <= '9') t.stage = name.back() - '0';
  t.boss = name.find("stage") == std::string::npos;
  return t;
}

void Qvn_StageSelectMenuCtrl::RefreshAvailability(PlayerCharacter character) {
  DataManager* data = DataManager::PeekInstance();
  const PlayerSaveStore* store = data ? &data->GetPlayerSaveStore() : nullptr;
  bool any = false;
  for (const auto& ref : buttons) {
    MenuButton* b = ref.Get();
    if (!b) continue;
    const Target t = ParseTargetButton(b);
    // Without a store nothing is open here, and the fallback below then opens the first entry.
    const bool open = store && (t.boss ? store->HasMetStageBoss(t.stage, character, GameContext::gameRank)
                                       : store->HasPlayedStage(t.stage, character, GameContext::gameRank));
    b->SetInteractable(open);
    any = any || open;
  }
  // Practice always offers something: the first entry.
  if (!any && !buttons.empty())
    if (MenuButton* first = buttons.front().Get()) first->SetInteractable(true);
}

void Qvn_StageSelectMenuCtrl::SelectFirstInteractable() {
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (MenuButton* b = buttons[i].Get(); b && b->IsInteractable()) {
      SelectByIndex(static_cast<int>(i), false);
      return;
    }
}

void Qvn_StageSelectMenuCtrl::SelectByIndex(int index, bool feedback) {
  if (buttons.empty()) return;
  if (index < 0 || index >= static_cast<int>(buttons.size())) index = 0;
  MenuButton* b = buttons[static_cast<std::size_t>(index)].Get();
  if (!b) return;
  // The select handler hooked in Init reads selectFeedback, so it is changed just around Select()
  // and then put back to its earlier value, whatever that was.
  const bool old = selectFeedback;
  selectFeedback = feedback;
  b->Select();
  selectFeedback = old;
}

void Qvn_StageSelectMenuCtrl::SetBgSize(eng::Vec2 size) {
  if (eng::RectTransform* rt = RectOf(bgImg.Get())) rt->SetSizeDelta(size);
}

void Qvn_StageSelectMenuCtrl::StopTween() {
  tween_.Kill();
  tween_ = {};
}

void Qvn_StageSelectMenuCtrl::Open(PlayerCharacter character, std::function<void(int, bool)> chosen,
                                   std::function<void()> back) {
  Init();
  // A close still animating has to be stopped here, or its completion would deactivate the box
  // just reopened.
  StopTween();
  GetGameObject()->SetActive(true);
  // Made in code, the background may have come after the set-up.
  if (fullSize.x == 0.0f && fullSize.y == 0.0f)
    if (eng::RectTransform* rt = RectOf(bgImg.Get())) fullSize = rt->GetSizeDelta();
  onChosen = std::move(chosen);
  onBack = std::move(back);
  RefreshAvailability(character);
  SelectFirstInteractable();
  isBusy = true;
  // With the built box the size goes from 0 x 5 to 860 x 10 in 0.2 seconds, then to 860 x 1010 in
  // another 0.2.
  SetBgSize(kOpenStart);
  eng::RectTransform* rt = RectOf(bgImg.Get());
  eng::Ref<Qvn_StageSelectMenuCtrl> self(this);
  tween_ = eng::Tweens::NewSequence().SetLink(self);
  if (rt) {
    tween_.Insert(0.0f, SizeTo(rt, {fullSize.x, kOpenBarHeight}, kOpenStepTime));
    tween_.Insert(kOpenStepTime, SizeTo(rt, fullSize, kOpenStepTime));
  } else {
    // Without a rectangle an empty 0.4 second interval still leads to OnComplete, which is what
    // clears isBusy.
    tween_.AppendInterval(2.0f * kOpenStepTime);
  }
  tween_.SetEase(eng::Ease::Linear).OnComplete([self] {
    if (auto* m = self.Get()) {
      m->tween_ = {};
      m->isBusy = false;
    }
  });
}

void Qvn_StageSelectMenuCtrl::OnTargetClick(MenuButton* button) {
  if (!button) return;
  SoundEffects::PlaySE("se_ok00");
  isBusy = true;
  eng::Ref<Qvn_StageSelectMenuCtrl> self(this);
  eng::Ref<MenuButton> clicked(button);
  button->BlinkThenInvoke([self, clicked] {
    auto* m = self.Get();
    if (!m) return;
    m->isBusy = false;
    const Target t = ParseTargetButton(clicked.Get());
    // Taken out before Close, which clears onChosen. Calling it after the close lets it open the
    // box again with new actions that nothing then erases.
    std::function<void(int, bool)> chosen = std::move(m->onChosen);
    m->Close(false);
    if (chosen) chosen(t.stage, t.boss);
  });
}

void Qvn_StageSelectMenuCtrl::OnTargetCancel() {
  SoundEffects::PlaySE("se_cancel00");
  std::function<void()> back = std::move(onBack);
  Close(true);
  if (back) back();
}

// Drops both actions first, so a direct call reports nothing. The animated path keeps the width
// and shrinks the height to zero before the object goes inactive.
void Qvn_StageSelectMenuCtrl::Close(bool animated) {
  StopTween();
  onChosen = nullptr;
  onBack = nullptr;
  if (!animated) {
    isBusy = false;
    GetGameObject()->SetActive(false);
    return;
  }
  eng::RectTransform* rt = RectOf(bgImg.Get());
  eng::Ref<Qvn_StageSelectMenuCtrl> self(this);
  tween_ = eng::Tweens::NewSequence().SetLink(self);
  if (rt) {
    tween_.Insert(0.0f, SizeTo(rt, {fullSize.x, 0.0f}, kCloseTime));
  } else {
    tween_.AppendInterval(kCloseTime);
  }
  tween_.SetEase(eng::Ease::Linear).OnComplete([self] {
    if (auto* m = self.Get()) {
      m->tween_ = {};
      m->GetGameObject()->SetActive(false);
    }
  });
}

void Qvn_StageSelectMenuCtrl::OnDisable() {
  StopTween();
  // Killing the opening sequence can skip the OnComplete that clears isBusy, so it is cleared
  // here.
  isBusy = false;
}

// ---- the box ----

namespace {

using eng::GameObject;
using eng::Vec2;

// The number ends each button's name and ParseTargetButton reads one digit, so nine is the most
// this naming can carry.
constexpr int kStages = 6;
constexpr Vec2 kBoxSize{860.0f, 1010.0f};
constexpr Vec2 kEntrySize{360.0f, 118.0f};
constexpr float kRowPitch = 140.0f;
// Centres at -195 and 195 with entries 360 wide leave a gap of 30, and the outer edges at 375 stay
// inside the box's half width of 430.
constexpr float kColumnX = 195.0f;
const eng::Color kBox{0.04f, 0.05f, 0.13f, 0.94f};
const eng::Color kCaption{0.96f, 0.93f, 0.86f, 1.0f};
const eng::Color kClosedCaption{0.5f, 0.5f, 0.56f, 1.0f};
const eng::Color kClosedEntry{0.1f, 0.11f, 0.17f, 0.9f};
const eng::Color kDim{0.0f, 0.0f, 0.0f, 0.72f};

GameObject* Place(const char* name, GameObject* parent, Vec2 pos, Vec2 size) {
  return MakeUIRect(name, parent, pos, size)->GetGameObject();
}

// The entries and the dimming show once the box has its height: there is
// no clipping to hide the entries while it grows from a thin bar.
class RevealWithBoxHeight : public eng::Behaviour {
 public:
  eng::Ref<eng::RectTransform> box;
  std::vector<eng::Ref<eng::CanvasGroup>> groups;
  float fullHeight = 1.0f;

 protected:
  void LateUpdate() override {
    const eng::RectTransform* b = box.Get();
    if (!b) return;
    const float bar = Qvn_StageSelectMenuCtrl::kOpenBarHeight;
    // For a full height of 1010, a height of 10 or less gives 0, 510 gives 0.5 and 1010 gives 1.
    // The inner max keeps the divisor at 1 or more when fullHeight is no larger than the bar.
    const float a = std::clamp((b->GetSizeDelta().y - bar) / std::max(fullHeight - bar, 1.0f), 0.0f, 1.0f);
    for (const auto& g : groups)
      if (g) g->SetAlpha(a);
  }
};

// A closed entry's caption greys out with its button.
class CaptionFollowsAvailability : public eng::Behaviour {
 public:
  eng::Ref<eng::Selectable> button;
  eng::Ref<eng::Text> caption;

 protected:
  void LateUpdate() override {
    const eng::Selectable* b = button.Get();
    eng::Text* t = caption.Get();
    if (!b || !t) return;
    const int open = b->IsInteractable() ? 1 : 0;
    if (open == shown_) return;
    shown_ = open;
    t->SetColor(open ? kCaption : kClosedCaption);
  }

 private:
  // Neither 0 nor 1, so the first pass sets the colour whatever the button's state.
  int shown_ = -1;
};

// Up and down along a column, left and right along a row; nothing past the edges.
void LinkGrid(const std::vector<std::vector<MenuButton*>>& rows) {
  std::vector<MenuButton*> columns[2];
  for (const auto& row : rows)
    for (std::size_t c = 0; c < 2 && c < row.size(); ++c) columns[c].push_back(row[c]);
  for (const auto& column : columns) LinkColumn(column);
  for (const auto& row : rows) {
    if (row.size() < 2 || !row[0] || !row[1]) continue;
    row[0]->GetButton()->navigation.selectOnRight = row[1]->GetButton();
    row[1]->GetButton()->navigation.selectOnLeft = row[0]->GetButton();
  }
}

}  // namespace

Qvn_StageSelectMenuCtrl* BuildStageSelectMenu(GameObject* parent) {
  GameObject* go = Place("Qvn_StageSelectMenuCtrl", parent, {0, 0}, UIRootLayout::kReference);
  // The carousel stays in sight behind, dimmed; the header and Back keep clear of the dimming.
  GameObject* dimGo = Place("dim", go, {0, 10}, {UIRootLayout::kReference.x, 1560.0f});
  auto* dimImg = dimGo->AddComponent<eng::Image>();
  dimImg->SetColor(kDim);
  dimImg->raycastTarget = false;
  auto* dimGroup = dimGo->AddComponent<eng::CanvasGroup>();
  GameObject* bgGo = Place("bgImg", go, {0, 40}, kBoxSize);
  auto* bg = bgGo->AddComponent<eng::Image>();
  bg->raycastTarget = true;  // the carousel's cards stay untouchable under it
  if (auto panel = eng::Resources::Load<eng::Sprite>("Sprites/UI/menu_panel")) {
    bg->SetSprite(std::move(panel));
  } else {
    bg->SetColor(kBox);
  }
  // A sibling of bgImg rather than its child: the entries keep their full size while the
  // background's rectangle grows, and are hidden by alpha alone.
  GameObject* entries = Place("entries", go, {0, 40}, kBoxSize);
  auto* group = entries->AddComponent<eng::CanvasGroup>();
  MakeUIText("lb_title", entries, {0, kBoxSize.y * 0.5f - 70.0f}, {kBoxSize.x - 80.0f, 80.0f}, "Practice from", 52.0f,
             eng::TextAnchor::MiddleCenter, kCaption);
  std::vector<std::vector<MenuButton*>> rows;
  for (int stage = 1; stage <= kStages; ++stage) {
    // Counts down from the box's centre: stage 1 sits at 505 - 190 = 315, stage 6 at 315 - 700 =
    // -385.
    const float y = kBoxSize.y * 0.5f - 190.0f - kRowPitch * static_cast<float>(stage - 1);
    const std::string n = std::to_string(stage);
    GameObject* row = Place(("row" + n).c_str(), entries, {0, y}, {kBoxSize.x, kEntrySize.y});
    MenuButton* from = MakeMenuButton(row, "btn_stage" + n, "Stage " + n, kEntrySize);
    MenuButton* boss = MakeMenuButton(row, "btn_boss" + n, "Boss " + n, kEntrySize);
    // Moves the button's parent, which has to be the button's own: if both shared one, the second
    // call would undo the first.
    static_cast<eng::RectTransform*>(from->GetTransform()->GetParent())->SetAnchoredPosition({-kColumnX, 0});
    static_cast<eng::RectTransform*>(boss->GetTransform()->GetParent())->SetAnchoredPosition({kColumnX, 0});
    for (MenuButton* b : {from, boss}) {
      b->GetButton()->colors.disabledColor = kClosedEntry;
      auto* follow = b->GetGameObject()->AddComponent<CaptionFollowsAvailability>();
      follow->button = b->GetButton();
      follow->caption = b->GetGameObject()->GetTransform()->Find("caption")->GetGameObject()->GetComponent<eng::Text>();
    }
    rows.push_back({from, boss});
  }
  LinkGrid(rows);
  auto* reveal = go->AddComponent<RevealWithBoxHeight>();
  reveal->box = static_cast<eng::RectTransform*>(bgGo->GetTransform());
  reveal->groups = {group, dimGroup};
  reveal->fullHeight = kBoxSize.y;
  // Added after the entries exist, because Init collects the buttons under this object just once.
  auto* menu = go->AddComponent<Qvn_StageSelectMenuCtrl>();
  menu->bgImg = bg;
  menu->btnsCanvasGroup = group;
  go->SetActive(false);
  return menu;
}

}  // namespace qv
